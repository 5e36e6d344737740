// The plot area's left button: the nearest-point mark with its readout over
// the title, and the drag of the legend's top border by whole rows.
#include <QCursor>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"

namespace {

// Height of the band above the legend that starts a drag.
constexpr int kBorderBand = 3;

// Taking the cursor off, rather than setting an arrow, lets the widget show its inherited cursor
// again.
void SetSizeCursor(QWidget* pWidget, unsigned bSizing)
{
    if (!pWidget) return;
    if (bSizing)
        pWidget->setCursor(Qt::SizeVerCursor);
    else
        pWidget->unsetCursor();
}

}  // namespace

// True in a band that ends on the border itself: with the legend's top at 300, y from 297 to 300
// counts. A legend inside the plot has no border to drag. The x position plays no part.
unsigned cKurvoBox::OnLegendBorder(int y) const
{
    return m_bLegend && !m_bLegendInside && y >= m_rcLegend.top - kBorderBand && y <= m_rcLegend.top;
}

// Searches sets nFirst to nLast, counted from 1, and measures in pixels across plus pixels down: a
// point 3 right and 4 below is 7 away. When it returns 0, *pnSet and *pnIndex are left untouched.
unsigned cKurvoBox::NearestPoint(unsigned nFirst, unsigned nLast, int x, int y, unsigned* pnSet,
                                 std::uint32_t* pnIndex) const
{
    unsigned bFound = 0;
    float fBest = 0;
    unsigned k = 1;
    for (const DataSet* p = m_pFirstSet; p && k <= nLast; p = p->m_pNext, ++k) {
        if (k < nFirst) continue;
        for (std::uint32_t i = 0; i < p->m_nPoints; ++i) {
            if (!PointOnPlot(p, i)) continue;   // not drawn, so nothing to point at
            const int px = PixelX(p->X(i));
            const int py = PixelY(p->m_pfY[i], p);
            const float fDist = (float)std::abs(px - x) + (float)std::abs(py - y);
            // "<=": the later point wins a tie, and so does the later data set.
            if (!bFound || fDist <= fBest) {
                bFound = 1;
                fBest = fDist;
                *pnSet = k;
                *pnIndex = i;
            }
        }
    }
    return bFound;
}

// Only stores the readout text and the cross for point i of set k; drawing is up to the caller. An
// unknown set or index leaves the old mark as it was.
void cKurvoBox::SetMark(unsigned k, std::uint32_t i)
{
    const DataSet* p = GetDataSet(k);
    if (!p || i >= p->m_nPoints) return;
    const float fY = p->m_pfY[i] * p->m_fMultiplier + p->m_fOffset;
    std::snprintf(m_szReadout, sizeof m_szReadout, "x,y = %.6g, %.6g", (double)p->X(i), (double)fY);
    const int cx = PixelX(p->X(i));
    // PixelY applies the multiplier and offset itself, so it gets the raw value and not fY, which
    // would be scaled twice.
    const int cy = PixelY(p->m_pfY[i], p);
    m_aptCross[0] = {cx - 6, cy};
    m_aptCross[1] = {cx + 7, cy};
    m_aptCross[2] = {cx, cy - 6};
    m_aptCross[3] = {cx, cy + 7};
}

void cKurvoBox::OnLButtonDown(int x, int y)
{
    if (OnLegendBorder(y)) {
        SetSizeCursor(m_hWnd, 1);
        m_bSizingLegend = 1;
        SetCapture();
        return;
    }
    if (m_nSets == 0 || x < m_rcPlot.left || x >= m_rcPlot.right || y < m_rcPlot.top ||
        y >= m_rcPlot.bottom)
        return;
    unsigned k = 0;
    std::uint32_t i = 0;
    if (!NearestPoint(1, m_nSets, x, y, &k, &i)) return;
    // A set number other than 0 means that a mark is up. OnMouseMove then follows this set only,
    // and OnLButtonUp knows that there is something to take down.
    m_nMarkedSet = k;
    SetMark(k, i);
    if (cDC* pDC = GetDC()) {
        DrawMarkCross(*pDC);
        // The title is painted over in the background colour first, since the readout takes its
        // place.
        if (m_pszTitle) DrawReadout(*pDC, m_pszTitle, m_crBack);
        DrawReadout(*pDC, m_szReadout, m_crText);
        ReleaseDC(pDC);
    }
    SetCapture();
    if (m_pLegendList) m_pLegendList->SelectItem((int)k - 1);
}

// Ends whichever of the two drags is on, and does nothing if neither is.
void cKurvoBox::OnLButtonUp()
{
    if (m_bSizingLegend) {
        ReleaseCapture();
        m_bSizingLegend = 0;
        SetSizeCursor(m_hWnd, 0);
        return;
    }
    if (!m_nMarkedSet) return;
    m_nMarkedSet = 0;
    if (cDC* pDC = GetDC()) {
        DrawMarkCross(*pDC);
        DrawReadout(*pDC, m_szReadout, m_crBack);
        if (m_pszTitle) DrawReadout(*pDC, m_pszTitle, m_crText);
        ReleaseDC(pDC);
    }
    if (!m_pszTitle) Invalidate();
    ReleaseCapture();
    if (m_pLegendList) m_pLegendList->SelectItem(-1);
}

void cKurvoBox::OnMouseDown(int x, int y, unsigned nButtons)
{
    // Shift, Ctrl and the middle button start a pan or a zoom rectangle.
    if (!m_bSizingLegend && !m_nMarkedSet && ZoomMouseDown(x, y, nButtons)) return;
    if (nButtons & MK_LBUTTON) OnLButtonDown(x, y);
}

void cKurvoBox::OnMouseUp(int x, int y, unsigned nButtons)
{
    if (ZoomMouseUp(x, y, nButtons)) return;
    if (nButtons & MK_LBUTTON) OnLButtonUp();
}

void cKurvoBox::OnMouseMove(int x, int y, unsigned nButtons)
{
    if (ZoomMouseMove(x, y, nButtons)) return;
    ShowCoordinates(x, y);
    if (m_nMarkedSet) {
        unsigned k = 0;
        std::uint32_t i = 0;
        // With no drawable point left in the set, the old mark simply stays.
        if (!NearestPoint(m_nMarkedSet, m_nMarkedSet, x, y, &k, &i)) return;
        cDC* pDC = GetDC();
        if (!pDC) return;
        // The old cross and text must be dealt with before SetMark, which overwrites m_aptCross
        // and m_szReadout.
        DrawMarkCross(*pDC);
        DrawReadout(*pDC, m_szReadout, m_crBack);
        SetMark(k, i);
        DrawMarkCross(*pDC);
        DrawReadout(*pDC, m_szReadout, m_crText);
        ReleaseDC(pDC);
        return;
    }

    SetSizeCursor(m_hWnd, m_bSizingLegend || OnLegendBorder(y));
    if (nButtons != MK_LBUTTON || !m_bSizingLegend || !m_pLegendList) return;
    const int n = (int)m_nSets;
    const int h = m_pLegendList->ItemHeight();
    const int v = m_pLegendList->VisibleCount();
    int nAbove = 0;
    // Grows by one row while some sets are out of view and the taller legend stays under half the
    // window. With rows of 16 in a height of 200, 5 rows may become 6 (96 < 100) but not 7 (112).
    if (y < m_rcLegend.top - kBorderBand && v < n &&
        (int)(m_nLegendRows + 1) * h < ClientHeight() / 2) {
        ++m_nLegendRows;
        // Two pixels above the new border lies within the band, so the move event caused by
        // placing the pointer neither grows nor shrinks the legend again.
        nAbove = 2;
    } else if (y > m_rcLegend.top && v > 1 && m_nLegendRows > 1) {
        --m_nLegendRows;
        nAbove = 1;
    } else {
        return;
    }
    LayoutWindow();
    // The pointer follows the border so the drag goes on row by row.
    if (m_hWnd) {
        sPoint pt = ClientToScreen(sPoint{x, m_rcLegend.top - nAbove});
        QCursor::setPos(pt.x, pt.y);
    }
    Invalidate();
    Update();
}
