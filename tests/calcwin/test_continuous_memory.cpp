// The calculator's memory between sessions: kept on the way out, found again
// at the next start, and a damaged file set aside without harm. Each test
// runs in an empty state folder of its own (tests/support/test_main.cpp).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "support/comma_locale.h"
#include "support/file_text.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/statusbar.h"
#include "wintk/menu.h"
#include "support/modal_dialog.h"

namespace {

namespace fs = std::filesystem;

// Everything the user finds again, compared bit for bit.
struct sSeen {
    std::vector<std::uint64_t> aNumbers;   // X, Y, Z, T, LASTx, registers 0..29
    std::vector<unsigned> aModes;          // display mode, digits, angle, stack lift, line, modified, latin-1
    std::string sFileName, sStackTexts, sDisplay, sProgListing, sRegListing, sStatus;
    std::vector<std::string> aLines;       // each program line's record

    bool operator==(const sSeen&) const = default;
};

// The first difference, for the failure message.
std::string Difference(const sSeen& a, const sSeen& b)
{
    // The index follows the order in which Seen fills the vector: 0 to 4 are X, Y, Z, T and LASTx,
    // and the registers follow, so "number 8" means register 3. The callers pass the state they
    // found as a and the expected one as b, and messages with two values print them in that order.
    for (std::size_t i = 0; i < a.aNumbers.size() && i < b.aNumbers.size(); ++i)
        if (a.aNumbers[i] != b.aNumbers[i]) return "number " + std::to_string(i);
    for (std::size_t i = 0; i < a.aModes.size() && i < b.aModes.size(); ++i)
        if (a.aModes[i] != b.aModes[i])
            return "mode " + std::to_string(i) + ": " + std::to_string(a.aModes[i]) + " / " + std::to_string(b.aModes[i]);
    for (std::size_t i = 0; i < a.aLines.size() && i < b.aLines.size(); ++i)
        if (a.aLines[i] != b.aLines[i]) return "line " + std::to_string(i) + ": " + a.aLines[i] + " / " + b.aLines[i];
    if (a.sFileName != b.sFileName) return "file " + a.sFileName + " / " + b.sFileName;
    if (a.sStackTexts != b.sStackTexts) return "texts " + a.sStackTexts + " / " + b.sStackTexts;
    if (a.sDisplay != b.sDisplay) return "display " + a.sDisplay + " / " + b.sDisplay;
    if (a.sStatus != b.sStatus) return "status " + a.sStatus + " / " + b.sStatus;
    if (a.sRegListing != b.sRegListing) return "registers listing\n" + a.sRegListing + "/\n" + b.sRegListing;
    // By now the compared line records have agreed, so what differs is text they do not carry,
    // such as a comment. The listings can be very long, so the message leaves them out.
    if (a.sProgListing != b.sProgListing) return "program listing";
    return "none";
}

// Reads the members as they stand and renders nothing. After a direct write to m_dX or m_adReg the
// display, stack texts and register listing still show the old values, unless the caller has them
// redrawn before it takes the snapshot.
sSeen Seen(cVantel& c)
{
    sSeen s;
    for (double d : {c.m_dX, c.m_dY, c.m_dZ, c.m_dT, c.m_dLastX}) s.aNumbers.push_back(DoubleBits(d));
    for (double d : c.m_adReg) s.aNumbers.push_back(DoubleBits(d));
    s.aModes = {c.m_nDispMode, c.m_nDigits, c.m_nAngleMode, c.m_bStackLift, c.m_nCurLine, c.m_bModified,
                c.m_bLatin1File};
    s.sFileName = c.m_szFileName;
    // The bars keep neighbouring texts apart: without them "1" next to "23" would compare equal to
    // "12" next to "3".
    s.sStackTexts = std::string(c.m_szX) + "|" + c.m_szY + "|" + c.m_szZ + "|" + c.m_szT;
    s.sDisplay = c.m_szDisplay;
    s.sProgListing = EditBoxText(c.m_pProgList);
    s.sRegListing = EditBoxText(c.m_pRegList);
    char szStatus[300];
    c.m_pStatusBar->GetText(0, szStatus, sizeof szStatus);
    s.sStatus = szStatus;
    for (const ProgLine& r : c.m_aProgLine) {
        // The handler goes into the record as the first machine word of its stored pointer. Such a
        // value means something only within one process, which is enough because both sessions of
        // a test run in the same one.
        const std::uintptr_t* pHandler = reinterpret_cast<const std::uintptr_t*>(&r.pfnHandler);
        s.aLines.push_back(std::to_string(pHandler[0]) + " " + std::to_string(r.nOperand) + " " + r.szMnemonic +
                           " " + r.szOperand + " " + std::to_string(r.nListLine));
    }
    return s;
}

// XDG_STATE_HOME has to be set by the time this is called, since a std::string cannot be built
// from a null pointer. It is read anew at each call, so the path follows the variable's current
// value.
std::string StateDir() { return std::string(std::getenv("XDG_STATE_HOME")) + "/vantel"; }
std::string MemoryFile() { return StateDir() + "/memory.txt"; }

// The helpers replace m_pCalc with a new object, so a reference or pointer taken from the old
// calculator is dead after them. Tests therefore compare sSeen copies. An exit with m_bModified
// set asks about saving, and the answer has to be queued before the helper is called.
class Memory : public cCalcWindowTest {
protected:
    // Leaves by File > Exit, then starts a new calculator as the next session would.
    void ExitAndStart()
    {
        m_pCalc->OnCommand(CMD_EXIT, 0);
        // The exit clears m_hWnd but leaves the object itself, which Start deletes. A failed
        // ASSERT returns from this helper only, so the calling test still runs on, with the old
        // calculator.
        ASSERT_EQ(m_pCalc->m_hWnd, nullptr) << "the window stayed open";
        Start();
    }
    // A new session without the old one leaving through an exit.
    void Start()
    {
        // After an exit there is no window left to destroy. When one is still open, tests that
        // have just planted a memory file depend on Destroy leaving that file as it is.
        if (m_pCalc->m_hWnd) m_pCalc->Destroy();
        delete m_pCalc;
        // An exit posts a quit. It is reset here so that the request does not carry over into the
        // new session.
        ResetQuit();
        m_pCalc = new cVantel;
        ASSERT_EQ(m_pCalc->Create(), 1u);
        QApplication::processEvents();
    }
    // Sets the memory box in the options dialog and presses OK.
    void ChooseKeepMemory(bool bKeep)
    {
        // The handler has to be in place before the command, because OnCommand returns only after
        // the modal dialog has closed. The controls are found by object names that are numbers:
        // "1037" is the memory box and "1" is OK.
        OnModal([bKeep](QDialog* p) {
            auto* pBox = p->findChild<QAbstractButton*>("1037");
            ASSERT_NE(pBox, nullptr);
            EXPECT_EQ(pBox->text().toStdString(), "Keep memory between sessions");
            pBox->setChecked(bKeep);
            p->findChild<QAbstractButton*>("1")->click();
        });
        m_pCalc->OnCommand(CMD_OPTIONS, 0);
    }
};

// A 98-line program with comments, a blank line and a rejected line.
std::string LongProgram()
{
    // The same k % 10 picks the entry and fills its %u, so k = 11 gives "STO .1 ; keep it" and k =
    // 10 gives "LBL 0". Entries without a %u ignore the extra argument.
    const char* const aszLines[] = {"LBL %u", "STO .%u ; keep it", "RCL %u", "x<>y", "2.5e-3",
                                    "  GSB %u   ; call", "GTO i", "-7", "FIX %u", "sqrt"};
    std::string s = "; a long program\n\n";
    // 98 instructions fill program memory exactly; the ProgramOverflow case below shows that 99 do
    // not fit. The section comments come after instructions 20, 40, 60 and 80, and the line to be
    // rejected comes after instruction 50.
    for (unsigned k = 1; k <= 98; ++k) {
        char sz[64];
        std::snprintf(sz, sizeof sz, aszLines[k % 10], k % 10);
        s += sz;
        s += "\n";
        if (k % 20 == 0) s += "   ; section " + std::to_string(k / 20) + "\n";
        if (k == 50) s += "sto 5 ; not an instruction\n";
    }
    return s;
}

struct sStateCase {
    const char* szName;
    // Runs on a newly started calculator and may queue message box answers. Each one has to be
    // used up by the end of the test, because VerifyAllAnswersUsed is the last check.
    std::function<void(cVantel&, cScriptedPlatform&)> fnSet;
};

class MemoryStates : public Memory, public ::testing::WithParamInterface<sStateCase> {};

TEST_P(MemoryStates, ComeBackAtTheNextStartWithEveryFieldEqual)
{
    GetParam().fnSet(*m_pCalc, m_Platform);
    m_pCalc->PaintDisplay();   // as after every key
    const sSeen before = Seen(*m_pCalc);
    // Queued only when the question will come, as an unused answer would fail the last check.
    // Answering No does not clear the flag for the next session: m_bModified is part of aModes and
    // has to come back as 1.
    if (m_pCalc->m_bModified) m_Platform.AnswerMessageBox(IDNO);   // "Save current changes ...?"
    ExitAndStart();
    EXPECT_EQ(Difference(Seen(*m_pCalc), before), "none") << GetParam().szName;
    m_Platform.VerifyAllAnswersUsed();
}

const sStateCase g_aStates[] = {
    {"start", [](cVantel&, cScriptedPlatform&) {}},
    {"extremes",
     [](cVantel& c, cScriptedPlatform&) {
         c.OpSci(7);
         c.OpRad(0);
         c.m_dX = 9.999999999e+99;
         c.m_dY = -9.999999999e+99;
         c.m_dZ = 1e-99;
         c.m_dT = -0.0;
         c.m_dLastX = 0.1;
         const double ad[] = {1.0 / 3, -0.0, 9.999999999e+99, 1e-99, 123456789.0123, 0.1 + 0.2};
         // Odd registers get the opposite sign: register 0 is 1/3, register 3 is -1e-99, and
         // register 1 is -(-0.0), which is +0. The negative zero is therefore tested by T. The sum
         // 0.1 + 0.2 needs 17 significant digits to come back with the same bits.
         for (unsigned k = 0; k < REG_COUNT; ++k) c.m_adReg[k] = k % 2 ? -ad[k % 6] : ad[k % 6];
         c.OpSci(7);   // renders the stack texts
         // The registers were written directly, past the keys that would update the listing. Its
         // lines are rewritten here because Seen compares the listing's text too.
         for (unsigned k = 0; k <= REG_LIST_LASTX; ++k) c.RewriteRegLine(k);
         c.m_bStackLift = 0;
     }},
    {"long program",
     [](cVantel& c, cScriptedPlatform& rPlatform) {
         // The message box comes up inside LoadProgramText, so its answer has to be waiting
         // beforehand. The load still returns 1 although one line is rejected.
         rPlatform.AnswerMessageBox(IDOK);   // the rejected line
         const std::string s = LongProgram();
         ASSERT_EQ(c.LoadProgramText(s.data(), s.size()), 1u);
         std::snprintf(c.m_szFileName, sizeof c.m_szFileName, "/tmp/Pr\xC3\xB6gramme/a b.txt");
         // The name and both flags are set after the load, so nothing the load does to them can
         // change the state under test.
         c.m_bModified = 1;
         c.m_bLatin1File = 1;
         c.UpdateFileNameStatus();
         c.GotoLine(57);
         c.OpEng(3);
         c.OpGrd(0);
         for (unsigned k = 0; k <= REG_LIST_LASTX; ++k) c.RewriteRegLine(k);
     }},
    {"line ends in the file name",
     [](cVantel& c, cScriptedPlatform&) {
         // The name holds a real carriage return, a real line feed and, from the doubled
         // backslash, a backslash followed by the letter r. That last pair must come back as two
         // characters and not turn into a carriage return.
         std::snprintf(c.m_szFileName, sizeof c.m_szFileName, "/tmp/a\rb\nc\\r.txt");
         c.UpdateFileNameStatus();
     }},
};

// "long program" is LongProgram.
std::string StateCaseName(const std::string& s)
{
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterised test,
    // so blanks are dropped and the letter after each is raised: "line ends in the file name"
    // becomes LineEndsInTheFileName.
    std::string sName;
    bool bUpper = true;
    for (char ch : s) {
        if (ch == ' ') {
            bUpper = true;
            continue;
        }
        sName += bUpper ? (char)std::toupper((unsigned char)ch) : ch;
        bUpper = false;
    }
    return sName;
}

INSTANTIATE_TEST_SUITE_P(Calc, MemoryStates, ::testing::ValuesIn(g_aStates),
                         [](const auto& info) { return StateCaseName(info.param.szName); });

TEST_F(Memory, KeyedWorkIsKeptAsPlainVersionedText)
{
    // 2 ENTER 3 + leaves 5 in X, and keying 1.5 lifts it to Y. STO . 3 stores 1.5 in register 13,
    // and 1/x leaves 0.666... in X and 1.5 in LASTx. The lines looked for below follow from these
    // values.
    Keys("2 ENTER 3 + 1 . 5 STO . 3 g R/S");   // g R/S is 1/x
    ASSERT_DOUBLE_EQ(m_pCalc->m_dX, 1 / 1.5);
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    // A file name's line ends stay inside its line.
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "/tmp/a\rb\nc\\r.txt");
    m_Platform.AnswerMessageBox(IDNO);   // keyed, so it asks to save first
    m_pCalc->OnCommand(CMD_EXIT, 0);
    const std::string sText = ReadFileText(MemoryFile());
    EXPECT_NE(sText.find("\nfile /tmp/a\\rb\\nc\\\\r.txt\n"), std::string::npos) << sText.substr(0, 400);
    EXPECT_EQ(sText.find('\r'), std::string::npos) << "a carriage return in the file";
    // With position 0, rfind can match only at the very beginning, so this checks that the text
    // starts with the version line followed by X and Y.
    EXPECT_EQ(sText.rfind("vantel-memory 1\nx 0.6666666666666666\ny 5\n", 0), 0u) << sText;
    EXPECT_NE(sText.find("\nlastx 1.5\n"), std::string::npos);
    EXPECT_NE(sText.find("\nreg 13 1.5\n"), std::string::npos);
    EXPECT_NE(sText.find("\ndisplay FIX 2\nangle DEG\n"), std::string::npos);
    EXPECT_NE(sText.find("\nprogram 98\nx<>y\nR/S\n"), std::string::npos);
    // After the program, the tape of the keyed operations, then the end.
    const std::string sTail = "\nR/S\ntape 4\n2 ENTER\n3 +   5.00\n1.5 STO .3   1.50\n1/x   0.67\nend\n";
    // The sizes are unsigned: if the text were shorter than the tail, the subtraction below would
    // wrap round and substr would throw.
    ASSERT_GE(sText.size(), sTail.size());
    // The tape has four entries, all keyed in Run mode. The x<>y keyed in program mode went into
    // the program and is not among them.
    EXPECT_EQ(sText.substr(sText.size() - sTail.size()), sTail);
}

TEST_F(Memory, NumbersAreReadBackWhateverTheLocale)
{
    cCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma locale";
    m_pCalc->m_dX = 0.1;
    m_pCalc->m_dY = -1.2345678901e+25;
    m_pCalc->m_adReg[0] = 2.5;
    const sSeen before = Seen(*m_pCalc);
    ExitAndStart();
    // Only the numbers are compared, since the direct writes above left the display and the
    // register listing unrendered. The comma locale stays in force until the test ends, so it
    // covers both the writing and the reading.
    EXPECT_EQ(Seen(*m_pCalc).aNumbers, before.aNumbers);
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 0.1\ny -1.2345678901e+25\n"), std::string::npos);
}

TEST_F(Memory, EveryWayOutKeepsIt)
{
    // The title bar's close button.
    m_pCalc->m_dX = 11;
    m_pCalc->m_hWnd->window()->close();
    // The file is read before the next Start, so it is the closing itself that must have written
    // it.
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 11\n"), std::string::npos);
    Start();
    EXPECT_EQ(m_pCalc->m_dX, 11);
    // Ctrl+E from the keyboard.
    m_pCalc->m_dX = 12;
    TypeKey(Qt::Key_E, "\x05", Qt::ControlModifier);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 12\n"), std::string::npos);
    Start();
    // The application quitting with the window still open (the session ends).
    m_pCalc->m_dX = 13;
    // No event loop is ending here, so the signal is invoked by name, which runs the slots
    // connected to it. The window stays open and the following Start destroys it.
    QMetaObject::invokeMethod(qApp, "aboutToQuit");
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 13\n"), std::string::npos);
}

TEST_F(Memory, AWriteFailureIsSaidAndTheExitStillHappens)
{
    // A file where the folder has to be.
    fs::remove_all(StateDir());
    // With an ordinary file at the folder's path, memory.txt cannot be created below it.
    WriteFileText(StateDir(), "in the way");
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0].rfind("Could not keep the calculator's memory in\n " + MemoryFile(), 0), 0u)
        << m_Platform.Messages()[0];
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_EQ(QuitPosted(), 1u);
    EXPECT_EQ(ReadFileText(StateDir()), "in the way");
}

TEST_F(Memory, WithTheBoxOffNothingIsWrittenOrRead)
{
    m_pCalc->m_dX = 5;
    // Proves first that keeping works, and leaves a memory file behind for the switched-off box to
    // remove.
    ExitAndStart();
    ASSERT_EQ(m_pCalc->m_dX, 5);
    ChooseKeepMemory(false);
    // Not keeping forgets what was kept; the choice itself is stored.
    EXPECT_FALSE(fs::exists(MemoryFile()));
    EXPECT_EQ(ReadFileText(StateDir() + "/settings.txt"), "keep-memory 0\nzoom 100\n");
    m_pCalc->m_dX = 6;
    ExitAndStart();
    EXPECT_FALSE(fs::exists(MemoryFile()));
    EXPECT_EQ(m_pCalc->m_dX, 0);
    // A memory file that is there is not read either.
    WriteFileText(MemoryFile(), "vantel-memory 1\nnot read at all\n");
    Start();
    EXPECT_EQ(m_pCalc->m_dX, 0);
    // The planted file has a valid first line and a bad second one. Had it been read, it would
    // have been set aside as damaged and would no longer be at this path.
    EXPECT_TRUE(fs::exists(MemoryFile()));
    // The box shows the stored choice; on again, the next exit keeps the memory.
    OnModal([](QDialog* p) {
        EXPECT_FALSE(p->findChild<QAbstractButton*>("1037")->isChecked());
        p->findChild<QAbstractButton*>("2")->click();
    });
    m_pCalc->OnCommand(CMD_OPTIONS, 0);
    ChooseKeepMemory(true);
    m_pCalc->m_dX = 7;
    ExitAndStart();
    EXPECT_EQ(m_pCalc->m_dX, 7);
}

TEST_F(Memory, ClearMemoryGoesBackToTheFirstStart)
{
    // Taken before any key, this is the state that Clear Memory has to bring back, with the
    // listings, modes and file name included.
    const sSeen fresh = Seen(*m_pCalc);
    Keys("4 ENTER 5 STO 7 f SST 5");   // f SST is FIX
    m_pCalc->OpRad(0);
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    // The keyed program line sets the modified flag, so the exit asks about saving. The flag
    // survives into the next session, where Clear Memory asks as well: the first answer there is
    // No, the second Yes.
    m_Platform.AnswerMessageBox(IDNO);
    ExitAndStart();
    ASSERT_EQ(m_pCalc->m_adReg[7], 5);
    m_Platform.AnswerMessageBox(IDNO);
    m_pCalc->OnCommand(CMD_CLEAR_MEMORY, 0);
    EXPECT_EQ(m_pCalc->m_adReg[7], 5);   // No changes nothing
    m_Platform.AnswerMessageBox(IDYES);
    ASSERT_NE(m_pCalc->GetMenu()->Activate(CMD_CLEAR_MEMORY), 0u);
    EXPECT_EQ(Difference(Seen(*m_pCalc), fresh), "none");
    // What is kept from now on is the cleared memory.
    m_pCalc->SaveIfDue();
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nreg 7 0\n"), std::string::npos);
    // Clear Memory is a step like any other: Undo takes all of it back.
    m_pCalc->OnCommand(CMD_UNDO, 0);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
    EXPECT_EQ(m_pCalc->m_adReg[7], 5);
    EXPECT_EQ(m_pCalc->m_nDigits, 5u);
    m_Platform.VerifyAllAnswersUsed();
    // Undo has brought the keyed program back, and all queued answers are spent. Clearing the flag
    // keeps a later close from asking about saving.
    m_pCalc->m_bModified = 0;
}

// ---- a damaged or foreign memory file ---------------------------------------

struct sDamage {
    const char* szName;
    std::function<std::string(const std::string&)> fnDamage;   // from a good file
    const char* szReason;
};

std::string Replace(std::string s, const std::string& sOld, const std::string& sNew)
{
    // A text that is not found yields a marker, which the test's "<fixture" check catches.
    // Otherwise a changed file format would leave the file undamaged without notice. Only the
    // first occurrence is replaced.
    std::size_t n = s.find(sOld);
    return n == std::string::npos ? "<fixture: no " + sOld + ">" : s.replace(n, sOld.size(), sNew);
}

std::string WithProgram(const std::string& sGood, unsigned nLines, const std::string& sLine = "x<>y")
{
    // Everything from the program on is cut, the tape included, and rebuilt with a count that
    // matches the lines written. The size of the program is then the one thing wrong: 99 lines of
    // x<>y are one too many.
    std::size_t n = sGood.find("\nprogram ");
    std::string s = sGood.substr(0, n) + "\nprogram " + std::to_string(nLines) + "\n";
    for (unsigned k = 0; k < nLines; ++k) s += sLine + "\n";
    return s + "end\n";
}

class DamagedMemory : public Memory, public ::testing::WithParamInterface<sDamage> {};

TEST_P(DamagedMemory, StartsCleanSaysSoOnceAndKeepsTheFileAside)
{
    const sSeen fresh = Seen(*m_pCalc);
    // The damage cases search for these values in the file, as "x 42" and "reg 3 3", so the two
    // have to change together with them.
    m_pCalc->m_dX = 42;
    m_pCalc->m_adReg[3] = 3;
    ExitAndStart();
    ASSERT_EQ(m_pCalc->m_dX, 42);
    const std::string sBad = GetParam().fnDamage(ReadFileText(MemoryFile()));
    ASSERT_EQ(sBad.find("<fixture"), std::string::npos) << sBad.substr(0, 60);
    WriteFileText(MemoryFile(), sBad);

    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDOK);
    // Start and not ExitAndStart: an exit would write a good memory file over the damaged one.
    Start();
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    const std::string sMessage = m_Platform.Messages()[0];
    EXPECT_EQ(sMessage.rfind("The calculator's memory from the last session could not be read\n(", 0), 0u) << sMessage;
    EXPECT_NE(sMessage.find(GetParam().szReason), std::string::npos) << sMessage;
    EXPECT_NE(sMessage.find("The file is kept as\n " + MemoryFile() + ".bad"), std::string::npos) << sMessage;
    // X and register 3 stand before the program in the file, so a loader that took values over as
    // it read would leave 42 and 3 behind when a later line fails.
    EXPECT_EQ(Difference(Seen(*m_pCalc), fresh), "none") << "half loaded";
    EXPECT_FALSE(fs::exists(MemoryFile()));
    EXPECT_EQ(ReadFileText(MemoryFile() + ".bad"), sBad);

    // Once: the next start is a clean one without a word.
    m_Platform.ClearCalls();
    Start();
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_EQ(Difference(Seen(*m_pCalc), fresh), "none");
}

// TooLong adds its text after the end line yet expects "too long", so the size has to be checked
// before the content. NulByte gives the length 7 because a string built without it would stop at
// the zero byte, and its literal is split because "\02" would be read as one octal escape.
const sDamage g_aDamage[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "cut short"},
    {"Foreign", [](const std::string&) { return std::string("[General]\nx=1\n"); }, "not a memory file"},
    {"OtherVersion", [](const std::string& s) { return Replace(s, "vantel-memory 1", "vantel-memory 2"); },
     "another version"},
    {"CommaNumber", [](const std::string& s) { return Replace(s, "\nx 42\n", "\nx 42,5\n"); }, "bad x line"},
    {"WordForNumber", [](const std::string& s) { return Replace(s, "\nreg 3 3\n", "\nreg 3 three\n"); },
     "bad register line"},
    {"MissingRegister", [](const std::string& s) { return Replace(s, "\nreg 3 3\n", "\n"); }, "bad register line"},
    {"DigitsOutOfRange", [](const std::string& s) { return Replace(s, "display FIX 2", "display FIX 12"); },
     "bad display line"},
    {"LineOutOfRange", [](const std::string& s) { return Replace(s, "\nline 0\n", "\nline 99\n"); }, "bad line line"},
    {"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "cut short"},
    {"LastLineEndMissing", [](const std::string& s) { return s.substr(0, s.size() - 1); }, "cut short"},
    {"TextAfterTheEnd", [](const std::string& s) { return s + "x 1\n"; }, "text after its end"},
    {"TooLong", [](const std::string& s) { return s + std::string(1 << 20, ';'); }, "too long"},
    {"NulByte", [](const std::string& s) { return Replace(s, "\nx 42\n", std::string("\nx 4\0" "2\n", 7)); },
     "not text"},
    {"ProgramOverflow", [](const std::string& s) { return WithProgram(s, 99); }, "does not fit program memory"},
    // Comments beyond what the listing can hold, in a file short of the size limit.
    {"ListingOverflow", [](const std::string& s) { return WithProgram(s, 6000, "; " + std::string(90, 'c')); },
     "does not fit program memory"},
    // 5147 comment lines list in 499263 characters; the 98 R/S lines that fill
    // the empty memory take the listing past 500000.
    {"ListingOverflowByTheRunStopFill",
     [](const std::string& s) { return WithProgram(s, 5147, "; " + std::string(90, 'c')); },
     "does not fit program memory"},
    {"FewerProgramLinesThanSaid", [](const std::string& s) { return Replace(s, "\nprogram 98\n", "\nprogram 99\n"); },
     "cut short"},
};

INSTANTIATE_TEST_SUITE_P(Calc, DamagedMemory, ::testing::ValuesIn(g_aDamage),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(Memory, AnUnreadableFileCountsAsDamaged)
{
    // A folder cannot be read as text, but it can be renamed, so it is set aside under the .bad
    // name like a damaged file.
    fs::create_directories(MemoryFile());   // a folder where the file should be
    m_Platform.AnswerMessageBox(IDOK);
    Start();
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_directory(MemoryFile() + ".bad"));
    EXPECT_EQ(m_pCalc->m_dX, 0);
}

}  // namespace
