// Replacing a file only when the whole new text made it to disk.
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include "wintk/safefile.h"
#include "support/file_faults.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Checks that saving a file either puts the whole new text in place or leaves the old file as it
// was, with nothing stray beside it. SetUp gives each test a fresh folder; the failure tests
// provoke an error through a missing folder, a full device, a size limit or a faulty file system,
// and where an old file exists they compare its text and the folder's entries afterwards.
// WriteFileSafely saves in one call, while cSafeFile takes Open, any number of Write calls and
// then Commit, whose result tells whether the file was replaced.
class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() /
                ("vantel_safe_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left files that would upset Entries.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override
    {
        fs::remove_all(m_Dir);
    }
    // Every entry of the folder: a failed write must leave no partial file.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> a;
        for (const auto& e : fs::directory_iterator(m_Dir)) a.push_back(e.path().filename().string());
        // The directory iterator promises no order.
        std::sort(a.begin(), a.end());
        return a;
    }
    fs::path m_Dir;
};

TEST_F(SafeWrite, CreatesAndReplacesKeepingTheMode)
{
    fs::path file = m_Dir / "prog.txt";
    ASSERT_EQ(WriteFileSafely(file.c_str(), "LBL 1\n", 6), 1u);
    EXPECT_EQ(ReadFileText(file), "LBL 1\n");

    chmod(file.c_str(), 0640);
    ASSERT_EQ(WriteFileSafely(file.c_str(), "RTN\n", 4), 1u);
    EXPECT_EQ(ReadFileText(file), "RTN\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask removes the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"prog.txt"});
}

TEST_F(SafeWrite, WritesThroughALink)
{
    fs::path target = m_Dir / "real.txt";
    fs::path link = m_Dir / "link.txt";
    WriteFileText(target, "old\n");
    fs::create_symlink(target, link);
    ASSERT_EQ(WriteFileSafely(link.c_str(), "new\n", 4), 1u);
    // Renaming a new file over the link's own path would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(target), "new\n");
}

TEST_F(SafeWrite, FailsOnAFullDevice)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(WriteFileSafely("/dev/full", "LBL 1\n", 6), 0u);
}

TEST_F(SafeWrite, FailsWithoutAFolder)
{
    EXPECT_EQ(WriteFileSafely((m_Dir / "none" / "p.txt").c_str(), "x\n", 2), 0u);
}

TEST_F(SafeWrite, FileSizeLimitLeavesTheOldFile)
{
    fs::path file = m_Dir / "prog.txt";
    WriteFileText(file, "old program\n");
    std::string sBig(4096, 'x');

    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which by default ends the process; when ignored, the
    // write fails with EFBIG instead.
    auto pfnOld = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    tiny.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &tiny);
    unsigned bOk = WriteFileSafely(file.c_str(), sBig.data(), sBig.size());
    // Restored before the checks, since the limit holds for the whole process and would also hit a
    // log file the tests write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, pfnOld);

    EXPECT_EQ(bOk, 0u);
    EXPECT_EQ(ReadFileText(file), "old program\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"prog.txt"});
}

TEST_F(SafeWrite, FullFileSystemLeavesTheOldFile)
{
    cFaultyFolder folder(m_Dir / "full", FAULT_FULL);
    fs::path file = folder.Dir() / "prog.txt";
    WriteFileText(file, "old program\n");
    std::string sBig(256 * 1024, 'y');

    // Armed only after the old file is written, or that write would fail too.
    ASSERT_TRUE(folder.Arm());
    const unsigned bOk = WriteFileSafely(file.c_str(), sBig.data(), sBig.size());
    folder.Disarm();
    EXPECT_EQ(bOk, 0u);
    EXPECT_EQ(ReadFileText(file), "old program\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prog.txt"});
}

// Large files are handed to the disk in parts while being written: pieces
// of any size, across those parts, arrive whole and in order, and a limit
// met in a later part still leaves the old file.
TEST_F(SafeWrite, LargeFileWrittenInPiecesArrivesWhole)
{
    fs::path file = m_Dir / "image.bmp";
    WriteFileText(file, "old image\n");
    std::string sBytes(7u << 20, '\0');
    // Bytes vary with their position, so lost or swapped pieces show.
    for (std::size_t i = 0; i < sBytes.size(); ++i) sBytes[i] = (char)(i * 2654435761u >> 13);
    // Used in turn: one round makes 6,020,712 of 7,340,032 bytes, then 54, 777,777 and a last
    // piece cut to 541,489 follow. With the 5 MiB limit, the fifth piece is the one that crosses
    // it.
    const std::size_t anPiece[] = {54, 777777, 3u << 20, 1, 2u << 20};

    auto Write = [&](std::size_t nLimit) {
        cFileSizeCap cap(nLimit ? nLimit : RLIM_INFINITY);
        cSafeFile out;
        if (!out.Open(file.c_str())) return 0u;
        std::size_t nAt = 0, k = 0;
        while (nAt < sBytes.size()) {
            std::size_t n = std::min(anPiece[k++ % 5], sBytes.size() - nAt);
            // After a failed Write the loop ends but Commit is still called, and it must refuse.
            if (!out.Write(sBytes.data() + nAt, n)) break;
            nAt += n;
        }
        return out.Commit();
    };
    errno = 0;
    EXPECT_EQ(Write(5u << 20), 0u);
    // The cause has to survive the cleanup done after the failed write.
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(ReadFileText(file), "old image\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"image.bmp"});

    ASSERT_EQ(Write(0), 1u);
    EXPECT_TRUE(ReadFileText(file) == sBytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"image.bmp"});
}

}  // namespace
