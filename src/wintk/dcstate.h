// The inner state of a device context, shared by the drawing layer's source
// files (toolkit internal). Qt objects appear only as forward declarations.
#pragma once
#include <memory>
#include <vector>
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/pen.h"

class QFont;
class QPaintDevice;

// What SaveDC keeps.
struct sDCState {
    cPen* pPen = nullptr;
    cPen pen{PS_SOLID, 1, 0};
    cBrush* pBrush = nullptr;
    cBrush brush{MakeRGB(255, 255, 255)};
    cFont* pFont = nullptr;
    std::shared_ptr<const QFont> pQFont;
    int nEscapement = 0;              // of the selected font, tenths of a degree
    char szFace[32] = {0};            // face used by the selected font
    tColorRef crText = 0;
    tColorRef crBk = MakeRGB(255, 255, 255);
    int nBkMode = OPAQUE;
    unsigned nAlign = TA_LEFT | TA_TOP;
    int nRop = R2_COPYPEN;
    unsigned bSmooth = 0;             // lines and filled shapes antialiased
    sPoint ptCur{0, 0};
    std::shared_ptr<const QRegion> pClip;   // application clip; null = none
};

struct sDCImpl {
    QPainter* pPainter = nullptr;
    unsigned bOwnPainter = 0;
    QImage* pImage = nullptr;         // the surface when drawing into an image
    std::shared_ptr<const QRegion> pDeviceClip;
    int nWidth = 0, nHeight = 0;
    int nPpiX = 96, nPpiY = 96;
    unsigned bDisplay = 1;
    // A vector drawing (SVG): strokes go through pixel centres, so a line of
    // one pixel covers one pixel when it is shown at 1:1, as on a bitmap.
    unsigned bCentreStrokes = 0;
    // Printers: printable extent, physical page and offset, size in mm.
    int nPhysWidth = 0, nPhysHeight = 0, nOffsetX = 0, nOffsetY = 0;
    int nSizeMmX = 0, nSizeMmY = 0;
    sDCState st;
    std::vector<sDCState> aSaved;
    unsigned bClipDirty = 1;
    unsigned bClipEmpty = 0;
};

// Helpers of the drawing layer's .cpp files.
// Brings the painter's clip in line with the state; 0 when nothing can be
// drawn (no painter, or an empty clip).
unsigned DCPrepare(sDCImpl& d);
// The effective clip (application clip within the device clip and the
// surface); null when drawing is unclipped within the surface.
std::shared_ptr<const QRegion> DCEffectiveClip(const sDCImpl& d);
// 1 when (x, y) lies on the surface and inside the clip.
unsigned DCPointVisible(const sDCImpl& d, int x, int y);
