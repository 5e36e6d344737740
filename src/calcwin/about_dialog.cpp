#include "calcwin/about_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "wintk/basewindow.h"
#include "wintk/centre.h"

int ShowAboutDialog(cBaseWindow* pOwner)
{
    QWidget* pParent = pOwner ? pOwner->m_hWnd : nullptr;
    QDialog dlg(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg.setObjectName("AboutDialog");
    dlg.setWindowTitle("About Vantel");
    QFont font = dlg.font();
    font.setPointSize(10);
    dlg.setFont(font);

    auto* pLayout = new QVBoxLayout(&dlg);
    auto* pIcon = new QLabel(&dlg);
    QPixmap pm(":/bitmaps/10001.png");
    if (pm.isNull()) pm = QApplication::windowIcon().pixmap(32, 32);
    pIcon->setPixmap(pm);
    pIcon->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(pIcon);
    for (const char* sz : {"VANTEL.EXE", "version 2.0", "", "An RPN calculator", "for the Linux desktop"}) {
        auto* pLine = new QLabel(sz, &dlg);
        pLine->setAlignment(Qt::AlignCenter);
        pLayout->addWidget(pLine);
    }
    auto* pOk = new QPushButton("OK", &dlg);
    pOk->setObjectName("OK");
    pOk->setDefault(true);
    QObject::connect(pOk, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(1); });
    pLayout->addWidget(pOk, 0, Qt::AlignCenter);
    dlg.adjustSize();
    CentreWidget(&dlg);
    int nResult = dlg.exec();
    return nResult == 1 ? 1 : 2;
}
