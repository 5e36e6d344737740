// The plot format: title, axis label, ranges, grids, colours, font and
// legend, and the pens, brush and font made from them.
#include <cstring>

#include <QImage>

#include "graph/graph_ids.h"
#include "graph/kurvobox.h"
#include "wintk/alloc.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/listbox.h"
#include "wintk/menu.h"
#include "wintk/pen.h"

// Stores the settings that decide how the plot looks and turns them into pens, a brush and a font.
// SetFormat takes a whole format at once and fixes the ranges, while the smaller setters change a
// single setting. They store the values first, rebuild what depends on them, then redo the layout
// and invalidate, so that layout and next paint work from the new values.
void cKurvoBox::FreePen(cPen* pPen)
{
    delete pPen;
}

// A pen takes style, width and colour when it is made, so a change to one of these in the data set
// needs this call. If the new pen fails, m_hPen is null rather than a pointer to the deleted one,
// and the result is 0.
unsigned cKurvoBox::RecreatePen(DataSet* pSet)
{
    FreePen(pSet->m_hPen);
    pSet->m_hPen = NewRetry<cPen>((int)pSet->m_nStyle, (int)pSet->m_nWidth, pSet->m_crColour);
    return pSet->m_hPen != nullptr;
}

// Must follow a change of m_crAxis or m_crBack. Both objects are tried even if the first fails,
// and the result is nonzero only when both exist.
unsigned cKurvoBox::RecreateGdiObjects()
{
    delete m_hAxisPen;
    m_hAxisPen = NewRetry<cPen>(PS_SOLID, 1, m_crAxis);
    delete m_hBackBrush;
    m_hBackBrush = NewRetry<cBrush>(m_crBack);
    return m_hAxisPen && m_hBackBrush;
}

// ApplyFont may have fallen back to the stock font, which is not ours to delete, hence the
// comparison.
void cKurvoBox::FreeFont()
{
    if (m_hFont && m_hFont != StockFont(SYSTEM_FONT)) delete m_hFont;
    m_hFont = nullptr;
    m_pMeasuredWith = nullptr;
}

// Keeps a copy of the record in m_pLogFont and makes the font from the local one, so the font
// still changes if that copy cannot be allocated. A null pLogFont selects the system font's
// record.
void cKurvoBox::ApplyFont(const sLogFont* pLogFont)
{
    sLogFont lf;
    if (pLogFont)
        lf = *pLogFont;
    else
        SystemFontRecord(lf);
    if (!m_pLogFont) m_pLogFont = NewRetry<sLogFont>();
    if (m_pLogFont) *m_pLogFont = lf;

    FreeFont();
    m_hFont = CreateFontIndirect(lf);
    if (!m_hFont) m_hFont = StockFont(SYSTEM_FONT);

    // Point size from the screen's resolution; the item height of the
    // legend list from the font's line height on the screen.
    QImage image(1, 1, QImage::Format_RGB32);
    cDC dc(&image);
    int nDpiY = dc.DpiY();
    dc.SelectFont(m_hFont);
    int nLineHeight = dc.LineHeight();
    // Tenths of a point, from 72 points to the inch: a height of 16 at 96 dpi gives 16 * 720 / 96
    // = 120, or 12 points. An unknown resolution gives 0 instead of a division by zero.
    m_nPointSize10 = nDpiY ? lf.nHeight * 720 / nDpiY : 0;
    if (m_pLegendList && nLineHeight > 0) m_pLegendList->SetItemHeight(nLineHeight);
}

void cKurvoBox::UpdateFrameChecks()
{
    cMenu* pFrameMenu = m_pParent ? m_pParent->GetMenu() : nullptr;
    if (pFrameMenu) {
        pFrameMenu->CheckItem(IDM_KURVO_LEGEND, m_bLegend);
        pFrameMenu->CheckItem(IDM_KURVO_GRID, m_bHorzGrid || m_bVertGrid);
    }
}

void cKurvoBox::SetFormat(const char* szTitle, const char* szHorzLabel, std::uint32_t nHorzTicks,
                          std::uint32_t nVertTicks, float fMinX, float fMaxX, float fMinY, float fMaxY,
                          unsigned bHorzGrid, unsigned bVertGrid, tColorRef crAxis, tColorRef crText,
                          tColorRef crBack, const sLogFont* pLogFont, unsigned bLegend)
{
    // Ranges given by the caller switch automatic ranging off, and both menus must lose their
    // check mark with it.
    m_bFixedRange = 1;
    if (m_hPopupMenu) m_hPopupMenu->CheckItem(IDM_POPUP_AUTORANGE, 0);
    if (cMenu* pFrameMenu = m_pParent ? m_pParent->GetMenu() : nullptr)
        pFrameMenu->CheckItem(IDM_KURVO_AUTORANGE, 0);

    // The caller may hand our own strings back (a dialog filled from them).
    if (szTitle != m_pszTitle) ReplaceText(&m_pszTitle, szTitle);
    if (szHorzLabel != m_pszHorzLabel) ReplaceText(&m_pszHorzLabel, szHorzLabel);
    m_nHorzTicks = nHorzTicks;
    m_nVertTicks = nVertTicks;
    m_fMinX = fMinX;
    m_fMaxX = fMaxX;
    m_fMinY = fMinY;
    m_fMaxY = fMaxY;
    m_bHorzGrid = bHorzGrid ? 1 : 0;
    m_bVertGrid = bVertGrid ? 1 : 0;
    m_crAxis = crAxis;
    m_crText = crText;
    m_crBack = crBack;
    m_bLegend = bLegend ? 1 : 0;
    ApplyFont(pLogFont);
    RecreateGdiObjects();
    UpdateFrameChecks();
    LayoutWindow();
    Invalidate();
}

unsigned cKurvoBox::SetTitle(const char* szText)
{
    if (!ReplaceText(&m_pszTitle, szText)) return 0;
    LayoutWindow();
    Invalidate();
    return 1;
}

unsigned cKurvoBox::SetHorzAxisLabel(const char* szText)
{
    if (!ReplaceText(&m_pszHorzLabel, szText)) return 0;
    LayoutWindow();
    Invalidate();
    return 1;
}

void cKurvoBox::SetAutoRange()
{
    m_bFixedRange = 0;
    // The new range has to be known before the layout below is made.
    AutoRange();
    if (m_hPopupMenu) m_hPopupMenu->CheckItem(IDM_POPUP_AUTORANGE, 1);
    if (m_pParent && std::strcmp(m_pParent->ClassName(), "cKurvo") == 0)
        if (cMenu* pFrameMenu = m_pParent->GetMenu()) pFrameMenu->CheckItem(IDM_KURVO_AUTORANGE, 1);
    LayoutWindow();
    Invalidate();
}

// Runs the size handler with the unchanged client size, so showing or hiding the legend takes the
// same path as a resize.
void cKurvoBox::SetLegend(unsigned bLegend)
{
    m_bLegend = bLegend ? 1 : 0;
    OnSize(ClientWidth(), ClientHeight());
    Invalidate();
}
