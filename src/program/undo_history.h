// The calculator's Undo and Redo: the state before each completed keyed
// step (stack, LASTx, registers, modes, program memory, a number being
// keyed), with the name the Edit menu shows for it. Bounded in steps and in
// bytes; kept between sessions as plain text beside the memory file.
// Plain C++: no toolkit types.
#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "program/calcstate.h"

struct sUndoState {
    sCalcState st;
    // A number being keyed: its buffers and the stack it began on.
    std::string sMantissa, sExponent;
    double adEntryStack[4] = {};
    unsigned bEntryStackLift = 0;
    // What the display showed; not part of what makes two states differ.
    std::string sLastOp, sDisplay, sXText;
    // The registers listing as it read: each line keeps the display mode
    // it was written in.
    std::string sRegListing;
};

// 1 when the two states hold the same calculator (numbers bit for bit);
// the display text and the last-op text do not count.
unsigned SameUndoState(const sUndoState& a, const sUndoState& b);
// The same, also when a number being keyed in one is over in the other (and
// the stack lift with it).
unsigned SameApartFromEntry(const sUndoState& a, const sUndoState& b);

struct sUndoStep {
    std::string sLabel;   // "x<>y", "Clear Program", "Open"...
    sUndoState state;     // undo: the state before the step; redo: after it
};

class cUndoHistory {
public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxBytes = 4u << 20;

    // A new step: what it replaced. The redo steps go.
    void Push(const std::string& sLabel, sUndoState before);
    unsigned CanUndo() const { return !m_aUndo.empty(); }
    unsigned CanRedo() const { return !m_aRedo.empty(); }
    const std::string& UndoLabel() const;
    const std::string& RedoLabel() const;
    // Takes the step back: rOut is the state to put in place, current
    // becomes its redo. 0 when there is nothing to undo.
    unsigned Undo(sUndoState current, sUndoState& rOut);
    unsigned Redo(sUndoState current, sUndoState& rOut);
    void Clear();
    std::size_t UndoCount() const { return m_aUndo.size(); }
    std::size_t RedoCount() const { return m_aRedo.size(); }

    // The text kept between sessions, and reading it back (all or nothing;
    // 0 with the reason in sWhy).
    std::string Write() const;
    unsigned Read(const char* pData, std::size_t nSize, std::string& sWhy);

private:
    void Trim();
    std::deque<sUndoStep> m_aUndo, m_aRedo;   // newest at the back
};
