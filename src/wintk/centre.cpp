/*
 * Centres a window over its parent's top-level window when that is visible, otherwise over the
 * primary screen's available area.
 */
#include "wintk/centre.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include "wintk/basewindow.h"

sPoint CentrePosition(int nWidth, int nHeight, const sRect& rcOver)
{
    // A width of 300 over 100 to 900 gives 100 + (800 - 300) / 2 = 350; a width of 1000 over 0 to
    // 800 gives -100, which becomes 0.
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
    // Before it is shown, a widget may not have its final size, so the larger of hint and current
    // size counts.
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
