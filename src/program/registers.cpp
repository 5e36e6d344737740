// Store, recall and register arithmetic, direct and through i; DSZ, ISZ
// and the clearing instructions.
#include <cmath>
#include <cstdio>
#include "engine/vantel.h"

// Registers 0 to 9 are recorded under their own number and higher ones in the point form with 10
// taken off, so STO to register 13 is recorded as "STO .3". The doubled percent sign survives the
// first formatting as %u, which is left for the register number.
unsigned cVantel::RecordRegister(const char* szMnemonic, unsigned nReg)
{
    char szFmt[12];
    if (nReg <= 9) {
        std::snprintf(szFmt, sizeof szFmt, "%s %%u", szMnemonic);
        return RecordInstruction(szFmt, nReg);
    }
    std::snprintf(szFmt, sizeof szFmt, "%s .%%u", szMnemonic);
    return RecordInstruction(szFmt, nReg - 10);
}

namespace {
// Register k after the operation; nOp is one of = + - * /.
double Combine(char nOp, double dReg, double dX)
{
    // The register is the left operand: with 10 in the register and 4 in X, '-' gives 6 and '/'
    // gives 2.5. '=' falls to the default and stores X unclamped.
    switch (nOp) {
    case '+': return cVantel::ClampResult(dReg + dX);
    case '-': return cVantel::ClampResult(dReg - dX);
    case '*': return cVantel::ClampResult(dReg * dX);
    case '/': return cVantel::ClampResult(dReg / dX);
    default: return dX;
    }
}
}  // namespace

unsigned cVantel::StoreOp(const char* szMnemonic, char nOp, unsigned nReg)
{
    // Order matters: a check run must neither record nor store, and recording must come before the
    // arithmetic so that it leaves the registers alone.
    if (m_bCheckOnly) return CheckRegOperand(szMnemonic, nReg);
    // Direct operands reach 20 (.10). A larger one is reported and replaced by 0, which keeps the
    // array index below in range.
    if (nReg > 20) {
        InternalError(102);
        nReg = 0;
    }
    if (m_bProgMode) return RecordRegister(szMnemonic, nReg);
    // Tested only on execution, so STO/ can be recorded while X is 0.
    if (nOp == '/' && m_dX == 0) return FailWith("Error: divide by 0");
    m_adReg[nReg] = Combine(nOp, m_adReg[nReg], m_dX);
    // Must follow the assignment, because the listing formats the register's current value.
    RewriteRegLine(nReg);
    HighlightRegLines(nReg, 1);
    return Finish();
}

unsigned cVantel::StoreOpIndirect(const char* szMnemonic, char nOp)
{
    unsigned r;
    // When this is true, r already holds the answer to return.
    if (NotExecuting(szMnemonic, szMnemonic, r)) return r;
    // A zero divisor is reported before the index is looked at.
    if (nOp == '/' && m_dX == 0) return FailWith("Error: divide by 0");
    int j = IndirectRegister();
    // A negative index ends the instruction before a register or a listing line is touched.
    if (j < 0) return 0;
    m_adReg[j] = Combine(nOp, m_adReg[j], m_dX);
    RewriteRegLine((unsigned)j);
    HighlightRegLines((unsigned)j, 1);
    return Finish();
}

unsigned cVantel::OpSto(unsigned n) { return StoreOp("STO", '=', n); }
unsigned cVantel::OpStoAdd(unsigned n) { return StoreOp("STO+", '+', n); }
unsigned cVantel::OpStoSub(unsigned n) { return StoreOp("STO-", '-', n); }
unsigned cVantel::OpStoMul(unsigned n) { return StoreOp("STO*", '*', n); }
unsigned cVantel::OpStoDiv(unsigned n) { return StoreOp("STO/", '/', n); }
unsigned cVantel::OpStoI(unsigned) { return StoreOpIndirect("STO i", '='); }
unsigned cVantel::OpStoAddI(unsigned) { return StoreOpIndirect("STO+ i", '+'); }
unsigned cVantel::OpStoSubI(unsigned) { return StoreOpIndirect("STO- i", '-'); }
unsigned cVantel::OpStoMulI(unsigned) { return StoreOpIndirect("STO* i", '*'); }
unsigned cVantel::OpStoDivI(unsigned) { return StoreOpIndirect("STO/ i", '/'); }

unsigned cVantel::OpRcl(unsigned n)
{
    if (m_bCheckOnly) return CheckRegOperand("RCL", n);
    if (n > 20) {
        InternalError(102);
        n = 0;
    }
    if (m_bProgMode) return RecordRegister("RCL", n);
    // The lift has to come while X still holds its old value, since the next line overwrites it.
    if (m_bStackLift) LiftStack();
    m_dX = m_adReg[n];
    return Finish();
}

unsigned cVantel::OpRclI(unsigned)
{
    unsigned r;
    if (NotExecuting("RCL i", "RCL i", r)) return r;
    int j = IndirectRegister();
    if (j < 0) return 0;
    m_dX = m_adReg[j];
    return Finish();
}

void cVantel::SkipLine()
{
    m_nCurLine = m_nCurLine + 1 >= PROG_LINES ? 1 : m_nCurLine + 1;
    HighlightProgLine(m_nCurLine);
}

static unsigned CountStep(cVantel& rCalc, const char* szMnemonic, double dStep)
{
    unsigned r;
    if (rCalc.NotExecuting(szMnemonic, szMnemonic, r)) return r;
    rCalc.m_adReg[0] = cVantel::ClampResult(rCalc.m_adReg[0] + dStep);
    rCalc.RewriteRegLine(0);
    rCalc.HighlightRegLines(0, 1);
    // Only the whole part counts, whatever the sign. DSZ on 1.5 leaves 0.5 and skips a line; DSZ
    // on 2 leaves 1 and does not.
    if (std::trunc(std::fabs(rCalc.m_adReg[0])) == 0) rCalc.SkipLine();
    return rCalc.Finish();
}

unsigned cVantel::OpDsz(unsigned) { return CountStep(*this, "DSZ", -1.0); }
unsigned cVantel::OpIsz(unsigned) { return CountStep(*this, "ISZ", 1.0); }

unsigned cVantel::OpClearReg(unsigned)
{
    unsigned r;
    if (NotExecuting("ClearREG", "ClearREG", r)) return r;
    for (unsigned k = 0; k < REG_COUNT; k++) {
        m_adReg[k] = 0.0;
        RewriteRegLine(k);
    }
    // One highlight for the whole bank, after every line has its new text.
    HighlightRegLines(0, REG_COUNT);
    return Finish();
}

unsigned cVantel::OpClearSum(unsigned)
{
    unsigned r;
    if (NotExecuting("ClearSum", "ClearSum", r)) return r;
    // The loop and the count of 6 below both rely on the six sums lying in consecutive registers.
    for (unsigned k = STAT_N; k <= STAT_SUMXY; k++) {
        m_adReg[k] = 0.0;
        RewriteRegLine(k);
    }
    HighlightRegLines(STAT_N, 6);
    return Finish();
}
