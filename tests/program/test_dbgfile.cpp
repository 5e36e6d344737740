// The trace's log file: backup naming, keeping the previous file, the
// restart past the size limit and the fatal open failures.
#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "program/dbgfile.h"
#include "support/scripted_platform.h"
#include "wintk/application.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Runs cDbgFile against real files in a scratch folder and reads back what it leaves there. The
// parameterised cases check the backup name as plain text; the fixture tests construct a log,
// write through it and compare the log with its older copy. A limit of 0 brings on a restart after
// a single write, and TMPDIR, pointed elsewhere before the log is constructed, steers the fallback
// file. Message boxes go to a cScriptedPlatform, whose answers are queued before the call that
// shows the box.
struct sBackupCase {
    std::string sPath;
    std::string sBackup;
};

class DbgFileBackupName : public ::testing::TestWithParam<sBackupCase> {};

TEST_P(DbgFileBackupName, FollowsTheTxtRule)
{
    // BackupName gets no buffer size, so the room must cover its longest result: 253 kept
    // characters, the 6 of "_older" and the NUL make exactly 260.
    char szBackup[260];
    cDbgFile::BackupName(GetParam().sPath.c_str(), szBackup);
    EXPECT_EQ(std::string(szBackup), GetParam().sBackup);
}

// The ending .txt matches in any case and comes back in lower case after "_older"; without that
// ending the suffix is simply appended. In the last case the cut leaves ".tx", which no longer
// counts as the ending.
INSTANTIATE_TEST_SUITE_P(
    Names, DbgFileBackupName,
    ::testing::Values(sBackupCase{"tracelog.txt", "tracelog_older.txt"},
                      sBackupCase{"/tmp/LOG.TXT", "/tmp/LOG_older.txt"},
                      sBackupCase{"dir/Trace.Txt", "dir/Trace_older.txt"},
                      sBackupCase{"trace", "trace_older"},
                      sBackupCase{"a.txt.bak", "a.txt.bak_older"},
                      sBackupCase{"txt", "txt_older"},
                      // cut to 253 characters before the rule applies
                      sBackupCase{std::string(250, 'p') + ".txt", std::string(250, 'p') + ".tx_older"}));

class DbgFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep test processes running side by side out of each other's
        // folder.
        m_Dir = fs::temp_directory_path() /
                ("vantel_dbg_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        const char* sz = std::getenv("TMPDIR");
        // An unset TMPDIR and an empty one are different states, so a flag records which it was
        // and TearDown can restore either.
        m_bHadTmp = sz != nullptr;
        if (sz) m_sOldTmp = sz;
    }
    void TearDown() override
    {
        if (m_bHadTmp) setenv("TMPDIR", m_sOldTmp.c_str(), 1);
        else unsetenv("TMPDIR");
        // The fatal tests leave a quit posted; it must not be seen by the QuitPosted() checks of a
        // later test.
        ResetQuit();
        fs::remove_all(m_Dir);
        // Left by the test that renames the folder; for the others the path does not exist, which
        // remove_all accepts.
        fs::remove_all(m_Dir.string() + "_moved");
    }
    fs::path m_Dir;
    bool m_bHadTmp = false;
    std::string m_sOldTmp;
};

TEST_F(DbgFile, KeepsThePreviousFileAsTheOlderCopy)
{
    fs::path log = m_Dir / "tracelog.txt";
    {
        cDbgFile first(log.c_str(), 1);
        first.printf("run %d\n", 1);
    }
    // Puts a file where the backup has to go, so the test also shows that an existing backup is
    // replaced.
    WriteFileText(m_Dir / "tracelog_older.txt", "stale backup\n");
    {
        cDbgFile second(log.c_str(), 1);
        second.printf("run %d\n", 2);
    }
    EXPECT_EQ(ReadFileText(log), "run 2\n");
    EXPECT_EQ(ReadFileText(m_Dir / "tracelog_older.txt"), "run 1\n");
}

TEST_F(DbgFile, TextIsWrittenUnchangedAndCutAt511)
{
    fs::path log = m_Dir / "t.txt";
    {
        cDbgFile dbg(log.c_str(), 1);
        dbg.printf("%s", "100% done %d\n");
        // The cut applies to each call, not to the file: the 14 characters before it stay and 511
        // of these 600 follow.
        dbg.printf("%s", std::string(600, 'x').c_str());
    }
    EXPECT_EQ(ReadFileText(log), "100% done %d\n" + std::string(511, 'x'));
}

TEST_F(DbgFile, RestartsPastTheLimitAndKeepsTheFullPart)
{
    fs::path log = m_Dir / "t.txt";
    {
        // A limit of 0 restarts on every write that finds the file non-empty.
        cDbgFile dbg(log.c_str(), 0);
        // "first" goes into an empty file. "second" then moves it to the older copy, and "third"
        // moves "second" there in its place, so "first" is gone.
        dbg.printf("first\n");
        dbg.printf("second\n");
        dbg.printf("third\n");
    }
    EXPECT_EQ(ReadFileText(log), "third\n");
    EXPECT_EQ(ReadFileText(m_Dir / "t_older.txt"), "second\n");
}

// A line written at once restarts the file between the same pieces as the
// pieces written one by one: the limit may fall inside a line.
TEST_F(DbgFile, PiecesAtOnceRestartWhereSeparateWritesWould)
{
    const char szLine[] = "03 STO 13            +5.00             --  --  --\n";
    // End offsets of the five pieces, each starting where the previous one ended; the last leaves
    // out the terminating NUL.
    const unsigned anEnd[] = {9, 21, 26, 39, (unsigned)sizeof szLine - 1};
    // Each offset puts the 1000000-byte mark elsewhere in the line. With 22, the first two pieces
    // reach 999999 bytes and the third, of 5, passes the mark.
    for (unsigned nOffset : {0u, 3u, 10u, 22u, 30u}) {
        SCOPED_TRACE(nOffset);
        fs::path apLog[2] = {m_Dir / "pieces.txt", m_Dir / "printf.txt"};
        {
            cDbgFile pieces(apLog[0].c_str(), 1), each(apLog[1].c_str(), 1);
            // Just under the limit, so that the next line crosses it.
            const std::string sFill(1000000 - nOffset, 'f');
            // Slices of 500 stay below the 511 characters one printf call writes; longer ones
            // would lose text and miss the intended size.
            for (cDbgFile* p : {&pieces, &each})
                for (std::size_t n = 0; n < sFill.size(); n += 500) p->printf("%s", sFill.substr(n, 500).c_str());
            for (int nLine = 0; nLine < 3; ++nLine) {
                pieces.WritePieces(szLine, anEnd, 5);
                unsigned nStart = 0;
                for (unsigned nEnd : anEnd) {
                    each.printf("%.*s", (int)(nEnd - nStart), szLine + nStart);
                    nStart = nEnd;
                }
            }
        }
        EXPECT_EQ(ReadFileText(apLog[0]), ReadFileText(apLog[1]));
        EXPECT_EQ(ReadFileText(m_Dir / "pieces_older.txt"), ReadFileText(m_Dir / "printf_older.txt"));
        // Without this check two logs that both failed to restart would compare equal and pass.
        EXPECT_LT(ReadFileText(apLog[0]).size(), 1000u) << "the file did not restart";
    }
}

TEST_F(DbgFile, LimitIsAtMostOneHundred)
{
    cDbgFile dbg((m_Dir / "t.txt").c_str(), 250);
    EXPECT_EQ(dbg.m_nMaxMB, 100u);
}

TEST_F(DbgFile, FallsBackToTheTempFolder)
{
    setenv("TMPDIR", m_Dir.c_str(), 1);
    {
        cDbgFile dbg((m_Dir / "no_such_dir" / "t.txt").c_str(), 1);
        EXPECT_EQ(dbg.m_bOk, 1u);
        EXPECT_EQ(fs::path(dbg.m_szPath), m_Dir / "dfltlog.txt");
        dbg.printf("fallback\n");
    }
    EXPECT_EQ(ReadFileText(m_Dir / "dfltlog.txt"), "fallback\n");
    EXPECT_EQ(QuitPosted(), 0u);
}

// A trace that had to go to the fallback file is told once a session, not
// after every run.
TEST_F(DbgFile, TheFallbackIsToldOnceASession)
{
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    setenv("TMPDIR", m_Dir.c_str(), 1);
    // Declared outside the loop so that the three logs, each living for one pass, share it between
    // their reports.
    std::string sSaid;
    for (int nRun = 0; nRun < 3; nRun++) {
        cDbgFile dbg((m_Dir / "no_such_dir" / "tracelog.txt").c_str(), 1);
        dbg.printf("run %d\n", nRun);
        dbg.ReportTrouble(nullptr, &sSaid);
    }
    const auto aBoxes = platform.Calls("MessageBox");
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].sText.rfind("The trace could not be written to\n " + (m_Dir / "no_such_dir" / "tracelog.txt").string(), 0), 0u)
        << aBoxes[0].sText;
    EXPECT_NE(aBoxes[0].sText.find((m_Dir / "dfltlog.txt").string()), std::string::npos);
    EXPECT_NE(aBoxes[0].sText.find("this is said only once"), std::string::npos);
}

TEST_F(DbgFile, NeitherFileOpensIsFatal)
{
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    // This folder is not created, so the fallback file cannot be opened either.
    std::string sTmp = (m_Dir / "missing_tmp").string();
    setenv("TMPDIR", sTmp.c_str(), 1);
    cDbgFile dbg((m_Dir / "no_such_dir" / "t.txt").c_str(), 1);
    dbg.printf("dropped\n");

    EXPECT_EQ(dbg.m_bOk, 0u);
    auto aBoxes = platform.Calls("MessageBox");
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].sCaption, "FATAL ERROR in cDbgFile ctor");
    EXPECT_EQ(aBoxes[0].sText, "couldn't fopen() the output file named:\n" + sTmp + "/dfltlog.txt");
    EXPECT_EQ(aBoxes[0].nType & MB_ICONMASK, (unsigned)MB_ICONSTOP);
    EXPECT_EQ(aBoxes[0].pOwner, nullptr);
    EXPECT_EQ(QuitPosted(), 1u);
    EXPECT_FALSE(fs::exists(fs::path(sTmp) / "dfltlog.txt"));
}

TEST_F(DbgFile, FailedReopenAfterTheLimitIsFatal)
{
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    fs::path log = m_Dir / "t.txt";
    cDbgFile dbg(log.c_str(), 0);
    // The limit of 0 makes the next write restart the file, but this one still finds it empty and
    // is stored.
    dbg.printf("kept\n");
    // The folder disappears under the log: the restart cannot reopen it.
    fs::rename(m_Dir, m_Dir.string() + "_moved");
    dbg.printf("lost\n");
    // A write after the failure is dropped without a second message box, as the count below shows.
    dbg.printf("lost too\n");

    EXPECT_EQ(dbg.m_bOk, 0u);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Calls("MessageBox")[0].sCaption, "FATAL ERROR in cDbgFile::printf()");
    EXPECT_EQ(platform.Messages()[0], "couldn't fopen() the output file named:\n" + log.string());
    EXPECT_EQ(QuitPosted(), 1u);
    EXPECT_EQ(ReadFileText(m_Dir.string() + "_moved/t.txt"), "kept\n");
}

}  // namespace
