// The keystroke state machine: every key record from the keypad and the
// keyboard passes through OnKey, which builds the pending prefix in
// m_szKeystrokes, completes sequences and calls the instruction handlers.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "calcwin/buttonarray.h"
#include "engine/vantel.h"
#include "wintk/msgbox.h"
#include "wintk/textcopy.h"

namespace {

typedef unsigned (cVantel::*tOp)(unsigned);

unsigned EndsWith(const char* sz, const char* szTail)
{
    std::size_t n = std::strlen(sz), m = std::strlen(szTail);
    return n >= m && std::strcmp(sz + n - m, szTail) == 0;
}

unsigned Is(const char* sz, const char* szText) { return std::strcmp(sz, szText) == 0; }

// f and g functions of the digit keys, with the digit itself.
struct sDigitKey {
    unsigned nKey;
    unsigned nDigit;
    const char* szF;
    tOp pfnF;
    const char* szG;
    tOp pfnG;
};

const sDigitKey g_aDigitKeys[] = {
    {16, 7, "ln", &cVantel::OpLn, "e^x", &cVantel::OpExp},
    {17, 8, "log", &cVantel::OpLog, "10^x", &cVantel::OpPow10},
    {18, 9, "->R", &cVantel::OpToRect, "->P", &cVantel::OpToPolar},
    {20, 4, "sin", &cVantel::OpSin, "sin^-1", &cVantel::OpAsin},
    {21, 5, "cos", &cVantel::OpCos, "cos^-1", &cVantel::OpAcos},
    {22, 6, "tan", &cVantel::OpTan, "tan^-1", &cVantel::OpAtan},
    {24, 1, "INT", &cVantel::OpInt, "FRAC", &cVantel::OpFrac},
    {25, 2, "sqrt", &cVantel::OpSqrt, "x^2", &cVantel::OpSquare},
    {26, 3, "y^x", &cVantel::OpPow, "ABS", &cVantel::OpAbs},
    {28, 0, "SumG", &cVantel::OpSumG, "SetG", &cVantel::OpSetG},
};

// The four arithmetic keys: the STO prefix they make, their f and g tests
// and the operation itself.
struct sArithKey {
    unsigned nKey;
    const char* szStoPrefix;
    const char* szF;
    tOp pfnF;
    const char* szG;
    tOp pfnG;
    const char* szOp;
    tOp pfnOp;
};

const sArithKey g_aArithKeys[] = {
    {15, "STO - ", "x<=y", &cVantel::OpTestLE, "x<0", &cVantel::OpTestLT0, "-", &cVantel::OpSub},
    {19, "STO + ", "x>y", &cVantel::OpTestGT, "x>0", &cVantel::OpTestGT0, "+", &cVantel::OpAdd},
    {23, "STO * ", "x!=y", &cVantel::OpTestNE, "x!=0", &cVantel::OpTestNE0, "*", &cVantel::OpMul},
    {27, "STO / ", "x=y", &cVantel::OpTestEQ, "x=0", &cVantel::OpTestEQ0, "/", &cVantel::OpDiv},
};

const char* const g_aszStoArith[] = {"STO + ", "STO - ", "STO * ", "STO / "};

}  // namespace

// Runs an operation as a completed sequence: last-op text, prefix emptied.
unsigned cVantel::RunKeyOp(const char* szLastOp, unsigned (cVantel::*pfnOp)(unsigned))
{
    CopyCut(m_szLastOp, sizeof m_szLastOp, szLastOp);
    m_szKeystrokes[0] = 0;
    return (this->*pfnOp)(0);
}

void cVantel::SetKeystrokes(const char* szText)
{
    CopyCut(m_szKeystrokes, sizeof m_szKeystrokes, szText);
}

void cVantel::OnKey(KeyRecord* pKey)
{
    if (!pKey) return;
    const unsigned nKey = pKey->nKey;
    const unsigned nState = pKey->nState;

    // 1. A running program only notes what happened; the run loop resumes.
    if (m_bRunning && nKey != 31) {
        if (nKey == 32) {
            PlayWave(WAVE_REJECT);
            m_bPendingPrgm = nState == 0 ? 1 : 0;
            return;
        }
        if (nState != 1) return;
        m_bRunning = 0;
        PlayWave(WAVE_HALTED);
        SetKeystrokes("HWFUK");
        return;
    }

    // 2. Halted by a key: its release ends the state.
    if (Is(m_szKeystrokes, "HWFUK") && nState == 0) {
        if (nKey == 31 || nKey == 32) {
            MessageBoxF(this, nullptr, MB_OK, "Program Error Code #126\nm_szKeystrokes = %s", m_szKeystrokes);
            return;
        }
        m_szKeystrokes[0] = 0;
        ApplyPendingPrgm();
        return;
    }

    // 3. An error text is shown: a press only takes it away.
    if (Is(m_szKeystrokes, "EWFDK")) {
        if (nState == 1) {
            if (nKey == 32 && m_bPendingPrgm) {
                // The switch moved to PRGM during the failed run is back at
                // RUN: the error is taken away and the mode stays.
                m_bPendingPrgm = 0;
                m_szKeystrokes[0] = 0;
                CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
                PaintDisplay();
                PlayWave(WAVE_ACK);
            } else if (nKey == 32) {
                InternalError(121);
            } else if (nKey == 31) {
                m_bShowStack = 1;
                PlayWave(WAVE_STACK_ON);
                ClearDisplay();
                PaintDisplay();
            } else {
                SetKeystrokes("EWFUK");
                CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
                PaintDisplay();
                PlayWave(WAVE_ACK);
            }
        } else if (nState == 0) {
            if (nKey == 32) {
                m_szKeystrokes[0] = 0;
                m_bPendingPrgm = 0;
                CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
                CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
                EnterProgramMode();
                PaintDisplay();
            } else if (nKey == 31) {
                m_bShowStack = 0;
                PlayWave(WAVE_STACK_OFF);
                ClearDisplay();
                PaintDisplay();
            }
        }
        return;
    }

    // 4. The error was acknowledged: wait for that key's release.
    if (Is(m_szKeystrokes, "EWFUK")) {
        if (nKey == 32)
            InternalError(121);
        else if (nKey == 31)
            InternalError(123);
        else if (nState == 0 && nKey >= 1 && nKey <= 30) {
            m_szKeystrokes[0] = 0;
            // A PRGM move noted during the failed run follows the error.
            ApplyPendingPrgm();
        }
        else if (nState == 1 && nKey >= 1 && nKey <= 30)
            InternalError(122);
        return;
    }

    unsigned bCalled = 0;
    unsigned nResult = 1;
    const sTapeMark tapeMark = MarkTape();

    if (nState == 0) {
        // 5. Releases: only the held keys and the switches act.
        if (nKey == 1) {
            if (std::strlen(m_szKeystrokes) >= 4 && EndsWith(m_szKeystrokes, "FIX ")) {
                // the prefix stays
            } else if (EndsWith(m_szKeystrokes, "BST ")) {
                m_szKeystrokes[0] = 0;
                if (!m_bProgMode) {
                    bCalled = 1;
                    nResult = StepBack();
                }
            } else if (EndsWith(m_szKeystrokes, "SST ")) {
                m_szKeystrokes[0] = 0;
                if (!m_bProgMode) {
                    bCalled = 1;
                    nResult = SingleStep();
                }
            } else {
                MessageBoxF(this, nullptr, MB_OK, "Program Error Code #120\nm_szKeystrokes = %s", m_szKeystrokes);
                m_szKeystrokes[0] = 0;
            }
        } else if (nKey == 30) {
            if (EndsWith(m_szKeystrokes, "PAUSE ") || EndsWith(m_szKeystrokes, "1/x ")) {
                m_szKeystrokes[0] = 0;
            } else if (EndsWith(m_szKeystrokes, "R/S ")) {
                m_szKeystrokes[0] = 0;
                if (!m_bProgMode) {
                    bCalled = 1;
                    nResult = OpRunStop(0);
                }
            } else {
                InternalError(124);
                m_szKeystrokes[0] = 0;
            }
        } else if (nKey == 31) {
            m_bShowStack = 0;
            PlayWave(WAVE_STACK_OFF);
            ClearDisplay();
        } else if (nKey == 32) {
            CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
            EnterProgramMode();
        }
    } else if (nState == 1) {
        // 6. Presses.
        PlayWave(WAVE_CLICK);
        if (nKey < 1 || nKey > 32) {
            InternalError(101);
        } else {
            bCalled = DispatchPress(nKey, nResult);
        }
    }

    // 7. A failed operation leaves its error text; the next press clears it.
    if (bCalled && !nResult) SetKeystrokes("EWFDK");
    NoteTape(tapeMark, nKey, bCalled, nResult);
    // A PRGM move noted during a run that ended by itself takes effect now;
    // after a failed run the error is shown first, until it is acknowledged.
    if (!m_bRunning && m_bPendingPrgm && !Is(m_szKeystrokes, "HWFUK") && !Is(m_szKeystrokes, "EWFDK")) {
        m_szKeystrokes[0] = 0;
        ApplyPendingPrgm();
    }
    // 8.
    PaintDisplay();
}

void cVantel::ApplyPendingPrgm()
{
    if (!m_bPendingPrgm) return;
    m_bPendingPrgm = 0;
    if (m_bProgMode) return;
    CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
    EnterProgramMode();
    PaintDisplay();
}

// The per-key rules of a press. Returns 1 when an operation was called, with
// its result in rnResult.
unsigned cVantel::DispatchPress(unsigned nKey, unsigned& rnResult)
{
    const char* sz = m_szKeystrokes;
    const unsigned bF = EndsWith(sz, "f ");
    const unsigned bG = EndsWith(sz, "g ");
    char szText[16];

    switch (nKey) {
    case 1:
        if (bF) {
            SetKeystrokes("FIX ");
            return 0;
        }
        if (bG) {
            SetKeystrokes("BST ");
            CopyCut(m_szLastOp, sizeof m_szLastOp, "BST");
            rnResult = m_bProgMode ? StepBack() : StepBackAndShow();
            return 1;
        }
        SetKeystrokes("SST ");
        CopyCut(m_szLastOp, sizeof m_szLastOp, "SST");
        if (m_bProgMode) {
            rnResult = SingleStep();
        } else {
            // The line executes on the release.
            rnResult = ShowCurrentLine();
            ShowListingsForStep();
        }
        return 1;
    case 2:
        if (bF) {
            SetKeystrokes("SCI ");
            return 0;
        }
        if (bG) {
            rnResult = RunKeyOp("RTN", &cVantel::OpRtn);
            return 1;
        }
        SetKeystrokes("GSB ");
        return 0;
    case 3:
        SetKeystrokes(bF ? "ENG " : bG ? "LBL " : "GTO ");
        return 0;
    case 4:
        SetKeystrokes("f ");
        return 0;
    case 5:
        for (const char* szPrefix : g_aszStoArith) {
            if (EndsWith(sz, szPrefix)) {
                std::snprintf(szText, sizeof szText, "%sg ", szPrefix);
                SetKeystrokes(szText);
                return 0;
            }
        }
        for (const char* szWord : {"STO", "RCL", "GSB", "GTO"}) {
            std::snprintf(szText, sizeof szText, "%s ", szWord);
            if (EndsWith(sz, szText)) {
                std::snprintf(szText, sizeof szText, "%s g ", szWord);
                SetKeystrokes(szText);
                return 0;
            }
        }
        SetKeystrokes("g ");
        return 0;
    case 6:
        rnResult = bF ? RunKeyOp("Mean", &cVantel::OpMean)
                      : bG ? RunKeyOp("%", &cVantel::OpPercent) : RunKeyOp("x<>y", &cVantel::OpSwapXY);
        return 1;
    case 7: {
        // The i of the indirect sequences.
        struct sIndirect {
            const char* szWithG;
            const char* szPlain;
            const char* szOp;
            tOp pfn;
        };
        static const sIndirect aIndirect[] = {
            {"GSB g ", "GSB ", "GSB i", &cVantel::OpGsbI},
            {"GTO g ", "GTO ", "GTO i", &cVantel::OpGtoI},
            {"STO + g ", "STO + ", "STO+ i", &cVantel::OpStoAddI},
            {"STO - g ", "STO - ", "STO- i", &cVantel::OpStoSubI},
            {"STO * g ", "STO * ", "STO* i", &cVantel::OpStoMulI},
            {"STO / g ", "STO / ", "STO/ i", &cVantel::OpStoDivI},
            {"STO g ", "STO ", "STO i", &cVantel::OpStoI},
        };
        if (bF) {
            rnResult = RunKeyOp("StdDev", &cVantel::OpStdDev);
            return 1;
        }
        for (const sIndirect& r : aIndirect) {
            if (EndsWith(sz, r.szWithG) || EndsWith(sz, r.szPlain)) {
                rnResult = RunKeyOp(r.szOp, r.pfn);
                return 1;
            }
        }
        if (EndsWith(sz, "RCL g ") || EndsWith(sz, "RCL ") || bG) {
            rnResult = RunKeyOp("RCL i", &cVantel::OpRclI);
            return 1;
        }
        rnResult = RunKeyOp("Rolldown", &cVantel::OpRollDown);
        return 1;
    }
    case 8:
        if (bF || bG) {
            rnResult = bF ? RunKeyOp("LR", &cVantel::OpLR) : RunKeyOp("DSZ", &cVantel::OpDsz);
            return 1;
        }
        SetKeystrokes("STO ");
        return 0;
    case 9:
        if (bF || bG) {
            rnResult = bF ? RunKeyOp("ClearG", &cVantel::OpClearG) : RunKeyOp("ISZ", &cVantel::OpIsz);
            return 1;
        }
        SetKeystrokes("RCL ");
        return 0;
    case 10:
        if (EndsWith(sz, "RCL ")) {
            rnResult = RunKeyOp("RCLSum+", &cVantel::OpRclSum);
        } else if (bF) {
            rnResult = RunKeyOp("Sum-", &cVantel::OpSumMinus);
        } else if (bG) {
            m_szKeystrokes[0] = 0;
            rnResult = DeleteCurrentLine();
        } else {
            rnResult = RunKeyOp("Sum+", &cVantel::OpSumPlus);
        }
        return 1;
    case 11:
        if (bF || bG) {
            m_szKeystrokes[0] = 0;
            return 0;
        }
        rnResult = RunKeyOp("ENTER", &cVantel::OpEnter);
        return 1;
    case 12:
        if (bF) {
            m_szKeystrokes[0] = 0;
            if (m_bProgMode) {
                EndEntry();
                rnResult = ClearProgram();
            }
            return 1;
        }
        rnResult = bG ? RunKeyOp("GRD", &cVantel::OpGrd) : RunKeyOp("CHS", &cVantel::OpChs);
        return 1;
    case 13:
        if (bF || bG) {
            rnResult = bF ? RunKeyOp("ClearREG", &cVantel::OpClearReg) : RunKeyOp("RAD", &cVantel::OpRad);
            return 1;
        }
        m_szKeystrokes[0] = 0;
        rnResult = EnterChar('e');
        return 1;
    case 14:
        rnResult = bF ? RunKeyOp("ClearSum", &cVantel::OpClearSum)
                      : bG ? RunKeyOp("DEG", &cVantel::OpDeg) : RunKeyOp("CLX", &cVantel::OpClx);
        return 1;
    case 29:
        if (bF || bG) {
            rnResult = bF ? RunKeyOp("LASTx", &cVantel::OpLastX) : RunKeyOp("pi", &cVantel::OpPi);
            return 1;
        }
        if (EndsWith(sz, "GTO ")) {
            SetKeystrokes("GTO . ");
            return 0;
        }
        for (const char* szPrefix : {"STO - ", "STO + ", "STO * ", "STO / "}) {
            if (EndsWith(sz, szPrefix)) {
                std::snprintf(szText, sizeof szText, "%s. ", szPrefix);
                SetKeystrokes(szText);
                return 0;
            }
        }
        if (EndsWith(sz, "STO ") || EndsWith(sz, "RCL ")) {
            SetKeystrokes(EndsWith(sz, "STO ") ? "STO . " : "RCL . ");
            return 0;
        }
        m_szKeystrokes[0] = 0;
        rnResult = EnterChar('.');
        return 1;
    case 30:
        if (bF) {
            CopyCut(m_szLastOp, sizeof m_szLastOp, "PAUSE");
            SetKeystrokes("PAUSE ");
            rnResult = OpPause(0);
        } else if (bG) {
            CopyCut(m_szLastOp, sizeof m_szLastOp, "1/x");
            SetKeystrokes("1/x ");
            rnResult = OpRecip(0);
        } else {
            // Run mode shows the line while the key is held; the run starts
            // on the release.
            CopyCut(m_szLastOp, sizeof m_szLastOp, "R/S");
            SetKeystrokes("R/S ");
            rnResult = m_bProgMode ? OpRunStop(0) : ShowCurrentLine();
        }
        return 1;
    case 31:
        m_bShowStack = 1;
        PlayWave(WAVE_STACK_ON);
        ClearDisplay();
        return 0;
    case 32:
        CopyCut(m_szLastOp, sizeof m_szLastOp, m_szSavedLastOp);
        EnterRunMode();
        return 0;
    default:
        break;
    }

    for (const sArithKey& r : g_aArithKeys) {
        if (r.nKey != nKey) continue;
        if (EndsWith(sz, "STO ")) {
            SetKeystrokes(r.szStoPrefix);
            return 0;
        }
        rnResult = bF ? RunKeyOp(r.szF, r.pfnF) : bG ? RunKeyOp(r.szG, r.pfnG) : RunKeyOp(r.szOp, r.pfnOp);
        return 1;
    }
    for (const sDigitKey& r : g_aDigitKeys) {
        if (r.nKey != nKey) continue;
        if (bF || bG) {
            rnResult = bF ? RunKeyOp(r.szF, r.pfnF) : RunKeyOp(r.szG, r.pfnG);
            return 1;
        }
        rnResult = CompleteWithDigit(r.nDigit);
        return 1;
    }
    return 0;
}

unsigned cVantel::CompleteWithDigit(unsigned nDigit)
{
    if (nDigit > 9) {
        InternalError(113);
        nDigit %= 10;
    }
    const char* sz = m_szKeystrokes;

    struct sDigitPrefix {
        const char* szPrefix;
        const char* szLastOp;
        tOp pfn;
        unsigned nRegBase;
    };
    static const sDigitPrefix aSimple[] = {
        {"LBL ", "LBL %u", &cVantel::OpLbl, 0},
        {"FIX ", "FIX %u", &cVantel::OpFix, 0},
        {"SCI ", "SCI %u", &cVantel::OpSci, 0},
        {"ENG ", "ENG %u", &cVantel::OpEng, 0},
        {"GSB ", "GSB %u", &cVantel::OpGsb, 0},
    };
    for (const sDigitPrefix& r : aSimple) {
        if (EndsWith(sz, r.szPrefix)) return CompleteOp(r.szLastOp, nDigit, r.pfn, nDigit);
    }

    std::size_t nLen = std::strlen(sz);
    if (nLen >= 7 && std::strncmp(sz + nLen - 7, "GTO . ", 6) == 0 && sz[nLen - 1] >= '0' &&
        sz[nLen - 1] <= '9') {
        unsigned nLine = 10 * (unsigned)(sz[nLen - 1] - '0') + nDigit;
        std::snprintf(m_szLastOp, sizeof m_szLastOp, "GTO.%u", nLine);
        m_szKeystrokes[0] = 0;
        return GotoLine(nLine);
    }
    if (EndsWith(sz, "GTO . ")) {
        if (nLen + 1 < sizeof m_szKeystrokes) {
            m_szKeystrokes[nLen] = (char)('0' + nDigit);
            m_szKeystrokes[nLen + 1] = 0;
        }
        return 1;
    }
    if (EndsWith(sz, "GTO ")) return CompleteOp("GTO %u", nDigit, &cVantel::OpGto, nDigit);

    static const sDigitPrefix aRegister[] = {
        {"STO - . ", "STO- .%u", &cVantel::OpStoSub, 10},
        {"STO + . ", "STO+ .%u", &cVantel::OpStoAdd, 10},
        {"STO * . ", "STO* .%u", &cVantel::OpStoMul, 10},
        {"STO / . ", "STO/ .%u", &cVantel::OpStoDiv, 10},
        {"STO - ", "STO- %u", &cVantel::OpStoSub, 0},
        {"STO + ", "STO+ %u", &cVantel::OpStoAdd, 0},
        {"STO * ", "STO* %u", &cVantel::OpStoMul, 0},
        {"STO / ", "STO/ %u", &cVantel::OpStoDiv, 0},
        {"STO . ", "STO .%u", &cVantel::OpSto, 10},
        {"RCL . ", "RCL .%u", &cVantel::OpRcl, 10},
        {"STO ", "STO %u", &cVantel::OpSto, 0},
        {"RCL ", "RCL %u", &cVantel::OpRcl, 0},
    };
    for (const sDigitPrefix& r : aRegister) {
        if (EndsWith(sz, r.szPrefix)) return CompleteOp(r.szLastOp, nDigit, r.pfn, nDigit + r.nRegBase);
    }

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
