#include "wintk/guarded_qapp.h"

#include <cstdio>

#include <QApplication>
#include <QThread>

#include "wintk/eventguard.h"
#include "wintk/memory_reserve.h"

namespace {

class cGuardedQApp : public QApplication {
public:
    cGuardedQApp(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* pReceiver, QEvent* pEvent) override
    {
        // Other threads' event loops pass here too; the depth and the
        // notice (a box) are the GUI thread's.
        const bool bGuiThread = QThread::currentThread() == thread();
        if (bGuiThread) ++m_nDepth;
        bool bResult = false;
        try {
            bResult = QApplication::notify(pReceiver, pEvent);
        } catch (...) {
            // A box is the GUI thread's to show; elsewhere the terminal hears.
            if (bGuiThread)
                ReportCaughtFailure();
            else
                std::fputs("vantel: an event of a background thread failed and was stopped\n", stderr);
        }
        // Once the outermost event is done, no action is half way; a box
        // shown here runs its events one level down.
        if (bGuiThread) {
            if (m_nDepth == 1) TellReserveUse();
            --m_nDepth;
        }
        return bResult;
    }

private:
    unsigned m_nDepth = 0;
};

}  // namespace

std::unique_ptr<QApplication> NewGuardedQApp(int& argc, char** argv)
{
    return std::make_unique<cGuardedQApp>(argc, argv);
}
