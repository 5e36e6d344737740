// Round and logarithmic tick values, coordinate digits, and reading pasted
// columns of numbers: the rules on their own, in tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/axis_ticks.h"
#include "graph/paste_parse.h"

namespace {

// Runs the tick, label and paste functions over tables of inputs and compares exact results, with
// no window involved. The tick tests let a function fill an array of sAxisTick and use the count
// it returns to turn that array into label strings, so ticks are judged by the text shown on the
// axis. The paste tests hand over a whole text and check either the names and columns or the
// message of the refusal. No state is shared between tests, so one more case is one more row in a
// table.
std::vector<std::string> Labels(const sAxisTick* a, unsigned n)
{
    std::vector<std::string> as;
    for (unsigned i = 0; i < n; ++i) as.push_back(a[i].szLabel);
    return as;
}

// Ratio and plain distance can disagree. 3.3 is closer to 2 by difference (1.3 against 1.7) but
// closer to 5 by ratio (1.52 against 1.65), so 5 is expected.
TEST(RoundTicksTest, StepsAreTheNearestOneTwoOrFiveTimesAPowerOfTen)
{
    // The nearest by ratio: 7 is nearer 5 (1.4 times) than 10 (1.43 times).
    const double aCases[][2] = {{0.3, 0.2}, {1, 1}, {1.2, 1}, {2, 2}, {3.3, 5}, {4.9, 5}, {7, 5},
                                {7.2, 10}, {1.5e-7, 2e-7}, {3e12, 2e12}, {0.0999, 0.1}};
    for (const auto& c : aCases) EXPECT_DOUBLE_EQ(RoundStep(c[0]), c[1]) << c[0];
}

// The wanted number of ticks is a target and not a limit. For -1.23 to 1.23 with 6 wanted, step
// 0.5 widens the range to -1.5 to 1.5, which takes 3 / 0.5 + 1 = 7 ticks.
TEST(RoundTicksTest, AutoRangeIsWidenedToTheNextRoundTicks)
{
    struct sCase {
        double dMin, dMax;
        std::uint32_t nWanted;
        double dWantMin, dWantMax;
        std::uint32_t nTicks;
    };
    const sCase aCases[] = {
        {0, 9.87, 6, 0, 10, 6},          // step 2
        {0.13, 2.86, 7, 0, 3, 7},        // step 0.5
        {-1.23, 1.23, 6, -1.5, 1.5, 7},  // step 0.5, outward on both sides
        {1003, 1017, 8, 1002, 1018, 9},  // step 2 far from zero
        {-40, -3, 5, -40, 0, 5},         // step 10
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.dMax);
        // The bounds are passed by address and overwritten with the widened ones, so the row's
        // values are copied first.
        double dMin = c.dMin, dMax = c.dMax;
        EXPECT_EQ(WidenToRoundTicks(&dMin, &dMax, c.nWanted), c.nTicks);
        EXPECT_DOUBLE_EQ(dMin, c.dWantMin);
        EXPECT_DOUBLE_EQ(dMax, c.dWantMax);
    }
}

TEST(RoundTicksTest, TicksInsideAFixedRangeAreRoundAndReadCleanly)
{
    sAxisTick a[kMaxAxisTicks];
    // With a fixed range the ticks stay inside and the range is not widened: for 0.13 to 1.01 the
    // neighbours 0 and 1.2 fall outside and are left out.
    unsigned n = RoundTicksWithin(0.13, 1.01, 6, a, kMaxAxisTicks);
    EXPECT_EQ(Labels(a, n), (std::vector<std::string>{"0.2", "0.4", "0.6", "0.8", "1"}));
    // Zero comes out as 0, not as a residue of the arithmetic.
    n = RoundTicksWithin(-0.3, 0.31, 4, a, kMaxAxisTicks);
    EXPECT_EQ(Labels(a, n), (std::vector<std::string>{"-0.2", "0", "0.2"}));
    EXPECT_EQ(RoundTicksWithin(0, 10, 0, a, kMaxAxisTicks), 0u) << "no ticks wanted";
    EXPECT_EQ(RoundTicksWithin(5, 5, 6, a, kMaxAxisTicks), 0u) << "empty range";
}

TEST(LogTicksTest, DecadesWithTwoAndFiveBetweenWhileThereIsRoom)
{
    struct sCase {
        const char* szName;
        double dMin, dMax;
        unsigned nRoom;
        std::vector<std::string> asLabels;
    };
    // nRoom picks the density. From 1 to 1000 the 2s and 5s make 10 ticks, which fit in 12. From
    // 1e-3 to 1e3 they would make 19, so only the 7 decades stay. It is no hard limit: 2 to 9
    // gives 8 labels with room for 6.
    const sCase aCases[] = {
        {"room for 2 and 5", 1, 1000, 12, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
        {"decades only", 1e-3, 1e3, 8, {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}},
        {"one form for the axis", 1e-10, 1e10, 5, {"1e-10", "1e-5", "1", "1e5", "1e10"}},
        {"every tenth decade", 1e-30, 1e30, 7, {"1e-30", "1e-20", "1e-10", "1", "1e10", "1e20", "1e30"}},
        {"partial decades at the ends", 0.3, 30, 9, {"0.5", "1", "2", "5", "10", "20"}},
        {"inside one decade", 2, 9, 6, {"2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        sAxisTick a[kMaxAxisTicks];
        const unsigned n = LogTicks(c.dMin, c.dMax, c.nRoom, a, kMaxAxisTicks);
        EXPECT_EQ(Labels(a, n), c.asLabels);
    }
    sAxisTick a[4];
    EXPECT_EQ(LogTicks(0, 10, 10, a, 4), 0u) << "nothing at or below zero";
}

// Exponents carry no plus sign and no leading zero, unlike printf's "%g", which would write 5e-07
// and 2e+12. The values 0.0001 and 100000 are still written out.
TEST(LogTicksTest, LabelsReachTheExtremeExponents)
{
    char sz[32];
    const struct {
        double d;
        const char* sz;
    } aCases[] = {{1e-300, "1e-300"}, {1e300, "1e300"}, {5e-7, "5e-7"}, {2e12, "2e12"}, {0.0001, "0.0001"},
                  {100000, "100000"}};
    for (const auto& c : aCases) {
        LogTickLabel(c.d, sz, sizeof sz);
        EXPECT_STREQ(sz, c.sz) << c.d;
    }
}

TEST(CoordinateTest, EnoughDigitsToTellNeighbouringPixelsApart)
{
    struct sCase {
        double dValue, dPerPixel;
    };
    // The 1e8 + 3 row needs nine digits: one pixel further is 100000004, and with six digits both
    // would read 1e+08.
    const sCase aCases[] = {{3.14159, 0.01}, {1234.5678, 0.001}, {1e8 + 3, 1}, {0.5, 1e-9}, {-7.25, 0.25}};
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.dValue);
        char szHere[40], szNext[40];
        FormatCoordinate(c.dValue, c.dPerPixel, szHere, sizeof szHere);
        FormatCoordinate(c.dValue + c.dPerPixel, c.dPerPixel, szNext, sizeof szNext);
        EXPECT_STRNE(szHere, szNext);
        EXPECT_NEAR(std::stod(szHere), c.dValue, c.dPerPixel);
    }
    char sz[40];
    FormatCoordinate(2.5, 0.1, sz, sizeof sz);
    EXPECT_STREQ(sz, "2.5") << "no more digits than a pixel needs";
}

TEST(PasteParseTest, ColumnsFromSpreadsheetsAndTextFiles)
{
    struct sCase {
        const char* szName;
        const char* szText;
        std::vector<std::string> asNames;
        std::vector<std::vector<double>> aColumns;
    };
    // The expected values are listed by column while the text runs by row, so the first row "0,
    // 1.5, -2" supplies the first entry of three columns. Names stay empty when the first row is
    // already numeric, and a trailing tab adds no column.
    const sCase aCases[] = {
        {"tabs with a header", "time\tvolts\tamps\r\n0\t1.5\t-2\r\n1\t2.5\t-3\r\n", {"time", "volts", "amps"},
         {{0, 1}, {1.5, 2.5}, {-2, -3}}},
        {"commas, quoted names", "\"x\",\"y\"\n1,10\n2,20\n3,30\n", {"x", "y"}, {{1, 2, 3}, {10, 20, 30}}},
        {"semicolons", "1;4\n2;5\n", {}, {{1, 2}, {4, 5}}},
        {"runs of spaces, blank lines", "  1   2e3\n\n  3   4e-2  \n", {}, {{1, 3}, {2000, 0.04}}},
        {"one column", "5\n6\n7", {}, {{5, 6, 7}}},
        {"trailing tab on every row", "1\t2\t\n3\t4\t\n", {}, {{1, 3}, {2, 4}}},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        sPastedColumns r;
        std::string sError;
        ASSERT_EQ(ParsePastedColumns(c.szText, r, sError), 1u) << sError;
        EXPECT_EQ(r.asNames, c.asNames);
        EXPECT_EQ(r.aColumns, c.aColumns);
    }
}

TEST(PasteParseTest, AnythingElseIsRefusedSayingWhatAndWhere)
{
    struct sCase {
        const char* szText;
        const char* szError;
    };
    const sCase aCases[] = {
        {"x\ty\n1\t2\n3\tabc\n", "line 3: \"abc\" is not a number"},
        {"1,2\n3\n", "line 2: 1 value where the first row has 2"},
        {"1 2\n3 4 5\n", "line 2: 3 values where the first row has 2"},
        {"1\n2\n1e999\n", "line 3: \"1e999\" is too large or not a finite number"},
        {"1\nnan\n", "line 2: \"nan\" is too large or not a finite number"},
        {"Dear reader, the results follow.\n", "there are names but no numbers under them"},
        {"\n \n", "there are no numbers in it"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        sPastedColumns r;
        std::string sError;
        EXPECT_EQ(ParsePastedColumns(c.szText, r, sError), 0u);
        EXPECT_EQ(sError, c.szError);
    }
}

}  // namespace
