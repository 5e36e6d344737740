// Printing of an edit box's text (the program listing) with its margins,
// orientation, font and colour, through the printer devices of the seam.
#pragma once

class cEditBox;

// 1 when printed or nothing happened (no lines, no printer, dialog
// cancelled), 0 on failure or when the user aborted.
// "There is nothing to print" is shown for an empty box.
unsigned PrintEditBox(cEditBox& rBox);

// Page geometry on one printer, in device pixels; across is the direction of
// a text line, down the direction in which lines follow.
struct sPrintGeometry {
    int nLeft, nTop, nRight, nBottom;   // margins, raised to the unprintable bands
    int nOffsetAcross, nOffsetDown;     // physical offset of the printable area
    int nPrintableDown;                 // printable extent down
    int nLineHeight, nCharWidth;
    int nCharsPerLine, nLinesPerPage;
    int nPages;
};

// One direction of the device: pixels per inch, printable extent, physical
// extent and physical offset.
struct sPrintAxis {
    int nPpi, nPrintable, nPhysical, nOffset;
};

// Margins in thousandths of an inch (left, top, right, bottom), the font's
// line height and average character width, and the line count.
sPrintGeometry ComputePrintGeometry(const sPrintAxis& rAcross, const sPrintAxis& rDown,
                                    const int anMargins[4], int nLineHeight, int nCharWidth,
                                    int nLineCount);
