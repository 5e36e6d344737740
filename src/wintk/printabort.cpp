/*
 * Runs the one print-abort dialog and the flag that print loops poll. Beginning a job disables the
 * parent, clears the flag and shows the dialog; the abort procedure then pumps events, which is
 * how a click on Cancel gets through during printing. Cancelling and a normal end share the same
 * clean-up, and the static state allows one job at a time.
 */
#include "wintk/printabort.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include "wintk/basewindow.h"
#include "wintk/centre.h"

const char* const g_szPrintAbortName = "PrintAbort15100";

static unsigned s_bAborted = 0;
static cBaseWindow* s_pDisabledParent = nullptr;

namespace {
// Dialog 15100. Its close item is gray: only Cancel (or Escape) ends it.
class cPrintAbortDialog : public QDialog {
public:
    explicit cPrintAbortDialog(const QString& sDoc)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(g_szPrintAbortName);
        setWindowTitle("cKurvo");
        setAttribute(Qt::WA_DeleteOnClose, false);
        QVBoxLayout* pLayout = new QVBoxLayout(this);
        const char* aszLines[3] = {"Sending", nullptr, "to print spooler."};
        for (int i = 0; i < 3; i++) {
            QLabel* pLabel = new QLabel(aszLines[i] ? QString(aszLines[i]) : sDoc, this);
            pLabel->setAlignment(Qt::AlignHCenter);
            if (!aszLines[i]) pLabel->setObjectName(QString::number(IDC_PRINTABORT_DOC));
            pLayout->addWidget(pLabel);
        }
        QPushButton* pCancel = new QPushButton("Cancel", this);
        pCancel->setObjectName(QString::number(IDCANCEL));
        pCancel->setDefault(true);
        pLayout->addWidget(pCancel, 0, Qt::AlignHCenter);
        connect(pCancel, &QPushButton::clicked, this, [] { AbortPrinting(); });
    }

protected:
    // QDialog calls this for Escape; the base version would only hide the dialog and leave the job
    // running with its parent disabled.
    void reject() override { AbortPrinting(); }
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};
QPointer<cPrintAbortDialog> s_pDialog;
}  // namespace

unsigned BeginPrintAbort(cBaseWindow* pOwner, cBaseWindow* pParentToDisable, const char* szDocName)
{
    (void)pOwner;
    if (s_pDialog) delete s_pDialog.data();
    s_pDisabledParent = pParentToDisable;
    if (pParentToDisable) pParentToDisable->Enable(0);
    s_bAborted = 0;
    QString sDoc = QString::fromUtf8(szDocName ? szDocName : "").left(323);
    // No Qt parent: the owner is disabled meanwhile, and a disabled parent
    // would disable the Cancel button with it.
    s_pDialog = new (std::nothrow) cPrintAbortDialog(sDoc);
    if (!s_pDialog) return 0;
    CentreWidget(s_pDialog);
    s_pDialog->show();
    return 1;
}

unsigned PrintAbortProc()
{
    // The pumped events may run AbortPrinting, so the flag is read again afterwards.
    if (!s_bAborted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return s_bAborted ? 0 : 1;
}

unsigned PrintAborted() { return s_bAborted; }

static void CloseDialog()
{
    if (s_pDialog) {
        // This can run inside the Cancel button's own clicked signal, so the dialog is hidden now
        // and deleted later from the event loop. Clearing the pointer makes it count as closed at
        // once.
        s_pDialog->hide();
        s_pDialog->deleteLater();
        s_pDialog = nullptr;
    }
}

void AbortPrinting()
{
    s_bAborted = 1;
    if (s_pDisabledParent) s_pDisabledParent->Enable(1);
    s_pDisabledParent = nullptr;
    CloseDialog();
}

void EndPrintAbort()
{
    // AbortPrinting has already cleaned up by then. The flag stays set, so PrintAborted still
    // answers 1 until the next BeginPrintAbort.
    if (s_bAborted) return;
    if (s_pDisabledParent) s_pDisabledParent->Enable(1);
    s_pDisabledParent = nullptr;
    CloseDialog();
}

unsigned PrintAbortDialogOpen() { return s_pDialog ? 1 : 0; }
