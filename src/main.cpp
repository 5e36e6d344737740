// Entry point: the start-up and shut-down sequence.
#include <clocale>
#include <cstdio>
#include <csignal>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include "wintk/application.h"
#include "wintk/guarded_qapp.h"
#include "wintk/fontconfig_load.h"
#include "calcwin/welcome_dialog.h"
#include "command_line.h"
#include "run_command.h"
#include "engine/vantel.h"
#include "wintk/platform.h"

namespace {
int s_anSignalPipe[2] = {-1, -1};

// While Qt opens the display, its fatal "no platform plugin" ends in an
// abort; a display that cannot be opened is the user's to mend, said plainly.
void EndOnDisplayFailure(QtMsgType eType, const QMessageLogContext& ctx, const QString& sMsg)
{
    if (eType != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(eType, ctx, sMsg)));
        return;
    }
    std::fputs("vantel: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
    std::fflush(stderr);
    _exit(1);
}

void OnTerminateSignal(int)
{
    char c = 1;
    ssize_t n = write(s_anSignalPipe[1], &c, 1);
    (void)n;
}

// A termination request from the session closes the windows as the user
// would, so they end through their own close handling.
void CloseOnTerminate()
{
    if (pipe(s_anSignalPipe) != 0) return;
    auto* pNotifier = new QSocketNotifier(s_anSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(pNotifier, &QSocketNotifier::activated, [] {
        char c;
        ssize_t n = read(s_anSignalPipe[0], &c, 1);
        (void)n;
        // Every shown window is asked, even after one refuses (the graph
        // window only minimises itself).
        for (QWidget* pTop : QApplication::topLevelWidgets())
            if (pTop->isVisible()) pTop->close();
        // Nothing refused (or only a modal picture was up): end here.
        bool bAnyOpen = false;
        for (QWidget* pTop : QApplication::topLevelWidgets())
            if (pTop->isVisible()) bAnyOpen = true;
        if (!bAnyOpen) PostQuitMessage(0);
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
}  // namespace

int main(int argc, char** argv)
{
    // Answered before Qt needs a display.
    if (IsRunCommand(argc, argv)) return RunCommand(argc, argv);
    int nExitCode = 0;
    if (HandleTerminalOptions(argc, argv, stdout, &nExitCode)) return nExitCode;
    if (!HaveDisplay(argc, argv, stderr)) return 1;
    BeginFontConfigLoad();
    QtMessageHandler pfnEarlier = qInstallMessageHandler(EndOnDisplayFailure);
    std::unique_ptr<QApplication> pQtApp = NewGuardedQApp(argc, argv);
    qInstallMessageHandler(pfnEarlier);
    QApplication& qtApp = *pQtApp;
    EndFontConfigLoad();
    // Qt adopted the user's locale; every number text here uses a point.
    std::setlocale(LC_NUMERIC, "C");
    qtApp.setQuitOnLastWindowClosed(false);
    InstallQtPlatform();
    CloseOnTerminate();

    int nResult = 0;
    {
        cApplication app(nullptr, "Vantel");
        ShowWelcomeDialog();
        // A termination request during the welcome picture ends here.
        if (QuitPosted()) return PostedQuitCode();
        cVantel* pCalc = new (std::nothrow) cVantel;
        if (!pCalc) return 0;
        // Create's failures post the quit message, so the loop ends at once.
        if (!QuitPosted()) pCalc->Create();
        nResult = app.Run();
        delete pCalc;
    }
    return nResult;
}
