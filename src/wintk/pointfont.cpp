/*
 * Makes a font of a given size in tenths of a point for the device behind a DC, or gives null when
 * the device would draw with another face. The resolution comes first, then a font of natural
 * width, which is measured and remade if a width was asked for, and last the check of the face
 * name. Each trial font is deselected before it can be deleted.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/fonts.h"

cFont* CreatePointFont(cDC& rDC, const char* szFace, int nSize10, int nWidth, int nEscapement,
                       unsigned bBold, unsigned bItalic, unsigned bUnderline, unsigned bStrikeOut,
                       unsigned bForScreen)
{
    if (!szFace) szFace = "";
    int nSaved = rDC.SaveDC();
    float fPpiX, fPpiY;
    int nSizeX = rDC.GetDeviceCaps(HORZSIZE), nSizeY = rDC.GetDeviceCaps(VERTSIZE);
    // Without a usable size in millimetres the logical resolution serves instead, which also
    // avoids a division by zero. Otherwise 4800 pixels over 203 mm give about 600.6 per inch.
    if (bForScreen || nSizeX <= 0 || nSizeY <= 0) {
        fPpiX = (float)rDC.GetDeviceCaps(LOGPIXELSX);
        fPpiY = (float)rDC.GetDeviceCaps(LOGPIXELSY);
    } else {
        fPpiX = (float)(rDC.GetDeviceCaps(HORZRES) * 25.4 / nSizeX);
        fPpiY = (float)(rDC.GetDeviceCaps(VERTRES) * 25.4 / nSizeY);
    }
    int x = PointsToDeviceTenths(nWidth, fPpiX);
    int y = PointsToDeviceTenths(nSize10, fPpiY);

    sLogFont lf{};
    lf.nHeight = PointFontHeight(nSize10, fPpiY);
    lf.nWidth = 0;
    lf.nEscapement = nEscapement;
    lf.nOrientation = nEscapement;
    lf.nWeight = bBold ? FW_BOLD : FW_DONTCARE;
    lf.bItalic = bItalic ? 1 : 0;
    lf.bUnderline = bUnderline ? 1 : 0;
    lf.bStrikeOut = bStrikeOut ? 1 : 0;
    lf.nCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.szFaceName, sizeof lf.szFaceName, "%s", szFace);

    cFont* pFont = CreateFontIndirect(lf);
    // Width 0 lets the face keep its natural proportions, so this first font only supplies the
    // average character width from which the final width is scaled.
    if (pFont && nWidth) {
        cFont* pOld = rDC.SelectFont(pFont);
        sTextMetric tm{};
        unsigned bMetrics = rDC.GetTextMetrics(tm);
        rDC.SelectFont(pOld);
        delete pFont;
        pFont = nullptr;
        if (bMetrics) {
            lf.nWidth = PointFontWidth(x, y, tm.nAveCharWidth);
            pFont = CreateFontIndirect(lf);
        }
    }
    if (pFont) {
        // A substituted face is no font of the asked kind.
        cFont* pOld = rDC.SelectFont(pFont);
        char szUsed[64] = "";
        rDC.GetTextFace(szUsed, sizeof szUsed);
        rDC.SelectFont(pOld);
        if (strcasecmp(szUsed, szFace) != 0) {
            delete pFont;
            pFont = nullptr;
        }
    }
    if (nSaved) rDC.RestoreDC(nSaved);
    return pFont;
}
