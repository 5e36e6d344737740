// The registers listing: 30 register lines and the LASTx line, each
// rewritten when its value changes, in the display mode of that moment.
#include <cstdio>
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
        // The text is made now: it shows the display mode of this moment.
        RegisterLineText(nLine, m_aszRegPending[nLine]);
        m_nRegDirty |= 1u << nLine;
        m_nRegLastRewrite = nLine;
        return;
    }
    char szLine[40];
    RegisterLineText(nLine, szLine);
    m_pRegList->ReplaceLine(nLine, szLine);
}

void cVantel::HighlightRegLines(unsigned nFirst, unsigned nCount)
{
    if (!m_pRegList || !m_pRegList->m_hWnd) return;
    if (!m_bRunPaintDeferred || nFirst > REG_LIST_LASTX || nCount > REG_LIST_LASTX + 1) {
        m_pRegList->HighlightLines(nFirst, nCount);
        return;
    }
    // Each highlight scrolls from where the one before left the view, so
    // all are kept in order; an immediate repeat scrolls no further.
    m_nRegLastRewrite = kNoRegLine;
    if (m_nRegHighlights) {
        const sRegHighlight& last = m_aRegHighlight[m_nRegHighlights - 1];
        if (last.nFirst == nFirst && last.nCount == nCount) return;
    }
    if (m_nRegHighlights == kRegHighlightsHeld) FlushRegListing();
    m_aRegHighlight[m_nRegHighlights++] = sRegHighlight{(std::uint8_t)nFirst, (std::uint8_t)nCount};
}

void cVantel::FlushRegListing()
{
    if (!m_nRegDirty && !m_nRegHighlights) return;
    if (m_pRegList && m_pRegList->m_hWnd) {
        // Line texts do not move the view or the later highlights; only the
        // rewrite after the last highlight decides where the caret ends.
        for (unsigned k = 0; k <= REG_LIST_LASTX; k++)
            if ((m_nRegDirty >> k & 1) && k != m_nRegLastRewrite) m_pRegList->ReplaceLine(k, m_aszRegPending[k]);
        for (unsigned i = 0; i < m_nRegHighlights; i++)
            m_pRegList->HighlightLines(m_aRegHighlight[i].nFirst, m_aRegHighlight[i].nCount);
        if (m_nRegLastRewrite != kNoRegLine)
            m_pRegList->ReplaceLine(m_nRegLastRewrite, m_aszRegPending[m_nRegLastRewrite]);
    }
    m_nRegDirty = 0;
    m_nRegHighlights = 0;
    m_nRegLastRewrite = kNoRegLine;
}
