#include "wintk/guarded_qapp.h"

#include <QApplication>

#include "wintk/eventguard.h"

namespace {

class cGuardedQApp : public QApplication {
public:
    cGuardedQApp(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* pReceiver, QEvent* pEvent) override
    {
        try {
            return QApplication::notify(pReceiver, pEvent);
        } catch (...) {
            ReportCaughtFailure();
        }
        return false;
    }
};

}  // namespace

std::unique_ptr<QApplication> NewGuardedQApp(int& argc, char** argv)
{
    return std::make_unique<cGuardedQApp>(argc, argv);
}
