#include "graph/dlg_parse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphio/floatrange.h"
#include "wintk/alloc.h"

namespace {

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// A number at p (no leading white space of strtod's own kind beyond spaces
// and tabs, which the callers skip). Null when there is none or it does not
// fit a float; otherwise the position after it. With pnLost (point values)
// a number a float cannot hold is taken as the float makes it (0 or
// infinite) and counted there instead of refused.
const char* ReadNumber(const char* p, float* pf, unsigned* pnLost = nullptr)
{
    // strtod would also skip new lines and other white space.
    if (*p == '\0' || std::strchr(" \t\r\n\v\f", *p)) return nullptr;
    char* pEnd = nullptr;
    errno = 0;
    double d = std::strtod(p, &pEnd);
    if (pEnd == p) return nullptr;
    // An infinity or NaN typed as such would break every range and scale.
    const char* q = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*q == 'i' || *q == 'I' || *q == 'n' || *q == 'N') return nullptr;
    if (!pnLost && (!std::isfinite(d) || std::fabs(d) > 3.402823466e38)) return nullptr;
    *pf = (float)d;
    if (pnLost && LostInFloat(p, *pf)) ++*pnLost;
    return pEnd;
}

unsigned ReadWhole(const char* szText, unsigned bSigned, long long* pn)
{
    if (!szText) return 0;
    const char* p = SkipBlanks(szText);
    unsigned bNegative = 0;
    if (bSigned && (*p == '-' || *p == '+')) bNegative = *p++ == '-';
    // A digit must follow the sign at once, so "-" and "- 5" are refused.
    if (*p < '0' || *p > '9') return 0;
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        // Checking after each digit keeps n far from overflow however long the text is: 4294967295
        // passes, 4294967296 does not.
        if (n > (long long)UINT32_MAX) return 0;
    }
    if (*SkipBlanks(p) != '\0') return 0;
    *pn = bNegative ? -n : n;
    return 1;
}

}  // namespace

unsigned ReadUnsignedField(const char* szText, std::uint32_t* pnValue)
{
    long long n = 0;
    if (!ReadWhole(szText, 0, &n)) return 0;
    *pnValue = (std::uint32_t)n;
    return 1;
}

unsigned ReadIntField(const char* szText, long* pnValue)
{
    long long n = 0;
    // The limits matter where long has 32 bits: 3000000000 passes ReadWhole but is refused here.
    if (!ReadWhole(szText, 1, &n) || n > LONG_MAX || n < LONG_MIN) return 0;
    *pnValue = (long)n;
    return 1;
}

unsigned ReadFloatField(const char* szText, float* pfValue)
{
    if (!szText) return 0;
    float f = 0;
    const char* p = ReadNumber(SkipBlanks(szText), &f);
    if (!p || *SkipBlanks(p) != '\0') return 0;
    *pfValue = f;
    return 1;
}

namespace {

unsigned ReadPointLine(const char* szLine, unsigned bWithX, float* pfX, float* pfY, unsigned* pnLost)
{
    char sz[kPointLineChars + 1];
    std::size_t n = std::strcspn(szLine, "\r\n");
    if (n > kPointLineChars) n = kPointLineChars;
    std::memcpy(sz, szLine, n);
    sz[n] = '\0';

    float fX = 0, fY = 0;
    unsigned nLost = 0;
    const char* p = ReadNumber(SkipBlanks(sz), bWithX ? &fX : &fY, &nLost);
    if (!p) return 0;
    if (bWithX) {
        if (*p != ',' && *p != ' ' && *p != '\t') return 0;
        unsigned nCommas = 0;
        while (*p == ',' || *p == ' ' || *p == '\t')
            if (*p++ == ',' && ++nCommas > 1) return 0;
        p = ReadNumber(p, &fY, &nLost);
        if (!p) return 0;
    }
    if (*SkipBlanks(p) != '\0') return 0;
    if (pfX) *pfX = fX;
    *pfY = fY;
    if (pnLost) *pnLost = nLost;
    return 1;
}

}  // namespace

unsigned ReadPointLine(const char* szLine, unsigned bWithX, float* pfX, float* pfY)
{
    return ReadPointLine(szLine, bWithX, pfX, pfY, nullptr);
}

std::uint32_t ReadPointLines(const char* szText, unsigned bWithX, float** ppfX, float** ppfY,
                             unsigned* pbOk, sLostValues* pLost)
{
    *ppfX = nullptr;
    *ppfY = nullptr;
    *pbOk = 1;
    if (!szText) return 0;

    // Every line can hold one point at most.
    std::size_t nLines = 1;
    for (const char* p = szText; *p; ++p)
        if (*p == '\n') ++nLines;
    if (nLines > UINT32_MAX) nLines = UINT32_MAX;

    float* pfX = bWithX ? NewArrayRetry<float>(nLines) : nullptr;
    float* pfY = NewArrayRetry<float>(nLines);
    if (!pfY || (bWithX && !pfX)) {
        delete[] pfX;
        delete[] pfY;
        *pbOk = 0;
        return 0;
    }

    std::uint32_t nPoints = 0;
    unsigned nLine = 1;
    for (const char* p = szText; nPoints < nLines; ++nLine) {
        float fX = 0, fY = 0;
        unsigned nLost = 0;
        if (ReadPointLine(p, bWithX, &fX, &fY, &nLost)) {
            if (pfX) pfX[nPoints] = fX;
            pfY[nPoints++] = fY;
            for (unsigned i = 0; pLost && i < nLost; ++i) pLost->Note(nLine);
        }
        const char* pNext = std::strchr(p, '\n');
        if (!pNext) break;
        p = pNext + 1;
    }
    if (nPoints == 0) {
        delete[] pfX;
        delete[] pfY;
        return 0;
    }
    *ppfX = pfX;
    *ppfY = pfY;
    return nPoints;
}
