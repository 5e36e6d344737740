// View > Tape: the lines the tape lists for keyed sequences and program
// runs, its Copy, Save As and Clear, its 1,000 lines, and its place in the
// calculator's memory between sessions.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "program/calcstate.h"
#include "support/file_text.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/menu.h"

namespace {

namespace fs = std::filesystem;

// The tape's lines as its window lists them.
std::vector<std::string> Listed(cEditBox* pBox)
{
    std::vector<std::string> a;
    const std::string s = EditBoxText(pBox);
    std::size_t nStart = 0;
    // The window's text is cut at each "\r\n". A last line without a line end is still taken, and
    // one with it adds no empty line, as nStart then equals the size and the loop ends. An empty
    // window gives an empty vector, which the tests compare with an empty list.
    while (nStart < s.size()) {
        std::size_t nEnd = s.find("\r\n", nStart);
        a.push_back(s.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos) break;
        nStart = nEnd + 2;
    }
    return a;
}

// Keys in the fixture's notation and the lines they must leave, in order. The expected results
// count on FIX 2 and X = 0, which the loop over the table sets up before each case.
struct sTapeCase {
    const char* szKeys;
    std::vector<std::string> aLines;
};

// A number keyed in has no line of its own: it opens the line of the operation that ends it, so 1
// 2 CHS ENTER gives "-12 ENTER", and 4 / then gives "4 /  -3.00". ENTER lines carry no result. An
// empty list means that the keys may leave no line at all.
const sTapeCase g_aTapeCases[] = {
    {"2 ENTER 3 +", {"2 ENTER", "3 +   5.00"}},
    {"2 ENTER 3 -", {"2 ENTER", "3 -  -1.00"}},
    {"1 2 CHS ENTER 4 /", {"-12 ENTER", "4 /  -3.00"}},
    {"1 . 5 EEX 3 ENTER", {"1.5e+03 ENTER"}},
    {"5 STO 1 RCL 1 *", {"5 STO 1   5.00", "RCL 1   5.00", "*   25.00"}},
    {"5 STO + . 3", {"5 STO+ .3   5.00"}},
    {"9 f 2 g 2", {"9 sqrt   3.00", "x^2   9.00"}},
    {"f SST 4 2 ENTER g 0", {"FIX 4   0.0000", "2 ENTER", "SetG   Error: bad graph"}},
    {"0 g R/S", {"0 1/x   Error: divide by 0"}},
    // The key after an error only takes the error away.
    {"0 g R/S 5 ENTER", {"0 1/x   Error: divide by 0", "ENTER"}},
    {"4 f R/S", {"4 PAUSE   4.00"}},
    {"3 STO f ENTER 7 g ENTER", {}},
    {"GTO 5", {"GTO 5   Error: no such label"}},
    {"GTO . 4 2", {"GTO.42   0.00"}},
};

}  // namespace

class Tape : public cCalcWindowTest {
protected:
    // Looked up at each call, not kept, since a test may delete the calculator and create another.
    cEditBox* Box() const { return m_pCalc->m_pTapeList; }
    // For a hidden tape only: the command toggles, so a second call would hide the window and fail
    // here. A failed ASSERT leaves just this helper, and the test goes on.
    void ShowTape()
    {
        ASSERT_NE(m_pCalc->GetMenu()->Activate(CMD_TAPE), 0u);
        ASSERT_TRUE(Box()->m_bVisible);
    }
    // Program mode, the keys, run mode again.
    void KeyProgram(const char* szKeys)
    {
        Release(SW_PRGM);
        Keys(szKeys);
        Press(SW_PRGM);
    }
};

TEST_F(Tape, ListsEveryCompletedOperationAsTheKeystrokeLineNamesIt)
{
    ShowTape();
    for (const sTapeCase& c : g_aTapeCases) {
        m_pCalc->OnCommand(CMD_CLEAR_TAPE, 0);
        Keys("f SST 2 CLX");   // FIX 2 and X = 0 for every case
        // The set-up keys are operations too and leave lines, which must go before the case's own
        // keys.
        m_pCalc->OnCommand(CMD_CLEAR_TAPE, 0);
        Keys(c.szKeys);
        // Done before the comparison, so this key must add no line of its own. An error left
        // standing would swallow the f of the next case's set-up.
        if (std::string(m_pCalc->m_szKeystrokes) == "EWFDK") Tap(K_CLX);   // takes the error away
        EXPECT_EQ(Listed(Box()), c.aLines) << c.szKeys;
    }
}

TEST_F(Tape, AProgramRunIsOneLineWithItsResultAndProgramModeAddsNone)
{
    ShowTape();
    KeyProgram("g 2 R/S");   // x^2, R/S
    EXPECT_EQ(Listed(Box()), std::vector<std::string>{});
    Keys("GTO . 0 0 3 R/S");
    Keys("GTO . 0 0 SST SST");
    Keys("g GTO 0");   // LBL 0 keyed in run mode only marks
    EXPECT_EQ(Listed(Box()), (std::vector<std::string>{"GTO.0   0.00", "3 R/S   9.00", "GTO.0   9.00",
                                                       "SST   81.00", "SST   81.00", "LBL 0   81.00"}));
    // A run that ends on an error shows the error text.
    m_pCalc->OnCommand(CMD_CLEAR_TAPE, 0);
    // X still holds 81 from the steps above. The program has no label 9, so the run ends on its
    // GTO.
    KeyProgram("GTO . 0 0 GTO 9");
    Keys("GTO . 0 0 R/S");
    EXPECT_EQ(Listed(Box()), (std::vector<std::string>{"GTO.0   81.00", "R/S   Error: no such label"}));
}

TEST_F(Tape, CopyPutsEveryLineOrTheSelectionOnTheClipboard)
{
    ShowTape();
    Keys("2 ENTER 3 +");
    QClipboard* pClip = QGuiApplication::clipboard();
    // Other text first, so that a copy that did nothing can't pass.
    pClip->setText("something else");
    ASSERT_NE(m_pCalc->GetMenu()->Activate(CMD_COPY_TAPE), 0u);
    // The clipboard gets "\n" where the window has "\r\n", and the whole tape ends with a line
    // end, unlike the selection below.
    EXPECT_EQ(pClip->text().toStdString(), "2 ENTER\n3 +   5.00\n");
    // The second line selected: only it.
    auto* pEdit = Box()->m_hWnd->findChild<QPlainTextEdit*>();
    // The window handle may be the edit widget itself and not a parent of it.
    if (!pEdit) pEdit = qobject_cast<QPlainTextEdit*>(Box()->m_hWnd);
    ASSERT_NE(pEdit, nullptr);
    QTextCursor cursor = pEdit->textCursor();
    // A line break counts as one position: "2 ENTER" takes 0 to 6 and its break 7, so the second
    // line starts at 8 and its 10 characters end at 18.
    cursor.setPosition(8);
    cursor.setPosition(18, QTextCursor::KeepAnchor);
    pEdit->setTextCursor(cursor);
    m_pCalc->OnCommand(CMD_COPY_TAPE, 0);
    EXPECT_EQ(pClip->text().toStdString(), "3 +   5.00");
}

TEST_F(Tape, SaveAsWritesTheLinesAndClearEmptiesTheTape)
{
    // The tape is not shown yet: lines are kept whether or not its window is open.
    Keys("2 ENTER 3 *");
    const fs::path path = fs::temp_directory_path() / ("vantel-tape-" + std::to_string(::getpid()) + ".txt");
    m_Platform.AnswerFileDialog(path.string());
    ASSERT_NE(m_pCalc->GetMenu()->Activate(CMD_SAVE_TAPE), 0u);
    EXPECT_EQ(ReadFileText(path.string()), "2 ENTER\n3 *   6.00\n");
    fs::remove(path);
    // A folder that is not there is told, not passed over.
    m_Platform.AnswerFileDialog("/nonexistent-folder/tape.txt");
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_SAVE_TAPE, 0);
    // One box in all, so the first save, which succeeded, showed none.
    ASSERT_EQ(m_Platform.Calls("MessageBox").size(), 1u);
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].sText, "Could not write the file:\n /nonexistent-folder/tape.txt");
    ShowTape();
    ASSERT_NE(m_pCalc->GetMenu()->Activate(CMD_CLEAR_TAPE), 0u);
    EXPECT_EQ(EditBoxText(Box()), "");
    m_Platform.VerifyAllAnswersUsed();
}

TEST_F(Tape, KeepsTheLastThousandLines)
{
    ShowTape();
    // 1003 CLX lines and "1 ENTER" make 1004, so the oldest four must go, from the window and from
    // m_aTapeLines alike. The digit alone adds no line.
    for (unsigned k = 1; k <= 1003; ++k) Tap(K_CLX);
    Tap(K_1);
    Tap(K_ENTER);
    const std::vector<std::string> aLines = Listed(Box());
    ASSERT_EQ(aLines.size(), 1000u);
    EXPECT_EQ(aLines.front(), "CLX   0.00");
    EXPECT_EQ(aLines.back(), "1 ENTER");
    EXPECT_EQ(m_pCalc->m_aTapeLines.size(), 1000u);
}

TEST_F(Tape, IsASideWindowInTheListingsFontThatWidensTheWindow)
{
    const int nBefore = m_pCalc->ClientWidth();
    ShowTape();
    EXPECT_TRUE(m_pCalc->GetMenu()->IsChecked(CMD_TAPE));
    EXPECT_EQ(m_pCalc->ClientWidth(), nBefore + m_pCalc->m_nTapeWidth);
    sRect rcTape = Box()->WindowRect();
    sRect rcPad = m_pCalc->m_pKeypad->WindowRect();
    EXPECT_GE(rcTape.left, rcPad.right);
    EXPECT_EQ(Box()->m_hWnd->font().family(), m_pCalc->m_pProgList->m_hWnd->font().family());
    EXPECT_EQ(Box()->m_hWnd->font().pointSizeF(), m_pCalc->m_pProgList->m_hWnd->font().pointSizeF());
    EXPECT_EQ(Box()->m_hWnd->accessibleName().toStdString(), "Tape");
    // Beside the program listing in program mode, at the right edge.
    Release(SW_PRGM);
    // Both side windows are open now, so their widths add up.
    EXPECT_EQ(m_pCalc->ClientWidth(), nBefore + m_pCalc->m_nTapeWidth + m_pCalc->m_nProgListWidth);
    rcTape = Box()->WindowRect();
    EXPECT_GE(rcTape.left, m_pCalc->m_pProgList->WindowRect().right);
    Press(SW_PRGM);
    m_pCalc->OnCommand(CMD_TAPE, 0);
    EXPECT_FALSE(Box()->m_bVisible);
    EXPECT_FALSE(m_pCalc->GetMenu()->IsChecked(CMD_TAPE));
    // Exactly the first width again: showing and hiding may leave no remainder.
    EXPECT_EQ(m_pCalc->ClientWidth(), nBefore);
}

TEST_F(Tape, IsKeptWithTheMemoryAndClearedByClearMemory)
{
    Keys("2 ENTER 3 + 0 g R/S");
    const std::vector<std::string> aBefore{"2 ENTER", "3 +   5.00", "0 1/x   Error: divide by 0"};
    // Copied into a vector so that it can be compared with the expected lines.
    ASSERT_EQ(std::vector<std::string>(m_pCalc->m_aTapeLines.begin(), m_pCalc->m_aTapeLines.end()), aBefore);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    ASSERT_EQ(m_pCalc->m_hWnd, nullptr);
    const std::string sFile = std::string(std::getenv("XDG_STATE_HOME")) + "/vantel/memory.txt";
    const std::string sText = ReadFileText(sFile);
    // The section is a count, then that many lines, and it stands last before the end mark.
    EXPECT_NE(sText.find("\ntape 3\n2 ENTER\n3 +   5.00\n0 1/x   Error: divide by 0\nend\n"), std::string::npos);
    // The exit destroyed the window but not the object, which the test must delete before it makes
    // a new one. The quit request is reset as well, so that the second session starts without it.
    delete m_pCalc;
    ResetQuit();
    m_pCalc = new cVantel;
    ASSERT_EQ(m_pCalc->Create(), 1u);
    QApplication::processEvents();
    ShowTape();
    EXPECT_EQ(Listed(Box()), aBefore);
    m_Platform.AnswerMessageBox(IDYES);
    m_pCalc->OnCommand(CMD_CLEAR_MEMORY, 0);
    EXPECT_EQ(Listed(Box()), std::vector<std::string>{});
    EXPECT_TRUE(m_pCalc->m_aTapeLines.empty());
}

// The tape's section of the memory file: read back line for line, absent in
// files of earlier versions, and a damaged one refuses the whole file.
TEST(TapeInMemoryFile, IsReadBackAndADamagedSectionIsRefused)
{
    sCalcState st;
    for (unsigned k = 1; k < 99; ++k) st.aProgram.push_back("R/S");
    st.aTape = {"2 ENTER", "3 +   5.00"};
    const std::string sGood = WriteStateText(st);
    sCalcState back;
    std::string sWhy;
    ASSERT_EQ(ReadStateText(sGood.data(), sGood.size(), back, sWhy), 1u) << sWhy;
    EXPECT_EQ(back.aTape, st.aTape);

    const std::size_t nTape = sGood.find("tape 2\n");
    ASSERT_NE(nTape, std::string::npos);
    // Everything before the tape section stays as written, so only the tail can cause a refusal.
    const std::string sHead = sGood.substr(0, nTape);
    struct sCase {
        std::string sTail;
        unsigned nRead;
        const char* szWhy;
    };
    // An empty tape is written by leaving the section out, so a count of 0 is refused like 1001,
    // which is over the 1,000 lines kept. Fewer lines than counted and a lacking end mark both
    // read as a file cut short. The last case's bytes are not valid UTF-8.
    const sCase aCases[] = {
        {"end\n", 1, ""},                                  // an earlier version's file
        {"tape 0\nend\n", 0, "bad tape line"},
        {"tape 1001\nend\n", 0, "bad tape line"},
        {"tape 2\n2 ENTER\nend\n", 0, "the file is cut short"},   // one line short
        {"tape 1\n2 ENTER\n", 0, "the file is cut short"},
        {"tape 1\n" + std::string(81, '7') + "\nend\n", 0, "bad tape line"},
        {"tape 1\n\xff\xfe\nend\n", 0, "bad tape line"},
    };
    for (const sCase& c : aCases) {
        const std::string sText = sHead + c.sTail;
        sCalcState r;
        // Filled beforehand to tell the outcomes apart: a file without a tape must empty it, a
        // refused file must leave it alone.
        r.aTape = {"untouched"};
        sWhy.clear();
        EXPECT_EQ(ReadStateText(sText.data(), sText.size(), r, sWhy), c.nRead) << c.sTail;
        // True when sWhy begins with the expected text; more may follow it. The empty text of the
        // accepted case matches anything.
        EXPECT_EQ(sWhy.rfind(c.szWhy, 0), 0u) << c.sTail << ": " << sWhy;
        if (c.nRead) {
            EXPECT_TRUE(r.aTape.empty()) << c.sTail;
        } else {
            EXPECT_EQ(r.aTape, std::vector<std::string>{"untouched"}) << c.sTail;
        }
    }
}
