// Editing program memory: every edit is checked against the whole listing
// text, which is the program's source form.
#include <gtest/gtest.h>
#include <functional>
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "program_test_support.h"

using progtest::EmptyProgramText;
using progtest::RunStopLines;

namespace {

// Exercises the calculator's program memory by recording, keying, deleting and loading lines, then
// moving the line pointer, and compares the listing, pointer, sounds and messages with exact
// expected values. Every test starts in program mode with a cleared program, and the platform's
// call record is emptied last so that setup leaves no trace in it. Program lines run from 00 to
// 98. A line's number and its nListLine agree until comment or rejected text sits in the listing,
// after which nListLine runs ahead. Tests that expect a message box queue its answer before the
// call that opens it.
class ProgramMemory : public cProgramFixture {
protected:
    void SetUp() override
    {
        cProgramFixture::SetUp();
        m_pCalc->ClearProgram();
        m_pCalc->m_bProgMode = 1;
        m_Platform.ClearCalls();
    }
    // Records "LBL 1" .. "LBL n" from line 00 on.
    void RecordLabels(unsigned n)
    {
        // The modulo keeps the label to one digit, so a tenth call would record "LBL 0". A failed
        // ASSERT leaves only this helper, not the test that called it.
        for (unsigned i = 1; i <= n; ++i) ASSERT_EQ(m_pCalc->RecordInstruction("LBL %u", i % 10), 1u);
    }
};

TEST_F(ProgramMemory, ClearGivesTheEmptyProgram)
{
    RecordLabels(3);
    // Together with the recorded labels this gives the clear something to undo: contents, pointer,
    // modified flag and file name.
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "old.txt");
    ASSERT_EQ(m_pCalc->ClearProgram(), 1u);
    EXPECT_EQ(Listing(), EmptyProgramText());
    EXPECT_EQ(ListingLineCount(m_pCalc->m_pProgList), 100u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
    EXPECT_EQ(Line(0).pfnHandler, nullptr);
    for (unsigned k = 1; k <= 98; ++k) {
        EXPECT_STREQ(Line(k).szMnemonic, "R/S");
        EXPECT_EQ(Line(k).nListLine, k);
        EXPECT_EQ(Line(k).pfnHandler, m_pCalc->m_Dict.Lookup("R/S"));
    }
}

TEST_F(ProgramMemory, RecordingInsertsAfterTheCurrentLine)
{
    ASSERT_EQ(m_pCalc->RecordInstruction("x<>y"), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 x<>y\r\n" + RunStopLines(2));
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
    // The program keeps its length: an insert moves the later lines down and the last line still
    // ends at 98.
    EXPECT_EQ(Line(98).nListLine, 98u);

    // With the pointer back on 00 the new instruction goes in front, so x<>y must move from 01 to
    // 02 in the line records as well as in the text.
    m_pCalc->m_nCurLine = 0;
    // RecordInstruction takes a printf-style format, hence the doubled sign for a single "%" in
    // the listing.
    ASSERT_EQ(m_pCalc->RecordInstruction("%%"), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 %\r\n02 x<>y\r\n" + RunStopLines(3));
    EXPECT_STREQ(Line(2).szMnemonic, "x<>y");
    EXPECT_EQ(Line(2).nListLine, 2u);
}

struct sRecordCase {
    const char* szText;     // formatted instruction as a handler passes it
    const char* szMnemonic;
    const char* szOperand;
    unsigned nOperand;
};

class ProgramRecord : public ProgramMemory, public ::testing::WithParamInterface<sRecordCase> {};

TEST_P(ProgramRecord, SplitsMnemonicAndOperand)
{
    const sRecordCase& c = GetParam();
    // Passing the text through "%s" keeps it from being read as a format itself.
    ASSERT_EQ(m_pCalc->RecordInstruction("%s", c.szText), 1u);
    EXPECT_STREQ(Line(1).szMnemonic, c.szMnemonic);
    EXPECT_STREQ(Line(1).szOperand, c.szOperand);
    EXPECT_EQ(Line(1).nOperand, c.nOperand);
    EXPECT_EQ(Line(1).pfnHandler, m_pCalc->m_Dict.Lookup(c.szMnemonic));
    EXPECT_EQ(ProgLineText(1), "01 " + std::string(c.szText));
}

// A point adds 10 to the operand number: ".3" gives 13 and ".10" gives 20, although the stored
// operand text of the latter is just ".1". An "i" belongs to the mnemonic instead, leaving the
// operand empty and its number 0.
INSTANTIATE_TEST_SUITE_P(Forms, ProgramRecord,
                         ::testing::Values(sRecordCase{"STO .3", "STO", ".3", 13},
                                           sRecordCase{"STO 5", "STO", "5", 5},
                                           sRecordCase{"RCL .10", "RCL", ".1", 20},
                                           sRecordCase{"GSB i", "GSB i", "", 0},
                                           sRecordCase{"STO+ i", "STO+ i", "", 0},
                                           sRecordCase{"FIX 4", "FIX", "4", 4},
                                           sRecordCase{"1/x", "1/x", "", 0}));

TEST_F(ProgramMemory, HandlersRecordThemselves)
{
    ASSERT_EQ(Run("GSB i"), 1u);
    ASSERT_EQ(Run("LBL", 7), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 GSB i\r\n02 LBL 7\r\n" + RunStopLines(3));
    // An out-of-range label is reported and reduced modulo 10.
    m_Platform.AnswerMessageBox(IDOK);
    // 13 % 10 leaves label 3. The call still returns 1 and the line is recorded after the message
    // is answered.
    ASSERT_EQ(Run("GTO", 13), 1u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #111"});
    EXPECT_EQ(ProgLineText(3), "03 GTO 3");
}

TEST_F(ProgramMemory, UnknownMnemonicIsRefused)
{
    m_Platform.AnswerMessageBox(IDOK);
    // An unknown mnemonic returns 0 and leaves both listing and pointer untouched, unlike full
    // memory, which returns 1.
    EXPECT_EQ(m_pCalc->RecordInstruction("NOPE"), 0u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #127"});
    EXPECT_EQ(Listing(), EmptyProgramText());
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
}

TEST_F(ProgramMemory, FullMemoryOnlySounds)
{
    // Recording goes to the line after the pointer, so 97 is the last position from which an
    // instruction still fits.
    m_pCalc->m_nCurLine = 97;
    ASSERT_EQ(m_pCalc->RecordInstruction("ENTER"), 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 98u);
    EXPECT_EQ(ProgLineText(98), "98 ENTER");
    EXPECT_EQ(ListingLineCount(m_pCalc->m_pProgList), 100u);
    std::string sBefore = Listing();

    m_Platform.ClearCalls();
    // The return value does not tell a caller that nothing was stored; the sound and the unchanged
    // listing do.
    ASSERT_EQ(m_pCalc->RecordInstruction("CLX"), 1u);
    EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{10051});
    EXPECT_EQ(Listing(), sBefore);
    EXPECT_EQ(m_pCalc->m_nCurLine, 98u);

    // A number keyed there must not overwrite the instruction on line 98.
    m_Platform.ClearCalls();
    Keys("5~");
    EXPECT_EQ(Listing(), sBefore);
    EXPECT_STREQ(Line(98).szMnemonic, "ENTER");
    EXPECT_EQ(m_Platform.Sounds(), (std::vector<unsigned>{10051, 10051}));
}

TEST_F(ProgramMemory, KeyedNumberIsOneLineRewrittenPerKey)
{
    Keys("12.5");
    EXPECT_EQ(Listing(), "00\r\n01 +12.5\r\n" + RunStopLines(2));
    // A number line is recognised by its null handler; its text, sign included, is kept in
    // szMnemonic.
    EXPECT_EQ(Line(1).pfnHandler, nullptr);
    EXPECT_STREQ(Line(1).szMnemonic, "+12.5");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    // The next instruction ends the number and follows it.
    ASSERT_EQ(Run("ENTER"), 1u);
    EXPECT_EQ(ProgLineText(2), "02 ENTER");
}

TEST_F(ProgramMemory, DeleteMovesTheRestUp)
{
    RecordLabels(6);
    m_pCalc->m_nCurLine = 5;
    ASSERT_EQ(m_pCalc->DeleteCurrentLine(), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 LBL 1\r\n02 LBL 2\r\n03 LBL 3\r\n04 LBL 4\r\n05 LBL 6\r\n" +
                             RunStopLines(6));
    EXPECT_EQ(m_pCalc->m_nCurLine, 4u);
    EXPECT_EQ(Line(5).nOperand, 6u);
    EXPECT_EQ(Line(98).nListLine, 98u);

    m_pCalc->m_nCurLine = 0;
    m_Platform.ClearCalls();
    std::string sBefore = Listing();
    ASSERT_EQ(m_pCalc->DeleteCurrentLine(), 1u);
    EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{10051});
    EXPECT_EQ(Listing(), sBefore);

    // Run mode: nothing happens.
    m_pCalc->m_bProgMode = 0;
    // The pointer is put on a deletable line so that only the mode can be what stops the edit.
    m_pCalc->m_nCurLine = 1;
    ASSERT_EQ(m_pCalc->DeleteCurrentLine(), 1u);
    EXPECT_EQ(Listing(), sBefore);
}

// The listing's renumbering buffer is taken under the retry rule: a failing
// allocation asks Retry/Cancel; Retry finishes the edit in step, Cancel
// quits.
TEST_F(ProgramMemory, RenumberingAsksRetryWhenMemoryRunsOut)
{
    struct sCase {
        const char* szName;
        std::function<void()> fnEdit;
        std::string sListing;
    };
    const sCase aCases[] = {
        {"record", [&] { Run("ENTER"); }, "00\r\n01 LBL 1\r\n02 ENTER\r\n" + RunStopLines(3)},
        {"keyed number", [&] { Keys("5"); }, "00\r\n01 LBL 1\r\n02 +5.\r\n" + RunStopLines(3)},
        {"delete", [&] { m_pCalc->DeleteCurrentLine(); }, "00\r\n" + RunStopLines(1)},
    };
    for (const sCase& c : aCases) {
        for (int nAnswer : {IDRETRY, IDCANCEL}) {
            SCOPED_TRACE(std::string(c.szName) + (nAnswer == IDRETRY ? " retry" : " cancel"));
            m_pCalc->ClearProgram();
            RecordLabels(1);
            m_Platform.ClearCalls();
            m_Platform.AnswerMessageBox(nAnswer);
            // Armed only after the label is recorded, since setup edits would otherwise use up the
            // failure. One failure lets the attempt after Retry succeed.
            SetAllocFailures(1);
            c.fnEdit();
            // Zero left proves that the edit really reached an allocation.
            EXPECT_EQ(AllocFailuresLeft(), 0u);
            SetAllocFailures(0);
            auto aBoxes = m_Platform.Calls("MessageBox");
            ASSERT_EQ(aBoxes.size(), 1u);
            EXPECT_EQ(aBoxes[0].sText, g_szNoMemoryText);
            EXPECT_EQ(aBoxes[0].nType, (unsigned)(MB_RETRYCANCEL | MB_ICONSTOP));
            EXPECT_EQ(aBoxes[0].pOwner, nullptr);
            EXPECT_EQ(QuitPosted(), nAnswer == IDCANCEL ? 1u : 0u);
            // After Cancel the listing is left unchecked; only the posted quit counts.
            if (nAnswer == IDRETRY) {
                EXPECT_EQ(Listing(), c.sListing);
            }
            ResetQuit();
        }
    }
}

TEST_F(ProgramMemory, CommentLinesKeepTheirPlaceAndText)
{
    m_Platform.AnswerMessageBox(IDOK);   // "12 x" is rejected
    Load("LBL 1\nLBL 2\nLBL 3\n; 42 is not a number\n12 x\nLBL 4\n");
    m_pCalc->m_bProgMode = 1;
    m_pCalc->m_nCurLine = 3;
    ASSERT_EQ(m_pCalc->RecordInstruction("CLX"), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 LBL 1\r\n02 LBL 2\r\n03 LBL 3\r\n04 CLX\r\n"
                         "   ; 42 is not a number\r\n-- 12 x\r\n05 LBL 4\r\n" +
                             RunStopLines(6));
    EXPECT_EQ(Line(4).nListLine, 4u);
    EXPECT_EQ(Line(5).nListLine, 7u);

    m_pCalc->m_nCurLine = 4;
    ASSERT_EQ(m_pCalc->DeleteCurrentLine(), 1u);
    EXPECT_EQ(Listing(), "00\r\n01 LBL 1\r\n02 LBL 2\r\n03 LBL 3\r\n"
                         "   ; 42 is not a number\r\n-- 12 x\r\n04 LBL 4\r\n" +
                             RunStopLines(5));
    EXPECT_EQ(Line(4).nListLine, 6u);
}

TEST_F(ProgramMemory, FindLabelPrefersTheNextOneAndWraps)
{
    std::string sText;
    for (unsigned k = 1; k <= 60; ++k) sText += (k == 10 || k == 40) ? "LBL 3\n" : "ENTER\n";
    Load(sText);
    struct sCase {
        unsigned nFrom, nLabel, bFound, nTo;
    } aCases[] = {{20, 3, 1, 40}, {50, 3, 1, 10}, {10, 3, 1, 10}, {0, 3, 1, 10},
                  {20, 4, 0, 20}, {20, 10, 0, 20}};
    for (const sCase& c : aCases) {
        m_pCalc->m_nCurLine = c.nFrom;
        EXPECT_EQ(m_pCalc->FindLabel(c.nLabel), c.bFound) << c.nFrom << " " << c.nLabel;
        EXPECT_EQ(m_pCalc->m_nCurLine, c.nTo) << c.nFrom << " " << c.nLabel;
    }
}

TEST_F(ProgramMemory, PointerMovesWrapRound)
{
    struct sCase {
        const char* szMove;
        unsigned nFrom, nTo;
    } aCases[] = {{"GTO", 0, 0}, {"GTO", 99, 1}, {"GTO", 42, 42}, {"SST", 98, 1},
                  {"SST", 97, 98}, {"SST", 0, 1}, {"BST", 1, 98}, {"BST", 0, 98}, {"BST", 50, 49}};
    for (const sCase& c : aCases) {
        std::string sMove = c.szMove;
        if (sMove == "GTO") {
            // No GTO case expects 7, so a call that did nothing would show.
            m_pCalc->m_nCurLine = 7;
            m_pCalc->GotoLine(c.nFrom);
        } else {
            m_pCalc->m_nCurLine = c.nFrom;
            if (sMove == "SST") m_pCalc->SingleStep();
            else m_pCalc->StepBack();
        }
        EXPECT_EQ(m_pCalc->m_nCurLine, c.nTo) << c.szMove << " " << c.nFrom;
    }
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->GotoLine(150);
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #114"});
}

TEST_F(ProgramMemory, RunModeShowsTheLineWhileAKeyIsHeld)
{
    Load("STO .3\nRTN\n");
    m_pCalc->m_bProgMode = 0;
    m_pCalc->m_nCurLine = 0;
    m_pCalc->ShowCurrentLine();
    EXPECT_STREQ(m_pCalc->m_szDisplay, "01 STO .3");
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);

    m_pCalc->m_nCurLine = 3;
    // The pointer moves first, from 3 to 2, and the line it reaches is shown.
    m_pCalc->StepBackAndShow();
    EXPECT_STREQ(m_pCalc->m_szDisplay, "02 RTN");
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    m_pCalc->StepBack();   // the release restores X
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+0.00");

    m_pCalc->m_bProgMode = 1;
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->ShowCurrentLine();
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #109"});
}

TEST_F(ProgramMemory, ModeSwitchesSoundAndForgetReturns)
{
    // Setting the field directly avoids a switch sound that would upset the list checked below.
    m_pCalc->m_bProgMode = 0;
    m_pCalc->m_nRetDepth = 2;
    m_pCalc->m_szKeystrokes[0] = 'f';
    m_pCalc->m_szKeystrokes[1] = '\0';
    ASSERT_EQ(m_pCalc->EnterProgramMode(), 1u);
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
    EXPECT_EQ(m_pCalc->m_nRetDepth, 0u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
    ASSERT_EQ(m_pCalc->EnterRunMode(), 1u);
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, m_pCalc->m_szX);
    EXPECT_EQ(m_Platform.Sounds(), (std::vector<unsigned>{10057, 10058}));

    // Switching to the mode already in force is an internal error, then goes on.
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->EnterRunMode();
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #108"});
    m_pCalc->EnterProgramMode();
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->EnterProgramMode();
    // Messages accumulate within the test, so the newest is taken from the back.
    EXPECT_EQ(m_Platform.Messages().back(), "Program Error Code #107");
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
}

}  // namespace
