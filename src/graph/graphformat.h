// The plot format handed to the plot area when it is created.
#pragma once
#include <cstdint>
#include "wintk/wintypes.h"

struct sLogFont;

// Strings and the font description are copied by the receiver.
struct GraphFormat {
    const char* m_pszTitle;
    const char* m_pszHorzLabel;
    std::uint32_t m_nHorzTicks;
    std::uint32_t m_nVertTicks;
    float m_fMinX, m_fMaxX, m_fMinY, m_fMaxY;
    unsigned m_bHorzGrid;
    unsigned m_bVertGrid;
    tColorRef m_crAxis;
    tColorRef m_crText;
    tColorRef m_crBack;
    const sLogFont* m_pLogFont;   // null: the stock system font
    unsigned m_bLegend;
};

// The format the calculator gives its graph window: "My Graph", "x axis",
// 6 and 6 ticks, x 0..10, y 0..5, no grids, black on white, stock font,
// legend shown.
GraphFormat CalculatorGraphFormat();
