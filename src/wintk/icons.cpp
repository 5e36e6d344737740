#include "wintk/icons.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include "wintk/basewindow.h"

const int g_anIconSizes[8] = {16, 22, 24, 32, 48, 64, 128, 256};

QIcon IconResource(unsigned nIconId)
{
    QIcon icon;
    for (int nSize : g_anIconSizes) {
        QString sPath = QString(":/icons/%1_%2.png").arg(nIconId).arg(nSize);
        if (!QFile::exists(sPath)) continue;
        // Named as PNG and without probing: the probe loads every image
        // format plugin, which start-up would wait on.
        QImageReader reader(sPath, "png");
        reader.setAutoDetectImageFormat(false);
        QImage img = reader.read();
        if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(std::move(img)));
    }
    return icon;
}

void SetWindowIcon(cBaseWindow* pWindow, unsigned nIconId)
{
    if (!pWindow || !pWindow->m_hWnd) return;
    QIcon icon = IconResource(nIconId);
    if (!icon.isNull()) pWindow->m_hWnd->window()->setWindowIcon(icon);
}

void SetApplicationIcon(unsigned nIconId)
{
    QIcon icon = IconResource(nIconId);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
