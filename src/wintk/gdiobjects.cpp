/*
 * Builds pens and brushes whose fields are brought into range once, at construction, and hands out
 * shared stock ones.
 */
#include "wintk/brush.h"
#include "wintk/pen.h"

// An unknown style becomes solid, a width below 1 becomes 1, and the colour keeps its low 24 bits.
cPen::cPen(int nStyle, int nWidth, tColorRef crColour)
    : m_nStyle(nStyle >= PS_SOLID && nStyle <= PS_NULL ? nStyle : PS_SOLID),
      m_nWidth(nWidth < 1 ? 1 : nWidth), m_crColour(crColour & 0xFFFFFF)
{
}

cBrush::cBrush(tColorRef crColour) : m_nStyle(BS_SOLID), m_crColour(crColour & 0xFFFFFF) {}

cBrush::cBrush() : m_nStyle(BS_NULL), m_crColour(0) {}

cPen* StockPen(int nWhich)
{
    // Made on the first call and shared, so callers must not delete them.
    static cPen s_White(PS_SOLID, 1, MakeRGB(255, 255, 255));
    static cPen s_Black(PS_SOLID, 1, 0);
    static cPen s_Null(PS_NULL, 1, 0);
    switch (nWhich) {
    case WHITE_PEN: return &s_White;
    case NULL_PEN: return &s_Null;
    default: return &s_Black;
    }
}

cBrush* StockBrush(int nWhich)
{
    static cBrush s_aSolid[5] = {cBrush(MakeRGB(255, 255, 255)), cBrush(MakeRGB(192, 192, 192)),
                                 cBrush(MakeRGB(128, 128, 128)), cBrush(MakeRGB(64, 64, 64)),
                                 cBrush(MakeRGB(0, 0, 0))};
    static cBrush s_Null;
    // The constant is the array index, so both must keep the same order.
    if (nWhich >= WHITE_BRUSH && nWhich <= BLACK_BRUSH) return &s_aSolid[nWhich];
    return &s_Null;
}
