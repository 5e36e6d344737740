// The calculator window: its start state, the keyboard, commands and their
// enabling, closing, layout of the side windows and help.
#include <set>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "calcwin/display_text.h"
#include "calcwin/keytable.h"
#include "graph/kurvo.h"
#include "support/pdf_text.h"
#include "wintk/accel.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"
#include "wintk/toolbar.h"

namespace {

using MainWindow = cCalcWindowTest;

// Top edge in the parent widget's coordinates, so comparing two readings shows how far a layout
// change has moved the keypad.
int KeypadTop(cVantel* p) { return p->m_pKeypad->m_hWnd->geometry().top(); }

// Visibility flags, menu checks and toolbar states are read separately because each is kept in a
// different object. The client width equal to KEYPAD_WIDTH adds that neither hidden listing has
// been given room.
TEST_F(MainWindow, StartsWithOnlyTheKeypadBetweenTheBars)
{
    cMenu* pMenu = m_pCalc->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    char szTitle[32];
    m_pCalc->GetTitle(szTitle, sizeof szTitle);
    EXPECT_STREQ(szTitle, "Vantel");
    // Window flags belong to the top-level widget, and m_hWnd is the client area inside it, hence
    // the step through window().
    EXPECT_FALSE(m_pCalc->m_hWnd->window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(m_pCalc->m_pToolBar->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->m_pStatusBar->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 0u);
    EXPECT_EQ(pMenu->IsChecked(CMD_TOOLBAR), 1u);
    EXPECT_EQ(pMenu->IsChecked(CMD_STATUSBAR), 1u);
    EXPECT_EQ(pMenu->IsChecked(CMD_GRAPH), 0u);
    EXPECT_EQ(pMenu->IsEnabled(CMD_HIGHLIGHT), 0u);
    EXPECT_EQ(m_pCalc->m_pToolBar->GetState(CMD_HIGHLIGHT), (int)TBSTATE_INDETERMINATE);
    EXPECT_EQ(m_pCalc->m_pToolBar->GetState(CMD_OPTIONS), (int)TBSTATE_ENABLED);
    EXPECT_EQ(m_pCalc->ClientWidth(), KEYPAD_WIDTH);
    EXPECT_STREQ(m_pCalc->m_szX, "+0.00");
}

// What a menu item says is what the keyboard does: the shortcut shown after
// its tab runs that very item's command, and every item has an access key
// of its own within its menu.
TEST_F(MainWindow, MenuItemsShowShortcutsThatRunThemAndAnAccessKey)
{
    cMenu* pBar = m_pCalc->GetMenu();
    ASSERT_NE(m_pCalc->m_hAccel, nullptr);
    // "Ctrl+Shift+C" as the accelerator table holds it.
    auto Parse = [](const QString& s, unsigned& rnKey, unsigned& rnMods) {
        rnMods = KMOD_NONE;
        const QStringList aParts = s.split('+');
        for (int i = 0; i + 1 < aParts.size(); ++i)
            rnMods |= aParts[i] == "Ctrl" ? KMOD_CONTROL : aParts[i] == "Shift" ? KMOD_SHIFT : KMOD_ALT;
        const QString sKey = aParts.last();
        rnKey = sKey == "Del" ? VK_DELETE : sKey.size() == 1 ? (unsigned)sKey[0].toUpper().unicode() : 0u;
    };
    unsigned nShortcuts = 0;
    for (unsigned i = 0; i < pBar->ItemCount(); ++i) {
        cMenu* pPopup = pBar->SubMenu(i);
        ASSERT_NE(pPopup, nullptr);
        QMenu* pQMenu = qobject_cast<QMenu*>(pPopup->Handle());
        ASSERT_NE(pQMenu, nullptr);
        std::set<QChar> aAccessKeys;
        for (QAction* pAction : pQMenu->actions()) {
            if (pAction->isSeparator()) continue;
            const QString sText = pAction->text();
            const int nAmp = sText.indexOf('&');
            EXPECT_TRUE(nAmp >= 0 && nAmp + 1 < sText.size() && sText[nAmp + 1] != '\t')
                << sText.toStdString() << " has no access key";
            if (nAmp >= 0 && nAmp + 1 < sText.size()) {
                EXPECT_TRUE(aAccessKeys.insert(sText[nAmp + 1].toLower()).second)
                    << sText.toStdString() << " shares its access key with another item";
            }
            const int nTab = sText.indexOf('\t');
            if (nTab < 0) continue;
            unsigned nKey = 0, nMods = 0;
            Parse(sText.mid(nTab + 1), nKey, nMods);
            const unsigned nCommand = m_pCalc->m_hAccel->Lookup(nKey, nMods);
            EXPECT_NE(nCommand, 0u) << sText.toStdString() << ": the shortcut does nothing";
            EXPECT_EQ(std::string(pBar->ItemText(nCommand)), sText.toStdString()) << "its shortcut runs another item";
            ++nShortcuts;
        }
    }
    EXPECT_GT(nShortcuts, 0u);
}

// Return acts as ENTER, so the first four keys compute 2 + 3 = 5. The second entry then starts
// with the point, and .5 with exponent 2 gives 50.
TEST_F(MainWindow, TypedCharactersPressAndReleaseTheirKeys)
{
    TypeKey(Qt::Key_2, "2");
    TypeKey(Qt::Key_Return, "\r");
    TypeKey(Qt::Key_3, "3");
    TypeKey(Qt::Key_Plus, "+");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 5);
    TypeKey(Qt::Key_Period, ".");
    TypeKey(Qt::Key_5, "5");
    TypeKey(Qt::Key_E, "e");
    TypeKey(Qt::Key_2, "2");
    // The first column is the sign, blank when positive. A point keyed first gets a 0 in front,
    // and the one exponent digit is shown as two.
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 0.5e+02");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 50);
}

// Comparing the whole list of sounds demands exactly one, so a second beep or a key sound fails as
// well. The empty last operation shows that no key was carried out.
TEST_F(MainWindow, CharacterWithoutKeyOnlyBeeps)
{
    TypeKey(Qt::Key_Q, "q");
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT});
    EXPECT_STREQ(m_pCalc->m_szLastOp, "");
}

TEST_F(MainWindow, LettersAndSpaceAreTheKeysWithoutACharacter)
{
    struct {
        const char* szTyped;
        const char* szKeystrokes;   // pending afterwards
        const char* szLastOp;       // or the last operation
    } aCases[] = {
        {"f", "f ", ""},       {"G", "g ", ""},      {"s", "STO ", ""},  {"R", "RCL ", ""},
        {"n", "", "CHS"},      {"x", "", "x<>y"},    {"d", "", "Rolldown"}, {"c", "", "CLX"},
        {"t", "", "SST"},      {" ", "", "R/S"},     {"f 1", "", "INT"},
        // Either letter case.
        {"F", "f ", ""},       {"g", "g ", ""},      {"S", "STO ", ""},  {"r", "RCL ", ""},
        {"N", "", "CHS"},      {"X", "", "x<>y"},    {"D", "", "Rolldown"}, {"C", "", "CLX"},
        {"T", "", "SST"},
    };
    for (auto& c : aCases) {
        m_pCalc->m_szLastOp[0] = 0;
        for (const char* p = c.szTyped; *p; p++)
            if (*p != ' ' || !p[1]) TypeKey(0, std::string(1, *p).c_str());
        EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szKeystrokes) << "'" << c.szTyped << "'";
        EXPECT_STREQ(m_pCalc->m_szLastOp, c.szLastOp) << "'" << c.szTyped << "'";
        TypeKey(Qt::Key_Return, "\r");
    }
    // 3 ENTER 4 x: the swap; E is EEX as e is.
    Keys("CLX 3 ENTER 4");
    TypeKey(Qt::Key_X, "x");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 4);
    TypeKey(Qt::Key_2, "2");
    TypeKey(Qt::Key_E, "E");
    TypeKey(Qt::Key_3, "3");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 2000);
}

TEST_F(MainWindow, LettersMoveTheSwitchesAndTheirKnobs)
{
    cButtonArray* pPad = m_pCalc->m_pKeypad;
    TypeKey(Qt::Key_O, "o");
    EXPECT_EQ(m_pCalc->m_bShowStack, 1u);
    EXPECT_GT(pPad->SwitchPosition(0), 0);
    TypeKey(Qt::Key_M, "m");
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
    EXPECT_EQ(pPad->SwitchPosition(1), 0);
    TypeKey(Qt::Key_M, "M");
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
    EXPECT_GT(pPad->SwitchPosition(1), 0);
    TypeKey(Qt::Key_O, "o");
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
    EXPECT_EQ(pPad->SwitchPosition(0), 0);
    TypeKey(Qt::Key_O, "O");
    EXPECT_EQ(m_pCalc->m_bShowStack, 1u);
    TypeKey(Qt::Key_O, "o");
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
    // A switch moved by hand and then by key stays in step.
    const sRect* p = pPad->SwitchRectOf(0);
    MouseDown(p->right - 3, p->top + 5);
    MouseUp(p->right - 3, p->top + 5);
    EXPECT_EQ(m_pCalc->m_bShowStack, 1u);
    TypeKey(Qt::Key_O, "o");
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
}

TEST_F(MainWindow, BackspaceTakesBackTheLastKeyedCharacter)
{
    auto Back = [&] { TypeKey(Qt::Key_Backspace, "\b"); };
    // After ENTER the entry overwrites X; taking it all back shows X again.
    Keys("7 ENTER 1 2 . 5");
    Back();
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 12.");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 12);
    Back();
    Back();
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 1.");
    Back();
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 7.00");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 7);
    Keys("5");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 5);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 7);   // no lift, as before the entry
    // After an operation the entry lifted the stack: taking it back drops it.
    Keys("+ 4");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 12);
    Back();
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 12);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 0);
    Keys("3");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 12);
    // Exponent digits go one by one, then EEX itself.
    Keys("EEX 2 5");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3e25);
    Back();
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3e2);
    Back();
    Back();
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 3.");
    // An exponent ending in 0 still has a digit to give back.
    Keys("EEX 1 0");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3e10);
    Back();
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3e1);
    Back();
    Back();
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 3.");
    // While a prefix waits it is rejected: the entry and the prefix stay.
    for (const char* szPrefix : {"STO", "f", "GTO"}) {
        Keys(szPrefix);
        std::string sPending = m_pCalc->m_szKeystrokes;
        m_Platform.ClearCalls();
        Back();
        EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT}) << szPrefix;
        EXPECT_STREQ(m_pCalc->m_szDisplay, " 3.") << szPrefix;
        EXPECT_EQ(m_pCalc->m_szKeystrokes, sPending) << szPrefix;
        TypeKey(Qt::Key_Return, "\r");   // ENTER cancels f; the others run ENTER
        Keys("CLX 3");
    }
    Keys("STO 5");
    EXPECT_DOUBLE_EQ(m_pCalc->m_adReg[5], 3);
    // Outside entry it is rejected as before.
    Keys("ENTER");
    m_Platform.ClearCalls();
    Back();
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT});
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3);
    // In program mode the number line shrinks, and goes with its last digit.
    Release(SW_PRGM);
    Keys("4 2");
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "+42.");
    Back();
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "+4.");
    Back();
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "R/S");
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
}

TEST_F(MainWindow, HidingTheToolbarMovesTheKeypadUp)
{
    // Both measures are taken while the toolbar is still shown. The height must be above 0, or the
    // shift expected below would be no shift and prove nothing.
    int nTop = KeypadTop(m_pCalc);
    int nBar = m_pCalc->m_pToolBar->m_hWnd->height();
    ASSERT_GT(nBar, 0);
    m_pCalc->OnCommand(CMD_TOOLBAR, 0);
    EXPECT_EQ(m_pCalc->m_pToolBar->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_TOOLBAR), 0u);
    EXPECT_EQ(KeypadTop(m_pCalc), nTop - nBar);
    // The same command toggles: a second call must bring the keypad back to exactly the row it
    // started from.
    m_pCalc->OnCommand(CMD_TOOLBAR, 0);
    EXPECT_EQ(KeypadTop(m_pCalc), nTop);
    m_pCalc->OnCommand(CMD_STATUSBAR, 0);
    EXPECT_EQ(m_pCalc->m_pStatusBar->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_STATUSBAR), 0u);
}

// One width to be shared out and the two expected parts. nProg and nReg add up to nSpare: the
// listings fill the room beside the keypad completely.
struct sSplitCase {
    int nSpare;
    int nProg;
    int nReg;
};

class ListingSplit : public cCalcWindowTest, public ::testing::WithParamInterface<sSplitCase> {};

TEST_P(ListingSplit, SharesTheSpareWidth)
{
    const sSplitCase& c = GetParam();
    m_pCalc->ShowProgListing(1);
    m_pCalc->ShowRegListing(1);
    // Room for the whole keypad at its own size and no more: the spare width
    // goes to the listings.
    const int nBars = m_pCalc->m_pToolBar->m_hWnd->height() + m_pCalc->m_pStatusBar->m_hWnd->height();
    m_pCalc->Layout(KEYPAD_WIDTH + c.nSpare, KEYPAD_HEIGHT + nBars);
    EXPECT_EQ(m_pCalc->m_nProgListWidth, c.nProg);
    EXPECT_EQ(m_pCalc->m_nRegListWidth, c.nReg);
    EXPECT_EQ(m_pCalc->m_pRegList->m_hWnd->geometry().left(), KEYPAD_WIDTH + c.nProg);
}

// With 300 to spare both listings get 150. With 500 the program listing takes 290 and the register
// listing 210, so a plain halving would fail the second case.
INSTANTIATE_TEST_SUITE_P(Calc, ListingSplit,
                         ::testing::Values(sSplitCase{300, 150, 150}, sSplitCase{500, 290, 210}));

TEST_F(MainWindow, FirstWindowFitsTheScreenWithTheWholeKeypad)
{
    QWidget* pFrame = m_pCalc->m_hWnd->window();
    // frameGeometry counts the title bar and borders too, which also have to fit on the screen;
    // the client height alone would not show that.
    EXPECT_LE(pFrame->frameGeometry().height(), cVantel::AvailableScreenHeight());
    // This screen holds the whole picture: nothing is cut off at the top,
    // and the bottom row of keys sits above the status bar.
    EXPECT_EQ(m_pCalc->m_nDisplayOffset, 0);
    // Key 30 is the last key. Its bottom edge is converted from keypad to client coordinates,
    // because the status bar's position is measured there.
    const sRect* pBottom = m_pCalc->m_pKeypad->KeyRectOf(30);
    QPoint pt = m_pCalc->m_pKeypad->m_hWnd->mapTo(m_pCalc->m_hWnd, QPoint(0, pBottom->bottom));
    EXPECT_LE(pt.y(), m_pCalc->m_pStatusBar->m_hWnd->geometry().top());
}

TEST_F(MainWindow, KeypadTallerThanTheRoomZoomsDownWhole)
{
    QWidget* pClient = m_pCalc->m_hWnd;
    const int nBars = m_pCalc->m_pToolBar->m_hWnd->height() + m_pCalc->m_pStatusBar->m_hWnd->height();
    pClient->window()->setMinimumSize(0, 0);   // a shorter screen than this one
    m_pCalc->SetClientSize(KEYPAD_WIDTH + 20, 400 + nBars);
    QApplication::processEvents();
    const int nTop = m_pCalc->m_pToolBar->m_hWnd->geometry().bottom() + 1;
    const int nBottom = m_pCalc->m_pStatusBar->m_hWnd->geometry().top();
    QWidget* pPad = m_pCalc->m_pKeypad->m_hWnd;
    // The whole picture, nameplates included, between the bars.
    EXPECT_EQ(pPad->geometry().top(), nTop);
    EXPECT_LE(pPad->geometry().bottom() + 1, nBottom);
    EXPECT_NEAR(m_pCalc->m_pKeypad->Zoom(), 400.0 / (double)KEYPAD_HEIGHT, 0.01);
    EXPECT_EQ(pPad->height(), (int)((double)KEYPAD_HEIGHT * m_pCalc->m_pKeypad->Zoom() + 1e-6));
    // The keypad keeps its keys: a click on a zoomed key keys it.
    ClickKey(K_9);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 9);
    ClickKey(K_RS);
    // Room enough again: the keypad at its own size.
    m_pCalc->FitWindow();
    EXPECT_DOUBLE_EQ(m_pCalc->m_pKeypad->Zoom(), 1.0);
    EXPECT_EQ(pPad->geometry().top(), nTop);
    EXPECT_EQ(pPad->height(), KEYPAD_HEIGHT);
}

TEST_F(MainWindow, ProgramModeShowsTheListingAndRunModeHidesIt)
{
    // Taken before the listing appears: the window must grow by the listing's width and later
    // return to this value, so the keypad keeps its own room.
    int nWidth = m_pCalc->ClientWidth();
    // For this switch a release, state 0, is the PRGM end and a press, state 1, is the RUN end.
    // The tests below enter and leave program mode in this way.
    Release(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_HIGHLIGHT), 1u);
    EXPECT_EQ(m_pCalc->ClientWidth(), nWidth + m_pCalc->m_nProgListWidth);
    Press(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_HIGHLIGHT), 0u);
    EXPECT_EQ(m_pCalc->ClientWidth(), nWidth);
}

TEST_F(MainWindow, SingleStepInRunModeShowsBothListings)
{
    Press(K_SST);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_HIGHLIGHT), 1u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "01 R/S");
    Release(K_SST);
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
}

TEST_F(MainWindow, ClosingAskedToSaveStaysOpenOnCancel)
{
    // The answer has to be lined up before Close, because the question is asked inside that call.
    // Cancel must leave both the window and the message loop alive, hence the checks on m_hWnd and
    // on the quit request.
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_pCalc->Close();
    EXPECT_NE(m_pCalc->m_hWnd, nullptr);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Save current changes in UNTITLED?"});
    EXPECT_EQ(QuitPosted(), 0u);
}

TEST_F(MainWindow, ClosingWithoutChangesEndsTheLoop)
{
    m_pCalc->OnCommand(CMD_EXIT, 0);
    // The calculator object outlives its window, so m_hWnd can still be read here; null means that
    // the window is gone.
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_EQ(QuitPosted(), 1u);
    EXPECT_EQ(PostedQuitCode(), 0);
}

TEST_F(MainWindow, ClosingWhileAProgramRunsIsRefused)
{
    // Only the flag is set, no program is really running, which lets Close be tested without a
    // timer. It is cleared at the end because a close is refused while it is set.
    m_pCalc->m_bRunning = 1;
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->Close();
    EXPECT_NE(m_pCalc->m_hWnd, nullptr);
    EXPECT_EQ(m_Platform.Messages(),
              std::vector<std::string>{
                  "Not allowed while a calculator\nprogram is running (hit any\ncalculator key to halt the program)\n"});
    m_pCalc->m_bRunning = 0;
}

TEST_F(MainWindow, UndoOnTheReadOnlyListingHasNothingToUndo)
{
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_UNDO, 0);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Nothing to undo"});
}

TEST_F(MainWindow, EditMenuOffersOnlyCopyOfASelectionAndSelectAll)
{
    // Submenus count from 0, so 1 is the Edit menu, next to File.
    cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
    ASSERT_NE(pEdit, nullptr);
    // Enabling is worked out when the menu is about to open. The call is repeated after Select
    // All, since the selection does not change the items by itself.
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    for (unsigned nId : {CMD_UNDO, CMD_CUT, CMD_PASTE, CMD_DELETE}) EXPECT_EQ(pEdit->IsEnabled(nId), 0u) << nId;
    EXPECT_EQ(pEdit->IsEnabled(CMD_SELECT_ALL), 1u);
    m_pCalc->OnCommand(CMD_SELECT_ALL, 0);
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    EXPECT_EQ(pEdit->IsEnabled(CMD_COPY), 1u);
    // Cut stays gray even with text selected, because the listing is read-only; Copy alone follows
    // the selection.
    EXPECT_EQ(pEdit->IsEnabled(CMD_CUT), 0u);
}

TEST_F(MainWindow, HelpFallsBackToTheIntroductionPageThenTheMessage)
{
    m_Platform.AnswerShowHelp(0);
    m_Platform.AnswerShellOpen(0);
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_HELP, 0);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0].rfind("ERROR: the help window failed to find the manual page index.html.\n", 0), 0u);
    m_Platform.ClearCalls();
    m_Platform.AnswerShowHelp(1);
    m_pCalc->OnCommand(CMD_HELP, 0);
    EXPECT_TRUE(m_Platform.Calls("ShellOpen").empty());
    EXPECT_TRUE(m_Platform.Messages().empty());
}

TEST_F(MainWindow, ClosingClosesTheHelpWindowOnlyWhenHelpWasShown)
{
    // OnClose is called directly and the calculator is used again afterwards, which allows several
    // closes in one test. The recorded calls are not cleared in between, so a size that stays 1
    // means no further CloseHelp.
    EXPECT_EQ(m_pCalc->OnClose(), 1u);
    EXPECT_TRUE(m_Platform.Calls("CloseHelp").empty());
    m_Platform.AnswerShowHelp(1);
    m_pCalc->OnCommand(CMD_HELP, 0);
    EXPECT_EQ(m_pCalc->OnClose(), 1u);
    EXPECT_EQ(m_Platform.Calls("CloseHelp").size(), 1u);
    // Forgotten once closed.
    EXPECT_EQ(m_pCalc->OnClose(), 1u);
    EXPECT_EQ(m_Platform.Calls("CloseHelp").size(), 1u);
}

TEST_F(MainWindow, StatusBarShowsMenuHelp)
{
    char sz[130];
    m_pCalc->OnMenuSelect(CMD_NEW, 0, m_pCalc->GetMenu()->SubMenu(0));
    EXPECT_EQ(m_pCalc->m_pStatusBar->IsSimple(), 1u);
    // Index 255 addresses the text of simple mode, as in Win32 status bars; index 0, used below,
    // is the first of the normal parts.
    m_pCalc->m_pStatusBar->GetText(255, sz, sizeof sz);
    EXPECT_STREQ(sz, "Creates a new program");
    // This flag with no menu is the notice that the menu has closed, and it must end simple mode
    // so that the file name is seen again.
    m_pCalc->OnMenuSelect(0, MF_MENUCLOSED, nullptr);
    EXPECT_EQ(m_pCalc->m_pStatusBar->IsSimple(), 0u);
    m_pCalc->m_pStatusBar->GetText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "filename: UNTITLED");
    // The toolbar's tooltips read the same table.
    EXPECT_GT(m_pCalc->m_pToolBar->TooltipText(CMD_HIGHLIGHT, sz, sizeof sz), 0u);
    EXPECT_STREQ(sz, "Displays the next statement to be executed");
}

// The status bar as drawn.
QImage StatusBarPicture(cStatusBar* p)
{
    // Brought to one fixed format so that two pictures can be compared pixel by pixel with ==.
    return p->m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares what is drawn as well as the IsSimple flag, since the flag can be right while the old
// help text is still on the screen. Both the calculator and the graph window go through the same
// steps.
TEST_F(MainWindow, ClosingOrLeavingAMenuBringsTheStatusBarPartsBack)
{
    cKurvo* pGraph = m_pCalc->m_pGraph;
    ASSERT_NE(pGraph, nullptr);
    pGraph->Show();
    struct {
        cBaseWindow* pWindow;
        cStatusBar* pBar;
    } aWindows[] = {{m_pCalc, m_pCalc->m_pStatusBar}, {pGraph, pGraph->m_pStatusBar}};
    for (auto& w : aWindows) {
        QApplication::processEvents();
        // The reference picture, taken after pending events are handled and before a menu opens.
        // Later pictures must equal it exactly.
        const QImage normal = StatusBarPicture(w.pBar);
        auto* pMenuBar = qobject_cast<QMenuBar*>(w.pWindow->GetMenu()->Handle());
        ASSERT_NE(pMenuBar, nullptr);
        QAction* pTitle = pMenuBar->actions()[0];
        QMenu* pFile = pTitle->menu();
        ASSERT_NE(pFile, nullptr);
        // The pointer resting on a title, no menu open: nothing changes.
        pTitle->hover();
        EXPECT_EQ(StatusBarPicture(w.pBar), normal) << w.pWindow->ClassName();

        // First round ends the menu with Escape, second lets the pointer leave it while it stays
        // open.
        for (unsigned bLeave : {0u, 1u}) {
            // popup returns at once, unlike exec, so the test can go on and drive the open menu.
            pFile->popup(pMenuBar->mapToGlobal(QPoint(0, pMenuBar->height())));
            QApplication::processEvents();
            // Hovering over an item brings up its help. The two checks after it make sure there is
            // something to take away, or the later comparison with the normal picture would pass
            // for nothing.
            pFile->actions()[0]->hover();
            EXPECT_EQ(w.pBar->IsSimple(), 1u);
            EXPECT_NE(StatusBarPicture(w.pBar), normal) << "help shown";
            if (bLeave) {
                // Sent by hand, because no real pointer moves in the test.
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(pFile, &leave);
            } else {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(pFile, &esc);
                QApplication::processEvents();
                EXPECT_FALSE(pFile->isVisible());
                pTitle->hover();   // the title stays lit after Escape
            }
            EXPECT_EQ(w.pBar->IsSimple(), 0u) << w.pWindow->ClassName() << (bLeave ? " left" : " Escape");
            EXPECT_EQ(StatusBarPicture(w.pBar), normal) << w.pWindow->ClassName() << (bLeave ? " left" : " Escape");
            // After the Leave event the menu is still open and must be hidden before the next
            // window's reference picture is taken.
            pFile->hide();
            QApplication::processEvents();
        }
    }
    // A file name set while no menu is open shows at once (Ctrl+S, Ctrl+O).
    const QImage before = StatusBarPicture(m_pCalc->m_pStatusBar);
    m_pCalc->ShowFileNameStatus("filename: /tmp/x.txt");
    QApplication::processEvents();
    EXPECT_NE(StatusBarPicture(m_pCalc->m_pStatusBar), before);
}

// --- programs -------------------------------------------------------------

TEST_F(MainWindow, ProgramKeyedInProgramModeRunsWithRunStop)
{
    Keys("3");
    Release(SW_PRGM);
    Keys("2 *");
    Press(SW_PRGM);
    ASSERT_EQ(m_pCalc->m_bProgMode, 0u);
    Keys("GTO . 0 0");
    // While R/S is held the display shows the first line to be run. The run takes place within the
    // release, so its result can be checked right after it.
    Press(K_RS);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "01 +2.");
    Release(K_RS);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 6);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
}

TEST_F(MainWindow, ClickHaltsARunningProgram)
{
    Release(SW_PRGM);
    Keys("g GTO 0 GTO 0");   // LBL 0, GTO 0: runs until halted
    Press(SW_PRGM);
    Keys("GTO . 0 0");
    Keys("7");
    unsigned bSawRunning = 0;
    // Set up before the run, since Tap does not return until the program has halted. The timer can
    // fire because the running program lets events through, and its click is what ends the loop.
    QTimer::singleShot(50, [&] {
        bSawRunning = m_pCalc->m_bRunning;
        ClickKey(K_5);
    });
    m_Platform.ClearCalls();
    Tap(K_RS);
    EXPECT_EQ(bSawRunning, 1u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 7);   // the halting key did not key a 5
    std::vector<unsigned> aSounds = Sounds();
    // Searches the list instead of comparing it whole, as other sounds may have been made during
    // the run.
    EXPECT_NE(std::find(aSounds.begin(), aSounds.end(), (unsigned)WAVE_HALTED), aSounds.end());
    // New, Open, Exit and Options work again.
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_NEW), 1u);
}

TEST_F(MainWindow, SwitchMovedDuringAFailingRunShowsTheErrorBeforeTheModeChange)
{
    // LBL 0, RCL 1, 1/x, GTO 0: runs until register 1 becomes 0.
    Release(SW_PRGM);
    Keys("g GTO 0 RCL 1 g R/S GTO 0");
    Press(SW_PRGM);
    // The two rounds leave the error in different ways: with a key, then with the switch. The key
    // round ends in program mode and has to restore the knob and run mode for the other.
    for (unsigned bBackToRun : {0u, 1u}) {
        m_pCalc->m_adReg[1] = 1;
        Keys("GTO . 0 0");
        QTimer::singleShot(30, [&] {
            // The user drags the PRGM/RUN knob to PRGM while the program runs.
            const sRect* pRc = m_pCalc->m_pKeypad->SwitchRectOf(1);
            // Takes hold 5 pixels inside the knob. It stands at 12, so the move by 12 carries it
            // to 0, past the firing point at 6.
            int x = pRc->left + m_pCalc->m_pKeypad->SwitchPosition(1) + 5, y = pRc->top + 5;
            MouseDown(x, y);
            MouseMove(x - 12, y);
            MouseUp(x - 12, y);
            // Zeroed after the drag, so the switch has moved while the program still runs well;
            // the next 1/x then fails.
            m_pCalc->m_adReg[1] = 0;
        });
        m_Platform.ClearCalls();
        Tap(K_RS);
        ASSERT_EQ(m_pCalc->m_bRunning, 0u);
        // The error is on the display; the mode has not changed yet.
        EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
        EXPECT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");
        sDisplayLayout layout;
        // Builds the texts of the display without painting, which allows the error line to be
        // compared as a string.
        ComposeDisplay(*m_pCalc, layout);
        EXPECT_STREQ(layout.aText[0].szText, "Error: divide by 0  ");
        std::vector<unsigned> aSounds = Sounds();
        EXPECT_NE(std::find(aSounds.begin(), aSounds.end(), (unsigned)WAVE_ERROR), aSounds.end());
        if (bBackToRun) {
            // Moved back to RUN: the error goes, the mode stays.
            Press(SW_PRGM);
            EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
            EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
            EXPECT_STREQ(m_pCalc->m_szDisplay + 1, m_pCalc->m_szX + 1);   // the X text, sign blanked
            continue;
        }
        // Any key takes the error away; the pending program mode follows.
        Tap(K_5);
        // The key is used up by the error, and only then does the mode change that was held back
        // take effect.
        EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
        EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
        EXPECT_EQ(m_pCalc->m_aProgLine[4].szMnemonic, std::string("GTO"));   // the 5 was not recorded
        aSounds = Sounds();
        // The last sound of all must be the one for program mode, which places the mode change
        // after the error was taken away.
        EXPECT_EQ(aSounds.back(), (unsigned)WAVE_PROG_MODE);
        // The knob is back at RUN for the second round.
        const sRect* pRc = m_pCalc->m_pKeypad->SwitchRectOf(1);
        // The knob's position is read afresh, as it now stands at the left end. Dragging it right
        // also returns the calculator to run mode, so the next round's GTO is carried out and not
        // recorded.
        int x = pRc->left + m_pCalc->m_pKeypad->SwitchPosition(1) + 5, y = pRc->top + 5;
        MouseDown(x, y);
        MouseMove(x + 12, y);
        MouseUp(x + 12, y);
        ASSERT_EQ(m_pCalc->m_pKeypad->SwitchPosition(1), 12);
    }
}

TEST_F(MainWindow, CommandsThatARunForbidsAreGrayedWhileItRuns)
{
    Release(SW_PRGM);
    Keys("g GTO 0 GTO 0");
    Press(SW_PRGM);
    Keys("GTO . 0 0");
    unsigned anEnabled[5] = {9, 9, 9, 9, 9};
    QTimer::singleShot(30, [&] {
        unsigned i = 0;
        for (unsigned nId : {CMD_NEW, CMD_OPEN, CMD_EXIT, CMD_OPTIONS, CMD_EXAMPLE_FIRST})
            anEnabled[i++] = m_pCalc->GetMenu()->IsEnabled(nId);
        m_pCalc->TypeChar(27);
    });
    Tap(K_RS);
    for (unsigned n : anEnabled) EXPECT_EQ(n, 0u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_EXAMPLE_FIRST), 1u) << "Help > Examples again after the run";
}

}  // namespace

namespace {

TEST_F(MainWindow, ExitAcceleratorClosesButNotDuringARun)
{
    m_pCalc->m_bRunning = 1;
    // No real run is under way, so the graying that goes with one is done by hand next to the
    // flag. Both are undone before the second try, which must close the window.
    m_pCalc->EnableRunSensitiveCommands(0);
    TypeKey(Qt::Key_E, "\x05", Qt::ControlModifier);
    EXPECT_NE(m_pCalc->m_hWnd, nullptr);
    m_pCalc->m_bRunning = 0;
    m_pCalc->EnableRunSensitiveCommands(1);
    TypeKey(Qt::Key_E, "\x05", Qt::ControlModifier);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
}

// A PRGM move noted during a run that then ends on its own (here at the
// R/S after line 01) is not lost: the switch shows PRGM, so the calculator
// goes to program mode when the run ends.
TEST_F(MainWindow, ProgramSwitchMovedDuringARunThatEndsByItselfTakesEffect)
{
    Release(SW_PRGM);
    Keys("1");
    Press(SW_PRGM);
    Keys("GTO . 0 0");
    unsigned bRunning = 0;
    // The context ends with the test: a run loop that never looks at its
    // events leaves an unfired timer, not one that fires into a later test.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        bRunning = m_pCalc->m_bRunning;
        Release(SW_PRGM);
    });
    Tap(K_RS);
    EXPECT_EQ(bRunning, 1u);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 1);
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
}

}  // namespace

namespace {

// One command both shows and hides, and the menu check must follow the window each way.
TEST_F(MainWindow, ViewGraphShowsAndHidesTheGraphWindow)
{
    ASSERT_NE(m_pCalc->m_pGraphWindow, nullptr);
    EXPECT_EQ(m_pCalc->m_pGraphWindow->m_bVisible, 0u);
    m_pCalc->OnCommand(CMD_GRAPH, 0);
    EXPECT_EQ(m_pCalc->m_pGraphWindow->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 1u);
    m_pCalc->OnCommand(CMD_GRAPH, 0);
    EXPECT_EQ(m_pCalc->m_pGraphWindow->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 0u);
}

// No screen cuts rows off the picture any more (a small one zooms the
// keypad down): with the toolbar hidden the keypad starts at the client
// area's top and its keys sit where the picture has them.
TEST_F(MainWindow, NoPictureRowsAreCutOff)
{
    EXPECT_EQ(m_pCalc->m_nDisplayOffset, 0);
    m_pCalc->OnCommand(CMD_TOOLBAR, 0);
    EXPECT_EQ(KeypadTop(m_pCalc), 0);
    const sRect* pFirst = m_pCalc->m_pKeypad->KeyRectOf(K_SST);
    EXPECT_EQ(pFirst->top, 152);
}

}  // namespace

namespace {

// The File commands reach the program files and the listing's printing;
// each dialog is cancelled, so nothing changes.
TEST_F(MainWindow, FileCommandsAskTheirQuestions)
{
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_pCalc->OnCommand(CMD_OPEN, 0);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Save current changes in UNTITLED?"});
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
    // Unmodified again, so Open goes straight to its file dialog without asking about changes
    // first.
    m_pCalc->m_bModified = 0;

    struct {
        unsigned nCommand;
        unsigned bOpen;
    } aFileCases[] = {{CMD_OPEN, 1}, {CMD_SAVE, 0}, {CMD_SAVE_AS, 0}};
    for (auto& c : aFileCases) {
        // Each command starts with an empty record, so the count of 1 belongs to it alone. Save
        // asks for a name too, as the program is still UNTITLED.
        m_Platform.ClearCalls();
        m_Platform.CancelFileDialog();
        m_pCalc->OnCommand(c.nCommand, 0);
        std::vector<sPlatformCall> aCalls = m_Platform.Calls("FileDialog");
        ASSERT_EQ(aCalls.size(), 1u) << c.nCommand;
        EXPECT_EQ(aCalls[0].nType, c.bOpen) << c.nCommand;
    }

    m_Platform.ClearCalls();
    m_Platform.CancelPageSetup();
    m_pCalc->OnCommand(CMD_PAGE_SETUP, 0);
    EXPECT_EQ(m_Platform.Calls("PageSetup").size(), 1u);

    // Print on a machine without a default printer: the print dialog is
    // offered all the same, and the listing goes to the PDF file chosen.
    const std::string sPdf = (std::filesystem::temp_directory_path() /
                              ("vantel_listing_" + std::to_string(::getpid()) + ".pdf")).string();
    m_Platform.ClearCalls();
    m_Platform.AnswerDefaultPrinter("");
    m_Platform.AnswerPrintDialog(sPdf);
    m_pCalc->OnCommand(CMD_PRINT, 0);
    EXPECT_EQ(m_Platform.Calls("DefaultPrinter").size(), 1u);
    ASSERT_EQ(m_Platform.Calls("PrintDialog").size(), 1u);
    // The listing window owns the print request, although the command went to the main window.
    EXPECT_EQ(m_Platform.m_LastPrintRequest.pOwner, m_pCalc->m_pProgList);
    std::vector<std::string> aWords;
    // Pages count from 1. The words of all of them are joined in order, so the comparison does not
    // depend on where the pages break.
    for (int p = 1; p <= PdfInfo(sPdf).nPages; p++) {
        std::vector<std::string> a = PageWords(sPdf, p);
        aWords.insert(aWords.end(), a.begin(), a.end());
    }
    std::vector<std::string> aListing{"00"};
    for (int k = 1; k <= 98; k++) {
        char sz[4];
        std::snprintf(sz, sizeof sz, "%02d", k);
        aListing.insert(aListing.end(), {sz, "R/S"});
    }
    EXPECT_EQ(aWords, aListing);
    EXPECT_TRUE(m_Platform.Messages().empty());
    std::filesystem::remove(sPdf);
}

}  // namespace
