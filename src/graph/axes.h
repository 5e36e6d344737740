// The arithmetic of the graph's axes: tick counts chosen from the window
// size, the three-digit rounding of auto range, pixel rounding and tick
// positions and labels. Free of any device so every rule can be checked
// on its own; cKurvoBox's AutoRange and Layout use these.
#pragma once
#include <cstdint>

// Most ticks an axis may have; larger counts are stored as this.
constexpr std::uint32_t kMaxTicks = 26;
// Pixel coordinates are clamped to +-this before any drawing.
constexpr int kPixelLimit = 16383;

// Horizontal tick count for a plot area nWidth pixels wide.
std::uint32_t HorzTickCount(int nWidth);
// Vertical tick count for nHeight pixels, with the legend shown or not.
std::uint32_t VertTickCount(int nHeight, unsigned bLegend);

// Auto range's outward-biased rounding to three significant digits
// ("%.2e" and back): bMax selects the bias of a maximum.
float RoundAxisLimit(float fValue, unsigned bMax);

// Value to pixel offset: clamped to +-16383, else rounded half away from
// zero. NaN, which no comparison orders, maps to 0.
int RoundPixel(double dValue);

// Offset of tick i of n over a span of nSpan pixels: round(i * span / (n-1)),
// a positive product rounded up from .5, any other down. n >= 2.
int TickOffset(std::uint32_t i, std::uint32_t n, int nSpan);

// Label of vertical tick i of n (n >= 1) and of horizontal tick i of n.
// Vertical labels run from fMax at the top; "%.6g " with a trailing space.
// Horizontal labels run from fMin; "%.6g", except the single tick of n = 1
// which shows fMax as "%.6g ". szBuf holds at least 32 characters.
void VertTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize);
void HorzTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize);
