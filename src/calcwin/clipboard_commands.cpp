// Copy X and Paste to X: the calculator's X through the desktop clipboard,
// from the Edit menu, their keys and the display's context menu.
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "calcwin/calc_menu.h"
#include "engine/clipnumber.h"
#include "engine/vantel.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

// How long a refusal stays in the status bar before the file name returns.
constexpr int STATUS_MESSAGE_MS = 5000;

char UserDecimalSeparator()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

}  // namespace

unsigned cVantel::CopyX()
{
    QClipboard* p = QGuiApplication::clipboard();
    if (!p) return 0;
    const QString sText = QString::fromStdString(ClipboardNumberText(m_dX));
    p->setText(sText);
    // The X11 selection too, for the middle button.
    if (p->supportsSelection()) p->setText(sText, QClipboard::Selection);
    return 1;
}

unsigned cVantel::PasteToX()
{
    QClipboard* p = QGuiApplication::clipboard();
    double dValue = 0.0;
    const char* szRefusal = nullptr;
    if (m_bProgMode)
        szRefusal = "Paste to X works in Run mode";
    else if (!p || !ParseClipboardNumber(p->text().toStdString(), UserDecimalSeparator(), dValue))
        szRefusal = "Paste to X: the clipboard holds no number";
    if (szRefusal) {
        PlayWave(WAVE_REJECT);
        if (m_pStatusBar) {
            m_pStatusBar->SetText(0, "%s", szRefusal);
            // The next key takes it away, or a few seconds.
            m_bStatusNote = 1;
            if (m_hWnd)
                QTimer::singleShot(STATUS_MESSAGE_MS, m_hWnd, [this] {
                    if (!m_bStatusNote) return;
                    m_bStatusNote = 0;
                    UpdateFileNameStatus();
                });
        }
        return 0;
    }
    // As a new number keyed in: it lifts the stack unless ENTER just ran.
    m_szKeystrokes[0] = '\0';
    EndEntry();
    if (m_bStackLift) LiftStack();
    m_dX = ClampResult(dValue);
    // A refusal shown a moment ago no longer applies.
    m_bStatusNote = 0;
    UpdateFileNameStatus();
    Finish();
    PaintDisplay();
    return 1;
}

void cVantel::OnContextMenu(int xScreen, int yScreen)
{
    cMenu popup;
    if (!popup.IsValid()) return;
    popup.AppendItem(CMD_COPY_X, "Copy &X\tCtrl+Shift+C");
    popup.AppendItem(CMD_PASTE_X, "Pa&ste to X\tCtrl+Shift+V");
    popup.EnableItem(CMD_COPY_X, !m_bRunning);
    popup.EnableItem(CMD_PASTE_X, !m_bRunning && !m_bProgMode);
    popup.TrackPopupMenu(this, xScreen, yScreen);
}
