// Display texts of numbers: FIX, SCI and ENG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/c_numeric.h"
#include "engine/vantel.h"

namespace {

// Prints v with a "%+.<n>le" style format and rewrites the exponent with
// exactly two digits whatever the C library printed. Returns the exponent,
// or 0 for texts without one (not-a-number, infinities).
int PrintScientific(const char* szFmt, double v, char szOut[32])
{
    char szRaw[64];
    std::snprintf(szRaw, sizeof szRaw, szFmt, v);
    char* pE = std::strchr(szRaw, 'e');
    if (!pE) {
        std::snprintf(szOut, 32, "%s", szRaw);
        return 0;
    }
    int nExp = std::atoi(pE + 1);
    *pE = 0;
    int nAbs = nExp < 0 ? -nExp : nExp;
    // Keeps the last two digits when three are needed; the caller reports it.
    std::snprintf(szOut, 32, "%se%c%02d", szRaw, nExp < 0 ? '-' : '+', nAbs % 100);
    return nExp;
}

}  // namespace

double cVantel::IntPower(double dBase, int n)
{
    unsigned long long m = n < 0 ? 0ULL - (unsigned long long)(long long)n : (unsigned long long)n;
    double dResult = 1.0, dSquare = dBase;
    do {
        if (m & 1) dResult *= dSquare;
        dSquare *= dSquare;
        m >>= 1;
    } while (m);
    return n < 0 ? 1.0 / dResult : dResult;
}

double cVantel::ClampResult(double dValue)
{
    const char* szClamp = dValue > CALC_MAX ? g_szClampMax
                          : dValue < -CALC_MAX ? g_szClampMin
                          : dValue > -CALC_MIN && dValue < CALC_MIN ? g_szClampZero
                                                                    : nullptr;
    if (!szClamp) return dValue;
    cCNumeric cNumeric;
    return std::strtod(szClamp, nullptr);
}

unsigned cVantel::FormatNumber(double dValue, char szOut[18])
{
    if (szOut == m_szX) m_bXTextHeld = 0;
    cCNumeric cNumeric;
    char szText[32];
    if (m_nDispMode == DISP_ENG && std::isfinite(dValue)) {
        // Round to digits + 1 significant digits: d.ddd e p-1.
        char szRaw[40];
        std::snprintf(szRaw, sizeof szRaw, "%.*e", (int)m_nDigits, std::fabs(dValue));
        char szDigits[16];
        unsigned nDigits = 0;
        const char* p = szRaw;
        for (; *p && *p != 'e'; p++)
            if (*p >= '0' && *p <= '9' && nDigits < sizeof szDigits - 1) szDigits[nDigits++] = *p;
        szDigits[nDigits] = 0;
        int nPoint = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
        // Largest multiple of 3 not above p - 1 (p is 1 for zero).
        int nE = nPoint - 1 >= 0 ? (nPoint - 1) / 3 * 3 : -((2 - nPoint + 1) / 3 * 3);
        unsigned k = (unsigned)(nPoint - nE);
        char szInt[4] = {'0', '0', '0', 0};
        for (unsigned i = 0; i < k; i++) szInt[i] = i < nDigits ? szDigits[i] : '0';
        szInt[k] = 0;
        std::snprintf(szText, sizeof szText, "%c%s.%s" "e%+03d", std::signbit(dValue) ? '-' : '+', szInt,
                      nDigits > k ? szDigits + k : "", nE);
        // Mantissas from 10 up to 11 read too much like 1.0: use the long form.
        if (std::strncmp(szText + 1, "10.", 3) == 0) {
            int nExp = PrintScientific("%+.9le", dValue, szText);
            if (nExp >= 100 || nExp <= -100) InternalError(106);
        }
    } else if (m_nDispMode == DISP_FIX &&
               (dValue == 0 || (std::fabs(dValue) >= m_dFixMin && std::fabs(dValue) < m_dFixMax))) {
        std::snprintf(szText, 18, m_szFixFmt, dValue);
        // Sign, ten digits and the point; further decimals are dropped.
        szText[12] = 0;
    } else {
        // Rounding can carry the exponent to 100: fall back to nine decimals.
        int nExp = PrintScientific(m_szSciFmt, dValue, szText);
        if (nExp >= 100) nExp = PrintScientific("%+.9le", dValue, szText);
        if (nExp >= 100 || nExp <= -100) InternalError(106);
    }
    std::snprintf(szOut, 18, "%s", szText);
    return 1;
}
