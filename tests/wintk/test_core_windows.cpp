// The window model: creation, visibility, closing, focus-following
// accelerators, timers, the quit message and nested pumps, menus.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include "support/scripted_platform.h"
#include "wintk/accel.h"
#include "wintk/application.h"
#include "wintk/basewindow.h"
#include "wintk/menu.h"

namespace {

// Processes events until the condition holds or the wait gives up.
template <class F>
bool PumpUntil(F&& fnDone, int nMaxMs = 3000)
{
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling any event. Each pass gives event handling up to 20 ms, and the limit is checked
    // only between passes.
    QElapsedTimer t;
    t.start();
    while (!fnDone()) {
        if (t.elapsed() > nMaxMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Records the notifications it receives, so a test can compare both their content and their order.
// Commands appear twice: as a bare id and, with the notification code, in the common event list.
class cProbeWindow : public cBaseWindow {
public:
    std::vector<std::string> m_aEvents;
    std::vector<unsigned> m_aCommands;
    std::vector<unsigned> m_aTimers;
    std::vector<std::pair<unsigned, unsigned>> m_aMenuSelect;
    unsigned m_bAllowClose = 1;
    const char* ClassName() const override { return "cProbeWindow"; }
    void OnCommand(unsigned nId, unsigned nCode) override
    {
        m_aCommands.push_back(nId);
        m_aEvents.push_back("command " + std::to_string(nId) + "/" + std::to_string(nCode));
    }
    void OnTimer(unsigned nId) override
    {
        m_aTimers.push_back(nId);
        // Killed from inside its own handler at exactly the third tick, so a fourth entry would
        // mean that a tick arrived after the kill.
        if (m_aTimers.size() == 3) KillTimer(nId);
    }
    unsigned OnClose() override
    {
        m_aEvents.push_back("close");
        // The test decides: 0 refuses the close and keeps the window, 1 lets it be destroyed.
        return m_bAllowClose;
    }
    // The text depends on whether the handle is still set, which lets a test check that the
    // handler runs before the widget is let go.
    void OnDestroy() override { m_aEvents.push_back(m_hWnd ? "destroy with window" : "destroy without window"); }
    void OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu*) override { m_aMenuSelect.push_back({nItem, nFlags}); }
    unsigned OnChar(unsigned nChar) override
    {
        m_aEvents.push_back("char " + std::to_string(nChar));
        return 1;
    }
};

// Has no maximise box, which the visibility test relies on when it checks the title bar's buttons.
unsigned TopStyle() { return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; }

TEST(CoreWindow, ShowAndHideDoNothingAfterAFailedCreate)
{
    cApplication app(nullptr, "Vantel");
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    cProbeWindow parent;   // never created
    cProbeWindow child;
    // The parent has no widget, so creation fails and the given text is shown as an error. The
    // user value 77 is stored all the same.
    EXPECT_EQ(child.CreateChild(&parent, 0, 0, 10, 10, WS_VISIBLE, 1005, 77,
                                "ERROR: CreateWindow() failed in cButtonArray::Create()"),
              0u);
    ASSERT_EQ(platform.Calls("MessageBox").size(), 1u);
    EXPECT_EQ(platform.Calls("MessageBox")[0].sText, "ERROR: CreateWindow() failed in cButtonArray::Create()");
    EXPECT_EQ(platform.Calls("MessageBox")[0].nType, (unsigned)(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(platform.Calls("MessageBox")[0].pOwner, nullptr);
    EXPECT_EQ(child.m_nUser, 77u);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(child.m_bCreated, 0u);
    // Without a widget the visible flag must stay 0, or the wrapper would claim to show a window
    // that does not exist.
    child.Show();
    EXPECT_EQ(child.m_bVisible, 0u);
    child.Hide();
    EXPECT_EQ(child.m_bVisible, 0u);
    EXPECT_EQ(child.ClientWidth(), 0);
}

TEST(CoreWindow, VisibleFlagFollowsTheStyleAndShowHide)
{
    cProbeWindow top;
    // The style has to be set before creation, which takes only the visibility as an argument
    // here.
    top.m_nStyle = TopStyle();
    ASSERT_EQ(top.CreateTopLevel("Probe", 10, 10, 200, 150, 0, nullptr, nullptr, 0), 1u);
    EXPECT_EQ(top.m_bVisible, 0u);
    EXPECT_FALSE(top.m_hWnd->window()->isVisible());

    cProbeWindow shown, hidden;
    ASSERT_EQ(shown.CreateChild(&top, 5, 6, 50, 40, WS_VISIBLE, 1, 0), 1u);
    ASSERT_EQ(hidden.CreateChild(&top, 0, 0, 20, 20, 0, 2, 0), 1u);
    // The flag holds the window's own state and is 1 although the parent is still hidden. Qt's
    // isVisible also needs visible ancestors, so the widget is checked only after the top window
    // is shown.
    EXPECT_EQ(shown.m_bVisible, 1u);
    EXPECT_EQ(hidden.m_bVisible, 0u);
    // WS_CHILD was not passed in; CreateChild adds it.
    EXPECT_EQ(shown.m_nStyle & WS_CHILD, (unsigned)WS_CHILD);
    EXPECT_EQ(top.FindChild(2), &hidden);
    EXPECT_EQ(top.FindChild(3), nullptr);
    EXPECT_EQ(cBaseWindow::FromHandle(shown.m_hWnd), &shown);

    top.Show();
    EXPECT_EQ(top.m_bVisible, 1u);
    EXPECT_TRUE(top.m_hWnd->window()->isVisible());
    EXPECT_TRUE(shown.m_hWnd->isVisible());
    EXPECT_FALSE(hidden.m_hWnd->isVisible());
    hidden.Show();
    EXPECT_TRUE(hidden.m_hWnd->isVisible());
    shown.Hide();
    EXPECT_FALSE(shown.m_hWnd->isVisible());
    EXPECT_EQ(shown.m_bVisible, 0u);
    shown.Move(1, 2, 30, 25);
    EXPECT_EQ(shown.ClientWidth(), 30);
    EXPECT_EQ(shown.ClientHeight(), 25);
    // Without a maximise box in the style the title bar offers none.
    EXPECT_FALSE(top.m_hWnd->window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top.m_hWnd->window()->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(CoreWindow, CloseAsksTheWindowAndDestroysOnlyWhenAllowed)
{
    cProbeWindow top;
    top.m_nStyle = TopStyle();
    ASSERT_EQ(top.CreateTopLevel("Probe", 0, 0, 100, 100, WS_VISIBLE, nullptr, nullptr, 0), 1u);
    cProbeWindow child;
    ASSERT_EQ(child.CreateChild(&top, 0, 0, 10, 10, WS_VISIBLE, 9, 0), 1u);
    top.m_bAllowClose = 0;
    top.m_hWnd->window()->close();   // the title bar's close button
    EXPECT_EQ(top.m_aEvents, (std::vector<std::string>{"close"}));
    EXPECT_NE(top.m_hWnd, nullptr);
    // After a refused close the widget must still exist and still be on the screen.
    EXPECT_TRUE(top.m_hWnd->window()->isVisible());

    top.m_bAllowClose = 1;
    top.m_hWnd->window()->close();
    EXPECT_EQ(top.m_aEvents, (std::vector<std::string>{"close", "close", "destroy with window"}));
    EXPECT_EQ(top.m_hWnd, nullptr);
    // Qt delays deferred deletes until an event loop takes over, and none runs here, so they are
    // delivered by hand before the child is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The child's widget went with its parent.
    EXPECT_EQ(child.m_hWnd, nullptr);
    child.Show();
    // The window is already gone, so another Close must neither ask nor report a second
    // destruction: the list stays at three events.
    top.Close();
    EXPECT_EQ(top.m_aEvents.size(), 3u);
}

TEST(CoreWindow, DestroyingTheWrapperTakesItsWidget)
{
    // Counted against the number at the start, so windows alive from elsewhere do not matter.
    unsigned nBefore = cBaseWindow::LiveWindowCount();
    {
        cProbeWindow top;
        top.m_nStyle = TopStyle();
        ASSERT_EQ(top.CreateTopLevel("Probe", 0, 0, 100, 100, 0, nullptr, nullptr, 0), 1u);
        // Declared after its parent and therefore destroyed first, so each wrapper removes its own
        // widget.
        cProbeWindow child;
        ASSERT_EQ(child.CreateChild(&top, 0, 0, 10, 10, 0, 9, 0), 1u);
        EXPECT_EQ(cBaseWindow::LiveWindowCount(), nBefore + 2);
    }
    EXPECT_EQ(cBaseWindow::LiveWindowCount(), nBefore);
}

// Two top-level windows, each with its own table binding Ctrl+N.
class CoreAccelerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (cProbeWindow* p : {&m_Calc, &m_Graph}) p->m_nStyle = TopStyle();
        // The calculator comes first and the graph second. The creation test depends on this
        // order, as the window created last becomes the current one.
        ASSERT_EQ(m_Calc.CreateTopLevel("Calc", 0, 0, 200, 200, WS_VISIBLE, nullptr, &m_CalcTable, 0), 1u);
        ASSERT_EQ(m_Graph.CreateTopLevel("Graph", 300, 0, 200, 200, WS_VISIBLE, nullptr, &m_GraphTable, 0), 1u);
    }
    // The current window and table are shared state and point into this fixture, so they are
    // cleared before its members are destroyed.
    void TearDown() override { SetCurrentAccel(nullptr, nullptr); }
    // Activation may arrive later through events, so this waits until the window has the focus and
    // the accelerators have moved to it. Typing any earlier could reach the other window's table.
    void Focus(cProbeWindow& w)
    {
        w.m_hWnd->window()->activateWindow();
        w.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return w.HasFocus() != 0 && CurrentAccelWindow() == &w; }))
            << "focus did not arrive";
    }
    // A key press delivered where the user's typing goes.
    bool Type(int nKey, Qt::KeyboardModifiers mods, const char* szText)
    {
        // Without a focused widget there is nowhere to send the key. The false result lets the
        // test stop there instead of misreading an empty command list.
        QWidget* pTarget = QApplication::focusWidget();
        if (!pTarget) return false;
        QKeyEvent ev(QEvent::KeyPress, nKey, mods, QString::fromLatin1(szText));
        QApplication::sendEvent(pTarget, &ev);
        return true;
    }
    // Each entry holds a key, its exact modifiers and the command id. Ctrl+N and F1 occur in both
    // tables with different ids, so the id received shows which table was used.
    static constexpr sAccel s_aCalc[] = {{'N', KMOD_CONTROL, 101}, {VK_DELETE, KMOD_NONE, 205},
                                         {VK_INSERT, KMOD_SHIFT, 204}, {VK_F1, KMOD_NONE, 601}};
    static constexpr sAccel s_aGraph[] = {{'N', KMOD_CONTROL, 15551}, {VK_F1, KMOD_NONE, 15600}};
    // The second argument is the number of entries in the array and has to change with it. The
    // tables are declared before the windows, so they outlive them.
    cAccelTable m_CalcTable{s_aCalc, 4};
    cAccelTable m_GraphTable{s_aGraph, 2};
    cProbeWindow m_Calc, m_Graph;
};

TEST_F(CoreAccelerators, CreationMakesTheNewWindowCurrent)
{
    EXPECT_EQ(CurrentAccelWindow(), &m_Graph);
    EXPECT_EQ(CurrentAccelTable(), &m_GraphTable);
}

TEST_F(CoreAccelerators, ShortcutsFollowTheFocusedTopLevelWindow)
{
    // The graph gets the focus first so that the calculator has to win the accelerators back and
    // does not merely hold them from the start.
    Focus(m_Graph);
    Focus(m_Calc);
    ASSERT_TRUE(Type(Qt::Key_N, Qt::ControlModifier, "\x0e"));
    EXPECT_EQ(m_Calc.m_aCommands, (std::vector<unsigned>{101}));
    EXPECT_TRUE(m_Graph.m_aCommands.empty());
    // The translated key never reaches the window as a character.
    EXPECT_EQ(m_Calc.m_aEvents, (std::vector<std::string>{"command 101/1"}));

    Focus(m_Graph);
    ASSERT_TRUE(Type(Qt::Key_N, Qt::ControlModifier, "\x0e"));
    ASSERT_TRUE(Type(Qt::Key_F1, Qt::NoModifier, ""));
    // The same Ctrl+N gave 101 in the calculator and gives 15551 here; F1 adds 15600. The
    // calculator's count stays at one.
    EXPECT_EQ(m_Graph.m_aCommands, (std::vector<unsigned>{15551, 15600}));
    EXPECT_EQ(m_Calc.m_aCommands.size(), 1u);
}

TEST_F(CoreAccelerators, ModifiersMustMatchExactlyAndOtherKeysStayCharacters)
{
    Focus(m_Calc);
    ASSERT_TRUE(Type(Qt::Key_Insert, Qt::ShiftModifier, ""));
    ASSERT_TRUE(Type(Qt::Key_Insert, Qt::NoModifier, ""));
    ASSERT_TRUE(Type(Qt::Key_Delete, Qt::NoModifier, ""));
    ASSERT_TRUE(Type(Qt::Key_N, Qt::NoModifier, "n"));
    // Insert is bound only with Shift, so the plain Insert between the two commands sends nothing.
    // The plain N is not bound either and arrives as character 110, the code of a small n.
    EXPECT_EQ(m_Calc.m_aCommands, (std::vector<unsigned>{204, 205}));
    EXPECT_EQ(m_Calc.m_aEvents.back(), "char 110");
}

TEST_F(CoreAccelerators, ADisabledWindowTranslatesNothing)
{
    Focus(m_Calc);
    m_Calc.Enable(0);
    // The result tells whether the key was used up: 0 while the window is disabled, 1 once it is
    // enabled again. Only the second call leaves a command behind.
    EXPECT_EQ(TranslateAccelerator('N', KMOD_CONTROL), 0u);
    m_Calc.Enable(1);
    EXPECT_EQ(TranslateAccelerator('N', KMOD_CONTROL), 1u);
    EXPECT_EQ(m_Calc.m_aCommands, (std::vector<unsigned>{101}));
}

TEST(CoreTimers, TimerFiresUntilKilled)
{
    cProbeWindow top;
    top.m_nStyle = TopStyle();
    ASSERT_EQ(top.CreateTopLevel("Probe", 0, 0, 50, 50, 0, nullptr, nullptr, 0), 1u);
    // Killing a timer that was never set reports 0 and has no other effect.
    EXPECT_EQ(top.KillTimer(3010), 0u);
    ASSERT_EQ(top.SetTimer(3010, 1), 1u);
    ASSERT_TRUE(PumpUntil([&] { return top.m_aTimers.size() >= 3; }));
    // The handler killed it at the third tick; no more arrive.
    for (int i = 0; i < 5; i++) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(top.m_aTimers, (std::vector<unsigned>{3010, 3010, 3010}));
}

TEST(CoreMessageLoop, QuitPostedInsideANestedPumpEndsThePumpAndThenRun)
{
    cApplication app(nullptr, "Vantel");
    std::vector<std::string> aTrace;
    // Runs once app.Run has started its loop, so the pump below is nested inside that loop.
    QTimer::singleShot(0, [&] {
        // A program run: pump after every "line" until the pump says stop.
        QTimer::singleShot(0, [&] {
            aTrace.push_back("quit posted");
            PostQuitMessage(7);
        });
        int nLines = 0;
        while (PumpMessages()) {
            // Keeps the test from hanging if the quit never reaches the pump.
            if (++nLines > 100000) break;
        }
        aTrace.push_back("run loop ended");
        // The quit stays pending after it has ended the pump, so a second call returns 0 at once.
        // Run then picks it up, returns its code 7 and clears it.
        EXPECT_EQ(PumpMessages(), 0u);
    });
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(aTrace, (std::vector<std::string>{"quit posted", "run loop ended"}));
    EXPECT_FALSE(QuitPosted());
}

TEST(CoreMessageLoop, QuitPostedBeforeRunEndsItAtOnce)
{
    cApplication app(nullptr, "Vantel");
    // A quit posted before the loop exists must not be dropped when Run starts, or this call would
    // never return.
    PostQuitMessage(0);
    EXPECT_EQ(app.Run(), 0);
}

TEST(CoreMessageLoop, DestroyingTheMainWindowEndsTheLoop)
{
    struct cMain : cProbeWindow {
        // Replaces the recording handler, so nothing is logged; the quit code 4 is the evidence
        // that it ran.
        void OnDestroy() override { PostQuitMessage(4); }
    };
    cApplication app(nullptr, "Vantel");
    cMain w;
    w.m_nStyle = TopStyle();
    ASSERT_EQ(w.CreateTopLevel("Vantel", 0, 0, 80, 80, WS_VISIBLE, nullptr, nullptr, 0), 1u);
    // The close happens inside the running loop. The window allows it by default, its destruction
    // posts the quit, and Run returns 4.
    QTimer::singleShot(0, [&] { w.m_hWnd->window()->close(); });
    EXPECT_EQ(app.Run(), 4);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(CoreIdle, IdleTickingFiresSlotZero)
{
    cApplication app(nullptr, "Vantel");
    int nTicks = 0;
    struct cCounter : cCallbackObj {
        cCounter() : cCallbackObj(0) {}
        // A local class cannot use the test's local variables directly, so the count is reached
        // through this pointer, which must be set before the loop runs.
        int* m_pn = nullptr;
        void OnTick(cCallbackObj*, void* pArg, std::uint32_t)
        {
            EXPECT_EQ(pArg, nullptr);
            // Quits on the second tick. A final count of exactly 2 shows that ticking goes on
            // after the first tick and stops with the quit.
            if (++*m_pn == 2) PostQuitMessage(0);
        }
    } counter;
    counter.m_pn = &nTicks;
    cCallbackRec tick(0, &counter, &cCounter::OnTick, 0);
    ASSERT_EQ(app.Register(&tick), 1u);
    app.SetIdleTicking(1);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(nTicks, 2);
}

class CoreMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds two popups with one checked and one grayed item, and gives the bar to the window
        // at creation, so that chosen items send their commands there.
        m_pBar = new cMenu(1);
        cMenu* pFile = m_pBar->AppendPopup("&File");
        pFile->AppendItem(101, "&New\tCtrl+N");
        pFile->AppendSeparator();
        pFile->AppendItem(107, "&Print...\tCtrl+P");
        m_pView = m_pBar->AppendPopup("&View");
        m_pView->AppendItem(401, "&Toolbar", MF_CHECKED);
        m_pView->AppendItem(209, "Repair &Highlight", MF_GRAYED);
        m_Window.m_nStyle = TopStyle();
        ASSERT_EQ(m_Window.CreateTopLevel("Menus", 0, 0, 200, 100, 0, m_pBar, nullptr, 0), 1u);
    }
    // Looks only at the menu's direct entries and compares the whole text, including the ampersand
    // and the tab with the shortcut. Returns null when nothing matches.
    QAction* ActionOf(cMenu* pMenu, const char* szText)
    {
        for (QAction* a : pMenu->Handle()->actions())
            if (a->text() == szText) return a;
        return nullptr;
    }
    cProbeWindow m_Window;
    cMenu* m_pBar = nullptr;
    cMenu* m_pView = nullptr;
};

TEST_F(CoreMenu, ItemsKeepIdsTextsAndStateAcrossSubmenus)
{
    EXPECT_EQ(m_Window.GetMenu(), m_pBar);
    EXPECT_EQ(m_pBar->ItemCount(), 2u);
    // The separator counts as an item, so two commands make three.
    EXPECT_EQ(m_pBar->SubMenu(0)->ItemCount(), 3u);
    EXPECT_STREQ(m_pBar->ItemText(107), "&Print...\tCtrl+P");
    EXPECT_EQ(m_pBar->IsChecked(401), 1u);
    EXPECT_EQ(m_pBar->IsEnabled(209), 0u);
    // Calls on the bar reach items inside its popups by id, whereas SubMenu takes a position.
    // Changing an item that exists returns 1; the unknown id 999 returns 0.
    EXPECT_EQ(m_pBar->CheckItem(401, 0), 1u);
    EXPECT_EQ(m_pBar->EnableItem(209, 1), 1u);
    EXPECT_EQ(m_pBar->IsChecked(401), 0u);
    EXPECT_EQ(m_pBar->IsEnabled(209), 1u);
    EXPECT_EQ(m_pBar->CheckItem(999, 1), 0u);
    EXPECT_EQ(m_pBar->SubMenu(5), nullptr);
}

TEST_F(CoreMenu, ChoosingAnItemSendsItsCommandWithoutTogglingTheCheck)
{
    QAction* pToolbar = ActionOf(m_pView, "&Toolbar");
    ASSERT_NE(pToolbar, nullptr);
    pToolbar->trigger();
    EXPECT_EQ(m_Window.m_aCommands, (std::vector<unsigned>{401}));
    // Qt flips a checkable action when it is triggered. The mark must still be as before, since
    // changing it is left to whoever handles the command.
    EXPECT_EQ(m_pBar->IsChecked(401), 1u);
    EXPECT_TRUE(pToolbar->isChecked());

    // A grayed item is refused with 0 and sends nothing, so the command list below goes straight
    // from 401 to 101.
    EXPECT_EQ(m_pBar->Activate(209), 0u);   // grayed
    EXPECT_EQ(m_pBar->Activate(101), 1u);
    EXPECT_EQ(m_Window.m_aCommands, (std::vector<unsigned>{401, 101}));
}

TEST_F(CoreMenu, HighlightAndCloseAreReportedForMenuHelp)
{
    QAction* pPrint = ActionOf(m_pBar->SubMenu(0), "&Print...\tCtrl+P");
    QAction* pGray = ActionOf(m_pView, "Repair &Highlight");
    ASSERT_NE(pPrint, nullptr);
    ASSERT_NE(pGray, nullptr);
    pPrint->hover();
    pGray->hover();
    // Sends the menu's closing signal by name, so the test need not open a real popup.
    QMetaObject::invokeMethod(m_pView->Handle(), "aboutToHide");
    ASSERT_EQ(m_Window.m_aMenuSelect.size(), 3u);
    EXPECT_EQ(m_Window.m_aMenuSelect[0].first, 107u);
    EXPECT_EQ(m_Window.m_aMenuSelect[1].first, 209u);
    EXPECT_TRUE(m_Window.m_aMenuSelect[1].second & MF_GRAYED);
    EXPECT_FALSE(m_Window.m_aMenuSelect[0].second & MF_GRAYED);
    // Closing is reported as item 0 with MF_MENUCLOSED, which sets it apart from a highlighted
    // item.
    EXPECT_EQ(m_Window.m_aMenuSelect[2], (std::pair<unsigned, unsigned>{0, MF_MENUCLOSED}));
}

}  // namespace
