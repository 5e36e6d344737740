// The graph dialogs behind the frame's and the popup's commands. Printing
// and image export commands stay disabled until their functions are hooked
// in here too.
#include "graph/graph_dialogs.h"
#include "graph/kurvo_dialogs.h"

unsigned KurvoDialogAvailable(unsigned nDialog)
{
    switch (nDialog) {
    case KURVO_DLG_REFORMAT_PLOT:
    case KURVO_DLG_REFORMAT_LINE:
    case KURVO_DLG_EDIT_DATA:
    case KURVO_DLG_DELETE_LINE:
    case KURVO_DLG_ENTER_Y:
    case KURVO_DLG_ENTER_XY:
        return 1;
    default:
        return 0;
    }
}

unsigned RunKurvoDialog(unsigned nDialog, cKurvoBox* pBox)
{
    if (!pBox) return 0;
    switch (nDialog) {
    case KURVO_DLG_REFORMAT_PLOT: ReformatPlotDialog(pBox); return 1;
    case KURVO_DLG_REFORMAT_LINE: ReformatLineDialog(pBox); return 1;
    case KURVO_DLG_EDIT_DATA: EditDataSetDialog(pBox); return 1;
    case KURVO_DLG_DELETE_LINE: DeleteLineDialog(pBox); return 1;
    case KURVO_DLG_ENTER_Y: EnterDataSetDialog(pBox, 0); return 1;
    case KURVO_DLG_ENTER_XY: EnterDataSetDialog(pBox, 1); return 1;
    default: return 0;
    }
}
