// The per-key rules of a press on the normal path. A press either changes
// the pending sequence (a shift or a prefix), moves a switch, starts a key
// that acts on its release, completes a sequence with its operand, or runs
// the key's plain or shifted function.
#include <cstdio>
#include <cstring>

#include "engine/keynumbers.h"
#include "engine/keystates.h"
#include "engine/vantel.h"
#include "wintk/textcopy.h"

using namespace keystates;

namespace {

typedef unsigned (cVantel::*tOp)(unsigned);

struct sKeyOp {
    const char* szLastOp;   // also the mnemonic
    tOp pfn;                // null: the key's own rule, not an instruction
};

// The functions of a key: unshifted, after f, after g.
struct sKeyFunctions {
    unsigned nKey;
    sKeyOp plain, f, g;
};

const sKeyFunctions g_aKeyFunctions[] = {
    {K_GSB, {nullptr, nullptr}, {nullptr, nullptr}, {"RTN", &cVantel::OpRtn}},
    {K_XY, {"x<>y", &cVantel::OpSwapXY}, {"Mean", &cVantel::OpMean}, {"%", &cVantel::OpPercent}},
    {K_RDN, {"Rolldown", &cVantel::OpRollDown}, {"StdDev", &cVantel::OpStdDev}, {"RCL i", &cVantel::OpRclI}},
    {K_STO, {nullptr, nullptr}, {"LR", &cVantel::OpLR}, {"DSZ", &cVantel::OpDsz}},
    {K_RCL, {nullptr, nullptr}, {"ClearG", &cVantel::OpClearG}, {"ISZ", &cVantel::OpIsz}},
    {K_SUM, {"Sum+", &cVantel::OpSumPlus}, {"Sum-", &cVantel::OpSumMinus}, {nullptr, nullptr}},
    {K_ENTER, {"ENTER", &cVantel::OpEnter}, {nullptr, nullptr}, {nullptr, nullptr}},
    {K_CHS, {"CHS", &cVantel::OpChs}, {nullptr, nullptr}, {"GRD", &cVantel::OpGrd}},
    {K_EEX, {nullptr, nullptr}, {"ClearREG", &cVantel::OpClearReg}, {"RAD", &cVantel::OpRad}},
    {K_CLX, {"CLX", &cVantel::OpClx}, {"ClearSum", &cVantel::OpClearSum}, {"DEG", &cVantel::OpDeg}},
    {K_MINUS, {"-", &cVantel::OpSub}, {"x<=y", &cVantel::OpTestLE}, {"x<0", &cVantel::OpTestLT0}},
    {K_PLUS, {"+", &cVantel::OpAdd}, {"x>y", &cVantel::OpTestGT}, {"x>0", &cVantel::OpTestGT0}},
    {K_TIMES, {"*", &cVantel::OpMul}, {"x!=y", &cVantel::OpTestNE}, {"x!=0", &cVantel::OpTestNE0}},
    {K_DIV, {"/", &cVantel::OpDiv}, {"x=y", &cVantel::OpTestEQ}, {"x=0", &cVantel::OpTestEQ0}},
    {K_7, {nullptr, nullptr}, {"ln", &cVantel::OpLn}, {"e^x", &cVantel::OpExp}},
    {K_8, {nullptr, nullptr}, {"log", &cVantel::OpLog}, {"10^x", &cVantel::OpPow10}},
    {K_9, {nullptr, nullptr}, {"->R", &cVantel::OpToRect}, {"->P", &cVantel::OpToPolar}},
    {K_4, {nullptr, nullptr}, {"sin", &cVantel::OpSin}, {"sin^-1", &cVantel::OpAsin}},
    {K_5, {nullptr, nullptr}, {"cos", &cVantel::OpCos}, {"cos^-1", &cVantel::OpAcos}},
    {K_6, {nullptr, nullptr}, {"tan", &cVantel::OpTan}, {"tan^-1", &cVantel::OpAtan}},
    {K_1, {nullptr, nullptr}, {"INT", &cVantel::OpInt}, {"FRAC", &cVantel::OpFrac}},
    {K_2, {nullptr, nullptr}, {"sqrt", &cVantel::OpSqrt}, {"x^2", &cVantel::OpSquare}},
    {K_3, {nullptr, nullptr}, {"y^x", &cVantel::OpPow}, {"ABS", &cVantel::OpAbs}},
    {K_0, {nullptr, nullptr}, {"SumG", &cVantel::OpSumG}, {"SetG", &cVantel::OpSetG}},
    {K_POINT, {nullptr, nullptr}, {"LASTx", &cVantel::OpLastX}, {"pi", &cVantel::OpPi}},
};

// The digit keys.
struct sDigitKey {
    unsigned nKey, nDigit;
};
const sDigitKey g_aDigitKeys[] = {
    {K_0, 0}, {K_1, 1}, {K_2, 2}, {K_3, 3}, {K_4, 4},
    {K_5, 5}, {K_6, 6}, {K_7, 7}, {K_8, 8}, {K_9, 9},
};

// The register arithmetic after STO: its key, the prefix the key makes after
// "STO ", and its indirect form (the i key completes it, also after g).
struct sStoArith {
    unsigned nKey;
    const char* szPrefix;
    const char* szLastOpI;
    tOp pfnI;
};
const sStoArith g_aStoArith[] = {
    {K_PLUS, "STO + ", "STO+ i", &cVantel::OpStoAddI},
    {K_MINUS, "STO - ", "STO- i", &cVantel::OpStoSubI},
    {K_TIMES, "STO * ", "STO* i", &cVantel::OpStoMulI},
    {K_DIV, "STO / ", "STO/ i", &cVantel::OpStoDivI},
};

// The other sequences that the i key (R-down) completes, also after g.
struct sIndirect {
    const char* szPrefix;
    const char* szLastOp;
    tOp pfn;
};
const sIndirect g_aIndirect[] = {
    {WANT_GSB, "GSB i", &cVantel::OpGsbI},
    {WANT_GTO, "GTO i", &cVantel::OpGtoI},
    {WANT_STO, "STO i", &cVantel::OpStoI},
    {WANT_RCL, "RCL i", &cVantel::OpRclI},
};

const sKeyFunctions* FindFunctions(unsigned nKey)
{
    for (const sKeyFunctions& r : g_aKeyFunctions)
        if (r.nKey == nKey) return &r;
    return nullptr;
}

// "STO + " and the like when sz ends with one of them followed by szTail.
const sStoArith* StoArithBefore(const char* sz, const char* szTail)
{
    char szText[16];
    for (const sStoArith& r : g_aStoArith) {
        std::snprintf(szText, sizeof szText, "%s%s", r.szPrefix, szTail);
        if (EndsWith(sz, szText)) return &r;
    }
    return nullptr;
}

}  // namespace

// Runs an operation as a completed sequence: last-op text, prefix emptied.
unsigned cVantel::RunKeyOp(const char* szLastOp, unsigned (cVantel::*pfnOp)(unsigned))
{
    CopyCut(m_szLastOp, sizeof m_szLastOp, szLastOp);
    m_szKeystrokes[0] = 0;
    return (this->*pfnOp)(0);
}

// Returns 1 when an operation was called, with its result in rnResult.
unsigned cVantel::DispatchPress(unsigned nKey, unsigned& rnResult)
{
    if (PressChangesPrefix(nKey)) return 0;
    if (nKey == SW_STACK || nKey == SW_PRGM) {
        PressSwitch(nKey);
        return 0;
    }
    if (PressHeldKey(nKey, rnResult)) return 1;
    if (PressCompletesOperand(nKey, rnResult)) return 1;
    return PressRunsFunction(nKey, rnResult);
}

// Shifts and prefixes: the key only builds (or cancels) the pending
// sequence. Returns 1 when it did.
unsigned cVantel::PressChangesPrefix(unsigned nKey)
{
    const char* sz = m_szKeystrokes;
    const unsigned bF = EndsWith(sz, SHIFT_F);
    const unsigned bG = EndsWith(sz, SHIFT_G);
    const unsigned bShifted = bF || bG;
    char szText[16];

    switch (nKey) {
    case K_F:
        SetKeystrokes(SHIFT_F);
        return 1;
    case K_G:
        // g inside a sequence waits for the i that completes it.
        if (const sStoArith* p = StoArithBefore(sz, "")) {
            std::snprintf(szText, sizeof szText, "%s%s", p->szPrefix, SHIFT_G);
            SetKeystrokes(szText);
            return 1;
        }
        for (const char* szPrefix : {WANT_STO, WANT_RCL, WANT_GSB, WANT_GTO}) {
            if (EndsWith(sz, szPrefix)) {
                std::snprintf(szText, sizeof szText, "%s%s", szPrefix, SHIFT_G);
                SetKeystrokes(szText);
                return 1;
            }
        }
        SetKeystrokes(SHIFT_G);
        return 1;
    case K_SST:
        if (!bF) return 0;
        SetKeystrokes(WANT_FIX);
        return 1;
    case K_GSB:
        if (bG) return 0;
        SetKeystrokes(bF ? WANT_SCI : WANT_GSB);
        return 1;
    case K_GTO:
        SetKeystrokes(bF ? WANT_ENG : bG ? WANT_LBL : WANT_GTO);
        return 1;
    case K_STO:
    case K_RCL:
        if (bShifted) return 0;
        SetKeystrokes(nKey == K_STO ? WANT_STO : WANT_RCL);
        return 1;
    case K_ENTER:
        // f or g ENTER only cancels the shift; other prefixes ENTER discards.
        if (!bShifted) return 0;
        m_szKeystrokes[0] = 0;
        return 1;
    case K_POINT:
        if (bShifted) return 0;
        if (EndsWith(sz, WANT_GTO)) {
            SetKeystrokes(WANT_LINE);
            return 1;
        }
        if (const sStoArith* p = StoArithBefore(sz, "")) {
            std::snprintf(szText, sizeof szText, "%s. ", p->szPrefix);
            SetKeystrokes(szText);
            return 1;
        }
        if (EndsWith(sz, WANT_STO) || EndsWith(sz, WANT_RCL)) {
            SetKeystrokes(EndsWith(sz, WANT_STO) ? WANT_STO_DOT : WANT_RCL_DOT);
            return 1;
        }
        return 0;
    default:
        break;
    }
    // STO followed by an arithmetic key waits for the register.
    for (const sStoArith& r : g_aStoArith) {
        if (r.nKey == nKey && EndsWith(sz, WANT_STO)) {
            SetKeystrokes(r.szPrefix);
            return 1;
        }
    }
    return 0;
}

void cVantel::PressSwitch(unsigned nKey)
{
    if (nKey == SW_STACK) {
        m_bShowStack = 1;
        PlayWave(WAVE_STACK_ON);
        ClearDisplay();
    } else {
        CopyCut(m_szLastOp, sizeof m_szLastOp, m_szSavedLastOp);
        EnterRunMode();
    }
}

// SST, BST, R/S, PAUSE and 1/x stay pending while the key is held; the
// release ends them. Returns 1 for these keys.
unsigned cVantel::PressHeldKey(unsigned nKey, unsigned& rnResult)
{
    const unsigned bF = EndsWith(m_szKeystrokes, SHIFT_F);
    const unsigned bG = EndsWith(m_szKeystrokes, SHIFT_G);
    if (nKey == K_SST) {
        // f SST made the FIX prefix before this.
        if (bG) {
            SetKeystrokes(HELD_BST);
            CopyCut(m_szLastOp, sizeof m_szLastOp, "BST");
            rnResult = m_bProgMode ? StepBack() : StepBackAndShow();
            return 1;
        }
        SetKeystrokes(HELD_SST);
        CopyCut(m_szLastOp, sizeof m_szLastOp, "SST");
        if (m_bProgMode) {
            rnResult = SingleStep();
        } else {
            // The line executes on the release.
            rnResult = ShowCurrentLine();
            ShowListingsForStep();
        }
        return 1;
    }
    if (nKey != K_RS) return 0;
    if (bF) {
        CopyCut(m_szLastOp, sizeof m_szLastOp, "PAUSE");
        SetKeystrokes(HELD_PAUSE);
        rnResult = OpPause(0);
    } else if (bG) {
        CopyCut(m_szLastOp, sizeof m_szLastOp, "1/x");
        SetKeystrokes(HELD_RECIP);
        rnResult = OpRecip(0);
    } else {
        // Run mode shows the line while the key is held; the run starts on
        // the release.
        CopyCut(m_szLastOp, sizeof m_szLastOp, "R/S");
        SetKeystrokes(HELD_RS);
        rnResult = m_bProgMode ? OpRunStop(0) : ShowCurrentLine();
    }
    return 1;
}

// Keys that complete a pending sequence as its operand: the i of the
// indirect forms, Sum+ after RCL, and the digits (CompleteWithDigit decides
// whether a prefix takes them or number entry does). Returns 1 when the key
// was taken so.
unsigned cVantel::PressCompletesOperand(unsigned nKey, unsigned& rnResult)
{
    const char* sz = m_szKeystrokes;
    const unsigned bShifted = EndsWith(sz, SHIFT_F) || EndsWith(sz, SHIFT_G);
    char szText[16];

    if (nKey == K_RDN) {
        // STO + g i and STO + i alike; g i alone is RCL i, the g function.
        for (const sStoArith& r : g_aStoArith) {
            std::snprintf(szText, sizeof szText, "%s%s", r.szPrefix, SHIFT_G);
            if (EndsWith(sz, szText) || EndsWith(sz, r.szPrefix)) {
                rnResult = RunKeyOp(r.szLastOpI, r.pfnI);
                return 1;
            }
        }
        for (const sIndirect& r : g_aIndirect) {
            std::snprintf(szText, sizeof szText, "%s%s", r.szPrefix, SHIFT_G);
            if (EndsWith(sz, szText) || EndsWith(sz, r.szPrefix)) {
                rnResult = RunKeyOp(r.szLastOp, r.pfn);
                return 1;
            }
        }
        return 0;
    }
    if (nKey == K_SUM) {
        if (!EndsWith(sz, WANT_RCL)) return 0;
        rnResult = RunKeyOp("RCLSum+", &cVantel::OpRclSum);
        return 1;
    }
    if (bShifted) return 0;
    for (const sDigitKey& r : g_aDigitKeys) {
        if (r.nKey != nKey) continue;
        rnResult = CompleteWithDigit(r.nDigit);
        return 1;
    }
    return 0;
}

// The key's own function, shifted by a pending f or g; any other pending
// prefix is discarded. Returns 1 when an operation was called.
unsigned cVantel::PressRunsFunction(unsigned nKey, unsigned& rnResult)
{
    const unsigned bF = EndsWith(m_szKeystrokes, SHIFT_F);
    const unsigned bG = EndsWith(m_szKeystrokes, SHIFT_G);
    if (const sKeyFunctions* p = FindFunctions(nKey)) {
        const sKeyOp& op = bF ? p->f : bG ? p->g : p->plain;
        if (op.pfn) {
            rnResult = RunKeyOp(op.szLastOp, op.pfn);
            return 1;
        }
    }
    // The functions that are no instruction of their own.
    if (nKey == K_SUM && bG) {
        m_szKeystrokes[0] = 0;
        rnResult = DeleteCurrentLine();
        return 1;
    }
    if (nKey == K_CHS && bF) {
        m_szKeystrokes[0] = 0;
        if (m_bProgMode) {
            EndEntry();
            rnResult = ClearProgram();
        }
        return 1;
    }
    if ((nKey == K_EEX || nKey == K_POINT) && !bF && !bG) {
        m_szKeystrokes[0] = 0;
        rnResult = EnterChar(nKey == K_EEX ? 'e' : '.');
        return 1;
    }
    return 0;
}
