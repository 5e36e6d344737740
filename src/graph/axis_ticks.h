// Tick values of an axis that has round tick values or a logarithmic scale,
// and the digits of a pointer coordinate. Free of any device, like axes.h;
// the evenly spaced ticks of a plain axis stay with axes.h.
#pragma once
#include <cstdint>

// Most ticks such an axis gets.
constexpr unsigned kMaxAxisTicks = 64;

struct sAxisTick {
    double dValue;
    char szLabel[32];
};

// The round step (1, 2 or 5 times a power of ten) nearest to dRough.
double RoundStep(double dRough);

// Widens [*pdMin, *pdMax] outward to multiples of a round step that gives
// about nWanted ticks (at least 2); returns the tick count of the result.
std::uint32_t WidenToRoundTicks(double* pdMin, double* pdMax, std::uint32_t nWanted);

// Round tick values inside [dMin, dMax], about nWanted of them (0: none).
unsigned RoundTicksWithin(double dMin, double dMax, std::uint32_t nWanted, sAxisTick* aTicks, unsigned nMax);

// Ticks of a logarithmic axis over [dMin, dMax] (both above 0): the decades,
// with 2 and 5 between them while at most nRoom ticks fit, every second,
// third... decade when even the decades do not fit. A range inside one
// decade gets round ticks instead.
unsigned LogTicks(double dMin, double dMax, unsigned nRoom, sAxisTick* aTicks, unsigned nMax);

// The label of a value on a logarithmic axis: "100", "0.02", "1e-300", "5e+12".
void LogTickLabel(double dValue, char* szBuf, unsigned nSize);

// dValue with just enough significant digits that a value dPerPixel away
// reads differently (at least 3, at most 17).
void FormatCoordinate(double dValue, double dPerPixel, char* szBuf, unsigned nSize);
