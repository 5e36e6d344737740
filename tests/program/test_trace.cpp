// The trace a traced run writes: header, column heading, one fixed-width
// line per executed line, and the previous run kept as the older copy.
#include <cstring>
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <sstream>
#include "program_test_support.h"
#include "support/file_faults.h"


namespace {

// Runs each test inside the fixture's own folder with tracing on and program mode off. The current
// folder belongs to the whole process, so it is saved before the change and put back even when a
// test fails, since TearDown still runs then.
class ProgramTrace : public cProgramFixture {
protected:
    void SetUp() override
    {
        cProgramFixture::SetUp();
        // The trace is written to the current folder.
        m_OldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir);
        m_pCalc->m_bProgMode = 0;
        m_pCalc->m_bTrace = 1;
    }
    void TearDown() override
    {
        // Leaves the test folder before the base class does its own clean-up.
        std::filesystem::current_path(m_OldDir);
        cProgramFixture::TearDown();
    }
    std::vector<std::string> TraceLines(const char* szFile = "tracelog.txt")
    {
        // The line end closing the file adds no empty element, so the sizes checked below are true
        // line counts; the blank header line stays as an empty string.
        std::vector<std::string> a;
        std::istringstream in(ReadFileText(m_Dir / szFile));
        for (std::string s; std::getline(in, s);) a.push_back(s);
        return a;
    }
    std::filesystem::path m_OldDir;
};

const char* const g_szHeading =
    " Instruction          X                 Y                 Reg[0]       Subr Return Addr";

TEST_F(ProgramTrace, SmallProgramHasTheFixedLayout)
{
    Load("LBL 1\n5\nSTO .3\nR/S\n");
    m_pCalc->m_nCurLine = 0;
    ASSERT_EQ(Run("R/S"), 1u);
    EXPECT_EQ(m_pCalc->m_pTraceLog, nullptr);

    std::vector<std::string> a = TraceLines();
    // Four header lines and one line for each of the four executed.
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0], "Program from file ''");
    // The time differs from run to run, so only its shape is checked. The day is padded with a
    // space, and seconds may reach 60 for a leap second.
    EXPECT_TRUE(std::regex_match(
        a[1], std::regex("run on (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                         "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
        << a[1];
    EXPECT_EQ(a[2], "");
    EXPECT_EQ(a[3], g_szHeading);
    //                 21 columns            18                18                18
    EXPECT_EQ(a[4], "01 LBL 1             +0.00             +0.00             +0.00             --  --  --");
    // The values are those after the line has run: X already shows the 5 that this line enters.
    EXPECT_EQ(a[5], "02 5                 +5.00             +0.00             +0.00             --  --  --");
    // The trace prints the register number, so .3 in the source appears as 13.
    EXPECT_EQ(a[6], "03 STO 13            +5.00             +0.00             +0.00             --  --  --");
    EXPECT_EQ(a[7], "04 R/S               +5.00             +0.00             +0.00             --  --  --");
}

TEST_F(ProgramTrace, ReturnAddressesNewestFirst)
{
    // Calls from lines 05 and 12 return to 06 and 13.
    Load("ENTER\nENTER\nENTER\nENTER\nGSB 1\nR/S\nLBL 1\nENTER\nENTER\nENTER\nENTER\nGSB 2\nRTN\n"
         "LBL 2\nRTN\n");
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "/x/nested.txt");
    m_pCalc->m_nCurLine = 0;
    ASSERT_EQ(Run("R/S"), 1u);
    std::vector<std::string> a = TraceLines();
    EXPECT_EQ(a[0], "Program from file '/x/nested.txt'");
    std::vector<std::string> aColumns;
    // Keeps the line number and the return addresses. The latter begin at column 75, after 21 + 3
    // * 18 columns of instruction and values.
    for (size_t i = 4; i < a.size(); ++i) aColumns.push_back(a[i].substr(0, 3) + a[i].substr(75));
    EXPECT_EQ(aColumns, (std::vector<std::string>{
                            "01 --  --  --", "02 --  --  --", "03 --  --  --", "04 --  --  --",
                            "05 06  --  --", "07 06  --  --", "08 06  --  --", "09 06  --  --",
                            "10 06  --  --", "11 06  --  --", "12 13  06  --", "14 13  06  --",
                            "15 06  --  --", "13 --  --  --", "06 --  --  --"}));
}

TEST_F(ProgramTrace, TwoRunsKeepTheFirstAsTheOlderCopy)
{
    Load("-1.234567890e-45\nR/S\n");
    m_pCalc->m_nCurLine = 0;
    ASSERT_EQ(Run("R/S"), 1u);
    std::vector<std::string> aFirst = TraceLines();
    ASSERT_EQ(aFirst.size(), 6u);
    // A number line shows its text as read; X below the FIX range shows in SCI form.
    EXPECT_EQ(aFirst[4].substr(0, 39), "01 -1.234567890e-45  -1.23e-45         ");

    m_pCalc->m_nCurLine = 0;
    ASSERT_EQ(Run("R/S"), 1u);
    // The older copy must match the first trace in full, its time line included.
    EXPECT_EQ(TraceLines("tracelog_older.txt"), aFirst);
    EXPECT_EQ(TraceLines().size(), 6u);
}

// Ninety number lines: a trace far larger than the stream's buffer.
std::string LongProgram()
{
    std::string s;
    for (int i = 0; i < 90; ++i) s += "1\n";
    return s + "R/S\n";
}

TEST_F(ProgramTrace, ALineThatCannotBeWrittenIsToldOnceAfterTheRun)
{
    Load(LongProgram());
    m_pCalc->m_nCurLine = 0;
    m_Platform.AnswerMessageBox(IDOK);
    // A file that cannot grow past 2 KB, as on a full disk (a device in the
    // trace's place is refused before the run, see test_hostile_inputs).
    unsigned bRan = 0;
    {
        cFileSizeCap cap(2048);
        ASSERT_TRUE(cap.Ok());
        bRan = Run("R/S");
    }
    // The run itself goes to its end.
    ASSERT_EQ(bRan, 1u);
    EXPECT_EQ(m_pCalc->m_nCurLine, 92u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0],
              "The trace is incomplete: not every line could be written to\n tracelog.txt\n\n" +
                  std::string(std::strerror(EFBIG)));
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].pOwner, m_pCalc);
}

// The previous trace cannot be copied to the backup: both earlier files
// stay as they were, this run writes no trace, and the user is told why.
TEST_F(ProgramTrace, ABackupThatDoesNotFitKeepsBothEarlierFiles)
{
    // With 20000 bytes the previous trace is well over the 8192 allowed below, so copying it fails
    // partway.
    const std::string sPrevious(20000, 'p'), sOlder = "older run\n";
    WriteFileText(m_Dir / "tracelog.txt", sPrevious);
    WriteFileText(m_Dir / "tracelog_older.txt", sOlder);
    Load(LongProgram());
    m_pCalc->m_nCurLine = 0;
    m_Platform.AnswerMessageBox(IDOK);
    {
        // The limit lives in its own block, so it covers the run and ends before the files are
        // examined.
        cFileSizeCap cap(8192);
        ASSERT_TRUE(cap.Ok());
        ASSERT_EQ(Run("R/S"), 1u);
    }
    EXPECT_EQ(ReadFileText(m_Dir / "tracelog.txt"), sPrevious);
    EXPECT_EQ(ReadFileText(m_Dir / "tracelog_older.txt"), sOlder);
    // Lists the whole folder to show that no partial copy is left under another name. The names
    // are sorted because directory order is unspecified.
    std::vector<std::string> aNames;
    for (const auto& e : std::filesystem::directory_iterator(m_Dir)) aNames.push_back(e.path().filename());
    std::sort(aNames.begin(), aNames.end());
    EXPECT_EQ(aNames, (std::vector<std::string>{"tracelog.txt", "tracelog_older.txt"}));
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0],
              "The trace of this run was not written: the previous trace\n tracelog.txt\ncould not be copied to\n"
              " tracelog_older.txt\n\nFile too large\n\nBoth earlier trace files are kept as they were.");
}

TEST_F(ProgramTrace, SingleStepsAreNotTraced)
{
    Load("5\n");
    m_pCalc->m_nCurLine = 1;
    // SetUp has turned tracing on, so the absent file is due to stepping alone.
    ASSERT_EQ(m_pCalc->SingleStep(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "tracelog.txt"));
}

}  // namespace
