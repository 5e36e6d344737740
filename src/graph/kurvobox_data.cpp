// The plot area's data sets: adding, appending, replacing, deleting and
// reading them, with the legend list and the window kept in step.
#include "graph/kurvobox.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "wintk/alloc.h"
#include "wintk/textcopy.h"

namespace {

// "data line # <k>" as a heap string (retry rule); null after Cancel.
char* DefaultLabel(unsigned k)
{
    // The fixed part takes 12 characters and a 32-bit int at most 11, so with the terminator 24 of
    // the 40 bytes are the most used.
    char sz[40];
    std::snprintf(sz, sizeof sz, "data line # %d", (int)k);
    return StrDupRetry(sz);
}

}  // namespace

// Data sets are numbered from 1 in list order: k = 3 follows two links from the first set. The set
// stays owned by the list; 0 or a number past the end gives null.
DataSet* cKurvoBox::GetDataSet(unsigned k) const
{
    if (k == 0 || k > m_nSets) return nullptr;
    DataSet* p = m_pFirstSet;
    while (--k && p) p = p->m_pNext;
    return p;
}

// The new set is not in the list yet: the caller fills the arrays, sets the label and links it, or
// frees it. The n points are counted at once, though their values are still to be written.
DataSet* cKurvoBox::NewDataSet(std::uint32_t n, std::uint32_t nCapacity, unsigned bExplicitX)
{
    DataSet* p = NewRetry<DataSet>();
    if (!p) return nullptr;
    p->m_pfY = NewArrayRetry<float>(nCapacity);
    if (p->m_pfY && bExplicitX) p->m_pfX = NewArrayRetry<float>(nCapacity);
    if (!p->m_pfY || (bExplicitX && !p->m_pfX)) {
        // The x array is asked for only after y succeeded, so on either failure there is no x
        // array to free.
        delete[] p->m_pfY;
        delete p;
        return nullptr;
    }
    p->m_nPoints = n;
    p->m_nCapacity = nCapacity;
    p->m_fMultiplier = 1.0f;
    p->m_fOffset = 0.0f;
    p->m_nType = GT_PLOT;
    // m_nSets does not count the new set yet, so the first set gets colour number 0.
    p->m_crColour = NewDataSetColour(m_nSets);
    p->m_nWidth = 1;
    p->m_nStyle = 0;
    return p;
}

// Deleting the set alone would leave its arrays, label and pen behind. A linked set must be taken
// out of the list first, since nothing here mends the links.
void cKurvoBox::FreeDataSet(DataSet* pSet)
{
    if (!pSet) return;
    delete[] pSet->m_pfX;
    delete[] pSet->m_pfY;
    delete[] pSet->m_pszLabel;
    FreePen(pSet->m_hPen);
    delete pSet;
}

void cKurvoBox::ComputeExtremes(DataSet* p)
{
    // An infinity or NaN (a value a file or a program brought that the
    // float could not hold) is not part of the range.
    p->m_fMinX = p->m_fMaxX = p->m_fMinY = p->m_fMaxY = 0.0f;
    p->m_nFinite = 0;
    for (std::uint32_t i = 0; i < p->m_nPoints; ++i) {
        const float x = p->X(i), y = p->m_pfY[i];
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // The first finite point sets both ends of both ranges. Without that, y values 5 to 9
        // would keep the 0 from above as their minimum. A set without finite points keeps zeros
        // and m_nFinite 0.
        if (p->m_nFinite++ == 0) {
            p->m_fMinX = p->m_fMaxX = x;
            p->m_fMinY = p->m_fMaxY = y;
            continue;
        }
        if (x < p->m_fMinX) p->m_fMinX = x;
        if (x > p->m_fMaxX) p->m_fMaxX = x;
        if (y < p->m_fMinY) p->m_fMinY = y;
        if (y > p->m_fMaxY) p->m_fMaxY = y;
    }
}

// Takes over the set. Afterwards m_nSets is its number and m_nSets - 1 its legend row, which is
// why callers link before they insert into the legend.
void cKurvoBox::LinkAtEnd(DataSet* pSet)
{
    pSet->m_pNext = nullptr;
    if (m_pLastSet)
        m_pLastSet->m_pNext = pSet;
    else
        m_pFirstSet = pSet;
    m_pLastSet = pSet;
    ++m_nSets;
}

void cKurvoBox::MarkLayoutStale()
{
    // Many appended points between two frames cost one invalidation; FlushLayout clears the flag,
    // at the latest when painting.
    if (m_bLayoutStale) return;
    m_bLayoutStale = 1;
    Invalidate();
}

void cKurvoBox::Refresh()
{
    // The range comes first because the layout measures its tick labels. With a fixed range the
    // layout still has to follow the legend, whose height depends on the number of sets.
    if (!m_bFixedRange) AutoRange();
    if (!m_bFixedRange || m_bLegend) LayoutWindow();
    Invalidate();
}

unsigned cKurvoBox::AddDataLine(std::uint32_t n, const float* pfX, const float* pfY, const LineFormat* pFormat)
{
    // The y values are required even for n = 0; a null pfX means x is the point's index.
    if (!pfY) return 0;
    DataSet* p = NewDataSet(n, n, pfX != nullptr);
    if (!p) return 0;
    if (n) {
        std::memcpy(p->m_pfY, pfY, n * sizeof(float));
        if (pfX) std::memcpy(p->m_pfX, pfX, n * sizeof(float));
    }
    ComputeExtremes(p);
    const char* szLabel = nullptr;
    if (pFormat) {
        p->m_nType = ValidType(pFormat->m_nType);
        p->m_crColour = pFormat->m_crColour;
        p->m_nWidth = ValidWidth(pFormat->m_nWidth);
        p->m_nStyle = ValidStyle(pFormat->m_nStyle);
        szLabel = pFormat->m_pszLabel;
    }
    // The set is not linked yet, so its number will be m_nSets + 1. A failed label can still be
    // undone by freeing the set, with list and legend untouched.
    p->m_pszLabel = szLabel ? StrDupRetry(szLabel) : DefaultLabel(m_nSets + 1);
    if (!p->m_pszLabel) {
        FreeDataSet(p);
        return 0;
    }
    LinkAtEnd(p);
    LegendInsert(m_nSets - 1, p->m_pszLabel);
    RecreatePen(p);
    Refresh();
    return 1;
}

unsigned cKurvoBox::AppendPoint(unsigned k, float x, float y)
{
    // One past the last number starts a new set: with 2 sets, k = 3 creates one and k = 4 is
    // refused.
    if (k == 0 || k > m_nSets + 1) return 0;
    if (k == m_nSets + 1) {
        DataSet* p = NewDataSet(1, kFirstAppendCapacity, 1);
        if (!p) return 0;
        p->m_pfX[0] = x;
        p->m_pfY[0] = y;
        ComputeExtremes(p);
        p->m_pszLabel = DefaultLabel(k);
        if (!p->m_pszLabel) {
            FreeDataSet(p);
            return 0;
        }
        LinkAtEnd(p);
        LegendInsert(m_nSets - 1, p->m_pszLabel);
        RecreatePen(p);
        // With a fixed range and no legend there is no layout to put off, and Refresh only
        // invalidates.
        if (m_bDeferLayout && (!m_bFixedRange || m_bLegend))
            MarkLayoutStale();
        else
            Refresh();
        return 1;
    }

    DataSet* p = GetDataSet(k);
    if (!p) return 0;
    std::uint32_t nCapacity = p->m_nCapacity;
    // Doubling keeps appends cheap: a set added with 100 points is full, and if the limit allows,
    // the next append makes room for 200, so 99 more need no copying. A set added empty has
    // capacity 0 and starts at the first size.
    if (p->m_nPoints + 1 > nCapacity) {
        if (nCapacity >= kMaxAppendCapacity) return 0;   // the graph's memory limit
        nCapacity = nCapacity ? 2 * nCapacity : kFirstAppendCapacity;
    }
    if (nCapacity != p->m_nCapacity || !p->m_pfX) {
        // Grow, and give an implicit data set its x values 0, 1, ... so the
        // caller's x can be kept.
        float* pfY = nCapacity != p->m_nCapacity ? NewArrayRetry<float>(nCapacity) : p->m_pfY;
        if (!pfY) return 0;
        float* pfX = NewArrayRetry<float>(nCapacity);
        if (!pfX) {
            // pfY may still be the set's own array, which must survive the failure. Nothing in the
            // set has changed up to here.
            if (pfY != p->m_pfY) delete[] pfY;
            return 0;
        }
        // Must run before m_pfX is replaced: X(i) reads the old values, or gives the index where
        // there are none.
        for (std::uint32_t i = 0; i < p->m_nPoints; ++i) pfX[i] = p->X(i);
        if (pfY != p->m_pfY) {
            if (p->m_nPoints) std::memcpy(pfY, p->m_pfY, p->m_nPoints * sizeof(float));
            delete[] p->m_pfY;
            p->m_pfY = pfY;
        }
        delete[] p->m_pfX;
        p->m_pfX = pfX;
        p->m_nCapacity = nCapacity;
    }

    std::uint32_t i = p->m_nPoints++;
    p->m_pfX[i] = x;
    p->m_pfY[i] = y;
    unsigned bChanged = 0;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        // Not drawn and no part of the range: the line only gets a gap.
    } else if (p->m_nFinite++ == 0) {
        p->m_fMinX = p->m_fMaxX = x;
        p->m_fMinY = p->m_fMaxY = y;
        bChanged = 1;
    } else {
        if (x < p->m_fMinX) p->m_fMinX = x, bChanged = 1;
        if (x > p->m_fMaxX) p->m_fMaxX = x, bChanged = 1;
        if (y < p->m_fMinY) p->m_fMinY = y, bChanged = 1;
        if (y > p->m_fMaxY) p->m_fMaxY = y, bChanged = 1;
    }
    // Only a point that widens the set's own extremes can call for a new range; otherwise just the
    // new piece is drawn.
    if (bChanged && !m_bFixedRange) {
        if (m_bDeferLayout) {
            MarkLayoutStale();
        } else {
            AutoRange();
            LayoutWindow();
            Invalidate();
        }
    } else if (!m_bLayoutStale) {
        // With the layout stale the whole plot is repainted anyway.
        DrawAppendedPoint(k);
    }
    return 1;
}

unsigned cKurvoBox::ReplaceData(unsigned k, std::uint32_t n, const float* pfX, const float* pfY)
{
    DataSet* p = GetDataSet(k);
    if (!p || !pfY) return 0;
    // Both new arrays are allocated and filled before the old ones go, so a failure leaves the set
    // as it was. Label, colour and style are kept.
    float* pfNewY = NewArrayRetry<float>(n);
    if (!pfNewY) return 0;
    float* pfNewX = nullptr;
    if (pfX) {
        pfNewX = NewArrayRetry<float>(n);
        if (!pfNewX) {
            delete[] pfNewY;
            return 0;
        }
        if (n) std::memcpy(pfNewX, pfX, n * sizeof(float));
    }
    if (n) std::memcpy(pfNewY, pfY, n * sizeof(float));
    delete[] p->m_pfX;
    delete[] p->m_pfY;
    p->m_pfX = pfNewX;
    p->m_pfY = pfNewY;
    // No spare room is kept, so the next append has to grow the arrays.
    p->m_nPoints = p->m_nCapacity = n;
    ComputeExtremes(p);
    if (!m_bFixedRange) {
        AutoRange();
        LayoutWindow();
    }
    Invalidate();
    return 1;
}

unsigned cKurvoBox::DeleteDataLine(unsigned k)
{
    DataSet* p = GetDataSet(k);
    if (!p) return 0;
    // The list has no backward links, so the predecessor is looked up by number; null means the
    // first set goes.
    DataSet* pPrev = k > 1 ? GetDataSet(k - 1) : nullptr;
    if (pPrev)
        pPrev->m_pNext = p->m_pNext;
    else
        m_pFirstSet = p->m_pNext;
    if (m_pLastSet == p) m_pLastSet = pPrev;
    FreeDataSet(p);
    LegendRemove(k - 1);
    --m_nSets;
    // Later sets move down one number, and the mark follows: with set 5 marked, deleting set 3
    // makes it 4. Zero means no mark.
    if (m_nMarkedSet == k)
        m_nMarkedSet = 0;
    else if (m_nMarkedSet > k)
        --m_nMarkedSet;
    Refresh();
    return 1;
}

unsigned cKurvoBox::ClearAll()
{
    // Sets go from the last to the first, so the remaining numbers and legend rows stay valid
    // throughout.
    while (m_nSets) {
        DataSet* pLast = m_pLastSet;
        DataSet* pPrev = m_nSets > 1 ? GetDataSet(m_nSets - 1) : nullptr;
        if (pPrev)
            pPrev->m_pNext = nullptr;
        else
            m_pFirstSet = nullptr;
        m_pLastSet = pPrev;
        FreeDataSet(pLast);
        LegendRemove(m_nSets - 1);
        --m_nSets;
    }
    m_nMarkedSet = 0;
    delete[] m_pszTitle;
    m_pszTitle = nullptr;
    delete[] m_pszHorzLabel;
    m_pszHorzLabel = nullptr;
    m_nLegendRows = 4;
    Refresh();
    return 1;
}

unsigned cKurvoBox::SetLineFormat(unsigned k, std::uint32_t nType, tColorRef crColour, std::uint32_t nWidth,
                                  std::uint32_t nStyle, const char* szLabel)
{
    DataSet* p = GetDataSet(k);
    if (!p) return 0;
    // The label comes first because it can fail; the format is then still unchanged.
    if (!ReplaceText(&p->m_pszLabel, szLabel)) return 0;
    p->m_nType = ValidType(nType);
    p->m_crColour = crColour;
    p->m_nWidth = ValidWidth(nWidth);
    p->m_nStyle = ValidStyle(nStyle);
    LegendRebuild();
    // The pen is made anew only after colour, width and style are stored.
    RecreatePen(p);
    Invalidate();
    return 1;
}

// Zero stands for an unknown set as well as for an empty one.
std::uint32_t cKurvoBox::GetPointCount(unsigned k) const
{
    DataSet* p = GetDataSet(k);
    return p ? p->m_nPoints : 0;
}

// The return value tells whether the set exists, the answer goes to pbExplicit. An implicit set
// becomes explicit with its first appended point.
unsigned cKurvoBox::HasExplicitX(unsigned k, unsigned* pbExplicit) const
{
    DataSet* p = GetDataSet(k);
    if (!p || !pbExplicit) return 0;
    *pbExplicit = p->m_pfX ? 1 : 0;
    return 1;
}

std::uint32_t cKurvoBox::GetData(unsigned k, std::uint32_t nMaxPoints, float* pfX, float* pfY,
                                 char* szLabel, unsigned nLabelSize) const
{
    DataSet* p = GetDataSet(k);
    if (!p || !pfY) return 0;
    std::uint32_t n = nMaxPoints < p->m_nPoints ? nMaxPoints : p->m_nPoints;
    if (n) {
        std::memcpy(pfY, p->m_pfY, n * sizeof(float));
        // For a set with implicit x the caller's pfX is left unwritten; HasExplicitX tells the two
        // cases apart.
        if (pfX && p->m_pfX) std::memcpy(pfX, p->m_pfX, n * sizeof(float));
    }
    // The label is copied for an empty set too, although the count returned is then 0.
    CopyCut(szLabel, nLabelSize, p->m_pszLabel);
    return n;
}

unsigned cKurvoBox::GetTitle(char* szBuf, unsigned nSize) const
{
    CopyCut(szBuf, nSize, m_pszTitle);
    // Tells a missing title from an empty one, which still returns 1.
    return m_pszTitle ? 1 : 0;
}

unsigned cKurvoBox::GetHorzAxisLabel(char* szBuf, unsigned nSize) const
{
    CopyCut(szBuf, nSize, m_pszHorzLabel);
    return m_pszHorzLabel ? 1 : 0;
}
