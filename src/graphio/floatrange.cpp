// Values a graph point cannot hold.
#include "graphio/floatrange.h"

#include <cmath>

namespace {

// A digit other than 0 in the mantissa written at p (decimal or "0x" hex).
unsigned NonZeroMantissa(const char* p)
{
    unsigned bHex = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        bHex = 1;
        p += 2;
    }
    for (;; ++p) {
        const char c = *p;
        if (c == '.') continue;
        const unsigned bDigit = (c >= '0' && c <= '9') ||
                                (bHex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!bDigit) return 0;
        if (c != '0') return 1;
    }
}

}  // namespace

unsigned LostInFloat(const char* pText, float f)
{
    if (!pText || std::isnan(f)) return 0;
    const char* p = pText;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (std::isinf(f)) return *p != 'i' && *p != 'I';
    return f == 0 && NonZeroMantissa(p);
}

unsigned LostInFloat(double d)
{
    if (!std::isfinite(d) || d == 0) return 0;
    const float f = (float)d;
    return std::isinf(f) || f == 0;
}
