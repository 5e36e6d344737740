// What programs leave behind, compared byte for byte with outputs recorded
// from an earlier build (tests/calcwin/golden/run_outputs/*.txt): the
// display texts, the stack texts, both listings with their highlights, the
// trace file and the memory file, for loops, subroutines, PAUSE, errors, key
// halts and single steps. The run loop may decide when it formats and writes
// these; what can be seen at the end, at a pause and at a halt may not move.
// VANTEL_RECORD_GOLDEN=1 writes the files anew instead of comparing.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include "calc_window_fixture.h"
#include "calcwin/display_text.h"
#include "program/calcstate.h"
#include "wintk/application.h"
#include "wintk/editbox.h"

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stack texts, the display line and the composed display as drawn.
std::string DisplayState(cVantel& c)
{
    std::ostringstream s;
    s << "X[" << c.m_szX << "] Y[" << c.m_szY << "] Z[" << c.m_szZ << "] T[" << c.m_szT << "] display["
      << c.m_szDisplay << "]\n";
    sDisplayLayout layout;
    ComposeDisplay(c, layout);
    for (unsigned i = 0; i < layout.nCount; ++i)
        s << "  drawn " << layout.aText[i].x << "," << layout.aText[i].y << " [" << layout.aText[i].szText << "]\n";
    return s.str();
}

// A stand-in whose sleep also notes what the display held when PAUSE waited.
class cPausePlatform : public cScriptedPlatform {
public:
    cVantel* pCalc = nullptr;
    std::string sAtSleeps;
    void Sleep(unsigned nMillis) override
    {
        cScriptedPlatform::Sleep(nMillis);
        if (pCalc) sAtSleeps += "sleep " + std::to_string(nMillis) + ": " + DisplayState(*pCalc);
    }
};

enum eHow { RUN, RUN_HALTED_BY_KEY, STEPS };

struct sCase {
    const char* szName;
    const char* szProgram;
    double dR0;
    eHow how;
    unsigned nSteps;         // STEPS: single steps with the SST key
    unsigned bShowStack;     // four-row display
    unsigned bListingsShown;
};

const sCase g_aCases[] = {
    {"count_loop", "LBL 1\nISZ\nGTO 1\nR/S\n", -25, RUN, 0, 0, 1},
    {"count_loop_hidden", "LBL 1\nISZ\nGTO 1\nR/S\n", -25, RUN, 0, 0, 0},
    {"two_registers", "LBL 1\n1\nSTO+ 1\nSTO+ 2\nISZ\nGTO 1\nR/S\n", -15, RUN, 0, 1, 1},
    {"five_registers_modes",
     "FIX 4\nLBL 1\nRCL 0\nSTO 1\nSTO+ 2\nx^2\nSTO+ 3\nENG 2\nSTO .5\nSum+\nFIX 4\nSTO- 4\nISZ\nGTO 1\nSCI 2\n"
     "x<>y\nRolldown\nLASTx\nR/S\n",
     -7, RUN, 0, 1, 1},
    {"five_registers_hidden",
     "LBL 1\nRCL 0\nSTO 1\nSTO+ 2\nSTO+ 3\nSTO* 4\nSTO .9\nISZ\nGTO 1\nR/S\n", -9, RUN, 0, 0, 0},
    {"subroutines",
     "3\nGSB 1\nGSB 1\nR/S\nLBL 1\nGSB 2\nRTN\nLBL 2\n2\n*\nGSB 3\nRTN\nLBL 3\n1\n+\nRTN\n", 0, RUN, 0, 1, 1},
    {"subr_overflow", "LBL 1\nENTER\nGSB 1\n", 0, RUN, 0, 0, 1},
    {"rtn_at_depth_0", "5\nsqrt\nRTN\n9\n", 0, RUN, 0, 0, 1},
    {"pause", "LBL 1\nPAUSE\n1.5\n+\nISZ\nGTO 1\nENG 1\nPAUSE\nR/S\n", -3, RUN, 0, 1, 1},
    {"error_divide", "5\nENTER\nSTO 3\n0\n/\n7\n", 0, RUN, 0, 0, 1},
    {"error_label", "1\nSTO+ 6\nGTO 7\n", 0, RUN, 0, 1, 1},
    {"error_neg_i", "2\nGTO i\n", -100, RUN, 0, 0, 1},
    {"error_no_reg", "4\nSTO i\n", 42, RUN, 0, 1, 1},
    {"indirect_jumps", "LBL 1\n1\nSTO+ i\nISZ\nGSB i\nR/S\nLBL 2\n7\nRTN\n", -3, RUN, 0, 1, 1},
    {"halted_by_key", "LBL 1\nSTO+ 5\nISZ\nGTO 1\n", 0, RUN_HALTED_BY_KEY, 0, 1, 1},
    {"halted_by_key_hidden", "LBL 1\nISZ\nGTO 1\n", 0, RUN_HALTED_BY_KEY, 0, 0, 0},
    {"single_steps", "3\nGSB 1\nR/S\nLBL 1\n2\nSTO+ 4\n*\nISZ\nPAUSE\nRTN\n", -2, STEPS, 12, 1, 1},
    {"single_steps_error", "LBL 1\n0\n1/x\nGTO 1\n", 0, STEPS, 4, 0, 1},
};

class RunOutputs : public cCalcWindowTest {
protected:
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        m_OldDir = std::filesystem::current_path();
        m_Dir = std::filesystem::temp_directory_path() / ("vantel_runout_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        std::filesystem::current_path(m_Dir);   // the trace goes to the current folder
        m_Pause.pCalc = m_pCalc;
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_OldDir);
        std::filesystem::remove_all(m_Dir);
        cCalcWindowTest::TearDown();
    }

    void Prepare(const sCase& k)
    {
        // Each case on a calculator of its own (no error left to acknowledge).
        TearDownCalc();
        m_pCalc = new cVantel;
        ASSERT_EQ(m_pCalc->Create(), 1u);
        m_Pause.pCalc = m_pCalc;
        cVantel& c = *m_pCalc;
        c.m_bSoundOff = 0;
        c.m_bProgMode = 0;
        c.m_bTrace = k.how != STEPS;
        c.m_bShowStack = k.bShowStack;
        ASSERT_EQ(c.LoadProgramText(k.szProgram, std::strlen(k.szProgram)), 1u);
        c.ShowProgListing(k.bListingsShown);
        c.ShowRegListing(k.bListingsShown);
        c.FitWindow();
        QApplication::processEvents();
        if (k.bListingsShown) {
            // A short registers listing, so that highlights scroll it.
            QWidget* pList = c.m_pRegList->m_hWnd;
            c.m_pRegList->Move(pList->x(), pList->y(), pList->width(), 120);
        }
        c.InitRegisterListing();
        c.m_adReg[0] = k.dR0;
        c.RewriteRegLine(0);
        c.m_adReg[7] = 0.125;
        c.RewriteRegLine(7);
        c.m_nCurLine = 0;
        QApplication::processEvents();
        m_Pause.ClearCalls();
        m_Pause.sAtSleeps.clear();
    }

    void Perform(const sCase& k, std::ostringstream& out)
    {
        cVantel& c = *m_pCalc;
        if (k.how == STEPS) {
            for (unsigned n = 0; n < k.nSteps; ++n) {
                Tap(K_SST);
                out << "step " << n + 1 << " line " << c.m_nCurLine << ": " << DisplayState(c);
            }
            return;
        }
        if (k.how == RUN_HALTED_BY_KEY) {
            // Waiting before the run starts: the run looks at it after its first line.
            QWidget* p = c.m_hWnd;
            QApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3"));
            QApplication::postEvent(p, new QKeyEvent(QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, "3"));
        }
        Tap(K_RS);
    }

    std::string Observe(const sCase& k)
    {
        std::ostringstream out;
        Prepare(k);
        Perform(k, out);
        QApplication::processEvents();
        cVantel& c = *m_pCalc;
        // A hidden listing is seen once it is shown.
        c.ShowProgListing(1);
        c.ShowRegListing(1);
        c.FitWindow();
        QApplication::processEvents();
        out << "end line " << c.m_nCurLine << " running " << c.m_bRunning << " stack lift " << c.m_bStackLift
            << "\n" << DisplayState(c) << m_Pause.sAtSleeps;
        out << "sounds";
        for (unsigned n : m_Pause.Sounds()) out << ' ' << n;
        out << "\nmessages";
        for (const std::string& s : m_Pause.Messages()) out << " [" << s << "]";
        for (cEditBox* pBox : {c.m_pProgList, c.m_pRegList}) {
            unsigned nStart = 0, nEnd = 0;
            pBox->GetSel(nStart, nEnd);
            out << "\n== listing, selection " << nStart << ".." << nEnd << "\n" << EditBoxText(pBox);
        }
        out << "== trace\n";
        std::string sTrace = ReadFile(m_Dir / "tracelog.txt");
        // The second line holds the time of the run.
        std::size_t nFirst = sTrace.find('\n');
        std::size_t nSecond = nFirst == std::string::npos ? nFirst : sTrace.find('\n', nFirst + 1);
        if (nSecond != std::string::npos) sTrace.replace(nFirst + 1, nSecond - nFirst - 1, "run on <time>");
        out << sTrace << "== memory\n";
        sCalcState state;
        c.CaptureState(state);
        out << WriteStateText(state);
        return out.str();
    }

    void TearDownCalc()
    {
        m_pCalc->m_bModified = 0;
        m_pCalc->Destroy();
        delete m_pCalc;
        m_pCalc = nullptr;
        QApplication::processEvents();
        ResetQuit();   // the destroyed window asked the application to quit
    }

    cPausePlatform m_Pause;
    std::filesystem::path m_Dir, m_OldDir;
};

TEST_F(RunOutputs, SameAsRecorded)
{
    const std::filesystem::path golden = std::filesystem::path(VANTEL_SOURCE_DIR) / "tests/calcwin/golden/run_outputs";
    const bool bRecord = std::getenv("VANTEL_RECORD_GOLDEN") != nullptr;
    for (const sCase& k : g_aCases) {
        SCOPED_TRACE(k.szName);
        std::filesystem::remove(m_Dir / "tracelog.txt");
        std::string sGot = Observe(k);
        const std::filesystem::path path = golden / (std::string(k.szName) + ".txt");
        if (bRecord) {
            std::filesystem::create_directories(golden);
            std::ofstream(path, std::ios::binary) << sGot;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(sGot, ReadFile(path));
    }
}

}  // namespace
