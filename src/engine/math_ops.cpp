// One-number functions: sqrt, x^2, logarithms, powers, INT, FRAC, ABS and
// the hours-minutes-seconds conversions.
#include <cmath>
#include "engine/vantel.h"

// NotExecuting takes the validation and program-mode paths, so only an execution reaches pfn.
// Handlers pass bClamp as 1 where the result could leave the calculator's range.
unsigned cVantel::Unary(const char* szMnemonic, double (*pfn)(double), unsigned bClamp)
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    // LASTx has to take X before the result overwrites it. Handlers that refuse an argument do so
    // before calling Unary, so LASTx then keeps its old value.
    SetLastX();
    double d = pfn(m_dX);
    m_dX = bClamp ? ClampResult(d) : d;
    return Finish();
}

unsigned cVantel::OpSqrt(unsigned)
{
    unsigned r;
    // Asked before the sign test, because sqrt must be recordable and checkable whatever X holds.
    if (NotExecuting("sqrt", "sqrt", r)) return r;
    if (m_dX < 0) return FailWith("Error: sqrt of x < 0");
    return Unary("sqrt", [](double x) { return std::sqrt(x); }, 0);
}

unsigned cVantel::OpSquare(unsigned)
{
    return Unary("x^2", [](double x) { return x * x; }, 1);
}

unsigned cVantel::OpLn(unsigned)
{
    unsigned r;
    if (NotExecuting("ln", "ln", r)) return r;
    // Zero is refused too, since its logarithm is minus infinity.
    if (m_dX <= 0) return FailWith("Error: ln of x <= 0");
    return Unary("ln", [](double x) { return std::log(x); }, 1);
}

unsigned cVantel::OpLog(unsigned)
{
    unsigned r;
    if (NotExecuting("log", "log", r)) return r;
    if (m_dX <= 0) return FailWith("Error: log of x <= 0");
    return Unary("log", [](double x) { return std::log10(x); }, 1);
}

unsigned cVantel::OpExp(unsigned)
{
    return Unary("e^x", [](double x) { return std::exp(x); }, 1);
}

unsigned cVantel::OpPow10(unsigned)
{
    // 100 gives 1e+100, clamped to 9.999999999e+99; -100 gives 1e-100, which becomes 0.
    return Unary("10^x", [](double x) { return std::pow(10.0, x); }, 1);
}

unsigned cVantel::OpInt(unsigned)
{
    return Unary("INT", [](double x) { return std::trunc(x); }, 0);
}

unsigned cVantel::OpFrac(unsigned)
{
    // Truncation goes toward zero, so the sign stays: -3.75 gives -0.75.
    return Unary("FRAC", [](double x) { return x - std::trunc(x); }, 0);
}

unsigned cVantel::OpAbs(unsigned)
{
    return Unary("ABS", [](double x) { return std::fabs(x); }, 0);
}

unsigned cVantel::OpToHms(unsigned)
{
    return Unary("->H.MS",
                 [](double x) {
                     // Splits the magnitude and restores the sign last. For 1.5125, h is 1, mf
                     // 30.75, m 30 and s 45, packed as 1.3045.
                     double a = std::fabs(x);
                     // The guard keeps 1.9999999999999 minutes from reading as 1.
                     double h = std::floor(a + 1e-11);
                     double mf = (a - h) * 60;
                     double m = std::floor(mf + 1e-11);
                     double s = (mf - m) * 60;
                     double d = h + m * 0.01 + s * 0.0001;
                     return x < 0 ? -d : d;
                 },
                 1);
}

unsigned cVantel::OpToH(unsigned)
{
    return Unary("->H",
                 [](double x) {
                     double a = std::fabs(x);
                     double h = std::floor(a + 1e-11);
                     // The reverse split: 1.3045 gives m 30 and s 45, so d is 1 + 0.5 + 0.0125 =
                     // 1.5125.
                     double mf = (a - h) * 100;
                     double m = std::floor(mf + 1e-11);
                     double s = (mf - m) * 100;
                     double d = h + m * 0.016666666666666666 + s * 0.0002777777777777778;
                     return x < 0 ? -d : d;
                 },
                 1);
}
