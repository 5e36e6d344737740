// Statistics on the sums in registers .0 to .5: Sum+, Sum-, Mean, StdDev,
// LR and RCLSum+.
#include <cmath>
#include "engine/vantel.h"

// Adds or removes one (X, Y) pair. For X = 2 and Y = 10, Sum+ adds 1, 2, 4, 10, 100 and 20 to the
// six sums, and Sum- takes the same amounts away.
unsigned cVantel::SumStep(const char* szMnemonic, double dSign)
{
    unsigned r;
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    // Must come before X is replaced by the count further down.
    SetLastX();
    double x = m_dX, y = m_dY;
    m_adReg[STAT_N] += dSign;
    m_adReg[STAT_SUMX] += dSign * x;
    m_adReg[STAT_SUMX2] += dSign * (x * x);
    m_adReg[STAT_SUMY] += dSign * y;
    m_adReg[STAT_SUMY2] += dSign * (y * y);
    m_adReg[STAT_SUMXY] += dSign * (x * y);
    for (unsigned k = STAT_N; k <= STAT_SUMXY; k++) {
        // Clamped before the line is rewritten, so the listing shows the value that is stored.
        m_adReg[k] = ClampResult(m_adReg[k]);
        RewriteRegLine(k);
    }
    HighlightRegLines(STAT_N, 6);
    m_dX = m_adReg[STAT_N];
    // The next number keyed replaces the count.
    return Finish(0);
}

unsigned cVantel::OpSumPlus(unsigned) { return SumStep("Sum+", 1.0); }
unsigned cVantel::OpSumMinus(unsigned) { return SumStep("Sum-", -1.0); }

unsigned cVantel::OpMean(unsigned)
{
    unsigned r;
    if (NotExecuting("Mean", "Mean", r)) return r;
    double n = m_adReg[STAT_N];
    // Tested before LASTx, X and Y are set, so an error leaves them as they were.
    if (n == 0) return FailWith("Error: npts = 0");
    SetLastX();
    double a = 1.0 / n;
    m_dX = ClampResult(a * m_adReg[STAT_SUMX]);
    m_dY = ClampResult(a * m_adReg[STAT_SUMY]);
    return Finish(1, 1);
}

unsigned cVantel::OpStdDev(unsigned)
{
    unsigned r;
    if (NotExecuting("StdDev", "StdDev", r)) return r;
    double n = m_adReg[STAT_N];
    // The divisor is n - 1, so a single point has no deviation; counts of zero or less are refused
    // as well.
    if (n <= 1) return FailWith("Error: npts <= 1");
    SetLastX();
    double a = 1.0 / n, b = 1.0 / (n - 1);
    double sx = m_adReg[STAT_SUMX], sy = m_adReg[STAT_SUMY];
    // For x = 1, 2, 3 the sums are 6 and 14, so this gives (14 - 36 / 3) / 2 = 1.
    double dVarX = (m_adReg[STAT_SUMX2] - a * sx * sx) * b;
    double dVarY = (m_adReg[STAT_SUMY2] - a * sy * sy) * b;
    // Identical values can leave a radicand just below zero after rounding;
    // their spread is zero, not not-a-number.
    if (dVarX < 0) dVarX = 0;
    if (dVarY < 0) dVarY = 0;
    m_dX = ClampResult(std::sqrt(dVarX));
    m_dY = ClampResult(std::sqrt(dVarY));
    return Finish(1, 1);
}

unsigned cVantel::OpLR(unsigned)
{
    unsigned r;
    if (NotExecuting("LR", "LR", r)) return r;
    double n = m_adReg[STAT_N];
    double sx = m_adReg[STAT_SUMX], sx2 = m_adReg[STAT_SUMX2];
    double sy = m_adReg[STAT_SUMY], sxy = m_adReg[STAT_SUMXY];
    // Comes before the next test, which empty sums would also meet, with the wrong message.
    if (n == 0) return FailWith("Error: npts = 0");
    // The slope's divisor would be zero, as with a single point or when all x are equal.
    if (sx * sx == sx2 * n) return FailWith("Error: bad summation");
    SetLastX();
    // Least-squares line, slope to X and intercept to Y. Points (1, 3) and (2, 5) give m = (26 -
    // 24) / (10 - 9) = 2 and b = (8 - 6) / 2 = 1.
    double m = (sxy * n - sx * sy) / (sx2 * n - sx * sx);
    double b = (sy - m * sx) / n;
    m_dX = ClampResult(m);
    m_dY = ClampResult(b);
    return Finish(1, 1);
}

unsigned cVantel::OpRclSum(unsigned)
{
    unsigned r;
    if (NotExecuting("RCLSum+", "RCLSum+", r)) return r;
    // No count test is needed, as nothing is divided.
    SetLastX();
    m_dX = m_adReg[STAT_SUMX];
    m_dY = m_adReg[STAT_SUMY];
    return Finish(1, 1);
}
