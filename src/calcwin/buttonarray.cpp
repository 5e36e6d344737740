/*
 * Runs a child window that shows a picture carrying keys, sliding switches and display areas, and
 * turns input into numbered key events. Three rectangle lists hold the layout, and an item's place
 * in its list is its identity: keys have codes 1 to m_nKeyCount, switches the codes after them.
 * The mouse handlers and ActivateItem draw the changed item at once and fire event 0; OnPaint
 * rebuilds the rest from the same lists and fires event 1 so that the display contents get drawn.
 * Art() decides at each drawing step between pictures rendered for the device scale and the
 * bitmaps, with flat rectangles as the last resort. Keys should all be added before any switch
 * code is used, since switch codes start from the key count.
 */
#include "calcwin/buttonarray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <new>
#include <cstdio>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <QPainter>

#include "calcwin/keypad_art.h"
#include "calcwin/keytable.h"
#include "wintk/bitmap.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/pen.h"

#include "wintk/alloc.h"

#include "wintk/msgbox.h"
#include "wintk/keys.h"

void InstallKeypadAccessibility();                                        // keypad_accessible.cpp
void AnnounceKeypadFocus(QWidget* pKeypad, int nItem);                   // keypad_accessible.cpp
void AnnounceKeypadDisplay(QWidget* pKeypad, const std::string& sOld);  // keypad_accessible.cpp

namespace {

// Half-open rectangles: two that share just an edge do not meet. For x ranges 0..10 and 10..20 the
// test 10 < 10 fails.
unsigned Meets(const sRect& a, const sRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The right and bottom edges lie outside, so a point on the border of two adjoining keys belongs
// to one of them.
unsigned Inside(const sRect& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

// An index of -1 in m_nPressed or m_nDragged means that no key is held or no knob is being
// dragged; 0 is a valid item.
cButtonArray::cButtonArray()
    : cBaseWindow(2), m_pFace(nullptr), m_nOriginX(0), m_nOriginY(0), m_nPicWidth(0),
      m_nPicHeight(0), m_pKeyImages(nullptr), m_nKeyCount(0), m_pSwitchImages(nullptr),
      m_nFrames(0), m_nPressed(-1), m_nDragX(0), m_nDragY(0), m_nDragged(-1), m_pPaintDC(nullptr)
{
    for (unsigned i = 0; i < MAX_SWITCHES; i++) m_anKnobPos[i] = m_anKnobWidth[i] = 0;
    m_nStyle = WS_CHILD | WS_TABSTOP;
    m_nExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;
}

// The window owns its bitmaps, the rendered art and the list entries. The tip table from
// SetKeyTips stays the caller's.
cButtonArray::~cButtonArray()
{
    delete m_pFace;
    delete m_pKeyImages;
    delete m_pSwitchImages;
    delete m_pArt;
    m_aKeys.FreeEntries();
    m_aSwitches.FreeEntries();
    m_aDisplays.FreeEntries();
}

// A missing face bitmap does not fail the call: OnPaint then fills the area with a plain colour.
// The window has to exist before the focus policy is set, because m_hWnd is used for it.
unsigned cButtonArray::Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                              unsigned nFaceId, int nOriginX, int nOriginY, int nPicWidth,
                              int nPicHeight, std::uint32_t nExtraStyle, unsigned nId,
                              std::uint32_t nUser)
{
    InstallKeypadAccessibility();
    if (!CreateChild(pParent, x, y, nWidth, nHeight, nExtraStyle, nId, nUser,
                     "ERROR: CreateWindow() failed in cButtonArray::Create()"))
        return 0;
    // Tab reaches the keys (a click leaves the focus where it was).
    m_hWnd->setFocusPolicy(Qt::TabFocus);
    delete m_pFace;
    m_pFace = LoadBitmapResource(nFaceId);
    m_nOriginX = nOriginX;
    m_nOriginY = nOriginY;
    int nBmpWidth = m_pFace ? m_pFace->Width() : 0;
    int nBmpHeight = m_pFace ? m_pFace->Height() : 0;
    // A picture size of 0 means the bitmap's own size, or 0 when there is no bitmap.
    m_nPicWidth = nPicWidth ? nPicWidth : nBmpWidth;
    m_nPicHeight = nPicHeight ? nPicHeight : nBmpHeight;
    return 1;
}

void cButtonArray::SetZoom(double dZoom)
{
    SetUnitScale(dZoom);
    // The picture for the new scale is drawn while the rest of the window is made.
    const double dScale = DevicePixelsPerUnit();
    // These conditions mirror the ones in Art(), so the two must change together: rendered art
    // serves scales other than 1 and a picture that starts at the origin. If the allocation fails,
    // m_pArt stays null and drawing falls back to the bitmaps.
    if (m_bDrawnArt && std::fabs(dScale - 1.0) >= 1e-9 && !m_nOriginX && !m_nOriginY) {
        if (!m_pArt) m_pArt = new (std::nothrow) keypad_art::sArt;
        if (m_pArt) keypad_art::PrepareArt(*m_pArt, dScale);
    }
}

// Null tells the caller to draw from the bitmaps. The pictures are rendered again when the current
// scale differs from the one stored with them, so repeated calls at one scale reuse them.
keypad_art::sArt* cButtonArray::Art()
{
    const double dScale = DevicePixelsPerUnit();
    if (!m_bDrawnArt || std::fabs(dScale - 1.0) < 1e-9 || m_nOriginX || m_nOriginY) return nullptr;
    if (!m_pArt) m_pArt = new (std::nothrow) keypad_art::sArt;
    if (!m_pArt) return nullptr;
    if (m_pArt->dScale != dScale) keypad_art::RenderArt(*m_pArt, dScale);
    return m_pArt;
}

// The first bitmap loaded stays for the life of the window; a later call returns 0.
unsigned cButtonArray::SetKeyBitmap(unsigned nBitmapId)
{
    if (m_pKeyImages) return 0;
    m_pKeyImages = LoadBitmapResource(nBitmapId);
    return 1;
}

// The order of the calls fixes the key codes and the place of each image in the key bitmap. The
// count rises after a successful append, so it stays equal to the list's length.
unsigned cButtonArray::AddKey(int x, int y, int nWidth, int nHeight)
{
    if (!m_aKeys.AppendRect(sRect{x, y, x + nWidth, y + nHeight})) return 0;
    m_nKeyCount++;
    return 1;
}

unsigned cButtonArray::SetSwitchBitmap(unsigned nBitmapId, unsigned nFrames)
{
    if (m_pSwitchImages || nFrames == 0) return 0;
    m_pSwitchImages = LoadBitmapResource(nBitmapId);
    m_nFrames = nFrames;
    return 1;
}

// MAX_SWITCHES bounds the two knob arrays, whose index is the switch's place in the list. They are
// written after the append has succeeded.
unsigned cButtonArray::AddSwitch(int x, int y, int nWidth, int nHeight, int nKnobWidth, int nInitialPos)
{
    unsigned n = m_aSwitches.Count();
    if (n >= MAX_SWITCHES) return 0;
    // Leaves at least one unit of travel: a knob of 40 on a track of 40 becomes 39.
    if (nKnobWidth >= nWidth) nKnobWidth = nWidth - 1;
    if (!m_aSwitches.AppendRect(sRect{x, y, x + nWidth, y + nHeight})) return 0;
    m_anKnobWidth[n] = nKnobWidth;
    // A start beyond the travel goes to the left end and is not cut to the right one. With a track
    // of 40 and a knob of 15 the travel is 25, so 25 is kept and 30 becomes 0.
    m_anKnobPos[n] = nInitialPos > nWidth - nKnobWidth ? 0 : nInitialPos;
    return 1;
}

unsigned cButtonArray::AddDisplayArea(int x, int y, int nWidth, int nHeight)
{
    return m_aDisplays.AppendRect(sRect{x, y, x + nWidth, y + nHeight}) ? 1 : 0;
}

// Index from 0; a negative or too large one gives null. The result points into the list's own
// entry, so it must not be freed.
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

// The key images stand side by side in the order the keys were added, so the left edge is the sum
// of the widths before this one. With widths 38, 38 and 40, key 2 starts at 76.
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

// Picks the image for a knob offset by dividing the possible offsets evenly among the frames. A
// track of 40 with a knob of 15 has offsets 0 to 25, that is 26 of them; with 4 frames each covers
// 6.5, so offset 12 gives frame 1 and offset 25 gives frame 3.
unsigned cButtonArray::FrameOf(int nIndex, int nOffset) const
{
    const sRect* pRc = SwitchRect(nIndex);
    if (!pRc || m_nFrames == 0) return 0;
    double dStep = (double)(pRc->right - pRc->left - m_anKnobWidth[nIndex] + 1) / m_nFrames;
    unsigned nFrame = dStep > 0 ? (unsigned)(nOffset / dStep) : 0;
    // An offset past the travel shows the last frame instead of reading outside the image.
    return nFrame < m_nFrames ? nFrame : m_nFrames - 1;
}

// For a key the state is 1 on press and 0 on release; for a switch it is 1 for right and 0 for
// left. The record lives on the stack, so its address is good just for the duration of the call.
void cButtonArray::FireKey(std::uint32_t nKey, std::uint32_t nState)
{
    KeyRecord rec{nKey, nState};
    Fire(0, &rec);
}

// A menu request over a display area goes to the parent with the screen position unchanged;
// elsewhere it is dropped.
void cButtonArray::OnContextMenu(int xScreen, int yScreen)
{
    if (!m_hWnd || !m_pParent) return;
    QPoint pt = m_hWnd->mapFromGlobal(QPoint(xScreen, yScreen));
    const double dZoom = UnitScale();
    // The lists are in unscaled units, so pixels are divided by the zoom: at 1.5, pixel 100
    // becomes 66. Rounding down keeps -0.5 at -1, where a plain cast would give 0 and count it as
    // inside.
    const int x = (int)std::floor(pt.x() / dZoom), y = (int)std::floor(pt.y() / dZoom);
    for (sListNode* p = m_aDisplays.m_pHead; p; p = p->pNext)
        if (Inside(cRectList::RectOf(p), x, y)) {
            m_pParent->OnContextMenu(xScreen, yScreen);
            return;
        }
}

// Keys are tested before switches, and the first match in list order wins. The press event is
// fired here, not on release.
void cButtonArray::OnMouseDown(int x, int y, unsigned nButtons)
{
    if (!(nButtons & MK_LBUTTON)) return;
    int i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p; p = p->pNext, i++) {
        if (Inside(cRectList::RectOf(p), x, y)) {
            // The pressed image, the capture and m_nPressed are all in place before the event, so
            // a handler that runs for long or pumps messages finds the key already down.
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
            // Remembers where the knob was gripped, so that it follows the pointer without jumping
            // to it.
            m_nDragX = x - rcKnob.left;
            m_nDragY = y - rcKnob.top;
            SetCapture();
            m_nDragged = i;
            return;
        }
        if (Inside(rc, x, y)) {
            // A click on the track moves the knob to that side, as a drag would.
            int nMax = std::max(0, rc.right - rc.left - m_anKnobWidth[i]);
            // On a track of 40 at 0 with a knob of 15 at the left end, a click at 20 is past 15
            // and moves the knob to 25.
            unsigned bRight = x >= rcKnob.right;
            int nNew = bRight ? nMax : 0;
            // A knob already at that end, or one without travel, fires nothing.
            if (nNew == m_anKnobPos[i] || nMax == 0) return;
            m_anKnobPos[i] = nNew;
            DrawSwitchNow(i, nNew);
            FireKey(m_nKeyCount + (std::uint32_t)i + 1, bRight);
            return;
        }
    }
}

// The table is kept by pointer, not copied, so it must outlive its use by this window. Entry 0
// belongs to key code 1, and a null entry means no tip.
void cButtonArray::SetKeyTips(const char* const* apszTips, unsigned nCount)
{
    m_apszTips = apszTips;
    m_nTips = nCount;
}

// Finds the item's code, then its tip. A text too long for the buffer is cut and still terminated;
// without a tip the buffer is left untouched.
unsigned cButtonArray::ToolTipAt(int x, int y, char* szText, unsigned nSize)
{
    unsigned nKey = 0, n = 0;
    for (sListNode* p = m_aKeys.m_pHead; p && !nKey; p = p->pNext)
        if (++n, Inside(cRectList::RectOf(p), x, y)) nKey = n;
    // Switch codes go on from the keys: with 30 keys the first switch is 31.
    n = m_nKeyCount;
    for (sListNode* p = m_aSwitches.m_pHead; p && !nKey; p = p->pNext)
        if (++n, Inside(cRectList::RectOf(p), x, y)) nKey = n;
    if (!nKey || nKey > m_nTips || !m_apszTips[nKey - 1] || !szText || !nSize) return 0;
    std::snprintf(szText, nSize, "%s", m_apszTips[nKey - 1]);
    return 1;
}

// Moves and draws the knob without firing an event; a caller that wants one fires it itself, as
// ActivateItem does.
void cButtonArray::MoveSwitch(unsigned nIndex, unsigned bRight)
{
    const sRect* pRc = SwitchRect((int)nIndex);
    if (!pRc) return;
    int nMax = std::max(0, pRc->right - pRc->left - m_anKnobWidth[nIndex]);
    m_anKnobPos[nIndex] = bRight ? nMax : 0;
    DrawSwitchNow((int)nIndex, m_anKnobPos[nIndex]);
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
        // Sliding off a held key releases it. m_nPressed is cleared before the event, so the later
        // button-up sends no second release, and sliding back on does not press the key again.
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
        // With the track's left edge at 100, a knob gripped 5 units in and the pointer at 130, the
        // offset is 25.
        int nOffset = x - m_nDragX - pRc->left;
        if (nOffset < 0) nOffset = 0;
        if (nOffset > nMax) nOffset = nMax;
        // Draws the knob under the pointer without storing the position, which changes below when
        // the knob crosses the middle.
        DrawSwitchNow(i, nOffset);
        if (!Inside(*pRc, x, y)) {
            m_nDragged = -1;
            ReleaseCapture();
        }
        // Without travel there is no side to choose, and the divisions below would be by zero.
        if (nMax == 0) return;
        double dNew = (double)nOffset / nMax;
        double dOld = (double)m_anKnobPos[i] / nMax;
        std::uint32_t nKey = m_nKeyCount + (std::uint32_t)i + 1;
        // One event for each crossing of the middle. With a travel of 25, offset 13 (0.52) counts
        // as right and 12 (0.48) as left. The stored position jumps to the end of that side, so
        // further moves within the same half fire nothing.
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
    // Only the left button ends a press or a drag; another button let go
    // while the left is held must not release the key.
    if (!(nButtons & MK_LBUTTON)) return;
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
    // Ending a drag fires no event, because OnMouseMove has reported any change of side.
    if (m_nDragged >= 0) {
        // The knob stays where it was drawn until the next repaint.
        m_nDragged = -1;
        ReleaseCapture();
    }
}

// Paints from back to front: the picture covers what lies below it, so keys, switches and the
// focus ring must follow it, and the display contents come last.
void cButtonArray::OnPaint(cDC& rDC, const sRect& rcUpdate)
{
    int nWidth = std::min(m_nPicWidth, ClientWidth());
    int nHeight = std::min(m_nPicHeight, ClientHeight());
    if (const keypad_art::sArt* pArt = Art()) {
        // Copies just the updated part, cut to the picture's bounds; source and target positions
        // are the same in device pixels.
        const QRect rc = keypad_art::DeviceRect(rcUpdate.left, rcUpdate.top, rcUpdate.right - rcUpdate.left,
                                                rcUpdate.bottom - rcUpdate.top, pArt->dScale)
                             .intersected(pArt->face.rect());
        rDC.BlitDevicePixels(pArt->face, rc, rc.left(), rc.top());
    } else if (m_pFace) {
        rDC.BitBlt(0, 0, nWidth, nHeight, *m_pFace, m_nOriginX, m_nOriginY);
    } else {
        // Plain stand-in for a missing picture.
        cBrush brFace(MakeRGB(60, 60, 60));
        rDC.FillRect(sRect{0, 0, ClientWidth(), ClientHeight()}, &brFace);
        cBrush brDisplay(MakeRGB(0, 0, 0));
        for (sListNode* p = m_aDisplays.m_pHead; p; p = p->pNext) rDC.FillRect(cRectList::RectOf(p), &brDisplay);
    }
    int i = 0;
    for (sListNode* p = m_aKeys.m_pHead; p; p = p->pNext, i++)
        if (Meets(cRectList::RectOf(p), rcUpdate)) DrawKey(rDC, i, 0);
    i = 0;
    for (sListNode* p = m_aSwitches.m_pHead; p; p = p->pNext, i++)
        if (Meets(cRectList::RectOf(p), rcUpdate)) DrawSwitch(rDC, i, m_anKnobPos[i]);
    if (m_nFocusItem >= 0 && HasFocus()) DrawFocus(rDC);
    // Event 1 is fired at most once per paint, however many display areas the update touches, and
    // carries the whole update rectangle. While it runs, m_pPaintDC makes DisplayDC() return this
    // paint's context.
    for (sListNode* p = m_aDisplays.m_pHead; p; p = p->pNext) {
        if (Meets(cRectList::RectOf(p), rcUpdate)) {
            sRect rc = rcUpdate;
            m_pPaintDC = &rDC;
            Fire(1, &rc);
            m_pPaintDC = nullptr;
            break;
        }
    }
}

// Lets the same display code run inside and outside a paint. Pair it with ReleaseDisplayDC().
cDC* cButtonArray::DisplayDC()
{
    return m_pPaintDC ? m_pPaintDC : GetDC();
}

void cButtonArray::ReleaseDisplayDC(cDC* pDC)
{
    // The paint's context belongs to the code that called OnPaint, so it is not released here.
    if (pDC && pDC != m_pPaintDC) ReleaseDC(pDC);
}

// Tries the rendered art first, then the key bitmap, then a plain rectangle.
void cButtonArray::DrawKey(cDC& rDC, int nIndex, unsigned bPressed)
{
    const sRect* pRc = KeyRect(nIndex);
    if (!pRc) return;
    int nWidth = pRc->right - pRc->left, nHeight = pRc->bottom - pRc->top;
    if (keypad_art::sArt* pArt = Art()) {
        const QRect rc = keypad_art::DeviceRect(pRc->left, pRc->top, nWidth, nHeight, pArt->dScale);
        // The released and pressed pictures both show the whole face, so one rectangle serves as
        // source for either.
        rDC.BlitDevicePixels(bPressed ? keypad_art::PressedFace(*pArt) : pArt->face, rc, rc.left(), rc.top());
        return;
    }
    if (m_pKeyImages) {
        // Pressed images form a second row right below the released ones, hence the source top of
        // nHeight.
        rDC.BitBlt(pRc->left, pRc->top, nWidth, nHeight, *m_pKeyImages, KeyImageLeft(nIndex),
                   bPressed ? nHeight : 0);
        return;
    }
    // Plain stand-in: a light key that darkens while pressed.
    cBrush br(bPressed ? MakeRGB(90, 90, 90) : MakeRGB(200, 200, 200));
    rDC.FillRect(*pRc, &br);
    const sKeyDef* pDef = FindKeyDef((unsigned)nIndex + 1);
    // The legends come from a table indexed by key code, so they are drawn when the window holds
    // exactly that table's number of keys.
    if (pDef && m_nKeyCount == KEY_COUNT) {
        rDC.SetBkMode(TRANSPARENT);
        rDC.SetTextColor(MakeRGB(0, 0, 0));
        rDC.SetTextAlign(TA_CENTER | TA_TOP);
        rDC.TextOut((pRc->left + pRc->right) / 2, pRc->top + 8, pDef->szTop);
        // Later drawing in the same paint uses this context too, so the alignment is put back.
        rDC.SetTextAlign(TA_LEFT | TA_TOP);
    }
}

// The offset is passed in rather than read from m_anKnobPos, because during a drag the knob is
// shown between the stored ends.
void cButtonArray::DrawSwitch(cDC& rDC, int nIndex, int nOffset)
{
    const sRect* pRc = SwitchRect(nIndex);
    if (!pRc) return;
    int nWidth = pRc->right - pRc->left, nHeight = pRc->bottom - pRc->top;
    keypad_art::sArt* pArt = Art();
    // FrameOf() counts in m_nFrames, so its result fits the rendered frames when that equals
    // SWITCH_FRAMES. Otherwise, or if the frame is a null image, the bitmap is used.
    const QImage* pFrame = pArt && m_nFrames == SWITCH_FRAMES
                               ? &keypad_art::SwitchFrame(*pArt, (unsigned)nIndex, (int)FrameOf(nIndex, nOffset))
                               : nullptr;
    if (pFrame && !pFrame->isNull()) {
        const QRect rc = keypad_art::DeviceRect(pRc->left, pRc->top, nWidth, nHeight, pArt->dScale);
        const QImage& img = *pFrame;
        rDC.BlitDevicePixels(img, img.rect(), rc.left(), rc.top());
        return;
    }
    if (m_pSwitchImages) {
        // Frames are stacked downwards in each switch's column: with a height of 20, frame 2
        // starts at 40.
        rDC.BitBlt(pRc->left, pRc->top, nWidth, nHeight, *m_pSwitchImages, SwitchImageLeft(nIndex),
                   (int)FrameOf(nIndex, nOffset) * nHeight);
        return;
    }
    cBrush brSlot(MakeRGB(20, 20, 20));
    rDC.FillRect(*pRc, &brSlot);
    cBrush brKnob(MakeRGB(220, 220, 220));
    rDC.FillRect(sRect{pRc->left + nOffset, pRc->top, pRc->left + nOffset + m_anKnobWidth[nIndex], pRc->bottom},
                 &brKnob);
}

// Shows a key's state without waiting for a paint message.
void cButtonArray::DrawKeyNow(int nIndex, unsigned bPressed)
{
    cDC* pDC = GetDC();
    if (!pDC) return;
    DrawKey(*pDC, nIndex, bPressed);
    ReleaseDC(pDC);
}

void cButtonArray::DrawSwitchNow(int nIndex, int nOffset)
{
    cDC* pDC = GetDC();
    if (!pDC) return;
    DrawSwitch(*pDC, nIndex, nOffset);
    ReleaseDC(pDC);
}

// Both lists are indexed by item number: from 0, keys first, then switches. They may be shorter
// than the item count; missing entries read as empty strings.
void cButtonArray::SetAccessibleTexts(std::vector<std::string> asNames, std::vector<std::string> asDescriptions)
{
    m_asNames = std::move(asNames);
    m_asDescriptions = std::move(asDescriptions);
}

std::string cButtonArray::ItemName(unsigned nItem) const
{
    return nItem < m_asNames.size() ? m_asNames[nItem] : std::string();
}

std::string cButtonArray::ItemDescription(unsigned nItem) const
{
    return nItem < m_asDescriptions.size() ? m_asDescriptions[nItem] : std::string();
}

// Translates an item number to a rectangle. With 30 keys, item 30 is switch 0. On failure rRect is
// left unchanged.
unsigned cButtonArray::ItemRect(unsigned nItem, sRect& rRect) const
{
    const sRect* p = nItem < m_nKeyCount ? KeyRect((int)nItem) : SwitchRect((int)(nItem - m_nKeyCount));
    if (!p) return 0;
    rRect = *p;
    return 1;
}

// Does for the keyboard what a click does: a key gets a full press and release, a switch changes
// sides.
void cButtonArray::ActivateItem(unsigned nItem)
{
    if (nItem < m_nKeyCount) {
        // Ignored while the mouse holds a key or a knob, so that the two sequences of events do
        // not mix.
        if (m_nPressed >= 0 || m_nDragged >= 0) return;
        DrawKeyNow((int)nItem, 1);
        FireKey(nItem + 1, 1);
        DrawKeyNow((int)nItem, 0);
        FireKey(nItem + 1, 0);
        return;
    }
    const unsigned nSwitch = nItem - m_nKeyCount;
    if (nSwitch >= SwitchCount() || m_nDragged >= 0) return;
    // Any stored position above 0 counts as right, so a switch that starts part of the way along
    // goes left first.
    const unsigned bRight = m_anKnobPos[nSwitch] > 0 ? 0 : 1;
    MoveSwitch(nSwitch, bRight);
    FireKey(m_nKeyCount + nSwitch + 1, bRight);
}

// Setting the same text again announces nothing. The new text is stored before the announcement,
// which receives the old one.
void cButtonArray::SetDisplayText(const std::string& sText)
{
    if (sText == m_sDisplayText) return;
    const std::string sOld = m_sDisplayText;
    m_sDisplayText = sText;
    if (m_hWnd) AnnounceKeypadDisplay(m_hWnd, sOld);
}

void cButtonArray::InvalidateItem(int nItem)
{
    sRect rc;
    if (nItem < 0 || !ItemRect((unsigned)nItem, rc)) return;
    // The margin of 4 takes in the focus ring, which DrawFocus() puts up to 3 units outside the
    // item.
    Invalidate(sRect{rc.left - 4, rc.top - 4, rc.right + 4, rc.bottom + 4});
}

void cButtonArray::DrawFocus(cDC& rDC)
{
    sRect rc;
    if (!ItemRect((unsigned)m_nFocusItem, rc)) return;
    // A ring just outside the key, in the highlight colour of the f legends.
    cPen pen(PS_SOLID, 1, MakeRGB(0xFF, 0xD8, 0x40));
    cPen* pOld = rDC.SelectPen(&pen);
    // The right and bottom edges are exclusive, so +2 there matches -3 here: for a key from 10 to
    // 40 the last column is 39, and the ring runs at 7 and 42, 3 units away on both sides.
    rDC.MoveTo(rc.left - 3, rc.top - 3);
    rDC.LineTo(rc.right + 2, rc.top - 3);
    rDC.LineTo(rc.right + 2, rc.bottom + 2);
    rDC.LineTo(rc.left - 3, rc.bottom + 2);
    rDC.LineTo(rc.left - 3, rc.top - 3);
    // The pen is a local object, so the old one must be selected again before it is destroyed.
    rDC.SelectPen(pOld);
}

// Arrows move between neighbouring items: left and right along the row,
// up and down to the item of the next row nearest in x.
void cButtonArray::MoveFocus(unsigned nVirtKey)
{
    const int nItems = (int)ItemCount();
    if (nItems == 0) return;
    int nNext = m_nFocusItem;
    sRect rcNow;
    // With no current item, any arrow goes to the first one.
    if (m_nFocusItem < 0 || !ItemRect((unsigned)m_nFocusItem, rcNow)) {
        nNext = 0;
    } else {
        const int xNow = (rcNow.left + rcNow.right) / 2, yNow = (rcNow.top + rcNow.bottom) / 2;
        const unsigned bVertical = nVirtKey == VK_UP || nVirtKey == VK_DOWN;
        // Rows differ by a pixel here and there: within 16 units is one row.
        auto Distance = [&](int i, int& rAlong, int& rAcross) {
            sRect rc;
            if (i == m_nFocusItem || !ItemRect((unsigned)i, rc)) return false;
            const int dx = (rc.left + rc.right) / 2 - xNow, dy = (rc.top + rc.bottom) / 2 - yNow;
            switch (nVirtKey) {
            case VK_LEFT: rAlong = -dx; rAcross = std::abs(dy); break;
            case VK_RIGHT: rAlong = dx; rAcross = std::abs(dy); break;
            case VK_UP: rAlong = -dy; rAcross = std::abs(dx); break;
            default: rAlong = dy; rAcross = std::abs(dx); break;
            }
            // A vertical move needs a step of at least 16 units, which rules out the current row;
            // a horizontal one must stay within 16 units of it.
            return bVertical ? rAlong >= 16 : rAlong > 0 && rAcross < 16;
        };
        int nNearest = -1;   // the nearest row (or key) in that direction
        for (int i = 0; i < nItems; i++) {
            int nAlong, nAcross;
            if (Distance(i, nAlong, nAcross) && (nNearest < 0 || nAlong < nNearest)) nNearest = nAlong;
        }
        int nBest = -1;
        for (int i = 0; i < nItems && nNearest >= 0; i++) {
            int nAlong, nAcross;
            // Second pass: among the items of the nearest row take the one closest across. If rows
            // lie 40, 42 and 80 units down, the nearest is 40 and the limit 55, so the first two
            // count as one row and 80 is left out. On a tie the lower item number wins.
            if (!Distance(i, nAlong, nAcross) || nAlong > nNearest + (bVertical ? 15 : 0)) continue;
            if (nBest < 0 || nAcross < nBest) {
                nBest = nAcross;
                nNext = i;
            }
        }
    }
    // Nothing lies in that direction: the focus stays, without wrapping round.
    if (nNext == m_nFocusItem) return;
    // Both places are repainted, the old one to remove the ring and the new one to draw it.
    InvalidateItem(m_nFocusItem);
    m_nFocusItem = nNext;
    InvalidateItem(m_nFocusItem);
    if (m_hWnd) AnnounceKeypadFocus(m_hWnd, m_nFocusItem);
}

// Returns 1 for a key handled here and 0 for one left to others.
unsigned cButtonArray::OnKeyDown(unsigned nVirtKey, unsigned nMods)
{
    // Tab leaves the keys for the window (where the desktop moves the focus
    // only between text fields, Qt leaves Tab to us).
    if (nVirtKey == VK_TAB && m_pParent && (nMods & ~KMOD_SHIFT) == 0) {
        m_pParent->SetFocus();
        return 1;
    }
    // After the Tab case, any modifier leaves the key unhandled, so shortcuts are not taken for
    // arrows or Space.
    if (nMods) return 0;
    switch (nVirtKey) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        MoveFocus(nVirtKey);
        return 1;
    case VK_SPACE: case VK_RETURN:
        if (m_nFocusItem < 0) return 0;
        ActivateItem((unsigned)m_nFocusItem);
        return 1;
    default:
        return 0;
    }
}

void cButtonArray::OnSetFocus()
{
    // The first visit starts at item 0; later ones resume where the focus was, since OnKillFocus()
    // keeps the index.
    if (m_nFocusItem < 0) m_nFocusItem = 0;
    InvalidateItem(m_nFocusItem);
    if (m_hWnd) AnnounceKeypadFocus(m_hWnd, m_nFocusItem);
}

void cButtonArray::OnKillFocus(cBaseWindow*)
{
    // OnPaint draws the ring while the window has the focus, so this repaint removes it.
    InvalidateItem(m_nFocusItem);
}
