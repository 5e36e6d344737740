// Formatted message boxes and the application name as caption.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "support/scripted_platform.h"
#include "wintk/application.h"
#include "wintk/msgbox.h"

namespace {

// Checks that MessageBoxF formats its text in the printf manner and uses the application's name
// when the caption is null, and that cApplication finds a name when given none. Where boxes are
// shown, a cApplication exists first and the answers are queued before the calls.
TEST(DialogsMessageBoxF, FormatsTheTextAndTakesTheApplicationNameAsCaption)
{
    cApplication app(nullptr, "Vantel");
    cScriptedPlatform platform;
    // Answers are used in the order they are queued: the first box gets IDNO, the second IDOK.
    platform.AnswerMessageBox(IDNO);
    platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(MessageBoxF(nullptr, nullptr, MB_YESNO | MB_ICONQUESTION, "Program Error Code #%d in\n%s", 31,
                          "cKurvoBox::OnReformatLineChangeLine()"),
              IDNO);
    EXPECT_EQ(MessageBoxF(nullptr, "Other", MB_OK, "%.3f%%", 2.25), IDOK);
    ASSERT_EQ(platform.m_aCalls.size(), 2u);
    EXPECT_EQ(platform.m_aCalls[0].sText, "Program Error Code #31 in\ncKurvoBox::OnReformatLineChangeLine()");
    EXPECT_EQ(platform.m_aCalls[0].sCaption, "Vantel");
    EXPECT_EQ(platform.m_aCalls[0].nType, (unsigned)(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(platform.m_aCalls[1].sText, "2.250%");
    EXPECT_EQ(platform.m_aCalls[1].sCaption, "Other");
}

TEST(DialogsMessageBoxF, LongTextsAreCutAt511Characters)
{
    cApplication app(nullptr, "Vantel");
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    std::string sLong(600, 'x');
    // The running alphabet makes a shifted or wrongly cut text differ, not just one of the wrong
    // length.
    for (size_t i = 0; i < sLong.size(); i++) sLong[i] = (char)('a' + i % 26);
    MessageBoxF(nullptr, nullptr, MB_OK, "%s", sLong.c_str());
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0], sLong.substr(0, 511));
}

TEST(DialogsApplication, NameFallsBackToTheProgramFileName)
{
    cApplication app(nullptr, nullptr);
    // On Linux this link names the running program; stem() drops the folder and the last
    // extension.
    std::string sExe = std::filesystem::read_symlink("/proc/self/exe").stem().string();
    EXPECT_EQ(app.Name(), sExe);
    EXPECT_EQ(app.IsNotMinimised(), 1u);
    EXPECT_EQ(app.m_nIdlePeriodMs, 33u);
}

}  // namespace
