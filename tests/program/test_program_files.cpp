// Reading program files into memory and the listing, writing them back, and
// the New / Open / Save / Save As commands.
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include "program_test_support.h"
#include "support/file_faults.h"
#include "wintk/application.h"
#include "wintk/editbox.h"

using progtest::RunStopLines;
namespace fs = std::filesystem;

namespace {

// Feeds program text to the calculator and checks the program records, the listing, the message
// boxes and the files written back. Loading fills both the line records and the listing, and
// saving gives back the source text, comments and rejected lines included. The fixtures add the
// engine, a scratch folder and a scripted platform; a test queues its message box and file dialog
// answers before the call that asks for them. The later tests make saving fail on purpose, then
// drive New, Open, Save and Save As through the shared state of file name, modified flag and file
// filter.
const char* const g_szSevenLines =
    "LBL 1\n"
    "  STO+ .2   ;add\n"
    "\n"
    ";note\n"
    "GTO i\n"
    "2.5\n"
    "x<>y 3\n";

class ProgramFile : public cProgramFixture {};

TEST_F(ProgramFile, SevenLineFileLoadsAsDocumentedAndSavesUnchanged)
{
    fs::path file = m_Dir / "seven.txt";
    WriteFileText(file, g_szSevenLines);
    m_Platform.AnswerMessageBox(IDOK);

    ASSERT_EQ(m_pCalc->LoadProgram(file.c_str()), 1u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Error: illegal operand on line 7:\nx<>y 3"});
    // Blank and comment lines are listed without a number, and the rejected line is shown behind
    // "--". None of them uses up program memory, so the R/S filling starts at 05.
    EXPECT_EQ(Listing(), "00\r\n"
                         "01 LBL 1\r\n"
                         "02   STO+ .2   ;add\r\n"
                         "   \r\n"
                         "   ;note\r\n"
                         "03 GTO i\r\n"
                         "04 2.5\r\n"
                         "-- x<>y 3\r\n" +
                             RunStopLines(5));
    EXPECT_STREQ(Line(1).szMnemonic, "LBL");
    EXPECT_EQ(Line(1).nOperand, 1u);
    EXPECT_STREQ(Line(2).szMnemonic, "STO+");
    EXPECT_STREQ(Line(2).szOperand, ".2");
    // A point operand counts from 10: ".2" becomes 12, while the text keeps its point.
    EXPECT_EQ(Line(2).nOperand, 12u);
    // The indirect form is one mnemonic including the "i", with an empty operand, not GTO with the
    // operand "i".
    EXPECT_STREQ(Line(3).szMnemonic, "GTO i");
    EXPECT_STREQ(Line(3).szOperand, "");
    EXPECT_STREQ(Line(4).szMnemonic, "2.5");
    EXPECT_EQ(Line(4).pfnHandler, nullptr);
    const unsigned anListLine[] = {0, 1, 2, 5, 6, 8};
    for (unsigned k = 0; k <= 5; ++k) EXPECT_EQ(Line(k).nListLine, anListLine[k]) << k;
    EXPECT_EQ(Line(98).nListLine, 101u);
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    EXPECT_EQ(m_pCalc->m_bCheckOnly, 0u);

    fs::path saved = m_Dir / "saved.txt";
    ASSERT_EQ(m_pCalc->WriteProgram(saved.c_str()), 1u);
    // The rejected line is written back without its "--" mark, and the R/S lines that fill up the
    // memory are left out.
    EXPECT_EQ(ReadFileText(saved), g_szSevenLines);
}

// One source line and what the reader makes of it.
struct sLineCase {
    const char* szName;
    const char* szLine;
    // A printf format that takes the line number and then the source line, in that order.
    const char* szMessage;    // "" when the line is accepted
    const char* szMnemonic;   // record of line 01 when accepted
    const char* szOperand;
    unsigned nOperand;
};

class ProgramFileLine : public cProgramFixture, public ::testing::WithParamInterface<sLineCase> {};

TEST_P(ProgramFileLine, IsAcceptedOrReported)
{
    const sLineCase& c = GetParam();
    std::string sText = std::string(c.szLine) + "\n";
    bool bError = c.szMessage[0] != '\0';
    // Answered with OK, the reader goes on past the faulty line; Cancel would clear the program.
    if (bError) m_Platform.AnswerMessageBox(IDOK);
    ASSERT_EQ(m_pCalc->LoadProgramText(sText.data(), sText.size()), 1u);

    if (bError) {
        char szExpected[256];
        std::snprintf(szExpected, sizeof szExpected, c.szMessage, 1u, c.szLine);
        ASSERT_EQ(m_Platform.Messages().size(), 1u);
        EXPECT_EQ(m_Platform.Messages()[0], szExpected);
        EXPECT_EQ(m_Platform.Calls("MessageBox")[0].sCaption, "ERROR");
        EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType & MB_TYPEMASK, (unsigned)MB_OKCANCEL);
        EXPECT_EQ(Listing(), "00\r\n-- " + std::string(c.szLine) + "\r\n" + RunStopLines(1));
        EXPECT_STREQ(Line(1).szMnemonic, "R/S");
    } else {
        EXPECT_TRUE(m_Platform.Messages().empty());
        // The listing keeps the source line as typed, with its spacing and comment, and not a text
        // rebuilt from the record.
        EXPECT_EQ(ProgLineText(1), "01 " + std::string(c.szLine));
        EXPECT_STREQ(Line(1).szMnemonic, c.szMnemonic);
        EXPECT_STREQ(Line(1).szOperand, c.szOperand);
        EXPECT_EQ(Line(1).nOperand, c.nOperand);
        // A line without a handler must be one whose mnemonic the dictionary does not know, as
        // with a number line, where the number itself is stored as the mnemonic.
        EXPECT_EQ(Line(1).pfnHandler == nullptr, !m_pCalc->m_Dict.Contains(c.szMnemonic));
    }
}

const char* const g_szBadMnemonic = "Error: unrecognized instr mnemonic on line #%u:\n%s";
// This format has no # before the line number, unlike its two neighbours; the messages are
// compared exactly.
const char* const g_szBadOperand = "Error: illegal operand on line %u:\n%s";
const char* const g_szBadNumber = "Error: illegal number on line #%u:\n%s";

// The operand limits differ by instruction: STO takes .3 as 13, RCL takes .10 as 20 but not .11,
// and LBL takes no point at all. For .10 the stored text is just ".1", so nOperand has to be read
// to tell which operand was meant. A minus directly before a digit starts a number, while "-"
// alone is an instruction that accepts no operand.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProgramFileLine,
    ::testing::Values(
        sLineCase{"Sto5", "STO 5", "", "STO", "5", 5},
        sLineCase{"StoPoint3", "STO .3", "", "STO", ".3", 13},
        sLineCase{"Sto12", "STO 12", g_szBadOperand, "", "", 0},
        sLineCase{"Fix10", "FIX 10", g_szBadOperand, "", "", 0},
        sLineCase{"Fix4", "FIX 4", "", "FIX", "4", 4},
        sLineCase{"RclPoint10", "RCL .10", "", "RCL", ".1", 20},
        sLineCase{"RclPoint11", "RCL .11", g_szBadOperand, "", "", 0},
        sLineCase{"StoPointBlank5", "STO . 5", g_szBadOperand, "", "", 0},
        sLineCase{"LowerCase", "sto 5", g_szBadMnemonic, "", "", 0},
        sLineCase{"TabInside", "STO\t5", g_szBadMnemonic, "", "", 0},
        sLineCase{"MinusAlone", "-", "", "-", "", 0},
        sLineCase{"MinusFive", "-5", "", "-5", "", 0},
        sLineCase{"MinusBlankFive", "- 5", g_szBadOperand, "", "", 0},
        sLineCase{"Exponent", "1.5e+03  ; big", "", "1.5e+03", "", 0},
        sLineCase{"NumberThenText", "2.5 x", g_szBadNumber, "", "", 0},
        sLineCase{"Indirect", "STO+ i", "", "STO+ i", "", 0},
        sLineCase{"NoIndirectForm", "FIX i", g_szBadOperand, "", "", 0},
        sLineCase{"IndirectWithMoreLetters", "STO ix", g_szBadOperand, "", "", 0},
        sLineCase{"OperandWhereNoneIsAllowed", "x<>y 3", g_szBadOperand, "", "", 0},
        sLineCase{"ExtraText", "GTO 1 2", g_szBadOperand, "", "", 0},
        sLineCase{"LabelWithPoint", "LBL .1", g_szBadOperand, "", "", 0},
        sLineCase{"TokenOf18", "ABCDEFGHIJKLMNOPQR", g_szBadMnemonic, "", "", 0},
        sLineCase{"CommentRightAfter", "RTN;back", "", "RTN", "", 0}),
    [](const ::testing::TestParamInfo<sLineCase>& info) { return std::string(info.param.szName); });

TEST_F(ProgramFile, HundredLinesKeepNinetyEightAndReportOverflow)
{
    std::string sText;
    for (int i = 1; i <= 100; ++i) sText += (i % 2 ? "ENTER\n" : "CLX\n");
    // One answer is enough: the two surplus lines lead to a single overflow message.
    m_Platform.AnswerMessageBox(IDOK);
    ASSERT_EQ(m_pCalc->LoadProgramText(sText.data(), sText.size()), 1u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program memory overflow"});
    EXPECT_STREQ(Line(97).szMnemonic, "ENTER");
    EXPECT_STREQ(Line(98).szMnemonic, "CLX");
    EXPECT_EQ(Line(98).nListLine, 98u);
    EXPECT_EQ(ListingLineCount(m_pCalc->m_pProgList), 100u);   // 00..98 and the empty last line
}

TEST_F(ProgramFile, CancelAtTheFirstErrorClearsEverything)
{
    // A name and a set modified flag are planted first, so that the checks below can see them
    // cleared.
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "/some/old.txt");
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDCANCEL);
    // The second answer is for the notice that program memory has been cleared, which follows the
    // Cancel.
    m_Platform.AnswerMessageBox(IDOK);
    const std::string sText = "LBL 1\nbogus\nRTN\n";
    EXPECT_EQ(m_pCalc->LoadProgramText(sText.data(), sText.size()), 0u);
    EXPECT_EQ(m_Platform.Messages(),
              (std::vector<std::string>{"Error: unrecognized instr mnemonic on line #2:\nbogus",
                                        "Program Memory has been cleared"}));
    // LBL 1 had already been read when the error came; it goes as well, so no half-loaded program
    // remains.
    EXPECT_EQ(Listing(), progtest::EmptyProgramText());
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    EXPECT_EQ(m_pCalc->m_bCheckOnly, 0u);
}

TEST_F(ProgramFile, CrLfLinesLoadWithoutTheirCarriageReturns)
{
    Load("LBL 1\r\n; two\r\nRTN\r\n");
    EXPECT_EQ(Listing(), "00\r\n01 LBL 1\r\n   ; two\r\n02 RTN\r\n" + RunStopLines(3));
}

TEST_F(ProgramFile, LongLineIsReadInPieces)
{
    std::string sText = "LBL 1\n" + std::string(600, 'a') + "\nRTN\n";
    m_Platform.AnswerMessageBox(IDOK);
    m_Platform.AnswerMessageBox(IDOK);
    ASSERT_EQ(m_pCalc->LoadProgramText(sText.data(), sText.size()), 1u);
    // The 600 characters are read as pieces of 511 and 89. Each piece counts as a source line,
    // hence #2 and #3, and a message quotes at most 95 characters.
    EXPECT_EQ(m_Platform.Messages(),
              (std::vector<std::string>{
                  "Error: unrecognized instr mnemonic on line #2:\n" + std::string(95, 'a'),
                  "Error: unrecognized instr mnemonic on line #3:\n" + std::string(89, 'a')}));
    EXPECT_EQ(ProgLineText(4), "02 RTN");
    EXPECT_EQ(Line(2).nListLine, 4u);
}

// Qt adopts the user's locale: under a decimal comma the number lines of a
// file must still be read, and run, with their decimal point.
TEST_F(ProgramFile, NumberLinesKeepTheirPointUnderACommaLocale)
{
    cCommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";
    char szProbe[16];
    // Confirms that the C library really prints a decimal comma now; otherwise the test would pass
    // without testing anything.
    std::snprintf(szProbe, sizeof szProbe, "%.1f", 2.5);
    ASSERT_STREQ(szProbe, "2,5") << "the locale under test must use a decimal comma";

    Load("2.5\n-1.5e-3 ; small\n");
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_STREQ(Line(1).szMnemonic, "2.5");
    EXPECT_STREQ(Line(2).szMnemonic, "-1.5e-3");
    EXPECT_EQ(Line(1).pfnHandler, nullptr);

    m_pCalc->m_bProgMode = 0;
    m_pCalc->m_nCurLine = 0;
    ASSERT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 2.5);
    ASSERT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, -1.5e-3);
    EXPECT_EQ(m_pCalc->m_dY, 2.5);
    EXPECT_TRUE(m_Platform.Messages().empty());
}

// A full program memory: 98 different lines, the last one no R/S.
std::string FullMemoryFile()
{
    std::string s;
    for (unsigned k = 1; k <= 97; ++k) s += (k % 3 ? "STO " : "RCL ") + std::to_string(k % 10) + "\n";
    return s + "x<>y\n";
}

TEST_F(ProgramFile, TrailingRunStopLinesAreNotSaved)
{
    // Dropping works back from the end and takes an R/S even with a comment on its own line. A
    // comment line after the R/S stops it, so the second case is saved whole.
    struct sCase {
        std::string sFile;
        std::string sSaved;
    } aCases[] = {
        {"LBL 1\nR/S ; stop here\n", "LBL 1\n"},
        {"LBL 1\nR/S\n; after\n", "LBL 1\nR/S\n; after\n"},
        {"R/S\nR/S\n", ""},
        {"", ""},
        {FullMemoryFile(), FullMemoryFile()},   // nothing to drop: every line is saved
    };
    for (const sCase& c : aCases) {
        Load(c.sFile);
        fs::path out = m_Dir / "out.txt";
        ASSERT_EQ(m_pCalc->WriteProgram(out.c_str()), 1u);
        EXPECT_EQ(ReadFileText(out), c.sSaved) << c.sFile;
    }
    // The full memory saved loads back whole.
    const std::string sListing = Listing();
    // Replaces the program first, so that the comparison cannot succeed on what was still in
    // memory. The file out.txt holds the last case, the full memory.
    Load("LBL 1\n");
    ASSERT_EQ(m_pCalc->LoadProgram((m_Dir / "out.txt").c_str()), 1u);
    EXPECT_EQ(Listing(), sListing);
    EXPECT_EQ(ProgLineText(98), "98 x<>y");
    EXPECT_STREQ(Line(97).szMnemonic, "STO");
    EXPECT_EQ(Line(97).nOperand, 7u);
}

TEST_F(ProgramFile, CommentsKeepTheirBytesInEitherEncoding)
{
    // The Latin-1 strings are not valid UTF-8, and their bytes must survive the way through the
    // listing and back. In the second one "C" is a literal of its own because it would otherwise
    // be read as a further hex digit of \xb0.
    const std::string aFiles[] = {
        "LBL 1 ; caf\xc3\xa9 \xe2\x9c\x93\nRTN\n",   // UTF-8
        "LBL 1 ; caf\xe9 \xb0" "C\nRTN\n",                 // not UTF-8: Latin-1
        // 94 characters that need twice as many bytes in the listing
        "LBL 1 ; " + std::string(86, '\xe9') + "\nRTN\n",
        // a comment line of the full 95 characters the reader keeps
        "LBL 1 ; " + std::string(87, 'c') + "\nRTN\n",
    };
    for (const std::string& sFile : aFiles) {
        Load(sFile);
        fs::path out = m_Dir / "out.txt";
        ASSERT_EQ(m_pCalc->WriteProgram(out.c_str()), 1u);
        EXPECT_EQ(ReadFileText(out), sFile);
        EXPECT_EQ(ProgLineText(Line(2).nListLine), "02 RTN");
    }
    // The listing shows the Latin-1 text as the characters it means.
    Load(aFiles[1]);
    // The single byte e9 appears as the UTF-8 pair c3 a9, and b0 as c2 b0.
    EXPECT_EQ(ProgLineText(1), "01 LBL 1 ; caf\xc3\xa9 \xc2\xb0" "C");
    // A new program is UTF-8 again.
    m_pCalc->NewProgram();
    m_pCalc->m_bProgMode = 1;
    // The program loaded just before was Latin-1, so the flag checked below was reset by
    // NewProgram.
    m_pCalc->RecordInstruction("RTN");
    fs::path out = m_Dir / "new.txt";
    ASSERT_EQ(m_pCalc->WriteProgram(out.c_str()), 1u);
    EXPECT_EQ(m_pCalc->m_bLatin1File, 0u);
    EXPECT_EQ(ReadFileText(out), "RTN\n");
}

TEST_F(ProgramFile, KeyedProgramIsSavedAsItsInstructionText)
{
    m_pCalc->m_bProgMode = 1;
    ASSERT_EQ(m_pCalc->RecordInstruction("x<>y"), 1u);
    fs::path out = m_Dir / "keyed.txt";
    ASSERT_EQ(m_pCalc->WriteProgram(out.c_str()), 1u);
    // The saved text has neither the line number nor the R/S lines after the keyed instruction.
    EXPECT_EQ(ReadFileText(out), "x<>y\n");
}

TEST_F(ProgramFile, UnreadableFileChangesNothing)
{
    Load("LBL 1\n");
    m_Platform.AnswerMessageBox(IDOK);
    fs::path missing = m_Dir / "missing.txt";
    EXPECT_EQ(m_pCalc->LoadProgram(missing.c_str()), 0u);
    EXPECT_EQ(m_Platform.Messages(),
              std::vector<std::string>{"ERROR: couldn't open the file '" + missing.string() + "' for reading"});
    EXPECT_EQ(ProgLineText(1), "01 LBL 1");
    m_Platform.AnswerMessageBox(IDOK);
    // On Linux a directory can be opened for reading and the error comes with the first read, so a
    // check of the open alone would not catch this.
    EXPECT_EQ(m_pCalc->LoadProgram(m_Dir.c_str()), 0u);   // a folder cannot be read
}

TEST_F(ProgramFile, FileTooLongToListIsRefusedAndTheProgramStays)
{
    Load("LBL 1\n");
    const unsigned nLimit = m_pCalc->m_pProgList->TextLimit();
    const std::string sBefore = Listing();
    // Comment lines cost the listing 100 characters each, program memory nothing.
    std::string sComment = ";" + std::string(94, 'c') + "\n";
    // The instruction differs from the loaded LBL 1, so a partly loaded file would show in the
    // checks below.
    std::string sFile = "GTO 2\n";
    while (sFile.size() < nLimit) sFile += sComment;
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pCalc->LoadProgramText(sFile.data(), sFile.size()), 0u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0].rfind("ERROR: the program file is too long to be listed", 0), 0u)
        << m_Platform.Messages()[0];
    EXPECT_EQ(ProgLineText(1), "01 LBL 1");
    EXPECT_STREQ(Line(1).szMnemonic, "LBL");
    // The size has to be checked before the old program is cleared, or this listing would already
    // be lost.
    EXPECT_EQ(Listing(), sBefore);
    // A file that fits loads, and every line keyed afterwards still fits.
    sFile.resize(sFile.size() / 2);
    // Halving can cut a line in two; this goes back to the last complete one, newline included.
    sFile = sFile.substr(0, sFile.rfind('\n') + 1);
    ASSERT_EQ(m_pCalc->LoadProgramText(sFile.data(), sFile.size()), 1u);
    m_pCalc->m_bProgMode = 1;
    for (unsigned n = 0; n < 97; n++) ASSERT_EQ(m_pCalc->RecordInstruction("x<>y"), 1u);
    // The one message is the refusal from above, as the calls were not cleared in between.
    EXPECT_EQ(m_Platform.Messages().size(), 1u);   // no "File overflow"
    EXPECT_EQ(ProgLineText(97), "97 x<>y");
    EXPECT_EQ(ProgLineText(98), "98 GTO 2");
    EXPECT_STREQ(Line(98).szMnemonic, "GTO");
}

TEST_F(ProgramFile, TheListingLimitKeepsRoomForKeyingEveryLineAnew)
{
    const unsigned nLimit = m_pCalc->m_pProgList->TextLimit();
    // What keying may add: each of the 98 program lines as "nn ", a
    // 17-character mnemonic, a blank, a 2-character operand and the line end.
    const unsigned nRoom = 98 * (3 + 17 + 1 + 2 + 2);
    // A file whose listing is nChars long: "00", "01 GTO 2", comment lines
    // and the R/S lines 02..98.
    auto FileListing = [](unsigned nChars) {
        std::string sFile = "GTO 2\n";
        // Takes off the fixed rows: 4 characters for "00", 10 for "01 GTO 2" and 8 for each of the
        // 97 R/S lines, line ends included, 790 together.
        unsigned nLeft = nChars - (4 + 10 + 97 * 8);
        while (nLeft > 0) {
            // A comment line lists as "   ", its text and CR LF: 6 to 100 characters.
            const unsigned n = nLeft <= 100 ? nLeft : nLeft - 100 >= 6 ? 100 : 50;
            EXPECT_GE(n, 6u) << "no comment that short";
            // The 6 characters not in the text are the three leading blanks, the semicolon, and CR
            // LF. With 103 left, a row of 100 would leave 3, too few for a comment, so rows of 50
            // and 53 are made.
            sFile += ";" + std::string(n - 6, 'c') + "\n";
            nLeft -= n;
        }
        return sFile;
    };
    const struct {
        unsigned nListing;
        unsigned bLoads;
    } aCases[] = {{nLimit - nRoom, 1}, {nLimit - nRoom + 1, 0}, {nLimit - nRoom - 1, 1}};
    for (const auto& c : aCases) {
        Load("LBL 1\n");
        // Starts the message count afresh for each case; the refused file of the second case would
        // otherwise spoil the check in the third.
        m_Platform.ClearCalls();
        const std::string sFile = FileListing(c.nListing);
        if (!c.bLoads) m_Platform.AnswerMessageBox(IDOK);
        ASSERT_EQ(m_pCalc->LoadProgramText(sFile.data(), sFile.size()), c.bLoads) << c.nListing;
        if (!c.bLoads) {
            ASSERT_EQ(m_Platform.Messages().size(), 1u);
            // The message must name the limit with the keying room already taken off, not the raw
            // text limit.
            EXPECT_NE(m_Platform.Messages()[0].find("at most " + std::to_string(nLimit - nRoom) + ")"),
                      std::string::npos)
                << m_Platform.Messages()[0];
            EXPECT_EQ(ProgLineText(1), "01 LBL 1");
            continue;
        }
        // Checks the helper itself: the listing has exactly the length the case asked for.
        EXPECT_EQ(Listing().size(), c.nListing);
        EXPECT_TRUE(m_Platform.Messages().empty());
        // Every line keyed anew still fits.
        m_pCalc->m_bProgMode = 1;
        for (unsigned n = 0; n < 97; n++) ASSERT_EQ(m_pCalc->RecordInstruction("ClearREG"), 1u);
        m_pCalc->m_bProgMode = 0;
        EXPECT_TRUE(m_Platform.Messages().empty()) << "\"File overflow\" while keying";
        EXPECT_EQ(ProgLineText(98), "98 GTO 2");
    }
}

// Saving onto a device that runs out of space must keep the saved program.
class ProgramSaveFailure : public cProgramFixture {
protected:
    // pFault, when given, is armed for the save only.
    void ExpectSaveFails(const fs::path& file, cFaultyFolder* pFault = nullptr, const std::string& sReason = "")
    {
        m_Platform.AnswerMessageBox(IDOK);
        // With a name set, SaveProgram writes to that file directly and does not open the Save As
        // dialog.
        std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", file.c_str());
        m_pCalc->m_bModified = 1;
        if (pFault) {
            ASSERT_TRUE(pFault->Arm());
        }
        const unsigned bSaved = m_pCalc->SaveProgram();
        // Disarmed before the checks, so that the fault cannot touch the file reads that follow in
        // the calling test.
        if (pFault) pFault->Disarm();
        EXPECT_EQ(bSaved, 0u);
        EXPECT_EQ(m_Platform.Messages(),
                  std::vector<std::string>{"Could not write the file:\n " + file.string() + sReason});
        EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType & MB_ICONMASK, (unsigned)MB_ICONSTOP);
        // After a failed save the program still counts as modified and keeps its name, so the user
        // can try again and is still asked before it is discarded.
        EXPECT_EQ(m_pCalc->m_bModified, 1u);
        EXPECT_STREQ(m_pCalc->m_szFileName, file.c_str());
    }
    std::string BigProgram()
    {
        // 98 lines with long comments: far more than the device holds.
        std::string s;
        // Each line has 89 bytes with its newline, 8722 in all, well above the 512 byte limit used
        // below. The lines end in ENTER, not R/S, so none is dropped on saving.
        for (int i = 0; i < 98; ++i) s += "ENTER ; " + std::string(80, 'c') + "\n";
        return s;
    }
};

// A device is no file to save into: refused before anything is written.
TEST_F(ProgramSaveFailure, DevFullReportsTheFailure)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Load("LBL 1\n");
    ExpectSaveFails("/dev/full", nullptr, "\n\nIt is a device, not a file.");
}

TEST_F(ProgramSaveFailure, FullFileSystemLeavesThePreviousFile)
{
    cFaultyFolder folder(m_Dir / "full", FAULT_FULL);
    fs::path file = folder.Dir() / "prog.txt";
    // Written while the fault is not yet armed; this is the earlier version that must survive.
    WriteFileText(file, "LBL 1\nRTN\n");
    Load(BigProgram());
    ExpectSaveFails(file, &folder);
    EXPECT_EQ(ReadFileText(file), "LBL 1\nRTN\n");
    // No other name may be left in the folder, such as a half-written temporary file.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prog.txt"});
}

TEST_F(ProgramSaveFailure, FileSizeLimitLeavesThePreviousFile)
{
    fs::path file = m_Dir / "prog.txt";
    WriteFileText(file, "LBL 1\nRTN\n");
    Load(BigProgram());
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the program can report.
    auto pfnOld = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Lowers just the soft limit; the hard one stays, so a process without privileges can raise it
    // again afterwards.
    tiny.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &tiny);
    ExpectSaveFails(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, pfnOld);
    EXPECT_EQ(ReadFileText(file), "LBL 1\nRTN\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 1);
}

class ProgramCommands : public cProgramFixture {};

TEST_F(ProgramCommands, AskSaveChangesAnswers)
{
    struct sCase {
        int nAnswer;
        bool bSaveWorks;
        unsigned nResult;
    } aCases[] = {{IDYES, true, 6}, {IDYES, false, 2}, {IDNO, true, 7}, {IDCANCEL, true, 2}};
    for (const sCase& c : aCases) {
        m_Platform.ClearCalls();
        // The folder "none" does not exist, which makes the save fail.
        fs::path file = c.bSaveWorks ? m_Dir / "p.txt" : m_Dir / "none" / "p.txt";
        std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", file.c_str());
        m_Platform.AnswerMessageBox(c.nAnswer);
        // The failed save shows a box of its own after the question, so this case needs a second
        // answer.
        if (c.nAnswer == IDYES && !c.bSaveWorks) m_Platform.AnswerMessageBox(IDOK);
        EXPECT_EQ(m_pCalc->AskSaveChanges(), c.nResult) << c.nAnswer;
        auto aBoxes = m_Platform.Calls("MessageBox");
        ASSERT_FALSE(aBoxes.empty());
        EXPECT_EQ(aBoxes[0].sText, "Save current changes in " + file.string() + "?");
        EXPECT_EQ(aBoxes[0].nType, (unsigned)(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
    m_pCalc->m_szFileName[0] = '\0';
    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDNO);
    m_pCalc->AskSaveChanges();
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Save current changes in UNTITLED?"});
}

TEST_F(ProgramCommands, OpenLoadsTheChosenFileAndKeepsTheFilter)
{
    fs::path file = m_Dir / "prog.asc";
    WriteFileText(file, "LBL 2\n");
    // The 2 is the filter picked in the dialog; it has to end up in m_nFileFilter.
    m_Platform.AnswerFileDialog(file.string(), 2);
    ASSERT_EQ(m_pCalc->OpenProgram(), 1u);
    EXPECT_STREQ(m_pCalc->m_szFileName, file.c_str());
    EXPECT_EQ(m_pCalc->m_nFileFilter, 2u);
    EXPECT_EQ(ProgLineText(1), "01 LBL 2");
    auto aDialogs = m_Platform.Calls("FileDialog");
    ASSERT_EQ(aDialogs.size(), 1u);
    EXPECT_EQ(aDialogs[0].nType, 1u);
    EXPECT_EQ(aDialogs[0].sCaption,
              "Text Files (*.TXT)|*.txt|ASCII Files (*.ASC)|*.asc|All Files (*.*)|*.*|");
    EXPECT_EQ(m_Platform.m_LastFileRequest.nFilterIndex, 1u);

    // The next dialog starts from the remembered filter.
    m_Platform.CancelFileDialog();
    // A cancelled Save As reports 0, yet the request must already carry the filter remembered from
    // Open.
    EXPECT_EQ(m_pCalc->SaveProgramAs(), 0u);
    EXPECT_EQ(m_Platform.m_LastFileRequest.nFilterIndex, 2u);
    EXPECT_EQ(m_Platform.m_LastFileRequest.bOpen, 0u);
}

TEST_F(ProgramCommands, OpenOfAModifiedProgramAsksFirst)
{
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(m_pCalc->OpenProgram(), 0u);
    // Cancel has to end the command before a file is even chosen.
    EXPECT_TRUE(m_Platform.Calls("FileDialog").empty());
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
}

TEST_F(ProgramCommands, FailedOpenMakesTheProgramUntitled)
{
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s",
                  (m_Dir / "old.txt").c_str());
    m_Platform.AnswerFileDialog((m_Dir / "missing.txt").string());
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pCalc->OpenProgram(), 0u);
    // The old name goes, so a later Save asks for a file through Save As and does not write over
    // old.txt.
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
}

TEST_F(ProgramCommands, SaveAsWritesAndNamesTheProgram)
{
    Load("LBL 3\nRTN\n");
    m_pCalc->m_bModified = 1;
    fs::path file = m_Dir / "new.txt";
    // Text loaded with Load brings no file name with it, so the program is untitled and this
    // dialog answer will be used.
    m_Platform.AnswerFileDialog(file.string(), 1);
    ASSERT_EQ(m_pCalc->SaveProgram(), 1u);   // untitled: Save goes through Save As
    EXPECT_STREQ(m_pCalc->m_szFileName, file.c_str());
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    EXPECT_EQ(ReadFileText(file), "LBL 3\nRTN\n");
}

TEST_F(ProgramCommands, NewAsksBeforeDiscardingAModifiedProgram)
{
    // No: the program goes without being saved.
    Load("LBL 3\nRTN\n");
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "x.txt");
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDNO);
    // NewProgram returns 1 for No as well: the result says that the program was cleared, not that
    // it was saved.
    ASSERT_EQ(m_pCalc->NewProgram(), 1u);
    EXPECT_EQ(Listing(), progtest::EmptyProgramText());
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0], "Save current changes in x.txt?");

    // Cancel: everything stays as it was.
    Load("LBL 3\nRTN\n");
    std::string sBefore = Listing();
    m_pCalc->m_bModified = 1;
    m_Platform.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(m_pCalc->NewProgram(), 0u);
    EXPECT_EQ(Listing(), sBefore);
    EXPECT_EQ(m_pCalc->m_bModified, 1u);

    // Yes: saved first, then cleared.
    fs::path file = m_Dir / "kept.txt";
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", file.c_str());
    // The modified flag is still set from the cancelled attempt above, which is why the question
    // comes up again.
    m_Platform.AnswerMessageBox(IDYES);
    ASSERT_EQ(m_pCalc->NewProgram(), 1u);
    // The file holds the old program, which shows that saving came before clearing.
    EXPECT_EQ(ReadFileText(file), "LBL 3\nRTN\n");
    EXPECT_EQ(Listing(), progtest::EmptyProgramText());

    // An unmodified program is cleared without a question.
    Load("LBL 3\nRTN\n");
    m_pCalc->m_bModified = 0;
    // Drops the earlier questions, so the check for no messages covers this last call alone.
    m_Platform.ClearCalls();
    ASSERT_EQ(m_pCalc->NewProgram(), 1u);
    EXPECT_TRUE(m_Platform.Messages().empty());
}

}  // namespace
