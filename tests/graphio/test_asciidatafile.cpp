// The ASCII data file: reading every form of the format, the writer's exact
// text, the compatibility rule and a write that fails half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <cmath>
#include <unistd.h>
#include <vector>

#include "graphio/asciidatafile.h"
#include "support/scripted_platform.h"
#include "support/file_text.h"
#include "support/graph_data_cases.h"

namespace {

// Gives each test a folder of its own, made in SetUp and removed with all it holds in TearDown.
// Tests reuse the same file names without meeting each other's files, and because nothing else
// writes there, DirEntries can show whether a write left extra files behind.
class AsciiDataFileTest : public ::testing::Test {
protected:
    std::string m_sDir;
    void SetUp() override
    {
        // mkdtemp replaces the six X in the string itself, so it needs a writable buffer and the
        // result is read back from sTemplate. If it fails, the fatal assertion makes gtest skip
        // the test body.
        std::string sTemplate = (std::filesystem::temp_directory_path() / "vantel_adf_XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        m_sDir = sTemplate;
    }
    void TearDown() override { std::filesystem::remove_all(m_sDir); }

    std::string Path(const char* szName) const { return m_sDir + "/" + szName; }
    // Binary mode keeps the bytes as given, so a test decides itself between "\n" and "\r\n". The
    // stream is a temporary that is flushed and closed at the end of its statement, before the
    // path is handed to a reader. A second call with the same name replaces the file.
    std::string WriteText(const std::string& sText, const char* szName = "data.txt") const
    {
        std::string sPath = Path(szName);
        std::ofstream(sPath, std::ios::binary) << sText;
        return sPath;
    }
    // Names starting with a dot are left out, which drops "." and "..". The order is whatever
    // readdir gives, so a comparison with more than one expected name would have to sort first. A
    // folder that cannot be opened gives an empty list.
    std::vector<std::string> DirEntries() const
    {
        std::vector<std::string> a;
        if (DIR* d = opendir(m_sDir.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') a.push_back(e->d_name);
            closedir(d);
        }
        return a;
    }
};

// Reads data set k, counted from 1, through GetDataSet with buffers of PointCount() values. Labels
// come back cut to 127 characters. The x values mean something only for a file with explicit x,
// and callers compare them only then.
std::vector<float> Column(const cAsciiDataFile& f, unsigned k, std::vector<float>* pX = nullptr,
                          std::string* pLabel = nullptr)
{
    std::vector<float> aY(f.PointCount()), aX(f.PointCount());
    char szLabel[128];
    std::uint32_t n = f.GetDataSet(k, f.PointCount(), aX.data(), aY.data(), szLabel, sizeof szLabel);
    // Cut to the number of values delivered, so a refused call shows as an empty vector and not as
    // a column of zeros.
    aY.resize(n);
    aX.resize(n);
    if (pX) *pX = aX;
    if (pLabel) *pLabel = szLabel;
    return aY;
}

// One input text and what must come out of it. aY is ordered by column, not by row: "1, 2\n3, 4\n"
// is expected as {1, 3} and {2, 4}.
struct sReadCase {
    const char* szName;
    const char* szText;
    unsigned bExplicit;
    std::vector<float> aX;                 // explicit x column
    std::vector<std::vector<float>> aY;    // one vector per data set
    std::vector<std::string> aLabels;      // empty: not checked
    const char* szTitle;                   // null: none expected
    const char* szHorzLabel;
};

// Rows of 3, 2 and 3 numbers make two data sets, so the 3 and the 8 are dropped. With ExplicitX
// the first column becomes x, and two columns leave one data set. A quoted text runs to the next
// quote or, without one, to the line end: "My "Graph gives "My ", while "x axis is taken whole. An
// empty place between commas still uses up a label position, and a stray character ends the list,
// leaving the remaining labels empty.
const sReadCase g_aReadCases[] = {
    {"ImplicitRows", "ImplicitX\n1, 2\n3, 4\n", 0, {}, {{1, 3}, {2, 4}}, {}, nullptr, nullptr},
    {"ExplicitRows", "ExplicitX\n1, 2\n3, 4\n", 1, {1, 3}, {{2, 4}}, {}, nullptr, nullptr},
    {"NoModeLineIsImplicit", "5 6 7\n", 0, {}, {{5}, {6}, {7}}, {}, nullptr, nullptr},
    {"ShortestRowDecides", "1 2 3\n4 5\n6 7 8\n", 0, {}, {{1, 4, 6}, {2, 5, 7}}, {}, nullptr, nullptr},
    {"CommentsAndBlanksBetweenRows", "ImplicitX\n1\n// note\n\n   ; more\n\t 2\n", 0, {}, {{1, 2}}, {},
     nullptr, nullptr},
    {"LabelsWithEmptyEntry", "ImplicitX\nSetLabels \"a\" , , \"c\"\n1 2 3\n", 0, {}, {{1}, {2}, {3}},
     {"a", "", "c"}, nullptr, nullptr},
    {"LabelsStopAtStrayCharacter", "SetLabels \"a\", x \"b\"\n1 2\n", 0, {}, {{1}, {2}}, {"a", ""},
     nullptr, nullptr},
    {"ExtraLabelsIgnored", "SetLabels \"a\",\"b\",\"c\"\n1,2\n", 0, {}, {{1}, {2}}, {"a", "b"}, nullptr,
     nullptr},
    {"TitleWithoutQuoteSetsNone", "ImplicitX\nTitle My Graph\n1\n", 0, {}, {{1}}, {}, nullptr, nullptr},
    {"TitleEndsAtNextQuote", "Title \t \"My \"Graph\nHorzAxisLabel \"x axis\n-1.5e2\n", 0, {}, {{-150}},
     {}, "My ", "x axis"},
    {"CarriageReturnLineEnds", "ExplicitX\r\nTitle \"t\"\r\n\r\n0.5 , 2\r\n1.5,3\r\n", 1, {0.5f, 1.5f},
     {{2, 3}}, {}, "t", nullptr},
};

class AsciiDataFileReadCases : public AsciiDataFileTest, public ::testing::WithParamInterface<sReadCase> {};

TEST_P(AsciiDataFileReadCases, ReadsDataSetsLabelsAndTitles)
{
    const sReadCase& c = GetParam();
    cAsciiDataFile f;
    ASSERT_EQ(f.ReadFromFile(WriteText(c.szText).c_str()), 1u);
    EXPECT_EQ(f.HasExplicitX(), c.bExplicit);
    // Fatal, because the loop below indexes c.aY and c.aLabels by the data set number.
    ASSERT_EQ(f.DataSetCount(), c.aY.size());
    for (unsigned k = 1; k <= f.DataSetCount(); ++k) {
        std::vector<float> aX;
        std::string sLabel;
        EXPECT_EQ(Column(f, k, &aX, &sLabel), c.aY[k - 1]) << "data set " << k;
        if (c.bExplicit) {
            EXPECT_EQ(aX, c.aX);
        }
        if (!c.aLabels.empty()) {
            EXPECT_EQ(sLabel, c.aLabels[k - 1]) << "data set " << k;
        }
    }
    // Left uninitialised on purpose of the checks below: for a missing title the getter must
    // return 0 and still store an empty string.
    char sz[100];
    EXPECT_EQ(f.GetTitle(sz, sizeof sz), c.szTitle ? 1u : 0u);
    EXPECT_STREQ(sz, c.szTitle ? c.szTitle : "");
    EXPECT_EQ(f.GetHorzAxisLabel(sz, sizeof sz), c.szHorzLabel ? 1u : 0u);
    EXPECT_STREQ(sz, c.szHorzLabel ? c.szHorzLabel : "");
}

// gtest builds the test name from szName, so it has to be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, AsciiDataFileReadCases, ::testing::ValuesIn(g_aReadCases),
                         [](const auto& info) { return std::string(info.param.szName); });

struct sFailCase {
    const char* szName;
    const char* szText;
    unsigned nMessageLine;   // 0: fails silently
};

// A message is expected where the file ends after a mode, title or label line with no data row
// following. Its number is that of the last line read, with comments and blank lines counted:
// ImplicitX, a comment, a blank and Title give 4. Files with nothing but comments, and files whose
// rows hold too few numbers, fail without a message.
const sFailCase g_aFailCases[] = {
    {"EmptyFile", "", 0},
    {"OnlyComments", "// nothing\n\n;\n", 0},
    {"ExplicitXAlone", "ExplicitX\n", 1},
    {"TitleAtEndCountsSkippedLines", "ImplicitX\n// c\n\nTitle \"t\"\n", 4},
    {"LabelsAtEndCountsTrailingBlank", "ImplicitX\n; c\nSetLabels \"a\"\n\n", 4},
    {"ExplicitNeedsTwoNumbers", "ExplicitX\n1\n2\n", 0},
    {"RowWithoutNumbers", "ImplicitX\n1 2\nhello\n", 0},
    {"ModeIsCaseSensitive", "implicitx\n1\n", 0},
};

class AsciiDataFileFailCases : public AsciiDataFileTest, public ::testing::WithParamInterface<sFailCase> {};

TEST_P(AsciiDataFileFailCases, FailsWithTheLineOfTheFile)
{
    const sFailCase& c = GetParam();
    cScriptedPlatform platform;
    // The answer is scripted ahead of the read, since the box comes up while ReadFromFile is
    // running.
    if (c.nMessageLine) platform.AnswerMessageBox(IDOK);
    cAsciiDataFile f;
    // Earlier content must go as well.
    ASSERT_EQ(f.SetTitle("old"), 1u);
    float afY[2] = {1, 2};
    ASSERT_EQ(f.AddDataSet(2, nullptr, afY, "old"), 1u);

    EXPECT_EQ(f.ReadFromFile(WriteText(c.szText).c_str()), 0u);
    // Before the read these were 1 data set and 2 points, so the zeros show that a failed read
    // empties the object and does not fall back to the earlier content.
    EXPECT_EQ(f.DataSetCount(), 0u);
    EXPECT_EQ(f.PointCount(), 0u);
    char sz[10];
    EXPECT_EQ(f.GetTitle(sz, sizeof sz), 0u);

    std::vector<std::string> aMessages = platform.Messages();
    if (c.nMessageLine) {
        // Fatal, because the first message and the first call are indexed below.
        ASSERT_EQ(aMessages.size(), 1u);
        EXPECT_EQ(aMessages[0], "ERROR: line " + std::to_string(c.nMessageLine) +
                                    " of the ASCII data file\ncaused cAsciiDataFile::ReadFromFile()\nto abort.");
        auto aCalls = platform.Calls("MessageBox");
        EXPECT_EQ(aCalls[0].pOwner, nullptr);
        // The mask picks the icon bits out of nType, so the buttons chosen for the box do not
        // matter here.
        EXPECT_EQ(aCalls[0].nType & MB_ICONMASK, (unsigned)MB_ICONSTOP);
    } else {
        EXPECT_TRUE(aMessages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AsciiDataFileFailCases, ::testing::ValuesIn(g_aFailCases),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(AsciiDataFileTest, ValuesAFloatCannotHoldAreCountedWithTheLineOfTheFirst)
{
    struct sCase {
        const char* szText;
        unsigned nLost, nFirstLine;
        std::vector<float> aY;   // of data set 1; nan compares by kind below
    } aCases[] = {
        // Too small for a float (its sign too): kept as 0; too large: infinite.
        {"ImplicitX\n1\n\n; note\n1e-300\n-1e-60\n1e60\n", 3, 5, {1, 0, -0.0f, INFINITY}},
        {"ExplicitX\n1e39 , 2\n3 , -4e38\n", 2, 2, {2, -INFINITY}},
        // What a float holds says nothing: its extremes, written infinities
        // and NaN, a zero written long, a hexadecimal value.
        {"3.4028234e38\n1.4e-45\n-1e-40\ninf\n-Infinity\nnan\n0.000e-900\n0x1p-10\n", 0, 0,
         {3.4028234e38f, 1.4e-45f, -1e-40f, INFINITY, -INFINITY, NAN, 0, 0x1p-10f}},
        {"0x1p200\n1e-46\n", 2, 1, {INFINITY, 0}},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        cAsciiDataFile f;
        ASSERT_EQ(f.ReadFromFile(WriteText(c.szText).c_str()), 1u);
        EXPECT_EQ(f.LostValueCount(), c.nLost);
        EXPECT_EQ(f.FirstLostLine(), c.nFirstLine);
        const std::vector<float> aY = Column(f, 1);
        ASSERT_EQ(aY.size(), c.aY.size());
        for (std::size_t i = 0; i < aY.size(); ++i) {
            // NaN is unequal to itself, so an equality check would fail even on a correct value.
            if (std::isnan(c.aY[i]))
                EXPECT_TRUE(std::isnan(aY[i])) << i;
            else
                EXPECT_EQ(aY[i], c.aY[i]) << i;
            // 0 and -0 compare equal, so the sign that -1e-60 must leave on its zero shows only
            // here.
            EXPECT_EQ(std::signbit(aY[i]), std::signbit(c.aY[i])) << i;
        }
    }
    // A later read starts counting afresh; a failed one reports nothing.
    cAsciiDataFile f;
    ASSERT_EQ(f.ReadFromFile(WriteText("1e99\n").c_str()), 1u);
    EXPECT_EQ(f.LostValueCount(), 1u);
    // The object is the same one that has just counted a lost value, so a count carried over would
    // show as 1.
    ASSERT_EQ(f.ReadFromFile(WriteText("1\n2\n").c_str()), 1u);
    EXPECT_EQ(f.LostValueCount(), 0u);
    EXPECT_EQ(f.FirstLostLine(), 0u);
}

TEST_F(AsciiDataFileTest, MissingFileFailsSilently)
{
    // The folder was made for this test and is still empty, so the path cannot exist.
    cAsciiDataFile f;
    EXPECT_EQ(f.ReadFromFile(Path("absent.txt").c_str()), 0u);
}

// Lines of any length are read whole; a line of 99 characters and its
// line end read as before.
TEST_F(AsciiDataFileTest, LongLinesAreReadWhole)
{
    const std::string sRow99 = std::string(95, ' ') + "1 2\n";   // 98 characters and the line end
    std::string sWide;
    // Forty entries of 14 characters make 560, and with the final 7 the row has 41 values in 561
    // characters.
    for (int k = 0; k < 40; ++k) sWide += "1000.500000 , ";
    sWide += "7\n";
    std::string sLabels = "SetLabels ";
    // The list ends in a comma with nothing after it, which must not disturb the 41 labels before
    // it.
    for (int k = 0; k < 41; ++k) sLabels += "\"label number " + std::to_string(k) + "\" , ";
    cAsciiDataFile f;
    ASSERT_EQ(f.ReadFromFile(WriteText("ImplicitX\nTitle \"" + std::string(300, 't') + "\"\n" + sLabels + "\n" +
                                      sWide + sWide)
                                 .c_str()),
              1u);
    ASSERT_EQ(f.DataSetCount(), 41u);
    EXPECT_EQ(f.PointCount(), 2u);
    std::string sLabel;
    EXPECT_EQ(Column(f, 40, nullptr, &sLabel), (std::vector<float>{1000.5f, 1000.5f}));
    // Data sets count from 1 but the label texts from 0, so data set 40 carries number 39.
    EXPECT_EQ(sLabel, "label number 39");
    EXPECT_EQ(Column(f, 41), (std::vector<float>{7, 7}));
    char sz[400];
    EXPECT_EQ(f.GetTitle(sz, sizeof sz), 1u);
    EXPECT_EQ(std::string(sz), std::string(300, 't'));

    // The numbers sit in the last three places before the line end, so a reader that split the
    // line there would not arrive at two data sets of two points.
    ASSERT_EQ(f.ReadFromFile(WriteText("ImplicitX\n" + sRow99 + sRow99).c_str()), 1u);
    EXPECT_EQ(f.DataSetCount(), 2u);
    EXPECT_EQ(f.PointCount(), 2u);
}

TEST_F(AsciiDataFileTest, WritesExplicitFileWithoutLabelsLine)
{
    cAsciiDataFile f;
    // The mode has to be chosen while the object is empty; once a data set is in, changing it is
    // refused.
    ASSERT_EQ(f.SetExplicitX(1), 1u);
    ASSERT_EQ(f.SetTitle("T"), 1u);
    float afX[2] = {0, 1.5f}, afA[2] = {2, -3}, afB[2] = {0.25f, 4};
    // AddDataSet returns the number of the new data set, counted from 1, and 0 when it refuses.
    ASSERT_EQ(f.AddDataSet(2, afX, afA, nullptr), 1u);
    ASSERT_EQ(f.AddDataSet(2, afX, afB, nullptr), 2u);
    std::string sPath = Path("out.txt");
    ASSERT_EQ(f.WriteToFile(sPath.c_str()), 1u);
    // The x values that both data sets share are written once, as the first column, followed by
    // one y column per data set.
    EXPECT_EQ(ReadFileText(sPath), "ExplicitX\nTitle \"T\"\n"
                               "0.000000 , 2.000000 , 0.250000\n"
                               "1.500000 , -3.000000 , 4.000000\n");
}

TEST_F(AsciiDataFileTest, WritesLabelsLineWhenAnyDataSetHasALabel)
{
    cAsciiDataFile f;
    ASSERT_EQ(f.SetHorzAxisLabel("time"), 1u);
    float afA[1] = {1}, afB[1] = {2}, afC[1] = {3};
    ASSERT_EQ(f.AddDataSet(1, nullptr, afA, nullptr), 1u);
    ASSERT_EQ(f.AddDataSet(1, nullptr, afB, "b"), 2u);
    ASSERT_EQ(f.AddDataSet(1, nullptr, afC, nullptr), 3u);
    std::string sPath = Path("out.txt");
    ASSERT_EQ(f.WriteToFile(sPath.c_str()), 1u);
    // One label is enough to bring the line out. The data sets without a label are written as ""
    // so that "b" stays in second place when read back.
    EXPECT_EQ(ReadFileText(sPath), "ImplicitX\nHorzAxisLabel \"time\"\n"
                               "SetLabels \"\" , \"b\" , \"\"\n"
                               "1.000000 , 2.000000 , 3.000000\n");
}

// Length is counted without the line end: "ab\nabcd\n" gives 4. Text after the last line end is
// not counted, and a text without any line end gives 0.
std::size_t LongestLine(const std::string& sText)
{
    std::size_t nMax = 0, nStart = 0;
    for (std::size_t i = 0; i < sText.size(); ++i)
        if (sText[i] == '\n') {
            nMax = std::max(nMax, i - nStart);
            nStart = i + 1;
        }
    return nMax;
}

// Every value comes back exactly, however large or small, with every label
// and title, whatever the length of the lines this makes.
TEST_F(AsciiDataFileTest, RoundTripKeepsEveryValueLabelAndTitle)
{
    for (const sGraphData& c : GraphDataCases()) {
        SCOPED_TRACE(c.szName);
        cAsciiDataFile w;
        // Set before the first AddDataSet, because the mode is fixed from then on.
        ASSERT_EQ(w.SetExplicitX(!c.aX.empty()), 1u);
        // A text the case leaves empty is not set at all, so the reader must later report 0 for it
        // and not an empty title.
        if (!c.sTitle.empty()) w.SetTitle(c.sTitle.c_str());
        if (!c.sHorzLabel.empty()) w.SetHorzAxisLabel(c.sHorzLabel.c_str());
        const std::uint32_t n = (std::uint32_t)c.aY[0].size();
        for (std::size_t k = 0; k < c.aY.size(); ++k)
            ASSERT_EQ(w.AddDataSet(n, c.aX.empty() ? nullptr : c.aX.data(), c.aY[k].data(),
                                   c.aLabels.empty() ? nullptr : c.aLabels[k].c_str()),
                      k + 1);
        const std::string sPath = Path("trip.txt");
        ASSERT_EQ(w.WriteToFile(sPath.c_str()), 1u);
        // Makes sure the case really produces a line as long as it promises; otherwise the round
        // trip could pass without having tried long lines.
        EXPECT_GE(LongestLine(ReadFileText(sPath)), c.nLongestLine);

        // A second object, so that what is checked can only have come from the file.
        cAsciiDataFile r;
        ASSERT_EQ(r.ReadFromFile(sPath.c_str()), 1u);
        ASSERT_EQ(r.DataSetCount(), c.aY.size());
        EXPECT_EQ(r.HasExplicitX(), c.aX.empty() ? 0u : 1u);
        // Titles in the cases must fit in 127 characters to compare equal, as must labels, which
        // Column reads into a buffer of the same size.
        char sz[128];
        EXPECT_EQ(r.GetTitle(sz, sizeof sz), c.sTitle.empty() ? 0u : 1u);
        EXPECT_EQ(sz, c.sTitle);
        EXPECT_EQ(r.GetHorzAxisLabel(sz, sizeof sz), c.sHorzLabel.empty() ? 0u : 1u);
        EXPECT_EQ(sz, c.sHorzLabel);
        for (unsigned k = 1; k <= r.DataSetCount(); ++k) {
            std::vector<float> aX;
            std::string sLabel;
            // The floats are compared exactly, without tolerance. A NaN among the case values
            // could not pass, since it is unequal to itself.
            EXPECT_EQ(Column(r, k, &aX, &sLabel), c.aY[k - 1]) << "data set " << k;
            if (!c.aX.empty()) {
                EXPECT_EQ(aX, c.aX);
            }
            EXPECT_EQ(sLabel, c.aLabels.empty() ? "" : c.aLabels[k - 1]) << "data set " << k;
        }
    }
}

// Values keep the six-decimal form wherever it is exact; only the others
// take the shortest form that reads back the same.
TEST_F(AsciiDataFileTest, ValuesTheSixDecimalsWouldChangeAreWrittenExactly)
{
    cAsciiDataFile f;
    // With six decimals 1e-7 would turn into 0.000000 and a third into 0.333333, which reads back
    // as a different float. 100000000 is exact in that form and keeps it, long as it is.
    float afY[] = {1.5f, -2.0f, 100000000.0f, 1e-7f, 1.0f / 3.0f, -2.5e-12f};
    ASSERT_EQ(f.AddDataSet(6, nullptr, afY, nullptr), 1u);
    const std::string sPath = Path("forms.txt");
    ASSERT_EQ(f.WriteToFile(sPath.c_str()), 1u);
    // The mode line is written although the test never sets a mode: a new object is implicit.
    EXPECT_EQ(ReadFileText(sPath),
              "ImplicitX\n1.500000\n-2.000000\n100000000.000000\n1e-07\n0.33333334\n-2.5e-12\n");
}

// A quote inside a title or label is written as a typographic quote, so the
// text reads back whole (here and in every earlier reader of the file).
TEST_F(AsciiDataFileTest, QuotesInsideTextsReadBackWhole)
{
    // The texts cover both directions. A quote at the start, after a blank or after a comma is
    // expected as an opening one, a quote after a letter or digit as a closing one, even when it
    // stands alone as in 5" (inches).
    cAsciiDataFile w;
    ASSERT_EQ(w.SetTitle("has \"quote\""), 1u);
    ASSERT_EQ(w.SetHorzAxisLabel("5\" (inches)"), 1u);
    float afY[] = {1};
    ASSERT_EQ(w.AddDataSet(1, nullptr, afY, "\"a\",\"b\""), 1u);
    ASSERT_EQ(w.AddDataSet(1, nullptr, afY, "plain"), 2u);
    const std::string sPath = Path("quotes.txt");
    ASSERT_EQ(w.WriteToFile(sPath.c_str()), 1u);
    // Three bytes each in UTF-8, so a text grows by two bytes for every quote replaced.
    const std::string sOpen = "\xE2\x80\x9C", sClose = "\xE2\x80\x9D";
    EXPECT_EQ(ReadFileText(sPath), "ImplicitX\nTitle \"has " + sOpen + "quote" + sClose + "\"\n"
                                   "HorzAxisLabel \"5" + sClose + " (inches)\"\n"
                                   "SetLabels \"" + sOpen + "a" + sClose + "," + sOpen + "b" + sClose + "\" , \"plain\"\n"
                                   "1.000000 , 1.000000\n");
    cAsciiDataFile r;
    ASSERT_EQ(r.ReadFromFile(sPath.c_str()), 1u);
    char sz[64];
    r.GetTitle(sz, sizeof sz);
    EXPECT_EQ(std::string(sz), "has " + sOpen + "quote" + sClose);
    std::string sLabel;
    Column(r, 2, nullptr, &sLabel);
    // The first label contains quotes and a comma, the same characters that separate labels in the
    // file. Finding "plain" in second place shows that it was not split into several entries.
    EXPECT_EQ(sLabel, "plain");
}

// A line end inside a title or label would end the text (or the line) when
// read back, so it is written as a blank.
TEST_F(AsciiDataFileTest, LineEndsInsideTextsAreWrittenAsBlanksAndReadBackWhole)
{
    // Each CR and each LF becomes a blank of its own, so "\r\n" gives two and the text keeps its
    // length. The last case puts the blank first, which shows that the reader does not trim inside
    // the quotes.
    const struct {
        const char* szText;
        const char* szWritten;
    } aCases[] = {
        {"two\rlines", "two lines"},
        {"two\nlines", "two lines"},
        {"cr\r\nlf", "cr  lf"},
        {"\rfirst", " first"},
    };
    for (const auto& c : aCases) {
        cAsciiDataFile w;
        ASSERT_EQ(w.SetTitle(c.szText), 1u);
        ASSERT_EQ(w.SetHorzAxisLabel(c.szText), 1u);
        float afY[] = {1};
        ASSERT_EQ(w.AddDataSet(1, nullptr, afY, c.szText), 1u);
        const std::string sPath = Path("line_ends.txt");
        ASSERT_EQ(w.WriteToFile(sPath.c_str()), 1u);
        const std::string sQuoted = std::string("\"") + c.szWritten + "\"";
        // The same text goes through the title, the axis label and the data set label, so one case
        // checks all three places.
        EXPECT_EQ(ReadFileText(sPath), "ImplicitX\nTitle " + sQuoted + "\nHorzAxisLabel " + sQuoted +
                                           "\nSetLabels " + sQuoted + "\n1.000000\n")
            << c.szWritten;
        cAsciiDataFile r;
        ASSERT_EQ(r.ReadFromFile(sPath.c_str()), 1u) << c.szWritten;
        char sz[64];
        r.GetTitle(sz, sizeof sz);
        EXPECT_STREQ(sz, c.szWritten);
        r.GetHorzAxisLabel(sz, sizeof sz);
        EXPECT_STREQ(sz, c.szWritten);
        std::string sLabel;
        EXPECT_EQ(Column(r, 1, nullptr, &sLabel), std::vector<float>{1});
        EXPECT_EQ(sLabel, c.szWritten);
    }
}

TEST_F(AsciiDataFileTest, CompatibilityRuleRefusesMismatchedDataSets)
{
    // afOtherX differs from afX in its last value only, so a check that stopped at the count or
    // the first values would let it through.
    float afX[3] = {1, 2, 3}, afOtherX[3] = {1, 2, 3.5f}, afY[3] = {4, 5, 6};

    cAsciiDataFile impl;
    EXPECT_EQ(impl.AddDataSet(3, nullptr, nullptr, "no y"), 0u);
    // An x column given to an implicit file is refused, not ignored.
    EXPECT_EQ(impl.AddDataSet(3, afX, afY, "x in implicit"), 0u);
    ASSERT_EQ(impl.AddDataSet(3, nullptr, afY, nullptr), 1u);
    // The first data set fixes the number of points for those that follow, here 3.
    EXPECT_EQ(impl.AddDataSet(2, nullptr, afY, "other count"), 0u);
    EXPECT_EQ(impl.SetExplicitX(1), 0u);
    EXPECT_EQ(impl.HasExplicitX(), 0u);
    // The number is 2, so the refused calls in between neither stored anything nor used up a
    // number.
    EXPECT_EQ(impl.AddDataSet(3, nullptr, afY, nullptr), 2u);

    cAsciiDataFile expl;
    ASSERT_EQ(expl.SetExplicitX(1), 1u);
    EXPECT_EQ(expl.AddDataSet(3, nullptr, afY, "x missing"), 0u);
    ASSERT_EQ(expl.AddDataSet(3, afX, afY, nullptr), 1u);
    EXPECT_EQ(expl.AddDataSet(3, afOtherX, afY, "one x differs"), 0u);
    EXPECT_EQ(expl.AddDataSet(3, afX, afY, nullptr), 2u);
    EXPECT_EQ(expl.DataSetCount(), 2u);
}

TEST_F(AsciiDataFileTest, GetDataSetCutsToTheCallersSizes)
{
    cAsciiDataFile f;
    ASSERT_EQ(f.SetExplicitX(1), 1u);
    float afX[3] = {1, 2, 3}, afY[3] = {4, 5, 6};
    ASSERT_EQ(f.AddDataSet(3, afX, afY, "abcdef"), 1u);

    // Zeros beforehand make a write past the requested two points visible in the third element.
    float afOutX[3] = {0, 0, 0}, afOutY[3] = {0, 0, 0};
    char szLabel[4] = "zzz";
    EXPECT_EQ(f.GetDataSet(1, 2, afOutX, afOutY, szLabel, sizeof szLabel), 2u);
    EXPECT_EQ(afOutY[1], 5.0f);
    EXPECT_EQ(afOutX[1], 2.0f);
    EXPECT_EQ(afOutY[2], 0.0f);
    // Four bytes hold three characters and the terminator, so "abcdef" is cut to "abc".
    EXPECT_STREQ(szLabel, "abc");
    // Valid numbers run from 1 to DataSetCount(), which is 1 here, so both 2 and 0 are refused.
    EXPECT_EQ(f.GetDataSet(2, 3, afOutX, afOutY, nullptr, 0), 0u);
    EXPECT_EQ(f.GetDataSet(0, 3, afOutX, afOutY, nullptr, 0), 0u);
    // The y buffer is required even when an x buffer is given.
    EXPECT_EQ(f.GetDataSet(1, 3, afOutX, nullptr, nullptr, 0), 0u);
    char szTitle[4] = "zzz";
    EXPECT_EQ(f.GetTitle(szTitle, sizeof szTitle), 0u);
    // The buffer held "zzz", so a missing title must actively clear it.
    EXPECT_STREQ(szTitle, "");
}

TEST_F(AsciiDataFileTest, WriteToFullDeviceFails)
{
    cAsciiDataFile f;
    float afY[1] = {1};
    ASSERT_EQ(f.AddDataSet(1, nullptr, afY, nullptr), 1u);
    // On Linux this device can be opened, but writing to it fails with ENOSPC. The writer has to
    // notice that and return 0.
    EXPECT_EQ(f.WriteToFile("/dev/full"), 0u);
}

// A write that runs out of space half-way must leave the old file as it was.
TEST_F(AsciiDataFileTest, FailedWriteKeepsTheOldFile)
{
    std::string sPath = WriteText("ImplicitX\n1\n2\n", "keep.txt");
    cAsciiDataFile f;
    // Each row takes at least eight bytes, seven for 123.456 and one for the line end, so the file
    // needs 160000 bytes or more and passes the limit early on.
    std::vector<float> aY(20000, 123.456f);
    ASSERT_EQ(f.AddDataSet((std::uint32_t)aY.size(), nullptr, aY.data(), "big"), 1u);

    // Files of this process may not grow beyond 4 KiB: writes then fail with EFBIG.
    struct rlimit rlOld;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &rlOld), 0);
    struct rlimit rlSmall = rlOld;
    // Only the soft limit is lowered. The hard limit stays, which lets an unprivileged process
    // raise the soft one again afterwards.
    rlSmall.rlim_cur = 4096;
    // By default SIGXFSZ ends the process when the limit is passed. Ignored, it lets the write
    // return with an error, so this must come before the limit is lowered.
    void (*pfnOld)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &rlSmall), 0);
    // The result is kept and checked after the limit is back. A fatal assertion here would leave
    // the function early and put the small limit on the tests that follow.
    unsigned nResult = f.WriteToFile(sPath.c_str());
    // The limit goes back first and the signal handler second, so no write can run into the small
    // limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &rlOld);
    std::signal(SIGXFSZ, pfnOld);

    EXPECT_EQ(nResult, 0u);
    EXPECT_EQ(ReadFileText(sPath), "ImplicitX\n1\n2\n");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"keep.txt"});   // no temporary left behind
}

TEST_F(AsciiDataFileTest, WriteReplacesFileAndKeepsItsPermissions)
{
    std::string sPath = WriteText("old", "perm.txt");
    // 0640 differs from the 0644 a new file gets under the usual umask and from the 0600 of
    // mkstemp, so permissions not carried over would show.
    ASSERT_EQ(chmod(sPath.c_str(), 0640), 0);
    cAsciiDataFile f;
    float afY[1] = {2};
    ASSERT_EQ(f.AddDataSet(1, nullptr, afY, nullptr), 1u);
    ASSERT_EQ(f.WriteToFile(sPath.c_str()), 1u);
    EXPECT_EQ(ReadFileText(sPath), "ImplicitX\n2.000000\n");
    struct stat st;
    ASSERT_EQ(stat(sPath.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"perm.txt"});
}

TEST_F(AsciiDataFileTest, WriteIntoMissingFolderFails)
{
    cAsciiDataFile f;
    float afY[1] = {2};
    ASSERT_EQ(f.AddDataSet(1, nullptr, afY, nullptr), 1u);
    // Neither folder on the path exists, and the writer is expected to fail and not to create
    // them.
    EXPECT_EQ(f.WriteToFile(Path("no/such/dir.txt").c_str()), 0u);
}

}  // namespace
