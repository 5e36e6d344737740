// Test entry: one QApplication on the offscreen platform for the whole run.
// Every test starts under a scripted platform that fails on any unscripted
// dialog; tests that script answers create their own cScriptedPlatform.
// Every test also gets an empty state folder of its own, so a calculator
// closed in one test never brings its memory into the next, and none of
// them touches the user's.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include <QApplication>
#include "support/scripted_platform.h"

namespace {
class cStrictPlatformListener : public ::testing::EmptyTestEventListener {
    cScriptedPlatform* m_pPlatform = nullptr;
    std::string m_sStateHome;
    void OnTestStart(const ::testing::TestInfo&) override
    {
        char szDir[] = "/tmp/vantel-test-state-XXXXXX";
        if (mkdtemp(szDir)) {
            m_sStateHome = szDir;
            setenv("XDG_STATE_HOME", szDir, 1);
        } else {
            setenv("XDG_STATE_HOME", "/nonexistent/vantel-test-state", 1);
        }
        m_pPlatform = new cScriptedPlatform;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        delete m_pPlatform;
        m_pPlatform = nullptr;
        std::error_code ec;
        if (!m_sStateHome.empty()) std::filesystem::remove_all(m_sStateHome, ec);
        m_sStateHome.clear();
    }
};
}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every scratch file of this run lives in one private folder that goes
    // when the run ends, whatever the fixtures leave behind in it.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string sScratch = (base / "vantel-test-XXXXXX").string();
    if (!mkdtemp(sScratch.data())) {
        perror(sScratch.c_str());
        return 1;
    }
    setenv("TMPDIR", sScratch.c_str(), 1);
    // CI has no login session; give Qt a private runtime folder so it stays quiet.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string sRuntime = sScratch + "/runtime";
        std::filesystem::create_directory(sRuntime, ec);
        std::filesystem::permissions(sRuntime, std::filesystem::perms::owner_all, ec);
        setenv("XDG_RUNTIME_DIR", sRuntime.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Qt adopts the user's locale; every numeric text here uses a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::UnitTest::GetInstance()->listeners().Append(new cStrictPlatformListener);
    int nResult = RUN_ALL_TESTS();
    std::filesystem::remove_all(sScratch, ec);
    return nResult;
}
