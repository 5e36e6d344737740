// Drawing the graph on any device context: axes, data lines and markers,
// the paint handler and the piece of an appended point.
#include "graph/axes.h"
#include "graph/kurvobox.h"
#include "wintk/alloc.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/pen.h"

unsigned cKurvoBox::DrawGraph(cDC& rDC)
{
    DrawAxes(rDC);
    // Every line is tried, so the screen shows what could be drawn; a
    // picture for a file or a printer is refused when one is missing.
    unsigned bAll = 1;
    for (unsigned k = 1; k <= m_nSets; ++k) bAll &= DrawDataLine(rDC, k);
    return bAll;
}

void cKurvoBox::DrawAxes(cDC& rDC)
{
    if (m_nHorzTicks > kMaxTicks) m_nHorzTicks = kMaxTicks;
    if (m_nVertTicks > kMaxTicks) m_nVertTicks = kMaxTicks;
    const int th = LineHeight(rDC), nTickLen = TickLength(rDC);
    const int nLeft = m_rcPlot.left, nTop = m_rcPlot.top, nRight = m_rcPlot.right, nBottom = m_rcPlot.bottom;
    char sz[48];
    // Room for the ticks of the longer axis plus the axis itself.
    sPoint apt[2 * (kMaxTicks + 1)];
    std::uint32_t anCounts[kMaxTicks + 1];

    int nSaved = rDC.SaveDC();
    rDC.SetTextColor(m_crText);
    rDC.SetBkMode(TRANSPARENT);

    rDC.SetTextAlign(TA_RIGHT | TA_TOP);
    for (std::uint32_t i = 0; i < m_nVertTicks; ++i) {
        VertTickLabel(i, m_nVertTicks, m_fMinY, m_fMaxY, sz, sizeof sz);
        rDC.TextOut(nLeft, VertTickY(i) - th / 2, sz);
    }
    rDC.SelectPen(m_hAxisPen);
    int n = 0;
    for (std::uint32_t i = 0; i < m_nVertTicks; ++i) {
        int y = VertTickY(i);
        if (m_bHorzGrid) {
            apt[2 * n] = {nLeft, y};
            apt[2 * n + 1] = {nRight, y};
        } else {
            apt[2 * n] = {nLeft - nTickLen, y};
            apt[2 * n + 1] = {nLeft + nTickLen + 1, y};
        }
        anCounts[n++] = 2;
    }
    apt[2 * n] = {nLeft, nTop};
    apt[2 * n + 1] = {nLeft, nBottom + 1};
    anCounts[n++] = 2;
    rDC.PolyPolyline(apt, anCounts, n);

    rDC.SetTextAlign(TA_CENTER | TA_TOP);
    for (std::uint32_t i = 0; i < m_nHorzTicks; ++i) {
        HorzTickLabel(i, m_nHorzTicks, m_fMinX, m_fMaxX, sz, sizeof sz);
        rDC.TextOut(HorzTickX(i), nBottom + nTickLen + 3, sz);
    }
    n = 0;
    for (std::uint32_t i = 0; i < m_nHorzTicks; ++i) {
        int x = HorzTickX(i);
        if (m_bVertGrid) {
            apt[2 * n] = {x, nTop};
            apt[2 * n + 1] = {x, nBottom + 1};
        } else {
            apt[2 * n] = {x, nBottom - nTickLen};
            apt[2 * n + 1] = {x, nBottom + nTickLen + 1};
        }
        anCounts[n++] = 2;
    }
    apt[2 * n] = {nLeft, nBottom};
    apt[2 * n + 1] = {nRight, nBottom};
    anCounts[n++] = 2;
    rDC.PolyPolyline(apt, anCounts, n);

    if (m_pszTitle) rDC.TextOut((m_rcTitle.left + m_rcTitle.right) / 2, m_rcTitle.top, m_pszTitle);
    if (m_pszHorzLabel) rDC.TextOut((nLeft + nRight) / 2, nBottom + nTickLen + 3 + th, m_pszHorzLabel);
    rDC.RestoreDC(nSaved);
}

unsigned cKurvoBox::DrawMarkers(cDC& rDC, const DataSet* p, std::uint32_t nFirst, std::uint32_t nCount, int m)
{
    if (!nCount) return 1;
    int nHalfW = m, nHalfH = m;
    std::uint32_t nStyle = p->m_nStyle < kStyleCount ? p->m_nStyle : 0;
    if (nStyle == 3) {
        nHalfW = (2 * m) / 3;
        nHalfH = (3 * m) >> 1;
    } else if (nStyle == 4) {
        nHalfW = (3 * m) >> 1;
        nHalfH = (2 * m) / 3;
    }
    const int nCorners = nStyle == 0 ? 3 : 4;
    sPoint* apt = NewArrayRetry<sPoint>((std::size_t)nCount * nCorners);
    int* anCounts = apt ? NewArrayRetry<int>(nCount) : nullptr;
    if (!anCounts) {
        delete[] apt;
        return 0;
    }
    sPoint* q = apt;
    for (std::uint32_t i = 0; i < nCount; ++i) {
        const int cx = PixelX(p->X(nFirst + i)), cy = PixelY(p->m_pfY[nFirst + i], p);
        switch (nStyle) {
        case 0:
            *q++ = {cx - m, cy + m};
            *q++ = {cx, cy - m};
            *q++ = {cx + m, cy + m};
            break;
        case 2:
            *q++ = {cx - m, cy};
            *q++ = {cx, cy - m};
            *q++ = {cx + m, cy};
            *q++ = {cx, cy + m};
            break;
        default:   // square, vert line, horz line
            *q++ = {cx - nHalfW, cy - nHalfH};
            *q++ = {cx + nHalfW, cy - nHalfH};
            *q++ = {cx + nHalfW, cy + nHalfH};
            *q++ = {cx - nHalfW, cy + nHalfH};
            break;
        }
        anCounts[i] = nCorners;
    }
    cPen pen(PS_SOLID, 1, p->m_crColour);
    cBrush brush(p->m_crColour);
    cPen* pOldPen = rDC.SelectPen(&pen);
    cBrush* pOldBrush = rDC.SelectBrush(&brush);
    rDC.PolyPolygon(apt, anCounts, (int)nCount);
    if (pOldPen) rDC.SelectPen(pOldPen);
    if (pOldBrush) rDC.SelectBrush(pOldBrush);
    delete[] anCounts;
    delete[] apt;
    return 1;
}

unsigned cKurvoBox::DrawDataLine(cDC& rDC, unsigned k)
{
    const DataSet* p = GetDataSet(k);
    if (!p || p->m_nPoints == 0) return 1;
    const std::uint32_t n = p->m_nPoints;
    // A type stored directly by a caller and outside the table draws as Plot.
    const std::uint32_t nType = ValidType(p->m_nType);
    int nSaved = rDC.SaveDC();
    rDC.IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);

    if (nType == GT_SCATTER || n == 1) {
        const unsigned bDrawn = DrawMarkers(rDC, p, 0, n, TickLength(rDC));
        rDC.RestoreDC(nSaved);
        return bDrawn;
    }

    std::size_t nVertices = n;
    if (nType == GT_STAIRSTEP) nVertices = 2 * (std::size_t)n - 1;
    if (nType == GT_STOOP) nVertices = 2 * (std::size_t)n + 2;
    sPoint* apt = NewArrayRetry<sPoint>(nVertices);
    if (!apt) {
        rDC.RestoreDC(nSaved);
        return 0;
    }
    sPoint* q = apt;
    if (nType == GT_PLOT) {
        for (std::uint32_t i = 0; i < n; ++i) *q++ = {PixelX(p->X(i)), PixelY(p->m_pfY[i], p)};
    } else {
        if (nType == GT_STOOP) *q++ = {PixelX(p->X(0)), m_rcPlot.bottom};
        // Horizontal first, then vertical.
        for (std::uint32_t i = 0; i < n; ++i) {
            const int py = PixelY(p->m_pfY[i], p);
            *q++ = {PixelX(p->X(i)), py};
            if (i + 1 < n) *q++ = {PixelX(p->X(i + 1)), py};
        }
        if (nType == GT_STOOP) {
            // The last step is as wide as the one before it.
            double dEnd = p->m_pfX ? (double)p->m_pfX[n - 1] + ((double)p->m_pfX[n - 1] - p->m_pfX[n - 2])
                                   : (double)n;
            const int xEnd = PixelX((float)dEnd);
            *q++ = {xEnd, PixelY(p->m_pfY[n - 1], p)};
            *q++ = {xEnd, m_rcPlot.bottom};
        }
    }
    rDC.SelectPen(p->m_hPen);
    rDC.Polyline(apt, (int)nVertices);
    delete[] apt;
    rDC.RestoreDC(nSaved);
    return 1;
}

void cKurvoBox::OnPaint(cDC& rDC, const sRect& rcUpdate)
{
    // The whole update area is painted afresh, so nothing of an earlier
    // picture (a replaced or deleted line) can remain under the new one.
    // Points a running program sent since the last frame may have moved
    // the range: the picture is never painted with a stale layout.
    FlushLayout();
    rDC.FillRect(rcUpdate, m_hBackBrush);
    cFont* pOldFont = rDC.SelectFont(m_hFont);
    const unsigned bWasSmooth = rDC.SetSmoothing(m_bSmoothLines);
    DrawGraph(rDC);
    rDC.SetSmoothing(bWasSmooth);
    if (m_nMarkedSet) {
        DrawMarkCross(rDC);
        DrawReadout(rDC, m_szReadout, m_crText);
    }
    if (pOldFont) rDC.SelectFont(pOldFont);
}

void cKurvoBox::DrawAppendedPoint(unsigned k)
{
    const DataSet* p = GetDataSet(k);
    if (!p || p->m_nPoints == 0 || !m_hWnd) return;
    cDC* pDC = GetDC();
    if (!pDC) return;
    const std::uint32_t n = p->m_nPoints;
    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    pDC->SetSmoothing(m_bSmoothLines);
    if (ValidType(p->m_nType) == GT_SCATTER || n == 1) {
        DrawMarkers(*pDC, p, n - 1, 1, 2);
    } else {
        sPoint apt[3];
        const int x0 = PixelX(p->X(n - 2)), y0 = PixelY(p->m_pfY[n - 2], p);
        const int x1 = PixelX(p->X(n - 1)), y1 = PixelY(p->m_pfY[n - 1], p);
        pDC->SelectPen(p->m_hPen);
        if (ValidType(p->m_nType) == GT_PLOT) {
            apt[0] = {x0, y0};
            apt[1] = {x1, y1};
            pDC->Polyline(apt, 2);
        } else {
            apt[0] = {x0, y0};
            apt[1] = {x1, y0};
            apt[2] = {x1, y1};
            pDC->Polyline(apt, 3);
        }
    }
    pDC->RestoreDC(nSaved);
    ReleaseDC(pDC);
}

void cKurvoBox::DrawMarkCross(cDC& rDC)
{
    int nSaved = rDC.SaveDC();
    rDC.IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    rDC.SetROP2(R2_NOTXORPEN);
    rDC.SelectPen(m_hAxisPen);
    rDC.MoveTo(m_aptCross[0].x, m_aptCross[0].y);
    rDC.LineTo(m_aptCross[1].x, m_aptCross[1].y);
    rDC.MoveTo(m_aptCross[2].x, m_aptCross[2].y);
    rDC.LineTo(m_aptCross[3].x, m_aptCross[3].y);
    rDC.RestoreDC(nSaved);
}

void cKurvoBox::DrawReadout(cDC& rDC, const char* szText, tColorRef crText)
{
    if (!szText) return;
    int nSaved = rDC.SaveDC();
    rDC.SelectFont(m_hFont);
    rDC.SetTextColor(crText);
    rDC.SetBkColor(m_crBack);
    rDC.SetBkMode(OPAQUE);
    rDC.SetTextAlign(TA_CENTER | TA_TOP);
    rDC.TextOut((m_rcTitle.left + m_rcTitle.right) / 2, m_rcTitle.top, szText);
    rDC.RestoreDC(nSaved);
}
