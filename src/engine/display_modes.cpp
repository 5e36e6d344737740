// Display modes FIX, SCI, ENG and angle modes RAD, DEG, GRD.
#include <cstdio>
#include <cstring>
#include "engine/vantel.h"

// Switches the number display and the angle unit, for programs being checked or recorded as well
// as for execution. Checking only tests the operand and recording only stores the instruction, so
// neither changes a mode. On execution a display change rebuilds the stack texts, while an angle
// change just sets what ToRadians and FromRadians read.
unsigned cVantel::SetDisplayMode(const char* szMnemonic, unsigned nMode, unsigned n)
{
    if (m_bCheckOnly) return CheckDigitOperand(szMnemonic, n);
    if (n > 9) {
        InternalError(112);
        n %= 10;
    }
    if (m_bProgMode) {
        char szFmt[8];
        std::snprintf(szFmt, sizeof szFmt, "%s %%u", szMnemonic);
        return RecordInstruction(szFmt, n);
    }
    // What is held is shown in the mode it was made in.
    FormatHeldTexts();
    FormatHeldRegLines();
    m_nDispMode = nMode;
    m_nDigits = n;
    if (nMode == DISP_FIX) {
        std::snprintf(m_szFixFmt, sizeof m_szFixFmt, "%%+.%ulf", n);
        std::snprintf(m_szSciFmt, sizeof m_szSciFmt, "%%+.%ule", n);
        // With n = 2 this is 0.005, the least size that rounds up to 0.01. FormatNumber shows
        // smaller nonzero values through m_szSciFmt, so FIX sets that too.
        m_dFixMin = 0.5 * IntPower(10.0, -(int)n);
        m_dFixMax = 1e10;
    } else if (nMode == DISP_SCI) {
        std::snprintf(m_szSciFmt, sizeof m_szSciFmt, "%%+.%ule", n);
    }
    // X's text is left to Finish.
    FormatNumber(m_dY, m_szY);
    FormatNumber(m_dZ, m_szZ);
    FormatNumber(m_dT, m_szT);
    return Finish();
}

unsigned cVantel::OpFix(unsigned n) { return SetDisplayMode("FIX", DISP_FIX, n); }
unsigned cVantel::OpSci(unsigned n) { return SetDisplayMode("SCI", DISP_SCI, n); }
unsigned cVantel::OpEng(unsigned n) { return SetDisplayMode("ENG", DISP_ENG, n); }

unsigned cVantel::SetAngleMode(const char* szMnemonic, unsigned nMode)
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    m_nAngleMode = nMode;
    return Finish();
}

unsigned cVantel::OpGrd(unsigned) { return SetAngleMode("GRD", ANGLE_GRD); }
unsigned cVantel::OpRad(unsigned) { return SetAngleMode("RAD", ANGLE_RAD); }
unsigned cVantel::OpDeg(unsigned) { return SetAngleMode("DEG", ANGLE_DEG); }
