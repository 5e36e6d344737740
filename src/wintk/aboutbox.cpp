/*
 * Builds a dialog on the stack, runs it modally and turns its result into a return code, all
 * within one call. The icon, the text lines and the button are stacked in one layout, and
 * TitleBarWidthFor supplies a lower bound for the width so that a short text does not cut off the
 * caption. The child widgets belong to the dialog and go with it when the function returns.
 */
#include "wintk/aboutbox.h"

#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wintk/basewindow.h"
#include "wintk/centre.h"
#include "wintk/icons.h"

int TitleBarWidthFor(const char* szCaption)
{
    // Window managers draw titles bold and a little larger than the
    // application font; the frame adds an icon and up to three buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    int nText = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(szCaption ? szCaption : ""));
    int nUnit = QFontMetrics(font).height();
    // Six text heights stand for the icon and buttons: a 200 pixel text with height 20 asks for
    // 320.
    return nText + 6 * nUnit;
}

int ShowAboutBox(cBaseWindow* pOwner, const char* szCaption, unsigned nIconId, const char* const* apszLines,
                 unsigned nLines, int nPointSize)
{
    QWidget* pParent = pOwner ? pOwner->m_hWnd : nullptr;
    QDialog dlg(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg.setObjectName("AboutDialog");
    dlg.setWindowTitle(QString::fromUtf8(szCaption ? szCaption : ""));
    QIcon icon = IconResource(nIconId);
    if (!icon.isNull()) dlg.setWindowIcon(icon);
    if (nPointSize > 0) {
        QFont font = dlg.font();
        font.setPointSize(nPointSize);
        dlg.setFont(font);
    }

    auto* pLayout = new QVBoxLayout(&dlg);
    auto* pIcon = new QLabel(&dlg);
    pIcon->setObjectName("Icon");
    if (!icon.isNull()) pIcon->setPixmap(icon.pixmap(32, 32));
    pIcon->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(pIcon);
    for (unsigned i = 0; i < nLines; i++) {
        auto* pLine = new QLabel(QString::fromUtf8(apszLines[i]), &dlg);
        pLine->setAlignment(Qt::AlignCenter);
        pLayout->addWidget(pLine);
    }
    auto* pOk = new QPushButton("OK", &dlg);
    pOk->setObjectName("OK");
    pOk->setDefault(true);
    // Only the button ends the dialog with 1; Escape and closing end it with 0, returned as 2.
    QObject::connect(pOk, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(1); });
    pLayout->addWidget(pOk, 0, Qt::AlignCenter);
    // Needs the finished layout, because the size hint is taken from the labels and button added
    // above.
    dlg.setMinimumWidth(std::max(dlg.sizeHint().width(), TitleBarWidthFor(szCaption)));
    dlg.adjustSize();
    CentreWidget(&dlg);
    return dlg.exec() == 1 ? 1 : 2;
}
