// Stack instructions: ENTER, x<>y, Rolldown, CLX, CHS, LASTx, pi.
#include <cstdlib>
#include <cstring>
#include "engine/c_numeric.h"
#include "engine/vantel.h"

unsigned cVantel::OpEnter(unsigned)
{
    unsigned r;
    if (NotExecuting("ENTER", "ENTER", r)) return r;
    LiftStack();
    // The next number keyed overwrites the copy in X.
    return Finish(0);
}

unsigned cVantel::OpSwapXY(unsigned)
{
    unsigned r;
    if (NotExecuting("x<>y", "x<>y", r)) return r;
    FormatNumber(m_dX, m_szX);
    double d = m_dX;
    m_dX = m_dY;
    m_dY = d;
    char sz[18];
    std::memcpy(sz, m_szX, sizeof sz);
    std::memcpy(m_szX, m_szY, sizeof sz);
    std::memcpy(m_szY, sz, sizeof sz);
    return Finish();
}

unsigned cVantel::OpRollDown(unsigned)
{
    unsigned r;
    if (NotExecuting("Rolldown", "Rolldown", r)) return r;
    FormatNumber(m_dX, m_szX);
    double d = m_dX;
    char sz[18];
    std::memcpy(sz, m_szX, sizeof sz);
    m_dX = m_dY;
    std::memcpy(m_szX, m_szY, sizeof sz);
    DropStack();
    m_dT = d;
    std::memcpy(m_szT, sz, sizeof sz);
    return Finish();
}

unsigned cVantel::OpClx(unsigned)
{
    unsigned r;
    if (NotExecuting("CLX", "CLX", r)) return r;
    m_dX = 0.0;
    return Finish(0);
}

unsigned cVantel::OpLastX(unsigned)
{
    unsigned r;
    if (NotExecuting("LASTx", "LASTx", r)) return r;
    if (m_bStackLift) LiftStack();
    m_dX = m_dLastX;
    return Finish();
}

unsigned cVantel::OpPi(unsigned)
{
    unsigned r;
    if (NotExecuting("pi", "pi", r)) return r;
    if (m_bStackLift) LiftStack();
    m_dX = 3.141592653589793;
    return Finish();
}

unsigned cVantel::OpChs(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("CHS");
    unsigned bKeying = m_szMantissa[0] != 0;
    if (m_bProgMode && !bKeying) return RecordInstruction("CHS");
    if (!bKeying) {
        // No clamp: CHS of 0 stores a negative zero.
        m_dX = -m_dX;
        FormatNumber(m_dX, m_szX);
        m_bDisplayHeld = 0;
        std::strcpy(m_szDisplay, m_szX);
        return 1;
    }
    cCNumeric cNumeric;
    if (m_szExponent[0]) {
        char& rSign = m_szExponent[1];
        if (rSign == '+')
            rSign = '-';
        else if (rSign == '-')
            rSign = '+';
        else
            InternalError(105);
    } else if (std::strtod(m_szMantissa, nullptr) != 0.0) {
        char& rSign = m_szMantissa[0];
        if (rSign == '+')
            rSign = '-';
        else if (rSign == '-')
            rSign = '+';
        else
            InternalError(104);
    }
    char szEntry[18];
    ComposeEntry(szEntry);
    double dValue = std::strtod(szEntry, nullptr);
    // Flipping the exponent sign can leave the range (50e-99 becomes 5e+100):
    // such an entry is clamped and ended as keyed digits would be. Without an
    // exponent ten digits stay in range.
    const char* szClamp = EntryClamp(dValue);
    if (m_bProgMode) return ReplaceNumberLine(szClamp ? szClamp : szEntry);
    return ShowEntryInX(szEntry, dValue, szClamp);
}
