// One plotted data set and the small records and tables that describe how
// data sets and graphs look. Plain C++: the window side (cKurvoBox) owns
// the data sets and their pens.
#pragma once
#include <cmath>
#include <cstdint>
#include "wintk/wintypes.h"

class cPen;

// Graph types, as the Reformat Line dialog names them.
enum GraphType : std::uint32_t { GT_PLOT = 0, GT_STAIRSTEP = 1, GT_SCATTER = 2, GT_STOOP = 3 };
constexpr std::uint32_t kGraphTypeCount = 4;

// Widest pen a data set may have; wider requests are stored as this.
constexpr std::uint32_t kMaxLineWidth = 4;
// A data set that has to grow past this capacity refuses the point.
constexpr std::uint32_t kMaxAppendCapacity = 12800;
// Capacity of a data set created by appending its first point.
constexpr std::uint32_t kFirstAppendCapacity = 100;

// One data set: a heap record in the plot area's singly linked list.
struct DataSet {
    DataSet* m_pNext;
    std::uint32_t m_nPoints;
    std::uint32_t m_nCapacity;
    float* m_pfX;                 // null: implicit x, point i has x = i
    float* m_pfY;                 // never null
    // Extremes of the stored values (implicit x: 0 and m_nPoints - 1);
    // the y extremes are raw, multiplier and offset not applied. Only points
    // with a finite x and y count (an infinity or NaN is never drawn).
    float m_fMinX, m_fMaxX, m_fMinY, m_fMaxY;
    float m_fMultiplier;          // y is shown as y * m_fMultiplier + m_fOffset
    float m_fOffset;
    std::uint32_t m_nType;        // GraphType
    tColorRef m_crColour;
    std::uint32_t m_nWidth;       // 0..4 pixels (0: thinnest pen)
    std::uint32_t m_nStyle;       // line style (Plot, StairStep, Stoop) or marker (Scatter)
    char* m_pszLabel;             // heap copy or null
    cPen* m_hPen;                 // from (style, width, colour)
    std::uint32_t m_nFinite;      // points with finite x and y (what the extremes cover)

    // x of point i (i for implicit x).
    float X(std::uint32_t i) const { return m_pfX ? m_pfX[i] : (float)i; }
    // Point i can be drawn: its x and its shown y are finite.
    bool Drawable(std::uint32_t i) const
    {
        return (!m_pfX || std::isfinite(m_pfX[i])) && std::isfinite(m_pfY[i] * m_fMultiplier + m_fOffset);
    }
};

// Argument of AddDataLine: the same meaning as the DataSet fields.
struct LineFormat {
    std::uint32_t m_nType;
    tColorRef m_crColour;
    std::uint32_t m_nWidth;
    std::uint32_t m_nStyle;
    const char* m_pszLabel;       // may be null
};

// One row of the line style and marker tables; the value is the row index.
struct StyleTableRow {
    std::uint32_t m_nValue;
    char m_szName[16];
};
constexpr std::uint32_t kStyleCount = 5;

// Line styles of Plot, StairStep and Stoop: "solid", "dash", "dot",
// "dash-dot", "dash-dot-dot" (the pen styles of the drawing layer).
extern const StyleTableRow LineStyleTable[kStyleCount];
// Marker shapes of Scatter: "triangle", "square", "diamond", "vert line",
// "horz line".
extern const StyleTableRow MarkerTable[kStyleCount];

// Row of a name in a table, or -1 when the name is in neither.
int FindStyleByName(const StyleTableRow* pTable, const char* szName);
// A style value the tables do not hold is stored as 0.
inline std::uint32_t ValidStyle(std::uint32_t nStyle) { return nStyle < kStyleCount ? nStyle : 0; }
inline std::uint32_t ValidType(std::uint32_t nType) { return nType < kGraphTypeCount ? nType : GT_PLOT; }
inline std::uint32_t ValidWidth(std::uint32_t nWidth) { return nWidth > kMaxLineWidth ? kMaxLineWidth : nWidth; }

// Colour of every new data set (read from a file, sent by SumG, typed), by
// its 0-based position: eight dark colours that stay apart on white paper,
// black first, then round again.
tColorRef NewDataSetColour(std::uint32_t nPosition);
