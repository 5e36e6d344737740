// The three legends: the owner-drawn legend list on screen, the table on
// a printed page and the plain list in exported images; and the legend
// list kept in step with the data sets.
#include <cstdio>

#include "graph/kurvobox.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/listbox.h"
#include "wintk/pen.h"

// Keeps a list box of labels in step with the chain of data sets and draws those sets as a legend
// in three ways. On screen the list asks for one item at a time, and OnLegendDrawItem hands it to
// DrawLegendItem. The printed table and the image legend walk the chain from m_pFirstSet
// themselves, inside the box that BeginLegendBox paints. These two take m_rcLegend and the drawn
// row and column counts as they find them, so the layout has to be done first. List positions
// count from 0, while GetDataSet is asked with numbers from 1.
void cKurvoBox::LegendInsert(unsigned nIndex, const char* szLabel)
{
    if (m_pLegendList && m_pLegendList->m_hWnd) {
        m_pLegendList->SetItem((int)nIndex, szLabel);
        m_pLegendList->SetItemAccessibleText((int)nIndex, szLabel);
    }
}

void cKurvoBox::LegendRemove(unsigned nIndex)
{
    if (m_pLegendList && m_pLegendList->m_hWnd) m_pLegendList->DeleteItem((int)nIndex);
}

// Empties the list and fills it again in chain order, so that item i belongs to data set i + 1.
// DrawLegendItem finds its pen by that rule.
void cKurvoBox::LegendRebuild()
{
    if (!m_pLegendList || !m_pLegendList->m_hWnd) return;
    m_pLegendList->Clear();
    int i = 0;
    for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext, i++) {
        m_pLegendList->SetItem(-1, p->m_pszLabel);
        m_pLegendList->SetItemAccessibleText(i, p->m_pszLabel);
    }
}

void cKurvoBox::OnLegendDrawItem(cCallbackObj*, void* pArg, std::uint32_t)
{
    // The cast is unchecked: the callback has to be given an sDrawItem or null, and null draws
    // nothing.
    if (pArg) DrawLegendItem(*static_cast<const sDrawItem*>(pArg));
}

void cKurvoBox::DrawLegendItem(const sDrawItem& rItem)
{
    // A negative item names no row. It has to go before the conversion below, where -1 would
    // become set number 0.
    if (!rItem.pDC || m_nSets == 0 || rItem.nItem < 0) return;
    const DataSet* p = GetDataSet((unsigned)rItem.nItem + 1);
    if (!p) return;
    cDC& rDC = *rItem.pDC;
    const sRect& rc = rItem.rc;
    int nSaved = rDC.SaveDC();
    rDC.SelectFont(m_hFont);
    rDC.SetTextColor(m_crText);
    rDC.SetBkColor(m_crBack);
    rDC.SetTextAlign(TA_LEFT | TA_TOP);
    // The fill also wipes the selection frame of an earlier draw, since the code below only ever
    // adds a frame.
    rDC.FillRect(rc, m_hBackBrush);

    // The sample takes a tenth of the row. In a row 200 wide it is 20 long: the line runs from
    // left + 5 to left + 25 and the label starts at left + 30.
    const int nSampleLen = (rc.right - rc.left) / 10;
    const int nMidY = rc.top + (rc.bottom - rc.top) / 2;
    if ((rItem.nAction & (ODA_SELECT | ODA_FOCUS)) && (rItem.nState & ODS_SELECTED)) {
        // The fifth point repeats the first, because Polyline does not close a figure by itself.
        // The frame surrounds the sample only, not the label.
        const sPoint apt[5] = {{rc.left + 2, rc.bottom - 2},
                               {rc.left + 2, rc.top + 2},
                               {rc.left + nSampleLen + 7, rc.top + 2},
                               {rc.left + nSampleLen + 7, rc.bottom - 2},
                               {rc.left + 2, rc.bottom - 2}};
        rDC.SelectPen(m_hAxisPen);
        rDC.Polyline(apt, 5);
    }
    rDC.SelectPen(p->m_hPen);
    rDC.SetSmoothing(m_bSmoothLines);
    rDC.MoveTo(rc.left + 5, nMidY);
    rDC.LineTo(rc.left + nSampleLen + 5, nMidY);
    if (rItem.szData) rDC.TextOut(rc.left + nSampleLen + 10, rc.top, rItem.szData);
    rDC.RestoreDC(nSaved);
}

// Returns the SaveDC number, which the caller must pass to RestoreDC when it is done. Until then
// the text colour, the alignment and the axis pen set here stay in force for the caller's own
// drawing.
int cKurvoBox::BeginLegendBox(cDC& rDC)
{
    int nSaved = rDC.SaveDC();
    rDC.SelectPen(m_hAxisPen);
    rDC.SelectBrush(m_hBackBrush);
    rDC.Rectangle(m_rcLegend.left, m_rcLegend.top, m_rcLegend.right, m_rcLegend.bottom);
    rDC.SetTextColor(m_crText);
    rDC.SetTextAlign(TA_LEFT | TA_TOP);
    rDC.SetBkMode(TRANSPARENT);
    return nSaved;
}

// Works in two passes over the data sets: the first measures every text to find the column widths,
// the second draws. Both must format the numbers alike, or the columns no longer fit what is
// printed in them.
void cKurvoBox::DrawLegendTable(cDC& rDC, int nPageLeft, int nPageTop, int nPageRight, int nPageBottom)
{
    int nSaved = BeginLegendBox(rDC);

    const int nDpi = m_bLandscape ? rDC.DpiY() : rDC.DpiX();
    const int th = LineHeight(rDC);
    // Counts of zero or less fall back to a single column holding all the sets.
    const int nColumns = m_nDrawnLegendColumns > 0 ? m_nDrawnLegendColumns : 1;
    const int nRows = m_nDrawnLegendRows > 0 ? m_nDrawnLegendRows : (int)m_nSets;
    const int nBlockWidth = (m_rcLegend.right - m_rcLegend.left) / nColumns;
    int nSampleLen = (int)(nDpi * 0.75);
    // Side by side, each block of the table keeps room for its labels.
    if (nColumns > 1 && nSampleLen > nBlockWidth / 4) nSampleLen = nBlockWidth / 4;
    const int nWidthLine = rDC.GetTextExtent(" line").cx;
    // The first column is as wide as the longer of sample and heading, plus a quarter as a gap. At
    // 600 dpi the sample is 450 pixels, so with a shorter heading the labels start 562 pixels in.
    const int nCol1 = (int)((nWidthLine > nSampleLen ? nWidthLine : nSampleLen) * 1.25);
    int nWidth2 = rDC.GetTextExtent("label").cx;
    int nWidth3 = rDC.GetTextExtent("min").cx;
    int nWidth4 = rDC.GetTextExtent("max").cx;

    char sz[48];
    for (const DataSet* p = m_pFirstSet; p; p = p->m_pNext) {
        if (p->m_pszLabel) {
            int w = rDC.GetTextExtent(p->m_pszLabel).cx;
            if (w > nWidth2) nWidth2 = w;
        }
        std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMinY);
        int w = rDC.GetTextExtent(sz).cx;
        if (w > nWidth3) nWidth3 = w;
        std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMaxY);
        w = rDC.GetTextExtent(sz).cx;
        if (w > nWidth4) nWidth4 = w;
    }
    const int nCol2 = (int)(nWidth2 * 1.25), nCol3 = (int)(nWidth3 * 1.25), nCol4 = (int)(nWidth4 * 1.25);
    // Min and max are shown in all blocks or in none. Two blocks of 1500 pixels on a page 2800
    // wide need 3000, so both lose these columns.
    const unsigned bMinMax = nColumns * (nCol1 + nCol2 + nCol3 + nCol4) < nPageRight - nPageLeft;

    // One block per column: header, rule and its rows.
    const DataSet* p = m_pFirstSet;
    for (int c = 0; c < nColumns; ++c) {
        const int x0 = m_rcLegend.left + c * nBlockWidth, y0 = m_rcLegend.top;
        const int xMin = x0 + nCol1 + nCol2, xMax = xMin + nCol3;
        int nBlockSaved = rDC.SaveDC();
        // Keeps a long label from running into the block beside it; a single block needs no such
        // limit.
        if (nColumns > 1) rDC.IntersectClipRect(x0, y0, x0 + nBlockWidth, m_rcLegend.bottom);
        rDC.SelectPen(m_hAxisPen);
        rDC.TextOut(x0, y0, " line");
        rDC.TextOut(x0 + nCol1, y0, "label");
        if (bMinMax) {
            rDC.TextOut(xMin, y0, "min");
            rDC.TextOut(xMax, y0, "max");
        }
        rDC.MoveTo(x0, y0 + th);
        // The last rule goes to the box's edge to cover what the division lost: 1000 pixels in 3
        // columns give blocks of 333, one pixel short.
        rDC.LineTo(c + 1 < nColumns ? x0 + nBlockWidth : m_rcLegend.right, y0 + th);
        // Row 0 is the header, so the sets start at row 1. The pointer p is not reset between
        // blocks: with 3 rows, 5 sets fill the first block with sets 1 to 3 and the second with 4
        // and 5.
        for (int r = 1; r <= nRows && p; ++r, p = p->m_pNext) {
            const int y = y0 + r * th;
            rDC.SelectPen(p->m_hPen);
            rDC.MoveTo(x0 + 10, y + th / 2);
            rDC.LineTo(x0 + nSampleLen, y + th / 2);
            if (p->m_pszLabel) rDC.TextOut(x0 + nCol1, y, p->m_pszLabel);
            if (bMinMax) {
                std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMinY);
                rDC.TextOut(xMin, y, sz);
                std::snprintf(sz, sizeof sz, "%.6g", (double)p->m_fMaxY);
                rDC.TextOut(xMax, y, sz);
            }
        }
        rDC.RestoreDC(nBlockSaved);
    }
    (void)nPageTop;
    (void)nPageBottom;
    rDC.RestoreDC(nSaved);
}

void cKurvoBox::DrawImageLegend(cDC& rDC)
{
    // Without data sets there is nothing to list: no empty box either.
    if (!m_bLegend || !m_nSets || m_rcLegend.bottom <= m_rcLegend.top) return;
    int nSaved = BeginLegendBox(rDC);
    const int th = LineHeight(rDC);
    const int nColumns = m_nDrawnLegendColumns > 0 ? m_nDrawnLegendColumns : 1;
    const int nRows = m_nDrawnLegendRows > 0 ? m_nDrawnLegendRows : (int)m_nSets;
    const int nBlockWidth = (m_rcLegend.right - m_rcLegend.left) / nColumns;
    int nSampleLen = (int)(rDC.DpiX() * 0.75);
    if (nColumns > 1 && nSampleLen > nBlockWidth / 3) nSampleLen = nBlockWidth / 3;
    const DataSet* p = m_pFirstSet;
    for (int c = 0; c < nColumns; ++c) {
        const int x0 = m_rcLegend.left + c * nBlockWidth;
        int nBlockSaved = rDC.SaveDC();
        if (nColumns > 1) rDC.IntersectClipRect(x0, m_rcLegend.top, x0 + nBlockWidth, m_rcLegend.bottom);
        // There is no header here, so the sets start at row 0. As in the table, p runs on from one
        // block into the next.
        for (int r = 0; r < nRows && p; ++r, p = p->m_pNext) {
            const int y = m_rcLegend.top + r * th;
            rDC.SelectPen(p->m_hPen);
            rDC.MoveTo(x0 + 5, y + th / 2);
            rDC.LineTo(x0 + nSampleLen, y + th / 2);
            // The label stands a quarter of the sample's length behind it: at 96 dpi the sample
            // length is 72 and the label starts at 90.
            if (p->m_pszLabel) rDC.TextOut(x0 + (int)(nSampleLen * 1.25), y, p->m_pszLabel);
        }
        rDC.RestoreDC(nBlockSaved);
    }
    rDC.RestoreDC(nSaved);
}
