// Menu, toolbar and accelerator commands of the calculator window.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include "calcwin/about_dialog.h"
#include "calcwin/calc_menu.h"
#include "calcwin/options_dialog.h"
#include "engine/vantel.h"
#include "program/undo_history.h"
#include "wintk/editbox.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"
#include "wintk/shellopen.h"
#include "wintk/statusbar.h"
#include "wintk/toolbar.h"

const char* const cVantel::s_szHelpPage = "index.html";
const char* const cVantel::s_szHelpIntroPage = "help/index.html";

namespace {
const char* const s_szHelpError =
    "ERROR: the help window failed to find the manual page index.html.\n\n"
    "This probably means that the help pages are missing\n"
    "from this installation (they belong in share/vantel/help\n"
    "under the folder the program was installed to).\n";

// The program listing's text widget, for the edit commands.
struct sTextWidget {
    // At most one of the two is set; both are null when the box is missing, has no window or holds
    // no text widget.
    QPlainTextEdit* pPlain;
    QTextEdit* pRich;
};

sTextWidget TextWidgetOf(cEditBox* pBox)
{
    sTextWidget r{nullptr, nullptr};
    if (!pBox || !pBox->m_hWnd) return r;
    // The box's window may be the text widget itself or a parent of it, so the cast is tried first
    // and the child search second. The rich type is looked for only when no plain one turns up.
    r.pPlain = qobject_cast<QPlainTextEdit*>(pBox->m_hWnd);
    if (!r.pPlain) r.pPlain = pBox->m_hWnd->findChild<QPlainTextEdit*>();
    if (!r.pPlain) {
        r.pRich = qobject_cast<QTextEdit*>(pBox->m_hWnd);
        if (!r.pRich) r.pRich = pBox->m_hWnd->findChild<QTextEdit*>();
    }
    return r;
}

unsigned CanUndo(cEditBox* pBox)
{
    sTextWidget w = TextWidgetOf(pBox);
    // Asks the document's own undo history, which is separate from the calculator steps behind
    // UndoStep().
    if (w.pPlain) return w.pPlain->document()->isUndoAvailable();
    if (w.pRich) return w.pRich->document()->isUndoAvailable();
    return 0;
}

unsigned HasSelection(cEditBox* pBox)
{
    if (!pBox) return 0;
    unsigned nStart = 0, nEnd = 0;
    pBox->GetSel(nStart, nEnd);
    // Equal ends mean a bare caret, so 5 to 5 is no selection and 5 to 9 is one.
    return nStart != nEnd;
}

// The listing is on screen, holds the keyboard focus and has a selection.
unsigned ListingHasFocusedSelection(cEditBox* pBox)
{
    if (!pBox || !pBox->m_hWnd || !pBox->m_bVisible || !HasSelection(pBox)) return 0;
    QWidget* pFocus = QApplication::focusWidget();
    // The focus may sit on a widget inside the box's window, hence the ancestor test. pFocus is
    // null when no widget of the application has the focus.
    return pFocus && (pFocus == pBox->m_hWnd || pBox->m_hWnd->isAncestorOf(pFocus));
}

unsigned ClipboardHasText()
{
    QClipboard* p = QGuiApplication::clipboard();
    // A clipboard holding only a picture yields empty text and counts as having none.
    return p && !p->text().isEmpty();
}

// One edit operation on the listing's widget.
template <class F>
void EditOp(cEditBox* pBox, F fn)
{
    // fn is compiled for both widget types, so it may use only members that QPlainTextEdit and
    // QTextEdit share. Without a widget nothing happens, which lets callers pass a null box.
    sTextWidget w = TextWidgetOf(pBox);
    if (w.pPlain) fn(w.pPlain);
    else if (w.pRich) fn(w.pRich);
}

// Shows or hides a bar and keeps its View item's check mark in step.
void ToggleBar(cBaseWindow* pBar, cMenu* pMenu, unsigned nId)
{
    if (!pBar) return;
    // The visible flag decides the direction, so the check mark is set from the bar's state and
    // not from its own earlier value. The caller has to lay out the window afterwards.
    if (pBar->m_bVisible) {
        if (pMenu) pMenu->CheckItem(nId, 0);
        pBar->Hide();
    } else {
        if (pMenu) pMenu->CheckItem(nId, 1);
        pBar->Show();
    }
}
}  // namespace

void cVantel::OnCommand(unsigned nId, unsigned nCode)
{
    // Notifications from the two listings arrive here with their control ids and end here; other
    // ids go on to DoCommand().
    switch (nId) {
    case CMD_PROG_LISTING:
        if (nCode == EN_ERRSPACE || nCode == EN_MAXTEXT)
            MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "ERROR: File overflow has\ncaused text truncation.");
        return;
    case CMD_REG_LISTING:
        return;
    default:
        break;
    }
    DoCommand(nId);
}

void cVantel::DoCommand(unsigned nId)
{
    cMenu* pMenu = GetMenu();
    // While a program runs these stay disabled (their accelerators too).
    if (m_bRunning && (nId == CMD_NEW || nId == CMD_OPEN || nId == CMD_EXIT || nId == CMD_OPTIONS ||
                       nId == CMD_PASTE_X || nId == CMD_CLEAR_MEMORY || nId == CMD_REDO))
        return;
    switch (nId) {
    case CMD_NEW:
        // The step is opened before the program is replaced and closed under its label afterwards.
        // The other commands that replace program or memory contents here keep the same pairing.
        BeginCommandStep();
        NewProgram();
        EndCommandStep("New");
        break;
    case CMD_OPEN:
        BeginCommandStep();
        OpenProgram();
        EndCommandStep("Open");
        break;
    case CMD_SAVE: SaveProgram(); break;
    case CMD_SAVE_AS: SaveProgramAs(); break;
    case CMD_PAGE_SETUP:
        if (m_pProgList) m_pProgList->PageSetup();
        break;
    case CMD_PRINT:
        if (m_pProgList) m_pProgList->Print();
        break;
    case CMD_EXIT: Close(); break;
    case CMD_UNDO:
        // The text history of a writable listing goes first, then the calculator's steps, and the
        // message appears only when both have nothing. While a program runs, the second and third
        // branches are skipped, so no message interrupts it.
        if (m_pProgList && !m_pProgList->IsReadOnly() && CanUndo(m_pProgList))
            EditOp(m_pProgList, [](auto* p) { p->undo(); });
        else if (!m_bRunning && UndoStep())
            break;
        else if (!m_bRunning)
            MessageBoxF(this, nullptr, MB_OK, "Nothing to undo");
        break;
    case CMD_REDO:
        // No running test is needed here, as the check at the top has already returned for this
        // command.
        if (!RedoStep()) MessageBoxF(this, nullptr, MB_OK, "Nothing to redo");
        break;
    // A read-only listing refuses what would change it, as its control does.
    case CMD_CUT:
        if (m_pProgList && !m_pProgList->IsReadOnly()) EditOp(m_pProgList, [](auto* p) { p->cut(); });
        break;
    case CMD_COPY:
        // The listing's selection when the user is working in it, else X.
        if (ListingHasFocusedSelection(m_pProgList))
            EditOp(m_pProgList, [](auto* p) { p->copy(); });
        else if (ListingHasFocusedSelection(m_pRegList))
            EditOp(m_pRegList, [](auto* p) { p->copy(); });
        else
            CopyX();
        break;
    case CMD_PASTE:
        if (m_pProgList && !m_pProgList->IsReadOnly()) EditOp(m_pProgList, [](auto* p) { p->paste(); });
        break;
    case CMD_DELETE:
        // textCursor() returns a copy of the cursor, but removing text through the copy still
        // edits the document. Without a selection it does nothing.
        if (m_pProgList && !m_pProgList->IsReadOnly())
            EditOp(m_pProgList, [](auto* p) { p->textCursor().removeSelectedText(); });
        break;
    // Selecting changes no text, so a read-only listing allows it; a null listing is handled by
    // EditOp().
    case CMD_SELECT_ALL: EditOp(m_pProgList, [](auto* p) { p->selectAll(); }); break;
    case CMD_HIGHLIGHT: HighlightCurrentLine(); break;
    case CMD_COPY_X: CopyX(); break;
    case CMD_PASTE_X:
        BeginCommandStep();
        PasteToX();
        EndCommandStep("Paste to X");
        break;
    case CMD_CLEAR_MEMORY:
        BeginCommandStep();
        ClearMemory();
        EndCommandStep("Clear Memory");
        break;
    case CMD_TAPE: ToggleTape(); break;
    case CMD_COPY_TAPE: CopyTape(); break;
    case CMD_SAVE_TAPE: SaveTapeAs(); break;
    case CMD_CLEAR_TAPE: ClearTape(); break;
    case CMD_TOOLBAR:
        ToggleBar(m_pToolBar, pMenu, CMD_TOOLBAR);
        // Showing or hiding a bar changes the room left for the other children, so they are placed
        // again at the unchanged client size.
        Layout(ClientWidth(), ClientHeight());
        break;
    case CMD_STATUSBAR:
        ToggleBar(m_pStatusBar, pMenu, CMD_STATUSBAR);
        Layout(ClientWidth(), ClientHeight());
        break;
    case CMD_GRAPH: ToggleGraphWindow(); break;
    case CMD_OPTIONS: ShowOptionsDialog(*this); break;
    case CMD_ZOOM_100: SetZoomChoice(100); break;
    case CMD_ZOOM_125: SetZoomChoice(125); break;
    case CMD_ZOOM_150: SetZoomChoice(150); break;
    case CMD_ZOOM_200: SetZoomChoice(200); break;
    // Zero stands for Fit to Window; unlike the percentages it leaves the window's size alone.
    case CMD_ZOOM_FIT: SetZoomChoice(0); break;
    case CMD_HELP: ShowHelp(); break;
    case CMD_ABOUT: ShowAboutDialog(this); break;
    default:
        // The examples have a range of ids, so they are tested here and need their own running
        // check. The index passed on counts from zero: CMD_EXAMPLE_FIRST + 2 opens example 2.
        if (nId >= CMD_EXAMPLE_FIRST && nId <= CMD_EXAMPLE_LAST && !m_bRunning) {
            // Edit > Undo brings the earlier program back, as after Open.
            BeginCommandStep();
            OpenExample(nId - CMD_EXAMPLE_FIRST);
            EndCommandStep("Open Example");
        }
        break;
    }
}

void cVantel::ShowHelp()
{
    // Remembered so that closing the calculator closes the help window.
    if (OpenHelp(nullptr, s_szHelpPage, s_szHelpIntroPage, s_szHelpError)) m_bHelpShown = 1;
}

void cVantel::OnInitMenuPopup(cMenu* pPopup, unsigned nIndex)
{
    // Only the popup at index 1, which holds the edit commands, has states to refresh, and they
    // depend on the program listing.
    if (nIndex != 1 || !pPopup || !m_pProgList) return;
    unsigned bWritable = !m_pProgList->IsReadOnly();
    unsigned bSelection = HasSelection(m_pProgList);
    // Keyed steps can be undone even though the listing is read-only.
    UpdateUndoMenu();
    // A non-null m_pEntryStart makes Undo available even with an empty history, and blocks Redo
    // below. So with a read-only listing and no history, Undo is enabled exactly when
    // m_pEntryStart is set and no program is running.
    pPopup->EnableItem(CMD_UNDO, !m_bRunning && ((bWritable && CanUndo(m_pProgList)) || History().CanUndo() ||
                                                 m_pEntryStart));
    pPopup->EnableItem(CMD_REDO, !m_bRunning && History().CanRedo() && !m_pEntryStart);
    pPopup->EnableItem(CMD_PASTE, bWritable && ClipboardHasText());
    // Copy takes X when there is no selection to copy.
    pPopup->EnableItem(CMD_COPY, 1);
    // Cut and Delete need something selected as well as a writable listing, while Paste needs
    // clipboard text instead of a selection.
    pPopup->EnableItem(CMD_CUT, bWritable && bSelection);
    pPopup->EnableItem(CMD_DELETE, bWritable && bSelection);
}

void cVantel::OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu* pMenu)
{
    // The pointer is null if the status bar object could not be allocated, and again after
    // DestroyMemberObjects().
    if (m_pStatusBar) m_pStatusBar->MenuHelp(nItem, nFlags, pMenu);
}
