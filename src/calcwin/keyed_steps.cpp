// The window's key path around the key handler: each completed keystroke
// sequence that changed the calculator becomes an undo step, and the memory
// is written shortly after. A whole program run is one step, a number being
// keyed one step once it is complete.
#include <cstdio>
#include <cstring>
#include <string>
#include <QApplication>

#include "engine/keynumbers.h"
#include "engine/keystates.h"
#include "calcwin/buttonarray.h"
#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "program/undo_history.h"
#include "wintk/menu.h"

namespace {

// The background save of the memory, checked once a second.
constexpr unsigned TIMER_AUTOSAVE = 3021;
constexpr unsigned AUTOSAVE_MS = 1000;

// Idle, or a state only a press leaves (an error shown, a run halted).
unsigned SequenceComplete(const char* szKeystrokes)
{
    using namespace keystates;
    return !szKeystrokes[0] || Is(szKeystrokes, ERROR_SHOWN) || Is(szKeystrokes, ERROR_ACKED) ||
           Is(szKeystrokes, HALTED);
}

}  // namespace

void cVantel::UserKey(KeyRecord* pKey)
{
    if (!pKey) return;
    // Keys that reach the calculator while a program runs only halt it; the
    // run as a whole is the step of the key that started it.
    const unsigned bOuter = m_nUserKeyDepth == 0 && !m_bRunning;
    if (bOuter && pKey->nState == 1) {
        m_nPressKey = pKey->nKey;
        std::snprintf(m_szPressPrefix, sizeof m_szPressPrefix, "%s", m_szKeystrokes);
        BeginKeyedStep();
    }
    ++m_nUserKeyDepth;
    OnKey(pKey);
    --m_nUserKeyDepth;
    if (bOuter) OnKeySequenceDone();
}

void cVantel::BeginKeyedStep()
{
    // A note on the status bar (a refused paste) lasts until the next key.
    if (m_bStatusNote) {
        m_bStatusNote = 0;
        UpdateFileNameStatus();
    }
    if (m_pSeqStart || !SequenceComplete(m_szKeystrokes)) return;
    auto p = std::make_shared<sUndoState>();
    if (CaptureUndoState(*p)) m_pSeqStart = std::move(p);
}

void cVantel::OnKeySequenceDone()
{
    // Called after every key record from the user; a held key or a pending
    // prefix is not complete yet.
    if (m_bRunning || !SequenceComplete(m_szKeystrokes)) return;
    PushKeyedStep();
}

void cVantel::PushKeyedStep()
{
    if (!m_pSeqStart && !m_pEntryStart) return;
    sUndoState now;
    if (!CaptureUndoState(now)) {
        m_pSeqStart.reset();
        return;
    }
    if (m_szMantissa[0] || m_szExponent[0]) {
        // A number is being keyed: it becomes a step when it is complete.
        if (!m_pEntryStart) m_pEntryStart = m_pSeqStart;
        m_pSeqStart.reset();
        return;
    }
    unsigned bChanged = 0;
    const unsigned bEntryEnded = m_pEntryStart != nullptr;
    if (m_pEntryStart) {
        if (m_nPressKey == 0 && SameUndoState(*m_pEntryStart, now)) {
            // Backspace took the number back to nothing: no step at all.
            m_pEntryStart.reset();
            m_pSeqStart.reset();
            return;
        }
        const sUndoState& rBefore = m_pSeqStart ? *m_pSeqStart : now;
        if (!SameUndoState(*m_pEntryStart, rBefore)) {
            History().Push("Number Entry", *m_pEntryStart);
            bChanged = 1;
        }
        m_pEntryStart.reset();
    }
    if (m_pSeqStart) {
        // A key that only ended the number (a switch, a FIX that was set
        // already) adds no step of its own.
        if (bEntryEnded ? !SameApartFromEntry(*m_pSeqStart, now) : !SameUndoState(*m_pSeqStart, now)) {
            std::string sLabel = m_szLastOp;
            if (m_nPressKey == K_CHS && keystates::EndsWith(m_szPressPrefix, keystates::SHIFT_F))
                sLabel = "Clear Program";
            else if (m_nPressKey == K_SUM && keystates::EndsWith(m_szPressPrefix, keystates::SHIFT_G))
                sLabel = "Delete Line";
            else if (m_nPressKey == 0)
                sLabel = "Backspace";
            else if (sLabel.empty())
                sLabel = "Key";
            History().Push(sLabel, *m_pSeqStart);
            bChanged = 1;
        }
        m_pSeqStart.reset();
    }
    if (bChanged) {
        UpdateUndoMenu();
        MemoryChanged();
    }
}

void cVantel::FlushPendingSteps()
{
    // A prefix waiting for its key is given up.
    if (!SequenceComplete(m_szKeystrokes)) m_szKeystrokes[0] = '\0';
    m_pSeqStart.reset();
    if (!m_pEntryStart) return;
    sUndoState now;
    if (CaptureUndoState(now) && !SameUndoState(*m_pEntryStart, now)) History().Push("Number Entry", *m_pEntryStart);
    m_pEntryStart.reset();
}

void cVantel::BeginCommandStep()
{
    FlushPendingSteps();
    auto p = std::make_shared<sUndoState>();
    if (CaptureUndoState(*p)) m_pSeqStart = std::move(p);
}

void cVantel::EndCommandStep(const char* szLabel)
{
    std::shared_ptr<sUndoState> pBefore = std::move(m_pSeqStart);
    m_pSeqStart.reset();
    sUndoState now;
    if (!pBefore || !CaptureUndoState(now) || SameUndoState(*pBefore, now)) return;
    History().Push(szLabel, *pBefore);
    UpdateUndoMenu();
    MemoryChanged();
}

unsigned cVantel::UndoStep()
{
    if (m_bRunning) return 0;
    FlushPendingSteps();
    sUndoState now, target;
    if (!History().CanUndo() || !CaptureUndoState(now)) return 0;
    History().Undo(std::move(now), target);
    ApplyUndoState(target);
    PaintDisplay();
    UpdateUndoMenu();
    MemoryChanged();
    return 1;
}

unsigned cVantel::RedoStep()
{
    if (m_bRunning) return 0;
    FlushPendingSteps();
    sUndoState now, target;
    if (!History().CanRedo() || !CaptureUndoState(now)) return 0;
    History().Redo(std::move(now), target);
    ApplyUndoState(target);
    PaintDisplay();
    UpdateUndoMenu();
    MemoryChanged();
    return 1;
}

void cVantel::UpdateUndoMenu()
{
    cMenu* pMenu = GetMenu();
    if (!pMenu) return;
    const std::string sUndo = History().UndoLabel();
    const std::string sRedo = History().RedoLabel();
    const std::string sPendingEntry = m_pEntryStart ? "Number Entry" : "";
    const std::string& sUndoShown = sPendingEntry.empty() ? sUndo : sPendingEntry;
    pMenu->SetItemText(CMD_UNDO, ("&Undo" + (sUndoShown.empty() ? "" : " " + sUndoShown) + "\tCtrl+Z").c_str());
    pMenu->SetItemText(CMD_REDO, ("&Redo" + (sRedo.empty() || !sPendingEntry.empty() ? "" : " " + sRedo) +
                                  "\tCtrl+Shift+Z").c_str());
}

// ---- the memory written in the background ---------------------------------

void cVantel::MemoryChanged()
{
    if (!m_bKeepMemory || m_bMemoryRefused || !m_hWnd) return;
    if (!m_bSaveDue) SetTimer(TIMER_AUTOSAVE, AUTOSAVE_MS);
    m_bSaveDue = 1;
}

void cVantel::SaveIfDue()
{
    if (m_bSaveDue) SaveMemory(1);
}

void cVantel::OnTimer(unsigned nId)
{
    if (nId != TIMER_AUTOSAVE) return;
    // Never in the middle of a run or while a dialog waits for the user:
    // the timer asks again a second later.
    if (m_bRunning || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    KillTimer(TIMER_AUTOSAVE);
    SaveIfDue();
}
