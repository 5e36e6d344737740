// Both listings shown while a traced program runs: the registers listing is
// written once a frame, yet after the run and after a halt it shows what a
// line-by-line update leaves behind (texts, highlight, view, picture).
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include "calc_window_fixture.h"
#include "calcwin/calc_menu.h"
#include "wintk/editbox.h"
#include "wintk/statusbar.h"
#include "support/modal_dialog.h"

namespace {

struct sListingView {
    std::string sText;
    unsigned nSelStart = 0, nSelEnd = 0, nFirst = 0, nLast = 0;
    QImage picture;
};

class RunListings : public cCalcWindowTest {
protected:
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        m_OldDir = std::filesystem::current_path();
        m_Dir = std::filesystem::temp_directory_path() / ("vantel_runlist_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        std::filesystem::current_path(m_Dir);   // the trace goes to the current folder
        cVantel& c = *m_pCalc;
        c.m_bSoundOff = 0;
        c.m_bProgMode = 0;
        c.m_bTrace = 1;
        c.ShowProgListing(1);
        c.ShowRegListing(1);
        c.FitWindow();
        QApplication::processEvents();
        // A short registers listing, so that highlights scroll it.
        QWidget* pList = c.m_pRegList->m_hWnd;
        c.m_pRegList->Move(pList->x(), pList->y(), pList->width(), 120);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_OldDir);
        std::filesystem::remove_all(m_Dir);
        cCalcWindowTest::TearDown();
    }

    void Start(const char* szProgram, double dR0)
    {
        cVantel& c = *m_pCalc;
        ASSERT_EQ(c.LoadProgramText(szProgram, std::strlen(szProgram)), 1u);
        c.InitRegisterListing();
        c.m_adReg[0] = dR0;
        c.RewriteRegLine(0);
        c.m_dX = c.m_dY = c.m_dZ = c.m_dT = c.m_dLastX = 0;
        c.RewriteRegLine(30);
        c.m_nCurLine = 0;
        QApplication::processEvents();
    }

    sListingView View()
    {
        QApplication::processEvents();
        cEditBox& box = *m_pCalc->m_pRegList;
        sListingView v;
        v.sText = EditBoxText(&box);
        box.GetSel(v.nSelStart, v.nSelEnd);
        box.GetVisibleLines(v.nFirst, v.nLast);
        v.picture = box.m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return v;
    }

    // Single steps (which write the listing at once) up to and including R/S.
    void StepToRunStop()
    {
        cVantel& c = *m_pCalc;
        for (int n = 0; n < 5000; ++n) {
            unsigned nLine = c.m_nCurLine ? c.m_nCurLine : 1;
            c.SingleStep();
            if (std::strcmp(c.m_aProgLine[nLine].szMnemonic, "R/S") == 0) return;
        }
        FAIL() << "the program did not reach its R/S";
    }

    void ExpectLineSelected(const sListingView& v, unsigned nLine, unsigned nCount)
    {
        EXPECT_EQ((int)v.nSelStart, m_pCalc->m_pRegList->LineIndex(nLine));
        EXPECT_EQ((int)v.nSelEnd, m_pCalc->m_pRegList->LineIndex(nLine + nCount));
        EXPECT_LE(v.nFirst, nLine);
        EXPECT_GE(v.nLast, nLine);
    }

    std::filesystem::path m_Dir, m_OldDir;
};

// The listing line of register k as the registers hold it now.
std::string LineOf(cVantel& c, unsigned k)
{
    char sz[40];
    c.RegisterLineText(k, sz);
    return sz;
}

TEST_F(RunListings, RunEndsAsSteppingEnds)
{
    // Every pass scrolls the listing down and up again. The first program
    // ends on a highlight that scrolls or not by where the one before left
    // the view, the second on a LASTx rewrite (a caret, no selection).
    const char* const aszProgram[] = {
        "LBL 1\n2\nSTO .9\nSum+\nSTO 7\nISZ\nGTO 1\nSum+\nSTO 8\nR/S\n",
        "LBL 1\n2\nSTO .9\nSum+\nSTO 7\nISZ\nGTO 1\n+\nR/S\n",
    };
    for (const char* szProgram : aszProgram) {
        SCOPED_TRACE(szProgram);
        Start(szProgram, -60);
        sListingView before = View();
        ASSERT_LT(before.nLast - before.nFirst, 15u) << "the listing must be short enough to scroll";

        EXPECT_EQ(m_pCalc->RunProgram(), 1u);
        sListingView run = View();
        EXPECT_TRUE(std::filesystem::exists(m_Dir / "tracelog.txt"));
        EXPECT_EQ(m_pCalc->m_adReg[0], 0.0);
        EXPECT_GE(m_pCalc->m_adReg[10], 60.0);   // n, one Sum+ a pass

        Start(szProgram, -60);
        StepToRunStop();
        sListingView stepped = View();
        EXPECT_EQ(run.sText, stepped.sText);
        EXPECT_EQ(run.nSelStart, stepped.nSelStart);
        EXPECT_EQ(run.nSelEnd, stepped.nSelEnd);
        EXPECT_EQ(run.nFirst, stepped.nFirst);
        EXPECT_EQ(run.nLast, stepped.nLast);
        EXPECT_TRUE(run.picture == stepped.picture) << "the drawn listing differs";
        for (unsigned k : {0u, 7u, 10u, 15u, 19u, 30u})
            EXPECT_NE(run.sText.find(LineOf(*m_pCalc, k)), std::string::npos) << "line " << k;
    }
}

TEST_F(RunListings, EscapeHaltsWithTheListingUpToDate)
{
    cVantel& c = *m_pCalc;
    Start("LBL 1\nSTO .9\nSum+\nISZ\nGTO 1\n", 0);
    m_Platform.ClearCalls();
    QWidget* pWindow = c.m_hWnd;
    // Long enough for several frames to be written during the run.
    QTimer::singleShot(60, pWindow, [pWindow] {
        QApplication::postEvent(pWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
    });
    unsigned bSafetyFired = 0;
    QTimer::singleShot(20000, pWindow, [&] {
        bSafetyFired = 1;
        c.m_bRunning = 0;
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(c.RunProgram(), 1u);
    EXPECT_GE(t.elapsed(), 50);
    ASSERT_EQ(bSafetyFired, 0u);
    ASSERT_EQ(Sounds(), std::vector<unsigned>{10053u});
    ASSERT_GT(c.m_adReg[0], 100.0);

    sListingView v = View();
    for (unsigned k = 0; k <= 30; ++k)
        EXPECT_NE(v.sText.find(LineOf(c, k)), std::string::npos) << "line " << k << " is stale";
    // The highlight is that of the last register line the halted pass wrote.
    switch (c.m_nCurLine) {
    case 3: ExpectLineSelected(v, 19, 1); break;   // after STO .9
    case 4: ExpectLineSelected(v, 10, 6); break;   // after Sum+
    default: ExpectLineSelected(v, 0, 1); break;   // after ISZ, GTO 1 or LBL 1
    }
    // The traced run is closed and the next run starts afresh.
    EXPECT_EQ(c.m_pTraceLog, nullptr);
    EXPECT_EQ(c.m_bRunPaintDeferred, 0u);
}

}  // namespace

namespace {

// Where the trace goes is said exactly: the Options dialog shows the full
// path the next trace will have, and after a traced run the status bar names
// the file it went to.
TEST_F(RunListings, TheTracePlaceIsShownBeforeAndNamedAfterTheRun)
{
    const std::string sWant = (std::filesystem::current_path() / "tracelog.txt").string();
    std::string sShown;
    OnModal([&](QDialog* p) {
        auto* pPath = p->findChild<QLabel*>("TracePath");
        if (pPath) sShown = pPath->text().toStdString();
        if (auto* pCancel = p->findChild<QAbstractButton*>("2")) pCancel->click();
    });
    m_pCalc->OnCommand(CMD_OPTIONS, 0);
    EXPECT_EQ(sShown, sWant);
    Start("1\n+\nR/S\n", 0);
    ASSERT_EQ(m_pCalc->RunProgram(), 1u);
    ASSERT_TRUE(std::filesystem::exists(sWant));
    char sz[512] = "";
    m_pCalc->m_pStatusBar->GetText(0, sz, sizeof sz);
    EXPECT_EQ(std::string(sz), "filename: UNTITLED    trace: " + sWant);
}

}  // namespace
