// Zoom and pan of the plot: the wheel, Ctrl+plus and Ctrl+minus, a drag
// with the middle button (or Shift and the left), a rectangle with Ctrl and
// the left button, Zoom Back; and the pointer's coordinates in the status
// bar.
#include <QWidget>

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "graph/axis_ticks.h"
#include "graph/graph_ids.h"
#include "graph/graph_undo.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

// A wheel notch zooms in by this much (out by its inverse).
constexpr double kWheelZoom = 0.8;
// Smallest zoom rectangle, in pixels each way.
constexpr int kMinRect = 4;
// Most ranges Zoom Back remembers.
constexpr std::size_t kZoomBackSteps = 200;

// Undoes AxisX and AxisY. The zoom arithmetic works in axis units, so on a logarithmic axis it
// shifts and scales exponents.
double FromAxis(double d, unsigned bLog)
{
    return bLog ? std::pow(10.0, d) : d;
}

// A range a float holds and can still tell apart from its ends.
unsigned UsableRange(double dMin, double dMax, unsigned bLog)
{
    if (!std::isfinite(dMin) || !std::isfinite(dMax) || !(dMax > dMin)) return 0;
    if (std::fabs(dMin) > FLT_MAX || std::fabs(dMax) > FLT_MAX) return 0;
    // The lower end must be a normal float above zero, or its logarithm is of no use.
    if (bLog && dMin < FLT_MIN) return 0;
    const double dMag = std::fabs(dMin) > std::fabs(dMax) ? std::fabs(dMin) : std::fabs(dMax);
    // The width must exceed a hundred-thousandth of the larger end: 1000 to 1001 passes, 1000 to
    // 1000.005 does not, as 0.005 is below 0.01. The ends must also still differ as floats.
    return dMax - dMin > dMag * 1e-5 && (float)dMax > (float)dMin;
}

}  // namespace

// The fixed flag goes along with the numbers, so that ZoomBack can tell a set range from an
// automatic one.
cKurvoBox::sRange cKurvoBox::CurrentRange() const
{
    return {m_bFixedRange, m_fMinX, m_fMaxX, m_fMinY, m_fMaxY};
}

// Makes the range fixed whatever r.bFixed says, and takes the check mark off Auto Range in both
// menus to match.
void cKurvoBox::ApplyRange(const sRange& r)
{
    m_fMinX = r.fMinX, m_fMaxX = r.fMaxX, m_fMinY = r.fMinY, m_fMaxY = r.fMaxY;
    m_bFixedRange = 1;
    if (m_hPopupMenu) m_hPopupMenu->CheckItem(IDM_POPUP_AUTORANGE, 0);
    if (cMenu* p = m_pParent ? m_pParent->GetMenu() : nullptr) p->CheckItem(IDM_KURVO_AUTORANGE, 0);
    LayoutWindow();
    Invalidate();
}

namespace {

void PushZoomBack(std::vector<cKurvoBox::sRange>& a, const cKurvoBox::sRange& r, cBaseWindow* pFrame)
{
    a.push_back(r);
    // Beyond 200 entries the oldest is dropped, so going back ends at the oldest one still held.
    if (a.size() > kZoomBackSteps) a.erase(a.begin());
    if (cMenu* p = pFrame ? pFrame->GetMenu() : nullptr) p->EnableItem(IDM_KURVO_ZOOMBACK, 1);
}

}  // namespace

// Scales both axes about the value under the pointer; a factor below 1 zooms in. Returns 0 and
// changes nothing if the plot is too small or the new range unusable.
unsigned cKurvoBox::ZoomAt(int x, int y, double dFactor)
{
    if (m_rcPlot.right - m_rcPlot.left < 2 || m_rcPlot.bottom - m_rcPlot.top < 2) return 0;
    const double cx = AxisX(ValueAtX(x)), cy = AxisY(ValueAtY(y));
    const double dMinX = AxisX(m_fMinX), dMaxX = AxisX(m_fMaxX), dMinY = AxisY(m_fMinY), dMaxY = AxisY(m_fMaxY);
    sRange r = CurrentRange();
    // The distances to both ends shrink alike. In a range of 0 to 10 with the pointer at 2, a
    // factor of 0.8 gives 0.4 to 8.4.
    const double dNewMinX = FromAxis(cx - (cx - dMinX) * dFactor, m_bLogX);
    const double dNewMaxX = FromAxis(cx + (dMaxX - cx) * dFactor, m_bLogX);
    const double dNewMinY = FromAxis(cy - (cy - dMinY) * dFactor, m_bLogY);
    const double dNewMaxY = FromAxis(cy + (dMaxY - cy) * dFactor, m_bLogY);
    // Checked before the undo step and the push, so a refused zoom leaves no empty step behind.
    if (!UsableRange(dNewMinX, dNewMaxX, m_bLogX) || !UsableRange(dNewMinY, dNewMaxY, m_bLogY)) return 0;
    cUndoStep step(this, "Zoom");
    PushZoomBack(m_aZoomBack, r, m_pParent);
    r = {1, (float)dNewMinX, (float)dNewMaxX, (float)dNewMinY, (float)dNewMaxY};
    return ApplyAnchored(r, x, y, FromAxis(cx, m_bLogX), FromAxis(cy, m_bLogY));
}

// Applies r, then shifts it until the given values lie under pixel (x, y) again. Each round
// measures the error against the layout that the last ApplyRange produced.
unsigned cKurvoBox::ApplyAnchored(sRange r, int x, int y, double dValueX, double dValueY)
{
    // The labels' widths move the plot's edge with the range; a few rounds
    // bring the value back under the pixel.
    ApplyRange(r);
    for (int nRound = 0; nRound < 4; ++nRound) {
        const double ex = AxisX(dValueX) - AxisX(ValueAtX(x)), ey = AxisY(dValueY) - AxisY(ValueAtY(y));
        if (!std::isfinite(ex) || !std::isfinite(ey)) break;
        // Less than half a pixel off on both axes is close enough.
        if (std::fabs(ex * m_dXScale) < 0.5 && std::fabs(ey * m_dYScale) < 0.5) break;
        const double dMinX = FromAxis(AxisX(r.fMinX) + ex, m_bLogX), dMaxX = FromAxis(AxisX(r.fMaxX) + ex, m_bLogX);
        const double dMinY = FromAxis(AxisY(r.fMinY) + ey, m_bLogY), dMaxY = FromAxis(AxisY(r.fMaxY) + ey, m_bLogY);
        // The last range that was applied stays in force.
        if (!UsableRange(dMinX, dMaxX, m_bLogX) || !UsableRange(dMinY, dMaxY, m_bLogY)) break;
        r = {1, (float)dMinX, (float)dMaxX, (float)dMinY, (float)dMaxY};
        ApplyRange(r);
    }
    return 1;
}

unsigned cKurvoBox::ZoomCentre(double dFactor)
{
    // The middle of the range stays the middle.
    const double dMinX = AxisX(m_fMinX), dMaxX = AxisX(m_fMaxX), dMinY = AxisY(m_fMinY), dMaxY = AxisY(m_fMaxY);
    // The middle is taken in axis units: 1 to 10000 on a logarithmic axis has its middle at 100,
    // and a factor of 0.5 gives 10 to 1000.
    const double cx = (dMinX + dMaxX) / 2, cy = (dMinY + dMaxY) / 2;
    const double hx = (dMaxX - dMinX) / 2 * dFactor, hy = (dMaxY - dMinY) / 2 * dFactor;
    const double dNewMinX = FromAxis(cx - hx, m_bLogX), dNewMaxX = FromAxis(cx + hx, m_bLogX);
    const double dNewMinY = FromAxis(cy - hy, m_bLogY), dNewMaxY = FromAxis(cy + hy, m_bLogY);
    if (!UsableRange(dNewMinX, dNewMaxX, m_bLogX) || !UsableRange(dNewMinY, dNewMaxY, m_bLogY)) return 0;
    cUndoStep step(this, "Zoom");
    PushZoomBack(m_aZoomBack, CurrentRange(), m_pParent);
    ApplyRange({1, (float)dNewMinX, (float)dNewMaxX, (float)dNewMinY, (float)dNewMaxY});
    return 1;
}

unsigned cKurvoBox::ZoomToRect(int x0, int y0, int x1, int y1)
{
    // A click or a tiny drag is no rectangle; the caller gets 0.
    if (std::abs(x1 - x0) < kMinRect || std::abs(y1 - y0) < kMinRect) return 0;
    double dMinX = ValueAtX(x0 < x1 ? x0 : x1), dMaxX = ValueAtX(x0 < x1 ? x1 : x0);
    double dMaxY = ValueAtY(y0 < y1 ? y0 : y1), dMinY = ValueAtY(y0 < y1 ? y1 : y0);
    // When the axis runs backwards, the left or lower pixel holds the larger value.
    if (dMinX > dMaxX) std::swap(dMinX, dMaxX);
    if (dMinY > dMaxY) std::swap(dMinY, dMaxY);
    if (!UsableRange(dMinX, dMaxX, m_bLogX) || !UsableRange(dMinY, dMaxY, m_bLogY)) return 0;
    cUndoStep step(this, "Zoom");
    PushZoomBack(m_aZoomBack, CurrentRange(), m_pParent);
    ApplyRange({1, (float)dMinX, (float)dMaxX, (float)dMinY, (float)dMaxY});
    return 1;
}

// Starts from the range at the beginning of the drag and not from the current one, so rounding
// does not add up from move to move. ZoomMouseDown must have stored the two drag values.
unsigned cKurvoBox::PanBy(int x1, int y1, const sRange& rFrom)
{
    // The data that was under the pointer at the start goes where it is now.
    sRange r = rFrom;
    r.bFixed = 1;
    return ApplyAnchored(r, x1, y1, m_dDragValueX, m_dDragValueY);
}

unsigned cKurvoBox::ZoomBack()
{
    if (m_aZoomBack.empty()) return 0;
    // A copy is needed, as pop_back destroys the entry.
    const sRange r = m_aZoomBack.back();
    m_aZoomBack.pop_back();
    cMenu* pMenu = m_pParent ? m_pParent->GetMenu() : nullptr;
    if (pMenu) pMenu->EnableItem(IDM_KURVO_ZOOMBACK, !m_aZoomBack.empty());
    cUndoStep step(this, "Zoom Back");
    // An automatic range is worked out anew instead of restoring the old numbers, so it fits the
    // data as they are now.
    if (r.bFixed)
        ApplyRange(r);
    else
        SetAutoRange();
    return 1;
}

// Drawn in an inverting mode, so a second call with the same corners takes the band off again. The
// corners must therefore not change between the two calls.
void cKurvoBox::DrawZoomBand(cDC& rDC)
{
    int nSaved = rDC.SaveDC();
    rDC.IntersectClipRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    rDC.SetROP2(R2_NOTXORPEN);
    rDC.SelectPen(m_hAxisPen);
    const sPoint apt[5] = {m_ptDragFrom, {m_ptDragTo.x, m_ptDragFrom.y}, m_ptDragTo, {m_ptDragFrom.x, m_ptDragTo.y},
                           m_ptDragFrom};
    rDC.Polyline(apt, 5);
    rDC.RestoreDC(nSaved);
}

void cKurvoBox::ShowStatus(const char* szText)
{
    cKurvo* pFrame = dynamic_cast<cKurvo*>(m_pParent);
    // The text goes to the second part, so a status bar with only one is left alone.
    if (pFrame && pFrame->m_pStatusBar && pFrame->m_pStatusBar->m_nParts > 1)
        pFrame->m_pStatusBar->SetText(1, "%s", szText ? szText : "");
}

void cKurvoBox::ShowCoordinates(int x, int y)
{
    if (x < m_rcPlot.left || x >= m_rcPlot.right || y < m_rcPlot.top || y >= m_rcPlot.bottom || m_dXScale <= DBL_MIN ||
        m_dYScale <= DBL_MIN) {
        // No count of left-out points equals this value, so the call below always writes,
        // replacing the coordinates that were on show.
        m_nLeftOutShown = (std::uint32_t)-1;
        NoteLeftOutPoints();
        return;
    }
    const double dx = ValueAtX(x), dy = ValueAtY(y);
    // What one pixel is worth here, so that neighbouring pixels read apart.
    const double dPerX = std::fabs(ValueAtX(x + 1) - dx), dPerY = std::fabs(ValueAtY(y + 1) - dy);
    char szX[40], szY[40], sz[160];
    FormatCoordinate(dx, dPerX, szX, sizeof szX);
    FormatCoordinate(dy, dPerY, szY, sizeof szY);
    const std::uint32_t nLeftOut = LeftOutPoints();
    if (nLeftOut)
        std::snprintf(sz, sizeof sz, "x = %s   y = %s   (%u point%s left out)", szX, szY, (unsigned)nLeftOut,
                      nLeftOut == 1 ? "" : "s");
    else
        std::snprintf(sz, sizeof sz, "x = %s   y = %s", szX, szY);
    ShowStatus(sz);
}

// A full notch is 120: it gives a factor of 0.8, two give 0.64, and one the other way gives 1.25.
// Returns 0 outside the plot, so the caller can tell that the wheel was not used.
unsigned cKurvoBox::OnMouseWheel(int x, int y, int nDelta, unsigned)
{
    if (x < m_rcPlot.left || x >= m_rcPlot.right || y < m_rcPlot.top || y >= m_rcPlot.bottom) return 0;
    // A high-resolution wheel sends parts of a notch: zoom by the part.
    ZoomAt(x, y, std::pow(kWheelZoom, nDelta / 120.0));
    // The zoom has changed what a pixel is worth, so the readout is renewed although the pointer
    // has not moved.
    ShowCoordinates(x, y);
    return 1;
}

// Returns 1 if the press starts a drag, which keeps OnMouseDown from also setting a mark. A second
// button pressed during a drag starts nothing new.
unsigned cKurvoBox::ZoomMouseDown(int x, int y, unsigned nButtons)
{
    const unsigned bInPlot = x >= m_rcPlot.left && x < m_rcPlot.right && y >= m_rcPlot.top && y < m_rcPlot.bottom;
    if (!bInPlot || m_nDrag != DRAG_NONE) return 0;
    if ((nButtons & MK_MBUTTON) || ((nButtons & MK_LBUTTON) && (nButtons & MK_SHIFT))) {
        m_nDrag = DRAG_PAN;
        // PanBy works from this range and these values throughout the drag, so they are taken
        // once, at the press.
        m_DragRange = CurrentRange();
        m_dDragValueX = ValueAtX(x);
        m_dDragValueY = ValueAtY(y);
    } else if ((nButtons & MK_LBUTTON) && (nButtons & MK_CONTROL)) {
        m_nDrag = DRAG_RECT;
    } else {
        return 0;
    }
    m_ptDragFrom = m_ptDragTo = {x, y};
    m_bDragMoved = 0;
    SetCapture();
    if (m_nDrag == DRAG_PAN && m_hWnd) m_hWnd->setCursor(Qt::ClosedHandCursor);
    return 1;
}

unsigned cKurvoBox::ZoomMouseMove(int x, int y, unsigned)
{
    if (m_nDrag == DRAG_NONE) return 0;
    if (m_nDrag == DRAG_PAN) {
        if (!m_bDragMoved && (x != m_ptDragFrom.x || y != m_ptDragFrom.y)) {
            // The whole drag is one step back, to where it started.
            m_bDragMoved = 1;
            // Begun at the first real movement, so a mere click leaves neither an undo step nor a
            // Zoom Back entry.
            if (cGraphUndo* pUndo = GraphUndo(*this)) pUndo->Begin();
            PushZoomBack(m_aZoomBack, m_DragRange, m_pParent);
        }
        if (m_bDragMoved) PanBy(x, y, m_DragRange);
    } else if (cDC* pDC = GetDC()) {
        DrawZoomBand(*pDC);   // the old band off
        m_ptDragTo = {x, y};
        DrawZoomBand(*pDC);
        ReleaseDC(pDC);
        m_bDragMoved = 1;
    }
    ShowCoordinates(x, y);
    return 1;
}

// Ends the drag begun by ZoomMouseDown, whichever button is released; with none on, it returns 0
// and leaves the event to OnMouseUp.
unsigned cKurvoBox::ZoomMouseUp(int x, int y, unsigned)
{
    if (m_nDrag == DRAG_NONE) return 0;
    const unsigned nDrag = m_nDrag;
    m_nDrag = DRAG_NONE;
    ReleaseCapture();
    if (nDrag == DRAG_PAN) {
        if (m_hWnd) m_hWnd->unsetCursor();
        // Matches the Begin in ZoomMouseMove, which was called only if the pointer moved.
        if (m_bDragMoved)
            if (cGraphUndo* pUndo = GraphUndo(*this)) pUndo->End("Pan");
    } else {
        if (cDC* pDC = GetDC()) {
            // Takes the band off while m_ptDragTo still holds the corner it was last drawn with.
            DrawZoomBand(*pDC);
            ReleaseDC(pDC);
        }
        // A successful zoom repaints through ApplyRange; a refused one has to ask for it here.
        if (!ZoomToRect(m_ptDragFrom.x, m_ptDragFrom.y, x, y)) Invalidate();
    }
    m_bDragMoved = 0;
    return 1;
}
