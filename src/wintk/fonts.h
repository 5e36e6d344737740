// Fonts in points for any device (screen or printer), by one rule:
//  1. pixels per inch: the screen's logical resolution, or for other
//     devices the physical one (pixels x 25.4 / millimetres);
//  2. (width x ppiX x c, size x ppiY x c), each truncated, c being the
//     single-precision value nearest 1/72 (slightly above it, so that exact
//     products such as 90 x 96 x c give 120, not 119), ppiX in single
//     precision too;
//  3. height = -(|y| x 0.1 + 0.5) truncated (the size is in tenths of a
//     point), weight 700 when bold, else the default;
//  4. when a width was asked for, the font is made once to read its average
//     character width, then again with width = |x| x average / |y| + 0.5.
// The font objects themselves belong to the drawing layer (wintk/dc.h).
#pragma once

class cDC;
class cFont;

// Step 2 for one axis: the scaled value (tenths of a pixel).
int PointsToDeviceTenths(int nValue10, float fPpi);
// Step 3: the logical font height for a size in tenths of a point.
int PointFontHeight(int nSize10, float fPpiY);
// Step 4: the width from the scaled x and y and the measured average width.
int PointFontWidth(int nScaledX, int nScaledY, int nAverageCharWidth);

// Creates the font on rDC (saved and restored around the work). Null when
// the device substitutes another face for szFace, or on failure.
cFont* CreatePointFont(cDC& rDC, const char* szFace, int nSize10, int nWidth, int nEscapement,
                       unsigned bBold, unsigned bItalic, unsigned bUnderline, unsigned bStrikeOut,
                       unsigned bForScreen);

