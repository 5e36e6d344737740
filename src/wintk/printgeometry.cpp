#include "wintk/printeditbox.h"

sPrintGeometry ComputePrintGeometry(const sPrintAxis& rAcross, const sPrintAxis& rDown, const int anMargins[4],
                                    int nLineHeight, int nCharWidth, int nLineCount)
{
    sPrintGeometry g{};
    g.nOffsetAcross = rAcross.nOffset;
    g.nOffsetDown = rDown.nOffset;
    g.nPrintableDown = rDown.nPrintable;
    g.nLineHeight = nLineHeight > 0 ? nLineHeight : 1;
    g.nCharWidth = nCharWidth > 0 ? nCharWidth : 1;

    // Margins in device pixels, never inside the unprintable bands.
    g.nLeft = (int)((long long)anMargins[0] * rAcross.nPpi / 1000);
    g.nTop = (int)((long long)anMargins[1] * rDown.nPpi / 1000);
    g.nRight = (int)((long long)anMargins[2] * rAcross.nPpi / 1000);
    g.nBottom = (int)((long long)anMargins[3] * rDown.nPpi / 1000);
    int nFarAcross = rAcross.nPhysical - rAcross.nOffset - rAcross.nPrintable;
    int nFarDown = rDown.nPhysical - rDown.nOffset - rDown.nPrintable;
    if (g.nLeft < rAcross.nOffset) g.nLeft = rAcross.nOffset;
    if (g.nTop < rDown.nOffset) g.nTop = rDown.nOffset;
    if (g.nRight < nFarAcross) g.nRight = nFarAcross;
    if (g.nBottom < nFarDown) g.nBottom = nFarDown;

    g.nCharsPerLine = (rAcross.nPhysical - g.nLeft - g.nRight) / g.nCharWidth;
    g.nLinesPerPage = (rDown.nPhysical - g.nTop - g.nBottom) / g.nLineHeight;
    // Margins or a font too large for the paper would leave no room at all
    // (and divide by zero below): print at least one line of one character.
    if (g.nLinesPerPage < 1) g.nLinesPerPage = 1;
    if (g.nCharsPerLine < 4) g.nCharsPerLine = 4;
    g.nPages = nLineCount > 0 ? (nLineCount + g.nLinesPerPage - 1) / g.nLinesPerPage : 0;
    return g;
}
