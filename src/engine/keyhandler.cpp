// The keystroke state machine: every key record from the keypad and the
// keyboard passes through OnKey. The states that swallow keys (running,
// halted, error shown, error acknowledged) are handled here; releases and
// presses of the normal path go to DispatchRelease and DispatchPress
// (keypress.cpp), and the outcome of a called operation is settled last.
#include <cstdio>
#include <cstring>

#include "calcwin/buttonarray.h"
#include "engine/keynumbers.h"
#include "engine/keystates.h"
#include "engine/vantel.h"
#include "wintk/msgbox.h"
#include "wintk/textcopy.h"

using namespace keystates;

void cVantel::SetKeystrokes(const char* szText)
{
    CopyCut(m_szKeystrokes, sizeof m_szKeystrokes, szText);
}

void cVantel::OnKey(KeyRecord* pKey)
{
    if (!pKey) return;
    const unsigned nKey = pKey->nKey;
    const unsigned nState = pKey->nState;

    if (m_bRunning && nKey != SW_STACK) {
        NoteKeyWhileRunning(nKey, nState);
        return;
    }
    // A press while halted is handled as in the idle state.
    if (Is(m_szKeystrokes, HALTED) && nState == 0) {
        EndHalt(nKey);
        return;
    }
    if (Is(m_szKeystrokes, ERROR_SHOWN)) {
        OnKeyWhileErrorShown(nKey, nState);
        return;
    }
    if (Is(m_szKeystrokes, ERROR_ACKED)) {
        OnKeyWhileErrorAcked(nKey, nState);
        return;
    }

    unsigned bCalled = 0;
    unsigned nResult = 1;
    const sTapeMark tapeMark = MarkTape();
    if (nState == 0) {
        bCalled = DispatchRelease(nKey, nResult);
    } else if (nState == 1) {
        PlayWave(WAVE_CLICK);
        if (nKey < K_FIRST || nKey > K_LAST)
            InternalError(101);
        else
            bCalled = DispatchPress(nKey, nResult);
    }
    FinishKey(bCalled, nResult, tapeMark, nKey);
}

// A running program only notes what happened; the run loop resumes and acts.
void cVantel::NoteKeyWhileRunning(unsigned nKey, unsigned nState)
{
    if (nKey == SW_PRGM) {
        PlayWave(WAVE_REJECT);
        m_bPendingPrgm = nState == 0 ? 1 : 0;
        return;
    }
    if (nState != 1) return;
    m_bRunning = 0;
    PlayWave(WAVE_HALTED);
    SetKeystrokes(HALTED);
}

// The release of the key that halted a run ends the halted state.
void cVantel::EndHalt(unsigned nKey)
{
    if (nKey == SW_STACK || nKey == SW_PRGM) {
        MessageBoxF(this, nullptr, MB_OK, "Program Error Code #126\nm_szKeystrokes = %s", m_szKeystrokes);
        return;
    }
    m_szKeystrokes[0] = 0;
    ApplyPendingPrgm();
}

// An error text is shown: a press only takes it away; the switches still act.
void cVantel::OnKeyWhileErrorShown(unsigned nKey, unsigned nState)
{
    if (nState == 1) {
        if (nKey == SW_PRGM && m_bPendingPrgm) {
            // The switch moved to PRGM during the failed run is back at
            // RUN: the error is taken away and the mode stays.
            m_bPendingPrgm = 0;
            m_szKeystrokes[0] = 0;
            CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
            PaintDisplay();
            PlayWave(WAVE_ACK);
        } else if (nKey == SW_PRGM) {
            InternalError(121);
        } else if (nKey == SW_STACK) {
            m_bShowStack = 1;
            PlayWave(WAVE_STACK_ON);
            ClearDisplay();
            PaintDisplay();
        } else {
            SetKeystrokes(ERROR_ACKED);
            CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
            PaintDisplay();
            PlayWave(WAVE_ACK);
        }
    } else if (nState == 0) {
        if (nKey == SW_PRGM) {
            m_szKeystrokes[0] = 0;
            m_bPendingPrgm = 0;
            CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
            CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
            EnterProgramMode();
            PaintDisplay();
        } else if (nKey == SW_STACK) {
            m_bShowStack = 0;
            PlayWave(WAVE_STACK_OFF);
            ClearDisplay();
            PaintDisplay();
        }
        // Other releases leave the error text standing.
    }
}

// The error was acknowledged: wait for that key's release.
void cVantel::OnKeyWhileErrorAcked(unsigned nKey, unsigned nState)
{
    const unsigned bPushKey = nKey >= K_FIRST && nKey <= K_LAST_PUSH;
    if (nKey == SW_PRGM) {
        InternalError(121);
    } else if (nKey == SW_STACK) {
        InternalError(123);
    } else if (nState == 0 && bPushKey) {
        m_szKeystrokes[0] = 0;
        // A PRGM move noted during the failed run follows the error.
        ApplyPendingPrgm();
    } else if (nState == 1 && bPushKey) {
        InternalError(122);
    }
}

// Releases of the normal path: only the held keys and the switches act.
// Returns 1 when an operation was called, with its result in rnResult.
unsigned cVantel::DispatchRelease(unsigned nKey, unsigned& rnResult)
{
    switch (nKey) {
    case K_SST:
        if (EndsWith(m_szKeystrokes, WANT_FIX)) return 0;  // f SST: the prefix stays
        if (EndsWith(m_szKeystrokes, HELD_BST)) {
            m_szKeystrokes[0] = 0;
            if (m_bProgMode) return 0;
            rnResult = StepBack();
            return 1;
        }
        if (EndsWith(m_szKeystrokes, HELD_SST)) {
            m_szKeystrokes[0] = 0;
            if (m_bProgMode) return 0;
            // The line shown while the key was held executes now.
            rnResult = SingleStep();
            return 1;
        }
        MessageBoxF(this, nullptr, MB_OK, "Program Error Code #120\nm_szKeystrokes = %s", m_szKeystrokes);
        m_szKeystrokes[0] = 0;
        return 0;
    case K_RS:
        if (EndsWith(m_szKeystrokes, HELD_PAUSE) || EndsWith(m_szKeystrokes, HELD_RECIP)) {
            m_szKeystrokes[0] = 0;
            return 0;
        }
        if (EndsWith(m_szKeystrokes, HELD_RS)) {
            m_szKeystrokes[0] = 0;
            if (m_bProgMode) return 0;
            rnResult = OpRunStop(0);
            return 1;
        }
        InternalError(124);
        m_szKeystrokes[0] = 0;
        return 0;
    case SW_STACK:
        m_bShowStack = 0;
        PlayWave(WAVE_STACK_OFF);
        ClearDisplay();
        return 0;
    case SW_PRGM:
        CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
        EnterProgramMode();
        return 0;
    default:
        return 0;
    }
}

// The end of every record of the normal path.
void cVantel::FinishKey(unsigned bCalled, unsigned nResult, const sTapeMark& rTapeMark, unsigned nKey)
{
    // A failed operation leaves its error text; the next press clears it.
    if (bCalled && !nResult) SetKeystrokes(ERROR_SHOWN);
    NoteTape(rTapeMark, nKey, bCalled, nResult);
    // A PRGM move noted during a run that ended by itself takes effect now;
    // after a failed run the error is shown first, until it is acknowledged.
    if (!m_bRunning && m_bPendingPrgm && !Is(m_szKeystrokes, HALTED) && !Is(m_szKeystrokes, ERROR_SHOWN)) {
        m_szKeystrokes[0] = 0;
        ApplyPendingPrgm();
    }
    PaintDisplay();
}

void cVantel::ApplyPendingPrgm()
{
    if (!m_bPendingPrgm) return;
    // Cleared even when program mode is already on, so that an old request cannot take effect
    // later.
    m_bPendingPrgm = 0;
    if (m_bProgMode) return;
    CopyCut(m_szSavedLastOp, sizeof m_szSavedLastOp, m_szLastOp);
    EnterProgramMode();
    // Steps 2 and 4 return before the painting at the end of OnKey, so it is done here.
    PaintDisplay();
}
