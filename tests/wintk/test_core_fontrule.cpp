// The point-size rule shared by screen and printer fonts.
#include <gtest/gtest.h>
#include "wintk/fonts.h"

namespace {

TEST(CoreFontRule, HeightsForScreenAndPrinterResolutions)
{
    struct {
        int nSize10;
        float fPpi;
        int nHeight;
    } aCases[] = {
        {90, 96.0f, -12},    // 9 points on a 96 dpi screen
        {120, 96.0f, -16},
        {80, 96.0f, -11},    // 106.67 tenths, truncated to 106
        {100, 96.0f, -13},
        {75, 96.0f, -10},    // exactly 100 tenths: 10.5 truncates to 10
        {90, 600.0f, -75},
        {90, 72.0f, -9},
        {0, 96.0f, 0},
        {-90, 96.0f, -12},   // the magnitude counts
    };
    for (const auto& c : aCases)
        EXPECT_EQ(PointFontHeight(c.nSize10, c.fPpi), c.nHeight) << c.nSize10 << " at " << c.fPpi;
}

TEST(CoreFontRule, ScaledValuesUseTheConstantJustAboveOneSeventySecond)
{
    // 90 x 96 / 72 is exactly 120; a constant below 1/72 would give 119.
    EXPECT_EQ(PointsToDeviceTenths(90, 96.0f), 120);
    EXPECT_EQ(PointsToDeviceTenths(72, 100.0f), 100);
    EXPECT_EQ(PointsToDeviceTenths(120, 96.0f), 160);
}

TEST(CoreFontRule, WidthScalesTheMeasuredAverageWidth)
{
    EXPECT_EQ(PointFontWidth(60, 120, 7), 4);     // 3.5 + 0.5
    EXPECT_EQ(PointFontWidth(-120, 120, 7), 7);
    EXPECT_EQ(PointFontWidth(50, 120, 7), 3);     // 2.92 + 0.5
    EXPECT_EQ(PointFontWidth(60, 0, 7), 0);       // no height: no width
}

}  // namespace
