// The graph frame's Help menu: the manual's graph page and the about box.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "graph/kurvo.h"
#include "wintk/centre.h"
#include "wintk/shellopen.h"

const char* const cKurvo::s_szHelpPage = "graph.html";
const char* const cKurvo::s_szHelpIntroPage = "help/graph.html";

namespace {

const char* const s_szHelpError =
    "ERROR: HtmlHelp() failed to find the CKURVO.CHM file.\n\n"
    "This probably means that your computer has an archaic\n"
    "version of Internet Explorer.  You can download the\n"
    "latest version of Internet Explorer from Microsoft's\n"
    "web site or you can get Version 5.5 from the CD you\n"
    "used to install this software (in either case, you\n"
    "don't have to make it your default web browser).\n";

}  // namespace

void cKurvo::ShowHelp()
{
    if (OpenHelp(this, s_szHelpPage, s_szHelpIntroPage, s_szHelpError)) m_bHelpShown = 1;
}

void cKurvo::ShowAbout()
{
    QDialog dlg(m_hWnd, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg.setObjectName("KurvoAboutDialog");
    dlg.setWindowTitle("About cKurvo");
    auto* pLayout = new QVBoxLayout(&dlg);
    auto* pIcon = new QLabel(&dlg);
    QIcon icon = m_hWnd ? m_hWnd->windowIcon() : QIcon();
    if (icon.isNull()) icon = QApplication::windowIcon();
    if (icon.isNull()) icon = dlg.style()->standardIcon(QStyle::SP_ComputerIcon);
    pIcon->setPixmap(icon.pixmap(32, 32));
    pIcon->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(pIcon);
    for (const char* sz : {"cKurvo", "version 2.0"}) {
        auto* pLine = new QLabel(sz, &dlg);
        pLine->setAlignment(Qt::AlignCenter);
        pLayout->addWidget(pLine);
    }
    auto* pOk = new QPushButton("OK", &dlg);
    pOk->setObjectName("OK");
    pOk->setDefault(true);
    QObject::connect(pOk, &QPushButton::clicked, &dlg, &QDialog::accept);
    pLayout->addWidget(pOk, 0, Qt::AlignCenter);
    dlg.adjustSize();
    CentreWidget(&dlg);
    dlg.exec();
}
