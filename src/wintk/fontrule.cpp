/*
 * Pure arithmetic that scales point sizes to tenths of a device pixel and derives font heights and
 * widths from them.
 */
#include "wintk/fonts.h"
#include <cstdlib>

// The single-precision value nearest 1/72.
static const float s_fPerPoint = 1.0f / 72.0f;

int PointsToDeviceTenths(int nValue10, float fPpi) { return (int)((float)nValue10 * fPpi * s_fPerPoint); }

int PointFontHeight(int nSize10, float fPpiY)
{
    // At 96 pixels per inch, 90 tenths of a point scale to 120, then 12.0 + 0.5 gives -12.
    int y = PointsToDeviceTenths(nSize10, fPpiY);
    return -(int)(std::abs(y) * 0.1 + 0.5);
}

int PointFontWidth(int nScaledX, int nScaledY, int nAverageCharWidth)
{
    // Avoids dividing by zero; a width of 0 means natural.
    if (nScaledY == 0) return 0;
    return (int)((double)std::abs(nScaledX) * nAverageCharWidth / std::abs(nScaledY) + 0.5);
}
