// Arithmetic: + - * / % 1/x y^x.
#include <cmath>
#include "engine/vantel.h"

// The clamped result replaces X and the old Z moves into Y: with Y=7 and X=2, OpSub leaves 5 in X.
unsigned cVantel::Binary(const char* szMnemonic, double (*pfn)(double dY, double dX))
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    SetLastX();
    // Must be computed before DropStack, which overwrites m_dY with m_dZ.
    double d = ClampResult(pfn(m_dY, m_dX));
    DropStack();
    m_dX = d;
    return Finish();
}

unsigned cVantel::OpAdd(unsigned)
{
    return Binary("+", [](double y, double x) { return y + x; });
}

unsigned cVantel::OpSub(unsigned)
{
    return Binary("-", [](double y, double x) { return y - x; });
}

unsigned cVantel::OpMul(unsigned)
{
    return Binary("*", [](double y, double x) { return y * x; });
}

unsigned cVantel::OpDiv(unsigned)
{
    unsigned r;
    // Comes before the test of X, so a division can be checked or recorded while X happens to be
    // 0.
    if (NotExecuting("/", "/", r)) return r;
    if (m_dX == 0) return FailWith("Error: divide by 0");
    return Binary("/", [](double y, double x) { return y / x; });
}

unsigned cVantel::OpPow(unsigned)
{
    unsigned r;
    if (NotExecuting("y^x", "y^x", r)) return r;
    // Refuses 0 to a power of 0 or less, and a negative base with a fractional exponent, such as
    // -8 to 0.5.
    if ((m_dX <= 0 && m_dY == 0) || (m_dY < 0 && m_dX != std::trunc(m_dX)))
        return FailWith("Error: impossible");
    return Binary("y^x", [](double y, double x) { return std::pow(y, x); });
}

unsigned cVantel::OpPercent(unsigned)
{
    unsigned r;
    // The recorded text is used as a format, hence the doubled percent sign.
    if (NotExecuting("%", "%%", r)) return r;
    SetLastX();
    // The stack does not drop: Y=200 and X=15 give X=30 with 200 still in Y.
    m_dX = ClampResult(m_dY * m_dX * 0.01);
    return Finish();
}

unsigned cVantel::OpRecip(unsigned)
{
    unsigned r;
    if (NotExecuting("1/x", "1/x", r)) return r;
    if (m_dX == 0) return FailWith("Error: divide by 0");
    SetLastX();
    m_dX = ClampResult(1.0 / m_dX);
    return Finish();
}
