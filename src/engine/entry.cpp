// Number entry: digits, the point and EEX build the number shown in X.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/c_numeric.h"
#include "engine/vantel.h"

void cVantel::ComposeEntry(char szOut[18]) const
{
    unsigned bPoint = m_szMantissa[0] && std::strchr(m_szMantissa + 1, '.') != nullptr;
    std::snprintf(szOut, 18, "%s%s%s", m_szMantissa, bPoint ? "" : ".", m_szExponent);
}

unsigned cVantel::EnterChar(char c)
{
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e')) {
        InternalError(103);
        return 1;
    }
    cCNumeric cNumeric;
    unsigned bNewNumber = m_szMantissa[0] == 0;
    if (!m_bProgMode) {
        if (m_bStackLift && bNewNumber) LiftStack();
        m_bStackLift = 1;
    }
    unsigned bPoint = m_szMantissa[0] && std::strchr(m_szMantissa + 1, '.') != nullptr;
    std::size_t nLen = std::strlen(m_szMantissa);

    if (m_szExponent[0] == 0) {
        if (c == '.') {
            if (!nLen) std::strcpy(m_szMantissa, "+0"), nLen = 2;
            if (bPoint || nLen >= 12) {
                PlayWave(WAVE_REJECT);
                return 1;
            }
            m_szMantissa[nLen] = '.';
            m_szMantissa[nLen + 1] = 0;
        } else if (c == 'e') {
            if (!nLen || std::strtod(m_szMantissa, nullptr) == 0.0) std::strcpy(m_szMantissa, "+1.");
            std::strcpy(m_szExponent, "e+00");
        } else {
            if (!nLen) std::strcpy(m_szMantissa, "+"), nLen = 1;
            // Ten digits at most: the sign and, once keyed, the point count too.
            if (nLen >= (bPoint ? 12u : 11u)) {
                PlayWave(WAVE_REJECT);
                return 1;
            }
            m_szMantissa[nLen] = c;
            m_szMantissa[nLen + 1] = 0;
        }
    } else {
        if (c == '.' || c == 'e') {
            PlayWave(WAVE_REJECT);
            return 1;
        }
        m_szExponent[2] = m_szExponent[3];
        m_szExponent[3] = c;
    }

    char szEntry[18];
    ComposeEntry(szEntry);
    char* pEnd = nullptr;
    double dValue = std::strtod(szEntry, &pEnd);
    if (!pEnd || *pEnd) InternalError(110);

    const char* szClamp = EntryClamp(dValue);
    if (szClamp) std::strcpy(szEntry, szClamp);

    if (m_bProgMode) {
        // The buffers stay: further keystrokes rewrite the same line.
        return bNewNumber ? InsertNumberLine(szEntry) : ReplaceNumberLine(szEntry);
    }
    return ShowEntryInX(szEntry, dValue, szClamp);
}

const char* cVantel::EntryClamp(double dValue) const
{
    if (dValue > CALC_MAX) return g_szClampMax;
    if (dValue < -CALC_MAX) return g_szClampMin;
    if (m_szExponent[0] && dValue > -CALC_MIN && dValue < CALC_MIN) return g_szClampZero;
    return nullptr;
}

unsigned cVantel::ShowEntryInX(const char* szEntry, double dValue, const char* szClamp)
{
    if (szClamp) {
        m_dX = std::strtod(szClamp, nullptr);
        FormatNumber(m_dX, m_szX);
        EndEntry();
        m_bStackLift = 1;
    } else {
        std::strcpy(m_szX, szEntry);
        m_dX = dValue;
    }
    std::strcpy(m_szDisplay, m_szX);
    return 1;
}
