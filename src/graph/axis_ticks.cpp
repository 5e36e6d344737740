// Round and logarithmic tick values and coordinate digits.
#include "graph/axis_ticks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

double RoundStep(double dRough)
{
    if (!(dRough > 0) || !std::isfinite(dRough)) return 1.0;
    const double dPower = std::pow(10.0, std::floor(std::log10(dRough)));
    // The candidate nearest by ratio, so the tick count stays near the one asked.
    const double adSteps[] = {dPower, 2 * dPower, 5 * dPower, 10 * dPower};
    double dBest = dPower, dBestRatio = 1e300;
    for (double d : adSteps) {
        const double dRatio = d > dRough ? d / dRough : dRough / d;
        if (dRatio < dBestRatio * (1 - 1e-9)) {
            dBest = d;
            dBestRatio = dRatio;
        }
    }
    return dBest;
}

namespace {

double StepFor(double dMin, double dMax, std::uint32_t nWanted)
{
    if (nWanted < 2) nWanted = 2;
    return RoundStep((dMax - dMin) / (nWanted - 1));
}

// k * step, with the residue of a tick meant to be zero taken away.
double OnGrid(double k, double dStep)
{
    const double d = k * dStep;
    return std::fabs(d) < dStep * 1e-9 ? 0.0 : d;
}

void Label(sAxisTick& t, double d)
{
    t.dValue = d;
    std::snprintf(t.szLabel, sizeof t.szLabel, "%.6g", d);
}

}  // namespace

std::uint32_t WidenToRoundTicks(double* pdMin, double* pdMax, std::uint32_t nWanted)
{
    if (!(*pdMax > *pdMin)) return nWanted;
    const double dStep = StepFor(*pdMin, *pdMax, nWanted);
    const double kLow = std::floor(*pdMin / dStep + 1e-9), kHigh = std::ceil(*pdMax / dStep - 1e-9);
    *pdMin = OnGrid(kLow, dStep);
    *pdMax = OnGrid(kHigh, dStep);
    return (std::uint32_t)(kHigh - kLow + 0.5) + 1;
}

unsigned RoundTicksWithin(double dMin, double dMax, std::uint32_t nWanted, sAxisTick* a, unsigned nMax)
{
    if (nWanted == 0 || !(dMax > dMin) || !std::isfinite(dMax - dMin)) return 0;
    const double dStep = StepFor(dMin, dMax, nWanted);
    // The ends come from floats: a tick a float's breadth outside still counts.
    const double kFirst = std::ceil(dMin / dStep - 1e-6), kLast = std::floor(dMax / dStep + 1e-6);
    unsigned n = 0;
    for (double k = kFirst; k <= kLast && n < nMax; k += 1) Label(a[n++], OnGrid(k, dStep));
    return n;
}

void LogTickLabel(double d, char* sz, unsigned nSize)
{
    const int nExp = (int)std::floor(std::log10(d) + 1e-9);
    const double dMantissa = d / std::pow(10.0, nExp);
    if (nExp >= -4 && nExp <= 5)
        std::snprintf(sz, nSize, "%.6g", d);
    else
        std::snprintf(sz, nSize, "%.3ge%d", dMantissa, nExp);
}

unsigned LogTicks(double dMin, double dMax, unsigned nRoom, sAxisTick* a, unsigned nMax)
{
    if (!(dMin > 0) || !(dMax > dMin)) return 0;
    const double dLow = std::log10(dMin), dHigh = std::log10(dMax);
    const int nFirst = (int)std::ceil(dLow - 1e-6), nLast = (int)std::floor(dHigh + 1e-6);
    if (nRoom < 2) nRoom = 2;
    if (nLast <= nFirst) {
        // Less than a decade between two tick decades: round values read better.
        return RoundTicksWithin(dMin, dMax, nRoom < 6 ? nRoom : 6, a, nMax);
    }
    const unsigned nDecades = (unsigned)(nLast - nFirst + 1);
    const unsigned bBetween = nDecades * 3 <= nRoom;
    // Too many decades: every 2nd, 5th, 10th... of them, on round exponents.
    const int nEvery = nDecades <= nRoom ? 1 : (int)(RoundStep((double)nDecades / nRoom) + 0.5);
    unsigned n = 0;
    for (int e = nFirst - 1; e <= nLast && n < nMax; ++e) {
        const double dDecade = std::pow(10.0, e);
        const double adMantissa[3] = {1, 2, 5};
        for (int m = 0; m < (bBetween ? 3 : 1) && n < nMax; ++m) {
            if (m == 0 && ((e % nEvery) + nEvery) % nEvery != 0) continue;
            const double d = adMantissa[m] * dDecade;
            if (d < dMin * (1 - 1e-6) || d > dMax * (1 + 1e-6)) continue;
            a[n].dValue = d;
            LogTickLabel(d, a[n].szLabel, sizeof a[n].szLabel);
            ++n;
        }
    }
    // One form for the whole axis: 1e-5 beside 1e5, not beside 100000.
    unsigned bExponents = 0;
    for (unsigned i = 0; i < n; ++i) bExponents |= std::strchr(a[i].szLabel, 'e') != nullptr;
    for (unsigned i = 0; bExponents && i < n; ++i) {
        const int nExp = (int)std::floor(std::log10(a[i].dValue) + 1e-9);
        if (nExp != 0)
            std::snprintf(a[i].szLabel, sizeof a[i].szLabel, "%.3ge%d", a[i].dValue / std::pow(10.0, nExp), nExp);
    }
    return n;
}

void FormatCoordinate(double dValue, double dPerPixel, char* sz, unsigned nSize)
{
    int nDigits = 3;
    if (dPerPixel > 0 && std::isfinite(dPerPixel) && dValue != 0 && std::isfinite(dValue)) {
        // Digits down to the place of one pixel's worth, one more to spare.
        const int nValue = (int)std::floor(std::log10(std::fabs(dValue)));
        const int nPixel = (int)std::floor(std::log10(dPerPixel));
        nDigits = nValue - nPixel + 2;
    }
    if (nDigits < 3) nDigits = 3;
    if (nDigits > 17) nDigits = 17;
    std::snprintf(sz, nSize, "%.*g", nDigits, dValue);
}
