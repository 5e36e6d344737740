// Printing the graph: page setup, then one page laid out and drawn on the
// printer's device context, and the window's layout restored afterwards.
#include "graph/graph_print.h"

#include <cstdlib>

#include "graph/kurvobox.h"
#include "wintk/font.h"
#include "wintk/msgbox.h"
#include "wintk/pagesetup.h"
#include "wintk/platform.h"
#include "wintk/printabort.h"
#include "wintk/printerdc.h"

namespace {

// a x b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    long long n = (long long)a * b;
    long long h = std::llabs(c) / 2;
    long long q = (std::llabs(n) + h) / std::llabs(c);
    return (n >= 0) == (c > 0) ? (int)q : (int)-q;
}

sPrinterMetrics MetricsOf(const cDC& rDC)
{
    sPrinterMetrics m{};
    m.nDpiX = rDC.GetDeviceCaps(LOGPIXELSX);
    m.nDpiY = rDC.GetDeviceCaps(LOGPIXELSY);
    m.nHorzRes = rDC.GetDeviceCaps(HORZRES);
    m.nVertRes = rDC.GetDeviceCaps(VERTRES);
    m.nPhysWidth = rDC.GetDeviceCaps(PHYSICALWIDTH);
    m.nPhysHeight = rDC.GetDeviceCaps(PHYSICALHEIGHT);
    m.nOffX = rDC.GetDeviceCaps(PHYSICALOFFSETX);
    m.nOffY = rDC.GetDeviceCaps(PHYSICALOFFSETY);
    return m;
}

// One page: background, graph and (when shown) the legend table. A page
// whose data lines could not all be drawn fails with *pbNoMemory set.
unsigned PrintPage(cKurvoBox& rBox, cPrinterDC& rDC, cFont* pFont, const sRect& rcPage, unsigned* pbNoMemory)
{
    if (!rDC.StartPage()) return 0;
    rDC.SelectFont(pFont);
    // Laid out for the page only while it is drawn: between pages events
    // are pumped and the window repaints with its own layout.
    const cKurvoBox::sGeometry window = rBox.Geometry();
    rBox.Layout(rDC, rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
    rDC.FillRect(rcPage, rBox.m_hBackBrush);
    rDC.SetSmoothing(rBox.m_bSmoothLines);
    const unsigned bDrawn = rBox.DrawGraph(rDC);
    if (rBox.m_bLegend) rBox.DrawLegendTable(rDC, rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
    rBox.SetGeometry(window);
    if (!bDrawn) {
        *pbNoMemory = 1;
        return 0;
    }
    return rDC.EndPage();
}

}  // namespace

sRect GraphPageRect(const sPrinterMetrics& m, const int anMargin[4])
{
    int nLeft = (int)((long long)anMargin[0] * m.nDpiX / 1000);
    int nTop = (int)((long long)anMargin[1] * m.nDpiY / 1000);
    int nRight = (int)((long long)anMargin[2] * m.nDpiX / 1000);
    int nBottom = (int)((long long)anMargin[3] * m.nDpiY / 1000);
    const int nFarX = m.nPhysWidth - m.nHorzRes - m.nOffX;
    const int nFarY = m.nPhysHeight - m.nVertRes - m.nOffY;
    if (nLeft < m.nOffX) nLeft = m.nOffX;
    if (nTop < m.nOffY) nTop = m.nOffY;
    if (nRight < nFarX) nRight = nFarX;
    if (nBottom < nFarY) nBottom = nFarY;
    sRect rc;
    rc.left = nLeft - m.nOffX;
    rc.top = nTop - m.nOffY;
    rc.right = rc.left + (m.nPhysWidth - nLeft - nRight);
    rc.bottom = rc.top + (m.nPhysHeight - nTop - nBottom);
    return rc;
}

unsigned PageSetup(cKurvoBox* pBox)
{
    if (!pBox) return 1;
    sPageSetupRequest req{};
    req.pOwner = pBox;
    req.bMetric = LocaleIsMetric();
    req.bDisableOrientation = 1;
    int* apField[4] = {&req.nLeft, &req.nTop, &req.nRight, &req.nBottom};
    for (int i = 0; i < 4; i++)
        *apField[i] = req.bMetric ? InchMarginToMetric(pBox->m_anMargin[i]) : pBox->m_anMargin[i];
    req.bLandscape = pBox->m_bLandscape;
    if (!Platform().PageSetupDialog(req)) return 1;
    for (int i = 0; i < 4; i++)
        pBox->m_anMargin[i] = req.bMetric ? MetricMarginToInch(*apField[i]) : *apField[i];
    pBox->m_bLandscape = req.bLandscape ? 1 : 0;
    return 1;
}

unsigned PrintGraph(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    cKurvoBox& rBox = *pBox;

    // Page numbers and selection are off: the graph is one page.
    sPrintRequest req{};
    req.pOwner = pBox;
    req.nFromPage = 1;
    req.nToPage = 1;
    req.nMinPage = 1;
    req.nMaxPage = 1;
    req.nCopies = 1;
    req.bCollate = 1;
    // Landscape is asked of the printer itself: the drawing is not turned,
    // so turning only the text on a portrait page would run the graph off
    // the paper.
    req.bLandscape = rBox.m_bLandscape;
    cPrinterDC* pDC = Platform().PrintDialog(req);
    if (!pDC) return 1;

    const sPrinterMetrics m = MetricsOf(*pDC);
    const sRect rcPage = GraphPageRect(m, rBox.m_anMargin);

    sLogFont lf{};
    if (rBox.m_pLogFont)
        lf = *rBox.m_pLogFont;
    else
        SystemFontRecord(lf);
    lf.nHeight = -MulDiv(rBox.m_nPointSize10, m.nDpiY, 720);
    lf.nWidth = 0;
    lf.nEscapement = lf.nOrientation = 0;
    cFont* pFont = CreateFontIndirect(lf);
    if (!pFont) {
        delete pDC;
        return 0;
    }

    cBaseWindow* pFrame = rBox.m_pParent;
    char szDocName[324] = "";
    if (pFrame) pFrame->GetTitle(szDocName, sizeof szDocName);
    BeginPrintAbort(pBox, pFrame, szDocName);


    unsigned bFailed = 0, bNoMemory = 0;
    if (!pDC->StartDoc(szDocName)) {
        bFailed = 1;
    } else {
        const unsigned nCopies = req.nCopies ? req.nCopies : 1;
        // Collated: the whole range once per copy; else each page copies
        // times in a row. The range is the one page.
        const unsigned nOuter = req.bCollate ? nCopies : 1;
        const unsigned nInner = req.bCollate ? 1 : nCopies;
        for (unsigned c = 0; c < nOuter && !bFailed && !PrintAborted(); c++)
            for (unsigned k = 0; k < nInner && !bFailed && !PrintAborted(); k++) {
                if (!PrintPage(rBox, *pDC, pFont, rcPage, &bNoMemory))
                    bFailed = 1;
                else
                    PrintAbortProc();
            }
        if (bFailed)
            pDC->AbortDoc();
        else if (!pDC->EndDoc())
            bFailed = 1;
    }

    const unsigned bAborted = PrintAborted();
    if (!bAborted) EndPrintAbort();
    if (bNoMemory && pDC->OutputFile()[0])
        MessageBoxF(pBox, nullptr, MB_OK | MB_ICONSTOP,
                    "Could not write the file:\n %s\n\nThere was not enough memory to draw the graph;\n"
                    "the file was left as it was.",
                    pDC->OutputFile());
    else if (bNoMemory)
        MessageBoxF(pBox, nullptr, MB_OK | MB_ICONSTOP,
                    "The graph was not printed:\nthere was not enough memory to draw it.");
    else if (bFailed)
        ReportPrintFailure(pBox, *pDC);
    delete pDC;
    delete pFont;
    rBox.OnSize(rBox.ClientWidth(), rBox.ClientHeight());
    if (bFailed) return 0;
    return bAborted ? 0 : 1;
}
