// The production seam: Qt dialogs, printers, sounds, help and the desktop.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include "wintk/application.h"
#include "wintk/basewindow.h"
#include "wintk/centre.h"
#include "wintk/fontchooser.h"
#include "wintk/platform.h"
#include "wintk/qtprinter.h"

namespace {

// Qt's own dialogs keep their state (the file dialog's folder history, the
// colour dialog's custom colours) in a QtProject.conf of the user's
// configuration folder. Vantel gives its dialogs their folders and keeps
// the colours itself, so that state is kept nowhere: the user settings of
// this process point into /dev/null, where no folder can be made, so they
// read nothing and every write quietly fails.
void KeepQtDialogStateNowhere()
{
    // The flag makes repeated calls cheap. QSettings::setPath has no effect on QSettings objects
    // that already exist, so a dialog method has to call this before it builds its dialog.
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

// Gives the top-level window that holds pOwner's widget, so a dialog opened from a child control
// belongs to the whole window. Null, for no owner or one without a widget, makes the dialog
// parentless.
QWidget* OwnerWidget(cBaseWindow* pOwner)
{
    if (!pOwner || !pOwner->m_hWnd) return nullptr;
    return pOwner->m_hWnd->window();
}

// Qt name filters from "description\0pattern\0...\0\0". Patterns match
// either case ("*.TXT" files from other systems), "*.*" means every file.
QStringList QtFilters(const char* szFilter)
{
    // The text "Text files (*.txt)\0*.txt;*.prn\0\0" gives the single entry "Text files (*.txt
    // *.TXT *.prn *.PRN)". A null or empty filter gives an empty list.
    QStringList a;
    for (const char* s = szFilter; s && *s;) {
        QString sDesc = QString::fromUtf8(s);
        s += std::strlen(s) + 1;
        QString sPattern = QString::fromUtf8(s);
        // Steps over the pattern only when there is one. After a description without a pattern, s
        // stays on the closing null and the loop ends there instead of running past the text.
        if (*s) s += std::strlen(s) + 1;
        QStringList aPat;
        for (QString p : sPattern.split(';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == "*.*") p = "*";
            aPat << p.toLower();
            // A pattern without letters, such as "*", is the same in both cases and is listed
            // once.
            if (p.toUpper() != p.toLower()) aPat << p.toUpper();
        }
        // The pattern list a description carries in its last parentheses is cut off, as the list
        // built here takes its place. A description that starts with its only parenthesis is kept
        // whole, since cutting it would leave no name.
        int nParen = sDesc.lastIndexOf('(');
        QString sShown = nParen > 0 ? sDesc.left(nParen).trimmed() : sDesc;
        a << sShown + " (" + aPat.join(' ') + ")";
    }
    return a;
}

// Each dialog method follows one pattern: it fills a Qt dialog from the request, runs it modally
// and writes the choice back. The file, page setup and print requests are left unchanged when the
// user cancels. Between calls the object keeps only the sound function and the help window.
class cQtPlatform : public cPlatform {
public:
    int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption, unsigned nType) override
    {
        QMessageBox box(OwnerWidget(pOwner));
        box.setWindowTitle(QString::fromUtf8(szCaption ? szCaption : AppName()));
        box.setText(QString::fromUtf8(szText ? szText : ""));
        switch (nType & MB_ICONMASK) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct sButton { QMessageBox::StandardButton b; int nId; };
        // The order matters: the first entry becomes the default button, so Enter picks it
        // whatever other bits nType holds. Where the buttons stand on the screen is up to Qt.
        std::vector<sButton> aButtons;
        switch (nType & MB_TYPEMASK) {
        case MB_OKCANCEL: aButtons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE:
            aButtons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            aButtons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO: aButtons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: aButtons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: aButtons = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const sButton& b : aButtons) all |= b.b;
        box.setStandardButtons(all);
        box.setDefaultButton(aButtons.front().b);
        // Escape (or the close box) answers as the box's cancel button.
        int nEscape = aButtons.size() == 1 ? aButtons.front().nId : IDCANCEL;
        // These two types have no cancel button, so IDCANCEL would be an answer the caller never
        // offered. No and Abort stand in for it.
        if ((nType & MB_TYPEMASK) == MB_YESNO) nEscape = IDNO;
        if ((nType & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) nEscape = IDABORT;
        int r = box.exec();
        // exec gives Qt's button value; the table turns it back into the ID the caller knows.
        for (const sButton& b : aButtons)
            if (r == b.b) return b.nId;
        return nEscape;
    }

    unsigned FileDialog(sFileDialogRequest& rReq) override
    {
        KeepQtDialogStateNowhere();
        QFileDialog dlg(OwnerWidget(rReq.pOwner));
        QStringList aFilters = QtFilters(rReq.szFilter);
        if (!aFilters.isEmpty()) dlg.setNameFilters(aFilters);
        // Filter numbers count from 1, and 0 is taken as 1. A number beyond the list selects
        // nothing, leaving Qt's own first choice.
        unsigned nIndex = rReq.nFilterIndex ? rReq.nFilterIndex : 1;
        if (nIndex <= (unsigned)aFilters.size()) dlg.selectNameFilter(aFilters[(int)nIndex - 1]);
        if (rReq.szFolder && *rReq.szFolder) dlg.setDirectory(QString::fromUtf8(rReq.szFolder));
        if (rReq.szFileName && *rReq.szFileName) dlg.selectFile(QString::fromUtf8(rReq.szFileName));
        // Qt adds this suffix to a typed name that has none.
        if (rReq.szDefExt && *rReq.szDefExt) dlg.setDefaultSuffix(QString::fromUtf8(rReq.szDefExt));
        if (rReq.bOpen) {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(QFileDialog::ExistingFile);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
        }
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return 0;
        QByteArray a = dlg.selectedFiles().front().toUtf8();
        std::snprintf(rReq.szPath, sizeof rReq.szPath, "%s", a.constData());
        // The chosen filter is found again by its full text, so of two identical entries the first
        // is reported. With no match, for example when there are no filters, the requested number
        // goes back.
        int nChosen = aFilters.indexOf(dlg.selectedNameFilter());
        rReq.nChosenFilter = nChosen >= 0 ? (unsigned)nChosen + 1 : nIndex;
        return 1;
    }

    unsigned PageSetupDialog(sPageSetupRequest& rReq) override
    {
        QPrinter printer;
        QPageLayout::Unit unit = rReq.bMetric ? QPageLayout::Millimeter : QPageLayout::Inch;
        // Margins travel as whole numbers, in hundredths of a millimetre or thousandths of an
        // inch: 2540 metric is 25.4 mm, and 1000 otherwise is 1 inch.
        double dScale = rReq.bMetric ? 100.0 : 1000.0;
        QPageLayout layout = printer.pageLayout();
        // The unit must be set before the margins, because setMargins reads its numbers in the
        // layout's current unit.
        layout.setUnits(unit);
        layout.setOrientation(rReq.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // A layout refuses margins below its minimum, so the minimum is lowered before the
        // caller's margins are set.
        layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
        layout.setMargins(QMarginsF(rReq.nLeft / dScale, rReq.nTop / dScale, rReq.nRight / dScale,
                                    rReq.nBottom / dScale));
        printer.setPageLayout(layout);
        QPageSetupDialog dlg(&printer, OwnerWidget(rReq.pOwner));
        // The buttons are found by object name inside Qt's dialog. The first letter is left out so
        // that "portrait" and "Portrait" both match. If no name matches, nothing is disabled.
        if (rReq.bDisableOrientation)
            for (QRadioButton* p : dlg.findChildren<QRadioButton*>())
                if (p->objectName().contains("ortrait") || p->objectName().contains("andscape")) p->setEnabled(false);
        if (dlg.exec() != QDialog::Accepted) return 0;
        // Margins are asked for in the request's unit, whichever unit the user picked in the
        // dialog.
        QMarginsF m = printer.pageLayout().margins(unit);
        // Adding a half rounds to the nearest whole number; a plain cast would turn 2539.9999 into
        // 2539.
        rReq.nLeft = (int)(m.left() * dScale + 0.5);
        rReq.nTop = (int)(m.top() * dScale + 0.5);
        rReq.nRight = (int)(m.right() * dScale + 0.5);
        rReq.nBottom = (int)(m.bottom() * dScale + 0.5);
        // Orientation is read from the shape of the page as laid out, so square paper counts as
        // portrait.
        QRectF rcPaper = printer.pageLayout().fullRect(QPageLayout::Point);
        rReq.bLandscape = rcPaper.width() > rcPaper.height() ? 1 : 0;
        return 1;
    }

    cPrinterDC* DefaultPrinter() override
    {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return nullptr;
        QPrinter* pPrinter = new (std::nothrow) QPrinter(info, QPrinter::HighResolution);
        if (!pPrinter) return nullptr;
        // WrapQtPrinter owns the printer from here and deletes it when it fails, so there is no
        // delete on this path.
        return WrapQtPrinter(pPrinter);
    }

    cPrinterDC* PrintDialog(sPrintRequest& rReq) override
    {
        QPrinter* pPrinter = new (std::nothrow) QPrinter(QPrinter::HighResolution);
        if (!pPrinter) return nullptr;
        pPrinter->setPageOrientation(rReq.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pPrinter->setCopyCount(rReq.nCopies ? (int)rReq.nCopies : 1);
        pPrinter->setCollateCopies(rReq.bCollate != 0);
        pPrinter->setFromTo((int)rReq.nFromPage, (int)rReq.nToPage);
        QPrintDialog dlg(pPrinter, OwnerWidget(rReq.pOwner));
        dlg.setMinMax((int)rReq.nMinPage, (int)rReq.nMaxPage);
        // A one-page job (the graph) offers no page range.
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, rReq.nMaxPage > rReq.nMinPage);
        dlg.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        if (dlg.exec() != QDialog::Accepted) {
            // Ownership has not passed to WrapQtPrinter yet, so a cancelled dialog frees the
            // printer here.
            delete pPrinter;
            return nullptr;
        }
        // A range of 0 to 0 tells the caller that no page range was chosen.
        if (pPrinter->printRange() == QPrinter::PageRange) {
            rReq.nFromPage = (unsigned)pPrinter->fromPage();
            rReq.nToPage = (unsigned)pPrinter->toPage();
        } else {
            rReq.nFromPage = rReq.nToPage = 0;
        }
        // Copies and range must be read before the resets below, which overwrite them. If the user
        // asks for 3 copies, the request says 3 and the printer is left at 1; were both 3, nine
        // would come out.
        rReq.nCopies = (unsigned)(pPrinter->copyCount() > 0 ? pPrinter->copyCount() : 1);
        rReq.bCollate = pPrinter->collateCopies() ? 1 : 0;
        // The caller prints every copy itself.
        pPrinter->setCopyCount(1);
        // The range is the caller's work too: a range left on the printer could be applied a
        // second time to pages already picked out.
        pPrinter->setFromTo(0, 0);
        return WrapQtPrinter(pPrinter);
    }

    unsigned ChooseColour(cBaseWindow* pOwner, tColorRef* pcrColour, tColorRef acrCustom[16]) override
    {
        KeepQtDialogStateNowhere();
        if (!pcrColour) return 0;
        // Qt keeps custom colours for the whole process, so the caller's set is loaded before each
        // run.
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); i++)
            QColorDialog::setCustomColor(i, QColor(RedOf(acrCustom[i]), GreenOf(acrCustom[i]), BlueOf(acrCustom[i])));
        QColor c(RedOf(*pcrColour), GreenOf(*pcrColour), BlueOf(*pcrColour));
        QColor r = QColorDialog::getColor(c, OwnerWidget(pOwner));
        // Copied back before the result is checked, so custom colours the user defined are kept
        // even when the dialog is cancelled.
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); i++) {
            QColor k = QColorDialog::customColor(i);
            acrCustom[i] = MakeRGB((unsigned)k.red(), (unsigned)k.green(), (unsigned)k.blue());
        }
        // Qt reports a cancelled dialog as an invalid colour; *pcrColour then keeps its value.
        if (!r.isValid()) return 0;
        *pcrColour = MakeRGB((unsigned)r.red(), (unsigned)r.green(), (unsigned)r.blue());
        return 1;
    }

    unsigned ChooseFont(cBaseWindow* pOwner, sFontChoice& rFont) override
    {
        return RunFontChooser(OwnerWidget(pOwner), rFont);
    }

    void PlaySound(unsigned nWaveId) override
    {
        QString sPath = QString(":/sounds/%1.wav").arg(nWaveId);
        // A number without a sound resource is ignored, and does not cause the module to be
        // loaded.
        if (!QFile::exists(sPath)) return;
        // Set before the attempt, so a missing module is looked for once and later sounds are
        // skipped silently.
        if (!m_bSoundLoaded) {
            m_bSoundLoaded = true;
            m_pfnPlay = LoadSoundModule();
        }
        // The path text lives only until this call returns; a player that goes on in the
        // background needs its own copy.
        if (m_pfnPlay) m_pfnPlay(sPath.toUtf8().constData());
    }

    void Beep(unsigned) override { QApplication::beep(); }

    unsigned ShowHelp(cBaseWindow* pOwner, const char* szPage) override
    {
        if (!szPage || !*szPage) return 0;
        QString sPage = QString::fromUtf8(szPage).replace('\\', '/');
        QString sFound;
        // The first root that has the page wins: pages built into the program come before those on
        // disk.
        QStringList aRoots = {":/help", QCoreApplication::applicationDirPath() + "/help",
                              QCoreApplication::applicationDirPath() + "/../share/vantel/help"};
        for (const QString& sRoot : aRoots) {
            QString s = sRoot + "/" + sPage;
            if (QFileInfo(s).isFile()) {
                sFound = s;
                break;
            }
        }
        // Returns before the help window is touched, so one already open keeps its page.
        if (sFound.isEmpty()) return 0;
        // The window deletes itself when closed and the QPointer then reads null, so the next
        // request builds a new one. While it is open, it is reused for the new page.
        if (!m_pHelp) {
            m_pHelp = new (std::nothrow) QTextBrowser;
            if (!m_pHelp) return 0;
            m_pHelp->setAttribute(Qt::WA_DeleteOnClose);
            m_pHelp->resize(720, 560);
            m_pHelp->setOpenExternalLinks(true);
        }
        m_pHelp->setWindowTitle(QString("%1 Help").arg(AppName()));
        // QTextBrowser takes resources as URLs: ":/help/a.htm" becomes "qrc:/help/a.htm".
        m_pHelp->setSource(sFound.startsWith(":") ? QUrl("qrc" + sFound) : QUrl::fromLocalFile(sFound));
        // Beside the window that asked, not over it.
        const bool bNew = !m_pHelp->isVisible();
        QWidget* pBeside = pOwner && pOwner->m_hWnd ? pOwner->m_hWnd->window() : nullptr;
        QScreen* pScreen = pBeside ? pBeside->screen() : QGuiApplication::primaryScreen();
        // Only a window not yet on screen is placed; one the user has moved stays where it is.
        if (bNew && pBeside && pScreen) {
            const QRect rcOwner = pBeside->frameGeometry(), rcFree = pScreen->availableGeometry();
            // QRect::right() and bottom() name the last pixel inside, while sRect's edges lie one
            // past it. A window at left 100 and 720 wide has right() 819, passed as 820.
            const sRect rc = BesidePosition(m_pHelp->width(), m_pHelp->height(),
                                            sRect{rcOwner.left(), rcOwner.top(), rcOwner.right() + 1, rcOwner.bottom() + 1},
                                            sRect{rcFree.left(), rcFree.top(), rcFree.right() + 1, rcFree.bottom() + 1});
            // The returned rectangle sets the size as well as the place, and both are applied
            // before show so the window does not jump.
            m_pHelp->resize(rc.right - rc.left, rc.bottom - rc.top);
            m_pHelp->move(rc.left, rc.top);
        }
        m_pHelp->show();
        m_pHelp->raise();
        return 1;
    }

    void CloseHelp() override
    {
        if (m_pHelp) m_pHelp->close();   // deleted on close; the pointer then reads null
    }

    unsigned ShellOpen(const char* szPath) override
    {
        if (!szPath || !*szPath) return 0;
        QString s = QString::fromUtf8(szPath).replace('\\', '/');
        // Only existing files and folders are opened; a web address names no file and gives 0.
        if (!QFileInfo::exists(s)) return 0;
        // The desktop gets an absolute path, because a relative one means nothing outside this
        // process's working folder. A 1 says the request was accepted, not that a program has
        // shown the file.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(s).absoluteFilePath())) ? 1 : 0;
    }

    // Blocks the calling thread; on the window thread nothing is repainted or answered meanwhile.
    void Sleep(unsigned nMillis) override { std::this_thread::sleep_for(std::chrono::milliseconds(nMillis)); }

private:
    // Beside the program in the build tree, in the library folder once installed.
    static void (*LoadSoundModule())(const char*)
    {
        const QString sBin = QCoreApplication::applicationDirPath();
        // Both module names are joined to "/" as adjacent literals, so the macros must expand to
        // quoted strings.
        for (const QString& sPath : {sBin + "/" VANTEL_SOUND_MODULE, sBin + "/" VANTEL_SOUND_MODULE_INSTALLED}) {
            // RTLD_NOW makes a module with unresolved functions fail here, where the next place
            // can be tried, and not at the first sound.
            void* h = dlopen(QFile::encodeName(sPath).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!h) continue;
            // The handle is deliberately left open: closing it could unload the code the returned
            // pointer refers to.
            if (void* pfn = dlsym(h, "VantelPlaySoundEffect")) return reinterpret_cast<void (*)(const char*)>(pfn);
            dlclose(h);
        }
        return nullptr;
    }

    // Means that loading was tried, not that it worked; m_pfnPlay stays null after a failure.
    bool m_bSoundLoaded = false;
    void (*m_pfnPlay)(const char*) = nullptr;
    QPointer<QTextBrowser> m_pHelp;
};

}  // namespace

void InstallQtPlatform()
{
    // Static because SetPlatform receives only its address: the object has to outlive this call.
    // Calling again installs the same object.
    static cQtPlatform s_Platform;
    SetPlatform(&s_Platform);
}
