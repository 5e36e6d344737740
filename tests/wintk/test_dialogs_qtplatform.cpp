// The production seam's dialogs, answered by clicking them.
#include <gtest/gtest.h>
#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include "wintk/platform.h"

namespace {

// Installs the Qt seam for one test and puts the strict one back after.
class DialogsQtPlatform : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevious = SetPlatform(nullptr);
        InstallQtPlatform();
    }
    void TearDown() override { SetPlatform(m_pPrevious); }
    // Runs fnAnswer on the first visible dialog of type T once it is open.
    template <class T>
    void WhenOpen(std::function<void(T*)> fnAnswer)
    {
        QTimer* pPoll = new QTimer;
        QObject::connect(pPoll, &QTimer::timeout, [pPoll, fnAnswer] {
            for (QWidget* p : QApplication::topLevelWidgets())
                if (T* pDialog = qobject_cast<T*>(p))
                    if (pDialog->isVisible()) {
                        pPoll->stop();
                        pPoll->deleteLater();
                        fnAnswer(pDialog);
                        return;
                    }
        });
        pPoll->start(5);
    }
    cPlatform* m_pPrevious = nullptr;
};

TEST_F(DialogsQtPlatform, MessageBoxButtonsAndIconsFollowTheType)
{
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
    static const char szFilter[] = "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";
    sFileDialogRequest req{};
    req.bOpen = 0;
    req.szFolder = "/tmp";
    req.szFileName = "loop.txt";
    req.szFilter = szFilter;
    req.nFilterIndex = 2;
    req.szDefExt = "txt";
    QStringList aSeen;
    QString sSelectedFilter;
    WhenOpen<QFileDialog>([&](QFileDialog* p) {
        aSeen = p->nameFilters();
        sSelectedFilter = p->selectedNameFilter();
        p->selectNameFilter(aSeen.value(2));
        p->selectFile("/tmp/vantel_qtplatform_answer.asc");
        QMetaObject::invokeMethod(p, "accept");
    });
    ASSERT_EQ(Platform().FileDialog(req), 1u);
    EXPECT_EQ(aSeen, (QStringList{"Text Files (*.txt *.TXT)", "ASCII Files (*.asc *.ASC)", "All Files (*)"}));
    EXPECT_EQ(sSelectedFilter, "ASCII Files (*.asc *.ASC)");
    EXPECT_STREQ(req.szPath, "/tmp/vantel_qtplatform_answer.asc");
    EXPECT_EQ(req.nChosenFilter, 3u);
}

TEST_F(DialogsQtPlatform, MissingHelpPagesAndDocumentsAreReportedNotShown)
{
    EXPECT_EQ(Platform().ShowHelp(nullptr, "no such page.htm"), 0u);
    EXPECT_EQ(Platform().ShowHelp(nullptr, ""), 0u);
    EXPECT_EQ(Platform().ShellOpen("/nonexistent/vantel/Introduction.htm"), 0u);
}

TEST_F(DialogsQtPlatform, HelpWindowShowsTheManualAndClosesOnRequest)
{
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
    Platform().CloseHelp();
    QApplication::processEvents();
}

}  // namespace
