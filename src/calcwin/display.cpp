// Painting of the calculator's display: red text on black, drawn on the
// keypad picture where the display area lies.
#include "calcwin/buttonarray.h"
#include "calcwin/display_text.h"
#include "calcwin/keytable.h"
#include "engine/vantel.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/font.h"

unsigned cVantel::PaintDisplay()
{
    FormatHeldTexts();
    sDisplayLayout layout;
    ComposeDisplay(*this, layout);
    if (!m_pKeypad || !m_pKeypad->m_hWnd) return 1;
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
