// Line style and marker tables and the colours of new data sets.
#include "graph/dataset.h"

#include <cstring>

const StyleTableRow LineStyleTable[kStyleCount] = {
    {0, "solid"}, {1, "dash"}, {2, "dot"}, {3, "dash-dot"}, {4, "dash-dot-dot"},
};

const StyleTableRow MarkerTable[kStyleCount] = {
    {0, "triangle"}, {1, "square"}, {2, "diamond"}, {3, "vert line"}, {4, "horz line"},
};

int FindStyleByName(const StyleTableRow* pTable, const char* szName)
{
    if (!pTable || !szName) return -1;
    for (std::uint32_t i = 0; i < kStyleCount; ++i)
        if (std::strcmp(pTable[i].m_szName, szName) == 0) return (int)pTable[i].m_nValue;
    return -1;
}

tColorRef NewDataSetColour(std::uint32_t nPosition)
{
    // Each at least 4.5 : 1 against white, so lines stay readable on screen
    // and in a print; black first, as a single line always was.
    static const tColorRef s_acr[8] = {
        MakeRGB(0, 0, 0),     MakeRGB(0, 90, 200),  MakeRGB(200, 60, 0),  MakeRGB(0, 128, 60),
        MakeRGB(150, 40, 150), MakeRGB(140, 90, 0), MakeRGB(0, 120, 140), MakeRGB(190, 0, 90),
    };
    return s_acr[nPosition % 8];
}
