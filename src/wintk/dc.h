// cDC: a device context in the old graphics-interface terms over the
// toolkit's painter. It draws aliased unless asked to smooth, keeps its own
// selected pen, brush and font, text colour, background mode and colour,
// text alignment, raster mode, clip rectangle and current position, and can
// save and restore them. Coordinates are device pixels with the origin at the
// top-left of the drawing surface (for printers: of the printable area).
//
// Edges follow the platform's rules: a line or polyline leaves out its last
// point, FillRect and filled shapes cover left..right-1 x top..bottom-1, and
// Rectangle outlines its pixels inside that box. A 1-pixel pen is one
// device-independent pixel wide: on a surface with more pixels per unit
// (a scaled screen) it covers as many device pixels.
#pragma once
#include <cstdint>
#include "wintk/wintypes.h"

class QImage;
class QRect;
class QPainter;
class QRegion;
class cPen;
class cBrush;
class cFont;
class cBitmap;
class cPrinterDC;
struct sDCImpl;

struct sSize {
    std::int32_t cx, cy;
};

struct sTextMetric {
    std::int32_t nHeight;            // ascent + descent
    std::int32_t nAscent;
    std::int32_t nDescent;
    std::int32_t nInternalLeading;   // height - character (em) height
    std::int32_t nExternalLeading;   // extra space the font asks between lines
    std::int32_t nAveCharWidth;
    std::int32_t nMaxCharWidth;
};

// GetDeviceCaps indexes (the platform's numbers).
enum : int {
    TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
    PLANES = 14, NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90,
    SIZEPALETTE = 104, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113
};
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
// RASTERCAPS bits. No device here is palette-based (true colour).
enum : int { RC_BITBLT = 0x0001, RC_DI_BITMAP = 0x0080, RC_PALETTE = 0x0100 };

// Text alignment: one of left/right/centre ORed with one of top/bottom/baseline.
enum : unsigned {
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
    TA_HORZMASK = 6, TA_VERTMASK = 24
};
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Raster modes: R2_NOTXORPEN makes each pixel ~(pen ^ pixel), so drawing the
// same shape twice restores the picture.
enum : int { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13,
             R2_WHITE = 16 };
// Clip results.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// BitBlt raster operations.
enum : std::uint32_t { SRCCOPY = 0x00CC0020, SRCINVERT = 0x00660046, DSTINVERT = 0x00550009,
                       BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
constexpr tColorRef CLR_INVALID = 0xFFFFFFFFu;

class cDC {
public:
    // A display context drawing into pImage (not owned; must outlive it).
    explicit cDC(QImage* pImage, unsigned bDisplay = 1);
    // A memory context on a bitmap (counts as a display, as on screen).
    explicit cDC(cBitmap* pBitmap);
    // Wraps a painter that is already active on a device of nWidth x nHeight
    // pixels (not owned). The painter's state is restored on destruction.
    cDC(QPainter* pPainter, int nWidth, int nHeight, int nPpiX, int nPpiY, unsigned bDisplay);
    virtual ~cDC();
    cDC(const cDC&) = delete;
    cDC& operator=(const cDC&) = delete;

    // 1 when the context can draw (its painter is active).
    unsigned IsValid() const;

    // The system clip (a window's update region): every application clip is
    // intersected with it. Null removes it.
    void SetDeviceClip(const QRegion* pRegion);

    // --- device -------------------------------------------------------------
    int GetDeviceCaps(int nIndex) const;
    unsigned IsDisplay() const;
    int DpiX() const { return GetDeviceCaps(LOGPIXELSX); }
    int DpiY() const { return GetDeviceCaps(LOGPIXELSY); }
    int Width() const;               // drawing surface, pixels
    int Height() const;

    // --- objects and attributes (each returns the previous value) ---------
    // A null argument selects nothing and returns null.
    cPen* SelectPen(cPen* pPen);
    cBrush* SelectBrush(cBrush* pBrush);
    cFont* SelectFont(cFont* pFont);
    cPen* CurrentPen() const;
    tColorRef SetTextColor(tColorRef cr);
    tColorRef GetTextColor() const;
    tColorRef SetBkColor(tColorRef cr);
    int SetBkMode(int nMode);
    int GetBkMode() const;
    unsigned SetTextAlign(unsigned nAlign);
    int SetROP2(int nMode);          // R2_COPYPEN or R2_NOTXORPEN (others as listed)
    // Lines, polylines and polygons drawn antialiased (1) or aliased (0,
    // the default); rectangles, pixels and text stay as they are. Returns
    // the previous setting; saved and restored with the state.
    unsigned SetSmoothing(unsigned bSmooth);

    // Saves the attributes, selected objects, clip and position; returns the
    // new save level (1, 2, ...) or 0. RestoreDC(n) returns to level n; a
    // negative n counts back from the latest (-1 = the last save).
    int SaveDC();
    unsigned RestoreDC(int nSaved);

    // --- clipping -----------------------------------------------------------
    int IntersectClipRect(int nLeft, int nTop, int nRight, int nBottom);
    int ExcludeClipRect(int nLeft, int nTop, int nRight, int nBottom);
    // Replaces the application clip with the rectangle; null removes it.
    int SelectClipRect(const sRect* pRect);
    // The bounding box of what can be drawn; NULLREGION when nothing.
    int GetClipBox(sRect& rRect) const;

    // --- lines and shapes (1 on success) -----------------------------------
    sPoint MoveTo(int x, int y);     // returns the previous position
    sPoint CurrentPosition() const;
    unsigned LineTo(int x, int y);
    unsigned Polyline(const sPoint* aPoints, int nCount);
    // nPolys polylines; anCounts[i] points each, taken in turn from aPoints.
    unsigned PolyPolyline(const sPoint* aPoints, const std::uint32_t* anCounts, int nPolys);
    unsigned PolyPolygon(const sPoint* aPoints, const int* anCounts, int nPolys);
    unsigned Rectangle(int nLeft, int nTop, int nRight, int nBottom);
    // Fills with the brush only (no pen, raster mode ignored).
    unsigned FillRect(const sRect& rc, const cBrush* pBrush);
    tColorRef SetPixel(int x, int y, tColorRef cr);   // CLR_INVALID outside / clipped
    tColorRef GetPixel(int x, int y) const;           // CLR_INVALID outside

    // --- text ---------------------------------------------------------------
    // nLen < 0: up to the terminating zero. Positioned by the text alignment,
    // rotated by the font's escapement; with OPAQUE the text cell is filled
    // with the background colour first.
    unsigned TextOut(int x, int y, const char* szText, int nLen = -1);
    sSize GetTextExtent(const char* szText, int nLen = -1) const;
    unsigned GetTextExtentPoint(const char* szText, int nLen, sSize* pSize) const;
    unsigned GetTextMetrics(sTextMetric& rMetric) const;
    // Height plus external leading of the selected font.
    int LineHeight() const;
    // Face name of the selected font as used (may be the fallback face).
    unsigned GetTextFace(char* szFace, int nSize) const;

    // --- bitmaps ------------------------------------------------------------
    // Copies a block from another context (which must draw into an image).
    unsigned BitBlt(int xDest, int yDest, int nWidth, int nHeight, const cDC* pSrc, int xSrc,
                    int ySrc, std::uint32_t nRop = SRCCOPY);
    unsigned BitBlt(int xDest, int yDest, int nWidth, int nHeight, const cBitmap& rSrc, int xSrc,
                    int ySrc, std::uint32_t nRop = SRCCOPY);

    // Copies rcSrc of rSrc pixel for pixel to the surface's device pixels
    // from (xDevice, yDevice), whatever its pixels per unit, inside the clip:
    // pictures drawn for the device's own pixels are never resampled.
    unsigned BlitDevicePixels(const QImage& rSrc, const QRect& rcSrc, int xDevice, int yDevice);

    // Toolkit internals (for the toolkit's and window classes' .cpp files).
    QImage* Image() const;           // null when not drawing into an image

protected:
    // For cPrinterDC: a context that starts without a painter.
    cDC(int nPpiX, int nPpiY, unsigned bDisplay);
    sDCImpl* m_pImpl;
    friend class cPrinterDC;
};

// A printer device that writes a PDF file, portrait or landscape, at 600
// pixels per inch on A4 paper (0.25 inch unprintable band all round): the
// test stand-in's printers and the print-to-file choice. Null on failure.
cPrinterDC* CreatePdfPrinter(const char* szPdfPath, unsigned bLandscape);
// The same printer's pages without a file, for measuring only (a machine
// without a default printer is offered that printer in the print dialog).
cPrinterDC* CreatePdfPageProbe();
