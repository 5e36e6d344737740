// Printing the graph: the margins of its page and the print job.
#pragma once
#include "wintk/wintypes.h"

class cKurvoBox;

// Page-setup dialog for the graph's printout: the plot area's margins
// preset, the orientation choice disabled. OK stores the margins
// (thousandths of an inch) and the landscape flag. 1, also when cancelled.
unsigned PageSetup(cKurvoBox* pBox);

// Prints the graph on one page per copy. 1 when cancelled in the print
// dialog or printed completely; 0 when printing failed or the user aborted.
// Afterwards the graph is laid out for the window again.
unsigned PrintGraph(cKurvoBox* pBox);

// What the page rectangle is made from, in device pixels.
struct sPrinterMetrics {
    int nDpiX, nDpiY;
    int nHorzRes, nVertRes;        // printable size
    int nPhysWidth, nPhysHeight;   // paper size
    int nOffX, nOffY;              // offset of the printable area
};

// The page rectangle in the printable area's coordinates: the margins
// (thousandths of an inch, left, top, right, bottom) in pixels, each at
// least the unprintable border on its side.
sRect GraphPageRect(const sPrinterMetrics& rMetrics, const int anMargin[4]);
