// Pixels the device context puts into an image: pen styles and widths, line
// ends, the inverting raster mode, clipping with save/restore, rectangles.
#include <gtest/gtest.h>
#include <QImage>
#include <string>
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/pen.h"

namespace {

const tColorRef kWhite = MakeRGB(255, 255, 255), kBlack = 0, kRed = MakeRGB(255, 0, 0),
                kGreen = MakeRGB(0, 200, 0);

class DCDrawing : public ::testing::Test {
protected:
    DCDrawing() : m_Image(60, 30, QImage::Format_RGB32) { m_Image.fill(Qt::white); }

    // Repacks the channels with MakeRGB so that pixels compare directly with the colour constants;
    // a raw QRgb also carries alpha and would not match.
    tColorRef At(int x, int y) const
    {
        QRgb rgb = m_Image.pixel(x, y);
        return MakeRGB((unsigned)qRed(rgb), (unsigned)qGreen(rgb), (unsigned)qBlue(rgb));
    }
    // Row y from x0 as '#' (colour c), '.' (white) or '?' (anything else).
    std::string Row(int y, int x0, int n, tColorRef c) const
    {
        std::string s;
        // Colour c is tested before white, so a caller asking for white gets '#' and not '.'.
        for (int x = x0; x < x0 + n; x++) s += At(x, y) == c ? '#' : At(x, y) == kWhite ? '.' : '?';
        return s;
    }

    QImage m_Image;
};

struct sStyleCase {
    int nStyle;
    const char* szName;
    std::string sFirst48;   // the first 48 pixels of a line from x = 0
};

TEST_F(DCDrawing, PenStylesDrawTheirDashPatterns)
{
    // The dash, dash-dot and dash-dot-dot patterns repeat after 24 pixels, for example 18 + 6 or 9
    // + 6 + 3 + 6, and the dot pattern after 6. The 48 pixels compared therefore hold whole
    // periods, at least two of each.
    const std::string sDash = std::string(18, '#') + std::string(6, '.');
    const std::string sDot = "###...";
    const std::string sDashDot = std::string(9, '#') + "......###......";
    const std::string sDashDotDot = std::string(9, '#') + "...###...###...";
    const sStyleCase aCases[] = {
        {PS_SOLID, "solid", std::string(48, '#')},
        {PS_DASH, "dash", sDash + sDash},
        {PS_DOT, "dot", sDot + sDot + sDot + sDot + sDot + sDot + sDot + sDot},
        {PS_DASHDOT, "dash-dot", sDashDot + sDashDot},
        {PS_DASHDOTDOT, "dash-dot-dot", sDashDotDot + sDashDotDot},
        {PS_NULL, "null", std::string(48, '.')},
    };
    for (std::size_t i = 0; i < std::size(aCases); i++) {
        m_Image.fill(Qt::white);
        // A new context for each case starts from default state. The pen below is destroyed before
        // it although still selected, which works because the context draws with a copy.
        cDC dc(&m_Image);
        cPen pen(aCases[i].nStyle, 1, kRed);
        dc.SelectPen(&pen);
        // Leaves the gaps as they were; in the default opaque mode they would be painted with the
        // background colour.
        dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(0, 5);
        // The line runs on past the 48 compared pixels, so its end does not affect the result.
        dc.LineTo(59, 5);
        EXPECT_EQ(Row(5, 0, 48, kRed), aCases[i].sFirst48) << aCases[i].szName;
        EXPECT_EQ(Row(4, 0, 48, kRed), std::string(48, '.')) << aCases[i].szName << " is one pixel wide";
    }
}

TEST_F(DCDrawing, OpaqueBackgroundFillsTheGapsOfStyledLines)
{
    cDC dc(&m_Image);
    cPen pen(PS_DOT, 1, kRed);
    dc.SelectPen(&pen);
    dc.SetBkColor(kGreen);
    ASSERT_EQ(dc.GetBkMode(), OPAQUE);   // the default
    dc.MoveTo(0, 3);
    dc.LineTo(12, 3);
    // Gap pixels show as '?' because they are neither the pen's red nor untouched white; the next
    // check names their colour.
    EXPECT_EQ(Row(3, 0, 12, kRed), "###???###???");
    EXPECT_EQ(At(4, 3), kGreen);
}

TEST_F(DCDrawing, LinesLeaveOutTheirLastPointAndWidePensGrowBothWays)
{
    cDC dc(&m_Image);
    cPen thin(PS_SOLID, 1, kBlack), wide(PS_SOLID, 3, kBlack);
    dc.SelectPen(&thin);
    dc.MoveTo(2, 2);
    dc.LineTo(10, 2);
    // Pixels 2 to 9 are drawn and 10 is left out.
    EXPECT_EQ(Row(2, 0, 12, kBlack), "..########..");
    // The position still moves to the point left undrawn, so a following LineTo starts there and
    // draws it as its own first pixel.
    sPoint ptNow = dc.CurrentPosition();
    EXPECT_EQ(ptNow.x, 10);
    EXPECT_EQ(ptNow.y, 2);

    // A polyline leaves out only its final point; corners are drawn once.
    const sPoint aPath[] = {{2, 6}, {8, 6}, {8, 12}};
    dc.Polyline(aPath, 3);
    // The corner ends the first segment and begins the second, so it must be present although a
    // lone line to it would omit it.
    EXPECT_EQ(At(8, 6), kBlack);
    EXPECT_EQ(At(8, 11), kBlack);
    EXPECT_EQ(At(8, 12), kWhite);

    dc.SelectPen(&wide);
    dc.MoveTo(20, 20);
    dc.LineTo(40, 20);
    // A width of 3 spreads one row to each side of y = 20. The sample at x = 30 is mid-line, away
    // from the ends.
    for (int y : {19, 20, 21}) EXPECT_EQ(At(30, y), kBlack) << "row " << y;
    EXPECT_EQ(At(30, 18), kWhite);
    EXPECT_EQ(At(30, 22), kWhite);
}

TEST_F(DCDrawing, PolyPolylineDrawsSeparateStrokes)
{
    cDC dc(&m_Image);
    // Points of all strokes lie end to end, and the counts in an cut them up: the first two form
    // one stroke, the next three the other.
    const sPoint a[] = {{0, 1}, {10, 1}, {0, 4}, {5, 4}, {5, 9}};
    const std::uint32_t an[] = {2, 3};
    ASSERT_EQ(dc.PolyPolyline(a, an, 2), 1u);
    EXPECT_EQ(Row(1, 0, 11, kBlack), "##########.");
    // A joining line from (10, 1) to (0, 4) would cross this row.
    EXPECT_EQ(Row(2, 0, 11, kBlack), "...........") << "no joint between the strokes";
    EXPECT_EQ(At(5, 8), kBlack);
    const std::uint32_t anBad[] = {1};
    EXPECT_EQ(dc.PolyPolyline(a, anBad, 1), 0u) << "a stroke needs two points";
}

TEST_F(DCDrawing, NotXorModeInvertsAndDrawingTwiceRestores)
{
    // Three different channel values, none of them 0 or 255, make a mix-up of channels or a plain
    // overwrite visible.
    m_Image.fill(QColor(10, 200, 30));
    // A deep copy, so the reference stays unchanged while the context draws into m_Image.
    const QImage before = m_Image.copy();
    cDC dc(&m_Image);
    cPen pen(PS_SOLID, 1, kRed);
    dc.SelectPen(&pen);
    // The call returns the mode it replaces, which also shows that a new context starts with
    // R2_COPYPEN.
    EXPECT_EQ(dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
    // A cross-hair: two lines that share a pixel.
    auto Cross = [&] {
        // The end points lie just outside the 60 x 30 image; since the last point is left out, the
        // lines still reach the edges. The shared pixel (20, 10) is inverted twice per cross and
        // so is already back to its old colour after one.
        dc.MoveTo(0, 10);
        dc.LineTo(60, 10);
        dc.MoveTo(20, 0);
        dc.LineTo(20, 30);
    };
    Cross();
    // ~(pen ^ pixel) per channel: red ~(255 ^ 10), green ~(0 ^ 200), blue ~(0 ^ 30).
    EXPECT_EQ(At(5, 10), MakeRGB(10, 55, 225));
    EXPECT_EQ(At(5, 11), MakeRGB(10, 200, 30));
    Cross();
    // Inverting is its own undo only if both passes touch exactly the same pixels, so the whole
    // image is compared.
    EXPECT_EQ(m_Image, before);
}

TEST_F(DCDrawing, ClipRectanglesLimitDrawingAndRestoreWithTheSavedState)
{
    cDC dc(&m_Image);
    cBrush red(kRed), black(kBlack);
    // Covers the whole image, so that the clip alone decides which pixels a fill changes.
    const sRect rcAll{0, 0, 60, 30};
    // Right and bottom are exclusive: columns 10 to 19 and rows 5 to 14 stay open.
    EXPECT_EQ(dc.IntersectClipRect(10, 5, 20, 15), SIMPLEREGION);
    int nLevel = dc.SaveDC();
    EXPECT_EQ(nLevel, 1);
    // Intersecting can only shrink the clip: columns 10 to 19 with 15 to 59 leave 15 to 19, and
    // the rows stay 5 to 14.
    EXPECT_EQ(dc.IntersectClipRect(15, 0, 60, 30), SIMPLEREGION);
    sRect rcBox;
    EXPECT_EQ(dc.GetClipBox(rcBox), SIMPLEREGION);
    EXPECT_EQ(rcBox.left, 15);
    EXPECT_EQ(rcBox.right, 20);
    dc.FillRect(rcAll, &red);
    EXPECT_EQ(At(14, 10), kWhite);
    EXPECT_EQ(At(15, 10), kRed);
    EXPECT_EQ(At(19, 14), kRed);
    EXPECT_EQ(At(20, 10), kWhite);
    EXPECT_EQ(At(15, 15), kWhite);

    // Minus one names the most recent save. The clip returns to 10, 5, 20, 15, which the black
    // fill then shows by reaching column 10 but not 9.
    ASSERT_EQ(dc.RestoreDC(-1), 1u);
    dc.FillRect(rcAll, &black);
    EXPECT_EQ(At(10, 5), kBlack);
    EXPECT_EQ(At(9, 5), kWhite);
    EXPECT_EQ(dc.RestoreDC(1), 0u) << "that level is gone";

    // Pixels outside the clip are neither set nor read.
    EXPECT_EQ(dc.SetPixel(0, 0, kRed), CLR_INVALID);
    // The point lies inside the image, so it is the clip and not the image edge that refuses it.
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(At(0, 0), kWhite);

    // The excluded part spans the clip's full height, so what remains, columns 10 and 11, is still
    // one rectangle and the result is SIMPLEREGION.
    EXPECT_EQ(dc.ExcludeClipRect(12, 5, 20, 15), SIMPLEREGION);
    dc.FillRect(rcAll, &red);
    EXPECT_EQ(At(11, 7), kRed);
    // Still black from the earlier fill, because the red one could not reach it.
    EXPECT_EQ(At(12, 7), kBlack);

    // A null rectangle removes the clip altogether, so the next fill reaches the corner (0, 0).
    dc.SelectClipRect(nullptr);
    dc.FillRect(rcAll, &red);
    EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(DCDrawing, RectangleOutlinesInsideItsBoxAndFillsWithTheBrush)
{
    cDC dc(&m_Image);
    cBrush green(kGreen);
    dc.SelectBrush(&green);
    dc.Rectangle(2, 2, 10, 8);
    // The string starts at x = 1. The box from 2 to 10 covers columns 2 to 9, with the right and
    // bottom edges exclusive, so a dot stands at each end.
    EXPECT_EQ(Row(2, 1, 10, kBlack), ".########.");
    EXPECT_EQ(Row(7, 1, 10, kBlack), ".########.");
    EXPECT_EQ(At(2, 5), kBlack);
    EXPECT_EQ(At(9, 5), kBlack);
    EXPECT_EQ(At(5, 5), kGreen);
    EXPECT_EQ(At(2, 8), kWhite);

    // Without a pen the filled part is one pixel smaller each way.
    dc.SelectPen(StockPen(NULL_PEN));
    // Only columns 20 to 28 and rows 2 to 6 are filled; column 29 and row 7, where an outline
    // would have run, stay white.
    dc.Rectangle(20, 2, 30, 8);
    EXPECT_EQ(At(20, 2), kGreen);
    EXPECT_EQ(At(28, 6), kGreen);
    EXPECT_EQ(At(29, 6), kWhite);
    EXPECT_EQ(At(28, 7), kWhite);
}

TEST_F(DCDrawing, PolygonsAreFilledAndOutlined)
{
    cDC dc(&m_Image);
    cBrush red(kRed);
    cPen pen(PS_SOLID, 1, kRed);
    dc.SelectBrush(&red);
    dc.SelectPen(&pen);
    // Two squares in one call, as the markers go out.
    const sPoint a[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {20, 2}, {26, 2}, {26, 8}, {20, 8}};
    const int an[] = {4, 4};
    ASSERT_EQ(dc.PolyPolygon(a, an, 2), 1u);
    // Takes the left edge, middle and right edge of each square. Unlike a rectangle's exclusive
    // edges, the polygon's outline includes its far vertices at x = 8 and 26.
    for (int x : {2, 5, 8, 20, 23, 26}) EXPECT_EQ(At(x, 5), kRed) << x;
    EXPECT_EQ(At(14, 5), kWhite);
    EXPECT_EQ(At(5, 9), kWhite);
}

TEST_F(DCDrawing, SelectReturnsThePreviousObjectAndDeletedPensDoNotLinger)
{
    cDC dc(&m_Image);
    cPen* pRed = new cPen(PS_SOLID, 1, kRed);
    cPen* pOld = dc.SelectPen(pRed);
    EXPECT_EQ(pOld, StockPen(BLACK_PEN));
    // Selecting null is refused: it returns null and leaves the current pen in place, as the next
    // check shows.
    EXPECT_EQ(dc.SelectPen(nullptr), nullptr);
    EXPECT_EQ(dc.CurrentPen(), pRed);
    delete pRed;   // still selected: the context drew with a copy
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(At(1, 0), kRed);
    // Puts the stock pen back so that the context no longer refers to the deleted one when it
    // ends.
    dc.SelectPen(pOld);
}

// A 1-pixel pen is one unit wide at every scale: on a surface of two
// device pixels per unit it covers two rows, solid or dashed.
TEST(DCScale, OnePixelPensAreOneUnitWideAtEveryScale)
{
    for (int nRatio : {1, 2, 3}) {
        for (int nStyle : {PS_SOLID, PS_DOT}) {
            SCOPED_TRACE(std::to_string(nRatio) + " style " + std::to_string(nStyle));
            // The image grows with the ratio, so the drawing area stays 40 x 20 units and the same
            // coordinates serve each scale.
            QImage image(40 * nRatio, 20 * nRatio, QImage::Format_RGB32);
            image.setDevicePixelRatio(nRatio);
            image.fill(Qt::white);
            {
                cDC dc(&image);
                cPen pen(nStyle, 1, kBlack);
                dc.SelectPen(&pen);
                dc.MoveTo(2, 10);
                dc.LineTo(30, 10);
            }
            int nRows = 0;
            // Height and width here count device pixels, so at ratio 2 the line at y = 10 is
            // expected to ink two rows of the 40.
            for (int y = 0; y < image.height(); ++y) {
                bool bInk = false;
                // One pixel darker than mid-grey marks the row, so a dotted line counts just as a
                // solid one does.
                for (int x = 0; x < image.width(); ++x) bInk |= qRed(image.pixel(x, y)) < 128;
                nRows += bInk;
            }
            EXPECT_EQ(nRows, nRatio);
        }
    }
}

// Smoothing draws slanted lines and polygons antialiased; straight lines
// stay one crisp row, and without it no pixel is a blend.
TEST(DCSmoothing, SlantedLinesBlendOnlyWhenSmoothing)
{
    for (unsigned bSmooth : {0u, 1u}) {
        SCOPED_TRACE(bSmooth);
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            cDC dc(&image);
            // Returns the previous setting, which is 0 in both passes because each has a new
            // context.
            EXPECT_EQ(dc.SetSmoothing(bSmooth), 0u);
            cPen pen(PS_SOLID, 1, kBlack);
            dc.SelectPen(&pen);
            dc.MoveTo(2, 2);
            dc.LineTo(50, 30);
            dc.MoveTo(2, 36);
            dc.LineTo(50, 36);
            const sPoint tri[3] = {{40, 5}, {55, 5}, {48, 20}};
            const int nCount = 3;
            cBrush brush(kBlack);
            dc.SelectBrush(&brush);
            dc.PolyPolygon(tri, &nCount, 1);
        }
        int nBlends = 0;
        // Stops above the straight line at y = 36, whose end pixels may blend and would spoil the
        // count of zero expected without smoothing.
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 60; ++x) {
                const int r = qRed(image.pixel(x, y));
                // Only black is drawn on white, so a red value strictly between 0 and 255 must
                // come from antialiasing.
                nBlends += r > 0 && r < 255;
            }
        if (bSmooth)
            EXPECT_GT(nBlends, 20);
        else
            EXPECT_EQ(nBlends, 0);
        // The straight line stays one crisp row (its end pixels may blend).
        for (int x = 3; x < 49; ++x) ASSERT_EQ(qRed(image.pixel(x, 36)), 0) << x;
        EXPECT_EQ(qRed(image.pixel(52, 36)), 255);
        EXPECT_EQ(qRed(image.pixel(20, 35)), 255);
        EXPECT_EQ(qRed(image.pixel(20, 37)), 255);
    }
}

TEST(DCBlit, BitBltCopiesAndInvertsBlocks)
{
    QImage src(8, 8, QImage::Format_RGB32), dst(8, 8, QImage::Format_RGB32);
    src.fill(Qt::white);
    src.setPixel(1, 1, qRgb(255, 0, 0));
    dst.fill(Qt::black);
    cDC dcSrc(&src), dcDst(&dst);
    // Source pixel (1, 1) lands on (5, 5). With no raster operation given, the call copies.
    ASSERT_EQ(dcDst.BitBlt(4, 4, 2, 2, &dcSrc, 0, 0), 1u);
    EXPECT_EQ(dst.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(dst.pixel(4, 4), qRgb(255, 255, 255));
    // The 2 x 2 block covers columns and rows 4 and 5, so this pixel lies just outside it.
    EXPECT_EQ(dst.pixel(6, 6), qRgb(0, 0, 0));
    // Inverting needs only the destination, so a null source is accepted: black becomes white and
    // red becomes cyan.
    ASSERT_EQ(dcDst.BitBlt(0, 0, 8, 8, nullptr, 0, 0, DSTINVERT), 1u);
    EXPECT_EQ(dst.pixel(6, 6), qRgb(255, 255, 255));
    EXPECT_EQ(dst.pixel(5, 5), qRgb(0, 255, 255));
    EXPECT_EQ(dcDst.BitBlt(0, 0, 8, 8, nullptr, 0, 0, SRCCOPY), 0u) << "a copy needs a source";
}

}  // namespace
