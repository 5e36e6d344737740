// Auto range and the value-to-pixel mapping of the plot area.
#include <cfloat>
#include <cmath>

#include "graph/axes.h"
#include "graph/kurvobox.h"

void cKurvoBox::AutoRange()
{
    float fMinX = FLT_MAX, fMaxX = -FLT_MAX, fMinY = FLT_MAX, fMaxY = -FLT_MAX;
    unsigned bAnyPoint = 0;
    for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext) {
        if (p->m_nFinite == 0) continue;   // nothing to cover: no point can be drawn
        bAnyPoint = 1;
        if (p->m_fMinX < fMinX) fMinX = p->m_fMinX;
        float fCandidate = p->m_fMaxX;
        if (p->m_nType == GT_STOOP) {
            // Stoop draws one bar more, as wide as the last step.
            if (!p->m_pfX)
                fCandidate = p->m_fMaxX + 1.0f;
            else if (p->m_nPoints >= 2)
                fCandidate = p->m_fMaxX + (p->m_pfX[p->m_nPoints - 1] - p->m_pfX[p->m_nPoints - 2]);
        }
        // An infinite or NaN last x gives no step: the bars end at the maximum.
        if (!std::isfinite(fCandidate)) fCandidate = p->m_fMaxX;
        if (fCandidate > fMaxX) fMaxX = fCandidate;
        float fLow = p->m_fMinY * p->m_fMultiplier + p->m_fOffset;
        float fHigh = p->m_fMaxY * p->m_fMultiplier + p->m_fOffset;
        // A negative multiplier turns the raw extremes round.
        if (fLow > fHigh) {
            float f = fLow;
            fLow = fHigh;
            fHigh = f;
        }
        // A multiplier can carry an extreme past the float range.
        if (fLow < fMinY && std::isfinite(fLow)) fMinY = fLow;
        if (fHigh > fMaxY && std::isfinite(fHigh)) fMaxY = fHigh;
    }
    if (!bAnyPoint) {
        m_nHorzTicks = 6;
        m_nVertTicks = 6;
        m_fMinX = 0;
        m_fMaxX = 10;
        m_fMinY = 0;
        m_fMaxY = 10;
        if (m_bLogX || m_bLogY || m_bRoundTicks) AdjustAutoRange();
        return;
    }
    m_nHorzTicks = HorzTickCount(ClientWidth());
    m_nVertTicks = VertTickCount(ClientHeight(), m_bLegend);
    if (fMinX > fMaxX) fMinX = fMaxX = 0;
    if (fMinY > fMaxY) fMinY = fMaxY = 0;
    RoundAxisRange(fMinX, fMaxX, &m_fMinX, &m_fMaxX);
    RoundAxisRange(fMinY, fMaxY, &m_fMinY, &m_fMaxY);
    if (m_bLogX || m_bLogY || m_bRoundTicks) AdjustAutoRange();
}

int cKurvoBox::PixelX(double x) const
{
    return m_rcPlot.left + RoundPixel((AxisX(x) - AxisX(m_fMinX)) * m_dXScale);
}

int cKurvoBox::PixelY(double y, const DataSet* pSet) const
{
    double dShown = pSet ? (double)(float)((float)y * pSet->m_fMultiplier + pSet->m_fOffset) : y;
    return m_rcPlot.top + RoundPixel((AxisY(m_fMaxY) - AxisY(dShown)) * m_dYScale);
}

int cKurvoBox::VertTickY(std::uint32_t i) const
{
    // Fewer than two ticks leave no interval to divide.
    if (m_nVertTicks < 2) return m_rcPlot.top;
    return m_rcPlot.top + TickOffset(i, m_nVertTicks, m_rcPlot.bottom - m_rcPlot.top);
}

int cKurvoBox::HorzTickX(std::uint32_t i) const
{
    if (m_nHorzTicks < 2) return m_rcPlot.right - 1;
    return m_rcPlot.left + TickOffset(i, m_nHorzTicks, m_rcPlot.right - m_rcPlot.left - 1);
}
