// Undo and Redo of keyed steps: Ctrl+Z takes each completed step back to
// exactly the state before it, Ctrl+Shift+Z and Ctrl+Y bring them forward
// again to exactly the state the steps reached; the Edit menu names the step.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <unistd.h>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "program/undo_history.h"
#include "support/file_text.h"
#include "wintk/application.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

namespace fs = std::filesystem;

// Every field a user can meet again, numbers bit for bit.
struct sFields {
    std::vector<std::uint64_t> aNumbers;
    std::vector<unsigned> aModes;
    std::vector<std::string> aTexts;
    std::string sProgListing, sRegListing, sRecords;
    bool operator==(const sFields&) const = default;
};

sFields FieldsOf(cVantel& c)
{
    sFields f;
    for (double d : {c.m_dX, c.m_dY, c.m_dZ, c.m_dT, c.m_dLastX}) f.aNumbers.push_back(DoubleBits(d));
    for (double d : c.m_adReg) f.aNumbers.push_back(DoubleBits(d));
    for (double d : c.m_adEntryStack) f.aNumbers.push_back(DoubleBits(d));
    f.aModes = {c.m_nDispMode, c.m_nDigits, c.m_nAngleMode, c.m_bStackLift, c.m_nCurLine,
                c.m_bModified, c.m_bLatin1File, c.m_bEntryStackLift, c.m_bProgMode};
    char szStatus[300] = "";
    c.m_pStatusBar->GetText(0, szStatus, sizeof szStatus);
    f.aTexts = {c.m_szX, c.m_szY, c.m_szZ, c.m_szT, c.m_szDisplay, c.m_szMantissa, c.m_szExponent,
                c.m_szFileName, c.m_szKeystrokes, szStatus, c.m_szFixFmt, c.m_szSciFmt};
    f.sProgListing = EditBoxText(c.m_pProgList);
    f.sRegListing = EditBoxText(c.m_pRegList);
    for (const ProgLine& r : c.m_aProgLine)
        f.sRecords += std::string(r.szMnemonic) + " " + r.szOperand + " " + std::to_string(r.nOperand) + " " +
                      std::to_string(r.nListLine) + (r.pfnHandler ? " h\n" : "\n");
    return f;
}

// The first field that differs, for the failure message.
std::string Diff(const sFields& a, const sFields& b)
{
    for (std::size_t i = 0; i < a.aNumbers.size(); ++i)
        if (a.aNumbers[i] != b.aNumbers[i]) return "number " + std::to_string(i);
    for (std::size_t i = 0; i < a.aModes.size(); ++i)
        if (a.aModes[i] != b.aModes[i]) return "mode " + std::to_string(i);
    for (std::size_t i = 0; i < a.aTexts.size(); ++i)
        if (a.aTexts[i] != b.aTexts[i]) return "text " + std::to_string(i) + ": " + a.aTexts[i] + " / " + b.aTexts[i];
    if (a.sRecords != b.sRecords) return "program lines";
    if (a.sProgListing != b.sProgListing) return "program listing";
    if (a.sRegListing != b.sRegListing) return "registers listing";
    return "none";
}

class KeyedUndo : public cCalcWindowTest {
public:
    // For the table's cases.
    void KeysOf(const char* sz) { Keys(sz); }
    void ToPrgm() { Release(SW_PRGM); }
    void ToRun() { Press(SW_PRGM); }
    cVantel& Calc() { return *m_pCalc; }
    cScriptedPlatform& Platform() { return m_Platform; }
    void KeyProgram(const char* sz)
    {
        ToPrgm();
        Keys(sz);
        ToRun();
    }
    void OpenFile(const char* szName, const char* szText)
    {
        const std::string sPath = (m_Dir / szName).string();
        WriteFileText(sPath, szText);
        m_Platform.AnswerFileDialog(sPath);
        m_pCalc->OnCommand(CMD_OPEN, 0);
    }

protected:
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        m_Dir = fs::temp_directory_path() / ("vantel_keyed_undo_" + std::to_string(getpid()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override
    {
        cCalcWindowTest::TearDown();
        fs::remove_all(m_Dir);
    }
    // The keys as the keyboard gives them to the window.
    void CtrlZ() { TypeKey(Qt::Key_Z, "\x1a", Qt::ControlModifier); }
    void CtrlShiftZ() { TypeKey(Qt::Key_Z, "\x1a", Qt::ControlModifier | Qt::ShiftModifier); }
    void CtrlY() { TypeKey(Qt::Key_Y, "\x19", Qt::ControlModifier); }
    std::string MenuText(unsigned nId)
    {
        cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
        m_pCalc->OnInitMenuPopup(pEdit, 1);
        return pEdit->ItemText(nId);
    }
    fs::path m_Dir;
};

// One case: what is there before, then the steps, each one undo step.
struct sUndoCase {
    const char* szName;
    std::function<void(KeyedUndo&)> fnBefore;
    std::vector<std::function<void(KeyedUndo&)>> aSteps;
    const char* szLastLabel;   // the Edit menu's "Undo ..." after the last step
};

std::function<void(KeyedUndo&)> Keyed(const char* sz)
{
    return [sz](KeyedUndo& t) { t.KeysOf(sz); };
}

const sUndoCase g_aCases[] = {
    {"StackOperations", nullptr,
     {Keyed("4 2"), Keyed("ENTER"), Keyed("7"), Keyed("*"), Keyed("x<>y"), Keyed("Rdn"), Keyed("CHS"),
      Keyed("f ."), Keyed("CLX"), Keyed("1 EEX 5 CHS")},
     "Number Entry"},
    {"RegisterArithmetic", nullptr,
     {Keyed("5"), Keyed("STO 3"), Keyed("2"), Keyed("STO + 3"), Keyed("STO + . 5"), Keyed("RCL 3"),
      Keyed("STO / 3")},
     "STO/ 3"},
    {"Statistics", nullptr,
     {Keyed("3"), Keyed("ENTER"), Keyed("4"), Keyed("Sum+"), Keyed("6"), Keyed("ENTER"), Keyed("8"), Keyed("Sum+"),
      Keyed("f x<>y"), Keyed("f Sum+"), Keyed("f CLX")},
     "ClearSum"},
    {"ModesAndAFailure", [](KeyedUndo& t) { t.KeysOf("2 ENTER"); },
     {Keyed("f SST 4"), Keyed("g EEX"), Keyed("f GSB 3"), Keyed("g CHS"), Keyed("f GTO 2"), Keyed("g CLX"),
      // 1/x of 0 fails and only ends the number: no step of its own.
      Keyed("0 g R/S ENTER")},
     "Number Entry"},
    {"AProgramRunIsOneStep", [](KeyedUndo& t) { t.KeyProgram("g GTO 1 2 * 1 STO + 7 g GSB"); },
     {Keyed("5"), Keyed("GSB 1"), Keyed("GTO . 0 0"), Keyed("R/S"), Keyed("GSB 1")},
     "GSB 1"},
    {"ProgramEditing",
     [](KeyedUndo& t) {
         t.KeyProgram("g GTO 2 x<>y");
         t.ToPrgm();
     },
     {Keyed("STO 5"), Keyed("1 2 . 5"), Keyed("g Sum+"), Keyed("g Sum+"), Keyed("GTO . 0 1"), Keyed("f CHS")},
     "Clear Program"},
    {"ProgramReplacements", [](KeyedUndo& t) { t.KeyProgram("x<>y 3"); },
     {[](KeyedUndo& t) {
          t.Platform().AnswerMessageBox(IDNO);   // "Save current changes in UNTITLED?"
          t.OpenFile("one.txt", "; one\nLBL 1\n  2.5 ; half of five\nRTN\n");
      },
      Keyed("9"),
      [](KeyedUndo& t) { t.Calc().OnCommand(CMD_NEW, 0); },
      [](KeyedUndo& t) { t.OpenFile("two.txt", "LBL 2\nsqrt\n"); },
      [](KeyedUndo& t) {
          QGuiApplication::clipboard()->setText("-12.5e-3");
          t.Calc().OnCommand(CMD_PASTE_X, 0);
      },
      [](KeyedUndo& t) {
          t.Platform().AnswerMessageBox(IDYES);
          t.Calc().OnCommand(CMD_CLEAR_MEMORY, 0);
      }},
     "Clear Memory"},
};

void PrintTo(const sUndoCase& c, std::ostream* pOut) { *pOut << c.szName; }

class UndoCases : public KeyedUndo, public ::testing::WithParamInterface<sUndoCase> {};

TEST_P(UndoCases, UndoingEveryStepGivesTheStartRedoingEveryStepTheEnd)
{
    const sUndoCase& c = GetParam();
    if (c.fnBefore) c.fnBefore(*this);
    m_pCalc->History().Clear();
    const sFields start = FieldsOf(*m_pCalc);
    for (const auto& fnStep : c.aSteps) fnStep(*this);
    const sFields end = FieldsOf(*m_pCalc);
    ASSERT_NE(Diff(start, end), "none");
    EXPECT_EQ(MenuText(CMD_UNDO), std::string("&Undo ") + c.szLastLabel + "\tCtrl+Z");
    EXPECT_EQ(MenuText(CMD_REDO), "&Redo\tCtrl+Shift+Z");

    for (std::size_t k = 0; k < c.aSteps.size(); ++k) CtrlZ();
    EXPECT_EQ(Diff(FieldsOf(*m_pCalc), start), "none");
    EXPECT_EQ(m_pCalc->History().UndoCount(), 0u) << "more steps than were keyed";
    EXPECT_EQ(m_pCalc->History().RedoCount(), c.aSteps.size());
    EXPECT_EQ(MenuText(CMD_REDO).rfind("&Redo ", 0), 0u);

    // Both redo keys.
    for (std::size_t k = 0; k < c.aSteps.size(); ++k) k % 2 ? CtrlY() : CtrlShiftZ();
    EXPECT_EQ(Diff(FieldsOf(*m_pCalc), end), "none");
    EXPECT_EQ(m_pCalc->History().RedoCount(), 0u);
    m_Platform.VerifyAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Calc, UndoCases, ::testing::ValuesIn(g_aCases),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(KeyedUndo, TheMenuNamesWhatItUndoesAndOnlyRealStepsCount)
{
    Keys("1 ENTER 2");
    EXPECT_EQ(MenuText(CMD_UNDO), "&Undo Number Entry\tCtrl+Z");
    Keys("x<>y");
    EXPECT_EQ(MenuText(CMD_UNDO), "&Undo x<>y\tCtrl+Z");
    // A cancelled prefix and a switch changed nothing: no step.
    Keys("f ENTER STO ENTER");
    Tap(SW_STACK);
    EXPECT_EQ(MenuText(CMD_UNDO), "&Undo ENTER\tCtrl+Z");
    const std::size_t nSteps = m_pCalc->History().UndoCount();
    Keys("f ENTER");
    EXPECT_EQ(m_pCalc->History().UndoCount(), nSteps);
    // A stack mistake is what Ctrl+Z takes back, not the program.
    CtrlZ();
    EXPECT_EQ(m_pCalc->m_dX, 1);
    EXPECT_EQ(m_pCalc->m_dY, 2);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "R/S");
    // A new step after an undo forgets the redo.
    Keys("CHS");
    EXPECT_EQ(m_pCalc->History().RedoCount(), 0u);
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_REDO, 0);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Nothing to redo"});
}

TEST_F(KeyedUndo, AHundredAndFiftyStepsGoBackAndTheHistoryStaysBounded)
{
    Keys("7");
    m_pCalc->History().Clear();
    Keys("ENTER");
    const sFields start = FieldsOf(*m_pCalc);
    for (unsigned k = 0; k < 150; ++k) Keys("CHS");
    for (unsigned k = 0; k < 150; ++k) CtrlZ();
    EXPECT_EQ(Diff(FieldsOf(*m_pCalc), start), "none");
    for (unsigned k = 0; k < 400; ++k) Keys("CHS");
    EXPECT_LE(m_pCalc->History().UndoCount() + m_pCalc->History().RedoCount(), cUndoHistory::kMaxSteps);
    EXPECT_GE(m_pCalc->History().UndoCount(), 100u);
}

// Undo brings back a state exactly as it was, whether the program had
// changed included, even when a save came in between.
TEST_F(KeyedUndo, UndoAcrossASavePutsBackThatTheProgramHadChanged)
{
    OpenFile("times3.txt", "3\n*\n");
    KeyProgram("1 +");
    Keys("4");
    Keys("ENTER");
    ASSERT_EQ(m_pCalc->m_bModified, 1u);
    m_pCalc->OnCommand(CMD_SAVE, 0);   // the same file, the same program
    ASSERT_EQ(m_pCalc->m_bModified, 0u);
    Keys("5");
    Keys("+");
    CtrlZ();   // the + and the 5 keyed after the save
    CtrlZ();
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    CtrlZ();   // ENTER, keyed before the save
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 4);
}

TEST_F(KeyedUndo, NothingIsUndoneWhileAProgramRuns)
{
    // LBL 1, 1, STO + 0, GTO 1: counts in R0 until halted.
    Release(SW_PRGM);
    Keys("GTO . 0 0 g GTO 1 1 STO + 0 GTO 1");
    Press(SW_PRGM);
    Keys("5 ENTER");
    const std::size_t nSteps = m_pCalc->History().UndoCount();
    std::size_t nRedoDuring = 99;
    unsigned bRunningAtUndo = 0;
    QTimer::singleShot(50, [&] {
        bRunningAtUndo = m_pCalc->m_bRunning;
        CtrlZ();
        nRedoDuring = m_pCalc->History().RedoCount();
        // A calculator key halts it, as the user would.
        QTimer::singleShot(20, [&] { TypeKey(Qt::Key_8, "8"); });
    });
    Keys("GSB 1");
    ASSERT_EQ(bRunningAtUndo, 1u);
    EXPECT_EQ(nRedoDuring, 0u);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_GT(m_pCalc->m_adReg[0], 0);
    // The run is the one new step, and Undo takes all of it back.
    EXPECT_EQ(m_pCalc->History().UndoCount(), nSteps + 1);
    EXPECT_EQ(MenuText(CMD_UNDO), "&Undo GSB 1\tCtrl+Z");
    CtrlZ();
    EXPECT_EQ(m_pCalc->m_adReg[0], 0);
    EXPECT_EQ(m_pCalc->m_dX, 5);
}

TEST_F(KeyedUndo, TheHistoryIsKeptWithTheMemory)
{
    Keys("3 ENTER 4 +");
    Release(SW_PRGM);
    Keys("x<>y STO 2");
    Keys("f CHS");   // CLEAR PRGM
    Press(SW_PRGM);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    ASSERT_EQ(m_pCalc->m_hWnd, nullptr);
    const std::string sHistory = ReadFileText(std::string(std::getenv("XDG_STATE_HOME")) + "/vantel/history.txt");
    EXPECT_EQ(sHistory.rfind("vantel-history 1\n", 0), 0u);
    delete m_pCalc;
    ResetQuit();
    m_pCalc = new cVantel;
    ASSERT_EQ(m_pCalc->Create(), 1u);
    QApplication::processEvents();
    // The program CLEAR PRGM took is back after the restart, then the sum.
    EXPECT_EQ(MenuText(CMD_UNDO), "&Undo Clear Program\tCtrl+Z");
    CtrlZ();
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
    EXPECT_STREQ(m_pCalc->m_aProgLine[2].szMnemonic, "STO");
    CtrlZ();
    CtrlZ();
    EXPECT_EQ(m_pCalc->m_dX, 7);
    CtrlZ();
    EXPECT_EQ(m_pCalc->m_dX, 4);
    EXPECT_EQ(m_pCalc->m_dY, 3);
}

}  // namespace
