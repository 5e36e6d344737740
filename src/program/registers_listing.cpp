// The registers listing: 30 register lines and the LASTx line, each
// rewritten when its value changes, in the display mode of that moment.
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/vantel.h"
#include "wintk/editbox.h"

void cVantel::RegisterLineText(unsigned nReg, char szOut[40])
{
    char szValue[18];
    if (nReg >= REG_LIST_LASTX) {
        FormatNumber(m_dLastX, szValue);
        std::snprintf(szOut, 40, "LASTx   = %s\r\n", szValue);
    } else {
        FormatNumber(m_adReg[nReg], szValue);
        std::snprintf(szOut, 40, "Reg[%2u] = %s\r\n", nReg, szValue);
    }
}

void cVantel::InitRegisterListing()
{
    std::string sText;
    for (unsigned k = 0; k <= REG_LIST_LASTX; k++) {
        if (k < REG_COUNT) m_adReg[k] = 0.0;
        char szLine[40];
        RegisterLineText(k, szLine);
        sText += szLine;
    }
    if (m_pRegList && m_pRegList->m_hWnd) m_pRegList->SetText(sText.c_str());
}

void cVantel::RewriteRegLine(unsigned nLine)
{
    if (!m_pRegList || !m_pRegList->m_hWnd || nLine > REG_LIST_LASTX) return;
    if (m_bRunPaintDeferred) {
        // The value of this moment; its text is made when it is written.
        m_adRegPending[nLine] = nLine == REG_LIST_LASTX ? m_dLastX : m_adReg[nLine];
        m_nRegDirty |= 1u << nLine;
        m_nRegUnformatted |= 1u << nLine;
        m_nRegLastRewrite = nLine;
        return;
    }
    char szLine[40];
    RegisterLineText(nLine, szLine);
    m_pRegList->ReplaceLine(nLine, szLine);
}

void cVantel::FormatHeldRegLines()
{
    if (!m_nRegUnformatted) return;
    // The texts of the values held, in the display mode of now.
    for (unsigned k = 0; k < kRegLines; k++) {
        if (!(m_nRegUnformatted >> k & 1)) continue;
        char szValue[18];
        FormatNumber(m_adRegPending[k], szValue);
        if (k == REG_LIST_LASTX)
            std::snprintf(m_aszRegPending[k], 40, "LASTx   = %s\r\n", szValue);
        else
            std::snprintf(m_aszRegPending[k], 40, "Reg[%2u] = %s\r\n", k, szValue);
    }
    m_nRegUnformatted = 0;
}

void cVantel::HighlightRegLines(unsigned nFirst, unsigned nCount)
{
    if (!m_pRegList || !m_pRegList->m_hWnd) return;
    if (!m_bRunPaintDeferred || nFirst > REG_LIST_LASTX || nCount > REG_LIST_LASTX + 1) {
        m_pRegList->HighlightLines(nFirst, nCount);
        return;
    }
    // Each highlight scrolls from where the one before left the view: only
    // the view is followed, the listing itself is not touched.
    unsigned nView;
    if (m_bRegHighlightHeld) {
        if (!m_bRegViewAfterValid) {
            std::memset(m_aRegViewAfter, kNoRegLine, sizeof m_aRegViewAfter);
            m_bRegViewAfterValid = 1;
        }
        const unsigned nFrom = m_nRegViewBefore < kRegLines ? m_nRegViewBefore : kRegLines;
        std::uint8_t& rAfter = m_aRegViewAfter[nFrom][m_nRegHighlightFirst];
        if (rAfter == kNoRegLine)
            rAfter = (std::uint8_t)m_pRegList->FirstLineAfterHighlight(m_nRegHighlightFirst, m_nRegViewBefore);
        nView = rAfter;
    } else {
        unsigned nLast;
        m_pRegList->GetVisibleLines(nView, nLast);
    }
    m_nRegViewBefore = nView;
    m_nRegHighlightFirst = (std::uint8_t)nFirst;
    m_nRegHighlightCount = (std::uint8_t)nCount;
    m_bRegHighlightHeld = 1;
    m_nRegLastRewrite = kNoRegLine;
}

void cVantel::FlushRegListing(unsigned bEvenHidden)
{
    if (!m_nRegDirty && !m_bRegHighlightHeld) return;
    if (m_pRegList && m_pRegList->m_hWnd) {
        if (!bEvenHidden && !m_pRegList->m_bVisible) return;   // written once it is shown
        FormatHeldRegLines();
        // Line texts do not move the view or the highlight; only the
        // rewrite after the last highlight decides where the caret ends.
        for (unsigned k = 0; k < kRegLines; k++)
            if ((m_nRegDirty >> k & 1) && k != m_nRegLastRewrite) m_pRegList->ReplaceLine(k, m_aszRegPending[k]);
        if (m_bRegHighlightHeld) {
            m_pRegList->ScrollToLine(m_nRegViewBefore);
            m_pRegList->HighlightLines(m_nRegHighlightFirst, m_nRegHighlightCount);
        }
        if (m_nRegLastRewrite != kNoRegLine)
            m_pRegList->ReplaceLine(m_nRegLastRewrite, m_aszRegPending[m_nRegLastRewrite]);
    }
    m_nRegDirty = m_nRegUnformatted = 0;
    m_bRegHighlightHeld = 0;
    m_nRegLastRewrite = kNoRegLine;
    m_bRegViewAfterValid = 0;
}
