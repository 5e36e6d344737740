// Layout of the plot area on any device: title band, plot rectangle, label
// bands and legend band, and the scales.
#include <cfloat>
#include <cstdio>

#include <QImage>

#include "graph/axes.h"
#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"

namespace {

int TextWidth(cDC& rDC, const char* sz)
{
    return rDC.GetTextExtent(sz).cx;
}

}  // namespace

int cKurvoBox::LineHeight(cDC& rDC)
{
    return rDC.LineHeight();
}

int cKurvoBox::TickLength(cDC& rDC)
{
    // Exported bitmaps count as displays.
    return rDC.IsDisplay() ? 2 : rDC.DpiX() / 20;
}

int cKurvoBox::LegendHeight(cDC& rDC, int nAvailable)
{
    std::uint32_t n = m_nSets;
    if (rDC.IsDisplay()) {
        int nItem = m_pLegendList ? m_pLegendList->ItemHeight() : LineHeight(rDC);
        std::uint32_t nRows = n < m_nLegendRows ? n : m_nLegendRows;
        if (nRows < 1) nRows = 1;
        while ((int)nRows * nItem > nAvailable / 2 && nRows > 1) --nRows;
        int nClient = (int)nRows * nItem;
        return m_pLegendList ? m_pLegendList->OuterHeightForClient(nClient) : nClient;
    }
    int nHeight = LineHeight(rDC) * (int)(n + 1);
    return nHeight > nAvailable / 2 ? nAvailable / 2 : nHeight;
}

void cKurvoBox::Layout(cDC& rDC, int nLeft, int nTop, int nRight, int nBottom)
{
    int nWidth = nRight - nLeft, nHeight = nBottom - nTop;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    if (m_nHorzTicks > kMaxTicks) m_nHorzTicks = kMaxTicks;
    if (m_nVertTicks > kMaxTicks) m_nVertTicks = kMaxTicks;
    int th = LineHeight(rDC);
    int nTickLen = TickLength(rDC);
    int nWidthM = TextWidth(rDC, "M");
    char sz[48];

    // 1. Left margin: the widest vertical tick label or the minimum x.
    std::snprintf(sz, sizeof sz, "%.6g", (double)m_fMinX);
    int nLeftMargin = TextWidth(rDC, sz);
    for (std::uint32_t i = 0; i < m_nVertTicks; ++i) {
        VertTickLabel(i, m_nVertTicks, m_fMinY, m_fMaxY, sz, sizeof sz);
        int w = TextWidth(rDC, sz);
        if (w > nLeftMargin) nLeftMargin = w;
    }
    nLeftMargin += nWidthM;
    if (nLeftMargin > nWidth / 2) nLeftMargin = nWidth / 2;

    // 2. Title band.
    int nTitleHeight = m_pszTitle ? th : 0;
    m_rcTitle = {nLeft, nTop, nRight, nTop + nTitleHeight};

    // 3. Bottom margin: ticks, their labels and the axis label.
    int nBottomMargin = nTickLen + th + 3 + (m_pszHorzLabel ? th : 0);
    if (nBottomMargin > nHeight / 3) nBottomMargin = nHeight / 3;

    // 4. Right margin: room for half the last horizontal label.
    std::snprintf(sz, sizeof sz, "%.6g ", (double)m_fMaxX);
    int nRightMargin = TextWidth(rDC, sz) / 2 + nWidthM;
    if (nRightMargin > nHeight / 3) nRightMargin = nHeight / 3;

    // 5. Legend band.
    int nLegendHeight = m_bLegend ? LegendHeight(rDC, nHeight) : 0;
    int nLegendTop = nBottom - nLegendHeight;

    // 6., 7. Rectangles.
    int nPlotLeft = nLeft + nLeftMargin;
    int nPlotRight = nRight - nRightMargin;
    int nPlotBottom = nLegendTop - nBottomMargin;
    int nPlotTop = nTop + nTitleHeight + th / 2;
    if (nPlotTop > nPlotBottom) nPlotTop = nPlotBottom;
    m_rcPlot = {nPlotLeft, nPlotTop, nPlotRight, nPlotBottom};
    m_rcHorzLabels = {nLeft, nPlotBottom, nRight, nLegendTop};
    m_rcVertLabels = {nLeft, nTop, nPlotLeft, nLegendTop};
    m_rcLegend = {nLeft, nLegendTop, nRight, nBottom};
    if (m_pLegendList && m_pLegendList->m_hWnd)
        m_pLegendList->Move(nLeft, nLegendTop, nRight - nLeft, nBottom - nLegendTop, 1);

    // 8. Scales; an empty range gives the smallest positive scale.
    double dRangeX = (double)m_fMaxX - m_fMinX, dRangeY = (double)m_fMaxY - m_fMinY;
    m_dXScale = dRangeX == 0 ? DBL_MIN : (nPlotRight - nPlotLeft - 1) / dRangeX;
    m_dYScale = dRangeY == 0 ? DBL_MIN : (nPlotBottom - nPlotTop) / dRangeY;
}

void cKurvoBox::LayoutWindow()
{
    if (!m_hWnd) return;
    // Measured on a screen context of our own: the window's context would
    // first paint whatever is pending, and a program appending points with
    // auto range on would then repaint the whole graph for every point.
    QImage image(1, 1, QImage::Format_RGB32);
    cDC dc(&image);
    dc.SelectFont(m_hFont);
    sRect rc = ClientRect();
    Layout(dc, rc.left, rc.top, rc.right, rc.bottom);
}

void cKurvoBox::OnSize(int nWidth, int nHeight)
{
    if (!nWidth || !nHeight) return;
    if (!m_bFixedRange) AutoRange();
    LayoutWindow();
}
