// The graph frame's menu bar, the status-bar help of its items and its
// accelerators.
#include "graph/graph_ids.h"
#include "graph/kurvo.h"
#include "graph/kurvo_dialogs.h"
#include "wintk/accel.h"
#include "wintk/keys.h"
#include "wintk/alloc.h"
#include "wintk/menu.h"
#include "wintk/stringtable.h"

namespace {

// Ties the graph frame's commands to their texts, keys and dialogs through one shared command id.
// The same id stands in a menu item, in its help row, in its accelerator if it has one and, where
// it needs a dialog, in the command-to-dialog table. That last table is read in two ways: to find
// the dialog of one command, and to enable or grey items by whether their dialog is available. The
// tables are constant and no state is kept here, so the only order that matters is that a menu
// must exist before its items can be enabled.
const sStringEntry g_aKurvoHelp[] = {
    {IDM_KURVO_NEW, "Creates a new graph"},
    {IDM_KURVO_OPEN, "Opens an existing graph"},
    {IDM_KURVO_APPEND, "Appends more data to an existing graph"},
    {IDM_KURVO_ENTER_Y, "Allows operator to enter (y) data points"},
    {IDM_KURVO_ENTER_XY, "Allows operator to enter (x,y) data points"},
    {IDM_KURVO_SAVE, "Saves the graph to disk"},
    {IDM_KURVO_SAVEAS, "Saves the graph with a new name"},
    {IDM_KURVO_PRINTSETUP, "Changes page layout settings"},
    {IDM_KURVO_PRINT, "Prints the graph"},
    {IDM_KURVO_CREATEBMP, "Saves graph as a .BMP file"},
    {IDM_KURVO_CREATEGIF, "Saves graph as a .GIF file"},
    {IDM_KURVO_CREATEPNG, "Saves graph as a .PNG file"},
    {IDM_KURVO_CREATESVG, "Saves graph as a .SVG file (a drawing that stays sharp at any size)"},
    {IDM_KURVO_COPYGRAPH, "Copies the graph to the clipboard as a picture"},
    {IDM_KURVO_EXIT, "Quits the application"},
    {IDM_KURVO_REFORMATPLOT, "Allows operator to change graph format"},
    {IDM_KURVO_AUTORANGE, "Causes the program to automatically choose axes' range"},
    {IDM_KURVO_REFORMATLINE, "Allows operator to change data line format"},
    {IDM_KURVO_EDITDATA, "Allows operator to modify a data set"},
    {IDM_KURVO_DELETELINE, "Deletes one of the data lines (data sets)"},
    {IDM_KURVO_LEGEND, "Shows/Hides the graph legend"},
    {IDM_KURVO_GRID, "Shows/Hides graph gridlines"},
    {IDM_KURVO_SMOOTHLINES, "Draws lines and markers smoothly on screen and in prints"},
    {IDM_KURVO_STATUSBAR, "Shows/Hides the status bar"},
    {IDM_KURVO_UNDO, "Takes back the last change of the graph"},
    {IDM_KURVO_REDO, "Makes the change taken back again"},
    {IDM_KURVO_PASTEDATA, "Adds columns of numbers from the clipboard as data sets"},
    {IDM_KURVO_ROUNDTICKS, "Puts the ticks at round values (1, 2 or 5 times a power of ten)"},
    {IDM_KURVO_LEGENDINSIDE, "Shows the legend inside the plot's top-right corner"},
    {IDM_KURVO_ZOOMIN, "Zooms in around the centre of the plot"},
    {IDM_KURVO_ZOOMOUT, "Zooms out around the centre of the plot"},
    {IDM_KURVO_ZOOMBACK, "Goes back to the range before the last zoom or pan"},
    {IDM_KURVO_HELP, "Displays the on-line documentation"},
    {IDM_KURVO_ABOUT, "Displays program info, version #, and copyright"},
};

// The menu shows these keys only as text after the tab in its item captions, so a key changed here
// must be changed in CreateKurvoMenu too. Redo has two rows, Ctrl+Y and Ctrl+Shift+Z, and the menu
// names just the first.
const sAccel g_aKurvoAccel[] = {
    {'N', KMOD_CONTROL, IDM_KURVO_NEW},   {'O', KMOD_CONTROL, IDM_KURVO_OPEN},
    {'A', KMOD_CONTROL, IDM_KURVO_APPEND}, {'S', KMOD_CONTROL, IDM_KURVO_SAVE},
    {'P', KMOD_CONTROL, IDM_KURVO_PRINT},  {'E', KMOD_CONTROL, IDM_KURVO_EXIT},
    {'C', KMOD_CONTROL, IDM_KURVO_COPYGRAPH},
    {'Z', KMOD_CONTROL, IDM_KURVO_UNDO},   {'Y', KMOD_CONTROL, IDM_KURVO_REDO},
    {'Z', KMOD_CONTROL | KMOD_SHIFT, IDM_KURVO_REDO},
    {'V', KMOD_CONTROL, IDM_KURVO_PASTEDATA},
    // Plus is Shift and "=" on most keyboards.
    {VK_OEM_PLUS, KMOD_CONTROL, IDM_KURVO_ZOOMIN}, {VK_OEM_PLUS, KMOD_CONTROL | KMOD_SHIFT, IDM_KURVO_ZOOMIN},
    {VK_OEM_MINUS, KMOD_CONTROL, IDM_KURVO_ZOOMOUT},
    {VK_BACK, KMOD_NONE, IDM_KURVO_ZOOMBACK},
    {VK_F1, KMOD_NONE, IDM_KURVO_HELP},
};

// Menu commands that open a dialog or print, with the dialog they need.
struct sDialogCommand {
    // A command may stand in one row only, because the lookup stops at the first match; a dialog
    // may be shared by several rows.
    unsigned nCommand;
    unsigned nDialog;
};

// The menu bar and the right-button popup have separate ids for the same action, so both need a
// row: IDM_KURVO_PRINT and IDM_POPUP_PRINTGRAPH both lead to KURVO_DLG_PRINT. A new dialog command
// without a row here is neither found by KurvoCommandDialog nor greyed by
// EnableKurvoDialogCommands.
const sDialogCommand g_aDialogCommands[] = {
    {IDM_KURVO_ENTER_Y, KURVO_DLG_ENTER_Y},
    {IDM_KURVO_ENTER_XY, KURVO_DLG_ENTER_XY},
    {IDM_KURVO_PRINTSETUP, KURVO_DLG_PAGE_SETUP},
    {IDM_KURVO_PRINT, KURVO_DLG_PRINT},
    {IDM_KURVO_CREATEBMP, KURVO_DLG_CREATE_BMP},
    {IDM_KURVO_CREATEGIF, KURVO_DLG_CREATE_GIF},
    {IDM_KURVO_CREATEPNG, KURVO_DLG_CREATE_PNG},
    {IDM_KURVO_CREATESVG, KURVO_DLG_CREATE_SVG},
    {IDM_KURVO_REFORMATPLOT, KURVO_DLG_REFORMAT_PLOT},
    {IDM_KURVO_REFORMATLINE, KURVO_DLG_REFORMAT_LINE},
    {IDM_KURVO_EDITDATA, KURVO_DLG_EDIT_DATA},
    {IDM_KURVO_DELETELINE, KURVO_DLG_DELETE_LINE},
    {IDM_POPUP_REFORMATPLOT, KURVO_DLG_REFORMAT_PLOT},
    {IDM_POPUP_REFORMATLINE, KURVO_DLG_REFORMAT_LINE},
    {IDM_POPUP_DELETELINE, KURVO_DLG_DELETE_LINE},
    {IDM_POPUP_PRINTSETUP, KURVO_DLG_PAGE_SETUP},
    {IDM_POPUP_PRINTGRAPH, KURVO_DLG_PRINT},
    {IDM_POPUP_CREATEBMP, KURVO_DLG_CREATE_BMP},
    {IDM_POPUP_CREATEGIF, KURVO_DLG_CREATE_GIF},
    {IDM_POPUP_CREATEPNG, KURVO_DLG_CREATE_PNG},
    {IDM_POPUP_CREATESVG, KURVO_DLG_CREATE_SVG},
};

}  // namespace

// Searches the table from the top. IDM_POPUP_DELETELINE, for example, gives KURVO_DLG_DELETE_LINE,
// the same as IDM_KURVO_DELETELINE.
unsigned KurvoCommandDialog(unsigned nCommand)
{
    for (const sDialogCommand& r : g_aDialogCommands)
        if (r.nCommand == nCommand) return r.nDialog;
    // 0 means the command has no row. IDM_KURVO_OPEN ends here although its caption has an
    // ellipsis.
    return 0;
}

// Builds the bar one popup at a time and hands it to the caller. Null comes back only when the bar
// itself cannot be made; a popup that cannot be appended is left out and the others are still
// built.
cMenu* CreateKurvoMenu()
{
    cMenu* pBar = NewRetry<cMenu>(1u);
    if (!pBar) return nullptr;
    if (cMenu* p = pBar->AppendPopup("&File")) {
        // In a caption "&" marks the mnemonic letter and the tab sets off the key text. That text
        // binds no key; the accelerator table does.
        p->AppendItem(IDM_KURVO_NEW, "&New\tCtrl+N");
        p->AppendItem(IDM_KURVO_OPEN, "&Open...\tCtrl+O");
        p->AppendItem(IDM_KURVO_APPEND, "Appen&d...\tCtrl+A");
        p->AppendItem(IDM_KURVO_ENTER_Y, "Manually enter &y data...");
        p->AppendItem(IDM_KURVO_ENTER_XY, "&Manually enter x,y data...");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_SAVE, "&Save\tCtrl+S");
        p->AppendItem(IDM_KURVO_SAVEAS, "Save &As...");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_PRINTSETUP, "Print Set&up...");
        p->AppendItem(IDM_KURVO_PRINT, "&Print Graph...\tCtrl+P");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_CREATEBMP, "Create &BMP file...");
        p->AppendItem(IDM_KURVO_CREATEGIF, "Create &GIF file...");
        p->AppendItem(IDM_KURVO_CREATEPNG, "Create P&NG file...");
        p->AppendItem(IDM_KURVO_CREATESVG, "Create S&VG file...");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_EXIT, "E&xit\tCtrl+E");
    }
    if (cMenu* p = pBar->AppendPopup("&Edit")) {
        // Undo and Redo start greyed, since a new graph has no change to take back or repeat.
        p->AppendItem(IDM_KURVO_UNDO, "&Undo\tCtrl+Z", MF_GRAYED);
        p->AppendItem(IDM_KURVO_REDO, "Red&o\tCtrl+Y", MF_GRAYED);
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_REFORMATPLOT, "&Reformat Plot...");
        p->AppendItem(IDM_KURVO_AUTORANGE, "&Auto Range");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_REFORMATLINE, "Reformat &Line...");
        p->AppendItem(IDM_KURVO_EDITDATA, "&Edit Data Set...");
        p->AppendItem(IDM_KURVO_DELETELINE, "&Delete Line...");
        p->AppendSeparator();
        p->AppendItem(IDM_KURVO_COPYGRAPH, "&Copy Graph\tCtrl+C");
        p->AppendItem(IDM_KURVO_PASTEDATA, "&Paste Data\tCtrl+V");
    }
    if (cMenu* p = pBar->AppendPopup("&View")) {
        p->AppendItem(IDM_KURVO_LEGEND, "&Legend");
        p->AppendItem(IDM_KURVO_LEGENDINSIDE, "Legend Insi&de");
        p->AppendItem(IDM_KURVO_GRID, "&Grid");
        p->AppendItem(IDM_KURVO_ROUNDTICKS, "&Round Tick Values");
        p->AppendItem(IDM_KURVO_SMOOTHLINES, "S&mooth Lines");
        // Starts checked, unlike the other switches of this menu, so the mark agrees only with a
        // status bar that is visible at the start.
        p->AppendItem(IDM_KURVO_STATUSBAR, "&Status Bar", MF_CHECKED);
        p->AppendSeparator();
        // The caption names the plus key alone, but the accelerators take it with and without
        // Shift.
        p->AppendItem(IDM_KURVO_ZOOMIN, "Zoom &In\tCtrl++");
        p->AppendItem(IDM_KURVO_ZOOMOUT, "Zoom &Out\tCtrl+-");
        // Greyed at first because there is no earlier range to go back to until a zoom or pan has
        // been made.
        p->AppendItem(IDM_KURVO_ZOOMBACK, "Zoom &Back\tBackspace", MF_GRAYED);
    }
    if (cMenu* p = pBar->AppendPopup("&Help")) {
        p->AppendItem(IDM_KURVO_HELP, "&Help...");
        p->AppendItem(IDM_KURVO_ABOUT, "&About cKurvo...");
    }
    return pBar;
}

cAccelTable* CreateKurvoAccelerators()
{
    // The row count comes from the array's size, so a key can be added to the table without
    // touching this call. The array lasts as long as the program.
    return NewRetry<cAccelTable>(g_aKurvoAccel, (unsigned)(sizeof g_aKurvoAccel / sizeof g_aKurvoAccel[0]));
}

void RegisterKurvoMenuHelp()
{
    // The count follows the array here too. The texts are literals, so they stay valid after this
    // call.
    AddStrings(g_aKurvoHelp, (unsigned)(sizeof g_aKurvoHelp / sizeof g_aKurvoHelp[0]));
}

// Sets every row's command on the given menu, enabled when KurvoDialogAvailable accepts its dialog
// and disabled otherwise. Commands without a row, such as Undo or Zoom Back, keep their state.
void EnableKurvoDialogCommands(cMenu* pMenu)
{
    // CreateKurvoMenu can return null, so a missing menu is accepted and nothing is done.
    if (!pMenu) return;
    for (const sDialogCommand& r : g_aDialogCommands)
        pMenu->EnableItem(r.nCommand, KurvoDialogAvailable(r.nDialog));
}
