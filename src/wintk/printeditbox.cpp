#include "wintk/printeditbox.h"
#include <cstdlib>
#include <cstring>
#include "wintk/alloc.h"
#include "wintk/editbox.h"
#include "wintk/font.h"
#include "wintk/msgbox.h"
#include "wintk/platform.h"
#include "wintk/printabort.h"
#include "wintk/printerdc.h"

namespace {

// MulDiv: a x b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    long long n = (long long)a * b;
    long long h = std::llabs(c) / 2;
    long long r = (n >= 0) == (c > 0) ? (std::llabs(n) + h) / std::llabs(c) : -((std::llabs(n) + h) / std::llabs(c));
    return (int)r;
}

// Landscape output is made by turning the text on a portrait page; a page
// that is already wider than high needs no turning.
unsigned TurnText(const cEditBox& rBox, const cDC& rDC)
{
    return rBox.m_bLandscape && rDC.GetDeviceCaps(PHYSICALHEIGHT) >= rDC.GetDeviceCaps(PHYSICALWIDTH);
}

void Axes(const cDC& rDC, unsigned bTurn, sPrintAxis& rAcross, sPrintAxis& rDown)
{
    sPrintAxis h{rDC.GetDeviceCaps(LOGPIXELSX), rDC.GetDeviceCaps(HORZRES), rDC.GetDeviceCaps(PHYSICALWIDTH),
                 rDC.GetDeviceCaps(PHYSICALOFFSETX)};
    sPrintAxis v{rDC.GetDeviceCaps(LOGPIXELSY), rDC.GetDeviceCaps(VERTRES), rDC.GetDeviceCaps(PHYSICALHEIGHT),
                 rDC.GetDeviceCaps(PHYSICALOFFSETY)};
    rAcross = bTurn ? v : h;
    rDown = bTurn ? h : v;
}

// The printing font on this device and the page geometry it gives. Null
// font when it cannot be made.
cFont* Measure(cEditBox& rBox, cDC& rDC, unsigned nLines, sPrintGeometry& rGeom, unsigned& rbTurn)
{
    rbTurn = TurnText(rBox, rDC);
    sPrintAxis across, down;
    Axes(rDC, rbTurn, across, down);
    sLogFont lf = rBox.m_LogFont;
    lf.nHeight = -MulDiv(rBox.m_nPointSize10, down.nPpi, 720);
    lf.nWidth = 0;
    lf.nEscapement = lf.nOrientation = rbTurn ? -900 : 0;
    cFont* pFont = CreateFontIndirect(lf);
    if (!pFont) return nullptr;
    cFont* pOld = rDC.SelectFont(pFont);
    sTextMetric tm{};
    rDC.GetTextMetrics(tm);
    rDC.SelectFont(pOld);
    rGeom = ComputePrintGeometry(across, down, rBox.m_anMargin, tm.nHeight + tm.nExternalLeading,
                                 tm.nAveCharWidth, (int)nLines);
    return pFont;
}

unsigned PrintPage(cEditBox& rBox, cPrinterDC& rDC, cFont* pFont, const sPrintGeometry& g, unsigned bTurn,
                   unsigned nPage, unsigned nLines, char* szLine)
{
    if (!rDC.StartPage()) return 0;
    rDC.SetTextColor(rBox.m_crText);
    rDC.SelectFont(pFont);
    unsigned nFirst = (nPage - 1) * (unsigned)g.nLinesPerPage;
    for (unsigned nRow = 0; nRow < (unsigned)g.nLinesPerPage && nFirst + nRow < nLines; nRow++) {
        rBox.GetLine(nFirst + nRow, szLine, (unsigned)g.nCharsPerLine);
        // Drawn without its line break.
        std::size_t n = std::strlen(szLine);
        while (n && (szLine[n - 1] == '\n' || szLine[n - 1] == '\r')) szLine[--n] = 0;
        int nDown = g.nTop - g.nOffsetDown + (int)nRow * g.nLineHeight;
        int nAcross = g.nLeft - g.nOffsetAcross;
        if (bTurn)
            rDC.TextOut(g.nPrintableDown - nDown, nAcross, szLine);
        else
            rDC.TextOut(nAcross, nDown, szLine);
    }
    return rDC.EndPage();
}

}  // namespace

unsigned PrintEditBox(cEditBox& rBox)
{
    unsigned nLines = rBox.GetLineCount();
    if (nLines == 0 || (nLines == 1 && rBox.GetTextLength() == 0)) {
        MessageBoxF(&rBox, nullptr, MB_OK, "There is nothing to print");
        return 1;
    }

    // The page count for the dialog comes from the default printer; without
    // one the dialog still opens and offers printing to a PDF file, so that
    // file's pages are counted.
    cPrinterDC* pDefault = Platform().DefaultPrinter();
    if (!pDefault) pDefault = CreatePdfPageProbe();
    if (!pDefault) return 0;   // only the memory can fail here, and its box has said so
    sPrintGeometry g{};
    unsigned bTurn = 0;
    cFont* pProbe = Measure(rBox, *pDefault, nLines, g, bTurn);
    delete pProbe;
    delete pDefault;
    unsigned nPages = g.nPages > 0 ? (unsigned)g.nPages : 1;

    sPrintRequest req{};
    req.pOwner = &rBox;
    req.nFromPage = 1;
    req.nToPage = nPages;
    req.nMinPage = 1;
    req.nMaxPage = nPages;
    req.nCopies = 1;
    req.bCollate = 1;
    req.bLandscape = 0;   // the text is turned on the page instead
    cPrinterDC* pDC = Platform().PrintDialog(req);
    if (!pDC) return 1;

    cFont* pFont = Measure(rBox, *pDC, nLines, g, bTurn);
    if (!pFont) {
        delete pDC;
        return 0;
    }
    unsigned nFirst = 1, nLast = (unsigned)g.nPages;
    if (req.nFromPage && req.nToPage) {
        nFirst = req.nFromPage;
        nLast = req.nToPage < (unsigned)g.nPages ? req.nToPage : (unsigned)g.nPages;
    }
    unsigned nCopies = req.nCopies ? req.nCopies : 1;

    char* szLine = NewArrayRetry<char>((std::size_t)g.nCharsPerLine + 10);
    if (!szLine) {
        delete pDC;
        delete pFont;
        return 0;
    }

    cBaseWindow* pParent = rBox.m_pParent;
    char szTitle[324] = "";
    if (pParent) pParent->GetTitle(szTitle, sizeof szTitle);
    BeginPrintAbort(&rBox, pParent, szTitle);

    unsigned bFailed = 0;
    if (!pDC->StartDoc(szTitle)) {
        bFailed = 1;
    } else {
        // Collated: the whole range per copy; else each page copies times.
        unsigned nOuter = req.bCollate ? nCopies : 1;
        unsigned nInner = req.bCollate ? 1 : nCopies;
        for (unsigned c = 0; c < nOuter && !bFailed && !PrintAborted(); c++)
            for (unsigned p = nFirst; p <= nLast && !bFailed && !PrintAborted(); p++)
                for (unsigned k = 0; k < nInner && !bFailed && !PrintAborted(); k++) {
                    if (!PrintPage(rBox, *pDC, pFont, g, bTurn, p, nLines, szLine)) bFailed = 1;
                    else PrintAbortProc();
                }
        if (bFailed)
            pDC->AbortDoc();
        else if (!pDC->EndDoc())
            bFailed = 1;
    }

    unsigned bAborted = PrintAborted();
    if (!bAborted) EndPrintAbort();
    if (bFailed) ReportPrintFailure(&rBox, *pDC);
    delete[] szLine;
    delete pDC;
    delete pFont;
    if (bFailed) return 0;
    return bAborted ? 0 : 1;
}
