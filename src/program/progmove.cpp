// Moving the program pointer, showing program lines and switching between
// program mode and run mode.
#include <cstdio>
#include <cstring>

#include "engine/vantel.h"

// Writes at most 20 characters and the terminator. The operand has its own format so that a line
// without one gets no trailing blank.
void cVantel::LineDisplayText(unsigned nLine, char szOut[21]) const
{
    const ProgLine& rLine = m_aProgLine[nLine < PROG_LINES ? nLine : 0];
    if (rLine.szOperand[0])
        std::snprintf(szOut, 21, "%02u %s %s", nLine, rLine.szMnemonic, rLine.szOperand);
    else
        std::snprintf(szOut, 21, "%02u %s", nLine, rLine.szMnemonic);
}

unsigned cVantel::FindLabel(unsigned nLabel)
{
    if (nLabel >= 10) return 0;
    auto IsLabel = [&](unsigned k) {
        // The operand alone is not enough, since GTO 5 and LBL 5 both hold 5.
        return m_aProgLine[k].nOperand == nLabel && std::strcmp(m_aProgLine[k].szMnemonic, "LBL") == 0;
    };
    unsigned nFound = 0;
    for (unsigned k = m_nCurLine ? m_nCurLine : 1; k < PROG_LINES && !nFound; ++k)
        if (IsLabel(k)) nFound = k;
    // Wrap round: the first label at or after the pointer wins.
    if (!nFound && m_nCurLine >= 2)
        for (unsigned k = 1; k < m_nCurLine && !nFound; ++k)
            if (IsLabel(k)) nFound = k;
    if (!nFound) return 0;
    m_nCurLine = nFound;
    HighlightProgLine(m_nCurLine);
    return 1;
}

unsigned cVantel::GotoLine(unsigned nLine)
{
    if (nLine > 99) {
        InternalError(114);
        nLine = 0;
    }
    m_nCurLine = nLine == 99 ? 1 : nLine;   // counting wraps from 98 to 01
    HighlightProgLine(m_nCurLine);
    EndEntry();
    if (!m_bProgMode) {
        // The entry has ended: the display shows X as formatted.
        FormatNumber(m_dX, m_szX);
        std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
        m_bStackLift = 1;
    }
    return 1;
}

unsigned cVantel::StepBack()
{
    if (m_bProgMode) {
        EndEntry();
        m_nCurLine = m_nCurLine <= 1 ? 98 : m_nCurLine - 1;
        HighlightProgLine(m_nCurLine);
        return 1;
    }
    // Release of BST in run mode: back to the X display.
    FormatNumber(m_dX, m_szX);
    std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
    EndEntry();
    m_bStackLift = 1;
    return 1;
}

unsigned cVantel::ShowCurrentLine()
{
    if (m_bProgMode) {
        InternalError(109);
        return 1;
    }
    unsigned nLine = m_nCurLine ? m_nCurLine : 1;
    HighlightProgLine(nLine);
    LineDisplayText(nLine, m_szDisplay);
    return 1;
}

// Run-mode counterpart of StepBack: the pointer moves here, while StepBack in run mode just
// restores the X display.
unsigned cVantel::StepBackAndShow()
{
    if (m_bProgMode) {
        InternalError(109);
        return 1;
    }
    m_nCurLine = m_nCurLine <= 1 ? 98 : m_nCurLine - 1;
    HighlightProgLine(m_nCurLine);
    LineDisplayText(m_nCurLine, m_szDisplay);
    return 1;
}

unsigned cVantel::HighlightCurrentLine()
{
    HighlightProgLine(m_nCurLine);
    return 1;
}

// A call in the wrong mode is reported, but the switch is still carried out in full.
unsigned cVantel::EnterProgramMode()
{
    if (m_bProgMode) InternalError(107);
    m_nRetDepth = 0;   // pending subroutine returns are forgotten
    ClearDisplay();
    m_bProgMode = 1;
    PlayWave(WAVE_PROG_MODE);
    ShowProgListing(1);
    HighlightProgLine(m_nCurLine);
    EnableHighlightCommand(1);
    if (!m_bKeepRegList) ShowRegListing(0);
    FitWindow();
    // Brings m_szX up to date with m_dX; EnterRunMode copies that text to the display without
    // formatting it again.
    FormatNumber(m_dX, m_szX);
    EndEntry();
    m_szKeystrokes[0] = '\0';
    m_bStackLift = 1;
    return 1;
}

unsigned cVantel::EnterRunMode()
{
    if (!m_bProgMode) InternalError(108);
    ClearDisplay();
    PlayWave(WAVE_RUN_MODE);
    std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
    m_bProgMode = 0;
    // A listing that stays visible needs its highlight brought to the current line; otherwise the
    // listing is hidden and its highlight command disabled. FitWindow follows, once the visible
    // parts are settled.
    if (m_bKeepProgList) {
        HighlightProgLine(m_nCurLine);
    } else {
        ShowProgListing(0);
        EnableHighlightCommand(0);
    }
    FitWindow();
    EndEntry();
    m_szKeystrokes[0] = '\0';
    return 1;
}
