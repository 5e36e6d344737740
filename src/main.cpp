// Entry point: the start-up and shut-down sequence.
#include <clocale>
#include <QApplication>
#include "wintk/application.h"
#include "wintk/basewindow.h"
#include "wintk/platform.h"

namespace {
// Stands in for the calculator window: an empty top-level window whose
// destruction ends the loop.
class cStartWindow : public cBaseWindow {
public:
    void OnDestroy() override { PostQuitMessage(0); }
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    // Qt adopted the user's locale; every number text here uses a point.
    std::setlocale(LC_NUMERIC, "C");
    qtApp.setQuitOnLastWindowClosed(false);
    InstallQtPlatform();

    int nResult = 0;
    {
        cApplication app(nullptr, "Vantel");
        cStartWindow* pWindow = new (std::nothrow) cStartWindow;
        if (!pWindow) return 0;
        pWindow->m_nStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
        if (!pWindow->CreateTopLevel("Vantel", CW_USEDEFAULT, CW_USEDEFAULT, 330, 640, WS_VISIBLE, nullptr,
                                     nullptr, 0, "FATAL ERROR: CreateWindow() failed in cVantel::Create()"))
            PostQuitMessage(0);
        nResult = app.Run();
        delete pWindow;
    }
    return nResult;
}
