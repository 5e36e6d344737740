// The production seam's dialogs, answered by clicking them.
#include <gtest/gtest.h>
#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include "wintk/basewindow.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <cstdio>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include "wintk/platform.h"

namespace {

// Installs the Qt seam for one test and puts the strict one back after.
class DialogsQtPlatform : public ::testing::Test {
protected:
    // The listener in the test entry creates a scripted platform before this runs and deletes it
    // after TearDown, so the fixture borrows the seam for the length of one test body.
    void SetUp() override
    {
        // SetPlatform hands back the seam it takes out. It is kept before InstallQtPlatform runs,
        // because TearDown has nothing else to restore from.
        m_pPrevious = SetPlatform(nullptr);
        InstallQtPlatform();
    }
    void TearDown() override { SetPlatform(m_pPrevious); }
    // Runs fnAnswer on the first visible dialog of type T once it is open.
    template <class T>
    void WhenOpen(std::function<void(T*)> fnAnswer)
    {
        // On the heap, since WhenOpen returns before the dialog exists. The timer fires later,
        // inside the modal loop of the platform call that the test makes next.
        QTimer* pPoll = new QTimer;
        // Both captures are copies because the parameters are gone by the time the timer fires.
        // The callbacks themselves may hold references to a test's locals, as the blocking
        // platform call keeps those alive.
        QObject::connect(pPoll, &QTimer::timeout, [pPoll, fnAnswer] {
            for (QWidget* p : QApplication::topLevelWidgets())
                if (T* pDialog = qobject_cast<T*>(p))
                    if (pDialog->isVisible()) {
                        // Stopped before answering: fnAnswer may open another modal dialog, whose
                        // loop would fire this timer again and answer the first dialog twice.
                        // Deletion is deferred because this code runs inside the timer's own
                        // signal.
                        pPoll->stop();
                        pPoll->deleteLater();
                        fnAnswer(pDialog);
                        // One dialog is answered per call. The rest of the list is left alone, as
                        // the answer may have closed windows in it.
                        return;
                    }
        });
        pPoll->start(5);
    }
    // Borrowed, not owned: the listener deletes it.
    cPlatform* m_pPrevious = nullptr;
};

TEST_F(DialogsQtPlatform, MessageBoxButtonsAndIconsFollowTheType)
{
    // Escape has two outcomes here: IDCANCEL for a box that offers Cancel, but IDOK for the MB_OK
    // box, whose single button is the only possible answer.
    struct {
        unsigned nType;
        QMessageBox::StandardButton clicked;   // NoButton: press Escape
        QMessageBox::Icon icon;
        int nAnswer;
    } aCases[] = {
        {MB_RETRYCANCEL | MB_ICONSTOP, QMessageBox::Retry, QMessageBox::Critical, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONSTOP, QMessageBox::Cancel, QMessageBox::Critical, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, QMessageBox::Question, IDNO},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, QMessageBox::NoButton, QMessageBox::Warning, IDCANCEL},
        {MB_OK, QMessageBox::NoButton, QMessageBox::NoIcon, IDOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Ok, QMessageBox::Information, IDOK},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nAnswer);
        // What the callback sees is stored here and checked after the box has closed. NoIcon is
        // also what the MB_OK row expects, so in that row the title and text are the proof that
        // the callback ran.
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QString sSeenTitle, sSeenText;
        WhenOpen<QMessageBox>([&](QMessageBox* p) {
            seenIcon = p->icon();
            sSeenTitle = p->windowTitle();
            sSeenText = p->text();
            if (c.clicked == QMessageBox::NoButton)
                p->reject();
            else
                p->button(c.clicked)->click();
        });
        EXPECT_EQ(Platform().MessageBox(nullptr, "Nothing to undo", "Vantel", c.nType), c.nAnswer);
        EXPECT_EQ(seenIcon, c.icon);
        EXPECT_EQ(sSeenTitle, "Vantel");
        EXPECT_EQ(sSeenText, "Nothing to undo");
    }
}

TEST_F(DialogsQtPlatform, FileDialogShowsFiltersInBothCasesAndReportsTheChosenOne)
{
    // Pairs of description and pattern, each ended by a null. The literal's own terminator follows
    // the last one and makes the empty string that ends the list.
    static const char szFilter[] = "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";
    sFileDialogRequest req{};
    req.bOpen = 0;
    req.szFolder = "/tmp";
    req.szFileName = "loop.txt";
    req.szFilter = szFilter;
    // Counted from 1, so 2 preselects the ASCII filter. The callback then picks list entry 2,
    // counted from 0, which must come back as nChosenFilter 3.
    req.nFilterIndex = 2;
    req.szDefExt = "txt";
    QStringList aSeen;
    QString sSelectedFilter;
    WhenOpen<QFileDialog>([&](QFileDialog* p) {
        aSeen = p->nameFilters();
        sSelectedFilter = p->selectedNameFilter();
        p->selectNameFilter(aSeen.value(2));
        p->selectFile("/tmp/vantel_qtplatform_answer.asc");
        // QFileDialog's accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(p, "accept");
    });
    ASSERT_EQ(Platform().FileDialog(req), 1u);
    // The bare "*.*" must become "*", because Qt would match the former only against names that
    // contain a dot.
    EXPECT_EQ(aSeen, (QStringList{"Text Files (*.txt *.TXT)", "ASCII Files (*.asc *.ASC)", "All Files (*)"}));
    EXPECT_EQ(sSelectedFilter, "ASCII Files (*.asc *.ASC)");
    EXPECT_STREQ(req.szPath, "/tmp/vantel_qtplatform_answer.asc");
    EXPECT_EQ(req.nChosenFilter, 3u);
}

// The font chooser shows exactly the working font and, with OK pressed at
// once, gives every field back as it came (a plain face must not come back
// oblique, a face it does not have must not come back as another).
TEST_F(DialogsQtPlatform, FontChooserGivesTheWorkingFontBackUnchangedOnOk)
{
    // Sizes are tenths of a point: 97 is 9.7 points and 75 is 7.5, so a chooser that rounded to
    // whole points would fail here.
    struct {
        const char* szFace;
        int nSize10;
        unsigned bBold, bItalic, bUnderline, bStrikeOut;
        tColorRef cr;
    } aCases[] = {
        {"DejaVu Sans", 97, 0, 0, 0, 0, MakeRGB(0, 0, 0)},
        {"DejaVu Serif", 120, 1, 1, 1, 0, MakeRGB(0, 0, 200)},
        {"DejaVu Sans Mono", 75, 0, 0, 0, 1, MakeRGB(10, 200, 30)},
        {"No Such Face", 100, 1, 0, 0, 0, MakeRGB(255, 0, 0)},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szFace);
        sFontChoice f{};
        std::snprintf(f.szFace, sizeof f.szFace, "%s", c.szFace);
        f.nPointSize10 = c.nSize10;
        f.bBold = c.bBold;
        f.bItalic = c.bItalic;
        f.bUnderline = c.bUnderline;
        f.bStrikeOut = c.bStrikeOut;
        f.crColour = c.cr;
        QString sShownFace;
        // Starts true so that a chooser without an "italic" box fails the upright rows instead of
        // passing by default. The empty sShownFace does the same for a missing "face" box.
        bool bShownItalic = true;
        WhenOpen<QDialog>([&](QDialog* p) {
            if (auto* pFace = p->findChild<QComboBox*>("face")) sShownFace = pFace->currentText();
            if (auto* pItalic = p->findChild<QCheckBox*>("italic")) bShownItalic = pItalic->isChecked();
            QMetaObject::invokeMethod(p, "accept");
        });
        ASSERT_EQ(Platform().ChooseFont(nullptr, f), 1u);
        EXPECT_EQ(sShownFace.toStdString(), c.szFace);
        EXPECT_EQ(bShownItalic, c.bItalic != 0);
        EXPECT_STREQ(f.szFace, c.szFace);
        EXPECT_EQ(f.nPointSize10, c.nSize10);
        EXPECT_EQ(f.bBold, c.bBold);
        EXPECT_EQ(f.bItalic, c.bItalic);
        EXPECT_EQ(f.bUnderline, c.bUnderline);
        EXPECT_EQ(f.bStrikeOut, c.bStrikeOut);
        EXPECT_EQ(f.crColour, c.cr);
    }
}

// The text colour is chosen with the font: the chooser's colour button opens
// the colour chooser, and OK returns the colour with the font.
TEST_F(DialogsQtPlatform, FontChooserReturnsTheTextColourWithTheFont)
{
    sFontChoice f{};
    std::snprintf(f.szFace, sizeof f.szFace, "DejaVu Sans");
    f.nPointSize10 = 100;
    f.crColour = MakeRGB(0, 0, 0);
    // A default QColor is invalid and differs from black, so the check below also fails when the
    // colour chooser never opened.
    QColor preselected;
    WhenOpen<QDialog>([&](QDialog* p) {
        auto* pColour = p->findChild<QPushButton*>("colour");
        ASSERT_NE(pColour, nullptr) << "no colour on the font chooser";
        // Armed before the click, because the click blocks until the colour chooser closes and a
        // callback set up after it would come too late.
        WhenOpen<QColorDialog>([&](QColorDialog* pColours) {
            preselected = pColours->currentColor();
            pColours->setCurrentColor(QColor(200, 30, 40));
            pColours->accept();
        });
        if (auto* pBold = p->findChild<QCheckBox*>("bold")) pBold->setChecked(true);
        pColour->click();   // modal: returns once the colour is chosen
        QMetaObject::invokeMethod(p, "accept");
    });
    ASSERT_EQ(Platform().ChooseFont(nullptr, f), 1u);
    EXPECT_EQ(preselected, QColor(0, 0, 0)) << "the colour chooser starts from the text colour";
    EXPECT_EQ(f.crColour, MakeRGB(200, 30, 40));
    EXPECT_EQ(f.bBold, 1u);
    EXPECT_STREQ(f.szFace, "DejaVu Sans");
    EXPECT_EQ(f.nPointSize10, 100);

    // Cancel gives nothing back.
    sFontChoice g = f;
    // Italic is ticked and then rejected; g started as a copy of f with italic off, so a 1 in it
    // would mean the cancelled choice leaked out.
    WhenOpen<QDialog>([&](QDialog* p) {
        if (auto* pItalic = p->findChild<QCheckBox*>("italic")) pItalic->setChecked(true);
        QMetaObject::invokeMethod(p, "reject");
    });
    EXPECT_EQ(Platform().ChooseFont(nullptr, g), 0u);
    EXPECT_EQ(g.bItalic, 0u);
}

TEST_F(DialogsQtPlatform, MissingHelpPagesAndDocumentsAreReportedNotShown)
{
    EXPECT_EQ(Platform().ShowHelp(nullptr, "no such page.htm"), 0u);
    // An empty page name counts as a missing page too.
    EXPECT_EQ(Platform().ShowHelp(nullptr, ""), 0u);
    EXPECT_EQ(Platform().ShellOpen("/nonexistent/vantel/Introduction.htm"), 0u);
}

TEST_F(DialogsQtPlatform, HelpWindowShowsTheManualAndClosesOnRequest)
{
    // Recognises the help window by the end of its title and counts visible windows alone, so a
    // closed one that still exists as an object is not counted.
    auto VisibleHelpWindows = [] {
        int n = 0;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->isVisible() && p->windowTitle().endsWith(" Help")) ++n;
        return n;
    };
    Platform().CloseHelp();   // none open: nothing happens
    ASSERT_EQ(Platform().ShowHelp(nullptr, "index.html"), 1u);
    ASSERT_EQ(Platform().ShowHelp(nullptr, "graph.html"), 1u);
    EXPECT_EQ(VisibleHelpWindows(), 1);   // one window, moved to the new page
    Platform().CloseHelp();
    QApplication::processEvents();
    EXPECT_EQ(VisibleHelpWindows(), 0);
    // A closed window is made anew on the next request.
    ASSERT_EQ(Platform().ShowHelp(nullptr, "index.html"), 1u);
    EXPECT_EQ(VisibleHelpWindows(), 1);
    // Leaves no help window behind for the next test, which looks for one by title in the same
    // process.
    Platform().CloseHelp();
    QApplication::processEvents();
}

// A new help window opens beside the window that asked, not over it.
TEST_F(DialogsQtPlatform, HelpWindowOpensBesideItsOwner)
{
    cBaseWindow frame;
    ASSERT_EQ(frame.CreateTopLevel("owner", 0, 0, 60, 300, 0, nullptr, nullptr, 0), 1u);
    frame.Show();
    // The window must have been shown and its events handled before its frame is measured.
    QApplication::processEvents();
    const QRect rcOwner = frame.m_hWnd->window()->frameGeometry();
    const QRect rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
    // A precondition, not the behaviour under test: with less room on the right the help window
    // may go elsewhere and the checks below would not apply.
    ASSERT_GE(rcScreen.right() - rcOwner.right(), 720) << "the screen must hold the help window beside the owner";
    ASSERT_EQ(Platform().ShowHelp(&frame, "index.html"), 1u);
    QWidget* pHelp = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->isVisible() && p->windowTitle().endsWith(" Help")) pHelp = p;
    ASSERT_NE(pHelp, nullptr);
    // QRect's right() is the last column inside the rectangle: an owner at 0 that is 60 wide has
    // right() 59, and the first free column is 60.
    EXPECT_GE(pHelp->geometry().left(), rcOwner.right() + 1);
    EXPECT_EQ(pHelp->frameGeometry().top(), rcOwner.top());
    EXPECT_FALSE(pHelp->frameGeometry().intersects(rcOwner));
    Platform().CloseHelp();
    QApplication::processEvents();
}

}  // namespace
