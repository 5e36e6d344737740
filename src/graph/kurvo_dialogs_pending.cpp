// The graph dialogs, printing and image export behind the frame's and the
// popup's commands.
#include "graph/graph_dialogs.h"
#include "graph/graph_image.h"
#include "graph/graph_print.h"
#include "graph/graph_undo.h"
#include "graph/kurvo_dialogs.h"

// Tells which graph dialogs exist and runs them on the plot area. OnCommand asks
// KurvoDialogAvailable first; RunKurvoDialog then gets an undo name from DialogStep and picks the
// dialog by the same id. A new dialog therefore needs a case in both public functions, and one in
// DialogStep too if it changes the graph.
unsigned KurvoDialogAvailable(unsigned nDialog)
{
    switch (nDialog) {
    case KURVO_DLG_REFORMAT_PLOT:
    case KURVO_DLG_REFORMAT_LINE:
    case KURVO_DLG_EDIT_DATA:
    case KURVO_DLG_DELETE_LINE:
    case KURVO_DLG_ENTER_Y:
    case KURVO_DLG_ENTER_XY:
    case KURVO_DLG_PAGE_SETUP:
    case KURVO_DLG_PRINT:
    case KURVO_DLG_CREATE_BMP:
    case KURVO_DLG_CREATE_GIF:
    case KURVO_DLG_CREATE_PNG:
    case KURVO_DLG_CREATE_SVG:
        return 1;
    default:
        return 0;
    }
}

namespace {

// The undo step of a dialog that changes the graph (null: it changes none).
const char* DialogStep(unsigned nDialog)
{
    switch (nDialog) {
    case KURVO_DLG_REFORMAT_PLOT: return "Reformat Plot";
    case KURVO_DLG_REFORMAT_LINE: return "Reformat Line";
    case KURVO_DLG_EDIT_DATA: return "Edit Data Set";
    case KURVO_DLG_DELETE_LINE: return "Delete Line";
    // Both ways of entering data share one name in the Undo menu.
    case KURVO_DLG_ENTER_Y:
    case KURVO_DLG_ENTER_XY: return "Enter Data";
    default: return nullptr;
    }
}

}  // namespace

unsigned RunKurvoDialog(unsigned nDialog, cKurvoBox* pBox)
{
    if (!pBox) return 0;
    const char* szStep = DialogStep(nDialog);
    // Lives until the function returns, so all that one modal run changes becomes a single step.
    // KURVO_DLG_PRINT, for example, has no name and passes a null box instead of pBox.
    cUndoStep step(szStep ? pBox : nullptr, szStep);
    switch (nDialog) {
    // The 1 says only that the dialog was run, not that the user confirmed it.
    case KURVO_DLG_REFORMAT_PLOT: ReformatPlotDialog(pBox); return 1;
    case KURVO_DLG_REFORMAT_LINE: ReformatLineDialog(pBox); return 1;
    case KURVO_DLG_EDIT_DATA: EditDataSetDialog(pBox); return 1;
    case KURVO_DLG_DELETE_LINE: DeleteLineDialog(pBox); return 1;
    case KURVO_DLG_ENTER_Y: EnterDataSetDialog(pBox, 0); return 1;
    case KURVO_DLG_ENTER_XY: EnterDataSetDialog(pBox, 1); return 1;
    case KURVO_DLG_PAGE_SETUP: PageSetup(pBox); return 1;
    case KURVO_DLG_PRINT: PrintGraph(pBox); return 1;
    case KURVO_DLG_CREATE_BMP: CreateBmpCommand(pBox); return 1;
    case KURVO_DLG_CREATE_GIF: CreateGifCommand(pBox); return 1;
    case KURVO_DLG_CREATE_PNG: CreatePngCommand(pBox); return 1;
    case KURVO_DLG_CREATE_SVG: CreateSvgCommand(pBox); return 1;
    default: return 0;
    }
}
