/*
 * Shows a fixed-size modal picture and reports how it was left. A timer started in the constructor
 * holds back the OK button, and the key handler applies the same wait to Enter. Each way out goes
 * through done() with 1 or 2, which exec() hands back to ShowWelcomeDialog.
 */
#include "calcwin/welcome_dialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "calcwin/keytable.h"
#include "wintk/bitmap.h"
#include "wintk/centre.h"
#include "wintk/icons.h"
#include "wintk/platform.h"

namespace {

// Dialog units of the welcome layout, converted with the 8-point dialog
// font's base units (1.5 by 1.625 pixels per unit).
int DluX(int n) { return n * 3 / 2; }
// Integer division rounds down: DluY(332) is 4316 / 8 = 539. The OK button starts at DluY(316) =
// 513 and is DluY(16) = 26 high, so it ends exactly at the window's lower edge.
int DluY(int n) { return n * 13 / 8; }

// Both pictures suit the label, which is set to WELCOME_WIDTH by WELCOME_HEIGHT; the drawn one is
// made at that very size.
QPixmap WelcomePicture()
{
    QPixmap pm = QPixmap::fromImage(ArtworkImage(10002));
    if (!pm.isNull()) return pm;
    // Plain stand-in while the artwork is missing.
    pm = QPixmap(WELCOME_WIDTH, WELCOME_HEIGHT);
    pm.fill(QColor(40, 40, 40));
    QPainter p(&pm);
    p.setPen(QColor(255, 0, 0));
    QFont f("Monospace", 36, QFont::Bold);
    f.setStyleHint(QFont::TypeWriter);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, "Vantel");
    return pm;
}

class cWelcomeDialog : public QDialog {
public:
    cWelcomeDialog() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName("WelcomeDialog");
        setWindowTitle("Welcome to Vantel");
        setFixedSize(DluX(400), DluY(332));
        auto* pPicture = new QLabel(this);
        pPicture->setPixmap(WelcomePicture());
        pPicture->setGeometry(0, 0, WELCOME_WIDTH, WELCOME_HEIGHT);
        m_pOk = new QPushButton("OK", this);
        m_pOk->setObjectName("OK");
        m_pOk->setGeometry(DluX(180), DluY(316), DluX(40), DluY(16));
        m_pOk->setEnabled(false);
        connect(m_pOk, &QPushButton::clicked, this, [this] { done(1); });
        m_pTimer = new QTimer(this);
        m_pTimer->setObjectName("timer3010");
        m_pTimer->setInterval(2000);
        connect(m_pTimer, &QTimer::timeout, this, [this] {
            // The options do not exist yet, so this sound always plays.
            Platform().PlaySound(10055);
            // A QTimer repeats by default. Without this stop the sound would come again every two
            // seconds.
            m_pTimer->stop();
            m_pOk->setEnabled(true);
            m_pOk->setDefault(true);
            // A disabled button cannot take the focus, so this has to follow setEnabled.
            m_pOk->setFocus();
        });
        m_pTimer->start();
    }

protected:
    // Enter is handled here in full and not passed on, so QDialog's own default-button handling
    // plays no part. Other keys except Escape go to the base class.
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        if (pEvent->key() == Qt::Key_Escape) {
            done(2);
            return;
        }
        // Enter only counts once OK is available.
        if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)) {
            if (m_pOk->isEnabled()) done(1);
            return;
        }
        QDialog::keyPressEvent(pEvent);
    }
    // The base class would end with 0. Closing the window also arrives here, so it gives 2 just as
    // Escape does.
    void reject() override { done(2); }

private:
    QPushButton* m_pOk;
    QTimer* m_pTimer;
};

}  // namespace

int ShowWelcomeDialog()
{
    cWelcomeDialog dlg;
    CentreWidget(&dlg);
    SetWindowIconWhenDrawn(&dlg, 10001);
    return dlg.exec();
}
