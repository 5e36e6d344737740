// Test entry: one QApplication on the offscreen platform for the whole run.
// Every test starts under a scripted platform that fails on any unscripted
// dialog; tests that script answers create their own cScriptedPlatform.
#include <clocale>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <QApplication>
#include "support/scripted_platform.h"

namespace {
class cStrictPlatformListener : public ::testing::EmptyTestEventListener {
    cScriptedPlatform* m_pPlatform = nullptr;
    void OnTestStart(const ::testing::TestInfo&) override { m_pPlatform = new cScriptedPlatform; }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        delete m_pPlatform;
        m_pPlatform = nullptr;
    }
};
}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // CI has no login session; give Qt a private runtime folder so it stays quiet.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string sDir = "/tmp/vantel-runtime-" + std::to_string(getuid());
        mkdir(sDir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", sDir.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Qt adopts the user's locale; every numeric text here uses a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::UnitTest::GetInstance()->listeners().Append(new cStrictPlatformListener);
    return RUN_ALL_TESTS();
}
