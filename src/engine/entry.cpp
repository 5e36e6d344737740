// Number entry: digits, the point and EEX build the number shown in X.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/c_numeric.h"
#include "engine/vantel.h"

// Joins the entry buffers and adds a point when none was keyed: "+12" with "e+05" becomes
// "+12.e+05". The longest entry, a sign, ten digits, a point and four exponent characters, takes
// 17 bytes with its null.
void cVantel::ComposeEntry(char szOut[18]) const
{
    unsigned bPoint = m_szMantissa[0] && std::strchr(m_szMantissa + 1, '.') != nullptr;
    std::snprintf(szOut, 18, "%s%s%s", m_szMantissa, bPoint ? "" : ".", m_szExponent);
}

// Takes one keyed character, adds it to the mantissa or exponent buffer, then converts the whole
// entry again. An empty mantissa means that a new number starts. A refused key sounds the reject
// wave and returns 1, because it is no failed operation.
unsigned cVantel::EnterChar(char c)
{
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e')) {
        InternalError(103);
        return 1;
    }
    cCNumeric cNumeric;
    unsigned bNewNumber = m_szMantissa[0] == 0;
    if (!m_bProgMode) {
        // The stack is saved before LiftStack changes it, so EntryBackspace can bring it back once
        // the last keyed character is gone.
        if (bNewNumber) {
            const double* apd[4] = {&m_dX, &m_dY, &m_dZ, &m_dT};
            const char* apsz[4] = {m_szX, m_szY, m_szZ, m_szT};
            for (unsigned i = 0; i < 4; i++) {
                m_adEntryStack[i] = *apd[i];
                std::snprintf(m_aszEntryStack[i], sizeof m_aszEntryStack[i], "%s", apsz[i]);
            }
            m_bEntryStackLift = m_bStackLift;
        }
        // The lift happens on the first character only; later ones find the mantissa filled and
        // change X in place.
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
            // An exponent on an empty or zero mantissa starts from 1, so EEX followed by 5 gives
            // 1e5.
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
        // The two exponent digits shift left and the oldest falls out: keying 1, 2, 3 shows 01,
        // 12, 23.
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

// The lower limit applies only once an exponent has begun; otherwise a mantissa on its way, such
// as "0.00", would be clamped before its next digit.
const char* cVantel::EntryClamp(double dValue) const
{
    if (dValue > CALC_MAX) return g_szClampMax;
    if (dValue < -CALC_MAX) return g_szClampMin;
    if (m_szExponent[0] && dValue > -CALC_MIN && dValue < CALC_MIN) return g_szClampZero;
    return nullptr;
}

// A clamped value ends the entry with the stack lift on, so the next digit starts a new number
// above it. Otherwise X shows the text as typed, which keeps trailing zeros visible.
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

// Undoes the last keyed character. Returns 0 when no number is being keyed, so the caller can tell
// that nothing was undone.
unsigned cVantel::EntryBackspace()
{
    if (!m_szMantissa[0]) return 0;
    cCNumeric cNumeric;
    if (m_szExponent[0]) {
        // The exponent digits shift back; with none keyed, EEX itself goes.
        if (m_szExponent[2] != '0' || m_szExponent[3] != '0') {
            // Reverses the shift of EnterChar: 12 becomes 01, then 00, and the next call removes
            // the exponent itself.
            m_szExponent[3] = m_szExponent[2];
            m_szExponent[2] = '0';
        } else {
            m_szExponent[0] = 0;
        }
    } else {
        m_szMantissa[std::strlen(m_szMantissa) - 1] = 0;
    }
    // A mantissa of one character is just the sign.
    if (!m_szExponent[0] && std::strlen(m_szMantissa) <= 1) {
        // Nothing keyed is left.
        EndEntry();
        if (m_bProgMode) return DeleteCurrentLine();
        double* apd[4] = {&m_dX, &m_dY, &m_dZ, &m_dT};
        char* apsz[4] = {m_szX, m_szY, m_szZ, m_szT};
        for (unsigned i = 0; i < 4; i++) {
            *apd[i] = m_adEntryStack[i];
            std::snprintf(apsz[i], 18, "%s", m_aszEntryStack[i]);
        }
        // Brought back with the stack, so the next number lifts it exactly when this one would
        // have.
        m_bStackLift = m_bEntryStackLift;
        std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
        return 1;
    }
    char szEntry[18];
    ComposeEntry(szEntry);
    double dValue = std::strtod(szEntry, nullptr);
    if (m_bProgMode) return ReplaceNumberLine(szEntry);
    const char* szClamp = EntryClamp(dValue);
    if (szClamp) std::strcpy(szEntry, szClamp);
    return ShowEntryInX(szEntry, dValue, szClamp);
}
