/*
 * Computes where a window goes, centred over another rectangle or placed beside one, and moves
 * widgets to the centred place. CentreWindow passes its top-level widget to CentreWidget, which
 * picks the parent's frame or the screen and leaves the arithmetic to CentrePosition.
 * BesidePosition moves nothing and only returns a frame. Rectangles here exclude their right and
 * bottom edges.
 */
#include "wintk/centre.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include "wintk/basewindow.h"

sPoint CentrePosition(int nWidth, int nHeight, const sRect& rcOver)
{
    // Over 100..500 a width of 200 gives 100 + (400 - 200) / 2 = 200. Over 0..300 a width of 500
    // gives -100, which becomes 0.
    int x = rcOver.left + ((rcOver.right - rcOver.left) - nWidth) / 2;
    int y = rcOver.top + ((rcOver.bottom - rcOver.top) - nHeight) / 2;
    return sPoint{x < 0 ? 0 : x, y < 0 ? 0 : y};
}

void CentreWidget(QWidget* pWidget)
{
    if (!pWidget) return;
    QRect rcOver;
    QWidget* pParent = pWidget->parentWidget();
    if (pParent) pParent = pParent->window();
    if (pParent && pParent->isVisible()) {
        rcOver = pParent->frameGeometry();
    } else if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
        rcOver = pScreen->availableGeometry();
    } else {
        return;
    }
    QSize sz = pWidget->frameGeometry().size();
    // Before it is shown, the widget may not have its final size, so the larger of hint and
    // current size counts.
    if (!pWidget->isVisible()) sz = pWidget->sizeHint().expandedTo(pWidget->size());
    sPoint pt = CentrePosition(sz.width(), sz.height(),
                               sRect{rcOver.left(), rcOver.top(), rcOver.left() + rcOver.width(),
                                     rcOver.top() + rcOver.height()});
    pWidget->move(pt.x, pt.y);
}

void CentreWindow(cBaseWindow* pWindow)
{
    if (!pWindow || !pWindow->m_hWnd) return;
    CentreWidget(pWindow->m_hWnd->window());
}

sRect BesidePosition(int nWidth, int nHeight, const sRect& rcBeside, const sRect& rcScreen)
{
    const int nScreenWidth = rcScreen.right - rcScreen.left, nScreenHeight = rcScreen.bottom - rcScreen.top;
    if (nWidth > nScreenWidth) nWidth = nScreenWidth;
    if (nHeight > nScreenHeight) nHeight = nScreenHeight;
    const int nRight = rcScreen.right - rcBeside.right, nLeft = rcBeside.left - rcScreen.left;
    int x;
    // On a screen 0..1000 with rcBeside at 300..800, a width of 250 does not fit the 200 on the
    // right but fits the 300 on the left, so x is 50.
    if (nRight >= nWidth)
        x = rcBeside.right;
    else if (nLeft >= nWidth)
        x = rcBeside.left - nWidth;
    else if (nRight >= nLeft)
        x = rcScreen.right - nWidth;
    else
        x = rcScreen.left;
    int y = rcBeside.top;
    if (y + nHeight > rcScreen.bottom) y = rcScreen.bottom - nHeight;
    if (y < rcScreen.top) y = rcScreen.top;
    return sRect{x, y, x + nWidth, y + nHeight};
}
