// After a menu is opened and closed, typed keys reach the calculator again:
// no letter opens a menu or runs one of its commands, one Escape halts a
// run, and Alt+letter still opens the menus. Keys go in as the window system
// delivers them: to the widget with the keyboard focus, shortcuts first.
#include <string>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "engine/vantel.h"
#include "graph/kurvo.h"
#include "wintk/basewindow.h"

namespace {

// Where a typed key goes: the focus widget, else the active window.
QWidget* KeyTarget(QWidget* pFallback)
{
    if (QWidget* p = QApplication::focusWidget()) return p;
    if (QWidget* p = QApplication::activeWindow()) return p;
    return pFallback;
}

void Settle()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class MenuKeys : public cCalcWindowTest {
protected:
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        m_pTop = m_pCalc->m_hWnd->window();
        m_pTop->activateWindow();
        Settle();
    }
    void Key(int nKey, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(KeyTarget(m_pTop), Qt::Key(nKey), m);
        Settle();
    }
    void Type(char c)
    {
        QTest::keyClick(KeyTarget(m_pTop), c);
        Settle();
    }
    // Opens the File menu with its mnemonic and closes it with Escape.
    void OpenAndEscapeFileMenu()
    {
        Key(Qt::Key_F, Qt::AltModifier);
        QWidget* pPopup = QApplication::activePopupWidget();
        ASSERT_NE(pPopup, nullptr) << "Alt+F opened no menu";
        EXPECT_EQ(qobject_cast<QMenu*>(pPopup)->title().toStdString(), "&File");
        QTest::keyClick(pPopup, Qt::Key_Escape);
        Settle();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    QWidget* m_pTop = nullptr;
};

TEST_F(MenuKeys, AfterEscapeClosesAMenuTypedKeysReachTheCalculator)
{
    OpenAndEscapeFileMenu();
    Type('5');
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 5.") << "the digit was swallowed";
    // f is the calculator's shift, not the File menu; x is x<>y, not Exit.
    Type('f');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "f ");
    Key(Qt::Key_Return);
    Type('x');
    EXPECT_NE(m_pCalc->m_hWnd, nullptr);
    EXPECT_STREQ(m_pCalc->m_szLastOp, "x<>y");
}

TEST_F(MenuKeys, ALoneAltLeavesTheKeysWithTheCalculator)
{
    Key(Qt::Key_Alt, Qt::AltModifier);
    Type('e');
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "e opened the Edit menu";
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 1.e+00");
}

TEST_F(MenuKeys, AltLetterStillOpensEachMenu)
{
    const struct {
        int nKey;
        const char* szTitle;
    } aMenus[] = {{Qt::Key_F, "&File"}, {Qt::Key_E, "&Edit"}, {Qt::Key_V, "&View"}, {Qt::Key_H, "&Help"}};
    for (const auto& m : aMenus) {
        Key(m.nKey, Qt::AltModifier);
        auto* pPopup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(pPopup, nullptr) << m.szTitle;
        EXPECT_EQ(pPopup->title().toStdString(), m.szTitle);
        QTest::keyClick(pPopup, Qt::Key_Escape);
        Settle();
    }
    Type('7');
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 7.");
}

TEST_F(MenuKeys, OneEscapeAfterAMenuHaltsARunningProgram)
{
    // LBL 1, 1, STO + 0, GTO 1: runs until halted.
    Release(SW_PRGM);
    Keys("g GTO 1 1 STO + 0 GTO 1");
    Press(SW_PRGM);
    unsigned bRunningAfterMenu = 0, bRunningAfterEscape = 1;
    QTimer::singleShot(30, [&] {
        OpenAndEscapeFileMenu();
        bRunningAfterMenu = m_pCalc->m_bRunning;
        Key(Qt::Key_Escape);
        bRunningAfterEscape = m_pCalc->m_bRunning;
        m_pCalc->m_bRunning = 0;   // ends the run whatever happened above
    });
    Keys("GSB 1");
    EXPECT_EQ(bRunningAfterMenu, 1u);
    EXPECT_EQ(bRunningAfterEscape, 0u) << "the Escape did not reach the calculator";
}

TEST_F(MenuKeys, TheGraphWindowGetsItsKeysBackToo)
{
    m_pCalc->OnCommand(CMD_GRAPH, 0);
    QWidget* pGraph = m_pCalc->m_pGraphWindow->m_hWnd->window();
    pGraph->activateWindow();
    m_pCalc->m_pGraphWindow->SetFocus();
    Settle();
    QTest::keyClick(KeyTarget(pGraph), Qt::Key_F, Qt::AltModifier);
    Settle();
    QWidget* pPopup = QApplication::activePopupWidget();
    ASSERT_NE(pPopup, nullptr);
    QTest::keyClick(pPopup, Qt::Key_Escape);
    Settle();
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    EXPECT_EQ(qobject_cast<QMenuBar*>(pFocus), nullptr) << "the menu bar kept the keyboard";
    EXPECT_EQ(pFocus->window(), pGraph);
}

}  // namespace

// A keyed SumG shows the graph window beside the calculator; the next keys
// still go to the calculator, as they would after any other key. The
// offscreen platform activates every window it shows, so this runs on a
// real X display under a window manager (tests/scripts/window_manager_focus.sh).
TEST_F(MenuKeys, TheGraphWindowThatSumGShowsLeavesTheKeysWithTheCalculator)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "offscreen activates every shown window; window_manager_focus.sh runs this under X";
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pTop));
    ASSERT_FALSE(m_pCalc->m_pGraph->m_bVisible);
    for (char c : std::string("4\r2f0")) Type(c);
    ASSERT_TRUE(m_pCalc->m_pGraph->m_bVisible) << "SumG did not show the graph window";
    // Time for the window manager to act on the new window.
    QTest::qWait(500);
    EXPECT_EQ(QApplication::activeWindow(), m_pTop);
    Type('9');
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 9.") << "the digit went to the graph window";
}
