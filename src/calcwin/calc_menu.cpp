/*
 * Builds the calculator window's menu bar and its table of key combinations. Both carry the same
 * CMD_ ids, so a menu item and its key stand for one command. The key named after the tab in an
 * item's text is typed a second time as a row of the table, so a changed shortcut has to be edited
 * in both places. Each function hands back a new object, or null.
 */
#include "calcwin/calc_menu.h"

#include "wintk/accel.h"
#include "wintk/alloc.h"
#include "wintk/menu.h"

// A popup that cannot be added is skipped and the bar is still returned, so a non-null result does
// not prove that every menu is there.
cMenu* NewCalcMenu()
{
    cMenu* pBar = NewRetry<cMenu>(1u);
    if (!pBar) return nullptr;
    // The object can exist without a usable menu behind it. It is deleted here because the caller
    // sees only null and could not free it.
    if (!pBar->IsValid()) {
        delete pBar;
        return nullptr;
    }
    if (cMenu* p = pBar->AppendPopup("&File")) {
        p->AppendItem(CMD_NEW, "&New\tCtrl+N");
        p->AppendItem(CMD_OPEN, "&Open...\tCtrl+O");
        p->AppendItem(CMD_SAVE, "&Save\tCtrl+S");
        p->AppendItem(CMD_SAVE_AS, "Save &As...");
        p->AppendSeparator();
        p->AppendItem(CMD_PAGE_SETUP, "Page Set&up...");
        p->AppendItem(CMD_PRINT, "&Print...\tCtrl+P");
        p->AppendSeparator();
        p->AppendItem(CMD_EXIT, "E&xit\tCtrl+E");
    }
    if (cMenu* p = pBar->AppendPopup("&Edit")) {
        // Undo and Redo have only their starting texts here. cVantel::UpdateUndoMenu rewrites both
        // with the name of the step, so new wording or a new key must go there too.
        p->AppendItem(CMD_UNDO, "&Undo\tCtrl+Z");
        p->AppendItem(CMD_REDO, "&Redo\tCtrl+Shift+Z");
        p->AppendSeparator();
        p->AppendItem(CMD_CUT, "Cu&t\tCtrl+X");
        p->AppendItem(CMD_COPY, "&Copy\tCtrl+C");
        p->AppendItem(CMD_PASTE, "&Paste\tCtrl+V");
        p->AppendItem(CMD_DELETE, "&Delete\tDel");
        p->AppendSeparator();
        p->AppendItem(CMD_SELECT_ALL, "Select &All\tCtrl+A");
        p->AppendSeparator();
        p->AppendItem(CMD_HIGHLIGHT, "Repair &Highlight");
        p->AppendSeparator();
        p->AppendItem(CMD_COPY_X, "Copy &X\tCtrl+Shift+C");
        p->AppendItem(CMD_PASTE_X, "Pa&ste to X\tCtrl+Shift+V");
        p->AppendSeparator();
        p->AppendItem(CMD_CLEAR_MEMORY, "Clear &Memory...");
    }
    if (cMenu* p = pBar->AppendPopup("&View")) {
        p->AppendItem(CMD_TOOLBAR, "&Toolbar", MF_CHECKED);
        p->AppendItem(CMD_STATUSBAR, "&Status Bar", MF_CHECKED);
        // Starts unchecked because the graph window is created hidden; ToggleGraphWindow sets and
        // clears the mark.
        p->AppendItem(CMD_GRAPH, "&Graph");
        p->AppendItem(CMD_TAPE, "T&ape\tCtrl+T");
        p->AppendItem(CMD_COPY_TAPE, "&Copy Tape\tCtrl+Shift+T");
        p->AppendItem(CMD_SAVE_TAPE, "Sa&ve Tape As...\tCtrl+Alt+T");
        p->AppendItem(CMD_CLEAR_TAPE, "C&lear Tape\tCtrl+Shift+K");
        if (cMenu* pZoom = p->AppendPopup("&Zoom")) {
            pZoom->AppendItem(CMD_ZOOM_100, "&100 %\tCtrl+1", MF_CHECKED);
            // The mnemonic is the 5, and the 0 in the next item, because 1 and 2 already belong to
            // 100 % and 200 %.
            pZoom->AppendItem(CMD_ZOOM_125, "12&5 %\tCtrl+2");
            pZoom->AppendItem(CMD_ZOOM_150, "15&0 %\tCtrl+3");
            pZoom->AppendItem(CMD_ZOOM_200, "&200 %\tCtrl+4");
            pZoom->AppendSeparator();
            pZoom->AppendItem(CMD_ZOOM_FIT, "&Fit to Window\tCtrl+0");
        }
        p->AppendItem(CMD_OPTIONS, "&Options...");
    }
    if (cMenu* p = pBar->AppendPopup("&Help", MF_RIGHTJUSTIFY)) {
        p->AppendItem(CMD_HELP, "&Help...");
        // Adds nothing when no example files are found; About then follows Help directly.
        AppendExamplesMenu(p);
        p->AppendItem(CMD_ABOUT, "&About Vantel...");
    }
    return pBar;
}

cAccelTable* NewCalcAccelTable()
{
    // Some commands have several rows: Ctrl+E and Ctrl+Q both exit, Ctrl+Shift+Z and Ctrl+Y both
    // redo. The menu text names just one of them.
    static const sAccel aEntries[] = {
        {'N', KMOD_CONTROL, CMD_NEW},
        {'O', KMOD_CONTROL, CMD_OPEN},
        {'S', KMOD_CONTROL, CMD_SAVE},
        {'P', KMOD_CONTROL, CMD_PRINT},
        {'E', KMOD_CONTROL, CMD_EXIT},
        {'Q', KMOD_CONTROL, CMD_EXIT},
        {'Z', KMOD_CONTROL, CMD_UNDO},
        {'Z', KMOD_CONTROL | KMOD_SHIFT, CMD_REDO},
        {'Y', KMOD_CONTROL, CMD_REDO},
        {VK_BACK, KMOD_ALT, CMD_UNDO},
        {'X', KMOD_CONTROL, CMD_CUT},
        {VK_DELETE, KMOD_SHIFT, CMD_CUT},
        {'C', KMOD_CONTROL, CMD_COPY},
        {VK_INSERT, KMOD_CONTROL, CMD_COPY},
        {'V', KMOD_CONTROL, CMD_PASTE},
        {VK_INSERT, KMOD_SHIFT, CMD_PASTE},
        {VK_DELETE, KMOD_NONE, CMD_DELETE},
        {'A', KMOD_CONTROL, CMD_SELECT_ALL},
        {VK_F1, KMOD_NONE, CMD_HELP},
        {'C', KMOD_CONTROL | KMOD_SHIFT, CMD_COPY_X},
        {'V', KMOD_CONTROL | KMOD_SHIFT, CMD_PASTE_X},
        {'T', KMOD_CONTROL, CMD_TAPE},
        {'T', KMOD_CONTROL | KMOD_SHIFT, CMD_COPY_TAPE},
        {'T', KMOD_CONTROL | KMOD_ALT, CMD_SAVE_TAPE},
        {'K', KMOD_CONTROL | KMOD_SHIFT, CMD_CLEAR_TAPE},
        {'1', KMOD_CONTROL, CMD_ZOOM_100},
        {'2', KMOD_CONTROL, CMD_ZOOM_125},
        {'3', KMOD_CONTROL, CMD_ZOOM_150},
        {'4', KMOD_CONTROL, CMD_ZOOM_200},
        {'0', KMOD_CONTROL, CMD_ZOOM_FIT},
    };
    return NewRetry<cAccelTable>(aEntries, (unsigned)(sizeof aEntries / sizeof aEntries[0]));
}
