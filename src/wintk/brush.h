// Brushes: solid colour or null (no fill). Plain records, copied on select.
#pragma once
#include "wintk/wintypes.h"

enum : int { BS_SOLID = 0, BS_NULL = 1 };

class cBrush {
public:
    explicit cBrush(tColorRef crColour);   // solid
    cBrush();                              // null brush

    int m_nStyle;
    tColorRef m_crColour;
};

// Stock brushes, never deleted by their users.
enum : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3,
             BLACK_BRUSH = 4, NULL_BRUSH = 5 };
cBrush* StockBrush(int nWhich);
