// Device context: construction, device capabilities, attributes, save and
// restore, clipping.
#include "wintk/dc.h"
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <cstring>
#include "wintk/bitmap.h"
#include "wintk/dcstate.h"

namespace {

// Pixels per inch of the primary screen, rounded to the nearest whole number; 96 stands in when
// there is no screen or it reports nothing positive.
void ScreenPpi(int& nX, int& nY)
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    nX = pScreen ? (int)(pScreen->logicalDotsPerInchX() + 0.5) : 96;
    nY = pScreen ? (int)(pScreen->logicalDotsPerInchY() + 0.5) : 96;
    if (nX <= 0) nX = 96;
    if (nY <= 0) nY = 96;
}

// The state keeps each pen and brush twice: the pointer, which the next Select call hands back,
// and a copy of the values, which later changes to the object do not reach.
void InitDefaults(sDCState& st)
{
    st.pPen = StockPen(BLACK_PEN);
    st.pen = *st.pPen;
    st.pBrush = StockBrush(WHITE_BRUSH);
    st.brush = *st.pBrush;
    st.pFont = StockFont(SYSTEM_FONT);
    st.pQFont = QtFontOf(st.pFont);
    st.nEscapement = st.pFont ? st.pFont->m_LogFont.nEscapement : 0;
    if (st.pFont) std::strncpy(st.szFace, st.pFont->FaceName(), 31);
}

// Without an image, or when the painter cannot start, no painter is kept, so IsValid answers 0
// while the attributes still work. The size is set before the painter is tried and stays set if
// that fails.
void OpenOnImage(sDCImpl& d, QImage* pImage)
{
    d.pImage = pImage;
    if (!pImage || pImage->isNull()) return;
    d.nWidth = pImage->width();
    d.nHeight = pImage->height();
    d.pPainter = new (std::nothrow) QPainter;
    if (!d.pPainter) return;
    d.bOwnPainter = 1;
    if (!d.pPainter->begin(pImage)) {
        delete d.pPainter;
        d.pPainter = nullptr;
        return;
    }
    d.pPainter->setRenderHint(QPainter::Antialiasing, false);
    d.pPainter->setRenderHint(QPainter::TextAntialiasing, false);
}

int RegionKind(const QRegion& rgn)
{
    if (rgn.isEmpty()) return NULLREGION;
    return rgn.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// Null means nothing restricts drawing, which differs from an empty region, where nothing can be
// drawn. Otherwise the result is the surface cut by the device clip and then by the application
// clip, so neither can reach outside the surface.
std::shared_ptr<const QRegion> DCEffectiveClip(const sDCImpl& d)
{
    if (!d.st.pClip && !d.pDeviceClip) return nullptr;
    QRegion rgn(0, 0, d.nWidth, d.nHeight);
    if (d.pDeviceClip) rgn &= *d.pDeviceClip;
    if (d.st.pClip) rgn &= *d.st.pClip;
    return std::make_shared<const QRegion>(rgn);
}

// Clip changes only set bClipDirty; the painter gets the new clip here, once, at the next
// preparation. The answer is 0 both without an active painter and when the clip leaves nothing, so
// a caller can skip the drawing.
unsigned DCPrepare(sDCImpl& d)
{
    if (!d.pPainter || !d.pPainter->isActive()) return 0;
    if (d.bClipDirty) {
        auto pClip = DCEffectiveClip(d);
        if (pClip)
            d.pPainter->setClipRegion(*pClip);
        else
            d.pPainter->setClipping(false);
        d.bClipEmpty = pClip && pClip->isEmpty();
        d.bClipDirty = 0;
    }
    return d.bClipEmpty ? 0 : 1;
}

// Tests the surface bounds and both clips in turn, without building the combined region for a
// single pixel and without depending on bClipDirty.
unsigned DCPointVisible(const sDCImpl& d, int x, int y)
{
    if (x < 0 || y < 0 || x >= d.nWidth || y >= d.nHeight) return 0;
    if (d.pDeviceClip && !d.pDeviceClip->contains(QPoint(x, y))) return 0;
    if (d.st.pClip && !d.st.pClip->contains(QPoint(x, y))) return 0;
    return 1;
}

cDC::cDC(QImage* pImage, unsigned bDisplay) : m_pImpl(new (std::nothrow) sDCImpl)
{
    if (!m_pImpl) return;
    InitDefaults(m_pImpl->st);
    m_pImpl->bDisplay = bDisplay ? 1 : 0;
    ScreenPpi(m_pImpl->nPpiX, m_pImpl->nPpiY);
    OpenOnImage(*m_pImpl, pImage);
}

cDC::cDC(cBitmap* pBitmap) : m_pImpl(new (std::nothrow) sDCImpl)
{
    if (!m_pImpl) return;
    InitDefaults(m_pImpl->st);
    ScreenPpi(m_pImpl->nPpiX, m_pImpl->nPpiY);
    OpenOnImage(*m_pImpl, pBitmap ? pBitmap->Image() : nullptr);
}

cDC::cDC(QPainter* pPainter, int nWidth, int nHeight, int nPpiX, int nPpiY, unsigned bDisplay)
    : m_pImpl(new (std::nothrow) sDCImpl)
{
    if (!m_pImpl) return;
    InitDefaults(m_pImpl->st);
    m_pImpl->pPainter = pPainter;
    m_pImpl->nWidth = nWidth;
    m_pImpl->nHeight = nHeight;
    m_pImpl->nPpiX = nPpiX > 0 ? nPpiX : 96;
    m_pImpl->nPpiY = nPpiY > 0 ? nPpiY : 96;
    m_pImpl->bDisplay = bDisplay ? 1 : 0;
    // A painter that works on an image exposes it through Image(), just as the contexts opened
    // directly on an image do.
    if (pPainter && pPainter->device() && pPainter->device()->devType() == QInternal::Image)
        m_pImpl->pImage = static_cast<QImage*>(pPainter->device());
    if (pPainter && pPainter->paintEngine() && pPainter->paintEngine()->type() == QPaintEngine::SVG)
        m_pImpl->bCentreStrokes = 1;
    if (pPainter && pPainter->isActive()) {
        // Pairs with the restore in the destructor. The painter therefore has to outlive this
        // context, and the caller's own save and restore calls must stay balanced in between.
        pPainter->save();
        pPainter->setRenderHint(QPainter::Antialiasing, false);
        pPainter->setRenderHint(QPainter::TextAntialiasing, false);
    }
}

// Has no painter or surface of its own to open, so drawing is refused until a painter is put into
// the state.
cDC::cDC(int nPpiX, int nPpiY, unsigned bDisplay) : m_pImpl(new (std::nothrow) sDCImpl)
{
    if (!m_pImpl) return;
    InitDefaults(m_pImpl->st);
    m_pImpl->nPpiX = nPpiX;
    m_pImpl->nPpiY = nPpiY;
    m_pImpl->bDisplay = bDisplay ? 1 : 0;
}

cDC::~cDC()
{
    if (!m_pImpl) return;
    if (m_pImpl->pPainter) {
        // An owned painter is ended and deleted while its image still exists; a borrowed one only
        // gets back the state saved in the constructor.
        if (m_pImpl->bOwnPainter) {
            if (m_pImpl->pPainter->isActive()) m_pImpl->pPainter->end();
            delete m_pImpl->pPainter;
        } else if (m_pImpl->pPainter->isActive())
            m_pImpl->pPainter->restore();
    }
    delete m_pImpl;
}

unsigned cDC::IsValid() const { return m_pImpl && m_pImpl->pPainter && m_pImpl->pPainter->isActive(); }

void cDC::SetDeviceClip(const QRegion* pRegion)
{
    if (!m_pImpl) return;
    // Keeps its own copy, so the caller's region may go away. The device clip lies outside st, so
    // SaveDC and RestoreDC leave it alone.
    m_pImpl->pDeviceClip = pRegion ? std::make_shared<const QRegion>(*pRegion) : nullptr;
    m_pImpl->bClipDirty = 1;
}

int cDC::GetDeviceCaps(int nIndex) const
{
    if (!m_pImpl) return 0;
    const sDCImpl& d = *m_pImpl;
    // The physical page values are given only for a non-display context with a known page width;
    // other contexts answer 0.
    const unsigned bPrinter = !d.bDisplay && d.nPhysWidth > 0;
    switch (nIndex) {
    case TECHNOLOGY: return d.bDisplay ? DT_RASDISPLAY : DT_RASPRINTER;
    case HORZRES: return d.nWidth;
    case VERTRES: return d.nHeight;
    case HORZSIZE:
        if (d.nSizeMmX) return d.nSizeMmX;
        // Millimetres from pixels when no size is stored: 1920 pixels at 96 per inch give 1920 *
        // 25.4 / 96 = 508.
        return (int)(d.nWidth * 25.4 / d.nPpiX + 0.5);
    case VERTSIZE:
        if (d.nSizeMmY) return d.nSizeMmY;
        return (int)(d.nHeight * 25.4 / d.nPpiY + 0.5);
    case LOGPIXELSX: return d.nPpiX;
    case LOGPIXELSY: return d.nPpiY;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP;
    case SIZEPALETTE: return 0;
    case PHYSICALWIDTH: return bPrinter ? d.nPhysWidth : 0;
    case PHYSICALHEIGHT: return bPrinter ? d.nPhysHeight : 0;
    case PHYSICALOFFSETX: return bPrinter ? d.nOffsetX : 0;
    case PHYSICALOFFSETY: return bPrinter ? d.nOffsetY : 0;
    default: return 0;
    }
}

unsigned cDC::IsDisplay() const { return m_pImpl ? m_pImpl->bDisplay : 1; }
int cDC::Width() const { return m_pImpl ? m_pImpl->nWidth : 0; }
int cDC::Height() const { return m_pImpl ? m_pImpl->nHeight : 0; }

cPen* cDC::SelectPen(cPen* pPen)
{
    if (!m_pImpl || !pPen) return nullptr;
    cPen* pOld = m_pImpl->st.pPen;
    m_pImpl->st.pPen = pPen;
    m_pImpl->st.pen = *pPen;
    return pOld;
}

cBrush* cDC::SelectBrush(cBrush* pBrush)
{
    if (!m_pImpl || !pBrush) return nullptr;
    cBrush* pOld = m_pImpl->st.pBrush;
    m_pImpl->st.pBrush = pBrush;
    m_pImpl->st.brush = *pBrush;
    return pOld;
}

cFont* cDC::SelectFont(cFont* pFont)
{
    if (!m_pImpl || !pFont) return nullptr;
    // The toolkit font is fetched before anything is changed, so a failure leaves the old font
    // fully selected.
    auto pQFont = QtFontOf(pFont);
    if (!pQFont) return nullptr;
    cFont* pOld = m_pImpl->st.pFont;
    m_pImpl->st.pFont = pFont;
    m_pImpl->st.pQFont = pQFont;
    m_pImpl->st.nEscapement = pFont->m_LogFont.nEscapement;
    std::strncpy(m_pImpl->st.szFace, pFont->FaceName(), 31);
    // strncpy writes no terminator when the name has 31 characters or more; longer names are cut
    // to 31.
    m_pImpl->st.szFace[31] = 0;
    return pOld;
}

cPen* cDC::CurrentPen() const { return m_pImpl ? m_pImpl->st.pPen : nullptr; }

tColorRef cDC::SetTextColor(tColorRef cr)
{
    if (!m_pImpl) return CLR_INVALID;
    tColorRef crOld = m_pImpl->st.crText;
    // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, which callers
    // get only when there is no state: 0xFF123456 is kept as 0x123456.
    m_pImpl->st.crText = cr & 0xFFFFFF;
    return crOld;
}
tColorRef cDC::GetTextColor() const { return m_pImpl ? m_pImpl->st.crText : CLR_INVALID; }

tColorRef cDC::SetBkColor(tColorRef cr)
{
    if (!m_pImpl) return CLR_INVALID;
    tColorRef crOld = m_pImpl->st.crBk;
    m_pImpl->st.crBk = cr & 0xFFFFFF;
    return crOld;
}

int cDC::SetBkMode(int nMode)
{
    // No background mode has the value 0, so 0 can only mean that the call was refused and nothing
    // changed.
    if (!m_pImpl || (nMode != TRANSPARENT && nMode != OPAQUE)) return 0;
    int nOld = m_pImpl->st.nBkMode;
    m_pImpl->st.nBkMode = nMode;
    return nOld;
}
int cDC::GetBkMode() const { return m_pImpl ? m_pImpl->st.nBkMode : 0; }

unsigned cDC::SetTextAlign(unsigned nAlign)
{
    if (!m_pImpl) return 0;
    unsigned nOld = m_pImpl->st.nAlign;
    m_pImpl->st.nAlign = nAlign;
    return nOld;
}

unsigned cDC::SetSmoothing(unsigned bSmooth)
{
    if (!m_pImpl) return 0;
    unsigned bOld = m_pImpl->st.bSmooth;
    m_pImpl->st.bSmooth = bSmooth ? 1 : 0;
    return bOld;
}

int cDC::SetROP2(int nMode)
{
    if (!m_pImpl) return 0;
    // Modes outside this list return 0 and leave the current one in place.
    switch (nMode) {
    case R2_BLACK: case R2_NOT: case R2_XORPEN: case R2_NOTXORPEN: case R2_COPYPEN: case R2_WHITE: break;
    default: return 0;
    }
    int nOld = m_pImpl->st.nRop;
    m_pImpl->st.nRop = nMode;
    return nOld;
}

int cDC::SaveDC()
{
    if (!m_pImpl) return 0;
    // Copies the whole state. The clip region is shared rather than duplicated, which works
    // because clip calls install a new region and never alter the existing one.
    m_pImpl->aSaved.push_back(m_pImpl->st);
    return (int)m_pImpl->aSaved.size();
}

unsigned cDC::RestoreDC(int nSaved)
{
    if (!m_pImpl) return 0;
    int nLevels = (int)m_pImpl->aSaved.size();
    // With three levels saved, -1 becomes 3 + 1 - 1 = 3 and -3 becomes 1, while -4 becomes 0 and
    // is refused.
    int nLevel = nSaved < 0 ? nLevels + 1 + nSaved : nSaved;
    if (nSaved == 0 || nLevel < 1 || nLevel > nLevels) return 0;
    m_pImpl->st = m_pImpl->aSaved[(std::size_t)nLevel - 1];
    // Drops the restored level and all later ones: RestoreDC(1) after three saves leaves none, so
    // a level can be restored only once.
    m_pImpl->aSaved.resize((std::size_t)nLevel - 1);
    // The painter still holds the clip from before the restore.
    m_pImpl->bClipDirty = 1;
    return 1;
}

int cDC::IntersectClipRect(int nLeft, int nTop, int nRight, int nBottom)
{
    if (!m_pImpl) return RGN_ERROR;
    QRegion rgn = m_pImpl->st.pClip ? *m_pImpl->st.pClip : QRegion(0, 0, m_pImpl->nWidth, m_pImpl->nHeight);
    // A reversed or empty rectangle becomes an empty region, so intersecting with it leaves
    // nothing to draw on.
    rgn &= QRegion(nLeft, nTop, nRight - nLeft > 0 ? nRight - nLeft : 0, nBottom - nTop > 0 ? nBottom - nTop : 0);
    m_pImpl->st.pClip = std::make_shared<const QRegion>(rgn);
    m_pImpl->bClipDirty = 1;
    // The application clip was just set, so the effective clip cannot be null here. The result
    // describes the combined clip, including the device clip.
    return RegionKind(*DCEffectiveClip(*m_pImpl));
}

int cDC::ExcludeClipRect(int nLeft, int nTop, int nRight, int nBottom)
{
    if (!m_pImpl) return RGN_ERROR;
    QRegion rgn = m_pImpl->st.pClip ? *m_pImpl->st.pClip : QRegion(0, 0, m_pImpl->nWidth, m_pImpl->nHeight);
    // Here a reversed or empty rectangle removes nothing, unlike in IntersectClipRect, where it
    // empties the clip.
    if (nRight > nLeft && nBottom > nTop) rgn -= QRegion(nLeft, nTop, nRight - nLeft, nBottom - nTop);
    m_pImpl->st.pClip = std::make_shared<const QRegion>(rgn);
    m_pImpl->bClipDirty = 1;
    return RegionKind(*DCEffectiveClip(*m_pImpl));
}

int cDC::SelectClipRect(const sRect* pRect)
{
    if (!m_pImpl) return RGN_ERROR;
    if (pRect) {
        int w = pRect->right - pRect->left, h = pRect->bottom - pRect->top;
        // Replaces the earlier application clip without intersecting it; the device clip still
        // applies through DCEffectiveClip.
        m_pImpl->st.pClip =
            std::make_shared<const QRegion>(pRect->left, pRect->top, w > 0 ? w : 0, h > 0 ? h : 0);
    } else
        m_pImpl->st.pClip = nullptr;
    m_pImpl->bClipDirty = 1;
    auto pEff = DCEffectiveClip(*m_pImpl);
    // Without any clip the whole surface counts as one rectangle, or as nothing when it has no
    // area.
    return pEff ? RegionKind(*pEff) : (m_pImpl->nWidth > 0 && m_pImpl->nHeight > 0 ? SIMPLEREGION : NULLREGION);
}

int cDC::GetClipBox(sRect& rRect) const
{
    rRect = {0, 0, 0, 0};
    if (!m_pImpl) return RGN_ERROR;
    auto pEff = DCEffectiveClip(*m_pImpl);
    QRect rc = pEff ? pEff->boundingRect() : QRect(0, 0, m_pImpl->nWidth, m_pImpl->nHeight);
    if (rc.isEmpty()) return NULLREGION;
    // Adds width and height because QRect's right() and bottom() name the last pixel inside, while
    // sRect ends one past it. With a hole cut from the middle, the box is still the full outline
    // and the result is COMPLEXREGION.
    rRect = {rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()};
    return pEff ? RegionKind(*pEff) : SIMPLEREGION;
}

QImage* cDC::Image() const { return m_pImpl ? m_pImpl->pImage : nullptr; }
