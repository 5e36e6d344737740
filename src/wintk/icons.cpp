#include "wintk/icons.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include "wintk/basewindow.h"
#include "wintk/bitmap.h"

const int g_anIconSizes[8] = {16, 22, 24, 32, 48, 64, 128, 256};

QIcon IconResource(unsigned nIconId)
{
    QIcon icon;
    for (int nSize : g_anIconSizes) {
        const QString sBase = QString(":/icons/%1_%2").arg(nIconId).arg(nSize);
        // The build stores the icons decoded too, so start-up decodes no PNG.
        QImage img = StoredImage(sBase + ".img");
        if (img.isNull() && QFile::exists(sBase + ".png")) {
            // Named as PNG and without probing: the probe loads every image
            // format plugin.
            QImageReader reader(sBase + ".png", "png");
            reader.setAutoDetectImageFormat(false);
            img = reader.read();
        }
        if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(img));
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
