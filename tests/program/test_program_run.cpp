// Running programs: the run loop and its stop conditions, flow control, the
// return stack and the conditional tests.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <limits>
#include "program_test_support.h"
#include "wintk/application.h"
#include "wintk/editbox.h"

namespace {

// Stands in for the calculator window: a real key event that reaches it
// while the program runs halts the program, as the key handler does.
class cHaltOnKey : public QWidget {
public:
    explicit cHaltOnKey(cVantel* pCalc) : m_pCalc(pCalc) {}
    int m_nKeys = 0;
    double m_dR0AtKey = -1;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        ++m_nKeys;
        // R0 is read before the halt and serves as a lower bound: the line in progress may still
        // add one.
        m_dR0AtKey = m_pCalc->m_adReg[0];
        m_pCalc->m_bRunning = 0;
    }

private:
    cVantel* m_pCalc;
};

class ProgramRun : public cProgramFixture {
protected:
    void SetUp() override
    {
        cProgramFixture::SetUp();
        m_pCalc->m_bProgMode = 0;
    }
    void TearDown() override
    {
        // A quit left posted by one test could end the next test's run early.
        ResetQuit();
        cProgramFixture::TearDown();
    }
    // R/S pressed at line 00.
    unsigned RunFromTop()
    {
        m_pCalc->m_nCurLine = 0;
        return Run("R/S");
    }
};

TEST_F(ProgramRun, IszLoopRunsUntilAKeyArrives)
{
    Load("LBL 1\nISZ\nGTO 1\n");
    // The window is the context of both timers. When it is destroyed they are dropped, so the 20
    // second one cannot fire later into dead locals.
    cHaltOnKey window(m_pCalc);
    bool bSafetyFired = false;
    // The key arrives from a timer while the loop runs; a second, much later
    // timer only keeps a broken loop from hanging the suite.
    QTimer::singleShot(30, &window, [&] {
        // postEvent takes ownership of the event, hence the new. Delivery needs the run loop to
        // let Qt process events, which is what this test proves.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5"));
    });
    QTimer::singleShot(20000, &window, [&] {
        bSafetyFired = true;
        m_pCalc->m_bRunning = 0;
    });
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_FALSE(bSafetyFired);
    EXPECT_EQ(window.m_nKeys, 1);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_GT(m_pCalc->m_adReg[0], 0.0);
    // The line in progress completes; R0 counted once per pass.
    EXPECT_EQ(m_pCalc->m_adReg[0], std::floor(m_pCalc->m_adReg[0]));
    EXPECT_GE(m_pCalc->m_adReg[0], window.m_dR0AtKey);
    EXPECT_GE(m_pCalc->m_nCurLine, 1u);
    EXPECT_LE(m_pCalc->m_nCurLine, 3u);
}

TEST_F(ProgramRun, PostedQuitEndsTheRun)
{
    Load("LBL 1\nISZ\nGTO 1\n");
    // Nothing in this endless loop stops it, so the run has to notice the quit. It must also leave
    // the quit posted with its code 3, for whoever handles it after the run.
    QTimer::singleShot(10, [] { PostQuitMessage(3); });
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_EQ(QuitPosted(), 1u);
    EXPECT_EQ(PostedQuitCode(), 3);
}

TEST_F(ProgramRun, EmptyProgramStopsAtOnce)
{
    m_pCalc->ClearProgram();
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
}

TEST_F(ProgramRun, RunStopContinuesAfterItself)
{
    Load("1\nR/S\n2\nR/S\n");
    // The pointer rests on 03, past the R/S on 02, so the second key goes on with the 2 instead of
    // stopping at the same place. The 2 lifts the 1 into Y.
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 1.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 3u);
    EXPECT_EQ(Run("R/S"), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 2.0);
    EXPECT_EQ(m_pCalc->m_dY, 1.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 5u);
}

TEST_F(ProgramRun, RunEndsWithTheNextLineHighlighted)
{
    // A comment moves the listing lines off the program line numbers.
    Load("; start\nLBL 1\nISZ\nGTO 1\n");
    // ISZ adds one per pass and skips the next line when R0 reaches zero: on pass 500 GTO 1 is
    // skipped and the R/S on 04 stops the run.
    m_pCalc->m_adReg[0] = -500;
    EXPECT_EQ(RunFromTop(), 1u);
    ASSERT_EQ(m_pCalc->m_nCurLine, 5u);   // after the R/S at line 04
    unsigned nStart = 0, nEnd = 0;
    m_pCalc->m_pProgList->GetSel(nStart, nEnd);
    // The selection runs from the start of the line to the start of the following one, so it takes
    // in the line break. The listing line has to come from nListLine, because the program line
    // number is off by the comment.
    EXPECT_EQ((int)nStart, m_pCalc->m_pProgList->LineIndex(Line(5).nListLine));
    EXPECT_EQ((int)nEnd, m_pCalc->m_pProgList->LineIndex(Line(5).nListLine + 1));
    EXPECT_EQ(m_pCalc->m_bRunPaintDeferred, 0u);
}

TEST_F(ProgramRun, SubroutineReturnsAfterItsCall)
{
    // GSB 5 on 01 goes to the label on 04, the 3 is entered, and RTN comes back to 02, where the 7
    // lifts the 3 into Y. The R/S on 03 leaves the pointer on 04.
    Load("GSB 5\n7\nR/S\nLBL 5\n3\nRTN\n");
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 7.0);
    EXPECT_EQ(m_pCalc->m_dY, 3.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 4u);
    EXPECT_EQ(m_pCalc->m_nRetDepth, 0u);
}

const char* const g_szNested =
    "GSB 1\nR/S\n"
    "LBL 1\nGSB 2\nRTN\n"
    "LBL 2\nGSB 3\nRTN\n"
    "LBL 3\nGSB 4\nRTN\n"
    "LBL 4\nRTN\n";

TEST_F(ProgramRun, FourthNestedCallOverflows)
{
    Load(g_szNested);
    EXPECT_EQ(RunFromTop(), 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: subr overflow");
    EXPECT_EQ(m_pCalc->m_nCurLine, 10u);   // the failing GSB stays current
    EXPECT_EQ(m_pCalc->m_nRetDepth, 3u);
    EXPECT_EQ(m_pCalc->m_anRetAddr[0], 2u);
    EXPECT_EQ(m_pCalc->m_anRetAddr[1], 5u);
    EXPECT_EQ(m_pCalc->m_anRetAddr[2], 8u);
    EXPECT_EQ(m_Platform.Sounds().back(), 10052u);
}

TEST_F(ProgramRun, ThreeNestedCallsReturn)
{
    std::string sText = g_szNested;
    sText.replace(sText.find("GSB 4"), 5, "9    ");
    Load(sText);
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 9.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 3u);   // after the R/S at line 02
    EXPECT_EQ(m_pCalc->m_nRetDepth, 0u);
}

TEST_F(ProgramRun, KeyedSubroutineRunsUntilItsReturn)
{
    Load("1\nR/S\nLBL 5\n4\nRTN\n6\n");
    m_pCalc->m_nCurLine = 1;
    // Keyed in run mode, GSB starts a run at the label. The RTN on 05 ends that run with the
    // pointer on 06 and does not go back to 01; X = 4 shows that the 6 was not entered.
    EXPECT_EQ(Run("GSB", 5), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 4.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 6u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
}

TEST_F(ProgramRun, ReturnAtDepthZero)
{
    // In a run, RTN with an empty return stack stops the program; X stays 0 because the 5 on 02 is
    // not entered.
    Load("RTN\n5\n");
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    EXPECT_EQ(m_pCalc->m_dX, 0.0);
    // Keyed, RTN goes to the top of memory.
    m_pCalc->m_nCurLine = 40;
    EXPECT_EQ(Run("RTN"), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
}

TEST_F(ProgramRun, MissingLabelStopsWithAnError)
{
    Load("5\nGTO 7\n6\n");
    EXPECT_EQ(RunFromTop(), 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: no such label");
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    EXPECT_EQ(m_pCalc->m_dX, 5.0);
}

// The sign of R0 chooses the kind of jump: a negative value steps back that many lines, a positive
// one names a label. The fraction is cut off, so -2.7 steps back 2 and 4.9 means label 4.
struct sIndirectCase {
    double dR0;
    unsigned nFrom;
    unsigned nResult;
    unsigned nTo;
    const char* szDisplay;   // "" when it succeeds
};

class ProgramIndirectJump : public ProgramRun, public ::testing::WithParamInterface<sIndirectCase> {};

TEST_P(ProgramIndirectJump, GtoAndGsbFollowRegisterZero)
{
    const sIndirectCase& c = GetParam();
    std::string sText;
    for (unsigned k = 1; k <= 60; ++k) sText += k == 30 ? "LBL 4\n" : "ENTER\n";
    Load(sText);
    for (const char* szOp : {"GTO i", "GSB i"}) {
        m_pCalc->m_adReg[0] = c.dR0;
        m_pCalc->m_nCurLine = c.nFrom;
        // Running (as in a program or a single step), so GSB i does not start a run.
        m_pCalc->m_bRunning = 1;
        m_pCalc->m_nRetDepth = 0;
        EXPECT_EQ(Run(szOp), c.nResult) << szOp;
        m_pCalc->m_bRunning = 0;
        EXPECT_EQ(m_pCalc->m_nCurLine, c.nTo) << szOp;
        if (c.szDisplay[0]) {
            EXPECT_STREQ(m_pCalc->m_szDisplay, c.szDisplay) << szOp;
        }
        if (std::string(szOp) == "GSB i" && c.nResult) {
            EXPECT_EQ(m_pCalc->m_nRetDepth, 1u);
            // The return line is the one after the call, and 01 follows 98: a call from 98 gives
            // 99, which is past the end and becomes 1.
            EXPECT_EQ(m_pCalc->m_anRetAddr[0], c.nFrom + 1 > 98 ? 1 : c.nFrom + 1);
        }
    }
}

// Stepping back 3 from 02 passes 01 and 98 and lands on 97. A value of -99 is still accepted and
// -100 is refused. 1e12 gets the same message although it is positive, while 12 is merely a label
// that is not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramIndirectJump,
    ::testing::Values(sIndirectCase{-3, 10, 1, 7, ""}, sIndirectCase{-3, 2, 1, 97, ""},
                      sIndirectCase{-2.7, 10, 1, 8, ""}, sIndirectCase{-98, 98, 1, 98, ""},
                      sIndirectCase{-99, 0, 1, 98, ""},   // stays inside memory
                      sIndirectCase{4, 10, 1, 30, ""}, sIndirectCase{4.9, 50, 1, 30, ""},
                      sIndirectCase{-100, 10, 0, 10, "Error: neg i too big"},
                      sIndirectCase{12, 10, 0, 10, "Error: no such label"},
                      sIndirectCase{1e12, 10, 0, 10, "Error: neg i too big"}));

TEST_F(ProgramRun, CallFromLineNinetyEightReturnsToLineOne)
{
    std::string sText = "LBL 1\nRTN\n";
    // 2 + 95 + 1 = 98 lines put the GSB on the last one, where its return line has to wrap.
    for (int i = 0; i < 95; ++i) sText += "ENTER\n";
    sText += "GSB 1\n";
    Load(sText);
    ASSERT_STREQ(Line(98).szMnemonic, "GSB");
    m_pCalc->m_nCurLine = 98;
    // The step carries out the GSB and stops at the label without running the subroutine, so the
    // return is still on the stack.
    EXPECT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    EXPECT_EQ(m_pCalc->m_nRetDepth, 1u);
    EXPECT_EQ(m_pCalc->m_anRetAddr[0], 1u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
}

struct sTestCase {
    const char* szTest;
    double dX, dY;
    bool bHolds;
};

class ProgramConditional : public ProgramRun, public ::testing::WithParamInterface<sTestCase> {};

TEST_P(ProgramConditional, DoesTheNextLineOnlyWhenTrue)
{
    const sTestCase& c = GetParam();
    // 01 test, 02 GTO 5, 03 7, 04 R/S, 05 LBL 5, 06 9, 07 R/S
    Load(std::string(c.szTest) + "\nGTO 5\n7\nR/S\nLBL 5\n9\nR/S\n");
    SetStack(c.dX, c.dY);
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, c.bHolds ? 9.0 : 7.0) << c.szTest << " " << c.dX << " " << c.dY;

    // Keyed, a false test moves the pointer one line.
    SetStack(c.dX, c.dY);
    m_pCalc->m_nCurLine = 20;
    EXPECT_EQ(Run(c.szTest), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, c.bHolds ? 20u : 21u);
}

const double g_dNaN = std::numeric_limits<double>::quiet_NaN();

// NaN is unequal to everything, itself included, so of the NaN cases just x!=y and x!=0 hold.
// Working out x<=y as the opposite of x>y would wrongly make it true for NaN.
INSTANTIATE_TEST_SUITE_P(
    Tests, ProgramConditional,
    ::testing::Values(sTestCase{"x<=y", 1, 2, true}, sTestCase{"x<=y", 2, 2, true},
                      sTestCase{"x<=y", 3, 2, false}, sTestCase{"x>y", 3, 2, true},
                      sTestCase{"x>y", 2, 2, false}, sTestCase{"x!=y", 1, 2, true},
                      sTestCase{"x!=y", 2, 2, false}, sTestCase{"x=y", 2, 2, true},
                      sTestCase{"x=y", 1, 2, false}, sTestCase{"x<0", -1, 0, true},
                      sTestCase{"x<0", 0, 0, false}, sTestCase{"x>0", 1, 0, true},
                      sTestCase{"x>0", -1, 0, false}, sTestCase{"x!=0", 1, 0, true},
                      sTestCase{"x!=0", 0, 0, false}, sTestCase{"x=0", 0, 0, true},
                      sTestCase{"x=0", 1, 0, false}, sTestCase{"x=y", g_dNaN, g_dNaN, false},
                      sTestCase{"x!=y", g_dNaN, g_dNaN, true}, sTestCase{"x<=y", g_dNaN, 1, false},
                      sTestCase{"x=0", g_dNaN, 0, false}, sTestCase{"x!=0", g_dNaN, 0, true}));

TEST_F(ProgramRun, NumberLineLiftsUnlessEnterWasLast)
{
    Load("2.5\n");
    SetStack(4, 3);
    m_pCalc->m_bStackLift = 1;
    m_pCalc->m_nCurLine = 1;
    EXPECT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 2.5);
    EXPECT_EQ(m_pCalc->m_dY, 4.0);
    EXPECT_EQ(m_pCalc->m_dZ, 3.0);

    SetStack(4, 3);
    // ENTER copies the 4 into Y, moves the 3 to Z and holds off the next lift, so 2.5 overwrites
    // X. A second lift would leave 4 in Z, not 3.
    ASSERT_EQ(Run("ENTER"), 1u);
    m_pCalc->m_nCurLine = 1;
    EXPECT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 2.5);
    EXPECT_EQ(m_pCalc->m_dY, 4.0);
    EXPECT_EQ(m_pCalc->m_dZ, 3.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
}

TEST_F(ProgramRun, NumberLinesAreClamped)
{
    Load("1e200\n-1e-200\n");
    m_pCalc->m_nCurLine = 1;
    m_pCalc->SingleStep();
    EXPECT_EQ(m_pCalc->m_dX, 9.999999999e+99);
    m_pCalc->SingleStep();
    EXPECT_EQ(m_pCalc->m_dX, 0.0);
    // Negative zero compares equal to 0.0, so the sign needs its own check: a tiny negative number
    // must become plain zero.
    EXPECT_FALSE(std::signbit(m_pCalc->m_dX));
}

TEST_F(ProgramRun, RunNeverChangesProgramMemory)
{
    // In program mode these same instructions would be recorded; in a run they must leave the
    // listing alone. DSZ takes R0 from 5 to 0 in five passes and then skips GTO 1, which ends the
    // loop.
    Load("LBL 1\nSTO 1\nDSZ\nGTO 1\n");
    std::string sBefore = Listing();
    m_pCalc->m_adReg[0] = 5;
    EXPECT_EQ(RunFromTop(), 1u);
    EXPECT_EQ(m_pCalc->m_adReg[0], 0.0);
    EXPECT_EQ(Listing(), sBefore);
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
}

}  // namespace
