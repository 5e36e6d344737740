// Painting of the calculator's display: red text on black, drawn on the
// keypad picture where the display area lies.
#include <string>

#include "calcwin/buttonarray.h"
#include "calcwin/display_text.h"
#include "calcwin/keytable.h"
#include "engine/vantel.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/font.h"

namespace {

std::string Trimmed(const char* sz)
{
    std::string s = sz;
    const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// What a screen reader reads: the X row (the program line in program
// mode), or the four stack rows from X up when the stack is shown.
std::string SpokenDisplay(const sDisplayLayout& layout)
{
    std::string sRows[4];
    for (unsigned i = 0; i < layout.nCount; i++) {
        const sDisplayText& t = layout.aText[i];
        if (t.nFont == DISPLAY_FONT_LARGE) return Trimmed(t.szText);
        static const char szNames[] = "XYZT";
        for (unsigned r = 0; r < 4; r++)
            if (t.szText[0] == szNames[r] && t.szText[1] == ' ') sRows[r] = std::string(1, szNames[r]) + " " + Trimmed(t.szText + 1);
    }
    std::string s;
    for (const std::string& sRow : sRows)
        if (!sRow.empty()) s += (s.empty() ? "" : "\n") + sRow;
    return s;
}

}  // namespace

unsigned cVantel::PaintDisplay()
{
    FormatHeldTexts();
    sDisplayLayout layout;
    ComposeDisplay(*this, layout);
    if (!m_pKeypad || !m_pKeypad->m_hWnd) return 1;
    m_pKeypad->SetDisplayText(SpokenDisplay(layout));
    cDC* pDC = m_pKeypad->DisplayDC();
    if (!pDC) return 1;
    int nSaved = pDC->SaveDC();
    // Fixed-pitch faces differ in width; none may spill onto the bezel.
    pDC->IntersectClipRect(DISPLAY_X, DISPLAY_Y - m_nDisplayOffset, DISPLAY_X + DISPLAY_WIDTH,
                           DISPLAY_Y + DISPLAY_HEIGHT - m_nDisplayOffset);
    pDC->SetTextColor(MakeRGB(255, 0, 0));
    pDC->SetBkColor(MakeRGB(0, 0, 0));
    pDC->SetBkMode(OPAQUE);
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    for (unsigned i = 0; i < layout.nCount; i++) {
        const sDisplayText& t = layout.aText[i];
        cFont* pFont = static_cast<cFont*>(t.nFont == DISPLAY_FONT_LARGE ? m_hLargeFont : m_hSmallFont);
        if (pFont) pDC->SelectFont(pFont);
        // Picture coordinates; the keypad shows the picture from the
        // display offset down.
        pDC->TextOut(t.x, t.y - m_nDisplayOffset, t.szText);
    }
    pDC->RestoreDC(nSaved);
    m_pKeypad->ReleaseDisplayDC(pDC);
    return 1;
}

unsigned cVantel::ClearDisplay()
{
    if (!m_pKeypad || !m_pKeypad->m_hWnd) return 1;
    cDC* pDC = m_pKeypad->DisplayDC();
    if (!pDC) return 1;
    sRect rc{DISPLAY_X, DISPLAY_Y - m_nDisplayOffset, DISPLAY_X + DISPLAY_WIDTH,
             DISPLAY_Y + DISPLAY_HEIGHT - m_nDisplayOffset};
    pDC->FillRect(rc, StockBrush(BLACK_BRUSH));
    m_pKeypad->ReleaseDisplayDC(pDC);
    return 1;
}
