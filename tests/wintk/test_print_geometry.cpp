// Page geometry of an edit box printout.
#include <gtest/gtest.h>
#include "wintk/printeditbox.h"

namespace {

// A 600 dpi letter page with a quarter-inch unprintable border.
const sPrintAxis g_Across{600, 4800, 5100, 150};
// The values are dots per inch, printable length, paper length and unprintable border: 6600 / 600
// is 11 inches, and 6600 - 2 * 150 leaves 6300.
const sPrintAxis g_Down{600, 6300, 6600, 150};

TEST(PrintGeometry, ZeroMarginsPrintAtTheUnprintableBorderNotOutsideIt)
{
    const int anZero[4] = {0, 0, 0, 0};
    // The last three arguments are line height, character width and number of lines.
    sPrintGeometry g = ComputePrintGeometry(g_Across, g_Down, anZero, 100, 50, 10);
    EXPECT_EQ(g.nLeft, 150);
    EXPECT_EQ(g.nTop, 150);
    EXPECT_EQ(g.nRight, 150);
    EXPECT_EQ(g.nBottom, 150);
    EXPECT_EQ(g.nCharsPerLine, (5100 - 300) / 50);
    EXPECT_EQ(g.nLinesPerPage, (6600 - 300) / 100);
    EXPECT_EQ(g.nPages, 1);
}

TEST(PrintGeometry, MarginsInThousandthsOfAnInchBecomeDevicePixels)
{
    const int anMargins[4] = {1000, 500, 750, 2000};
    sPrintGeometry g = ComputePrintGeometry(g_Across, g_Down, anMargins, 100, 48, 0);
    // Measured from the paper's edge: 1000 * 600 / 1000 is 600, and 750 gives 450. The border is
    // not added on top.
    EXPECT_EQ(g.nLeft, 600);
    EXPECT_EQ(g.nTop, 300);
    EXPECT_EQ(g.nRight, 450);
    EXPECT_EQ(g.nBottom, 1200);
    EXPECT_EQ(g.nCharsPerLine, (5100 - 1050) / 48);
    EXPECT_EQ(g.nLinesPerPage, (6600 - 1500) / 100);
    // No lines need no page.
    EXPECT_EQ(g.nPages, 0);
    EXPECT_EQ(g.nOffsetAcross, 150);
    EXPECT_EQ(g.nPrintableDown, 6300);
}

TEST(PrintGeometry, PageCountRoundsUp)
{
    // 45 lines per page: (6600 - 2 * 1050) / 100.
    const int anMargins[4] = {1000, 1750, 1000, 1750};
    struct {
        int nLines, nPages;
    } aCases[] = {{1, 1}, {45, 1}, {46, 2}, {90, 2}, {100, 3}};
    for (const auto& c : aCases) {
        sPrintGeometry g = ComputePrintGeometry(g_Across, g_Down, anMargins, 100, 50, c.nLines);
        ASSERT_EQ(g.nLinesPerPage, 45);
        EXPECT_EQ(g.nPages, c.nPages) << c.nLines << " lines";
    }
}

TEST(PrintGeometry, MarginsLargerThanThePaperStillLeaveOneLine)
{
    const int anHuge[4] = {9000, 9000, 9000, 9000};
    sPrintGeometry g = ComputePrintGeometry(g_Across, g_Down, anHuge, 100, 50, 5);
    // Each margin is 5400 pixels, and two exceed the 6600 of the paper. The minimum of one line
    // keeps the page count from dividing by zero or less, so five lines take five pages.
    EXPECT_EQ(g.nLinesPerPage, 1);
    EXPECT_GE(g.nCharsPerLine, 4);
    EXPECT_EQ(g.nPages, 5);
}

}  // namespace
