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
    char szLine[40];
    RegisterLineText(nLine, szLine);
    m_pRegList->ReplaceLine(nLine, szLine);
}

void cVantel::HighlightRegLines(unsigned nFirst, unsigned nCount)
{
    if (m_pRegList && m_pRegList->m_hWnd) m_pRegList->HighlightLines(nFirst, nCount);
}
