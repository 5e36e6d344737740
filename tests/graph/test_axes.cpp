// Axis arithmetic: tick counts at their size boundaries, auto range
// rounding, pixel rounding and clamping, tick positions and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graph/axes.h"

namespace {

std::vector<std::string> AxisLabels(unsigned bVert, std::uint32_t n, float fMin, float fMax);

// Checks the axis functions against tables of inputs and expected results, with no state carried
// from one test to another. Counts, limits, pixels and offsets are compared call by call. Labels
// are mostly gathered by AxisLabels into a whole axis, so a wrong tick is seen among its
// neighbours. The label tests rest on two conventions: a horizontal axis counts from its minimum
// and a vertical one from its maximum, and vertical labels end in a blank.
struct sTickCase {
    int nSize;
    unsigned bLegend;
    std::uint32_t nHorz;   // ignored when 0
    std::uint32_t nVert;
};

TEST(GraphAxes, TickCountsChangeAtTheirBoundaries)
{
    // Sizes come in pairs, the last before a step and the first after it: 199 gives 2 horizontal
    // ticks and 200 gives 3. A row without legend tests its size both as a width and as a height.
    // The legend rows leave the horizontal count at 0 because HorzTickCount takes no legend
    // argument.
    const sTickCase aCases[] = {
        {199, 0, 2, 3},  {200, 0, 3, 4},  {299, 0, 3, 5},  {300, 0, 4, 5},  {449, 0, 4, 6},
        {450, 0, 5, 6},  {549, 0, 5, 11}, {550, 0, 6, 11}, {649, 0, 6, 11}, {650, 0, 7, 11},
        {799, 0, 7, 11}, {800, 0, 8, 11}, {99, 0, 2, 2},   {100, 0, 2, 3},  {249, 0, 3, 4},
        {250, 0, 3, 5},  {349, 0, 4, 5},  {350, 0, 4, 6},  {499, 0, 5, 6},  {500, 0, 5, 11},
        // With the legend shown the vertical steps lie elsewhere.
        {149, 1, 0, 2},  {150, 1, 0, 3},  {249, 1, 0, 3},  {250, 1, 0, 4},  {299, 1, 0, 4},
        {300, 1, 0, 5},  {399, 1, 0, 5},  {400, 1, 0, 6},  {499, 1, 0, 6},  {500, 1, 0, 11},
    };
    for (const sTickCase& c : aCases) {
        if (c.nHorz) {
            EXPECT_EQ(HorzTickCount(c.nSize), c.nHorz) << "width " << c.nSize;
        }
        EXPECT_EQ(VertTickCount(c.nSize, c.bLegend), c.nVert) << "height " << c.nSize << " legend " << c.bLegend;
    }
}

TEST(GraphAxes, AutoRangeRoundsToThreeDigitsBiasedOutward)
{
    // The bias is less than a full step of the third digit. As a maximum, 0.0012345 goes up to
    // 0.00124 although plain rounding gives 0.00123, yet 1.234 still drops to 1.23. Values already
    // on three digits, such as 5, must stay put for both ends, and 99.96 carries over into 100.
    struct {
        float fValue;
        unsigned bMax;
        float fExpected;
    } aCases[] = {
        {1.234f, 1, 1.23f},     // not a bound in the strict sense
        {-1.234f, 0, -1.23f},
        {99.96f, 1, 100.0f},
        {-99.96f, 0, -100.0f},
        {1.236f, 1, 1.24f},
        {5.0f, 0, 5.0f},
        {5.0f, 1, 5.0f},
        {0.0f, 0, 0.0f},
        {0.0012345f, 1, 0.00124f},
        {12345.0f, 0, 12300.0f},
    };
    for (const auto& c : aCases)
        EXPECT_FLOAT_EQ(RoundAxisLimit(c.fValue, c.bMax), c.fExpected) << c.fValue << (c.bMax ? " max" : " min");
}

TEST(GraphAxes, AutoRangeKeepsTheSpanOfDataThatThreeDigitsWouldCollapse)
{
    struct {
        float fMin, fMax;
        float fExpMin, fExpMax;   // 0, 0: only checked for the span kept
    } aCases[] = {
        // Three digits, as always, where they keep the span.
        {0.0f, 1.234f, 0.0f, 1.23f},
        {-1.234f, 0.0f, -1.23f, 0.0f},
        {0.0f, 99.96f, 0.0f, 100.0f},
        {1000.0f, 1080.0f, 1000.0f, 1080.0f},
        // Three digits keep the whole span here, so they stay.
        {-123456792.0f, -123456704.0f, -1.24e8f, -1.23e8f},
        {5.0f, 5.0f, 4.0f, 6.0f},
        // Data near 1e8 with a spread of 80 (exact in a float), and more.
        {1e8f, 1e8f + 80.0f, 0, 0},
        {1e8f, 1e8f + 1e4f, 0, 0},
        {1.0f, 1.000001f, 0, 0},
        {3.3e38f, 3.4028235e38f, 0, 0},
        {-3.4028235e38f, 3.4028235e38f, 0, 0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.fMin << " .. " << c.fMax);
        float fLow = 0, fHigh = 0;
        RoundAxisRange(c.fMin, c.fMax, &fLow, &fHigh);
        ASSERT_TRUE(std::isfinite(fLow) && std::isfinite(fHigh));
        ASSERT_LT(fLow, fHigh);
        if (c.fExpMin != 0 || c.fExpMax != 0) {
            EXPECT_FLOAT_EQ(fLow, c.fExpMin);
            EXPECT_FLOAT_EQ(fHigh, c.fExpMax);
        }
        const double dSpan = (double)c.fMax - c.fMin;
        const double dKept = std::min((double)fHigh, (double)c.fMax) - std::max((double)fLow, (double)c.fMin);
        if (dSpan > 0) {
            EXPECT_GE(dKept, 0.99 * dSpan);
        }
        // Where more digits were needed, no more than it takes.
        if (c.fExpMin == 0 && c.fExpMax == 0 && dSpan < 1e30) {
            EXPECT_LE((double)fHigh - fLow, 3 * dSpan);
        }
    }
    // One value where 1 is lost in the float's precision still gets a range.
    float fLow = 0, fHigh = 0;
    RoundAxisRange(1e8f, 1e8f, &fLow, &fHigh);
    EXPECT_LT(fLow, 1e8f);
    EXPECT_GT(fHigh, 1e8f);
}

TEST(GraphAxes, TickLabelsGetTheDigitsThatTellNeighboursApart)
{
    // Six digits where they do.
    EXPECT_EQ(AxisLabels(0, 6, 0, 10), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    EXPECT_EQ(TickLabelDigits(8, 1000, 1080), 6);
    // Near 1e8: every "%.6g" label would read "1e+08".
    float fLow = 0, fHigh = 0;
    RoundAxisRange(1e8f, 1e8f + 80, &fLow, &fHigh);
    for (std::uint32_t n : {2u, 3u, 6u, 8u, 11u, 26u})
        for (unsigned bVert : {0u, 1u}) {
            const std::vector<std::string> a = AxisLabels(bVert, n, fLow, fHigh);
            for (std::size_t i = 1; i < a.size(); ++i)
                EXPECT_NE(a[i], a[i - 1]) << n << " ticks, " << (bVert ? "vert" : "horz") << " label " << i;
        }
    EXPECT_EQ(AxisLabels(0, 3, 1e8f, 1.0000008e8f), (std::vector<std::string>{"1e+08", "1.0000004e+08", "1.0000008e+08"}));
    EXPECT_EQ(TickLabelDigits(26, 1.0f, 1.0000001f), 10);
    // At most 15 digits, where no number of them would tell the labels apart.
    EXPECT_EQ(TickLabelDigits(3, 5.0f, 5.0f), 15);
}

TEST(GraphAxes, PixelRoundingClampsAndRoundsHalfAwayFromZero)
{
    // The clamp has to act before the conversion to int, which is undefined for infinities and
    // huge values. NaN fails every ordered comparison, so it slips through a plain clamp and needs
    // its own result, 0.
    struct {
        double d;
        int n;
    } aCases[] = {
        {2.5, 3},      {-2.5, -3},     {2.49, 2},     {-0.4, 0},     {16383.4, 16383},
        {16384, 16383}, {1e12, 16383},  {-16384, -16383}, {-1e300, -16383},
        {std::numeric_limits<double>::infinity(), 16383},
        {-std::numeric_limits<double>::infinity(), -16383},
        {std::nan(""), 0},
    };
    for (const auto& c : aCases) EXPECT_EQ(RoundPixel(c.d), c.n) << c.d;
}

TEST(GraphAxes, TickOffsetsRoundAwayFromZero)
{
    // The offset is i * span / (n - 1) rounded to nearest, with halves going away from zero: 1 * 5
    // / 2 = 2.5 gives 3, while 100 / 3 gives 33 and 200 / 3 gives 67. The first tick lies at 0 and
    // the last exactly on the span.
    EXPECT_EQ(TickOffset(0, 3, 5), 0);
    EXPECT_EQ(TickOffset(1, 3, 5), 3);     // 2.5 up
    EXPECT_EQ(TickOffset(2, 3, 5), 5);
    EXPECT_EQ(TickOffset(1, 3, -5), -3);   // a collapsed plot: negative span
    EXPECT_EQ(TickOffset(1, 4, 100), 33);
    EXPECT_EQ(TickOffset(2, 4, 100), 67);
}

// Every label of an axis, in tick order.
std::vector<std::string> AxisLabels(unsigned bVert, std::uint32_t n, float fMin, float fMax)
{
    std::vector<std::string> a;
    // One buffer serves all ticks, since push_back copies the text into a string before the next
    // call overwrites it.
    char sz[40];
    for (std::uint32_t i = 0; i < n; ++i) {
        if (bVert)
            VertTickLabel(i, n, fMin, fMax, sz, sizeof sz);
        else
            HorzTickLabel(i, n, fMin, fMax, sz, sizeof sz);
        a.push_back(sz);
    }
    return a;
}

// With limits -0.3 and 0.1 and 5 ticks the step is 0.1, so vertical tick 1 is 0.1 - 0.1, which
// float limits turn into a tiny remainder. That must read "0". In the range -1 to 1.002 the middle
// tick is really about 0.001, and a zero test that is too generous would swallow it.
TEST(GraphAxes, ATickOnZeroReadsZero)
{
    // The float limits leave a residue where the tick is meant to be zero.
    struct {
        unsigned bVert;
        std::uint32_t n;
        float fMin, fMax;
        std::vector<std::string> aExpected;
    } aCases[] = {
        {1, 5, -0.3f, 0.1f, {"0.1 ", "0 ", "-0.1 ", "-0.2 ", "-0.3 "}},
        {0, 5, -0.9f, 0.3f, {"-0.9", "-0.6", "-0.3", "0", "0.3"}},
        {1, 3, -7.77e-5f, 7.77e-5f, {"7.77e-05 ", "0 ", "-7.77e-05 "}},
        {0, 11, -0.7f, 0.3f, {"-0.7", "-0.6", "-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        // A tick near zero but not on it keeps its value.
        {0, 3, -1.0f, 1.002f, {"-1", "0.000999987", "1.002"}},
        {1, 2, -4.0f, 0.0f, {"0 ", "-4 "}},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(AxisLabels(c.bVert, c.n, c.fMin, c.fMax), c.aExpected)
            << (c.bVert ? "vert " : "horz ") << c.fMin << " .. " << c.fMax << ", " << c.n << " ticks";

    // Ranges as auto range makes them (three significant digits), with tick
    // j of n on zero: that tick reads "0", every other tick shows a value.
    for (int nMantissa : {100, 125, 150, 200, 250, 300, 333, 500, 700, 999})
        for (int nDecade = -6; nDecade <= 6; nDecade += 3)
            for (std::uint32_t n = 3; n <= 26; ++n)
                for (std::uint32_t j = 1; j + 1 < n; ++j) {
                    // Mantissa 125 in decade 0 gives a step of 1.25.
                    const double dStep = nMantissa * std::pow(10.0, nDecade - 2);
                    // Places j steps below zero and n - 1 - j above it: step 1.25, n = 5 and j = 2
                    // give -2.5 to 2.5. As j runs from 1 to n - 2, neither limit is zero.
                    // Narrowing to float brings in the residue under test.
                    const float fMin = (float)(-(double)j * dStep), fMax = (float)((n - 1 - j) * dStep);
                    const std::vector<std::string> aH = AxisLabels(0, n, fMin, fMax);
                    const std::vector<std::string> aV = AxisLabels(1, n, fMin, fMax);
                    for (std::uint32_t i = 0; i < n; ++i) {
                        // ASSERT ends the test at the first mismatch, so a fault does not report
                        // itself for all 15000 ranges.
                        if (i == j)
                            ASSERT_EQ(aH[i], "0") << fMin << " .. " << fMax << ", tick " << i << " of " << n;
                        else
                            ASSERT_NE(aH[i], "0") << fMin << " .. " << fMax << ", tick " << i << " of " << n;
                        // Vertical labels start at the top, so the zero tick's index is mirrored:
                        // with n = 5 and j = 1 it is 3.
                        if (i == n - 1 - j)
                            ASSERT_EQ(aV[i], "0 ") << fMin << " .. " << fMax << ", tick " << i << " of " << n;
                        else
                            ASSERT_NE(aV[i], "0 ") << fMin << " .. " << fMax << ", tick " << i << " of " << n;
                    }
                }
}

TEST(GraphAxes, TickLabelsRunFromTheTopAndFromTheLeft)
{
    char sz[40];
    // Vertical tick 1 of 6 on 0 to 10 is 10 - 10 / 5 = 8. With a single tick there is no n - 1 to
    // divide by, and both axes then show the maximum: "7 " for -3 to 7 and "6 " for 4 to 6.
    struct {
        unsigned bVert;
        std::uint32_t i, n;
        float fMin, fMax;
        const char* szExpected;
    } aCases[] = {
        {1, 0, 6, 0, 10, "10 "},  {1, 5, 6, 0, 10, "0 "},   {1, 1, 6, 0, 10, "8 "},
        {1, 0, 1, -3, 7, "7 "},   {1, 3, 11, -1.23f, 1.23f, "0.492 "},
        {0, 0, 5, 0, 10, "0"},    {0, 2, 5, 0, 10, "5"},    {0, 4, 5, 0, 10, "10"},
        {0, 0, 1, 4, 6, "6 "},    {0, 1, 3, 1e-7f, 2e-7f, "1.5e-07"},
    };
    for (const auto& c : aCases) {
        if (c.bVert)
            VertTickLabel(c.i, c.n, c.fMin, c.fMax, sz, sizeof sz);
        else
            HorzTickLabel(c.i, c.n, c.fMin, c.fMax, sz, sizeof sz);
        EXPECT_STREQ(sz, c.szExpected) << (c.bVert ? "vert " : "horz ") << c.i << " of " << c.n;
    }
}

}  // namespace
