// The plot area's data sets: adding, appending up to the memory limit,
// replacing, deleting and clearing, with the legend list following.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "graph/kurvobox.h"
#include "kurvobox_fixture.h"
#include "support/scripted_platform.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/pen.h"

namespace {

using KurvoBoxData = cKurvoBoxFixture;

// Data set numbers start at 1. AppendPoint adds to an existing set or creates the one right after
// the last; any other number returns 0 and changes nothing. With no sets yet, 0 and 2 are refused
// and 1 creates the first.
TEST_F(KurvoBoxData, AppendPointCreatesTheNextDataSetOnly)
{
    EXPECT_EQ(m_Box.AppendPoint(0, 1, 2), 0u);
    EXPECT_EQ(m_Box.AppendPoint(2, 1, 2), 0u);
    ASSERT_EQ(m_Box.AppendPoint(1, 1, 2), 1u);
    ASSERT_EQ(m_Box.DataSetCount(), 1u);
    const DataSet* p = m_Box.GetDataSet(1);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->m_pfX, nullptr);   // explicit x from the start
    EXPECT_EQ(Xs(p), std::vector<float>{1});
    EXPECT_EQ(Ys(p), std::vector<float>{2});
    // Room for 100 points is reserved for the first one, so capacity and point count must not be
    // confused.
    EXPECT_EQ(p->m_nCapacity, 100u);
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_PLOT);
    EXPECT_EQ(p->m_crColour, MakeRGB(0, 0, 0));
    EXPECT_EQ(p->m_nWidth, 1u);
    EXPECT_EQ(p->m_fMultiplier, 1.0f);
    EXPECT_EQ(p->m_fOffset, 0.0f);
    EXPECT_EQ(LegendItems(), std::vector<std::string>{"data line # 1"});
    // Number 2, refused above, is accepted now because set 1 exists. The default label carries the
    // set's number.
    EXPECT_EQ(m_Box.AppendPoint(2, 3, 4), 1u);
    EXPECT_EQ(LegendItems(), (std::vector<std::string>{"data line # 1", "data line # 2"}));
}

// Contrast against white paper by relative luminance (sRGB).
double ContrastOnWhite(tColorRef cr)
{
    // Undoes the sRGB transfer curve for one channel, 0..255 in and 0..1 out, because luminance
    // may only be summed from linear values.
    auto Linear = [](unsigned n) {
        const double c = n / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * Linear(RedOf(cr)) + 0.7152 * Linear(GreenOf(cr)) + 0.0722 * Linear(BlueOf(cr));
    // The 0.05 terms keep the ratio finite: black on white gives 1.05 / 0.05 = 21, white on white
    // gives 1.
    return 1.05 / (l + 0.05);
}

// Data sets a program starts get colours of their own, each readable on
// white; after eight the colours come round again.
TEST_F(KurvoBoxData, NewDataSetsTakeDistinctColoursReadableOnWhite)
{
    // Colours met so far; insert reports false in its second member when the colour is already
    // there.
    std::set<tColorRef> aSeen;
    for (unsigned k = 1; k <= 9; ++k) {
        // Counting up from 1 makes each k one more than the current number of sets, so every call
        // creates a set.
        ASSERT_EQ(m_Box.AppendPoint(k, 1, 2), 1u);
        const tColorRef cr = m_Box.GetDataSet(k)->m_crColour;
        SCOPED_TRACE(k);
        EXPECT_GE(ContrastOnWhite(cr), 4.5);
        if (k <= 8) {
            EXPECT_TRUE(aSeen.insert(cr).second) << "colour repeated";
        } else {
            EXPECT_EQ(cr, m_Box.GetDataSet(1)->m_crColour);
        }
    }
    // A set made by a file or a caller's format keeps that format's colour.
    const float afY[] = {1};
    // The members are type, colour, width, style and label. Nine sets exist already, so this one
    // becomes number 10.
    const LineFormat fmt{GT_PLOT, MakeRGB(1, 2, 3), 1, 0, nullptr};
    ASSERT_EQ(m_Box.AddDataLine(1, nullptr, afY, &fmt), 1u);
    EXPECT_EQ(m_Box.GetDataSet(10)->m_crColour, MakeRGB(1, 2, 3));
}

TEST_F(KurvoBoxData, AppendedDataSetStopsAtTheMemoryLimit)
{
    // Capacity begins at 100, and 100 doubled seven times is 12800, the size at which growth ends.
    // The x values run from 0 to 12799.
    for (std::uint32_t i = 0; i < 12800; ++i)
        ASSERT_EQ(m_Box.AppendPoint(1, (float)i, (float)(i % 7)), 1u) << "point " << i + 1;
    const DataSet* p = m_Box.GetDataSet(1);
    EXPECT_EQ(p->m_nPoints, 12800u);
    EXPECT_EQ(p->m_nCapacity, 12800u);
    EXPECT_EQ(p->m_pfY[12799], (float)(12799 % 7));
    // Both coordinates exceed everything stored, so extremes updated before the refusal would show
    // up in the maximum checked below.
    EXPECT_EQ(m_Box.AppendPoint(1, 1e6f, 1e6f), 0u);
    EXPECT_EQ(p->m_nPoints, 12800u);
    EXPECT_EQ(p->m_fMaxX, 12799.0f);   // the refused point left no trace
}

TEST_F(KurvoBoxData, DataSetFromAddDataLineGrowsWhileBelowTheLimit)
{
    // 10000 points are still below the 12800 of the test above, so one more append may enlarge the
    // set. The limit does not cap the result: the capacity doubles to 20000.
    std::vector<float> aY(10000, 1.0f);
    ASSERT_EQ(m_Box.AddDataLine(10000, nullptr, aY.data(), nullptr), 1u);
    EXPECT_EQ(m_Box.AppendPoint(1, 10000, 2), 1u);
    EXPECT_EQ(m_Box.GetDataSet(1)->m_nCapacity, 20000u);
}

TEST_F(KurvoBoxData, AppendToImplicitDataSetKeepsTheGivenX)
{
    float afY[3] = {5, 6, 7};
    // A null x array means implicit x, where each point's index serves as its x value.
    ASSERT_EQ(m_Box.AddDataLine(3, nullptr, afY, nullptr), 1u);
    ASSERT_EQ(m_Box.AppendPoint(1, 10.5f, 8), 1u);
    const DataSet* p = m_Box.GetDataSet(1);
    ASSERT_NE(p->m_pfX, nullptr);
    // A point at 10.5 cannot be expressed as an index, so the set turns explicit: the old indices
    // 0, 1 and 2 are written out before the new x.
    EXPECT_EQ(Xs(p), (std::vector<float>{0, 1, 2, 10.5f}));
    EXPECT_EQ(Ys(p), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(p->m_fMaxX, 10.5f);
    EXPECT_EQ(p->m_fMaxY, 8.0f);
    unsigned bExplicit = 0;
    // The return value only says that the set exists; the answer itself comes through the pointer.
    EXPECT_EQ(m_Box.HasExplicitX(1, &bExplicit), 1u);
    EXPECT_EQ(bExplicit, 1u);
}

// One AddDataLine call and the format it should store. When bFormat is 0 no format is passed, and
// the label, width and style given here are ignored.
struct sAddCase {
    const char* szName;
    unsigned bFormat;
    const char* szLabel;
    std::uint32_t nWidth, nStyle;
    const char* szExpectedLabel;
    std::uint32_t nExpectedWidth, nExpectedStyle;
};

TEST_F(KurvoBoxData, AddDataLineLabelsAndClampsItsFormat)
{
    // Width is limited to 4 and an unknown style becomes 0, so 9 and 7 give 4 and 0. A null label
    // is replaced by a numbered default, while an empty one stays empty. Sets pile up from row to
    // row, which is why the third row expects number 3.
    const sAddCase aCases[] = {
        {"no format", 0, nullptr, 0, 0, "data line # 1", 1, 0},
        {"null label", 1, nullptr, 2, 3, "data line # 2", 2, 3},
        {"null label again", 1, nullptr, 1, 0, "data line # 3", 1, 0},
        {"empty label", 1, "", 1, 0, "", 1, 0},
        {"too wide, bad style", 1, "w", 9, 7, "w", 4, 0},
        {"widest, last style", 1, "x", 4, 4, "x", 4, 4},
    };
    float afY[2] = {1, 2};
    unsigned k = 0;
    for (const sAddCase& c : aCases) {
        LineFormat fmt{GT_PLOT, MakeRGB(1, 2, 3), c.nWidth, c.nStyle, c.szLabel};
        ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, c.bFormat ? &fmt : nullptr), 1u) << c.szName;
        const DataSet* p = m_Box.GetDataSet(++k);
        EXPECT_STREQ(p->m_pszLabel, c.szExpectedLabel) << c.szName;
        EXPECT_EQ(p->m_nWidth, c.nExpectedWidth) << c.szName;
        EXPECT_EQ(p->m_nStyle, c.nExpectedStyle) << c.szName;
        EXPECT_EQ(p->m_crColour, c.bFormat ? MakeRGB(1, 2, 3) : MakeRGB(0, 0, 0)) << c.szName;
        // The x values are implicit, so two points span 0 to 1.
        EXPECT_EQ(p->m_fMinX, 0.0f);
        EXPECT_EQ(p->m_fMaxX, 1.0f);
        EXPECT_NE(p->m_hPen, nullptr);
    }
    EXPECT_EQ(LegendItems(), Labels());
    // Only x may be null; without y values there is nothing to add.
    EXPECT_EQ(m_Box.AddDataLine(2, nullptr, nullptr, nullptr), 0u);
}

TEST_F(KurvoBoxData, SetLineFormatClampsAndRebuildsTheLegend)
{
    float afY[2] = {1, 2};
    LineFormat fmt{GT_PLOT, 0, 1, 0, "first"};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, &fmt), 1u);
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, nullptr), 1u);

    // Unlike AppendPoint, this call never creates a set, so the number just past the end is
    // refused.
    EXPECT_EQ(m_Box.SetLineFormat(3, GT_SCATTER, 0, 1, 0, "x"), 0u);
    // Type 5, width 9 and style 7 are all out of range and are stored as GT_PLOT, 4 and 0. The
    // call still succeeds.
    ASSERT_EQ(m_Box.SetLineFormat(2, 5, MakeRGB(0, 255, 0), 9, 7, "renamed"), 1u);
    const DataSet* p = m_Box.GetDataSet(2);
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_PLOT);
    EXPECT_EQ(p->m_nWidth, 4u);
    EXPECT_EQ(p->m_nStyle, 0u);
    // The pen has to be made anew with the format, or the line would go on being drawn in its old
    // colour.
    EXPECT_EQ(p->m_hPen->m_crColour, MakeRGB(0, 255, 0));
    EXPECT_EQ(LegendItems(), (std::vector<std::string>{"first", "renamed"}));

    // Here a null label is kept as null and listed as "<null>", whereas AddDataLine would put a
    // default name in its place.
    ASSERT_EQ(m_Box.SetLineFormat(1, GT_STOOP, 0, 2, 4, nullptr), 1u);
    EXPECT_EQ(m_Box.GetDataSet(1)->m_pszLabel, nullptr);
    EXPECT_EQ(m_Box.GetDataSet(1)->m_nType, (std::uint32_t)GT_STOOP);
    EXPECT_EQ(LegendItems(), (std::vector<std::string>{"<null>", "renamed"}));
}

TEST_F(KurvoBoxData, DeletingTheMiddleDataSetRenumbersTheRest)
{
    float afY[1] = {1};
    for (const char* sz : {"A", "B", "C"}) {
        LineFormat fmt{GT_PLOT, 0, 1, 0, sz};
        ASSERT_EQ(m_Box.AddDataLine(1, nullptr, afY, &fmt), 1u);
    }
    EXPECT_EQ(m_Box.DeleteDataLine(4), 0u);
    EXPECT_EQ(m_Box.DeleteDataLine(0), 0u);
    ASSERT_EQ(m_Box.DeleteDataLine(2), 1u);
    EXPECT_EQ(m_Box.DataSetCount(), 2u);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(LegendItems(), (std::vector<std::string>{"A", "C"}));

    // The list ends stay right: delete the last, then append behind the first.
    ASSERT_EQ(m_Box.DeleteDataLine(2), 1u);
    // With one set left, both ends of the list must name it. A stale last pointer would make the
    // next append link behind a deleted set.
    EXPECT_EQ(m_Box.m_pLastSet, m_Box.m_pFirstSet);
    ASSERT_EQ(m_Box.AppendPoint(2, 0, 0), 1u);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "data line # 2"}));
    ASSERT_EQ(m_Box.DeleteDataLine(1), 1u);
    // Labels are not renumbered: the set is number 1 now but keeps the name it got as number 2.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"data line # 2"}));
    EXPECT_EQ(m_Box.m_pLastSet, m_Box.m_pFirstSet);
}

TEST_F(KurvoBoxData, ClearAllRemovesEverything)
{
    float afY[2] = {1, 2};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, nullptr), 1u);
    ASSERT_EQ(m_Box.AppendPoint(2, 1, 1), 1u);
    ASSERT_EQ(m_Box.SetTitle("T"), 1u);
    ASSERT_EQ(m_Box.SetHorzAxisLabel("L"), 1u);
    // A value other than the default, so that the 4 expected after ClearAll proves a reset.
    m_Box.m_nLegendRows = 7;
    EXPECT_EQ(m_Box.ClearAll(), 1u);
    EXPECT_EQ(m_Box.DataSetCount(), 0u);
    EXPECT_EQ(m_Box.m_pFirstSet, nullptr);
    EXPECT_EQ(m_Box.m_pLastSet, nullptr);
    EXPECT_EQ(m_Box.m_pszTitle, nullptr);
    EXPECT_EQ(m_Box.m_pszHorzLabel, nullptr);
    EXPECT_EQ(m_Box.m_nLegendRows, 4u);
    EXPECT_TRUE(LegendItems().empty());
    // Auto range is back at the empty graph's axes.
    EXPECT_EQ(m_Box.m_fMaxX, 10.0f);
    EXPECT_EQ(m_Box.m_fMaxY, 10.0f);
}

TEST_F(KurvoBoxData, ReplaceDataKeepsFormatAndRecomputesExtremes)
{
    float afY[2] = {1, 2};
    LineFormat fmt{GT_STAIRSTEP, MakeRGB(9, 9, 9), 2, 1, "keep"};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, &fmt), 1u);
    // Written straight into the set, since ReplaceData takes only points and has to leave the
    // scaling alone.
    m_Box.GetDataSet(1)->m_fMultiplier = 3;
    // The extremes lie at different positions and the x values are unsorted, so taking the first
    // and last point would give wrong results.
    float afNewX[3] = {-4, 8, 2}, afNewY[3] = {0.5f, -2, 9};
    ASSERT_EQ(m_Box.ReplaceData(1, 3, afNewX, afNewY), 1u);
    const DataSet* p = m_Box.GetDataSet(1);
    EXPECT_EQ(Xs(p), (std::vector<float>{-4, 8, 2}));
    EXPECT_EQ(p->m_nCapacity, 3u);
    EXPECT_EQ(p->m_fMinX, -4.0f);
    EXPECT_EQ(p->m_fMaxX, 8.0f);
    EXPECT_EQ(p->m_fMinY, -2.0f);
    // The set's own extremes are those of the raw values; multiplier and offset enter only when
    // the axis range is computed.
    EXPECT_EQ(p->m_fMaxY, 9.0f);
    EXPECT_STREQ(p->m_pszLabel, "keep");
    EXPECT_EQ(p->m_fMultiplier, 3.0f);
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_STAIRSTEP);
    // Auto range follows the scaled values: 9 x 3 = 27.
    EXPECT_FLOAT_EQ(m_Box.m_fMaxY, 27.0f);
    EXPECT_EQ(m_Box.ReplaceData(2, 3, afNewX, afNewY), 0u);
}

TEST_F(KurvoBoxData, ReadersCopyWhatTheCallerHasRoomFor)
{
    float afX[3] = {1, 2, 3}, afY[3] = {4, 5, 6};
    LineFormat fmt{GT_PLOT, 0, 1, 0, "abcdef"};
    ASSERT_EQ(m_Box.AddDataLine(3, afX, afY, &fmt), 1u);
    float afOutX[3] = {0, 0, 0}, afOutY[3] = {0, 0, 0};
    char szLabel[4];
    // Room for two of the three points: the result is the number copied, and the third output
    // element stays 0. The label is cut to three characters plus the terminator.
    EXPECT_EQ(m_Box.GetData(1, 2, afOutX, afOutY, szLabel, sizeof szLabel), 2u);
    EXPECT_EQ(afOutX[1], 2.0f);
    EXPECT_EQ(afOutY[1], 5.0f);
    EXPECT_EQ(afOutY[2], 0.0f);
    EXPECT_STREQ(szLabel, "abc");
    EXPECT_EQ(m_Box.GetData(2, 3, afOutX, afOutY, nullptr, 0), 0u);
    EXPECT_EQ(m_Box.GetPointCount(1), 3u);
    EXPECT_EQ(m_Box.GetPointCount(2), 0u);

    // Filled beforehand to show that a missing title empties the caller's buffer as well as
    // returning 0.
    char szTitle[8] = "zzz";
    EXPECT_EQ(m_Box.GetTitle(szTitle, sizeof szTitle), 0u);
    EXPECT_STREQ(szTitle, "");
    ASSERT_EQ(m_Box.SetTitle("A long title"), 1u);
    EXPECT_EQ(m_Box.GetTitle(szTitle, sizeof szTitle), 1u);
    EXPECT_STREQ(szTitle, "A long ");
}

TEST_F(KurvoBoxData, MemoryRetryAndCancel)
{
    float afX[2] = {1, 2}, afY[2] = {3, 4};
    for (int nAnswer : {IDRETRY, IDCANCEL}) {
        // Made anew for each answer, so the message count below starts from zero.
        cScriptedPlatform platform;
        platform.AnswerMessageBox(nAnswer);
        std::uint32_t nBefore = m_Box.DataSetCount();
        SetAllocFailures(1);
        unsigned nResult = m_Box.AddDataLine(2, afX, afY, nullptr);
        // Switched off before the checks, so that no later allocation fails by accident.
        SetAllocFailures(0);
        ASSERT_EQ(platform.Messages().size(), 1u);
        EXPECT_EQ(platform.Messages()[0], g_szNoMemoryText);
        if (nAnswer == IDRETRY) {
            EXPECT_EQ(nResult, 1u);
            EXPECT_EQ(m_Box.DataSetCount(), nBefore + 1);
        } else {
            EXPECT_EQ(nResult, 0u);
            EXPECT_EQ(m_Box.DataSetCount(), nBefore);
            EXPECT_EQ(LegendItems().size(), nBefore);
            // Cancel gives up the data set and asks the program to quit. The request is cleared
            // afterwards so that it does not reach other tests.
            EXPECT_EQ(QuitPosted(), 1u);
            ResetQuit();
        }
    }
}

}  // namespace
