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

// Auto range's outward-biased rounding to nDigits significant digits
// ("%.2e" and back for three): bMax selects the bias of a maximum. The
// result stays within the float range.
float RoundAxisLimit(float fValue, unsigned bMax, int nDigits = 3);

// Both limits of an axis from the data's extremes: three significant
// digits, or as many more as keep at least 99 % of the data's span (data
// near 1e8 with a spread of 80 would otherwise collapse to one value); a
// range that is still empty is widened by 1 each way, or by a millionth
// of its value where 1 is lost in a float's precision.
void RoundAxisRange(float fMin, float fMax, float* pfMin, float* pfMax);

// Value to pixel offset: clamped to +-16383, else rounded half away from
// zero. NaN, which no comparison orders, maps to 0.
int RoundPixel(double dValue);

// Offset of tick i of n over a span of nSpan pixels: round(i * span / (n-1)),
// a positive product rounded up from .5, any other down. n >= 2.
int TickOffset(std::uint32_t i, std::uint32_t n, int nSpan);

// Label of vertical tick i of n (n >= 1) and of horizontal tick i of n.
// Vertical labels run from fMax at the top; "%.6g " with a trailing space.
// Horizontal labels run from fMin; "%.6g", except the single tick of n = 1
// which shows fMax as "%.6g ". Where six digits would give two neighbouring
// ticks the same label, every label of the axis has as many more digits as
// tell them apart (at most 15). szBuf holds at least 32 characters.
void VertTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize);
void HorzTickLabel(std::uint32_t i, std::uint32_t n, float fMin, float fMax, char* szBuf, unsigned nSize);

// Significant digits of the labels of an axis of n ticks from fMin to fMax:
// 6, or more until neighbouring labels differ (at most 15).
int TickLabelDigits(std::uint32_t n, float fMin, float fMax);
