// Drawing the graph on any device context: axes, data lines and markers,
// the paint handler and the piece of an appended point.
#include <cmath>

#include "graph/axes.h"
#include "graph/axis_ticks.h"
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
    // Room for the ticks of the longer axis plus the axis itself.
    sTickMark aMarks[kMaxAxisTicks];
    sPoint apt[2 * (kMaxAxisTicks + 1)];
    std::uint32_t anCounts[kMaxAxisTicks + 1];

    int nSaved = rDC.SaveDC();
    rDC.SetTextColor(m_crText);
    rDC.SetBkMode(TRANSPARENT);

    rDC.SetTextAlign(TA_RIGHT | TA_TOP);
    const unsigned nVert = TickMarks(1, aMarks, kMaxAxisTicks);
    for (unsigned i = 0; i < nVert; ++i) rDC.TextOut(nLeft, aMarks[i].nPos - th / 2, aMarks[i].szLabel);
    rDC.SelectPen(m_hAxisPen);
    int n = 0;
    for (unsigned i = 0; i < nVert; ++i) {
        int y = aMarks[i].nPos;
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
    const unsigned nHorz = TickMarks(0, aMarks, kMaxAxisTicks);
    for (unsigned i = 0; i < nHorz; ++i) rDC.TextOut(aMarks[i].nPos, nBottom + nTickLen + 3, aMarks[i].szLabel);
    n = 0;
    for (unsigned i = 0; i < nHorz; ++i) {
        int x = aMarks[i].nPos;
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
    int nPolys = 0;
    for (std::uint32_t i = 0; i < nCount; ++i) {
        // Infinities, NaN and, on a logarithmic axis, values at or below
        // zero have no place on the plot.
        if (!PointOnPlot(p, nFirst + i)) continue;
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
        anCounts[nPolys++] = nCorners;
    }
    cPen pen(PS_SOLID, 1, p->m_crColour);
    cBrush brush(p->m_crColour);
    cPen* pOldPen = rDC.SelectPen(&pen);
    cBrush* pOldBrush = rDC.SelectBrush(&brush);
    if (nPolys) rDC.PolyPolygon(apt, anCounts, nPolys);
    if (pOldPen) rDC.SelectPen(pOldPen);
    if (pOldBrush) rDC.SelectBrush(pOldBrush);
    delete[] anCounts;
    delete[] apt;
    return 1;
}

namespace {

// The vertices of points [a, b] of a data set, all drawable, as a line of
// its type: Plot in order, StairStep horizontal first, Stoop standing on
// the plot's bottom edge with a last step as wide as the one before it.
// Returns the number written (at most 2 (b - a) + 4).
template <class FX, class FY>
int RunVertices(const DataSet* p, std::uint32_t nType, std::uint32_t a, std::uint32_t b, int nBottom, FX px,
                FY py, sPoint* q)
{
    sPoint* const q0 = q;
    if (nType == GT_PLOT) {
        for (std::uint32_t i = a; i <= b; ++i) *q++ = {px(p->X(i)), py(i)};
        return (int)(q - q0);
    }
    if (nType == GT_STOOP) *q++ = {px(p->X(a)), nBottom};
    for (std::uint32_t i = a; i <= b; ++i) {
        const int y = py(i);
        *q++ = {px(p->X(i)), y};
        if (i < b) *q++ = {px(p->X(i + 1)), y};
    }
    if (nType == GT_STOOP) {
        double dEnd = (double)b + 1;
        if (p->m_pfX) dEnd = b > a ? (double)p->m_pfX[b] + ((double)p->m_pfX[b] - p->m_pfX[b - 1]) : p->m_pfX[b];
        const int xEnd = px((float)dEnd);
        *q++ = {xEnd, py(b)};
        *q++ = {xEnd, nBottom};
    }
    return (int)(q - q0);
}

}  // namespace

unsigned cKurvoBox::DrawDataLine(cDC& rDC, unsigned k)
{
    const DataSet* p = GetDataSet(k);
    if (!p || p->m_nPoints == 0) return 1;
    const std::uint32_t n = p->m_nPoints;
    // A type stored directly by a caller and outside the table draws as Plot.
    const std::uint32_t nType = ValidType(p->m_nType);
    int nSaved = rDC.SaveDC();
    rDC.IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    const int m = TickLength(rDC);

    if (nType == GT_SCATTER || n == 1) {
        const unsigned bDrawn = DrawMarkers(rDC, p, 0, n, m);
        rDC.RestoreDC(nSaved);
        return bDrawn;
    }

    // A point that cannot be drawn (an infinity or NaN) breaks the line:
    // each run of drawable points is a line of its own. A run whose
    // vertices all fall on one pixel would draw nothing; it gets the
    // marker a single point gets.
    // Runs of L points take L, 2L - 1 or 2L + 2 vertices; there are at most
    // (n + 1) / 2 runs.
    const std::size_t nRuns = (std::size_t)n / 2 + 1;
    const std::size_t nMost = nType == GT_PLOT ? n : nType == GT_STAIRSTEP ? 2 * (std::size_t)n : 3 * (std::size_t)n + 2;
    sPoint* apt = NewArrayRetry<sPoint>(nMost);
    std::uint32_t* anCounts = apt ? NewArrayRetry<std::uint32_t>(nRuns) : nullptr;
    if (!anCounts) {
        delete[] apt;
        rDC.RestoreDC(nSaved);
        return 0;
    }
    auto px = [this](float x) { return PixelX(x); };
    auto py = [this, p](std::uint32_t i) { return PixelY(p->m_pfY[i], p); };
    sPoint* q = apt;
    int nPolys = 0;
    std::uint32_t nCollapsed = 0;
    std::uint32_t* anCollapsed = nullptr;
    unsigned bDrawn = 1;
    // Finite data whose shown extremes are finite is one run (the common
    // case, and no point needs looking at).
    const bool bAllDrawable = p->m_nFinite == n && std::isfinite(p->m_fMinY * p->m_fMultiplier + p->m_fOffset) &&
                              std::isfinite(p->m_fMaxY * p->m_fMultiplier + p->m_fOffset) && !m_bLogX && !m_bLogY;
    for (std::uint32_t a = 0; a < n;) {
        if (!bAllDrawable && !PointOnPlot(p, a)) {
            ++a;
            continue;
        }
        std::uint32_t b = bAllDrawable ? n - 1 : a;
        while (b + 1 < n && PointOnPlot(p, b + 1)) ++b;
        const int nVertices = RunVertices(p, nType, a, b, m_rcPlot.bottom, px, py, q);
        int j = 1;
        while (j < nVertices && q[j].x == q[0].x && q[j].y == q[0].y) ++j;
        if (j < nVertices) {
            q += nVertices;
            anCounts[nPolys++] = (std::uint32_t)nVertices;
        } else {
            if (!anCollapsed) anCollapsed = NewArrayRetry<std::uint32_t>(nRuns);
            if (anCollapsed) anCollapsed[nCollapsed++] = a;
            else bDrawn = 0;
        }
        a = b + 1;
    }
    if (nPolys) {
        rDC.SelectPen(p->m_hPen);
        rDC.PolyPolyline(apt, anCounts, nPolys);
    }
    for (std::uint32_t i = 0; i < nCollapsed; ++i)
        if (!DrawMarkers(rDC, p, anCollapsed[i], 1, m)) bDrawn = 0;
    delete[] anCollapsed;
    delete[] anCounts;
    delete[] apt;
    rDC.RestoreDC(nSaved);
    return bDrawn;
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
    if (m_nDrag == DRAG_RECT) DrawZoomBand(rDC);
    if (pOldFont) rDC.SelectFont(pOldFont);
    NoteLeftOutPoints();
}

void cKurvoBox::DrawAppendedPoint(unsigned k)
{
    const DataSet* p = GetDataSet(k);
    if (!p || p->m_nPoints == 0 || !m_hWnd) return;
    cDC* pDC = GetDC();
    if (!pDC) return;
    const std::uint32_t n = p->m_nPoints;
    if ((m_bLogX || m_bLogY) && (!PointShown(p, n - 1) || (n >= 2 && !PointShown(p, n - 2)))) {
        ReleaseDC(pDC);
        NoteLeftOutPoints();
        return;
    }
    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    pDC->SetSmoothing(m_bSmoothLines);
    if (!p->Drawable(n - 1)) {
        // Not drawn: the line gets a gap.
    } else if (ValidType(p->m_nType) == GT_SCATTER || n == 1 || !p->Drawable(n - 2)) {
        // After a gap the new point starts a line of one point.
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

// R2_NOTXORPEN makes a second drawing of the same lines bring back the pixels of the first. The
// same call therefore shows and removes the cross, provided m_aptCross is unchanged in between.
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

// Writes a text centred in the title area over an opaque background. Given m_crBack as the text
// colour it erases the same text drawn before, which is how the mouse handlers swap title and
// readout. A null text is ignored.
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
