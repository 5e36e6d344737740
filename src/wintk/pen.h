// Pens as the drawing code selects them into a device context: a style, a
// width in device pixels and a colour. A pen is a plain record; selecting it
// copies its attributes, so deleting a selected pen never leaves the device
// context drawing with freed memory.
#pragma once
#include "wintk/wintypes.h"

enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,        // 18 on, 6 off
    PS_DOT = 2,         // 3 on, 3 off
    PS_DASHDOT = 3,     // 9 on, 6 off, 3 on, 6 off
    PS_DASHDOTDOT = 4,  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
    PS_NULL = 5
};

class cPen {
public:
    // Styles outside 0..5 are taken as solid; a width below 1 draws 1 pixel
    // wide. Pens wider than 1 pixel always draw solid with round ends, as the
    // platform's cosmetic dash patterns exist only for 1-pixel lines.
    cPen(int nStyle, int nWidth, tColorRef crColour);

    int m_nStyle;
    int m_nWidth;
    tColorRef m_crColour;
};

// Stock pens, never deleted by their users.
enum : int { WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8 };
cPen* StockPen(int nWhich);
