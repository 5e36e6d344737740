// Logarithmic axes, round tick values and the legend inside the plot: the
// mapping of values on such axes, their ticks, their auto range, and the
// switches that turn them on.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "graph/axes.h"
#include "graph/axis_ticks.h"
#include "graph/graph_ids.h"
#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"
#include "program/settings_file.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"

namespace {

// Converts between data values and axis units, which are the value itself or, on a logarithmic
// axis, its power of ten, and builds ticks and ranges on top of that. AutoRange hands its result
// to AdjustAutoRange, which replaces it with whole decades or widens it to round ticks. The
// setters flip a flag, recompute the range unless it is fixed, then lay out and repaint. Values at
// or below zero have no logarithm: they become NaN here, so callers test points with PointOnPlot
// before drawing them.
double LogOrNan(double v)
{
    return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

double Exp10(double d)
{
    return std::pow(10.0, d);
}

}  // namespace

double cKurvoBox::AxisX(double x) const
{
    return m_bLogX ? LogOrNan(x) : x;
}

double cKurvoBox::AxisY(double y) const
{
    return m_bLogY ? LogOrNan(y) : y;
}

// The inverse of PixelX apart from rounding. On a logarithmic axis starting at 1 with 100 pixels
// to a decade, pixel 150 gives 1.5 and so the value 31.6. The scale must not be zero.
double cKurvoBox::ValueAtX(int x) const
{
    const double d = AxisX(m_fMinX) + (x - m_rcPlot.left) / m_dXScale;
    return m_bLogX ? Exp10(d) : d;
}

double cKurvoBox::ValueAtY(int y) const
{
    // Pixels count downwards from the largest value, hence the subtraction from the top end above.
    const double d = AxisY(m_fMaxY) - (y - m_rcPlot.top) / m_dYScale;
    return m_bLogY ? Exp10(d) : d;
}

// Looks only at the sign on logarithmic axes. Writing !(v > 0) rather than v <= 0 also turns NaN
// away.
unsigned cKurvoBox::PointShown(const DataSet* p, std::uint32_t i) const
{
    if (m_bLogX && !(p->X(i) > 0)) return 0;
    // It is the shown value that counts: a raw 2 with multiplier -1 and offset 0 is -2 and is left
    // out. The cast to float matches the arithmetic in PixelY.
    if (m_bLogY && !((double)(float)(p->m_pfY[i] * p->m_fMultiplier + p->m_fOffset) > 0)) return 0;
    return 1;
}

unsigned cKurvoBox::PointOnPlot(const DataSet* p, std::uint32_t i) const
{
    return p->Drawable(i) && ((!m_bLogX && !m_bLogY) || PointShown(p, i));
}

// Goes through every point of every set on each call, and ShowCoordinates calls it as the pointer
// moves.
std::uint32_t cKurvoBox::LeftOutPoints() const
{
    if (!m_bLogX && !m_bLogY) return 0;
    // Infinities and NaN are never drawn; only what the log axis leaves out counts.
    std::uint32_t n = 0;
    for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext)
        for (std::uint32_t i = 0; i < p->m_nPoints; ++i) n += p->Drawable(i) && !PointShown(p, i) ? 1 : 0;
    return n;
}

// Fills at most nMax entries of a and returns how many it filled. Plain axes get evenly spaced
// ticks; logarithmic and round ones get ticks at chosen values, which are then mapped to pixels.
unsigned cKurvoBox::TickMarks(unsigned bVert, sTickMark* a, unsigned nMax) const
{
    const unsigned bLog = bVert ? m_bLogY : m_bLogX;
    const std::uint32_t nWanted = bVert ? m_nVertTicks : m_nHorzTicks;
    unsigned n = 0;
    if (!bLog && !m_bRoundTicks) {
        // Evenly spaced from the range's one end to the other.
        for (std::uint32_t i = 0; i < nWanted && n < nMax; ++i, ++n) {
            if (bVert) {
                a[n].nPos = VertTickY(i);
                VertTickLabel(i, nWanted, m_fMinY, m_fMaxY, a[n].szLabel, sizeof a[n].szLabel);
            } else {
                a[n].nPos = HorzTickX(i);
                HorzTickLabel(i, nWanted, m_fMinX, m_fMaxX, a[n].szLabel, sizeof a[n].szLabel);
            }
        }
        return n;
    }
    if (nWanted == 0) return 0;
    double dMin = bVert ? m_fMinY : m_fMinX, dMax = bVert ? m_fMaxY : m_fMaxX;
    // The range may run backwards, while the tick functions below are given the smaller end first.
    if (dMin > dMax) std::swap(dMin, dMax);
    sAxisTick at[kMaxAxisTicks];
    unsigned nTicks;
    if (bLog) {
        // Labels need about two lines of height, or a word's width, in the
        // text of the device laid out for (a page's pixels are finer).
        const int nSpan = bVert ? m_rcPlot.bottom - m_rcPlot.top : m_rcPlot.right - m_rcPlot.left;
        const int th = m_nLayoutLineHeight > 0 ? m_nLayoutLineHeight : 14;
        // With a text height of 15, a vertical axis of 300 pixels has room for 10 labels (300 /
        // 30) and a horizontal one for 5 (300 / 60).
        unsigned nRoom = (unsigned)(nSpan > 0 ? nSpan : 0) / (unsigned)(bVert ? 2 * th : 4 * th);
        if (nRoom < 2) nRoom = 2;
        nTicks = LogTicks(dMin, dMax, nRoom, at, kMaxAxisTicks);
    } else {
        nTicks = RoundTicksWithin(dMin, dMax, nWanted, at, kMaxAxisTicks);
    }
    for (unsigned i = 0; i < nTicks && n < nMax; ++i) {
        // Tick values are already in shown units, so PixelY gets no data set and applies no
        // multiplier.
        const int nPos = bVert ? PixelY(at[i].dValue, nullptr) : PixelX(at[i].dValue);
        // A tick the float range's rounding put a pixel outside is dropped.
        if (bVert ? (nPos < m_rcPlot.top - 1 || nPos > m_rcPlot.bottom + 1)
                  : (nPos < m_rcPlot.left - 1 || nPos > m_rcPlot.right))
            continue;
        a[n].nPos = nPos;
        // Vertical labels keep the trailing space that sets them off the axis.
        std::snprintf(a[n].szLabel, sizeof a[n].szLabel, bVert ? "%s " : "%s", at[i].szLabel);
        // Counts only the ticks that are kept, so dropped ones leave no gap in a.
        ++n;
    }
    return n;
}

namespace {

// Smallest and largest value above zero of x (bX) or shown y over all sets.
unsigned PositiveExtremes(const DataSet* pFirst, unsigned bX, double* pdMin, double* pdMax)
{
    // When nothing qualifies, 0 is returned and *pdMin and *pdMax keep what they held, so callers
    // must supply a range of their own.
    unsigned bAny = 0;
    for (const DataSet* p = pFirst; p; p = p->m_pNext)
        for (std::uint32_t i = 0; i < p->m_nPoints; ++i) {
            const double d = bX ? (double)p->X(i) : (double)(float)(p->m_pfY[i] * p->m_fMultiplier + p->m_fOffset);
            if (!(d > 0) || !std::isfinite(d)) continue;
            if (!bAny || d < *pdMin) *pdMin = d;
            if (!bAny || d > *pdMax) *pdMax = d;
            bAny = 1;
        }
    return bAny;
}

// The decades around [dMin, dMax], kept inside what a float holds.
void DecadesAround(double dMin, double dMax, float* pfMin, float* pfMax)
{
    // Needs dMin and dMax above zero. Values from 3 to 450 give 1 to 1000. The tiny shift keeps an
    // exact power of ten in its own decade when log10 comes out a hair off.
    double dLow = Exp10(std::floor(std::log10(dMin) + 1e-9));
    double dHigh = Exp10(std::ceil(std::log10(dMax) - 1e-9));
    // If all values are 100, both ends fall on 100; the upper one then moves to 1000 so that the
    // range is not empty.
    if (dHigh <= dLow) dHigh = dLow * 10;
    if (dLow < FLT_MIN) dLow = FLT_MIN;
    if (dHigh > FLT_MAX) dHigh = FLT_MAX;
    *pfMin = (float)dLow;
    *pfMax = (float)dHigh;
}

}  // namespace

// Steps in only where an end of a logarithmic axis is not above zero, which a fixed range may well
// have. Other ranges stay as they are. Without any positive value the axis runs from 1 to 10.
void cKurvoBox::MakeLogRangesValid()
{
    double dMin = 1, dMax = 10;
    if (m_bLogX && !(m_fMinX > 0 && m_fMaxX > 0)) {
        if (!PositiveExtremes(m_pFirstSet, 1, &dMin, &dMax)) dMin = 1, dMax = 10;
        DecadesAround(dMin, dMax, &m_fMinX, &m_fMaxX);
    }
    // The search for x may have overwritten both values, so y starts afresh.
    dMin = 1, dMax = 10;
    if (m_bLogY && !(m_fMinY > 0 && m_fMaxY > 0)) {
        if (!PositiveExtremes(m_pFirstSet, 0, &dMin, &dMax)) dMin = 1, dMax = 10;
        DecadesAround(dMin, dMax, &m_fMinY, &m_fMaxY);
    }
}

// A logarithmic axis takes precedence over round ticks, and each axis is decided separately. The
// decades come from the data sets again, as the range that AutoRange left may reach below zero.
void cKurvoBox::AdjustAutoRange()
{
    double dMin = 0, dMax = 0;
    if (m_bLogX) {
        if (PositiveExtremes(m_pFirstSet, 1, &dMin, &dMax))
            DecadesAround(dMin, dMax, &m_fMinX, &m_fMaxX);
        else
            m_fMinX = 1, m_fMaxX = 10;
    } else if (m_bRoundTicks) {
        dMin = m_fMinX, dMax = m_fMaxX;
        std::uint32_t n = WidenToRoundTicks(&dMin, &dMax, m_nHorzTicks);
        m_fMinX = (float)dMin, m_fMaxX = (float)dMax;
        // Widening may change the number of ticks, so the new count is kept, up to kMaxTicks.
        m_nHorzTicks = n < kMaxTicks ? n : kMaxTicks;
    }
    if (m_bLogY) {
        if (PositiveExtremes(m_pFirstSet, 0, &dMin, &dMax))
            DecadesAround(dMin, dMax, &m_fMinY, &m_fMaxY);
        else
            m_fMinY = 1, m_fMaxY = 10;
    } else if (m_bRoundTicks) {
        dMin = m_fMinY, dMax = m_fMaxY;
        std::uint32_t n = WidenToRoundTicks(&dMin, &dMax, m_nVertTicks);
        m_fMinY = (float)dMin, m_fMaxY = (float)dMax;
        m_nVertTicks = n < kMaxTicks ? n : kMaxTicks;
    }
}

// Sizes the legend for the device it is drawn on, since the list, the image and the printed table
// are built differently, and puts it in the plot's top right corner. m_rcPlot must be final by
// then.
void cKurvoBox::PlaceLegendInside(cDC& rDC, unsigned bForWindow)
{
    const int th = LineHeight(rDC);
    int nLabel = 0;
    for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext)
        if (p->m_pszLabel) {
            const int w = rDC.GetTextExtent(p->m_pszLabel).cx;
            if (w > nLabel) nLabel = w;
        }
    const int nPlotW = m_rcPlot.right - m_rcPlot.left, nPlotH = m_rcPlot.bottom - m_rcPlot.top;
    int nWidth, nHeight;
    const int n = m_nSets ? (int)m_nSets : 1;
    if (bForWindow) {
        // The list draws its sample over a tenth of its width.
        nHeight = LegendHeight(rDC, nPlotH, 1);
        // A label of 156 gives (156 + 24) * 10 / 9 + 8 = 208. DrawLegendItem then uses 20 for the
        // sample and starts the label at 30, which leaves 178 for it.
        nWidth = (nLabel + 24) * 10 / 9 + 8;
        if (nWidth < 100) nWidth = 100;
    } else if (rDC.IsDisplay()) {
        const int nSample = (int)(rDC.DpiX() * 0.75);
        nWidth = (int)(nSample * 1.25) + nLabel + 8;
        nHeight = th * n + 1;
    } else {
        // The printed table: line, label, min and max columns under a header.
        const int nSample = (int)((m_bLandscape ? rDC.DpiY() : rDC.DpiX()) * 0.75);
        const int nLine = rDC.GetTextExtent(" line").cx;
        int nMin = rDC.GetTextExtent("min").cx, nMaxW = rDC.GetTextExtent("max").cx;
        char sz[48];
        for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext) {
            std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMinY);
            if (rDC.GetTextExtent(sz).cx > nMin) nMin = rDC.GetTextExtent(sz).cx;
            std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMaxY);
            if (rDC.GetTextExtent(sz).cx > nMaxW) nMaxW = rDC.GetTextExtent(sz).cx;
        }
        const int nLabelW = nLabel > rDC.GetTextExtent("label").cx ? nLabel : rDC.GetTextExtent("label").cx;
        // These widths follow the column sums in DrawLegendTable, quarter gaps included; a change
        // there has to be made here too.
        nWidth = (int)((nLine > nSample ? nLine : nSample) * 1.25) + (int)(nLabelW * 1.25) + (int)(nMin * 1.25) +
                 (int)(nMaxW * 1.25) + 2;
        nHeight = th * (n + 1);
    }
    if (nWidth > nPlotW - 4) nWidth = nPlotW - 4;
    if (nHeight > nPlotH - 4) nHeight = nPlotH - 4;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    // Set after LegendHeight has run, so that the drawing code finds one column with a row for
    // every set.
    m_nDrawnLegendRows = (int)m_nSets;
    m_nDrawnLegendColumns = 1;
    m_rcLegend = {m_rcPlot.right - 2 - nWidth, m_rcPlot.top + 2, m_rcPlot.right - 2, m_rcPlot.top + 2 + nHeight};
}

void cKurvoBox::SetLogAxes(unsigned bLogX, unsigned bLogY)
{
    m_bLogX = bLogX ? 1 : 0;
    m_bLogY = bLogY ? 1 : 0;
    if (!m_bFixedRange) AutoRange();
    // Has to come after AutoRange and before the layout: a fixed range skips AutoRange and may
    // still hold an end at or below zero.
    MakeLogRangesValid();
    LayoutWindow();
    Invalidate();
    NoteLeftOutPoints();
}

void cKurvoBox::SetRoundTicks(unsigned bRound)
{
    m_bRoundTicks = bRound ? 1 : 0;
    if (cMenu* p = m_pParent ? m_pParent->GetMenu() : nullptr) p->CheckItem(IDM_KURVO_ROUNDTICKS, m_bRoundTicks);
    if (!m_bFixedRange) AutoRange();
    LayoutWindow();
    Invalidate();
}

void cKurvoBox::SetLegendInside(unsigned bInside)
{
    m_bLegendInside = bInside ? 1 : 0;
    if (cMenu* p = m_pParent ? m_pParent->GetMenu() : nullptr)
        p->CheckItem(IDM_KURVO_LEGENDINSIDE, m_bLegendInside);
    if (!m_bFixedRange) AutoRange();
    LayoutWindow();
    Invalidate();
}

void cKurvoBox::NoteLeftOutPoints()
{
    const std::uint32_t n = LeftOutPoints();
    // The status text is written only when the count changes; ShowCoordinates resets
    // m_nLeftOutShown to force it. A count of 0 clears the text.
    if (n == m_nLeftOutShown) return;
    m_nLeftOutShown = n;
    char sz[96] = "";
    if (n)
        std::snprintf(sz, sizeof sz, "%u point%s at or below zero left out on the logarithmic axis", (unsigned)n,
                      n == 1 ? "" : "s");
    ShowStatus(sz);
}

unsigned cKurvoBox::KeepRoundTicksSetting()
{
    if (cMenu* p = m_pParent ? m_pParent->GetMenu() : nullptr) p->CheckItem(IDM_KURVO_ROUNDTICKS, m_bRoundTicks);
    // Cleared so that a failure that sets no errno is not reported with the reason of some earlier
    // one.
    errno = 0;
    if (WriteSettingFlag("round-ticks", m_bRoundTicks)) return 1;
    // Copied at once, before the calls for the message can change errno.
    const int nError = errno;
    MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "Could not store the setting in\n %s\n(%s).",
                SettingsFilePath().c_str(), nError ? std::strerror(nError) : "write failed");
    return 0;
}
