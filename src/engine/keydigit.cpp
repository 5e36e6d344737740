// A digit key on the normal path: the operand of the pending prefix (a
// display digit, label, register or program line), or else a digit of the
// number being keyed.
#include <cstdio>
#include <cstring>

#include "engine/keystates.h"
#include "engine/vantel.h"

using namespace keystates;

namespace {

typedef unsigned (cVantel::*tOp)(unsigned);

struct sDigitPrefix {
    const char* szPrefix;
    const char* szLastOp;   // format of the last-op text, with the digit
    tOp pfn;
    unsigned nRegBase;      // added to the digit: 10 for registers .0-.9
};

// Prefixes a single digit completes.
const sDigitPrefix g_aDigitOperand[] = {
    {WANT_LBL, "LBL %u", &cVantel::OpLbl, 0},
    {WANT_FIX, "FIX %u", &cVantel::OpFix, 0},
    {WANT_SCI, "SCI %u", &cVantel::OpSci, 0},
    {WANT_ENG, "ENG %u", &cVantel::OpEng, 0},
    {WANT_GSB, "GSB %u", &cVantel::OpGsb, 0},
};

// Register prefixes, longest first: "STO + . " before "STO + " before "STO ".
const sDigitPrefix g_aRegisterOperand[] = {
    {"STO - . ", "STO- .%u", &cVantel::OpStoSub, 10},
    {"STO + . ", "STO+ .%u", &cVantel::OpStoAdd, 10},
    {"STO * . ", "STO* .%u", &cVantel::OpStoMul, 10},
    {"STO / . ", "STO/ .%u", &cVantel::OpStoDiv, 10},
    {"STO - ", "STO- %u", &cVantel::OpStoSub, 0},
    {"STO + ", "STO+ %u", &cVantel::OpStoAdd, 0},
    {"STO * ", "STO* %u", &cVantel::OpStoMul, 0},
    {"STO / ", "STO/ %u", &cVantel::OpStoDiv, 0},
    {WANT_STO_DOT, "STO .%u", &cVantel::OpSto, 10},
    {WANT_RCL_DOT, "RCL .%u", &cVantel::OpRcl, 10},
    {WANT_STO, "STO %u", &cVantel::OpSto, 0},
    {WANT_RCL, "RCL %u", &cVantel::OpRcl, 0},
};

// The first digit of a program line after "GTO . ", or -1 when none waits.
int PendingLineDigit(const char* sz)
{
    const std::size_t nLen = std::strlen(sz), nPrefix = std::strlen(WANT_LINE);
    if (nLen < nPrefix + 1 || std::strncmp(sz + nLen - nPrefix - 1, WANT_LINE, nPrefix) != 0) return -1;
    const char c = sz[nLen - 1];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

unsigned cVantel::CompleteWithDigit(unsigned nDigit)
{
    if (nDigit > 9) {
        InternalError(113);
        nDigit %= 10;
    }
    const char* sz = m_szKeystrokes;

    for (const sDigitPrefix& r : g_aDigitOperand)
        if (EndsWith(sz, r.szPrefix)) return CompleteOp(r.szLastOp, nDigit, r.pfn, nDigit);

    // GTO . d d: a program line.
    const int nFirst = PendingLineDigit(sz);
    if (nFirst >= 0) {
        const unsigned nLine = 10 * (unsigned)nFirst + nDigit;
        std::snprintf(m_szLastOp, sizeof m_szLastOp, "GTO.%u", nLine);
        m_szKeystrokes[0] = 0;
        return GotoLine(nLine);
    }
    if (EndsWith(sz, WANT_LINE)) {
        const std::size_t nLen = std::strlen(sz);
        if (nLen + 1 < sizeof m_szKeystrokes) {
            m_szKeystrokes[nLen] = (char)('0' + nDigit);
            m_szKeystrokes[nLen + 1] = 0;
        }
        return 1;
    }
    if (EndsWith(sz, WANT_GTO)) return CompleteOp("GTO %u", nDigit, &cVantel::OpGto, nDigit);

    for (const sDigitPrefix& r : g_aRegisterOperand)
        if (EndsWith(sz, r.szPrefix)) return CompleteOp(r.szLastOp, nDigit, r.pfn, nDigit + r.nRegBase);

    m_szKeystrokes[0] = 0;
    return EnterChar((char)('0' + nDigit));
}

unsigned cVantel::CompleteOp(const char* szLastOpFormat, unsigned nDigit,
                             unsigned (cVantel::*pfnOp)(unsigned), unsigned nOperand)
{
    std::snprintf(m_szLastOp, sizeof m_szLastOp, szLastOpFormat, nDigit);
    m_szKeystrokes[0] = 0;
    return (this->*pfnOp)(nOperand);
}
