// Inputs that are no program or data file at all: an endless device, a
// named pipe, a socket, a folder, a sparse file of 2 GB, a data file past
// the graph's limits. Each is refused with a message naming it, without
// loading any of it and within a bounded memory; a hang ends the test by
// its own alarm rather than the suite's timeout.
#include <gtest/gtest.h>
#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graphio/asciidatafile.h"
#include "support/engine_fixture.h"
#include "support/file_text.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/regularfile.h"
#include "support/peak_memory.h"

namespace fs = std::filesystem;

namespace {

// Ends the whole test binary (and so the test) when an operation blocks.
class cHangGuard {
public:
    explicit cHangGuard(unsigned nSeconds) { alarm(nSeconds); }
    ~cHangGuard() { alarm(0); }
};

// A file of nBytes that holds no data (zeros read back); false when the
// file system cannot make one.
bool MakeSparse(const fs::path& p, off_t nBytes, const std::string& sHead = "")
{
    WriteFileText(p, sHead);
    return truncate(p.c_str(), nBytes) == 0;
}

bool MakeSocket(const fs::path& p)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (p.string().size() >= sizeof addr.sun_path) return false;
    std::strcpy(addr.sun_path, p.c_str());
    const bool bOk = bind(fd, (sockaddr*)&addr, sizeof addr) == 0;
    close(fd);
    return bOk;
}

struct sNotAFile {
    const char* szName;
    const char* szKind;   // as the messages name it
};

// Every kind of path that is no regular file, made in dir; "" when this
// system cannot make it.
std::string MakeNotAFile(const fs::path& dir, const sNotAFile& k)
{
    const fs::path p = dir / k.szName;
    if (std::strcmp(k.szName, "zero") == 0) return fs::exists("/dev/zero") ? "/dev/zero" : "";
    if (std::strcmp(k.szName, "fifo") == 0) return mkfifo(p.c_str(), 0600) == 0 ? p.string() : "";
    if (std::strcmp(k.szName, "socket") == 0) return MakeSocket(p) ? p.string() : "";
    fs::create_directory(p);
    return p.string();
}

const sNotAFile g_aNotFiles[] = {
    {"zero", "a device"},
    {"fifo", "a named pipe (FIFO)"},
    {"socket", "a socket"},
    {"folder", "a folder"},
};

class HostileInputs : public cEngineFixture {
protected:
    void SetUp() override
    {
        cEngineFixture::SetUp();
        ResetQuit();
        m_Dir = fs::temp_directory_path() / ("vantel_hostile_" + std::to_string(getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        ASSERT_EQ(m_pCalc->LoadProgramText(g_szProgram, std::strlen(g_szProgram)), 1u);
        m_sListing = Listing();
    }
    void TearDown() override
    {
        fs::remove_all(m_Dir);
        ResetQuit();
        cEngineFixture::TearDown();
    }
    std::string Listing() const
    {
        std::string s(m_pCalc->m_pProgList->GetTextLength() + 1, '\0');
        s.resize(m_pCalc->m_pProgList->GetText(s.data(), (unsigned)s.size()));
        return s;
    }
    // The program loaded in SetUp is still there, line records and listing.
    void ExpectProgramKept()
    {
        EXPECT_EQ(Listing(), m_sListing);
        EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "LBL");
        EXPECT_STREQ(m_pCalc->m_aProgLine[2].szMnemonic, "STO");
    }

    static constexpr const char* g_szProgram = "LBL 1\nSTO 2\nGTO 1\n";
    fs::path m_Dir;
    std::string m_sListing;
};

TEST_F(HostileInputs, ProgramOpenRefusesWhatIsNoFile)
{
    for (const sNotAFile& k : g_aNotFiles) {
        SCOPED_TRACE(k.szName);
        const std::string sPath = MakeNotAFile(m_Dir, k);
        if (sPath.empty()) continue;
        m_Platform.ClearCalls();
        m_Platform.AnswerMessageBox(IDOK);
        unsigned bLoaded;
        {
            cHangGuard guard(10);
            bLoaded = m_pCalc->LoadProgram(sPath.c_str());
        }
        EXPECT_EQ(bLoaded, 0u);
        EXPECT_EQ(m_Platform.Messages(),
                  std::vector<std::string>{"ERROR: couldn't open the file '" + sPath + "' for reading:\nit is " +
                                           k.szKind + ", not a file."});
        ExpectProgramKept();
    }
    // The pipe is still a pipe: nothing was made in its place.
    struct stat st;
    ASSERT_EQ(stat((m_Dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Twice the listing's limit is read and no more: a sparse 2 GB file is
// refused from its size, a file one byte past the limit as well, one at
// the limit loads.
TEST_F(HostileInputs, ProgramOpenRefusesAFileLongerThanTheListingHolds)
{
    const unsigned long nMax = 2ul * m_pCalc->m_pProgList->TextLimit();
    const std::string sTooLong = "ERROR: the program file '%s' is too long\n(more than " + std::to_string(nMax) +
                                 " bytes; a program listing holds at most " +
                                 std::to_string(m_pCalc->m_pProgList->TextLimit()) + " characters).\nIt was not loaded.";
    auto TooLongFor = [&](const fs::path& p) {
        std::string s = sTooLong;
        s.replace(s.find("%s"), 2, p.string());
        return s;
    };

    const fs::path huge = m_Dir / "huge.txt";
    if (MakeSparse(huge, (off_t)2 << 30)) {
        m_Platform.AnswerMessageBox(IDOK);
        cPeakMemory peak;
        unsigned bLoaded;
        {
            cHangGuard guard(10);
            bLoaded = m_pCalc->LoadProgram(huge.c_str());
        }
        EXPECT_EQ(bLoaded, 0u);
        EXPECT_LT(peak.GrowthKb(), 10 * 1024);
        EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{TooLongFor(huge)});
        ExpectProgramKept();
    }

    // Comment lines of 500 bytes (cut to 95 characters in the listing).
    std::string sAtLimit;
    while (sAtLimit.size() < nMax) sAtLimit += ";" + std::string(498, 'c') + "\n";
    sAtLimit.resize(nMax);
    sAtLimit.back() = '\n';
    const fs::path file = m_Dir / "long.txt";
    WriteFileText(file, sAtLimit + "\n");
    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pCalc->LoadProgram(file.c_str()), 0u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{TooLongFor(file)});
    ExpectProgramKept();

    WriteFileText(file, sAtLimit);
    m_Platform.ClearCalls();
    EXPECT_EQ(m_pCalc->LoadProgram(file.c_str()), 1u);
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_EQ(m_pCalc->m_aProgLine[1].szMnemonic, std::string("R/S"));
}

TEST_F(HostileInputs, DataReaderRefusesWhatIsNoFile)
{
    for (const sNotAFile& k : g_aNotFiles) {
        SCOPED_TRACE(k.szName);
        const std::string sPath = MakeNotAFile(m_Dir, k);
        if (sPath.empty()) continue;
        cAsciiDataFile file;
        unsigned bRead;
        {
            cHangGuard guard(10);
            bRead = file.ReadFromFile(sPath.c_str());
        }
        // Silent here: the graph's Open tells (DataOpenTellsWhatThePathIs).
        EXPECT_EQ(bRead, 0u);
        EXPECT_EQ(file.DataSetCount(), 0u);
        EXPECT_STREQ(NonRegularKind(sPath.c_str()), k.szKind);
    }
    EXPECT_TRUE(m_Platform.Messages().empty());
    const fs::path plain = m_Dir / "plain.txt";
    WriteFileText(plain, "1 2\n");
    EXPECT_EQ(NonRegularKind(plain.c_str()), nullptr);
    EXPECT_EQ(NonRegularKind((m_Dir / "missing").c_str()), nullptr);
}

// Files past the graph's limits fail as soon as they pass them, with the
// reader's message naming the line: more rows than a data set holds (here
// followed by 2 GB of nothing, which is never read), a line longer than
// 1 MB (a sparse file is one such line), too many values in all.
TEST_F(HostileInputs, DataReaderStopsAtTheGraphsLimits)
{
    auto Rows = [](unsigned n, const char* szRow) {
        std::string s = "ImplicitX\n";
        for (unsigned i = 0; i < n; ++i) s += szRow;
        return s;
    };
    auto Message = [](unsigned nLine) {
        return "ERROR: line " + std::to_string(nLine) +
               " of the ASCII data file\ncaused cAsciiDataFile::ReadFromFile()\nto abort.";
    };
    const std::string sLongRow = std::string(kMaxFileLineBytes - 1, ' ') + "\n";
    // 12800 rows of 1311 numbers: 16.78 million values.
    std::string sManyRow;
    for (int i = 0; i < 1311; ++i) sManyRow += "1 ";
    sManyRow += "\n";
    struct sCase {
        const char* szName;
        std::string sHead;
        off_t nSparseTo;      // 0: the file is the head alone
        unsigned nFailLine;   // 0: the file loads
        std::uint32_t nPoints;
    };
    const sCase aCases[] = {
        {"12800 rows", Rows(kMaxFileRows, "1 , 2\n"), 0, 0, kMaxFileRows},
        {"12801 rows", Rows(kMaxFileRows + 1, "1 , 2\n"), 0, kMaxFileRows + 2, 0},
        {"12801 rows, then 2 GB", Rows(kMaxFileRows + 1, "1 , 2\n"), (off_t)2 << 30, kMaxFileRows + 2, 0},
        {"sparse 2 GB", "", (off_t)2 << 30, 1, 0},
        {"a line of 1 MB", "ImplicitX\n1 2" + sLongRow.substr(3), 0, 0, 1},
        {"a line of 1 MB and a byte", "ImplicitX\n1 2 " + sLongRow.substr(3), 0, 2, 0},
        {"too many values", Rows(kMaxFileRows, sManyRow.c_str()), 0, kMaxFileRows + 1, 0},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        const fs::path p = m_Dir / "data.txt";
        if (c.nSparseTo) {
            if (!MakeSparse(p, c.nSparseTo, c.sHead)) continue;
        } else {
            WriteFileText(p, c.sHead);
        }
        const unsigned nFailLine = c.nFailLine;
        m_Platform.ClearCalls();
        if (nFailLine) m_Platform.AnswerMessageBox(IDOK);
        cAsciiDataFile file;
        cPeakMemory peak;
        unsigned bRead;
        {
            cHangGuard guard(20);
            bRead = file.ReadFromFile(p.c_str());
        }
        EXPECT_LT(peak.GrowthKb(), 50 * 1024);
        if (nFailLine) {
            EXPECT_EQ(bRead, 0u);
            EXPECT_EQ(file.PointCount(), 0u);
            EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{Message(nFailLine)});
        } else {
            EXPECT_EQ(bRead, 1u);
            EXPECT_EQ(file.PointCount(), c.nPoints);
            EXPECT_TRUE(m_Platform.Messages().empty());
        }
        fs::remove(p);
    }
}

}  // namespace
