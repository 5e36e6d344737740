// Auto range over the data sets, tick counts from the plot area's size,
// layout on display and printer devices, and the value-to-pixel mapping.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <vector>

#include "graph/axes.h"
#include "graph/kurvobox.h"
#include "kurvobox_fixture.h"
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/menu.h"

namespace {

using KurvoBoxRange = cKurvoBoxFixture;

struct sRangeCase {
    const char* szName;
    std::vector<float> aX;   // empty: implicit
    std::vector<float> aY;
    std::uint32_t nType;
    float fMultiplier, fOffset;
    float fMinX, fMaxX, fMinY, fMaxY;
};

TEST_F(KurvoBoxRange, WithoutAFormatAutoRangeIsOnAndItsPopupItemChecked)
{
    EXPECT_EQ(m_Box.m_bFixedRange, 0u);
    ASSERT_NE(m_Box.m_hPopupMenu, nullptr);
    EXPECT_EQ(m_Box.m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 1u);
    FixRange(0, 1, 0, 1);
    EXPECT_EQ(m_Box.m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 0u);
}

TEST_F(KurvoBoxRange, AutoRangeCoversEveryDataSet)
{
    const sRangeCase aCases[] = {
        {"single point", {5}, {7}, GT_PLOT, 1, 0, 4, 6, 6, 8},
        {"three digits, outward", {-1.234f, 1.234f}, {0, 99.96f}, GT_PLOT, 1, 0, -1.23f, 1.23f, 0, 100},
        {"stoop explicit adds the last step", {1, 2, 4}, {1, 2, 3}, GT_STOOP, 1, 0, 1, 6, 1, 3},
        {"stoop implicit adds one", {}, {1, 2, 3}, GT_STOOP, 1, 0, 0, 3, 1, 3},
        {"multiplier and offset", {0, 1}, {1, 2}, GT_PLOT, 10, 5, 0, 1, 15, 25},
        // Scaled by -2 the extremes swap: y spans -6 .. -2.
        {"negative multiplier", {0, 1}, {1, 3}, GT_SCATTER, -2, 0, 0, 1, -6, -2},
    };
    for (const sRangeCase& c : aCases) {
        m_Box.ClearAll();
        LineFormat fmt{GT_PLOT, 0, 1, 0, nullptr};
        ASSERT_EQ(m_Box.AddDataLine((std::uint32_t)c.aY.size(), c.aX.empty() ? nullptr : c.aX.data(),
                                    c.aY.data(), &fmt),
                  1u);
        DataSet* p = m_Box.GetDataSet(1);
        p->m_fMultiplier = c.fMultiplier;
        p->m_fOffset = c.fOffset;
        p->m_nType = c.nType;
        m_Box.AutoRange();
        EXPECT_FLOAT_EQ(m_Box.m_fMinX, c.fMinX) << c.szName;
        EXPECT_FLOAT_EQ(m_Box.m_fMaxX, c.fMaxX) << c.szName;
        EXPECT_FLOAT_EQ(m_Box.m_fMinY, c.fMinY) << c.szName;
        EXPECT_FLOAT_EQ(m_Box.m_fMaxY, c.fMaxY) << c.szName;
    }
}

TEST_F(KurvoBoxRange, AutoRangeTakesTheExtremesOverAllDataSets)
{
    float afA[2] = {-3, 1}, afB[3] = {2, 50, 4};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afA, nullptr), 1u);
    ASSERT_EQ(m_Box.AddDataLine(3, nullptr, afB, nullptr), 1u);
    EXPECT_FLOAT_EQ(m_Box.m_fMinX, 0);
    EXPECT_FLOAT_EQ(m_Box.m_fMaxX, 2);
    EXPECT_FLOAT_EQ(m_Box.m_fMinY, -3);
    EXPECT_FLOAT_EQ(m_Box.m_fMaxY, 50);
    ASSERT_EQ(m_Box.DeleteDataLine(2), 1u);
    EXPECT_FLOAT_EQ(m_Box.m_fMaxY, 1);
    ASSERT_EQ(m_Box.DeleteDataLine(1), 1u);
    EXPECT_EQ(m_Box.m_nHorzTicks, 6u);
    EXPECT_EQ(m_Box.m_nVertTicks, 6u);
    EXPECT_FLOAT_EQ(m_Box.m_fMinY, 0);
    EXPECT_FLOAT_EQ(m_Box.m_fMaxY, 10);
}

TEST_F(KurvoBoxRange, TickCountsFollowTheClientSize)
{
    float afY[2] = {1, 2};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, nullptr), 1u);
    const struct {
        int w, h;
        std::uint32_t nHorz, nVert;
    } aCases[] = {{799, 499, 7, 6}, {800, 500, 8, 11}, {150, 99, 2, 2}};
    for (const auto& c : aCases) {
        SetClientSize(c.w, c.h);
        m_Box.AutoRange();
        EXPECT_EQ(m_Box.m_nHorzTicks, c.nHorz) << c.w << " x " << c.h;
        EXPECT_EQ(m_Box.m_nVertTicks, c.nVert) << c.w << " x " << c.h;
    }
}

TEST_F(KurvoBoxRange, FixedRangeStaysWhenDataArrives)
{
    FixRange(-1, 1, -2, 2, 4, 5);
    EXPECT_EQ(m_Box.m_bFixedRange, 1u);
    float afY[2] = {100, 200};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, nullptr), 1u);
    ASSERT_EQ(m_Box.AppendPoint(1, 50, 500), 1u);
    EXPECT_EQ(m_Box.m_fMaxY, 2.0f);
    EXPECT_EQ(m_Box.m_nHorzTicks, 4u);
    m_Box.SetAutoRange();
    EXPECT_EQ(m_Box.m_bFixedRange, 0u);
    EXPECT_FLOAT_EQ(m_Box.m_fMaxY, 500);
}

// Layout on a bitmap: the bands fit together, each margin is made of the
// texts it must hold, and the plot maps its range onto its rectangle.
TEST_F(KurvoBoxRange, LayoutSplitsTheAreaAndMapsTheRange)
{
    FixRange(0, 10, 0, 5, 6, 6, 0, 0, 1);
    ASSERT_EQ(m_Box.SetTitle("T"), 1u);
    ASSERT_EQ(m_Box.SetHorzAxisLabel("x axis"), 1u);
    float afY[1] = {1};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(m_Box.AddDataLine(1, nullptr, afY, nullptr), 1u);
    QImage image(640, 480, QImage::Format_RGB32);
    cDC dc(&image);
    dc.SelectFont(m_Box.m_hFont);
    m_Box.Layout(dc, 0, 0, 640, 480);
    const int th = dc.LineHeight(), nM = dc.GetTextExtent("M").cx;
    const sRect& rc = m_Box.m_rcPlot;
    EXPECT_EQ(m_Box.m_rcTitle.bottom, th);
    EXPECT_EQ(rc.top, th + th / 2);
    // An image's legend: a row for each of the six data sets and its frame.
    EXPECT_EQ(m_Box.m_rcLegend.bottom, 480);
    EXPECT_EQ(m_Box.m_rcLegend.top, 480 - (6 * th + 1));
    // Bottom margin: tick length 2, tick labels and the axis label.
    EXPECT_EQ(rc.bottom, m_Box.m_rcLegend.top - (2 + th + 3 + th));
    // Left: the widest vertical label ("0.5 " .. "5 ") and an M; right: half
    // of "10 " and an M.
    int nWidest = dc.GetTextExtent("0").cx;
    for (const char* sz : {"5 ", "4 ", "3 ", "2 ", "1 ", "0 "}) nWidest = std::max(nWidest, dc.GetTextExtent(sz).cx);
    EXPECT_EQ(rc.left, nWidest + nM);
    EXPECT_EQ(rc.right, 640 - (dc.GetTextExtent("10 ").cx / 2 + nM));
    EXPECT_EQ(m_Box.m_rcVertLabels.right, rc.left);
    EXPECT_EQ(m_Box.m_rcHorzLabels.top, rc.bottom);

    EXPECT_EQ(m_Box.PixelX(0), rc.left);
    EXPECT_EQ(m_Box.PixelX(10), rc.right - 1);
    EXPECT_EQ(m_Box.PixelY(5, nullptr), rc.top);
    EXPECT_EQ(m_Box.PixelY(0, nullptr), rc.bottom);
    EXPECT_EQ(m_Box.VertTickY(0), rc.top);
    EXPECT_EQ(m_Box.VertTickY(5), rc.bottom);
    EXPECT_EQ(m_Box.HorzTickX(5), rc.right - 1);
    // Far outside the range the pixel is clamped.
    EXPECT_EQ(m_Box.PixelX(1e30), rc.left + 16383);

    // In the window the band is the legend list's: four rows of six, and
    // the list stands in it.
    m_Box.LayoutWindow();
    const QRect rcList = m_Box.m_pLegendList->m_hWnd->geometry();
    EXPECT_EQ(m_Box.m_rcLegend.bottom, m_Box.ClientHeight());
    EXPECT_EQ(rcList.top(), m_Box.m_rcLegend.top);
    EXPECT_EQ(rcList.height(), m_Box.m_rcLegend.bottom - m_Box.m_rcLegend.top);
    EXPECT_EQ(m_Box.m_pLegendList->m_hWnd->contentsRect().height(), 4 * m_Box.m_pLegendList->ItemHeight());

    // A narrow picture whose tick labels are wider than half of it: the left
    // margin stops at half the width.
    FixRange(0, 10, -123456, 123456, 6, 6, 0, 0, 1);
    QImage narrow(90, 480, QImage::Format_RGB32);
    cDC dcNarrow(&narrow);
    dcNarrow.SelectFont(m_Box.m_hFont);
    ASSERT_GT(dcNarrow.GetTextExtent("-123456").cx + nM, 45) << "labels too narrow to show the cap";
    m_Box.Layout(dcNarrow, 0, 0, 90, 480);
    EXPECT_EQ(m_Box.m_rcPlot.left, 45);
    EXPECT_EQ(m_Box.m_rcVertLabels.right, 45);
}

TEST_F(KurvoBoxRange, LayingOutForAnImageOrAPageNeverMovesTheWindowsList)
{
    FixRange(0, 10, 0, 5, 6, 6, 0, 0, 1);
    float afY[1] = {1};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(m_Box.AddDataLine(1, nullptr, afY, nullptr), 1u);
    QWidget* pList = m_Box.m_pLegendList->m_hWnd;
    const QRect rcList = pList->geometry();
    for (int nSize : {400, 1600}) {
        QImage image(nSize, nSize, QImage::Format_RGB32);
        cDC dc(&image);
        dc.SelectFont(m_Box.m_hFont);
        m_Box.Layout(dc, 0, 0, nSize, nSize);
        EXPECT_EQ(m_Box.m_rcLegend.bottom, nSize);
        EXPECT_EQ(pList->geometry(), rcList) << nSize;
    }
    QImage page(5000, 6000, QImage::Format_RGB32);
    QPainter painter(&page);
    cDC printer(&painter, 5000, 6000, 600, 600, 0);
    printer.SelectFont(m_Box.m_hFont);
    m_Box.Layout(printer, 300, 300, 4700, 5700);
    EXPECT_EQ(m_Box.m_rcLegend.bottom, 5700);
    EXPECT_EQ(pList->geometry(), rcList);
}

TEST_F(KurvoBoxRange, EqualExtremesGiveTheSmallestScale)
{
    FixRange(3, 3, 7, 7);
    float afX[2] = {-100, 100}, afY[2] = {-50, 50};
    ASSERT_EQ(m_Box.AddDataLine(2, afX, afY, nullptr), 1u);
    EXPECT_EQ(m_Box.m_dXScale, DBL_MIN);
    EXPECT_EQ(m_Box.m_dYScale, DBL_MIN);
    for (float f : afX) EXPECT_EQ(m_Box.PixelX(f), m_Box.m_rcPlot.left);
    for (float f : afY) EXPECT_EQ(m_Box.PixelY(f, m_Box.GetDataSet(1)), m_Box.m_rcPlot.top);
}

// The window's layout measures its tick labels once and keeps the widths;
// margins must still be those of the font in force and of the labels shown.
TEST_F(KurvoBoxRange, TheWindowsMarginsFollowItsLabelsAndFont)
{
    auto Uncached = [&] {
        QImage image(1, 1, QImage::Format_RGB32);
        cDC dc(&image);
        dc.SelectFont(m_Box.m_hFont);
        const sRect rcWindow = m_Box.m_rcPlot;
        m_Box.Layout(dc, 0, 0, m_Box.ClientWidth(), m_Box.ClientHeight());
        const sRect rc = m_Box.m_rcPlot;
        m_Box.m_rcPlot = rcWindow;
        return rc;
    };
    sLogFont big{};
    big.nHeight = -31;
    std::snprintf(big.szFaceName, sizeof big.szFaceName, "DejaVu Serif");
    const struct {
        float fMinY, fMaxY;
        unsigned bBigFont;
    } aSteps[] = {{0, 5, 0}, {0, 123456, 0}, {0, 5, 0}, {0, 5, 1}, {-7.5f, 1e6f, 1}, {0, 5, 0}};
    for (const auto& c : aSteps) {
        m_Box.SetFormat(nullptr, nullptr, 6, 11, 0.0f, 10.0f, c.fMinY, c.fMaxY, 0, 0, 0, 0, MakeRGB(255, 255, 255),
                        c.bBigFont ? &big : nullptr, 0);
        m_Box.LayoutWindow();
        const sRect rc = Uncached();
        EXPECT_EQ(m_Box.m_rcPlot.left, rc.left) << c.fMaxY << (c.bBigFont ? " big font" : "");
        EXPECT_EQ(m_Box.m_rcPlot.right, rc.right) << c.fMaxY << (c.bBigFont ? " big font" : "");
    }
}

TEST_F(KurvoBoxRange, LegendHeightOnTheWindowImagesAndPrinters)
{
    FixRange(0, 1, 0, 1, 2, 2, 0, 0, 1);
    float afY[1] = {1};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(m_Box.AddDataLine(1, nullptr, afY, nullptr), 1u);

    QImage screen(400, 400, QImage::Format_RGB32);
    cDC display(&screen);
    display.SelectFont(m_Box.m_hFont);
    const int nItem = m_Box.m_pLegendList->ItemHeight();
    ASSERT_GT(nItem, 0);
    // The window's list: four rows at most, fewer when they would pass half
    // the height; it scrolls through the rest.
    EXPECT_EQ(m_Box.LegendHeight(display, 400, 1), m_Box.m_pLegendList->OuterHeightForClient(4 * nItem));
    EXPECT_EQ(m_Box.LegendHeight(display, 2 * nItem + 1, 1),
              m_Box.m_pLegendList->OuterHeightForClient(1 * nItem));
    m_Box.m_nLegendRows = 2;
    EXPECT_EQ(m_Box.LegendHeight(display, 400, 1), m_Box.m_pLegendList->OuterHeightForClient(2 * nItem));

    // An image cannot scroll: a row per data set and a pixel of frame, in
    // more columns when a column would pass half the height.
    const int thImage = display.LineHeight();
    struct {
        int nAvailable, nHeight, nRows, nColumns;
    } aImage[] = {{1000, 6 * thImage + 1, 6, 1}, {6 * thImage + 2, 3 * thImage + 1, 3, 2},
                  {4 * thImage + 2, 2 * thImage + 1, 2, 3}, {thImage, thImage + 1, 1, 6}};
    for (const auto& c : aImage) {
        EXPECT_EQ(m_Box.LegendHeight(display, c.nAvailable, 0), std::min(c.nHeight, c.nAvailable)) << c.nAvailable;
        EXPECT_EQ(m_Box.m_nDrawnLegendRows, c.nRows) << c.nAvailable;
        EXPECT_EQ(m_Box.m_nDrawnLegendColumns, c.nColumns) << c.nAvailable;
    }

    // A printer shows a header row and a row per data set, up to half the
    // page, in more columns after that.
    QImage page(400, 400, QImage::Format_RGB32);
    QPainter painter(&page);
    cDC printer(&painter, 400, 400, 600, 600, 0);   // a 600 dots-per-inch printer
    printer.SelectFont(m_Box.m_hFont);
    const int th = printer.LineHeight();
    EXPECT_EQ(m_Box.LegendHeight(printer, 10000, 0), 7 * th);
    EXPECT_EQ(m_Box.m_nDrawnLegendColumns, 1);
    EXPECT_EQ(m_Box.LegendHeight(printer, 6 * th, 0), 3 * th);
    EXPECT_EQ(m_Box.m_nDrawnLegendRows, 2);
    EXPECT_EQ(m_Box.m_nDrawnLegendColumns, 3);
    EXPECT_EQ(cKurvoBox::TickLength(printer), 30);
    EXPECT_EQ(cKurvoBox::TickLength(display), 2);
}

}  // namespace

namespace {

class KurvoBoxLongLabels : public cKurvoBoxFixture {};

TEST_F(KurvoBoxLongLabels, LabelsThatNeedMoreDigitsGetFewerTicksRatherThanOverlap)
{
    SetClientSize(820, 600);
    std::vector<float> aX, aY;
    for (int i = 0; i <= 10; ++i) {
        aX.push_back(1e8f + 8.0f * (float)i);
        aY.push_back(1e8f + 1000.0f * (float)i);
    }
    ASSERT_EQ(m_Box.AddDataLine(11, aX.data(), aY.data(), nullptr), 1u);
    ASSERT_EQ(m_Box.m_bFixedRange, 0u);
    QImage image(1, 1, QImage::Format_RGB32);
    cDC dc(&image);
    dc.SelectFont(m_Box.m_hFont);
    const std::uint32_t n = m_Box.m_nHorzTicks;
    ASSERT_GE(n, 2u);
    EXPECT_LT(n, 8u);   // the width alone would give 8
    // Each label's left half and its neighbour's right half fit between them.
    char sz[48], szPrev[48] = "";
    for (std::uint32_t i = 0; i < n; ++i) {
        HorzTickLabel(i, n, m_Box.m_fMinX, m_Box.m_fMaxX, sz, sizeof sz);
        EXPECT_STRNE(sz, szPrev);
        if (i) {
            const int nSpace = m_Box.HorzTickX(i) - m_Box.HorzTickX(i - 1);
            EXPECT_LT(dc.GetTextExtent(szPrev).cx / 2 + dc.GetTextExtent(sz).cx / 2, nSpace) << szPrev << " | " << sz;
        }
        std::snprintf(szPrev, sizeof szPrev, "%s", sz);
    }
    // The last and the first label are inside the window.
    EXPECT_LE(m_Box.HorzTickX(n - 1) + dc.GetTextExtent(szPrev).cx / 2, m_Box.ClientWidth());
    HorzTickLabel(0, n, m_Box.m_fMinX, m_Box.m_fMaxX, sz, sizeof sz);
    EXPECT_GE(m_Box.HorzTickX(0) - dc.GetTextExtent(sz).cx / 2, 0);
    // Labels of six digits keep the count the width gives.
    m_Box.ClearAll();
    const float afY[] = {0, 1000};
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, nullptr), 1u);
    EXPECT_EQ(m_Box.m_nHorzTicks, 8u);
}

}  // namespace
