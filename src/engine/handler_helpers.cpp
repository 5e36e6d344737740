// The pieces every instruction handler is built from.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "engine/vantel.h"
#include "wintk/msgbox.h"
#include "wintk/platform.h"

// Gives the instruction handlers their common steps: operand checks, stack moves, angle
// conversion, register indexing and the closing update of the display. A handler first lets
// NotExecuting deal with checking and recording, then computes, and ends through Finish or
// FailWith, whose 1 or 0 becomes its own result. While painting is deferred, only the values
// behind X's text and the display are held, and FormatHeldTexts turns them into text later.
void cVantel::PlayWave(unsigned nWaveId)
{
    if (!m_bSoundOff) Platform().PlaySound(nWaveId);
}

void cVantel::InternalError(unsigned nCode)
{
    MessageBoxF(this, nullptr, MB_OK, "Program Error Code #%u", nCode);
}

unsigned cVantel::CheckNoOperand(const char* szMnemonic)
{
    if (std::strcmp(m_szCheckMnemonic, szMnemonic) != 0) {
        InternalError(100);
        return 0;
    }
    return m_szCheckOperand[0] == 0;
}

unsigned cVantel::CheckDigitOperand(const char* szMnemonic, unsigned nOperand)
{
    if (std::strcmp(m_szCheckMnemonic, szMnemonic) != 0) {
        InternalError(100);
        return 0;
    }
    return nOperand <= 9 && std::strlen(m_szCheckOperand) == 1;
}

unsigned cVantel::CheckRegOperand(const char* szMnemonic, unsigned nOperand)
{
    if (std::strcmp(m_szCheckMnemonic, szMnemonic) != 0) {
        InternalError(100);
        return 0;
    }
    // For a dotted register the operand already includes the added 10, so .5 arrives as 15.
    if (m_szCheckOperand[0] == '.') return nOperand <= 20;
    return nOperand <= 9 && std::strlen(m_szCheckOperand) == 1;
}

void cVantel::EndEntry()
{
    m_szMantissa[0] = 0;
    m_szExponent[0] = 0;
}

unsigned cVantel::Finish(unsigned bStackLift, unsigned bWithY)
{
    if (m_bRunPaintDeferred) {
        HoldXAndDisplay();
    } else {
        FormatNumber(m_dX, m_szX);
        std::strcpy(m_szDisplay, m_szX);
    }
    if (bWithY) FormatNumber(m_dY, m_szY);
    EndEntry();
    m_bStackLift = bStackLift;
    return 1;
}

unsigned cVantel::FailWith(const char* szError)
{
    // X's text must be current here, because acknowledging the error copies it back to the
    // display. Dropping the held display keeps FormatHeldTexts from overwriting the error text.
    FormatNumber(m_dX, m_szX);
    m_bDisplayHeld = 0;
    std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", szError);
    PlayWave(WAVE_ERROR);
    EndEntry();
    return 0;
}

void cVantel::HoldXAndDisplay()
{
    m_bXTextHeld = m_bDisplayHeld = 1;
    m_dXTextHeld = m_dDisplayHeld = m_dX;
}

void cVantel::FormatHeldTexts()
{
    if (m_bDisplayHeld) {
        m_bDisplayHeld = 0;
        char sz[18];
        FormatNumber(m_dDisplayHeld, sz);
        std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", sz);
        // The display is mostly a copy of X's text.
        if (m_bXTextHeld && std::memcmp(&m_dXTextHeld, &m_dDisplayHeld, sizeof(double)) == 0) {
            std::memcpy(m_szX, sz, sizeof m_szX);
            m_bXTextHeld = 0;
        }
    }
    if (m_bXTextHeld) FormatNumber(m_dXTextHeld, m_szX);   // drops the held text
}

void cVantel::LiftStack()
{
    // A number being keyed moves up as its value's text, not as typed.
    FormatNumber(m_dX, m_szX);
    // Runs from the top down, so each level is read before it is overwritten.
    m_dT = m_dZ;
    m_dZ = m_dY;
    m_dY = m_dX;
    std::memcpy(m_szT, m_szZ, sizeof m_szT);
    std::memcpy(m_szZ, m_szY, sizeof m_szZ);
    std::memcpy(m_szY, m_szX, sizeof m_szY);
}

void cVantel::DropStack()
{
    // T keeps its value, so repeated drops fill Z and then Y with it.
    m_dY = m_dZ;
    m_dZ = m_dT;
    std::memcpy(m_szY, m_szZ, sizeof m_szY);
    std::memcpy(m_szZ, m_szT, sizeof m_szZ);
}

void cVantel::SetLastX()
{
    m_dLastX = m_dX;
    RewriteRegLine(REG_LIST_LASTX);
}

double cVantel::ToRadians(double dAngle) const
{
    // 90 degrees and 100 grads both give about 1.5708.
    if (m_nAngleMode == ANGLE_DEG) return dAngle * 0.017453292519943295;
    if (m_nAngleMode == ANGLE_GRD) return dAngle * 0.015707963267948967;
    return dAngle;
}

double cVantel::FromRadians(double dRadians) const
{
    if (m_nAngleMode == ANGLE_DEG) return dRadians * 57.29577951308232;
    if (m_nAngleMode == ANGLE_GRD) return dRadians * 63.66197723675814;
    return dRadians;
}

std::int32_t cVantel::IndexValue() const
{
    double dMag = std::fabs(m_adReg[0]);
    // The negated test also catches not-a-number, so the cast below stays in range. INT32_MIN is
    // negative, and IndirectRegister therefore refuses it.
    if (!(dMag < 2147483648.0)) return INT32_MIN;
    // The cast cuts the fraction, so -3.7 gives -3 and -0.5 gives 0, a valid register.
    std::int32_t n = (std::int32_t)dMag;
    return m_adReg[0] < 0 ? -n : n;
}

int cVantel::IndirectRegister()
{
    std::int32_t j = IndexValue();
    if (j < 0 || j >= (std::int32_t)REG_COUNT) {
        FailWith("Error: no such reg");
        return -1;
    }
    return j;
}

// Returns 1 when the caller must return rResult at once; on 0 rResult is not set and the caller
// executes.
unsigned cVantel::NotExecuting(const char* szMnemonic, const char* szRecord, unsigned& rResult)
{
    if (m_bCheckOnly) {
        rResult = CheckNoOperand(szMnemonic);
        return 1;
    }
    if (m_bProgMode) {
        rResult = RecordInstruction(szRecord, 0u);
        return 1;
    }
    return 0;
}
