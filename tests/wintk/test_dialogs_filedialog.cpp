// The file dialog's path splitting, filters and answers.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <unistd.h>
#include "support/scripted_platform.h"
#include "wintk/filedialog.h"

namespace {

// Runs FileDialog and DefaultExtension against a scripted platform instead of a real dialog. A
// test queues the answer, makes the call, then compares what the platform recorded with what the
// caller's path and index hold. The filter is a flat run of description and pattern strings, each
// ended by a zero byte, so ordinary string functions see just the first one.
const char g_szFilter[] = "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";

// Gives an empty string if getcwd fails, for example when the path does not fit in 260 bytes.
std::string Cwd()
{
    char sz[260];
    return getcwd(sz, sizeof sz) ? sz : "";
}

struct sSplitCase {
    const char* szPath;
    std::string sFolder;    // "<cwd>" for the current directory
    const char* szName;
};

TEST(DialogsFileDialog, ProposesFolderAndNameSplitAtTheLastSlash)
{
    // A file directly under the root keeps "/" as its folder, and a path ending in a slash gives
    // an empty name.
    const sSplitCase aCases[] = {
        {"/home/ann/progs/loop.txt", "/home/ann/progs", "loop.txt"},
        {"/home/ann/my.dir/noext", "/home/ann/my.dir", "noext"},
        {"loop.txt", "<cwd>", "loop.txt"},
        {"", "<cwd>", ""},
        {"/top.txt", "/", "top.txt"},
        {"/home/ann/", "/home/ann", ""},
    };
    for (const sSplitCase& c : aCases) {
        SCOPED_TRACE(c.szPath);
        // A new platform for each case keeps the count of recorded calls at one.
        cScriptedPlatform platform;
        platform.CancelFileDialog();
        char szPath[260];
        std::snprintf(szPath, sizeof szPath, "%s", c.szPath);
        unsigned nIndex = 1;
        EXPECT_EQ(FileDialog(1, szPath, g_szFilter, &nIndex), 0u);
        std::string sFolder = c.sFolder == "<cwd>" ? Cwd() : c.sFolder;
        ASSERT_EQ(platform.Calls("FileDialog").size(), 1u);
        EXPECT_EQ(platform.Calls("FileDialog")[0].sText, sFolder + "|" + c.szName);
        // Cancel leaves the caller's path alone.
        EXPECT_STREQ(szPath, c.szPath);
        EXPECT_EQ(nIndex, 1u);
    }
}

TEST(DialogsFileDialog, PassesFilterAndIndexAndReturnsTheChoice)
{
    cScriptedPlatform platform;
    // Filter indexes count from 1: entry 3 is proposed, and entry 2, the *.asc one, comes back.
    platform.AnswerFileDialog("/tmp/chosen.asc", 2);
    char szPath[260] = "/tmp/old.txt";
    unsigned nIndex = 3;
    EXPECT_EQ(FileDialog(0, szPath, g_szFilter, &nIndex), 1u);
    EXPECT_STREQ(szPath, "/tmp/chosen.asc");
    EXPECT_EQ(nIndex, 2u);
    EXPECT_EQ(platform.m_LastFileRequest.bOpen, 0u);
    EXPECT_EQ(platform.m_LastFileRequest.nFilterIndex, 3u);
    ASSERT_EQ(platform.Calls("FileDialog").size(), 1u);
    // The platform records each zero byte of the filter as a bar, so the whole list can be
    // compared as one string.
    EXPECT_EQ(platform.Calls("FileDialog")[0].sCaption,
              "Text Files (*.TXT)|*.txt|ASCII Files (*.ASC)|*.asc|All Files (*.*)|*.*|");
    EXPECT_EQ(platform.Calls("FileDialog")[0].nType, 0u);
}

TEST(DialogsFileDialog, DefaultExtensionComesFromTheFirstPattern)
{
    struct {
        const char* szFilter;
        size_t nLen;
        const char* szExt;
    } aCases[] = {
        {g_szFilter, sizeof g_szFilter, "txt"},
        {"GIF Files (*.GIF)\0*.gif;*.GIF\0", 30, "gif"},
        {"All Files (*.*)\0*.*\0", 21, ""},
        {"Odd\0noext\0", 11, ""},
        {"", 1, ""},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szExt);
        char szExt[32];
        // For "*.gif;*.GIF" the extension ends at the semicolon; a wildcard extension or a pattern
        // without a dot gives an empty one.
        DefaultExtension(c.szFilter, szExt);
        EXPECT_STREQ(szExt, c.szExt);
    }
}

}  // namespace
