// Snapshots of the whole graph and the undo and redo records made of them.
#include "graph/graph_undo.h"

#include <cstring>

#include "graph/graph_ids.h"
#include "graph/kurvobox.h"
#include "wintk/alloc.h"
#include "wintk/menu.h"

// Keeps undo and redo as complete copies of the graph's format and data, not as lists of changes.
// Begin copies the graph, End compares it with the result and records a step only if something
// differs, and cUndoStep ties the pair to a scope. Undo and Redo move a step between two stacks,
// storing the present graph on the other one before restoring. A field added to the snapshot must
// therefore be taken, compared and restored, or its changes go unnoticed or get lost.
bool sGraphSnapshot::operator==(const sGraphSnapshot& r) const
{
    return bFixedRange == r.bFixedRange && bTitle == r.bTitle && sTitle == r.sTitle && bHorzLabel == r.bHorzLabel &&
           sHorzLabel == r.sHorzLabel && nHorzTicks == r.nHorzTicks && nVertTicks == r.nVertTicks &&
           fMinX == r.fMinX && fMaxX == r.fMaxX && fMinY == r.fMinY && fMaxY == r.fMaxY &&
           bHorzGrid == r.bHorzGrid && bVertGrid == r.bVertGrid && bLegend == r.bLegend && crAxis == r.crAxis &&
           crText == r.crText && crBack == r.crBack && bFont == r.bFont &&
           std::memcmp(&font, &r.font, sizeof font) == 0 && bLogX == r.bLogX && bLogY == r.bLogY &&
           bRoundTicks == r.bRoundTicks && bLegendInside == r.bLegendInside && aSets == r.aSets;
}

sGraphSnapshot TakeSnapshot(const cKurvoBox& b)
{
    sGraphSnapshot s;
    s.bFixedRange = b.m_bFixedRange;
    // The flag tells a missing title from an empty one, which the string alone cannot; labels and
    // the font follow the same scheme.
    s.bTitle = b.m_pszTitle != nullptr;
    if (b.m_pszTitle) s.sTitle = b.m_pszTitle;
    s.bHorzLabel = b.m_pszHorzLabel != nullptr;
    if (b.m_pszHorzLabel) s.sHorzLabel = b.m_pszHorzLabel;
    s.nHorzTicks = b.m_nHorzTicks;
    s.nVertTicks = b.m_nVertTicks;
    s.fMinX = b.m_fMinX, s.fMaxX = b.m_fMaxX, s.fMinY = b.m_fMinY, s.fMaxY = b.m_fMaxY;
    s.bHorzGrid = b.m_bHorzGrid, s.bVertGrid = b.m_bVertGrid, s.bLegend = b.m_bLegend;
    s.crAxis = b.m_crAxis, s.crText = b.m_crText, s.crBack = b.m_crBack;
    // The font is compared byte by byte, so without a font its bytes must be zero for two such
    // snapshots to match.
    std::memset(&s.font, 0, sizeof s.font);
    s.bFont = b.m_pLogFont != nullptr;
    if (b.m_pLogFont) std::memcpy(&s.font, b.m_pLogFont, sizeof s.font);
    s.bLogX = b.m_bLogX, s.bLogY = b.m_bLogY, s.bRoundTicks = b.m_bRoundTicks, s.bLegendInside = b.m_bLegendInside;
    for (const DataSet* p = b.m_pFirstSet; p; p = p->m_pNext) {
        sGraphSnapshot::sSet r;
        r.bExplicitX = p->m_pfX != nullptr;
        if (p->m_pfX) r.afX.assign(p->m_pfX, p->m_pfX + p->m_nPoints);
        // The points are copied, so the snapshot stays valid after ClearAll removes the sets.
        r.afY.assign(p->m_pfY, p->m_pfY + p->m_nPoints);
        r.nType = p->m_nType, r.nWidth = p->m_nWidth, r.nStyle = p->m_nStyle, r.crColour = p->m_crColour;
        r.fMultiplier = p->m_fMultiplier, r.fOffset = p->m_fOffset;
        r.bLabel = p->m_pszLabel != nullptr;
        if (p->m_pszLabel) r.sLabel = p->m_pszLabel;
        s.aSets.push_back(std::move(r));
    }
    return s;
}

void RestoreSnapshot(cKurvoBox& b, const sGraphSnapshot& s)
{
    b.ClearAll();
    // SetFormat has no parameters for these flags, so they are set directly.
    b.m_bLogX = s.bLogX, b.m_bLogY = s.bLogY, b.m_bLegendInside = s.bLegendInside;
    b.m_bRoundTicks = s.bRoundTicks;
    b.SetFormat(s.bTitle ? s.sTitle.c_str() : nullptr, s.bHorzLabel ? s.sHorzLabel.c_str() : nullptr, s.nHorzTicks,
                s.nVertTicks, s.fMinX, s.fMaxX, s.fMinY, s.fMaxY, s.bHorzGrid, s.bVertGrid, s.crAxis, s.crText,
                s.crBack, s.bFont ? &s.font : nullptr, s.bLegend);
    for (const sGraphSnapshot::sSet& r : s.aSets) {
        const LineFormat fmt{r.nType, r.crColour, r.nWidth, r.nStyle, r.sLabel.c_str()};
        // The first line that cannot be added ends the loop; the earlier ones stay, and range and
        // menu are still brought up to date.
        if (!b.AddDataLine((std::uint32_t)r.afY.size(), r.bExplicitX ? r.afX.data() : nullptr, r.afY.data(), &fmt))
            break;
        const unsigned k = b.DataSetCount();
        // c_str() is never null, so a line without a label was added with an empty one; this call
        // passes the null. The newest line's number equals the count.
        if (!r.bLabel) b.SetLineFormat(k, r.nType, r.crColour, r.nWidth, r.nStyle, nullptr);
        if (DataSet* p = b.GetDataSet(k)) {
            p->m_fMultiplier = r.fMultiplier;
            p->m_fOffset = r.fOffset;
        }
    }
    if (s.bFixedRange) {
        // The limits and tick counts are written again once the data lines are in, so the stored
        // values have the last word before the layout.
        b.m_fMinX = s.fMinX, b.m_fMaxX = s.fMaxX, b.m_fMinY = s.fMinY, b.m_fMaxY = s.fMaxY;
        b.m_nHorzTicks = s.nHorzTicks, b.m_nVertTicks = s.nVertTicks;
        b.LayoutWindow();
        b.Invalidate();
    } else {
        b.SetAutoRange();
    }
    if (cMenu* p = b.m_pParent ? b.m_pParent->GetMenu() : nullptr) {
        p->CheckItem(IDM_KURVO_ROUNDTICKS, b.m_bRoundTicks);
        p->CheckItem(IDM_KURVO_LEGENDINSIDE, b.m_bLegendInside);
    }
}

void cGraphUndo::Begin()
{
    // Only the outermost Begin takes the copy; nested steps become part of it.
    if (m_nDepth++ == 0) m_Pending = TakeSnapshot(m_rBox);
}

void cGraphUndo::End(const char* szName)
{
    // An End without a Begin is ignored. For Begin, Begin, End, End the depth runs 1, 2, 1, 0, and
    // only the last End goes on.
    if (m_nDepth == 0 || --m_nDepth > 0) return;
    // An edit that changed nothing adds no step and leaves the redo list intact.
    if (TakeSnapshot(m_rBox) == m_Pending) return;
    m_aUndo.push_back({szName ? szName : "", std::move(m_Pending)});
    if (m_aUndo.size() > kUndoSteps) m_aUndo.pop_front();
    // The redo states continued from the graph before this edit and no longer follow from it.
    m_aRedo.clear();
    UpdateMenu();
}

unsigned cGraphUndo::Undo()
{
    if (m_aUndo.empty() || m_nDepth) return 0;
    sStep step = std::move(m_aUndo.back());
    m_aUndo.pop_back();
    // The copy must be taken before the restore overwrites the graph. After edits A to B to C the
    // undo list holds A and B: Undo stores C for redo and brings back B.
    m_aRedo.push_back({step.sName, TakeSnapshot(m_rBox)});
    RestoreSnapshot(m_rBox, step.before);
    UpdateMenu();
    return 1;
}

unsigned cGraphUndo::Redo()
{
    if (m_aRedo.empty() || m_nDepth) return 0;
    sStep step = std::move(m_aRedo.back());
    m_aRedo.pop_back();
    m_aUndo.push_back({step.sName, TakeSnapshot(m_rBox)});
    // In a redo step the "before" member holds the later state: C in the example of Undo.
    RestoreSnapshot(m_rBox, step.before);
    UpdateMenu();
    return 1;
}

void cGraphUndo::UpdateMenu() const
{
    cMenu* p = m_rBox.m_pParent ? m_rBox.m_pParent->GetMenu() : nullptr;
    if (!p) return;
    std::string s = m_aUndo.empty() ? "&Undo\tCtrl+Z" : "&Undo " + m_aUndo.back().sName + "\tCtrl+Z";
    p->SetItemText(IDM_KURVO_UNDO, s.c_str());
    p->EnableItem(IDM_KURVO_UNDO, !m_aUndo.empty());
    s = m_aRedo.empty() ? "Red&o\tCtrl+Y" : "Red&o " + m_aRedo.back().sName + "\tCtrl+Y";
    p->SetItemText(IDM_KURVO_REDO, s.c_str());
    p->EnableItem(IDM_KURVO_REDO, !m_aRedo.empty());
}

cGraphUndo* GraphUndo(cKurvoBox& rBox)
{
    // Made on first use; it stays null when memory runs out, and the next call tries again.
    if (!rBox.m_pUndo) rBox.m_pUndo = NewRetry<cGraphUndo>(rBox);
    return rBox.m_pUndo;
}

// Without a box or an undo record the step does nothing and the edit goes on unrecorded. The name
// is kept as a pointer and must outlive this object.
cUndoStep::cUndoStep(cKurvoBox* pBox, const char* szName)
    : m_pUndo(pBox ? GraphUndo(*pBox) : nullptr), m_szName(szName)
{
    if (m_pUndo) m_pUndo->Begin();
}

cUndoStep::~cUndoStep()
{
    // Being in the destructor, this closes the step on early returns as well.
    if (m_pUndo) m_pUndo->End(m_szName);
}
