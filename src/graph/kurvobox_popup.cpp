// The plot area's popup menu and its commands, and the keys it swallows.
#include "graph/graph_ids.h"
#include "graph/graph_image.h"
#include "graph/graph_undo.h"
#include "graph/kurvo_dialogs.h"
#include "graph/kurvobox.h"
#include "wintk/menu.h"

namespace {

// Ties each menu command that opens a dialog to that dialog's number, so one table serves both for
// greying the items and for running them. OnContextMenu refreshes the items before each showing,
// and OnCommand looks the chosen one up.
struct sPopupDialog {
    unsigned nCommand;
    unsigned nDialog;
};

// Auto Range and Copy Graph are absent because OnCommand handles them directly, so OnContextMenu
// leaves their state alone.
const sPopupDialog g_aPopupDialogs[] = {
    {IDM_POPUP_REFORMATPLOT, KURVO_DLG_REFORMAT_PLOT}, {IDM_POPUP_REFORMATLINE, KURVO_DLG_REFORMAT_LINE},
    {IDM_POPUP_DELETELINE, KURVO_DLG_DELETE_LINE},     {IDM_POPUP_PRINTSETUP, KURVO_DLG_PAGE_SETUP},
    {IDM_POPUP_PRINTGRAPH, KURVO_DLG_PRINT},           {IDM_POPUP_CREATEBMP, KURVO_DLG_CREATE_BMP},
    {IDM_POPUP_CREATEGIF, KURVO_DLG_CREATE_GIF},       {IDM_POPUP_CREATEPNG, KURVO_DLG_CREATE_PNG},
    {IDM_POPUP_CREATESVG, KURVO_DLG_CREATE_SVG},
};

}  // namespace

void cKurvoBox::OnContextMenu(int xScreen, int yScreen)
{
    if (!m_hPopupMenu) return;
    for (const sPopupDialog& r : g_aPopupDialogs)
        m_hPopupMenu->EnableItem(r.nCommand, KurvoDialogAvailable(r.nDialog));
    m_hPopupMenu->TrackPopupMenu(this, xScreen, yScreen);
}

void cKurvoBox::OnCommand(unsigned nId, unsigned)
{
    if (nId == IDM_POPUP_AUTORANGE) {
        // The step object lives until the return, so SetAutoRange runs within it.
        cUndoStep step(this, "Auto Range");
        SetAutoRange();
        return;
    }
    if (nId == IDM_POPUP_COPYGRAPH) {
        CopyGraph(this);
        return;
    }
    // A command that is not in the table is ignored.
    for (const sPopupDialog& r : g_aPopupDialogs)
        if (r.nCommand == nId) {
            RunKurvoDialog(r.nDialog, this);
            return;
        }
}

unsigned cKurvoBox::OnKeyDown(unsigned, unsigned)
{
    return 1;
}
