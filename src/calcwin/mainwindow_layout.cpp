// Layout of the calculator window: toolbar on top, status bar at the
// bottom, the keypad at the left and the visible listings to its right.
#include <algorithm>
#include <cmath>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "calcwin/buttonarray.h"
#include "calcwin/keytable.h"
#include "engine/vantel.h"
#include "wintk/menu.h"
#include "wintk/editbox.h"
#include "wintk/statusbar.h"
#include "wintk/toolbar.h"

namespace {
// The keypad has no drawn client edge on this platform.
const int g_nEdgeX = 0;
const int g_nEdgeY = 0;

int WindowHeightOf(cBaseWindow* p)
{
    if (!p) return 0;
    sRect rc = p->WindowRect();
    return rc.bottom - rc.top;
}

// Zooms are whole per cents: the pictures drawn for them are few, and a
// window fitted to one lays the keypad out at that very zoom again.
double WholePercent(double dZoom) { return std::floor(dZoom * 100 + 1e-6) / 100; }

// The keypad's size in widget pixels at a zoom.
int PadWidthAt(double dZoom) { return (int)std::floor((2 * g_nEdgeX + KEYPAD_WIDTH) * dZoom + 1e-6); }
int PadHeightAt(double dZoom) { return (int)std::floor((2 * g_nEdgeY + KEYPAD_HEIGHT) * dZoom + 1e-6); }
}  // namespace

int cVantel::AvailableScreenHeight()
{
    QScreen* p = QGuiApplication::primaryScreen();
    return p ? p->availableGeometry().height() : 768;
}

int cVantel::AvailableScreenWidth()
{
    QScreen* p = QGuiApplication::primaryScreen();
    return p ? p->availableGeometry().width() : 1024;
}

void cVantel::OnSize(int nWidth, int nHeight)
{
    Layout(nWidth, nHeight);
}

void cVantel::Layout(int nWidth, int nHeight)
{
    FlushRegListing();   // held highlights scroll by the view they were made in
    sRect rc{0, 0, nWidth, nHeight};
    if (m_pToolBar && m_pToolBar->m_bVisible) {
        m_pToolBar->Resize();
        rc.top += WindowHeightOf(m_pToolBar);
    }
    if (m_pStatusBar && m_pStatusBar->m_bVisible) {
        m_pStatusBar->Resize();
        rc.bottom -= WindowHeightOf(m_pStatusBar);
    }
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    unsigned bProg = m_pProgList && m_pProgList->m_bVisible;
    unsigned bReg = m_pRegList && m_pRegList->m_bVisible;
    unsigned bTape = m_pTapeList && m_pTapeList->m_bVisible;
    // The keypad fills the room beside the listings at their least widths
    // (the tape at its own), keeping its aspect; a window too small for it
    // zooms it down.
    const int nLists = (bProg ? 110 : 0) + (bReg ? 100 : 0) + (bTape ? m_nTapeWidth : 0);
    // The largest zoom whose whole pixels fit (the sizes are rounded down).
    double dZoom = std::min((std::max(1, w - nLists) + 1 - 1e-6) / (2 * g_nEdgeX + KEYPAD_WIDTH),
                            (h + 1 - 1e-6) / (2 * g_nEdgeY + KEYPAD_HEIGHT));
    // The zoom the window was fitted to holds while the room is that size
    // (to the rounding of a pixel or two); a room made larger zooms the keypad.
    const double z = m_dLayoutZoom;
    if (z > 0 && z <= dZoom && dZoom < z + 2.0 / (double)KEYPAD_HEIGHT)
        dZoom = z;
    dZoom = WholePercent(std::max(dZoom, 0.25));
    int nPadWidth = std::min(PadWidthAt(dZoom), w);
    if (m_pKeypad) {
        m_pKeypad->SetZoom(dZoom);
        // Alone in a window wider than its aspect, the keypad stands in the middle.
        const int xPad = bProg || bReg || bTape ? rc.left : rc.left + std::max(0, w - nPadWidth) / 2;
        m_pKeypad->Move(xPad, rc.top, nPadWidth, std::min(PadHeightAt(dZoom), h));
    }
    m_dKeypadZoom = dZoom;

    int nSpare = std::max(0, w - nPadWidth);
    // The tape keeps its width at the right edge; the listings share the rest.
    if (bTape) {
        int nTape = std::min(m_nTapeWidth, nSpare);
        nSpare -= nTape;
        m_pTapeList->Move(rc.left + nPadWidth + nSpare, rc.top, nTape, h);
    }
    int nRegWidth = 0;
    if (bReg) {
        nRegWidth = bProg ? std::min(nSpare / 2, 210) : nSpare;
        m_nRegListWidth = nRegWidth;
    }
    int x = rc.left + nPadWidth;
    if (bProg) {
        m_nProgListWidth = nSpare - nRegWidth;
        m_pProgList->Move(x, rc.top, m_nProgListWidth, h);
        x += m_nProgListWidth;
    }
    if (bReg) m_pRegList->Move(x, rc.top, nRegWidth, h);
}

void cVantel::FitWindow()
{
    int nBars = 0;
    if (m_pToolBar && m_pToolBar->m_bVisible) nBars += WindowHeightOf(m_pToolBar);
    if (m_pStatusBar && m_pStatusBar->m_bVisible) nBars += WindowHeightOf(m_pStatusBar);
    if (m_nProgListWidth < 110) m_nProgListWidth = 110;
    if (m_nRegListWidth < 100) m_nRegListWidth = 100;
    int nLists = 0;
    if (m_pProgList && m_pProgList->m_bVisible) nLists += m_nProgListWidth;
    if (m_pRegList && m_pRegList->m_bVisible) nLists += m_nRegListWidth;
    if (m_pTapeList && m_pTapeList->m_bVisible) nLists += m_nTapeWidth;
    // The chosen zoom, or the keypad's present one under Fit to Window, made
    // smaller where the window would not fit the screen's free area.
    double dZoom = m_nZoomChoice ? m_nZoomChoice / 100.0 : m_dKeypadZoom;
    const int nRoomHeight = AvailableScreenHeight() - FrameAndMenuHeight() - nBars;
    const int nRoomWidth = AvailableScreenWidth() - FrameWidth() - nLists;
    dZoom = std::min({dZoom, (double)nRoomHeight / (2 * g_nEdgeY + KEYPAD_HEIGHT),
                      (double)nRoomWidth / (2 * g_nEdgeX + KEYPAD_WIDTH)});
    dZoom = WholePercent(std::max(dZoom, 0.25));
    m_dLayoutZoom = dZoom;
    SetClientSize(PadWidthAt(dZoom) + nLists, PadHeightAt(dZoom) + nBars);
    Layout(ClientWidth(), ClientHeight());
}

int cVantel::FrameWidth() const
{
    if (!m_hWnd) return 0;
    QWidget* pFrame = m_hWnd->window();
    const int nFrame = pFrame->frameGeometry().width() - pFrame->geometry().width();
    return nFrame > 0 ? nFrame : 0;
}

int cVantel::FrameAndMenuHeight() const
{
    int nHeight = 0;
    if (m_hWnd) {
        QWidget* pFrame = m_hWnd->window();
        // Before the window manager framed the window, a title bar's worth.
        int nFrame = pFrame->frameGeometry().height() - pFrame->geometry().height();
        nHeight += nFrame > 0 ? nFrame : pFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (cMenu* pMenu = GetMenu())
            if (QWidget* pBar = pMenu->Handle()) nHeight += pBar->sizeHint().height();
    }
    return nHeight;
}
