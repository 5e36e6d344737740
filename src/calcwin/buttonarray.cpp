#include "calcwin/buttonarray.h"

#include <QImage>
#include <QPainter>

#include "wintk/alloc.h"

#include "wintk/msgbox.h"

// A picture held by the keypad: loaded from the resources, or drawn plain
// when the artwork is missing so the keypad still works.
struct sKeypadBitmap {
    QImage img;
};

namespace {

sKeypadBitmap* LoadKeypadBitmap(unsigned nId)
{
    sKeypadBitmap* p = NewRetry<sKeypadBitmap>();
    if (!p) return nullptr;
    p->img.load(QString(":/bitmaps/%1.png").arg(nId));
    return p;
}

unsigned Meets(const sRect& a, const sRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

unsigned Inside(const sRect& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

cButtonArray::cButtonArray()
    : cBaseWindow(2), m_pFace(nullptr), m_nOriginX(0), m_nOriginY(0), m_nPicWidth(0),
      m_nPicHeight(0), m_pKeyImages(nullptr), m_nKeyCount(0), m_pSwitchImages(nullptr),
      m_nFrames(0), m_nPressed(-1), m_nDragX(0), m_nDragY(0), m_nDragged(-1)
{
    for (unsigned i = 0; i < MAX_SWITCHES; i++) m_anKnobPos[i] = m_anKnobWidth[i] = 0;
    m_nStyle = WS_CHILD | WS_TABSTOP;
    m_nExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;
}

cButtonArray::~cButtonArray()
{
    delete m_pFace;
    delete m_pKeyImages;
    delete m_pSwitchImages;
    m_aKeys.FreeEntries();
    m_aSwitches.FreeEntries();
    m_aDisplays.FreeEntries();
}

unsigned cButtonArray::Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                              unsigned nFaceId, int nOriginX, int nOriginY, int nPicWidth,
                              int nPicHeight, std::uint32_t nExtraStyle, unsigned nId,
                              std::uint32_t nUser)
{
    if (!CreateChild(pParent, x, y, nWidth, nHeight, nExtraStyle, nId, nUser,
                     "ERROR: CreateWindow() failed in cButtonArray::Create()"))
        return 0;
    delete m_pFace;
    m_pFace = LoadKeypadBitmap(nFaceId);
    m_nOriginX = nOriginX;
    m_nOriginY = nOriginY;
    int nBmpWidth = m_pFace && !m_pFace->img.isNull() ? m_pFace->img.width() : 0;
    int nBmpHeight = m_pFace && !m_pFace->img.isNull() ? m_pFace->img.height() : 0;
    m_nPicWidth = nPicWidth ? nPicWidth : nBmpWidth;
    m_nPicHeight = nPicHeight ? nPicHeight : nBmpHeight;
    return 1;
}

unsigned cButtonArray::SetKeyBitmap(unsigned nBitmapId)
{
    if (m_pKeyImages) return 0;
    m_pKeyImages = LoadKeypadBitmap(nBitmapId);
    return m_pKeyImages ? 1 : 0;
}

unsigned cButtonArray::AddKey(int x, int y, int nWidth, int nHeight)
{
    if (!m_aKeys.AppendRect(sRect{x, y, x + nWidth, y + nHeight})) return 0;
    m_nKeyCount++;
    return 1;
}

unsigned cButtonArray::SetSwitchBitmap(unsigned nBitmapId, unsigned nFrames)
{
    if (m_pSwitchImages || nFrames == 0) return 0;
    m_pSwitchImages = LoadKeypadBitmap(nBitmapId);
    if (!m_pSwitchImages) return 0;
    m_nFrames = nFrames;
    return 1;
}

unsigned cButtonArray::AddSwitch(int x, int y, int nWidth, int nHeight, int nKnobWidth, int nInitialPos)
{
    unsigned n = m_aSwitches.Count();
    if (n >= MAX_SWITCHES) return 0;
    if (nKnobWidth >= nWidth) nKnobWidth = nWidth - 1;
    if (!m_aSwitches.AppendRect(sRect{x, y, x + nWidth, y + nHeight})) return 0;
    m_anKnobWidth[n] = nKnobWidth;
    m_anKnobPos[n] = nInitialPos > nWidth - nKnobWidth ? 0 : nInitialPos;
    return 1;
}

unsigned cButtonArray::AddDisplayArea(int x, int y, int nWidth, int nHeight)
{
    return m_aDisplays.AppendRect(sRect{x, y, x + nWidth, y + nHeight}) ? 1 : 0;
}

void cButtonArray::SetSwitchPosition(unsigned nIndex, unsigned bRight)
{
    const sRect* pRc = SwitchRect((int)nIndex);
    if (!pRc) return;
    int nMax = pRc->right - pRc->left - m_anKnobWidth[nIndex];
    m_anKnobPos[nIndex] = bRight && nMax > 0 ? nMax : 0;
    Invalidate(*pRc);
}

const sRect* cButtonArray::KeyRect(int nIndex) const
{
    int i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p; p = p->pNext, i++)
        if (i == nIndex) return &cRectList::RectOf(p);
    return nullptr;
}

const sRect* cButtonArray::SwitchRect(int nIndex) const
{
    int i = 0;
    for (sListNode* p = m_aSwitches.m_pHead; p; p = p->pNext, i++)
        if (i == nIndex) return &cRectList::RectOf(p);
    return nullptr;
}

int cButtonArray::KeyImageLeft(int nIndex) const
{
    int nLeft = 0, i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p && i < nIndex; p = p->pNext, i++) {
        const sRect& rc = cRectList::RectOf(p);
        nLeft += rc.right - rc.left;
    }
    return nLeft;
}

int cButtonArray::SwitchImageLeft(int nIndex) const
{
    int nLeft = 0, i = 0;
    for (sListNode* p = m_aSwitches.m_pHead; p && i < nIndex; p = p->pNext, i++) {
        const sRect& rc = cRectList::RectOf(p);
        nLeft += rc.right - rc.left;
    }
    return nLeft;
}

unsigned cButtonArray::FrameOf(int nIndex, int nOffset) const
{
    const sRect* pRc = SwitchRect(nIndex);
    if (!pRc || m_nFrames == 0) return 0;
    double dStep = (double)(pRc->right - pRc->left - m_anKnobWidth[nIndex] + 1) / m_nFrames;
    unsigned nFrame = dStep > 0 ? (unsigned)(nOffset / dStep) : 0;
    return nFrame < m_nFrames ? nFrame : m_nFrames - 1;
}

void cButtonArray::FireKey(std::uint32_t nKey, std::uint32_t nState)
{
    KeyRecord rec{nKey, nState};
    Fire(0, &rec);
}

void cButtonArray::OnMouseDown(int x, int y, unsigned nButtons)
{
    if (!(nButtons & MK_LBUTTON)) return;
    int i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p; p = p->pNext, i++) {
        if (Inside(cRectList::RectOf(p), x, y)) {
            DrawKeyNow(i, 1);
            SetCapture();
            m_nPressed = i;
            FireKey((std::uint32_t)i + 1, 1);
            return;
        }
    }
    i = 0;
    for (sListNode* p = m_aSwitches.m_pHead; p; p = p->pNext, i++) {
        const sRect& rc = cRectList::RectOf(p);
        sRect rcKnob{rc.left + m_anKnobPos[i], rc.top, rc.left + m_anKnobPos[i] + m_anKnobWidth[i], rc.bottom};
        if (Inside(rcKnob, x, y)) {
            m_nDragX = x - rcKnob.left;
            m_nDragY = y - rcKnob.top;
            SetCapture();
            m_nDragged = i;
            return;
        }
    }
}

void cButtonArray::OnMouseMove(int x, int y, unsigned nButtons)
{
    if (m_nPressed >= 0) {
        const sRect* pRc = KeyRect(m_nPressed);
        if (!pRc) {
            MessageBoxF(this, nullptr, MB_OK,
                        "Program Error Code #10:\nfaulty logic in cButtonArray::OnMouseMove()");
            m_nPressed = -1;
            ReleaseCapture();
            return;
        }
        if (!Inside(*pRc, x, y)) {
            int i = m_nPressed;
            m_nPressed = -1;
            ReleaseCapture();
            DrawKeyNow(i, 0);
            FireKey((std::uint32_t)i + 1, 0);
        }
        return;
    }
    if (m_nDragged >= 0) {
        int i = m_nDragged;
        const sRect* pRc = SwitchRect(i);
        if (!pRc) {
            m_nDragged = -1;
            ReleaseCapture();
            return;
        }
        int nMax = pRc->right - pRc->left - m_anKnobWidth[i];
        if (nMax < 0) nMax = 0;
        int nOffset = x - m_nDragX - pRc->left;
        if (nOffset < 0) nOffset = 0;
        if (nOffset > nMax) nOffset = nMax;
        DrawSwitchNow(i, nOffset);
        if (!Inside(*pRc, x, y)) {
            m_nDragged = -1;
            ReleaseCapture();
        }
        if (nMax == 0) return;
        double dNew = (double)nOffset / nMax;
        double dOld = (double)m_anKnobPos[i] / nMax;
        std::uint32_t nKey = m_nKeyCount + (std::uint32_t)i + 1;
        if (dNew > 0.5 && !(dOld > 0.5)) {
            m_anKnobPos[i] = nMax;
            FireKey(nKey, 1);
        } else if (!(dNew > 0.5) && dOld > 0.5) {
            m_anKnobPos[i] = 0;
            FireKey(nKey, 0);
        }
    }
}

void cButtonArray::OnMouseUp(int x, int y, unsigned nButtons)
{
    if (m_nPressed >= 0) {
        int i = m_nPressed;
        ReleaseCapture();
        m_nPressed = -1;
        if (!KeyRect(i)) {
            MessageBoxF(this, nullptr, MB_OK,
                        "Program Error Code #11:\nfaulty logic in cButtonArray::OnLButtonUp()");
            return;
        }
        DrawKeyNow(i, 0);
        FireKey((std::uint32_t)i + 1, 0);
        return;
    }
    if (m_nDragged >= 0) {
        // The knob stays where it was drawn until the next repaint.
        m_nDragged = -1;
        ReleaseCapture();
    }
}

void cButtonArray::OnPaint(cDC& rDC, const sRect& rcUpdate)
{
    // (drawing filled in with the drawing layer)
    int i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p; p = p->pNext, i++)
        if (Meets(cRectList::RectOf(p), rcUpdate)) DrawKey(rDC, i, 0);
    i = 0;
    for (sListNode* p = m_aSwitches.m_pHead; p; p = p->pNext, i++)
        if (Meets(cRectList::RectOf(p), rcUpdate)) DrawSwitch(rDC, i, m_anKnobPos[i]);
    for (sListNode* p = m_aDisplays.m_pHead; p; p = p->pNext) {
        if (Meets(cRectList::RectOf(p), rcUpdate)) {
            sRect rc = rcUpdate;
            Fire(1, &rc);
            break;
        }
    }
}

void cButtonArray::DrawKey(cDC& rDC, int nIndex, unsigned bPressed) {}
void cButtonArray::DrawSwitch(cDC& rDC, int nIndex, int nOffset) {}
void cButtonArray::DrawKeyNow(int nIndex, unsigned bPressed) {}
void cButtonArray::DrawSwitchNow(int nIndex, int nOffset) {}
