// Tick counts, auto range rounding, pixel rounding and tick labels.
#include "graph/axes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

float RoundAxisLimit(float fValue, unsigned bMax)
{
    double d = fValue;
    if (bMax)
        d *= fValue >= 0 ? 1.0005 : 0.9995;
    else
        d *= fValue >= 0 ? 0.9995 : 1.0005;
    char sz[40];
    std::snprintf(sz, sizeof sz, "%.2e", d);
    return std::strtof(sz, nullptr);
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

void VertTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize)
{
    double d = fMax;
    if (n >= 2) {
        const double dStep = ((double)fMax - fMin) / (n - 1);
        d = OnZero(fMax - i * ((double)fMax - fMin) / (n - 1), dStep);
    }
    std::snprintf(szBuf, nSize, "%.6g ", d);
}

void HorzTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize)
{
    if (n < 2) {
        std::snprintf(szBuf, nSize, "%.6g ", (double)fMax);
        return;
    }
    const double dStep = ((double)fMax - fMin) / (n - 1);
    std::snprintf(szBuf, nSize, "%.6g", OnZero(fMin + i * ((double)fMax - fMin) / (n - 1), dStep));
}
