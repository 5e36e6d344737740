// Opens a widget's context menu as a right click at a point would, and
// answers the popup once it shows: its item texts are recorded and the one
// named szChoose (if any) is chosen.
#pragma once
#include <string>
#include <vector>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

inline std::vector<std::string> ContextMenuItems(QWidget* pWidget, QPoint pt, const char* szChoose)
{
    std::vector<std::string> aItems;
    const std::string sChoose = szChoose ? szChoose : "";
    QTimer::singleShot(0, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        for (QAction* p : pMenu->actions())
            if (!p->isSeparator()) aItems.push_back(p->text().toStdString());
        for (QAction* p : pMenu->actions())
            if (!sChoose.empty() && p->text().toStdString() == sChoose) p->trigger();
        pMenu->close();
    });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, pt, pWidget->mapToGlobal(pt));
    QApplication::sendEvent(pWidget, &ev);
    QApplication::processEvents();
    return aItems;
}
