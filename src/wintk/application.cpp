/*
 * Runs the event loop and holds the quit state. PostQuitMessage stores a flag and a code that Run
 * and PumpMessages both test; the pump leaves them standing, so a quit posted inside a nested pump
 * also ends Run, which clears them on its way out. The first cApplication constructed is the one
 * TheApp returns until its destructor runs.
 */
#include "wintk/application.h"
#include <cstring>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include "wintk/alloc.h"

void InstallAccelFilter();   // accel.cpp

static cApplication* s_pApp = nullptr;
static unsigned s_bQuitPosted = 0;
static int s_nQuitCode = 0;

struct sAppImpl {
    QTimer* pIdleTimer = nullptr;
};

cApplication* TheApp() { return s_pApp; }
const char* AppName() { return s_pApp ? s_pApp->Name() : ""; }

void PostQuitMessage(int nExitCode)
{
    s_bQuitPosted = 1;
    s_nQuitCode = nExitCode;
    // Wake a loop that is waiting for events so it sees the quit.
    if (QAbstractEventDispatcher* p = QAbstractEventDispatcher::instance()) p->wakeUp();
}

unsigned QuitPosted() { return s_bQuitPosted; }
int PostedQuitCode() { return s_nQuitCode; }
void ResetQuit()
{
    s_bQuitPosted = 0;
    s_nQuitCode = 0;
}

unsigned PumpMessages()
{
    if (s_bQuitPosted) return 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return s_bQuitPosted ? 0 : 1;
}

void FlushToScreen()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QGuiApplication::sync();
}

cApplication::cApplication(const char* szCommandLine, const char* szName)
    : cCallbackObj(1), m_szName(nullptr), m_bNotMinimised(1), m_hModelessDialog(nullptr),
      m_bIdleTicking(0), m_nIdlePeriodMs(33), m_pImpl(nullptr)
{
    (void)szCommandLine;
    if (!s_pApp) s_pApp = this;
    if (szName && *szName) {
        m_szName = StrDupRetry(szName);
    } else {
        // Used for a null or empty name. completeBaseName drops the last suffix alone, so
        // "a.b.exe" gives "a.b".
        QString s = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        m_szName = StrDupRetry(s.toUtf8().constData());
    }
    m_pImpl = NewRetry<sAppImpl>();
    InstallAccelFilter();
}

cApplication::~cApplication()
{
    if (m_pImpl) {
        delete m_pImpl->pIdleTimer;
        delete m_pImpl;
    }
    delete[] m_szName;
    m_szName = nullptr;
    if (s_pApp == this) s_pApp = nullptr;
}

void cApplication::SetIdleTicking(unsigned bOn) { m_bIdleTicking = bOn ? 1 : 0; }

int cApplication::Run()
{
    QElapsedTimer tick;
    tick.start();
    qint64 nReference = tick.elapsed();
    while (!s_bQuitPosted) {
        if (m_bNotMinimised && m_bIdleTicking) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (s_bQuitPosted) break;
            // With a period of 33 ms and 10 ms gone, the wait below lasts at most 33 - 10 + 1 = 24
            // ms. The extra 1 carries the next check past this strict comparison.
            if (tick.elapsed() - nReference > (qint64)m_nIdlePeriodMs) {
                nReference = tick.elapsed();
                Fire(0, nullptr);
            } else {
                // Wait for input, but no longer than the rest of the idle period.
                qint64 nLeft = (qint64)m_nIdlePeriodMs - (tick.elapsed() - nReference) + 1;
                // The empty callback is there for its wake-up: without a timer the wait below
                // could block past the idle period when no input comes.
                QTimer::singleShot((int)(nLeft > 0 ? nLeft : 1), [] {});
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        } else {
            // Blocks until something happens; the wake-up in PostQuitMessage ends this wait too.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // Windows destroyed inside their own handlers go here, where no
        // handler is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Read before ResetQuit sets it to 0. The reset lets a later Run start without a leftover
    // quit.
    int nCode = s_nQuitCode;
    ResetQuit();
    return nCode;
}
