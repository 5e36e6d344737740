/*
 * Turns the calculator's state into a short list of positioned, padded texts, which
 * cVantel::PaintDisplay then draws. There are three layouts: program line, four-row stack and
 * single X value; program mode wins over the stack view. Each goes through Add, which enforces the
 * size limits of the layout. Composing also writes to the calculator, since m_szDisplay and an
 * out-of-range current line are changed in place.
 */
#include "calcwin/display_text.h"

#include <cstdio>
#include <cstring>

#include "engine/vantel.h"

namespace {

void Add(sDisplayLayout& r, unsigned nFont, int x, int y, int nWidth, const char* szText)
{
    // A text beyond the array is dropped silently; the fullest layout, the stack view, uses 7 of
    // the 8 places.
    if (r.nCount >= sizeof r.aText / sizeof r.aText[0]) return;
    sDisplayText& t = r.aText[r.nCount++];
    t.nFont = nFont;
    t.x = x;
    t.y = y;
    if (nWidth > (int)sizeof t.szText - 1) nWidth = (int)sizeof t.szText - 1;
    // The width both pads and cuts: at 20, a 6-character text gets 14 blanks and a 25-character
    // text loses its last 5.
    std::snprintf(t.szText, sizeof t.szText, "%-*.*s", nWidth, nWidth, szText);
}

// Pending keystrokes are shown unless they are one of the hidden markers.
unsigned ShowsKeystrokes(const char* szKeys)
{
    return szKeys[0] && std::strncmp(szKeys, "EWF", 3) != 0 && std::strncmp(szKeys, "HWF", 3) != 0;
}

const char* AngleWord(unsigned nMode)
{
    switch (nMode) {
    case ANGLE_RAD: return "rad";
    case ANGLE_GRD: return "grd";
    default: return "deg";
    }
}

}  // namespace

void ComposeDisplay(cVantel& c, sDisplayLayout& r)
{
    r.nCount = 0;
    char sz[48];

    if (c.m_bProgMode) {
        if (c.m_nCurLine >= PROG_LINES) {
            c.InternalError(128);
            c.m_nCurLine = PROG_LINES - 1;
        }
        // Valid only after the clamp above, because m_nCurLine is the index.
        const ProgLine& line = c.m_aProgLine[c.m_nCurLine];
        if (line.szOperand[0])
            std::snprintf(c.m_szDisplay, sizeof c.m_szDisplay, "%02u %s %s", c.m_nCurLine, line.szMnemonic,
                          line.szOperand);
        else
            std::snprintf(c.m_szDisplay, sizeof c.m_szDisplay, "%02u %s", c.m_nCurLine, line.szMnemonic);
        Add(r, DISPLAY_FONT_LARGE, 50, 66, 20, c.m_szDisplay);
        std::snprintf(sz, sizeof sz, "Keystrs: %s", c.m_szKeystrokes);
        Add(r, DISPLAY_FONT_SMALL, 50, 42, 19, sz);
        return;
    }

    const unsigned bKeys = ShowsKeystrokes(c.m_szKeystrokes);
    if (c.m_bShowStack) {
        // Rows lie 12 pixels apart with X lowest and T on top.
        struct {
            char cName;
            const char* szValue;
            int y;
        } aRow[] = {{'X', c.m_szDisplay, 78}, {'Y', c.m_szY, 66}, {'Z', c.m_szZ, 54}, {'T', c.m_szT, 42}};
        for (auto& row : aRow) {
            // The letter and two blanks put the value at index 3, where the sign is tested. Only
            // this local copy is altered, so m_szDisplay keeps its plus.
            std::snprintf(sz, sizeof sz, "%c  %s", row.cName, row.szValue);
            // The value's plus sign is not shown.
            if (sz[3] == '+') sz[3] = ' ';
            Add(r, DISPLAY_FONT_SMALL, 50, row.y, 23, sz);
        }
        Add(r, DISPLAY_FONT_SMALL, 234, 40, 3, AngleWord(c.m_nAngleMode));
        Add(r, DISPLAY_FONT_SMALL, 194, 53, 9, bKeys ? "Keystrs: " : "LastOp:  ");
        Add(r, DISPLAY_FONT_SMALL, 194, 66, 10, bKeys ? c.m_szKeystrokes : c.m_szLastOp);
        return;
    }

    // A blank replaces the sign so the digits keep their column: "+3.14" becomes " 3.14".
    if (c.m_szDisplay[0] == '+') c.m_szDisplay[0] = ' ';
    Add(r, DISPLAY_FONT_LARGE, 59, 66, 20, c.m_szDisplay);
    Add(r, DISPLAY_FONT_SMALL, 234, 40, 3, AngleWord(c.m_nAngleMode));
    if (bKeys)
        std::snprintf(sz, sizeof sz, "Keystrs: %s", c.m_szKeystrokes);
    else
        std::snprintf(sz, sizeof sz, "LastOp: %s", c.m_szLastOp);
    Add(r, DISPLAY_FONT_SMALL, 50, 42, 19, sz);
}
