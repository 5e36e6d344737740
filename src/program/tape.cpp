// The tape: a line for every operation completed in run mode, the keys as
// the display's keystroke line names them and the X that resulted.
#include <cstring>

#include "engine/keynumbers.h"
#include "engine/keystates.h"
#include "engine/vantel.h"
#include "wintk/textcopy.h"

cVantel::sTapeMark cVantel::MarkTape() const
{
    sTapeMark r;
    CopyCut(r.szKeys, sizeof r.szKeys, m_szKeystrokes);
    r.szEntry[0] = 0;
    if (m_szMantissa[0]) {
        // As keyed: no plus sign, no point that was not keyed.
        const char* szMantissa = m_szMantissa[0] == '+' ? m_szMantissa + 1 : m_szMantissa;
        std::snprintf(r.szEntry, sizeof r.szEntry, "%s%s", szMantissa, m_szExponent);
    }
    return r;
}

void cVantel::NoteTape(const sTapeMark& rMark, unsigned nKey, unsigned bCalled, unsigned nResult)
{
    if (!bCalled || m_bProgMode) return;
    // Still waiting: a prefix, or SST and R/S, which act on their release.
    const char* szKeys = m_szKeystrokes;
    using namespace keystates;
    if (szKeys[0] && !Is(szKeys, ERROR_SHOWN) && !Is(szKeys, HELD_PAUSE) && !Is(szKeys, HELD_RECIP)) return;
    // A digit, point, EEX or CHS of the number being keyed.
    if (m_szMantissa[0]) return;
    // Program memory's own keys (they act in program mode only) and the
    // back step compute nothing.
    if ((nKey == K_CHS && EndsWith(rMark.szKeys, SHIFT_F)) || (nKey == K_SUM && EndsWith(rMark.szKeys, SHIFT_G)) ||
        std::strcmp(m_szLastOp, "BST") == 0)
        return;
    std::string sLine = rMark.szEntry[0] ? std::string(rMark.szEntry) + " " + m_szLastOp : std::string(m_szLastOp);
    if (!nResult) {
        sLine += "   ";
        sLine += m_szDisplay;
    } else if (std::strcmp(m_szLastOp, "ENTER") != 0) {
        // The X that resulted, as the display shows it (a blank for the plus).
        sLine += "  ";
        sLine += m_szX[0] == '+' ? std::string(" ") + (m_szX + 1) : std::string(m_szX);
    }
    AddTapeLine(sLine);
}

void cVantel::AddTapeLine(const std::string& sLine)
{
    m_aTapeLines.push_back(sLine);
    while (m_aTapeLines.size() > kTapeLines) m_aTapeLines.pop_front();
    ShowTapeLines();
}

void cVantel::SetTapeLines(const std::vector<std::string>& aLines)
{
    m_aTapeLines.clear();
    std::size_t nFirst = aLines.size() > kTapeLines ? aLines.size() - kTapeLines : 0;
    for (std::size_t k = nFirst; k < aLines.size(); ++k) m_aTapeLines.push_back(aLines[k]);
    ShowTapeLines();
}

void cVantel::ClearTape()
{
    m_aTapeLines.clear();
    ShowTapeLines();
}

std::string cVantel::TapeText() const
{
    std::string s;
    for (const std::string& sLine : m_aTapeLines) s += sLine + "\n";
    return s;
}
