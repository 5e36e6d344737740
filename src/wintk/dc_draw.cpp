// Device context: lines, shapes, pixels and block transfers.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <vector>
#include "wintk/bitmap.h"
#include "wintk/dcstate.h"

namespace {

// Paints lines, shapes, single pixels and image blocks through the painter held in the context's
// state. Line and shape calls go through Begin, which turns the stored pen, brush and raster mode
// into painter settings, and usually on to Stroke, which runs the drawing once or twice. Fills,
// pixels and block copies leave the pen alone and choose their own composition mode, because the
// painter still holds the mode of the previous call. DCPrepare must succeed before the painter is
// used; when it reports 0, the shape calls draw nothing yet still return 1.
QColor ToQColor(tColorRef cr) { return QColor((int)RedOf(cr), (int)GreenOf(cr), (int)BlueOf(cr)); }

// Modes that combine pen and picture bit by bit need Qt's raster engine, so callers ask here
// before choosing one. Without a painter or an engine the answer is 0.
unsigned RasterCapable(const sDCImpl& d)
{
    return d.pPainter && d.pPainter->paintEngine() && d.pPainter->paintEngine()->type() == QPaintEngine::Raster;
}

// Composition for the raster mode; *pcrForced is set for the modes that
// ignore the pen's colour.
QPainter::CompositionMode ModeFor(const sDCImpl& d, int nRop, unsigned* pbForced, tColorRef* pcrForced)
{
    *pbForced = 0;
    // Black and white come before the engine check because plain painting in a forced colour gives
    // the same result on any engine.
    if (nRop == R2_BLACK || nRop == R2_WHITE) {
        *pbForced = 1;
        *pcrForced = nRop == R2_BLACK ? 0 : MakeRGB(255, 255, 255);
        return QPainter::CompositionMode_SourceOver;
    }
    // Other engines fall back to plain painting, so an inverting pen then shows in its own colour.
    if (!RasterCapable(d)) return QPainter::CompositionMode_SourceOver;
    switch (nRop) {
    // Black on white gives ~(0x00 ^ 0xFF) = 0x00 in each channel; drawn again, ~(0x00 ^ 0x00) =
    // 0xFF, white once more.
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The platform's cosmetic dash patterns, in pixels.
QList<qreal> DashPattern(int nStyle)
{
    // Entries alternate dash and gap, starting with a dash. Qt counts them in pen widths, so with
    // a pen of 2 device pixels PS_DASH runs 36 on, 12 off.
    switch (nStyle) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Device pixels of one drawing unit: 2 on a surface at twice the density.
int DevicePixelsPerUnit(const sDCImpl& d)
{
    const QPaintDevice* p = d.pPainter ? d.pPainter->device() : nullptr;
    // Rounds to the nearest whole number: a ratio of 1.5 gives 2, and 1.25 gives 1.
    const int n = p ? (int)(p->devicePixelRatioF() + 0.5) : 1;
    return n > 1 ? n : 1;
}

// The colour is passed apart from the pen so that callers can force black or white, or paint the
// gaps in the background colour. bSolidOnly drops the dash pattern for that gap pass.
QPen MakePen(const cPen& pen, tColorRef cr, unsigned bSolidOnly, int nUnit)
{
    if (pen.m_nStyle == PS_NULL) return QPen(Qt::NoPen);
    // Wide pens are solid whatever their style, and they are not cosmetic, so their width follows
    // the painter's scale.
    if (pen.m_nWidth > 1) return QPen(ToQColor(cr), pen.m_nWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The cosmetic pen of one unit (width 0 is one device pixel); a flat
    // cap leaves out the last point of each line as the platform does.
    QPen q(ToQColor(cr), nUnit > 1 ? nUnit : 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // A cosmetic width ignores the painter's scale, which is why nUnit has to bring the density
    // in.
    q.setCosmetic(true);
    if (!bSolidOnly && pen.m_nStyle != PS_SOLID) q.setDashPattern(DashPattern(pen.m_nStyle));
    return q;
}

// Sets up the painter for a stroke (and a fill when bFill); 0 when nothing
// would be drawn.
unsigned Begin(sDCImpl& d, unsigned bFill)
{
    if (!DCPrepare(d)) return 0;
    unsigned bForced;
    tColorRef crForced = 0;
    // crForced means something only when bForced is set; otherwise pen and brush keep their own
    // colours.
    QPainter::CompositionMode mode = ModeFor(d, d.st.nRop, &bForced, &crForced);
    d.pPainter->setCompositionMode(mode);
    // Qt must not fill dash gaps by itself; Stroke does that when the background mode asks for it.
    d.pPainter->setBackgroundMode(Qt::TransparentMode);
    d.pPainter->setPen(MakePen(d.st.pen, bForced ? crForced : d.st.pen.m_crColour, 0, DevicePixelsPerUnit(d)));
    // The forced colour covers the fill too, so R2_BLACK blackens the interior as well as the
    // outline. Brushes that are not BS_SOLID fill nothing.
    if (bFill && d.st.brush.m_nStyle == BS_SOLID)
        d.pPainter->setBrush(ToQColor(bForced ? crForced : d.st.brush.m_crColour));
    else
        d.pPainter->setBrush(Qt::NoBrush);
    return 1;
}

// Opaque background under the gaps of a styled 1-pixel pen (copy mode).
unsigned NeedsGapFill(const sDCImpl& d)
{
    // Only copy mode qualifies: in an inverting mode the extra background pass would itself be
    // combined with the picture.
    return d.st.nBkMode == OPAQUE && d.st.pen.m_nWidth <= 1 && d.st.pen.m_nStyle >= PS_DASH &&
           d.st.pen.m_nStyle <= PS_DASHDOTDOT && d.st.nRop == R2_COPYPEN;
}

// Calls draw twice when gaps need filling: first solid in the background colour, then with the
// real pen on top. The callable must therefore do nothing but paint, and must not change the pen.
template <class F>
void Stroke(sDCImpl& d, F draw)
{
    if (NeedsGapFill(d)) {
        QPen penSaved = d.pPainter->pen();
        d.pPainter->setPen(MakePen(d.st.pen, d.st.crBk, 1, DevicePixelsPerUnit(d)));
        draw();
        d.pPainter->setPen(penSaved);
    }
    draw();
}

// A vector drawing's stroke of an odd width is centred on pixel centres, as
// the bitmap draws it; an even width already covers whole pixels.
unsigned CentredStroke(const sDCImpl& d)
{
    return d.bCentreStrokes && (d.st.pen.m_nWidth <= 1 || d.st.pen.m_nWidth % 2 == 1);
}

// Smoothing for one drawing call: antialiased, with pixel centres on the
// integer coordinates so straight lines stay one pixel wide. A vector
// drawing gets the same centres without the smoothing hint.
class cSmoothScope {
public:
    explicit cSmoothScope(sDCImpl& d)
        : m_pPainter((d.st.bSmooth || CentredStroke(d)) && d.pPainter ? d.pPainter : nullptr),
          m_bSmooth(d.st.bSmooth)
    {
        if (!m_pPainter) return;
        if (m_bSmooth) m_pPainter->setRenderHint(QPainter::Antialiasing, true);
        m_pPainter->translate(0.5, 0.5);
    }
    ~cSmoothScope()
    {
        if (!m_pPainter) return;
        m_pPainter->translate(-0.5, -0.5);
        if (m_bSmooth) m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    }
    cSmoothScope(const cSmoothScope&) = delete;
    cSmoothScope& operator=(const cSmoothScope&) = delete;

private:
    QPainter* m_pPainter;
    unsigned m_bSmooth;
};

QPolygon ToPolygon(const sPoint* a, int n)
{
    QPolygon poly(n);
    for (int i = 0; i < n; i++) poly.setPoint(i, a[i].x, a[i].y);
    return poly;
}

}  // namespace

sPoint cDC::MoveTo(int x, int y)
{
    if (!m_pImpl) return {0, 0};
    sPoint ptOld = m_pImpl->st.ptCur;
    m_pImpl->st.ptCur = {x, y};
    return ptOld;
}

sPoint cDC::CurrentPosition() const { return m_pImpl ? m_pImpl->st.ptCur : sPoint{0, 0}; }

unsigned cDC::LineTo(int x, int y)
{
    if (!m_pImpl) return 0;
    sPoint pt0 = m_pImpl->st.ptCur;
    // The position moves before anything can fail, so the next line starts at x, y even if this
    // one is not drawn.
    m_pImpl->st.ptCur = {x, y};
    if (pt0.x == x && pt0.y == y) return 1;   // an empty line draws nothing
    if (!Begin(*m_pImpl, 0)) return 1;
    cSmoothScope smooth(*m_pImpl);
    Stroke(*m_pImpl, [&] { m_pImpl->pPainter->drawLine(pt0.x, pt0.y, x, y); });
    return 1;
}

unsigned cDC::Polyline(const sPoint* aPoints, int nCount)
{
    // Fewer than two points is a failure, not an empty success. The current position is neither
    // used nor moved.
    if (!m_pImpl || !aPoints || nCount < 2) return 0;
    if (!Begin(*m_pImpl, 0)) return 1;
    cSmoothScope smooth(*m_pImpl);
    QPolygon poly = ToPolygon(aPoints, nCount);
    Stroke(*m_pImpl, [&] { m_pImpl->pPainter->drawPolyline(poly); });
    return 1;
}

unsigned cDC::PolyPolyline(const sPoint* aPoints, const std::uint32_t* anCounts, int nPolys)
{
    if (!m_pImpl || !aPoints || !anCounts || nPolys < 1) return 0;
    // All counts are checked before drawing, so counts of {3, 1} return 0 without painting the
    // first polyline.
    for (int i = 0; i < nPolys; i++)
        if (anCounts[i] < 2) return 0;
    if (!Begin(*m_pImpl, 0)) return 1;
    cSmoothScope smooth(*m_pImpl);
    const sPoint* p = aPoints;
    for (int i = 0; i < nPolys; i++) {
        QPolygon poly = ToPolygon(p, (int)anCounts[i]);
        Stroke(*m_pImpl, [&] { m_pImpl->pPainter->drawPolyline(poly); });
        // With counts {3, 2} the first polyline takes points 0 to 2 and the second takes 3 and 4.
        p += anCounts[i];
    }
    return 1;
}

unsigned cDC::PolyPolygon(const sPoint* aPoints, const int* anCounts, int nPolys)
{
    if (!m_pImpl || !aPoints || !anCounts || nPolys < 1) return 0;
    for (int i = 0; i < nPolys; i++)
        if (anCounts[i] < 2) return 0;
    if (!Begin(*m_pImpl, 1)) return 1;
    cSmoothScope smooth(*m_pImpl);
    // Each polygon is filled on its own, so overlapping markers add up
    // instead of cancelling each other out.
    const sPoint* p = aPoints;
    for (int i = 0; i < nPolys; i++) {
        QPolygon poly = ToPolygon(p, anCounts[i]);
        // The odd-even rule acts within one polygon: where it crosses itself, as in the middle of
        // a five-pointed star, the overlap stays unfilled. Qt joins the last point to the first.
        Stroke(*m_pImpl, [&] { m_pImpl->pPainter->drawPolygon(poly, Qt::OddEvenFill); });
        p += anCounts[i];
    }
    return 1;
}

unsigned cDC::Rectangle(int nLeft, int nTop, int nRight, int nBottom)
{
    if (!m_pImpl) return 0;
    if (nRight < nLeft) std::swap(nLeft, nRight);
    if (nBottom < nTop) std::swap(nTop, nBottom);
    if (!Begin(*m_pImpl, 1)) return 1;
    QPainter& p = *m_pImpl->pPainter;
    const cPen& pen = m_pImpl->st.pen;
    if (pen.m_nStyle == PS_NULL) {
        // Without a pen the filled box is one pixel smaller each way.
        if (nRight - nLeft > 1 && nBottom - nTop > 1 && p.brush().style() != Qt::NoBrush)
            p.fillRect(QRect(nLeft, nTop, nRight - nLeft - 1, nBottom - nTop - 1), p.brush());
        return 1;
    }
    if (nRight - nLeft < 1 || nBottom - nTop < 1) return 1;
    if (pen.m_nWidth <= 1) {
        // The outline's pixels lie on left..right-1 and top..bottom-1.
        if (p.brush().style() != Qt::NoBrush && nRight - nLeft > 2 && nBottom - nTop > 2)
            p.fillRect(QRect(nLeft + 1, nTop + 1, nRight - nLeft - 2, nBottom - nTop - 2), p.brush());
        QBrush br = p.brush();
        p.setBrush(Qt::NoBrush);
        QPolygon poly;
        poly << QPoint(nLeft, nTop) << QPoint(nRight - 1, nTop) << QPoint(nRight - 1, nBottom - 1)
             << QPoint(nLeft, nBottom - 1) << QPoint(nLeft, nTop);
        if (nRight - nLeft == 1 || nBottom - nTop == 1) {
            p.fillRect(QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop), p.pen().color());
        } else {
            // The outline through pixel centres in a vector drawing (only there:
            // the screen's smoothing leaves rectangles as they are).
            const qreal dCentre = CentredStroke(*m_pImpl) ? 0.5 : 0;
            p.translate(dCentre, dCentre);
            Stroke(*m_pImpl, [&] { p.drawPolyline(poly); });
            p.translate(-dCentre, -dCentre);
        }
        p.setBrush(br);
    } else
        p.drawRect(QRect(nLeft, nTop, nRight - nLeft - 1, nBottom - nTop - 1));
    return 1;
}

unsigned cDC::FillRect(const sRect& rc, const cBrush* pBrush)
{
    if (!m_pImpl || !pBrush) return 0;
    if (pBrush->m_nStyle != BS_SOLID) return 1;
    // Unlike Rectangle, reversed corners are not swapped; they count as empty.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return 1;
    if (!DCPrepare(*m_pImpl)) return 1;
    // An earlier shape may have left an inverting mode on the painter.
    m_pImpl->pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_pImpl->pPainter->fillRect(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top),
                                ToQColor(pBrush->m_crColour));
    return 1;
}

tColorRef cDC::SetPixel(int x, int y, tColorRef cr)
{
    // The direct write below has no bounds check of its own and depends on this test.
    if (!m_pImpl || !DCPointVisible(*m_pImpl, x, y)) return CLR_INVALID;
    cr &= 0xFFFFFF;
    QImage* pImage = m_pImpl->pImage;
    if (pImage && (pImage->format() == QImage::Format_RGB32 || pImage->format() == QImage::Format_ARGB32 ||
                   pImage->format() == QImage::Format_ARGB32_Premultiplied)) {
        // Written in place: the painter shares this buffer, so no detach.
        auto* pRow = reinterpret_cast<QRgb*>(const_cast<uchar*>(pImage->constScanLine(y)));
        // qRgb sets alpha to 255, so the same value fits all three formats, premultiplied or not.
        // The raster mode plays no part.
        pRow[x] = qRgb((int)RedOf(cr), (int)GreenOf(cr), (int)BlueOf(cr));
        return cr;
    }
    // Other image formats, and contexts without an image, get a one-pixel fill through the
    // painter.
    if (!DCPrepare(*m_pImpl)) return CLR_INVALID;
    m_pImpl->pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    m_pImpl->pPainter->fillRect(QRect(x, y, 1, 1), ToQColor(cr));
    m_pImpl->pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return cr;
}

tColorRef cDC::GetPixel(int x, int y) const
{
    if (!m_pImpl || !m_pImpl->pImage || !DCPointVisible(*m_pImpl, x, y)) return CLR_INVALID;
    QRgb rgb = m_pImpl->pImage->pixel(x, y);
    return MakeRGB((unsigned)qRed(rgb), (unsigned)qGreen(rgb), (unsigned)qBlue(rgb));
}

// Shared by both BitBlt forms. pSrc may be null for the operations that use only the destination.
static unsigned BlitImage(sDCImpl& d, int xDest, int yDest, int nWidth, int nHeight, const QImage* pSrc,
                          int xSrc, int ySrc, std::uint32_t nRop)
{
    if (nWidth <= 0 || nHeight <= 0) return 1;
    if (!DCPrepare(d)) return 1;
    QPainter& p = *d.pPainter;
    QRect rcDest(xDest, yDest, nWidth, nHeight);
    if (nRop == BLACKNESS || nRop == WHITENESS) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(rcDest, nRop == BLACKNESS ? Qt::black : Qt::white);
        return 1;
    }
    if (nRop == DSTINVERT) {
        if (!RasterCapable(d)) return 0;
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        // The colour is irrelevant here; the fill only marks which pixels to invert.
        p.fillRect(rcDest, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return 1;
    }
    if (!pSrc || pSrc->isNull()) return 0;
    // Parts of the block beyond the source's edges come out as zero pixels and are still
    // transferred.
    QImage part = pSrc->copy(xSrc, ySrc, nWidth, nHeight);   // also safe when source is the target
    if (nRop == SRCINVERT) {
        if (!RasterCapable(d)) return 0;
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    } else
        p.setCompositionMode(QPainter::CompositionMode_Source);
    // A plain copy uses Source mode, which replaces the destination, alpha included, instead of
    // blending with it.
    p.drawImage(rcDest.topLeft(), part);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return 1;
}

unsigned cDC::BitBlt(int xDest, int yDest, int nWidth, int nHeight, const cDC* pSrc, int xSrc, int ySrc,
                     std::uint32_t nRop)
{
    if (!m_pImpl) return 0;
    const QImage* pImage = pSrc ? pSrc->Image() : nullptr;
    // Only blackness, whiteness and destination inversion work without a source image.
    if (!pImage && nRop != BLACKNESS && nRop != WHITENESS && nRop != DSTINVERT) return 0;
    return BlitImage(*m_pImpl, xDest, yDest, nWidth, nHeight, pImage, xSrc, ySrc, nRop);
}

unsigned cDC::BitBlt(int xDest, int yDest, int nWidth, int nHeight, const cBitmap& rSrc, int xSrc, int ySrc,
                     std::uint32_t nRop)
{
    // Here the bitmap must be valid even for operations that ignore it.
    if (!m_pImpl || !rSrc.IsValid()) return 0;
    return BlitImage(*m_pImpl, xDest, yDest, nWidth, nHeight, rSrc.Image(), xSrc, ySrc, nRop);
}

unsigned cDC::BlitDevicePixels(const QImage& rSrc, const QRect& rcSrc, int xDevice, int yDevice)
{
    if (!m_pImpl || rSrc.isNull() || rcSrc.isEmpty() || !DCPrepare(*m_pImpl)) return 0;
    QPainter& p = *m_pImpl->pPainter;
    const qreal r = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.save();
    // Undo the device's scale: one source pixel per device pixel.
    p.setWorldTransform(QTransform::fromScale(1 / r, 1 / r));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QImage part = rSrc.copy(rcSrc);
    part.setDevicePixelRatio(1);
    p.drawImage(QPoint(xDevice, yDevice), part);
    p.restore();
    return 1;
}
