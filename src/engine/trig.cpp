// Angles: sin, cos, tan, their inverses and the polar conversions.
#include <cmath>
#include "engine/vantel.h"
#include "wintk/textcopy.h"

namespace {

// A conversion at the origin changes nothing and lets number entry go on,
// but the display shows X's text again: a single step had put the program
// line there.
unsigned ShowXUnchanged(cVantel& c)
{
    c.FormatHeldTexts();
    CopyCut(c.m_szDisplay, sizeof c.m_szDisplay, c.m_szX);
    return 1;
}

}  // namespace

unsigned cVantel::TrigIn(const char* szMnemonic, double (*pfn)(double))
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    SetLastX();
    // The sine of an angle near 1e-99 degrees falls below the range, where
    // no display text can show it: it becomes 0 as every other underflow.
    m_dX = ClampResult(pfn(ToRadians(m_dX)));
    return Finish();
}

unsigned cVantel::TrigOut(const char* szMnemonic, double (*pfn)(double), unsigned bCheckRange)
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    if (bCheckRange && (m_dX > 1 || m_dX < -1)) return FailWith("Error: impossible");
    SetLastX();
    m_dX = FromRadians(pfn(m_dX));
    return Finish();
}

unsigned cVantel::OpSin(unsigned)
{
    return TrigIn("sin", [](double t) { return std::sin(t); });
}

unsigned cVantel::OpCos(unsigned)
{
    return TrigIn("cos", [](double t) { return std::cos(t); });
}

unsigned cVantel::OpTan(unsigned)
{
    unsigned r;
    if (NotExecuting("tan", "tan", r)) return r;
    SetLastX();
    m_dX = ClampResult(std::tan(ToRadians(m_dX)));
    return Finish();
}

unsigned cVantel::OpAsin(unsigned)
{
    return TrigOut("sin^-1", [](double x) { return std::asin(x); }, 1);
}

unsigned cVantel::OpAcos(unsigned)
{
    return TrigOut("cos^-1", [](double x) { return std::acos(x); }, 1);
}

unsigned cVantel::OpAtan(unsigned)
{
    return TrigOut("tan^-1", [](double x) { return std::atan(x); }, 0);
}

unsigned cVantel::OpToRect(unsigned)
{
    unsigned r;
    if (NotExecuting("->R", "->R", r)) return r;
    SetLastX();
    if (m_dX == 0 && m_dY == 0) return ShowXUnchanged(*this);
    double dR = m_dX, dT = ToRadians(m_dY);
    m_dY = ClampResult(dR * std::sin(dT));
    m_dX = ClampResult(dR * std::cos(dT));
    return Finish(1, 1);
}

unsigned cVantel::OpToPolar(unsigned)
{
    unsigned r;
    if (NotExecuting("->P", "->P", r)) return r;
    SetLastX();
    if (m_dX == 0 && m_dY == 0) return ShowXUnchanged(*this);
    double x = m_dX, y = m_dY;
    m_dX = ClampResult(std::sqrt(y * y + x * x));
    m_dY = ClampResult(FromRadians(std::atan2(y, x)));
    return Finish(1, 1);
}
