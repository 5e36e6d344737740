// Flow-control instructions: LBL, GTO, GSB (direct and indirect), RTN, R/S,
// PAUSE. Each has the three paths: validate, record, execute.
#include <cstdint>
#include <cstdio>

#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/platform.h"

namespace {
// Moves m_nCurLine for jumps and calls, and starts, stops or delays a run. The run loop does not
// step on after GTO, GSB or RTN, so those handlers must leave m_nCurLine on the line to run next;
// LBL, R/S and PAUSE rely on the loop to step past them. A result of 0 ends the run.
const char* const g_szNoLabel = "Error: no such label";
const char* const g_szNegITooBig = "Error: neg i too big";
}  // namespace

unsigned cVantel::RecordLabelOperand(const char* szMnemonic, unsigned n)
{
    if (n > 9) {
        InternalError(111);
        n %= 10;
    }
    char szFormat[16];
    std::snprintf(szFormat, sizeof szFormat, "%s %%u", szMnemonic);
    return RecordInstruction(szFormat, n);
}

unsigned cVantel::JumpToIndex()
{
    std::int32_t nIndex = IndexValue();
    if (nIndex >= 0) return FindLabel((unsigned)nIndex) ? 1 : FailWith(g_szNoLabel);
    if (nIndex < -99) return FailWith(g_szNegITooBig);
    unsigned m = (unsigned)(-(std::int64_t)nIndex);
    int nTarget = m < m_nCurLine ? (int)m_nCurLine - (int)m : (int)m_nCurLine - (int)m + 98;
    // Only reachable from line 00 with i = -99: stay inside memory.
    if (nTarget < 0) nTarget = 98;
    m_nCurLine = (unsigned)nTarget;
    HighlightProgLine(m_nCurLine);
    return 1;
}

unsigned cVantel::OpLbl(unsigned n)
{
    // Tested first because loading a file calls the handler with m_bCheckOnly set in either mode;
    // program mode would otherwise record the line.
    if (m_bCheckOnly) return CheckDigitOperand("LBL", n);
    if (m_bProgMode) return RecordLabelOperand("LBL", n);
    return Finish();
}

unsigned cVantel::OpGto(unsigned n)
{
    if (m_bCheckOnly) return CheckDigitOperand("GTO", n);
    if (m_bProgMode) return RecordLabelOperand("GTO", n);
    if (!FindLabel(n)) return FailWith(g_szNoLabel);
    return Finish();
}

unsigned cVantel::OpGtoI(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("GTO i");
    if (m_bProgMode) return RecordInstruction("GTO i");
    if (!JumpToIndex()) return 0;
    return Finish();
}

unsigned cVantel::CallSubroutine(unsigned nGsbLine, unsigned nReturn)
{
    // SingleStep sets m_bRunning too, so a stepped GSB saves its return line instead of starting a
    // run.
    if (!m_bRunning) {
        // From the keyboard: run from the label; RTN at depth 0 ends the run.
        Finish();
        return RunProgram();
    }
    if (m_nRetDepth < 3) {
        m_anRetAddr[m_nRetDepth++] = nReturn;
        return Finish();
    }
    // The caller has already jumped to the label, so a fourth nested call goes back to its GSB
    // line before failing.
    m_nCurLine = nGsbLine;
    HighlightProgLine(m_nCurLine);
    return FailWith("Error: subr overflow");
}

unsigned cVantel::OpGsb(unsigned n)
{
    if (m_bCheckOnly) return CheckDigitOperand("GSB", n);
    if (m_bProgMode) return RecordLabelOperand("GSB", n);
    unsigned nGsbLine = m_nCurLine;
    unsigned nReturn = m_nCurLine + 1 >= PROG_LINES ? 1 : m_nCurLine + 1;
    if (!FindLabel(n)) return FailWith(g_szNoLabel);
    return CallSubroutine(nGsbLine, nReturn);
}

unsigned cVantel::OpGsbI(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("GSB i");
    if (m_bProgMode) return RecordInstruction("GSB i");
    unsigned nGsbLine = m_nCurLine;
    unsigned nReturn = m_nCurLine + 1 >= PROG_LINES ? 1 : m_nCurLine + 1;
    if (!JumpToIndex()) return 0;
    return CallSubroutine(nGsbLine, nReturn);
}

unsigned cVantel::OpRtn(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("RTN");
    if (m_bProgMode) return RecordInstruction("RTN");
    if (m_bRunning && m_nRetDepth > 0) {
        m_nCurLine = m_anRetAddr[--m_nRetDepth];
    } else if (m_bRunning) {
        // The loop does not advance after RTN, so the step is made here and the next run starts
        // after it.
        m_nCurLine = m_nCurLine + 1 >= PROG_LINES ? 1 : m_nCurLine + 1;
        m_bRunning = 0;
    } else {
        m_nCurLine = 0;
    }
    Finish();
    HighlightProgLine(m_nCurLine);
    return 1;
}

unsigned cVantel::OpRunStop(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("R/S");
    if (m_bProgMode) return RecordInstruction("R/S");
    if (!m_bRunning) {
        Finish();
        return RunProgram();
    }
    // The loop still advances once after this, so the next R/S goes on with the following line.
    m_bRunning = 0;
    return Finish();
}

unsigned cVantel::OpPause(unsigned)
{
    if (m_bCheckOnly) return CheckNoOperand("PAUSE");
    if (m_bProgMode) return RecordInstruction("PAUSE");
    FormatNumber(m_dX, m_szX);
    m_bDisplayHeld = 0;
    std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
    // The sleep blocks the thread, so the value must be on the screen first.
    m_bDisplayPending = 1;
    // Paints the display only if m_bDisplayPending is set, and leaves a run's deferred painting on
    // afterwards.
    FlushRunPaint();
    FlushToScreen();
    Platform().Sleep(1000);
    EndEntry();
    // A number line that follows then lifts the stack before it sets X.
    m_bStackLift = 1;
    return 1;
}
