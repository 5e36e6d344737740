// Rendering on bitmaps, checked on pixels: markers, StairStep and Stoop
// outlines, grid lines, printer tick lengths, legend entries and the piece
// drawn for an appended point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <string>

#include "graph/graph_image.h"
#include "graph/kurvobox.h"
#include "kurvobox_fixture.h"
#include "support/scripted_platform.h"
#include "wintk/bitmap.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"

namespace {

// The tests give data lines red, and look for blue as label text, black as axes, grid and frames,
// and white as untouched ground. Colours are compared exactly, so a blended edge pixel matches
// none of them.
const tColorRef kRed = MakeRGB(255, 0, 0);
const tColorRef kBlue = MakeRGB(0, 0, 255);
const tColorRef kWhite = MakeRGB(255, 255, 255);
const tColorRef kBlack = MakeRGB(0, 0, 0);

// Rebuilds the colour from the three channels and drops Qt's alpha byte, so the result compares
// directly with a tColorRef made by MakeRGB.
tColorRef PixelOf(const QImage& image, int x, int y)
{
    QRgb rgb = image.pixel(x, y);
    return MakeRGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Bounding box of the pixels of one colour.
sRect BoxOf(const QImage& image, tColorRef cr)
{
    // The box starts inside out, so the first hit sets all four sides. Right and bottom are
    // exclusive: a single pixel at (7, 4) gives {7, 4, 8, 5}. If the colour is absent, right and
    // bottom stay -1, which callers use as the sign for "not found".
    sRect rc{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == cr) {
                rc.left = std::min(rc.left, x);
                rc.top = std::min(rc.top, y);
                rc.right = std::max(rc.right, x + 1);
                rc.bottom = std::max(rc.bottom, y + 1);
            }
    return rc;
}

// Tests set the range, add data and lay the box out on the DC before they draw. They ask PixelX
// and PixelY for positions only after the layout, so that expected and drawn pixels share one
// geometry.
class KurvoBoxDraw : public cKurvoBoxFixture {
protected:
    QImage m_Image{300, 300, QImage::Format_RGB32};
    cDC* m_pDC = nullptr;

    void SetUp() override
    {
        cKurvoBoxFixture::SetUp();
        // A QImage built from a size alone has undefined contents, so it must be filled before any
        // pixel can be expected to be white.
        m_Image.fill(Qt::white);
        m_pDC = new cDC(&m_Image);
        // Uses the box's own font, so line heights and text widths measured on this DC can be
        // compared with those the box works out.
        m_pDC->SelectFont(m_Box.m_hFont);
    }
    // The DC draws on m_Image, so it is deleted here, while that member still exists.
    void TearDown() override { delete m_pDC; }

    void LayoutOnBitmap() { m_Box.Layout(*m_pDC, 0, 0, m_Image.width(), m_Image.height()); }

    // Adds a red set labelled "line". aX must be empty or as long as aY, because only aY's size is
    // passed as the point count. An empty aX goes in as null, and the Stoop test then expects the
    // points at x = 0, 1 and so on.
    unsigned AddLine(std::vector<float> aX, std::vector<float> aY, std::uint32_t nType, std::uint32_t nStyle = 0)
    {
        LineFormat fmt{nType, kRed, 1, nStyle, "line"};
        return m_Box.AddDataLine((std::uint32_t)aY.size(), aX.empty() ? nullptr : aX.data(), aY.data(), &fmt);
    }

    // Every pixel of the straight segment (x0, y0)..(x1, y1), ends included,
    // has the colour.
    void ExpectSegment(int x0, int y0, int x1, int y1, tColorRef cr, const char* szWhat)
    {
        // Steps along the longer axis, so no pixel of the segment is skipped. From (5, 10) to (34,
        // 10), n is 29 and 30 pixels are checked. When both ends coincide n is 0, and the test on
        // n below avoids dividing by it. Ends may come in either order.
        int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
            // A failing ASSERT leaves only this helper: the calling test goes on with its next
            // check, and each segment reports just its first wrong pixel.
            ASSERT_EQ(PixelOf(m_Image, x, y), cr) << szWhat << " at " << x << "," << y;
        }
    }
};

TEST_F(KurvoBoxDraw, OnePointPlotIsDrawnAsTriangle)
{
    FixRange(0, 10, 0, 10);
    ASSERT_EQ(AddLine({5}, {5}, GT_PLOT), 1u);
    LayoutOnBitmap();
    m_Box.DrawDataLine(*m_pDC, 1);
    const int cx = m_Box.PixelX(5), cy = m_Box.PixelY(5, nullptr);
    // Apex at (cx, cy - 2), base on row cy + 2 from cx - 2 to cx + 2.
    sRect rc = BoxOf(m_Image, kRed);
    EXPECT_EQ(rc.top, cy - 2);
    EXPECT_EQ(rc.left, cx - 2);
    // Right and bottom are one past the last red pixel, so these two checks already pass when red
    // reaches cx + 1 and cy + 1. The top and left sides are checked exactly.
    EXPECT_GE(rc.right, cx + 2);
    EXPECT_GE(rc.bottom, cy + 2);
    EXPECT_EQ(PixelOf(m_Image, cx, cy), kRed);
    EXPECT_EQ(PixelOf(m_Image, cx - 2, cy - 2), kWhite);   // a triangle, not a square
    EXPECT_EQ(PixelOf(m_Image, cx + 2, cy - 2), kWhite);
}

TEST_F(KurvoBoxDraw, StairStepGoesAcrossThenUp)
{
    // The range is wider than the data on every side, which keeps the outline away from the plot's
    // edges.
    FixRange(-1, 3, -1, 2);
    ASSERT_EQ(AddLine({0, 1, 2}, {0, 1, 0}, GT_STAIRSTEP), 1u);
    LayoutOnBitmap();
    m_Box.DrawDataLine(*m_pDC, 1);
    auto X = [&](float x) { return m_Box.PixelX(x); };
    auto Y = [&](float y) { return m_Box.PixelY(y, nullptr); };
    ExpectSegment(X(0), Y(0), X(1), Y(0), kRed, "(0,0)-(1,0)");
    ExpectSegment(X(1), Y(0), X(1), Y(1), kRed, "(1,0)-(1,1)");
    ExpectSegment(X(1), Y(1), X(2), Y(1), kRed, "(1,1)-(2,1)");
    // Pixel rows grow downwards, so Y(0) - 1 is the row just above the end point. The check stops
    // there and does not demand the very last pixel of the outline.
    ExpectSegment(X(2), Y(1), X(2), Y(0) - 1, kRed, "(2,1)-(2,0)");
    // Nothing on the diagonal a Plot would draw, nothing past the last point.
    EXPECT_EQ(PixelOf(m_Image, (X(0) + X(1)) / 2, (Y(0) + Y(1)) / 2), kWhite);
    EXPECT_EQ(PixelOf(m_Image, X(2) + 3, Y(0)), kWhite);
}

TEST_F(KurvoBoxDraw, TypeStoredOutsideTheTableDrawsAsPlot)
{
    FixRange(-1, 3, -1, 3);
    ASSERT_EQ(AddLine({0, 1, 2}, {0, 1, 2}, GT_PLOT), 1u);
    // The type is overwritten after AddDataLine, so the odd value reaches the drawing code
    // directly. The points lie on y = x: a Plot passes through (1, 1), while a StairStep would run
    // along y = 0 to (1, 0) before going up.
    m_Box.GetDataSet(1)->m_nType = 9;   // as a dialog could store it
    LayoutOnBitmap();
    m_Box.DrawDataLine(*m_pDC, 1);
    // Through the middle vertex, and no stair corner at (2, 0) or (1, 0).
    EXPECT_EQ(PixelOf(m_Image, m_Box.PixelX(1), m_Box.PixelY(1, nullptr)), kRed);
    EXPECT_EQ(PixelOf(m_Image, m_Box.PixelX(1), m_Box.PixelY(0, nullptr)), kWhite);
    EXPECT_EQ(PixelOf(m_Image, m_Box.PixelX(2), m_Box.PixelY(0, nullptr)), kWhite);
}

TEST_F(KurvoBoxDraw, StoopStandsOnThePlotBottom)
{
    FixRange(-1, 3, 0, 6);
    // Two values without x make two steps with three edges: 3 from x = 0 to 1, and 5 from x = 1 to
    // 2. The last step is one unit wide although no point lies at x = 2.
    ASSERT_EQ(AddLine({}, {3, 5}, GT_STOOP), 1u);
    LayoutOnBitmap();
    m_Box.DrawDataLine(*m_pDC, 1);
    auto X = [&](float x) { return m_Box.PixelX(x); };
    auto Y = [&](float y) { return m_Box.PixelY(y, nullptr); };
    const int nBottom = m_Box.m_rcPlot.bottom - 1;   // the last row inside the clip
    ExpectSegment(X(0), nBottom, X(0), Y(3), kRed, "up at x = 0");
    ExpectSegment(X(0), Y(3), X(1), Y(3), kRed, "across at 3");
    ExpectSegment(X(1), Y(3), X(1), Y(5), kRed, "up at x = 1");
    ExpectSegment(X(1), Y(5), X(2), Y(5), kRed, "across at 5");
    ExpectSegment(X(2), Y(5), X(2), nBottom, kRed, "down at x = 2");
    EXPECT_EQ(PixelOf(m_Image, X(2) + 2, Y(5)), kWhite);
}

TEST_F(KurvoBoxDraw, MarkerShapesOnScreen)
{
    const struct {
        std::uint32_t nStyle;
        int nHalfW, nHalfH;
    } aCases[] = {{1, 2, 2}, {3, 1, 3}, {4, 3, 1}};
    for (const auto& c : aCases) {
        // Emptying the box makes the next set number 1 again, and the white fill below removes the
        // previous marker, which would otherwise widen the box found by BoxOf.
        m_Box.ClearAll();
        m_Image.fill(Qt::white);
        FixRange(0, 10, 0, 10);
        ASSERT_EQ(AddLine({5}, {5}, GT_SCATTER, c.nStyle), 1u);
        LayoutOnBitmap();
        m_Box.DrawDataLine(*m_pDC, 1);
        const int cx = m_Box.PixelX(5), cy = m_Box.PixelY(5, nullptr);
        sRect rc = BoxOf(m_Image, kRed);
        // A filled rectangle whose corners lie 2w x 2h apart around the point
        // (horz line: 6 x 2); its 1-pixel outline covers both edges.
        EXPECT_EQ(rc.left, cx - c.nHalfW) << "style " << c.nStyle;
        EXPECT_EQ(rc.top, cy - c.nHalfH) << "style " << c.nStyle;
        // Turns the exclusive right side into the last red column. Style 4, for example, must
        // cover cx - 3 to cx + 3 and cy - 1 to cy + 1, which is 7 by 3 pixels.
        EXPECT_EQ(rc.right - 1, cx + c.nHalfW) << "style " << c.nStyle;
        EXPECT_EQ(rc.bottom - 1, cy + c.nHalfH) << "style " << c.nStyle;
        EXPECT_EQ(PixelOf(m_Image, cx, cy), kRed) << "filled, style " << c.nStyle;
    }
}

TEST_F(KurvoBoxDraw, GridLinesReplaceTickMarks)
{
    for (unsigned bGrid : {0u, 1u}) {
        m_Image.fill(Qt::white);
        FixRange(0, 10, 0, 10, 3, 3, bGrid, bGrid);
        LayoutOnBitmap();
        m_Box.DrawAxes(*m_pDC);
        const sRect& rc = m_Box.m_rcPlot;
        const int yMid = m_Box.VertTickY(1), xMid = m_Box.HorzTickX(1);
        // The two expectations are opposites. Without a grid the middle of the plot is white and
        // the spots 2 pixels outside the axes are black; with a grid it is the other way round.
        const tColorRef crGrid = bGrid ? kBlack : kWhite, crTick = bGrid ? kWhite : kBlack;
        EXPECT_EQ(PixelOf(m_Image, (rc.left + rc.right) / 2, yMid), crGrid) << "grid " << bGrid;
        EXPECT_EQ(PixelOf(m_Image, xMid, (rc.top + rc.bottom) / 2), crGrid) << "grid " << bGrid;
        EXPECT_EQ(PixelOf(m_Image, rc.left - 2, yMid), crTick) << "grid " << bGrid;
        EXPECT_EQ(PixelOf(m_Image, xMid, rc.bottom + 2), crTick) << "grid " << bGrid;
        // The axes themselves either way.
        EXPECT_EQ(PixelOf(m_Image, rc.left, (rc.top + rc.bottom) / 2), kBlack);
        EXPECT_EQ(PixelOf(m_Image, (rc.left + rc.right) / 2, rc.bottom), kBlack);
    }
}

TEST_F(KurvoBoxDraw, PrinterTicksAndMarkersScaleWithResolution)
{
    QImage page(3000, 2400, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The page is declared before the painter and the painter before the DC. Destruction runs in
    // reverse, so the painter ends before the image it paints on goes away.
    QPainter painter(&page);
    cDC printer(&painter, 3000, 2400, 600, 600, 0);   // a 600 dots-per-inch printer
    printer.SelectFont(m_Box.m_hFont);
    FixRange(0, 10, 0, 10, 3, 3);
    ASSERT_EQ(AddLine({5}, {5}, GT_SCATTER, 1), 1u);
    m_Box.Layout(printer, 0, 0, 3000, 2400);
    m_Box.DrawGraph(printer);
    // At 600 dots per inch, 30 dots are a twentieth of an inch. The tick mark reaches that far to
    // each side of the axis, and the style 1 marker has the same half width, where the screen
    // marker has 2 pixels.
    const int y = m_Box.VertTickY(1), x0 = m_Box.m_rcPlot.left;
    // The tick mark spans plotLeft - 30 .. plotLeft + 30 (its label sits left of it).
    EXPECT_EQ(PixelOf(page, x0 - 30, y), kBlack);
    EXPECT_EQ(PixelOf(page, x0 + 30, y), kBlack);
    EXPECT_EQ(PixelOf(page, x0 + 31, y), kWhite);
    const int cx = m_Box.PixelX(5), cy = m_Box.PixelY(5, nullptr);
    EXPECT_EQ(PixelOf(page, cx - 30, cy - 30), kRed);
    EXPECT_EQ(PixelOf(page, cx - 31, cy), kWhite);
}

TEST_F(KurvoBoxDraw, LegendEntryOfClearedLabelShowsOnlyTheSample)
{
    FixRange(0, 10, 0, 10);
    ASSERT_EQ(AddLine({1, 2}, {1, 2}, GT_SCATTER), 1u);
    const sRect rcItem{0, 0, 300, 20};
    auto Draw = [&](const char* szData) {
        m_Image.fill(Qt::white);
        // The draw request is built by hand for item 0, so DrawLegendItem paints onto the test
        // bitmap and not into the list's window.
        sDrawItem item{m_pDC, 0, ODA_DRAWENTIRE, 0, rcItem, szData};
        m_Box.DrawLegendItem(item);
    };
    auto TextPixels = [&] {
        // Counting starts at x = 40, past the sample, which ends at 300 / 10 + 5 = 35. Only blue
        // counts, so the red sample could not be mistaken for text.
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 30 + 10; x < 300; ++x) n += PixelOf(m_Image, x, y) == kBlue;
        return n;
    };
    // A real label is drawn first to prove that the counter finds text; without that, the zero
    // expected further down would say nothing.
    Draw("label");
    EXPECT_GT(TextPixels(), 0);
    // A null label clears the text. The next draw takes whatever the list now holds for item 0, so
    // the path from SetLineFormat through the list to the drawing is covered.
    ASSERT_EQ(m_Box.SetLineFormat(1, GT_SCATTER, kRed, 1, 0, nullptr), 1u);
    Draw(m_Box.m_pLegendList->ItemData(0));
    EXPECT_EQ(TextPixels(), 0);
    // The sample runs from left + 5 to left + width / 10 + 5 at mid height.
    ExpectSegment(5, 10, 34, 10, kRed, "sample");
    EXPECT_EQ(PixelOf(m_Image, 36, 10), kWhite);
}

TEST_F(KurvoBoxDraw, SelectedLegendEntryIsFramed)
{
    FixRange(0, 10, 0, 10);
    ASSERT_EQ(AddLine({1}, {1}, GT_PLOT), 1u);
    const sRect rcItem{0, 0, 300, 20};
    // Both requests carry the selected state, but only ODA_SELECT is expected to draw the frame.
    // Its sides are probed at x = 2 and x = 37, just outside the sample that spans 5 to 34.
    for (unsigned nAction : {(unsigned)ODA_DRAWENTIRE, (unsigned)ODA_SELECT}) {
        m_Image.fill(Qt::white);
        sDrawItem item{m_pDC, 0, nAction, ODS_SELECTED, rcItem, "x"};
        m_Box.DrawLegendItem(item);
        EXPECT_EQ(PixelOf(m_Image, 2, 10), nAction == ODA_SELECT ? kBlack : kWhite) << nAction;
        EXPECT_EQ(PixelOf(m_Image, 37, 10), nAction == ODA_SELECT ? kBlack : kWhite) << nAction;
    }
}

TEST_F(KurvoBoxDraw, AppendedPointDrawsOnlyTheNewPieceIntoTheWindow)
{
    FixRange(0, 10, 0, 10);
    ASSERT_EQ(AddLine({1}, {1}, GT_STAIRSTEP), 1u);
    // Paint the window once, then append inside the fixed range.
    cDC* pDC = m_Box.GetDC();
    ASSERT_NE(pDC, nullptr);
    m_Box.ReleaseDC(pDC);
    // The new piece runs right from (1, 1) to x = 6 and then up to y = 8. The marker pixel probed
    // at the end lies left of and below its start, off that path, so only the earlier painting can
    // have coloured it.
    ASSERT_EQ(m_Box.AppendPoint(1, 6, 8), 1u);
    pDC = m_Box.GetDC();
    ASSERT_NE(pDC, nullptr);
    const DataSet* p = m_Box.GetDataSet(1);
    const int x0 = m_Box.PixelX(1), y0 = m_Box.PixelY(1, p), x1 = m_Box.PixelX(6), y1 = m_Box.PixelY(8, p);
    EXPECT_EQ(pDC->GetPixel((x0 + x1) / 2, y0), kRed);   // across
    EXPECT_EQ(pDC->GetPixel(x1, (y0 + y1) / 2), kRed);   // then up
    EXPECT_EQ(pDC->GetPixel((x0 + x1) / 2, (y0 + y1) / 2), kWhite);
    // No repaint happened: the one-point marker drawn before is still there.
    EXPECT_EQ(pDC->GetPixel(x0 - 1, y0 + 1), kRed);
    m_Box.ReleaseDC(pDC);
}

TEST_F(KurvoBoxDraw, LegendListPaintsItsEntriesThroughThePlotArea)
{
    FixRange(0, 10, 0, 10, 3, 3, 0, 0, 1);
    ASSERT_EQ(AddLine({1, 2}, {1, 2}, GT_PLOT), 1u);
    QWidget* pList = m_Box.m_pLegendList->m_hWnd;
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(m_Box.m_pLegendList->ItemHeight(), m_pDC->LineHeight());
    EXPECT_EQ(pList->geometry().top(), m_Box.m_rcLegend.top);
    EXPECT_GT(pList->height(), 0);
    // grab() renders the widget into a pixmap, so the entries get painted without the frame being
    // shown.
    QImage shot = pList->grab().toImage();
    EXPECT_GE(BoxOf(shot, kRed).right, 0) << "no line sample in the legend list";
    EXPECT_GE(BoxOf(shot, kBlue).right, 0) << "no label text in the legend list";
}

TEST_F(KurvoBoxDraw, PrintedLegendDropsMinAndMaxOnANarrowPage)
{
    QImage page(3000, 1200, QImage::Format_RGB32);
    QPainter painter(&page);
    cDC printer(&painter, 3000, 1200, 600, 600, 0);
    printer.SelectFont(m_Box.m_hFont);
    FixRange(0, 10, 0, 10, 3, 3, 0, 0, 1);
    ASSERT_EQ(AddLine({1, 2}, {-123.5f, 4567}, GT_PLOT), 1u);
    m_Box.Layout(printer, 0, 0, 3000, 1200);
    // The first column is as wide as its widest content plus a quarter. The 450 dots are three
    // quarters of an inch at this resolution, so the column is at least 562 dots wide after
    // truncation.
    const int nCol1 = (int)(std::max(printer.GetTextExtent(" line").cx, 450) * 1.25);
    const int nCol2 = (int)(printer.GetTextExtent("label").cx * 1.25);
    const int xMinColumn = m_Box.m_rcLegend.left + nCol1 + nCol2;
    const int nRuleY = m_Box.m_rcLegend.top + printer.LineHeight();
    // Counts every pixel that is not white from x to the legend's right side. The outermost rows,
    // the last column and the rule under the heading are left out, since lines there would count
    // as text.
    auto TextRightOf = [&](int x) {
        int n = 0;
        for (int y = m_Box.m_rcLegend.top + 1; y < m_Box.m_rcLegend.bottom - 1; ++y)
            if (y != nRuleY)
                for (int i = x; i < m_Box.m_rcLegend.right - 1; ++i) n += PixelOf(page, i, y) != kWhite;
        return n;
    };
    // The layout stays the same for both passes; only the page width handed to DrawLegendTable
    // changes, so that width alone decides whether the columns appear.
    for (int nPageWidth : {3000, 600}) {
        page.fill(Qt::white);
        m_Box.DrawLegendTable(printer, 0, 0, nPageWidth, 1200);
        if (nPageWidth == 3000)
            EXPECT_GT(TextRightOf(xMinColumn), 0) << "min and max columns missing";
        else
            EXPECT_EQ(TextRightOf(xMinColumn), 0) << "min and max columns on a narrow page";
        // The line sample of row 1 either way.
        const int th = printer.LineHeight(), y = m_Box.m_rcLegend.top + th + th / 2;
        EXPECT_EQ(PixelOf(page, m_Box.m_rcLegend.left + 100, y), kRed);
    }
}

// Data sets 1..n, one point each, each in its own colour.
std::vector<tColorRef> AddColouredSets(cKurvoBox& rBox, int n)
{
    std::vector<tColorRef> a;
    for (int r = 0; r < n; ++r) {
        // Index r holds the colour of set r + 1, provided the box was empty. Red falls and green
        // rises by 6 per set, so each colour is distinct and none equals the blue of the labels.
        // Channels stay within 0 to 255 up to r = 41, so n must not exceed 42.
        const tColorRef cr = MakeRGB(250 - 6 * r, 3 + 6 * r, 90 + (r % 3) * 40);
        char sz[16];
        std::snprintf(sz, sizeof sz, "set %d", r + 1);
        const LineFormat fmt{GT_PLOT, cr, 1, 0, sz};
        const float fY = (float)r;
        rBox.AddDataLine(1, nullptr, &fY, &fmt);
        a.push_back(cr);
    }
    return a;
}

TEST_F(KurvoBoxDraw, ImageLegendListsEveryDataSet)
{
    FixRange(0, 10, 0, 40, 3, 3, 0, 0, 1);
    const std::vector<tColorRef> aColours = AddColouredSets(m_Box, 12);
    cBitmap* pBitmap = RenderGraphBitmap(m_Box, 640, 480);
    ASSERT_NE(pBitmap, nullptr);
    // The caller owns the returned bitmap. The image is taken out by value before the bitmap is
    // deleted, because the checks read it long afterwards.
    const QImage image = *pBitmap->Image();
    delete pBitmap;
    // Laid out again as the image was: the rows' places.
    auto LegendOf = [&](int w, int h) {
        // The probe only gives the layout a DC of the right size and is never read, so it needs no
        // fill. The call also leaves the box laid out for w by h.
        QImage probe(w, h, QImage::Format_RGB32);
        cDC dc(&probe);
        dc.SelectFont(m_Box.m_hFont);
        m_Box.Layout(dc, 0, 0, w, h);
        return m_Box.m_rcLegend;
    };
    // The sample column is three quarters of an inch wide: 72 pixels at 96 dots per inch, with the
    // label starting at 1.25 times that, pixel 90.
    const int th = m_pDC->LineHeight(), nSample = (int)(m_pDC->DpiX() * 0.75);
    const sRect rcLegend = LegendOf(640, 480);
    ASSERT_EQ(rcLegend.bottom, 480);
    ASSERT_EQ(rcLegend.top, 480 - 12 * th - 1);
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(r);
        const int yTop = rcLegend.top + r * th, y = yTop + th / 2;
        for (int x = 5 + 1; x < nSample; ++x) ASSERT_EQ(PixelOf(image, x, y), aColours[r]) << x;
        // Its label, in the text colour, on its own row.
        int nText = 0;
        for (int yy = yTop + 1; yy < yTop + th; ++yy)
            for (int x = (int)(nSample * 1.25); x < 300; ++x) nText += PixelOf(image, x, yy) == kBlue;
        EXPECT_GT(nText, 0);
    }

    // Forty data sets on a small image: more columns, every row inside the
    // image and every data set's sample in the legend band.
    m_Box.ClearAll();
    const std::vector<tColorRef> aMany = AddColouredSets(m_Box, 40);
    pBitmap = RenderGraphBitmap(m_Box, 400, 300);
    ASSERT_NE(pBitmap, nullptr);
    const QImage small = *pBitmap->Image();
    delete pBitmap;
    const sRect rcSmall = LegendOf(400, 300);
    ASSERT_GE(rcSmall.top, 150) << "at most half the height";
    const int nRows = m_Box.m_nDrawnLegendRows, nColumns = m_Box.m_nDrawnLegendColumns;
    ASSERT_GT(nColumns, 1);
    ASSERT_GE(nRows * nColumns, 40);
    // Column by column, top to bottom: each block as wide as a share of the
    // band, its sample a third of that at most, the label after it.
    const int nBlock = (rcSmall.right - rcSmall.left) / nColumns;
    // The cap matters once blocks get narrow. Four columns in 400 pixels give blocks of 100 and
    // samples of 33, not 72.
    const int nBlockSample = std::min(nSample, nBlock / 3);
    for (int r = 0; r < 40; ++r) {
        SCOPED_TRACE(r);
        // Division picks the column and the remainder the row: with 10 rows, r = 23 lands in
        // column 2, row 3, both counted from 0.
        const int x0 = rcSmall.left + (r / nRows) * nBlock, yTop = rcSmall.top + (r % nRows) * th;
        for (int x = x0 + 5 + 1; x < x0 + nBlockSample; ++x) ASSERT_EQ(PixelOf(small, x, yTop + th / 2), aMany[r]) << x;
        EXPECT_EQ(PixelOf(small, x0 + nBlockSample + 1, yTop + th / 2), kWhite) << "sample too long";
        int nText = 0, nTextBefore = 0;
        for (int yy = yTop + 1; yy < yTop + th; ++yy) {
            for (int x = x0 + (int)(nBlockSample * 1.25); x < x0 + nBlock; ++x) nText += PixelOf(small, x, yy) == kBlue;
            // Scans from the block's left side, so it catches a label drawn too early and also one
            // from the previous column that runs over into this block.
            for (int x = x0; x < x0 + (int)(nBlockSample * 1.25); ++x) nTextBefore += PixelOf(small, x, yy) == kBlue;
        }
        EXPECT_GT(nText, 0) << "no label after the sample";
        EXPECT_EQ(nTextBefore, 0) << "label over the sample";
    }

    // Hidden legend: nothing at all.
    m_Image.fill(Qt::white);
    m_Box.m_bLegend = 0;
    LayoutOnBitmap();
    m_Box.DrawImageLegend(*m_pDC);
    EXPECT_EQ(BoxOf(m_Image, kBlack).right, -1);
}

TEST_F(KurvoBoxDraw, TheWindowKeepsItsPictureAndListWhileAnImageIsSaved)
{
    FixRange(0, 10, 0, 40, 3, 3, 0, 0, 1);
    AddColouredSets(m_Box, 6);
    // Showing the frame and running the pending events lets any resize happen now, before the
    // reference picture and list position are taken.
    m_Frame.Show();
    QApplication::processEvents();
    m_Box.LayoutWindow();
    QWidget* pList = m_Box.m_pLegendList->m_hWnd;
    // The whole window painted afresh into its backing image, read at once
    // (no events run: a resize would lay the window out again first).
    auto Repainted = [&] {
        m_Box.Invalidate();
        QImage image;
        if (cDC* pDC = m_Box.GetDC()) {
            // copy() makes separate pixels, so later painting into the backing image cannot change
            // a picture already taken. Without a DC or image the result stays null, and BoxOf then
            // reports -1.
            if (pDC->Image()) image = pDC->Image()->copy();
            const sRect rcNothing{0, 0, 0, 0};
            m_Box.ReleaseDC(pDC, &rcNothing);
        }
        return image;
    };
    const QRect rcList = pList->geometry();
    const QImage shown = Repainted();
    ASSERT_GE(BoxOf(shown, kBlack).right, 0) << "the axes are on screen";
    for (int nSize : {400, 1600}) {
        SCOPED_TRACE(nSize);
        m_Box.m_nImageWidth = m_Box.m_nImageHeight = (std::uint32_t)nSize;
        cScriptedPlatform platform;
        platform.CancelFileDialog();
        QRect rcListSeen;
        QImage seen;
        platform.m_fnWhileOpen = [&](const std::string&) {
            // The window repaints behind the dialog.
            rcListSeen = pList->geometry();
            seen = Repainted();
        };
        // The file dialog is cancelled, and the call is still expected to return 1.
        EXPECT_EQ(CreateBmpFile(&m_Box), 1u);
        // If the callback never ran, rcListSeen and seen would still be empty and both comparisons
        // would fail, so they also prove that the dialog was opened.
        EXPECT_EQ(rcListSeen, rcList);
        EXPECT_TRUE(seen == shown) << "the window painted another layout";
    }
}

}  // namespace
