// Undo and Redo of the graph window: the whole graph (format, switches and
// data sets) is kept before each step that changes it, so any step can be
// taken back and done again, whatever it touched.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "graph/dataset.h"
#include "wintk/font.h"

class cKurvoBox;
class cMenu;

// Most steps kept; the oldest go first.
constexpr std::size_t kUndoSteps = 100;

struct sGraphSnapshot {
    unsigned bFixedRange = 0;
    std::string sTitle, sHorzLabel;
    unsigned bTitle = 0, bHorzLabel = 0;
    std::uint32_t nHorzTicks = 0, nVertTicks = 0;
    float fMinX = 0, fMaxX = 0, fMinY = 0, fMaxY = 0;
    unsigned bHorzGrid = 0, bVertGrid = 0, bLegend = 0;
    tColorRef crAxis = 0, crText = 0, crBack = 0;
    unsigned bFont = 0;
    sLogFont font{};
    unsigned bLogX = 0, bLogY = 0, bRoundTicks = 0, bLegendInside = 0;
    struct sSet {
        std::vector<float> afX, afY;
        unsigned bExplicitX = 0;
        std::uint32_t nType = 0, nWidth = 0, nStyle = 0;
        tColorRef crColour = 0;
        float fMultiplier = 1, fOffset = 0;
        unsigned bLabel = 0;
        std::string sLabel;
        bool operator==(const sSet&) const = default;
    };
    std::vector<sSet> aSets;
    bool operator==(const sGraphSnapshot& r) const;
};

sGraphSnapshot TakeSnapshot(const cKurvoBox& rBox);
void RestoreSnapshot(cKurvoBox& rBox, const sGraphSnapshot& rSnap);

class cGraphUndo {
public:
    explicit cGraphUndo(cKurvoBox& rBox) : m_rBox(rBox) {}
    // Around a step: Begin keeps the graph as it is; End records the step
    // under its name when the graph changed. Steps inside a step are part
    // of it.
    void Begin();
    void End(const char* szName);
    unsigned Undo();
    unsigned Redo();
    unsigned CanUndo() const { return !m_aUndo.empty(); }
    unsigned CanRedo() const { return !m_aRedo.empty(); }
    const char* UndoName() const { return m_aUndo.empty() ? "" : m_aUndo.back().sName.c_str(); }
    const char* RedoName() const { return m_aRedo.empty() ? "" : m_aRedo.back().sName.c_str(); }
    std::size_t UndoCount() const { return m_aUndo.size(); }
    // The frame's Undo and Redo items named after their steps.
    void UpdateMenu() const;

private:
    struct sStep {
        std::string sName;
        sGraphSnapshot before;
    };
    cKurvoBox& m_rBox;
    std::deque<sStep> m_aUndo, m_aRedo;
    sGraphSnapshot m_Pending;
    unsigned m_nDepth = 0;
};

// The graph's undo record (made on first use; null without memory).
cGraphUndo* GraphUndo(cKurvoBox& rBox);

// One step as a scope: cUndoStep step(box, "Zoom");
class cUndoStep {
public:
    cUndoStep(cKurvoBox* pBox, const char* szName);
    ~cUndoStep();
    cUndoStep(const cUndoStep&) = delete;
    cUndoStep& operator=(const cUndoStep&) = delete;

private:
    cGraphUndo* m_pUndo;
    const char* m_szName;
};
