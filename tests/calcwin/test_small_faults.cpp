// Small things a user runs into: Ctrl+C copies X, a refused paste's note
// goes with the next key, commands that cannot run during a program are
// grayed, Ctrl+Q exits.
#include <string>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "wintk/application.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

class SmallFaults : public cCalcWindowTest {
protected:
    std::string Status()
    {
        char sz[300] = "";
        m_pCalc->m_pStatusBar->GetText(0, sz, sizeof sz);
        return sz;
    }
};

TEST_F(SmallFaults, CtrlCCopiesXEvenWithTheListingsLineSelected)
{
    // A program, so that the listing's highlighted line has text.
    Release(SW_PRGM);
    Keys("x<>y 2 *");
    Press(SW_PRGM);
    Keys("2 . 5 ENTER 7");
    QGuiApplication::clipboard()->setText("before");
    TypeKey(Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "7");
    // The listing on screen with its current line highlighted, the keyboard
    // with the calculator: still X.
    Press(K_SST);
    Release(K_SST);
    ASSERT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
    unsigned nStart = 0, nEnd = 0;
    m_pCalc->m_pProgList->GetSel(nStart, nEnd);
    ASSERT_NE(nStart, nEnd);
    TypeKey(Qt::Key_C, "\x03", Qt::ControlModifier);
    ASSERT_EQ(m_pCalc->m_dX, 17.5);   // SST ran the current line, *
    EXPECT_EQ(ClipboardText(), "17.5") << "the listing's line was copied";
    // The Edit menu's Copy says what Ctrl+C does.
    cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    EXPECT_EQ(pEdit->IsEnabled(CMD_COPY), 1u);
}

TEST_F(SmallFaults, ARefusedPastesNoteGoesWithTheNextKey)
{
    QGuiApplication::clipboard()->setText("no number here");
    m_pCalc->OnCommand(CMD_PASTE_X, 0);
    ASSERT_EQ(Status(), "Paste to X: the clipboard holds no number");
    Keys("4");
    EXPECT_EQ(Status(), "filename: UNTITLED");
    // From the keyboard as well.
    m_pCalc->OnCommand(CMD_PASTE_X, 0);
    ASSERT_EQ(Status(), "Paste to X: the clipboard holds no number");
    TypeKey(Qt::Key_5, "5");
    EXPECT_EQ(Status(), "filename: UNTITLED");
}

TEST_F(SmallFaults, WhileAProgramRunsClearMemoryUndoAndRedoAreGrayed)
{
    Keys("5 ENTER");
    Release(SW_PRGM);
    Keys("g GTO 1 1 STO + 0 GTO 1");
    Press(SW_PRGM);
    cMenu* pMenu = m_pCalc->GetMenu();
    unsigned anDuring[4] = {9, 9, 9, 9};
    QTimer::singleShot(30, [&] {
        m_pCalc->OnInitMenuPopup(pMenu->SubMenu(1), 1);
        anDuring[0] = pMenu->IsEnabled(CMD_CLEAR_MEMORY);
        anDuring[1] = pMenu->IsEnabled(CMD_UNDO);
        anDuring[2] = pMenu->IsEnabled(CMD_REDO);
        anDuring[3] = pMenu->IsEnabled(CMD_PASTE_X);
        TypeKey(Qt::Key_Escape, "\x1b");
    });
    Keys("GSB 1");
    for (unsigned n : anDuring) EXPECT_EQ(n, 0u);
    EXPECT_EQ(pMenu->IsEnabled(CMD_CLEAR_MEMORY), 1u);
    EXPECT_EQ(pMenu->IsEnabled(CMD_UNDO), 1u);
}

TEST_F(SmallFaults, CtrlQExitsAsCtrlEDoes)
{
    TypeKey(Qt::Key_Q, "\x11", Qt::ControlModifier);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_EQ(QuitPosted(), 1u);
}

}  // namespace
