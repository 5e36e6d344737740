// Layout of the calculator window: toolbar on top, status bar at the
// bottom, the keypad at the left and the visible listings to its right.
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>

#include "calcwin/buttonarray.h"
#include "calcwin/keytable.h"
#include "engine/vantel.h"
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
}  // namespace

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
    int nPadWidth = std::min(2 * g_nEdgeX + KEYPAD_WIDTH, w);
    int nPadHeight = std::min(2 * g_nEdgeY + KEYPAD_HEIGHT, h);
    if (m_pKeypad) m_pKeypad->Move(rc.left, rc.top, nPadWidth, nPadHeight);

    int nSpare = std::max(0, w - nPadWidth);
    unsigned bProg = m_pProgList && m_pProgList->m_bVisible;
    unsigned bReg = m_pRegList && m_pRegList->m_bVisible;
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
    int nHeight = 2 * g_nEdgeY + KEYPAD_HEIGHT;
    if (m_pToolBar && m_pToolBar->m_bVisible) nHeight += WindowHeightOf(m_pToolBar);
    if (m_pStatusBar && m_pStatusBar->m_bVisible) nHeight += WindowHeightOf(m_pStatusBar);
    if (m_nProgListWidth < 110) m_nProgListWidth = 110;
    if (m_nRegListWidth < 100) m_nRegListWidth = 100;
    int nWidth = 2 * g_nEdgeX + KEYPAD_WIDTH;
    if (m_pProgList && m_pProgList->m_bVisible) nWidth += m_nProgListWidth;
    if (m_pRegList && m_pRegList->m_bVisible) nWidth += m_nRegListWidth;
    QScreen* pScreen = QGuiApplication::primaryScreen();
    // On a 600-row screen the window keeps the height it has.
    if (pScreen && pScreen->geometry().height() == 600) nHeight = ClientHeight();
    SetClientSize(nWidth, nHeight);
    Layout(ClientWidth(), ClientHeight());
}
