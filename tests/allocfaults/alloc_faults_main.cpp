// The fault tests run under the program's own application object (with its
// catch point) and a platform that answers every box.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <QApplication>

#include "answering_platform.h"
#include "wintk/guarded_qapp.h"
#include "wintk/platform.h"

cAnsweringPlatform* g_pPlatform = nullptr;

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> pApp = NewGuardedQApp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    g_pPlatform = new cAnsweringPlatform;
    SetPlatform(g_pPlatform);
    return RUN_ALL_TESTS();
}
