// Layout of the plot area on any device: title band, plot rectangle, label
// bands and legend band, and the scales.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include <QImage>
#include <QString>
#include <QWidget>

#include "graph/axes.h"
#include "graph/axis_ticks.h"
#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"

#include <cstring>

namespace {

int TextWidth(cDC& rDC, const char* sz)
{
    return rDC.GetTextExtent(sz).cx;
}

}  // namespace

int cKurvoBox::MeasureLabel(cDC& rDC, const char* sz, unsigned bCache)
{
    if (!bCache || std::strlen(sz) >= sizeof m_aMeasured[0].sz) return TextWidth(rDC, sz);
    if (m_pMeasuredWith != m_hFont) {
        for (sMeasured& m : m_aMeasured) m.sz[0] = 0;
        m_pMeasuredWith = m_hFont;
    }
    for (const sMeasured& m : m_aMeasured)
        if (m.sz[0] && std::strcmp(m.sz, sz) == 0) return m.nWidth;
    sMeasured& m = m_aMeasured[m_nMeasuredNext];
    m_nMeasuredNext = (m_nMeasuredNext + 1) % kMeasuredLabels;
    std::snprintf(m.sz, sizeof m.sz, "%s", sz);
    m.nWidth = TextWidth(rDC, sz);
    return m.nWidth;
}

int cKurvoBox::LineHeight(cDC& rDC)
{
    return rDC.LineHeight();
}

int cKurvoBox::TickLength(cDC& rDC)
{
    // Exported bitmaps count as displays.
    return rDC.IsDisplay() ? 2 : rDC.DpiX() / 20;
}

void cKurvoBox::DrawnLegendGrid(std::uint32_t n, unsigned bHeader, int th, int nMaxHeight, int* pnRows,
                                int* pnColumns)
{
    if (th < 1) th = 1;
    const int nHeader = bHeader ? 1 : 0;
    int nFit = nMaxHeight / th - nHeader;
    if (nFit < 1) nFit = 1;
    // Entries that do not fit one column go on in further columns, all of
    // about the same length.
    int nColumns = n ? (int)((n + (std::uint32_t)nFit - 1) / (std::uint32_t)nFit) : 1;
    *pnColumns = nColumns;
    *pnRows = n ? (int)((n + (std::uint32_t)nColumns - 1) / (std::uint32_t)nColumns) : 0;
}

int cKurvoBox::LegendHeight(cDC& rDC, int nAvailable, unsigned bForWindow)
{
    std::uint32_t n = m_nSets;
    if (bForWindow) {
        m_nDrawnLegendRows = (int)n;
        m_nDrawnLegendColumns = 1;
        int nItem = m_pLegendList ? m_pLegendList->ItemHeight() : LineHeight(rDC);
        std::uint32_t nRows = n < m_nLegendRows ? n : m_nLegendRows;
        if (nRows < 1) nRows = 1;
        while ((int)nRows * nItem > nAvailable / 2 && nRows > 1) --nRows;
        int nClient = (int)nRows * nItem;
        return m_pLegendList ? m_pLegendList->OuterHeightForClient(nClient) : nClient;
    }
    // A drawn legend cannot scroll: every data set gets a row, in several
    // columns when one would pass half the height. A page's table has a
    // header row; an image's list has none and keeps a pixel for its frame.
    const int th = LineHeight(rDC);
    const unsigned bHeader = rDC.IsDisplay() ? 0 : 1;
    const int nFrame = bHeader ? 0 : 1;
    DrawnLegendGrid(n, bHeader, th, nAvailable / 2 - nFrame, &m_nDrawnLegendRows, &m_nDrawnLegendColumns);
    // An image's legend without data sets is left out; the plot has its room.
    if (!bHeader && n == 0) return 0;
    int nHeight = th * (m_nDrawnLegendRows + (int)bHeader) + nFrame;
    return nHeight > nAvailable ? nAvailable : nHeight;
}

void cKurvoBox::Layout(cDC& rDC, int nLeft, int nTop, int nRight, int nBottom, unsigned bForWindow)
{
    int nWidth = nRight - nLeft, nHeight = nBottom - nTop;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    if (m_nHorzTicks > kMaxTicks) m_nHorzTicks = kMaxTicks;
    if (m_nVertTicks > kMaxTicks) m_nVertTicks = kMaxTicks;
    int th = LineHeight(rDC);
    m_nLayoutLineHeight = th;
    int nTickLen = TickLength(rDC);
    int nWidthM = MeasureLabel(rDC, "M", bForWindow);
    char sz[48];

    // 1. Left margin: the widest vertical tick label or the minimum x.
    // The window's labels are measured in its own font only; a cached
    // width is the width the font engine gave for the same text.
    const unsigned bCache = bForWindow;
    // The end labels of the horizontal axis with the digits its labels get.
    const int nHorzDigits = TickLabelDigits(m_nHorzTicks, m_fMinX, m_fMaxX);
    std::snprintf(sz, sizeof sz, "%.*g", nHorzDigits, (double)m_fMinX);
    int nLeftMargin = MeasureLabel(rDC, sz, bCache);
    if (!m_bLogY && !m_bRoundTicks) {
        for (std::uint32_t i = 0; i < m_nVertTicks; ++i) {
            VertTickLabel(i, m_nVertTicks, m_fMinY, m_fMaxY, sz, sizeof sz);
            int w = MeasureLabel(rDC, sz, bCache);
            if (w > nLeftMargin) nLeftMargin = w;
        }
    } else {
        // Which ticks a logarithmic axis gets depends on its length: the
        // whole height stands in for the plot's until it is known.
        if (m_rcPlot.bottom - m_rcPlot.top < 1) m_rcPlot = {nLeft, nTop, nRight, nBottom};
        sTickMark aMarks[kMaxAxisTicks];
        const unsigned n = TickMarks(1, aMarks, kMaxAxisTicks);
        for (unsigned i = 0; i < n; ++i) {
            int w = MeasureLabel(rDC, aMarks[i].szLabel, bCache);
            if (w > nLeftMargin) nLeftMargin = w;
        }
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
    std::snprintf(sz, sizeof sz, "%.*g ", nHorzDigits, (double)m_fMaxX);
    int nRightMargin = MeasureLabel(rDC, sz, bCache) / 2 + nWidthM;
    if (nRightMargin > nHeight / 3) nRightMargin = nHeight / 3;

    // 5. Legend band.
    int nLegendHeight = m_bLegend && !m_bLegendInside ? LegendHeight(rDC, nHeight, bForWindow) : 0;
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

    // Auto range's tick count follows the width; labels made long by the
    // digits that tell them apart (data near 1e8) get fewer ticks rather
    // than running into each other.
    if (!m_bFixedRange) FitHorzTicks(rDC, nPlotRight - nPlotLeft, nWidthM, bCache);
    if (m_bLegend && m_bLegendInside) PlaceLegendInside(rDC, bForWindow);

    // 8. Scales; an empty range gives the smallest positive scale (so does
    // a logarithmic axis without a place for its range).
    double dRangeX = AxisX(m_fMaxX) - AxisX(m_fMinX), dRangeY = AxisY(m_fMaxY) - AxisY(m_fMinY);
    m_dXScale = dRangeX == 0 || std::isnan(dRangeX) ? DBL_MIN : (nPlotRight - nPlotLeft - 1) / dRangeX;
    m_dYScale = dRangeY == 0 || std::isnan(dRangeY) ? DBL_MIN : (nPlotBottom - nPlotTop) / dRangeY;
}

void cKurvoBox::FitHorzTicks(cDC& rDC, int nPlotWidth, int nGap, unsigned bCache)
{
    char sz[48];
    // Six digits keep the tick counts the width gives.
    while (m_nHorzTicks > 2 && TickLabelDigits(m_nHorzTicks, m_fMinX, m_fMaxX) > 6) {
        int nWidest = 0;
        for (std::uint32_t i = 0; i < m_nHorzTicks; ++i) {
            HorzTickLabel(i, m_nHorzTicks, m_fMinX, m_fMaxX, sz, sizeof sz);
            const int w = MeasureLabel(rDC, sz, bCache);
            if (w > nWidest) nWidest = w;
        }
        if ((int)(m_nHorzTicks - 1) * (nWidest + nGap) <= nPlotWidth) return;
        --m_nHorzTicks;
    }
}

void cKurvoBox::LayoutWindow()
{
    if (!m_hWnd) return;
    // Every change of the title lays the window out: screen readers get it here.
    m_hWnd->setAccessibleName(QString::fromUtf8(m_pszTitle && *m_pszTitle ? m_pszTitle : "Plot area"));
    m_hWnd->setAccessibleDescription(QStringLiteral("Plot area"));
    if (m_pLegendList && m_pLegendList->m_hWnd) m_pLegendList->m_hWnd->setAccessibleName(QStringLiteral("Legend"));
    // Measured on a screen context of our own: the window's context would
    // first paint whatever is pending, and a program appending points with
    // auto range on would then repaint the whole graph for every point.
    QImage image(1, 1, QImage::Format_RGB32);
    cDC dc(&image);
    dc.SelectFont(m_hFont);
    sRect rc = ClientRect();
    Layout(dc, rc.left, rc.top, rc.right, rc.bottom, 1);
    if (m_pLegendList && m_pLegendList->m_hWnd)
        m_pLegendList->Move(m_rcLegend.left, m_rcLegend.top, m_rcLegend.right - m_rcLegend.left,
                            m_rcLegend.bottom - m_rcLegend.top, 1);
}

cKurvoBox::sGeometry cKurvoBox::Geometry() const
{
    return {m_rcPlot, m_rcHorzLabels, m_rcVertLabels, m_rcTitle, m_rcLegend, m_dXScale, m_dYScale,
            m_nDrawnLegendRows, m_nDrawnLegendColumns, m_nLayoutLineHeight};
}

void cKurvoBox::SetGeometry(const sGeometry& g)
{
    m_rcPlot = g.rcPlot;
    m_rcHorzLabels = g.rcHorzLabels;
    m_rcVertLabels = g.rcVertLabels;
    m_rcTitle = g.rcTitle;
    m_rcLegend = g.rcLegend;
    m_dXScale = g.dXScale;
    m_dYScale = g.dYScale;
    m_nDrawnLegendRows = g.nDrawnLegendRows;
    m_nDrawnLegendColumns = g.nDrawnLegendColumns;
    m_nLayoutLineHeight = g.nLineHeight;
}

void cKurvoBox::OnSize(int nWidth, int nHeight)
{
    if (!nWidth || !nHeight) return;
    if (!m_bFixedRange) AutoRange();
    LayoutWindow();
    m_bLayoutStale = 0;
}

void cKurvoBox::DeferLayout(unsigned bDefer)
{
    m_bDeferLayout = bDefer ? 1 : 0;
    if (!m_bDeferLayout) FlushLayout();
}

void cKurvoBox::FlushLayout()
{
    if (!m_bLayoutStale) return;
    m_bLayoutStale = 0;
    if (!m_bFixedRange) AutoRange();
    LayoutWindow();
    Invalidate();
}
