// The welcome, options and about dialogs, driven as a user would while
// they run modally, and the side-window rules the options choose.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "calcwin/about_dialog.h"
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "calcwin/options_dialog.h"
#include "calcwin/welcome_dialog.h"
#include "graph/kurvo.h"
#include "wintk/aboutbox.h"
#include "wintk/editbox.h"
#include "wintk/icons.h"
#include "wintk/menu.h"
#include "wintk/toolbar.h"
#include "support/modal_dialog.h"

namespace {

QAbstractButton* Button(QDialog* p, const char* szName)
{
    // Finds a control by its object name, which in the options dialog is a number. EXPECT is used
    // because an ASSERT cannot stand in a function that returns a value; a missing control is
    // reported before the null pointer goes back.
    auto* pButton = p->findChild<QAbstractButton*>(szName);
    EXPECT_NE(pButton, nullptr) << szName;
    return pButton;
}

void PressEscape(QWidget* p)
{
    // sendEvent delivers the key at once, so the dialog has handled it when this returns.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(p, &ev);
}

TEST(WelcomeDialog, EscapeClosesAtOnceWithoutTheSound)
{
    cScriptedPlatform platform;
    // Starts at 1 so that the check for 0 also proves that the handler ran and found the button
    // disabled.
    unsigned bOkEnabled = 1;
    OnModal([&](QDialog* p) {
        EXPECT_EQ(p->windowTitle().toStdString(), "Welcome to Vantel");
        bOkEnabled = Button(p, "OK")->isEnabled();
        PressEscape(p);
    });
    // OnModal has to come first, because the call blocks until the dialog closes. Escape gives 2
    // and the OK button gives 1.
    EXPECT_EQ(ShowWelcomeDialog(), 2);
    EXPECT_EQ(bOkEnabled, 0u);
    EXPECT_TRUE(platform.Sounds().empty());
}

TEST(WelcomeDialog, OkComesWithTheSoundWhenTheTimerFires)
{
    cScriptedPlatform platform;
    OnModal([&](QDialog* p) {
        auto* pTimer = p->findChild<QTimer*>("timer3010");
        ASSERT_NE(pTimer, nullptr);
        EXPECT_EQ(pTimer->interval(), 2000);
        // The two seconds are checked as the interval but not waited for. Invoking the signal by
        // name runs the connected slots before the next line, so the sound is already recorded
        // there. The timer must then be stopped, or the sound would come again.
        QMetaObject::invokeMethod(pTimer, "timeout");
        EXPECT_EQ(platform.Sounds(), std::vector<unsigned>{10055});
        EXPECT_FALSE(pTimer->isActive());
        QAbstractButton* pOk = Button(p, "OK");
        EXPECT_TRUE(pOk->isEnabled());
        pOk->click();
    });
    EXPECT_EQ(ShowWelcomeDialog(), 1);
}

TEST(WelcomeDialog, PlaysEvenWhenTheCalculatorIsSilent)
{
    cScriptedPlatform platform;
    cVantel calc;
    // The calculator's setting silences its own keys. The welcome dialog is shown without being
    // given a calculator, and its sound has to come all the same.
    calc.m_bSoundOff = 1;
    OnModal([&](QDialog* p) {
        QMetaObject::invokeMethod(p->findChild<QTimer*>("timer3010"), "timeout");
        Button(p, "OK")->click();
    });
    ShowWelcomeDialog();
    EXPECT_EQ(platform.Sounds(), std::vector<unsigned>{10055});
}

using Options = cCalcWindowTest;

// Opens the options dialog with command 404, sets the controls and presses
// OK (or Cancel).
void ChooseOptions(cVantel* pCalc, unsigned bKeepProg, unsigned bKeepReg, unsigned bTrace, unsigned bSounds,
                   const char* szButton = "1")
{
    // The arguments are captured by copy. Each listing has a pair of buttons, 1031 and 1032 for
    // the program, 1033 and 1034 for the registers, and the one that applies is checked. The box
    // 1036 means sounds on, the opposite of m_bSoundOff, so bSounds 0 leaves that member at 1.
    OnModal([=](QDialog* p) {
        EXPECT_EQ(p->windowTitle().toStdString(), "Vantel Options");
        Button(p, bKeepProg ? "1031" : "1032")->setChecked(true);
        Button(p, bKeepReg ? "1033" : "1034")->setChecked(true);
        Button(p, "1035")->setChecked(bTrace != 0);
        Button(p, "1036")->setChecked(bSounds != 0);
        Button(p, szButton)->click();
    });
    // Returns after the dialog has closed, so callers can check the new settings on the next line.
    pCalc->OnCommand(CMD_OPTIONS, 0);
}

TEST_F(Options, StartValuesAreShownChecked)
{
    OnModal([](QDialog* p) {
        EXPECT_TRUE(Button(p, "1032")->isChecked());
        EXPECT_TRUE(Button(p, "1034")->isChecked());
        EXPECT_FALSE(Button(p, "1035")->isChecked());
        EXPECT_TRUE(Button(p, "1036")->isChecked());
        Button(p, "2")->click();
    });
    m_pCalc->OnCommand(CMD_OPTIONS, 0);
}

TEST_F(Options, KeepingBothListingsOpenShowsThemAtOnce)
{
    // Taken before the dialog opens, since the client area has to grow to make room for the
    // listings.
    int nWidth = m_pCalc->ClientWidth();
    ChooseOptions(m_pCalc, 1, 1, 1, 1);
    EXPECT_EQ(m_pCalc->m_bKeepProgList, 1u);
    EXPECT_EQ(m_pCalc->m_bKeepRegList, 1u);
    EXPECT_EQ(m_pCalc->m_bTrace, 1u);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsEnabled(CMD_HIGHLIGHT), 1u);
    EXPECT_GT(m_pCalc->ClientWidth(), nWidth);
    // Run mode keeps the program listing; program mode keeps the registers.
    Release(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 1u);
    Press(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
}

TEST_F(Options, OpenUponProgramModeLeavesTheListingUntilRunMode)
{
    ChooseOptions(m_pCalc, 1, 0, 0, 1);
    Release(SW_PRGM);
    // The choice is changed while program mode is on. Program mode shows the listing in any case,
    // so it has to stay visible now and go only when Run mode returns.
    ChooseOptions(m_pCalc, 0, 0, 0, 1);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 1u);
    Press(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 0u);
}

TEST_F(Options, ProgramModeHidesTheRegistersUnlessKept)
{
    // Pressing and releasing SST in Run mode brings up the register listing, although the options
    // do not keep it open.
    Press(K_SST);
    Release(K_SST);
    ASSERT_EQ(m_pCalc->m_pRegList->m_bVisible, 1u);
    Release(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 0u);
}

TEST_F(Options, SoundOffSilencesTheNextKeys)
{
    ChooseOptions(m_pCalc, 0, 0, 0, 0);
    EXPECT_EQ(m_pCalc->m_bSoundOff, 1u);
    // Drops the sounds recorded so far, so the check below covers only the keys that follow.
    m_Platform.ClearCalls();
    Keys("5 . .");
    Press(SW_STACK);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Options, CancelAfterChangingEverythingChangesNothing)
{
    // Each value is the opposite of its start value, so a single setting taken over in spite of
    // Cancel would show in the checks.
    ChooseOptions(m_pCalc, 1, 1, 1, 0, "2");
    EXPECT_EQ(m_pCalc->m_bKeepProgList, 0u);
    EXPECT_EQ(m_pCalc->m_bKeepRegList, 0u);
    EXPECT_EQ(m_pCalc->m_bTrace, 0u);
    EXPECT_EQ(m_pCalc->m_bSoundOff, 0u);
    EXPECT_EQ(m_pCalc->m_pProgList->m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->m_pRegList->m_bVisible, 0u);
}

// What the about box shows, read while it is up.
struct sAboutSeen {
    // Everything is copied out, because the dialog and its labels are gone once the command
    // returns.
    std::string sTitle;
    std::vector<std::string> asLines;
    QImage Icon;
    int nWidth = 0, nWidestLine = 0;
};

sAboutSeen SeeAbout(QDialog* p)
{
    sAboutSeen r;
    r.sTitle = p->windowTitle().toStdString();
    r.nWidth = p->width();
    for (QLabel* pLabel : p->findChildren<QLabel*>()) {
        if (pLabel->objectName() == "Icon") {
            // Both pictures are brought to the same pixel format, so the comparison with the
            // resource is not upset by how each one is stored.
            r.Icon = pLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            continue;
        }
        r.asLines.push_back(pLabel->text().toStdString());
        // sizeHint is the width the text asks for, not the width the label was given, so a line
        // too wide for the box shows up in the comparison with nWidth.
        r.nWidestLine = std::max(r.nWidestLine, pLabel->sizeHint().width());
    }
    return r;
}

TEST_F(Options, AboutBoxShowsIconNameAndVersionAndFitsItsCaption)
{
    sAboutSeen seen;
    OnModal([&](QDialog* p) {
        seen = SeeAbout(p);
        PressEscape(p);
    });
    m_pCalc->OnCommand(CMD_ABOUT, 0);
    EXPECT_EQ(seen.sTitle, "About Vantel");
    ASSERT_GE(seen.asLines.size(), 2u);
    EXPECT_EQ(seen.asLines[0], "vantel");
    EXPECT_EQ(seen.asLines[1], "version 2.0");
    EXPECT_EQ(seen.Icon, QImage(":/icons/10001_32.png").convertToFormat(QImage::Format_ARGB32));
    EXPECT_GE(seen.nWidth, TitleBarWidthFor("About Vantel"));
    EXPECT_GE(seen.nWidth, seen.nWidestLine);
    // The caption's own width decides: a longer one widens the box.
    EXPECT_GT(TitleBarWidthFor("About Vantel, the calculator"), TitleBarWidthFor("About Vantel") + 50);
    OnModal([](QDialog* p) { Button(p, "OK")->click(); });
    EXPECT_EQ(ShowAboutDialog(m_pCalc), 1);
    OnModal([](QDialog* p) { PressEscape(p); });
    EXPECT_EQ(ShowAboutDialog(m_pCalc), 2);
}

TEST_F(Options, WindowsAndApplicationCarryTheirIconsAtEveryDrawnSize)
{
    // The calculator's icon follows its first picture on the screen.
    QWidget* pFrame = m_pCalc->m_hWnd->window();
    QElapsedTimer t;
    t.start();
    // Waits at most five seconds for the frame to get an icon of its own, which is when Qt sets
    // this attribute. Until then windowIcon() returns the application's icon, and the first case
    // below would test that one instead.
    while (!pFrame->testAttribute(Qt::WA_SetWindowIcon) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    struct {
        QIcon icon;
        unsigned nId;
    } aCases[] = {{m_pCalc->m_hWnd->window()->windowIcon(), 10001},
                  {QApplication::windowIcon(), 10001},
                  {m_pCalc->m_pGraph->m_hWnd->window()->windowIcon(), 15550}};
    for (auto& c : aCases) {
        QList<QSize> aSizes = c.icon.availableSizes();
        for (int n : g_anIconSizes) {
            // Checked apart from the picture, because QIcon can scale a larger picture down when a
            // size is absent.
            EXPECT_TRUE(aSizes.contains(QSize(n, n))) << c.nId << " size " << n;
            QImage shown = c.icon.pixmap(QSize(n, n)).toImage().convertToFormat(QImage::Format_ARGB32);
            QImage drawn = QImage(QString(":/icons/%1_%2.png").arg(c.nId).arg(n)).convertToFormat(QImage::Format_ARGB32);
            // Two null images compare equal, so a missing resource has to be ruled out before the
            // comparison.
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(shown, drawn) << c.nId << " size " << n;
        }
    }
    // The two icons differ, so each window is told apart in the task bar.
    EXPECT_NE(QImage(":/icons/10001_48.png"), QImage(":/icons/15550_48.png"));
}

}  // namespace

namespace {

using Toolbar = cCalcWindowTest;

TEST_F(Toolbar, ButtonsCarryTheirCommands)
{
    QList<QAbstractButton*> aButtons = m_pCalc->m_pToolBar->m_hWnd->findChildren<QAbstractButton*>();
    // The buttons are picked by position below, so their number has to be right before any index
    // is used.
    ASSERT_EQ(aButtons.size(), 6);
    // New, Open, Save, Print, Options, then the line highlight, grayed at start.
    QAbstractButton* pOptions = aButtons[4];
    QAbstractButton* pHighlight = aButtons[5];
    EXPECT_FALSE(pHighlight->isEnabled());
    unsigned bOpened = 0;
    OnModal([&](QDialog* p) {
        bOpened = p->windowTitle() == "Vantel Options";
        Button(p, "2")->click();
    });
    // click() returns after the dialog has closed, so bOpened has its final value on the next
    // line.
    pOptions->click();
    EXPECT_EQ(bOpened, 1u);
    Release(SW_PRGM);
    // Program mode shows the program listing, which gives the highlight command something to act
    // on, so its button is no longer grayed.
    EXPECT_TRUE(pHighlight->isEnabled());
}

}  // namespace
