// Layout of the calculator window: toolbar on top, status bar at the
// bottom, the keypad at the left and the visible listings to its right.
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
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

const char* const g_szKeypadScroll = "KeypadScroll";

QScrollBar* KeypadScrollBar(QWidget* pClient, unsigned bCreate)
{
    if (!pClient) return nullptr;
    auto* p = pClient->findChild<QScrollBar*>(g_szKeypadScroll, Qt::FindDirectChildrenOnly);
    if (!p && bCreate) {
        p = new QScrollBar(Qt::Vertical, pClient);
        p->setObjectName(g_szKeypadScroll);
    }
    return p;
}

int ScrollBarWidth(QWidget* pClient)
{
    return pClient ? pClient->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pClient) : 16;
}
}  // namespace

int cVantel::AvailableScreenHeight()
{
    QScreen* p = QGuiApplication::primaryScreen();
    return p ? p->availableGeometry().height() : 768;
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
    int nPadWidth = std::min(2 * g_nEdgeX + KEYPAD_WIDTH, w);
    // The picture's rows below the display offset.
    const int nPadFull = 2 * g_nEdgeY + KEYPAD_HEIGHT - m_nDisplayOffset;
    // A keypad taller than the room scrolls under the bars, never cut off.
    QScrollBar* pScroll = KeypadScrollBar(m_hWnd, h < nPadFull);
    int nScrollWidth = 0, nScrolled = 0;
    if (pScroll && h < nPadFull) {
        nScrollWidth = std::min(ScrollBarWidth(m_hWnd), std::max(0, w - nPadWidth));
        pScroll->setRange(0, nPadFull - h);
        pScroll->setPageStep(h);
        pScroll->setSingleStep(31);
        pScroll->setGeometry(rc.left + nPadWidth, rc.top, nScrollWidth, h);
        if (!pScroll->property("connected").toBool()) {
            pScroll->setProperty("connected", true);
            QObject::connect(pScroll, &QScrollBar::valueChanged, pScroll,
                             [this](int) { Layout(ClientWidth(), ClientHeight()); });
        }
        pScroll->show();
        nScrolled = pScroll->value();
    } else if (pScroll) {
        pScroll->hide();
    }
    if (m_pKeypad) {
        m_pKeypad->Move(rc.left, rc.top - nScrolled, nPadWidth, nScrolled || nScrollWidth ? nPadFull : std::min(nPadFull, h));
        // The bars stay above a keypad that slides under them.
        if (m_pToolBar && m_pToolBar->m_hWnd) m_pToolBar->m_hWnd->raise();
        if (m_pStatusBar && m_pStatusBar->m_hWnd) m_pStatusBar->m_hWnd->raise();
    }
    nPadWidth += nScrollWidth;

    int nSpare = std::max(0, w - nPadWidth);
    // The tape keeps its width at the right edge; the listings share the rest.
    if (m_pTapeList && m_pTapeList->m_bVisible) {
        int nTape = std::min(m_nTapeWidth, nSpare);
        nSpare -= nTape;
        m_pTapeList->Move(rc.left + nPadWidth + nSpare, rc.top, nTape, h);
    }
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
    int nBars = 0;
    if (m_pToolBar && m_pToolBar->m_bVisible) nBars += WindowHeightOf(m_pToolBar);
    if (m_pStatusBar && m_pStatusBar->m_bVisible) nBars += WindowHeightOf(m_pStatusBar);
    int nHeight = 2 * g_nEdgeY + KEYPAD_HEIGHT - m_nDisplayOffset + nBars;
    if (m_nProgListWidth < 110) m_nProgListWidth = 110;
    if (m_nRegListWidth < 100) m_nRegListWidth = 100;
    int nWidth = 2 * g_nEdgeX + KEYPAD_WIDTH;
    // The window fits the screen's free area: frame and menu bar included.
    int nRoom = AvailableScreenHeight() - FrameAndMenuHeight();
    if (nHeight > nRoom && nRoom > nBars) {
        nHeight = nRoom;
        nWidth += ScrollBarWidth(m_hWnd);
    }
    if (m_pProgList && m_pProgList->m_bVisible) nWidth += m_nProgListWidth;
    if (m_pRegList && m_pRegList->m_bVisible) nWidth += m_nRegListWidth;
    if (m_pTapeList && m_pTapeList->m_bVisible) nWidth += m_nTapeWidth;
    SetClientSize(nWidth, nHeight);
    Layout(ClientWidth(), ClientHeight());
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
