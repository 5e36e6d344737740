#include "wintk/icons.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWindow>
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

namespace {
// The icon id a window or the application already carries: converting every
// size for the window manager again costs about a millisecond per window.
const char* const kIconIdProperty = "vantelIconId";

unsigned CarriedIconId(const QObject* pObject)
{
    return pObject->property(kIconIdProperty).toUInt();
}

void ApplyWindowIcon(QWidget* pFrame, unsigned nIconId)
{
    const unsigned nShown = pFrame->testAttribute(Qt::WA_SetWindowIcon) ? CarriedIconId(pFrame)
                                                                          : CarriedIconId(qApp);
    if (nShown == nIconId) return;
    QIcon icon = IconResource(nIconId);
    if (icon.isNull()) return;
    pFrame->setWindowIcon(icon);
    pFrame->setProperty(kIconIdProperty, nIconId);
}

// Waits for the window's first exposure; the icon follows once the picture
// drawn for it has been handed to the screen.
class cIconWhenDrawn : public QObject {
public:
    cIconWhenDrawn(QWidget* pFrame, unsigned nIconId, unsigned bApplication)
        : QObject(pFrame->windowHandle()), m_pFrame(pFrame), m_nIconId(nIconId), m_bApplication(bApplication)
    {
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Expose && static_cast<QWindow*>(pWatched)->isExposed()) {
            pWatched->removeEventFilter(this);
            QPointer<QWidget> pFrame = m_pFrame;
            const unsigned nIconId = m_nIconId, bApplication = m_bApplication;
            QTimer::singleShot(0, qApp, [pFrame, nIconId, bApplication] {
                if (pFrame) ApplyWindowIcon(pFrame, nIconId);
                if (bApplication) SetApplicationIcon(nIconId);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_pFrame;
    unsigned m_nIconId;
    unsigned m_bApplication;
};
}  // namespace

void SetWindowIcon(cBaseWindow* pWindow, unsigned nIconId)
{
    if (pWindow && pWindow->m_hWnd) ApplyWindowIcon(pWindow->m_hWnd->window(), nIconId);
}

void SetApplicationIcon(unsigned nIconId)
{
    if (CarriedIconId(qApp) == nIconId) return;
    QIcon icon = IconResource(nIconId);
    if (icon.isNull()) return;
    QApplication::setWindowIcon(icon);
    qApp->setProperty(kIconIdProperty, nIconId);
}

void SetWindowIconWhenDrawn(QWidget* pFrame, unsigned nIconId, unsigned bApplication)
{
    if (!pFrame) return;
    pFrame = pFrame->window();
    // A window not shown yet gets its native side now, without an icon, so
    // that its first exposure can be waited for.
    if (!pFrame->windowHandle()) (void)pFrame->winId();
    QWindow* pWindow = pFrame->windowHandle();
    if (!pWindow || pWindow->isExposed()) {
        // Already on the screen: nothing to wait for.
        ApplyWindowIcon(pFrame, nIconId);
        if (bApplication) SetApplicationIcon(nIconId);
        return;
    }
    pWindow->installEventFilter(new cIconWhenDrawn(pFrame, nIconId, bApplication));
}
