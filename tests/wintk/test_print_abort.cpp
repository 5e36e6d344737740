// The print-abort dialog and the abort procedure.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include "wintk/basewindow.h"
#include "wintk/printabort.h"

namespace {

// Drives the dialog that lets a user stop a print job, and the procedure the job calls between
// pages. The tests open it with BeginPrintAbort, find it by object name among the visible
// top-level widgets, and follow the parent's enabled state and the cancelled flag. That state is
// shared by the whole process: cancelling closes the dialog, but the flag stays set until the next
// BeginPrintAbort. TearDown therefore ends any job still open before the frame goes away.
QDialog* AbortDialog()
{
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == g_szPrintAbortName && p->isVisible()) return qobject_cast<QDialog*>(p);
    return nullptr;
}

class PrintAbort : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Frame.m_nStyle = WS_CAPTION | WS_SYSMENU;
        ASSERT_EQ(m_Frame.CreateTopLevel("Vantel - loop.txt", 0, 0, 200, 100, WS_VISIBLE, nullptr, nullptr, 0), 1u);
    }
    void TearDown() override
    {
        EndPrintAbort();
        // Objects given to deleteLater wait for an event loop; sending the events here destroys
        // them before the next test looks for a dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    cBaseWindow m_Frame;
};

TEST_F(PrintAbort, DialogShowsTheDocumentAndDisablesTheParentUntilTheJobEnds)
{
    ASSERT_EQ(BeginPrintAbort(&m_Frame, &m_Frame, "Vantel - loop.txt"), 1u);
    QDialog* pDialog = AbortDialog();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->windowTitle(), "cKurvo");
    EXPECT_FALSE(pDialog->windowFlags() & Qt::WindowCloseButtonHint);
    QStringList aTexts;
    for (QLabel* p : pDialog->findChildren<QLabel*>()) aTexts << p->text();
    EXPECT_EQ(aTexts, (QStringList{"Sending", "Vantel - loop.txt", "to print spooler."}));
    EXPECT_EQ(m_Frame.IsEnabled(), 0u);
    EXPECT_EQ(PrintAbortProc(), 1u);
    EXPECT_EQ(PrintAborted(), 0u);

    EndPrintAbort();
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
    EXPECT_EQ(AbortDialog(), nullptr);
}

TEST_F(PrintAbort, CancelSeenByThePumpStopsTheJob)
{
    ASSERT_EQ(BeginPrintAbort(&m_Frame, &m_Frame, "doc"), 1u);
    QDialog* pDialog = AbortDialog();
    ASSERT_NE(pDialog, nullptr);
    QAbstractButton* pCancel = pDialog->findChild<QAbstractButton*>("2");
    ASSERT_NE(pCancel, nullptr);
    EXPECT_TRUE(pCancel->isEnabled());
    // A zero timer fires only when events are processed, so the click lands inside the
    // PrintAbortProc call below.
    QTimer::singleShot(0, pCancel, [pCancel] { pCancel->click(); });
    // The user's click arrives while the job pumps between pages.
    EXPECT_EQ(PrintAbortProc(), 0u);
    EXPECT_EQ(PrintAborted(), 1u);
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
    // The dialog is gone by now, so this answer must come from the flag.
    EXPECT_EQ(PrintAbortProc(), 0u);
}

TEST_F(PrintAbort, EscapeCancelsAndTheDocumentNameIsCut)
{
    std::string sLong(400, 'd');
    ASSERT_EQ(BeginPrintAbort(&m_Frame, &m_Frame, sLong.c_str()), 1u);
    QDialog* pDialog = AbortDialog();
    ASSERT_NE(pDialog, nullptr);
    QLabel* pDoc = pDialog->findChild<QLabel*>("15001");
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->text().size(), 323);
    pDialog->reject();   // what Escape does
    EXPECT_EQ(PrintAborted(), 1u);
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    // A new job starts with the flag cleared.
    ASSERT_EQ(BeginPrintAbort(&m_Frame, nullptr, "again"), 1u);
    EXPECT_EQ(PrintAborted(), 0u);
}

}  // namespace
