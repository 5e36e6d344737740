// Tick counts, auto range rounding, pixel rounding and tick labels.
#include "graph/axes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::uint32_t HorzTickCount(int w)
{
    if (w < 200) return 2;
    if (w < 300) return 3;
    if (w < 450) return 4;
    if (w < 550) return 5;
    if (w < 650) return 6;
    if (w < 800) return 7;
    return 8;
}

std::uint32_t VertTickCount(int h, unsigned bLegend)
{
    // Tall plots get eleven ticks so the labels fall on tenths of the range.
    if (bLegend) {
        if (h < 150) return 2;
        if (h < 250) return 3;
        if (h < 300) return 4;
        if (h < 400) return 5;
        if (h < 500) return 6;
        return 11;
    }
    if (h < 100) return 2;
    if (h < 200) return 3;
    if (h < 250) return 4;
    if (h < 350) return 5;
    if (h < 500) return 6;
    return 11;
}

float RoundAxisLimit(float fValue, unsigned bMax, int nDigits)
{
    // Half a unit of the first digit dropped: 0.9995 and 1.0005 for three.
    const double dBias = 5.0 * std::pow(10.0, -(nDigits + 1));
    double d = fValue;
    if (bMax)
        d *= fValue >= 0 ? 1 + dBias : 1 - dBias;
    else
        d *= fValue >= 0 ? 1 - dBias : 1 + dBias;
    char sz[48];
    std::snprintf(sz, sizeof sz, "%.*e", nDigits - 1, d);
    const double dRounded = std::strtod(sz, nullptr);
    // The bias must not carry a limit next to the float's end past it.
    if (dRounded > FLT_MAX) return FLT_MAX;
    if (dRounded < -FLT_MAX) return -FLT_MAX;
    return (float)dRounded;
}

void RoundAxisRange(float fMin, float fMax, float* pfMin, float* pfMax)
{
    const double dSpan = (double)fMax - fMin;
    float fLow = RoundAxisLimit(fMin, 0), fHigh = RoundAxisLimit(fMax, 1);
    // A float holds 9 significant digits; more cannot change a limit.
    for (int nDigits = 4; nDigits <= 9 && dSpan > 0; ++nDigits) {
        const double dKept = std::min((double)fHigh, (double)fMax) - std::max((double)fLow, (double)fMin);
        if (dKept >= 0.99 * dSpan) break;
        fLow = RoundAxisLimit(fMin, 0, nDigits);
        fHigh = RoundAxisLimit(fMax, 1, nDigits);
    }
    if (fLow == fHigh) {
        float fWiden = 1.0f;
        if (fLow - fWiden == fLow || fHigh + fWiden == fHigh) fWiden = std::fabs(fLow) * 1e-6f;
        fLow = std::max(fLow - fWiden, -FLT_MAX);
        fHigh = std::min(fHigh + fWiden, FLT_MAX);
    }
    *pfMin = fLow;
    *pfMax = fHigh;
}

int RoundPixel(double v)
{
    if (v > kPixelLimit) return kPixelLimit;
    if (v < -kPixelLimit) return -kPixelLimit;
    if (std::isnan(v)) return 0;
    return v >= 0 ? (int)(v + 0.5) : (int)(v - 0.5);
}

int TickOffset(std::uint32_t i, std::uint32_t n, int nSpan)
{
    double d = (double)i * nSpan / (double)(n - 1);
    return d > 0 ? (int)(d + 0.5) : (int)(d - 0.5);
}

namespace {

// A tick meant to lie on zero comes out of the arithmetic as a residue of
// the float limits (-1.86265e-09); so close to zero it is zero.
double OnZero(double d, double dStep)
{
    return std::fabs(d) < std::fabs(dStep) * 1e-5 ? 0.0 : d;
}

}  // namespace

namespace {

double TickValue(std::uint32_t i, std::uint32_t n, float fMin, float fMax, unsigned bFromMax)
{
    if (n < 2) return fMax;
    const double dStep = ((double)fMax - fMin) / (n - 1);
    const double d = bFromMax ? fMax - i * ((double)fMax - fMin) / (n - 1) : fMin + i * ((double)fMax - fMin) / (n - 1);
    return OnZero(d, dStep);
}

}  // namespace

int TickLabelDigits(std::uint32_t n, float fMin, float fMax)
{
    // Every label of an axis is drawn and measured once per paint: the
    // answer for the last axis asked is kept.
    static std::uint32_t s_n = 0;
    static float s_fMin = 0, s_fMax = 0;
    static int s_nDigits = 6;
    if (n == s_n && fMin == s_fMin && fMax == s_fMax) return s_nDigits;
    int nDigits = 6;
    for (; nDigits < 15 && n >= 2; ++nDigits) {
        char szPrev[40], sz[40];
        std::snprintf(szPrev, sizeof szPrev, "%.*g", nDigits, TickValue(0, n, fMin, fMax, 0));
        unsigned bSame = 0;
        for (std::uint32_t i = 1; i < n && !bSame; ++i) {
            std::snprintf(sz, sizeof sz, "%.*g", nDigits, TickValue(i, n, fMin, fMax, 0));
            bSame = std::strcmp(sz, szPrev) == 0;
            std::memcpy(szPrev, sz, sizeof sz);
        }
        if (!bSame) break;
    }
    s_n = n;
    s_fMin = fMin;
    s_fMax = fMax;
    s_nDigits = nDigits;
    return nDigits;
}

void VertTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize)
{
    std::snprintf(szBuf, nSize, "%.*g ", TickLabelDigits(n, fMin, fMax), TickValue(i, n, fMin, fMax, 1));
}

void HorzTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize)
{
    const char* szFormat = n < 2 ? "%.*g " : "%.*g";
    std::snprintf(szBuf, nSize, szFormat, TickLabelDigits(n, fMin, fMax), TickValue(i, n, fMin, fMax, 0));
}
