// The calculator's initial graph format.
#include "graph/graphformat.h"

// Starts from a zeroed struct, so a field added to GraphFormat later reads as zero or null here.
// The strings are literals and outlive the returned copy.
GraphFormat CalculatorGraphFormat()
{
    GraphFormat f{};
    f.m_pszTitle = "My Graph";
    f.m_pszHorzLabel = "x axis";
    f.m_nHorzTicks = 6;
    f.m_nVertTicks = 6;
    f.m_fMinX = 0;
    f.m_fMaxX = 10;
    f.m_fMinY = 0;
    f.m_fMaxY = 5;
    f.m_bHorzGrid = 0;
    f.m_bVertGrid = 0;
    f.m_crAxis = MakeRGB(0, 0, 0);
    f.m_crText = MakeRGB(0, 0, 0);
    f.m_crBack = MakeRGB(255, 255, 255);
    f.m_pLogFont = nullptr;
    f.m_bLegend = 1;
    return f;
}
