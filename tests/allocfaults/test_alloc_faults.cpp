// Every allocation of three user actions made to fail, one at a time: the
// program save, keying on the keypad (with the display painted after each
// key) and the save of the calculator's memory. The countdown allocator
// (countdown_allocator.h) stands where the C library's is, under the
// program's own allocator, so operator new, Qt and the standard library
// are refused as well as the retry helpers. Three ways memory runs out:
// one request refused; every request refused from then on; and one request
// refused once the program's memory reserve is spent. Each case runs in a
// child process, bounded in time: a child that dies on a signal (an
// uncaught exception ends in abort) is a crash. A save that reports
// success must have written the whole file; one that fails must leave the
// earlier file and tell the user.
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "answering_platform.h"
#include "countdown_allocator.h"
#include "calcwin/buttonarray.h"
#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/memory_reserve.h"
#include "wintk/platform.h"

namespace {

sCountdown* const g_pCountdown = CountdownState();

namespace fs = std::filesystem;

void StartCounting()
{
    g_pCountdown->nCounted = 0;
    g_pCountdown->thread = pthread_self();
    g_pCountdown->bCounting = 1;
}
long StopCounting()
{
    g_pCountdown->bCounting = 0;
    return g_pCountdown->nCounted;
}
// How memory runs out in a case.
enum eMode { MODE_ONE_REFUSED, MODE_REFUSED_FROM_THEN_ON, MODE_RESERVE_SPENT };

void Disarm()
{
    g_pCountdown->nLeft = -1;
    g_pCountdown->bPersistent = 0;
    g_pCountdown->bCounting = 0;
}

// Takes every block the reserve has (with every request of this thread
// refused, malloc can only be served from it) and keeps them.
void SpendReserve()
{
    // Volatile: the compiler would drop allocations nothing reads.
    static void* volatile s_apHeld[1 << 16];
    std::size_t nHeld = 0;
    g_pCountdown->thread = pthread_self();
    g_pCountdown->bPersistent = 1;
    g_pCountdown->nLeft = 0;
    for (std::size_t n = kReserveLargest; n >= 16; n /= 2)
        while (nHeld < std::size(s_apHeld)) {
            void* p = std::malloc(n);
            if (!p) break;
            s_apHeld[nHeld++] = p;
        }
    Disarm();
    TakeReserveUse();
}

void ArmFailure(long nAfter, eMode eHow)
{
    if (eHow == MODE_RESERVE_SPENT) SpendReserve();
    g_pCountdown->thread = pthread_self();
    g_pCountdown->bPersistent = eHow == MODE_REFUSED_FROM_THEN_ON;
    g_pCountdown->nLeft = nAfter;
}

// What the window system does (making the event records) is no part of
// the program: the countdown stands still meanwhile.
struct sOutsideProgram {
    long nLeft = g_pCountdown->nLeft;
    int bCounting = g_pCountdown->bCounting;
    sOutsideProgram()
    {
        g_pCountdown->nLeft = -1;
        g_pCountdown->bCounting = 0;
    }
    ~sOutsideProgram()
    {
        g_pCountdown->nLeft = nLeft;
        g_pCountdown->bCounting = bCounting;
    }
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& s)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << s;
}

// How a case ended, as the child's exit code tells it.
enum eOutcome {
    OUT_OK = 0, OUT_PARTIAL = 10, OUT_DAMAGED = 11, OUT_UNTOLD = 12, OUT_UNUSABLE = 13, OUT_UNCAUGHT = 14,
    OUT_RESERVE_UNTOLD = 15
};

// Where a child crashed: in the program's own code (or its uncaught
// exception's abort), or inside Qt's libraries (or the font libraries
// under them), which use a null pointer their own failed allocation gave.
constexpr int kCrashInProgram = 70, kCrashInLibraries = 71;

unsigned InLibraries(const void* pc)
{
    Dl_info info{};
    if (!dladdr(pc, &info) || !info.dli_fname) return 0;
    const char* szBase = std::strrchr(info.dli_fname, '/');
    szBase = szBase ? szBase + 1 : info.dli_fname;
    for (const char* szLib : {"libQt6", "libfreetype", "libharfbuzz", "libfontconfig", "libpng", "libglib"})
        if (std::strncmp(szBase, szLib, std::strlen(szLib)) == 0) return 1;
    return 0;
}

unsigned InLibc(const void* pc)
{
    Dl_info info{};
    return dladdr(pc, &info) && info.dli_fname && std::strstr(info.dli_fname, "/libc.so");
}

void OnCrash(int nSignal, siginfo_t*, void* pContext)
{
    int nCode = kCrashInProgram;
    if (nSignal == SIGSEGV || nSignal == SIGBUS) {
        // The innermost frame outside the C library (memcpy and the like
        // run on the caller's behalf) says whose pointer it was.
        const auto* pUc = static_cast<const ucontext_t*>(pContext);
        const void* pc = (const void*)pUc->uc_mcontext.gregs[REG_RIP];
        void* apFrames[32];
        const int nFrames = backtrace(apFrames, 32);
        int i = 0;
        while (i < nFrames && apFrames[i] != pc) ++i;   // skip the handler's own frames
        if (i == nFrames) i = 0;
        while (i < nFrames && InLibc(apFrames[i])) ++i;
        if (i < nFrames && InLibraries(apFrames[i])) nCode = kCrashInLibraries;
    }
    _exit(nCode);
}

// A child never returns into the test runner: an exception that leaves the
// action is an uncaught one, which would have ended the program.
[[noreturn]] void RunChild(const std::function<int()>& fn)
{
    if (!std::getenv("VANTEL_ALLOC_FAULT_VERBOSE")) {
        // Below stdio, so the child allocates as a case run alone does.
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
    }
    void* apWarm[2];
    backtrace(apWarm, 2);   // loads the unwinder now, not in the handler
    struct sigaction sa {};
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int nSig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) sigaction(nSig, &sa, nullptr);
    int nOutcome = OUT_UNCAUGHT;
    try {
        nOutcome = fn();
    } catch (...) {
        g_pCountdown->nLeft = -1;
        g_pCountdown->bCounting = 0;
    }
    _exit(nOutcome);
}

struct sTally {
    long nCases = 0, nCrashes = 0, nLibraryCrashes = 0, nHangs = 0, nPartial = 0, nDamaged = 0, nUntold = 0, nUnusable = 0,
         nReserveUntold = 0;
    std::string sFirstCrash, sFirstLibraryCrash;
};

// A case: fnPrepare, then fnAction with the N-th allocation refused, then
// fnCheck of the action's result (an eOutcome), for every N the action
// makes (counted in a child first). Cases beyond nMaxCases are sampled
// evenly. Each child has 20 s.
struct sScenario {
    std::function<void()> fnPrepare;
    std::function<unsigned()> fnAction;
    std::function<int(unsigned)> fnCheck;
};

// The scenario's own check; where the reserve served the refused requests
// the next event the program gets must have told the user so.
int CheckCase(const sScenario& sc, eMode eHow, unsigned nNotices, unsigned nResult)
{
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
    QApplication::processEvents();
    const int nOutcome = sc.fnCheck(nResult);
    if (nOutcome != OUT_OK || eHow == MODE_RESERVE_SPENT) return nOutcome;
    return g_pPlatform->m_nReserveNotices > nNotices ? (int)OUT_OK : (int)OUT_RESERVE_UNTOLD;
}

sTally RunEveryFailure(const sScenario& sc, eMode eHow, long nMaxCases)
{
    sTally t;
    // VANTEL_ALLOC_FAULT_ONLY=N runs case N in this process, for a debugger.
    if (const char* szOnly = std::getenv("VANTEL_ALLOC_FAULT_ONLY")) {
        sc.fnPrepare();
        const unsigned nNotices = g_pPlatform->m_nReserveNotices;
        ArmFailure(std::atol(szOnly), eHow);
        const unsigned nResult = sc.fnAction();
        Disarm();
        std::printf("case %s: outcome %d\n", szOnly, CheckCase(sc, eHow, nNotices, nResult));
        return t;
    }
    pid_t pid = fork();
    if (pid == 0)
        RunChild([&] {
            sc.fnPrepare();
            StartCounting();
            sc.fnAction();
            StopCounting();
            return 0;
        });
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    const long nTotal = g_pCountdown->nCounted;
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the action fails without any failure";
    EXPECT_GT(nTotal, 0) << "the action allocated nothing: the allocator is not interposed";
    const long nStep = nTotal > nMaxCases ? (nTotal + nMaxCases - 1) / nMaxCases : 1;
    for (long n = 0; n < nTotal; n += nStep) {
        ++t.nCases;
        pid = fork();
        if (pid == 0)
            RunChild([&] {
                alarm(20);
                sc.fnPrepare();
                const unsigned nNotices = g_pPlatform->m_nReserveNotices;
                ArmFailure(n, eHow);
                const unsigned nResult = sc.fnAction();
                Disarm();
                return CheckCase(sc, eHow, nNotices, nResult);
            });
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(25);
        int nRes = 0;
        while ((nRes = waitpid(pid, &nStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < tEnd)
            usleep(1000);
        if (nRes == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &nStatus, 0);
            ++t.nHangs;
            continue;
        }
        if (WIFSIGNALED(nStatus)) {
            if (WTERMSIG(nStatus) == SIGALRM) {
                ++t.nHangs;
                continue;
            }
            if (!t.nCrashes) t.sFirstCrash = "allocation " + std::to_string(n) + ", signal " + std::to_string(WTERMSIG(nStatus));
            ++t.nCrashes;
            continue;
        }
        switch (WEXITSTATUS(nStatus)) {
        case OUT_OK: break;
        case OUT_PARTIAL: ++t.nPartial; break;
        case OUT_DAMAGED: ++t.nDamaged; break;
        case OUT_UNTOLD: ++t.nUntold; break;
        case OUT_UNUSABLE: ++t.nUnusable; break;
        case OUT_RESERVE_UNTOLD: ++t.nReserveUntold; break;
        case kCrashInLibraries:
            if (t.sFirstLibraryCrash.empty()) t.sFirstLibraryCrash = "allocation " + std::to_string(n);
            ++t.nLibraryCrashes;
            break;
        case kCrashInProgram:
        case OUT_UNCAUGHT:
        default:   // an uncaught exception, or an exit Qt or the runtime chose
            if (!t.nCrashes) t.sFirstCrash = "allocation " + std::to_string(n) + ", exit " + std::to_string(WEXITSTATUS(nStatus));
            ++t.nCrashes;
            break;
        }
    }
    return t;
}

const char* NameOf(eMode eHow)
{
    switch (eHow) {
    case MODE_ONE_REFUSED: return "one refused";
    case MODE_REFUSED_FROM_THEN_ON: return "all refused";
    default: return "reserve spent";
    }
}

void Report(const char* szScenario, eMode eHow, const sTally& t)
{
    std::printf("%-12s %-13s %5ld cases: %ld crashes in the program, %ld inside Qt's libraries, %ld hangs, "
                "%ld partial files reported written, %ld earlier files damaged, %ld failures not told, "
                "%ld left unusable, %ld reserve use not told\n",
                szScenario, NameOf(eHow), t.nCases, t.nCrashes, t.nLibraryCrashes, t.nHangs, t.nPartial, t.nDamaged,
                t.nUntold, t.nUnusable, t.nReserveUntold);
    if (!t.sFirstCrash.empty()) std::printf("%-12s first crash at %s\n", szScenario, t.sFirstCrash.c_str());
    if (!t.sFirstLibraryCrash.empty())
        std::printf("%-12s first crash inside Qt at %s\n", szScenario, t.sFirstLibraryCrash.c_str());
    EXPECT_EQ(t.nCrashes, 0) << szScenario << ": " << t.sFirstCrash;
    // Qt's drawing and text code uses its own refused allocations without a
    // check; only the reserve keeps it running, so once that is spent such
    // crashes are counted, not failed on.
    if (eHow != MODE_RESERVE_SPENT) {
        EXPECT_EQ(t.nLibraryCrashes, 0) << szScenario << ": " << t.sFirstLibraryCrash;
    }
    EXPECT_EQ(t.nHangs, 0) << szScenario;
    EXPECT_EQ(t.nPartial, 0) << szScenario;
    EXPECT_EQ(t.nDamaged, 0) << szScenario;
    EXPECT_EQ(t.nUntold, 0) << szScenario;
    EXPECT_EQ(t.nUnusable, 0) << szScenario;
    EXPECT_EQ(t.nReserveUntold, 0) << szScenario;
}

// Every case runs (some 5000, 20 s); VANTEL_ALLOC_FAULT_CASES=N samples N
// per scenario evenly for a quick look.
long MaxCases()
{
    const char* sz = std::getenv("VANTEL_ALLOC_FAULT_CASES");
    long n = sz ? std::atol(sz) : 0;
    return n > 0 ? n : LONG_MAX;
}

class AllocFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() / ("vantel_alloc_" + std::to_string(getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "state");
        setenv("XDG_STATE_HOME", (m_Dir / "state").c_str(), 1);
        ResetQuit();
        m_pCalc = new cVantel;
        ASSERT_EQ(m_pCalc->Create(), 1u);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pCalc->m_bModified = 0;
        m_pCalc->m_bKeepMemory = 0;
        m_pCalc->Destroy();
        delete m_pCalc;
        QApplication::processEvents();
        ResetQuit();
        fs::remove_all(m_Dir);
    }
    void ClickKey(unsigned nKey)
    {
        const sRect* pRc = m_pCalc->m_pKeypad->KeyRectOf(nKey);
        if (!pRc) return;
        QWidget* p = m_pCalc->m_pKeypad->m_hWnd;
        const QPointF pt((pRc->left + pRc->right) / 2, (pRc->top + pRc->bottom) / 2);
        std::unique_ptr<QMouseEvent> pPress, pRelease;
        {
            sOutsideProgram outside;
            pPress = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, pt, p->mapToGlobal(pt), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier);
            pRelease = std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, pt, p->mapToGlobal(pt),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        }
        QApplication::sendEvent(p, pPress.get());
        QApplication::sendEvent(p, pRelease.get());
        // The display and the keypad paint as after a real click.
        QApplication::processEvents();
    }

    void TypeShortcut(int nQtKey, Qt::KeyboardModifiers mods)
    {
        QWidget* p = m_pCalc->m_hWnd;
        std::unique_ptr<QKeyEvent> pPress, pRelease;
        {
            sOutsideProgram outside;
            pPress = std::make_unique<QKeyEvent>(QEvent::KeyPress, nQtKey, mods);
            pRelease = std::make_unique<QKeyEvent>(QEvent::KeyRelease, nQtKey, mods);
        }
        QApplication::sendEvent(p, pPress.get());
        QApplication::sendEvent(p, pRelease.get());
        QApplication::processEvents();
    }

    void ProgramSave(eMode eHow);
    void Keying(eMode eHow);
    void MemorySave(eMode eHow);

    fs::path m_Dir;
    cVantel* m_pCalc = nullptr;
};

const char* const g_szEarlier = "the earlier file\n";

void AllocFaults::ProgramSave(eMode eHow)
{
    const fs::path file = m_Dir / "prog.txt";
    std::string sProgram;
    for (int i = 0; i < 40; ++i) sProgram += "STO " + std::to_string(i % 10) + " ; register " + std::to_string(i) + "\n";
    sProgram += "LBL 1\nGTO 1\n";
    WriteAll(file, sProgram);
    ASSERT_EQ(m_pCalc->LoadProgram(file.c_str()), 1u);
    std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", file.c_str());
    m_pCalc->m_bModified = 1;

    unsigned nBoxes = 0;
    const sScenario sc{[&] {
                           WriteAll(file, g_szEarlier);
                           nBoxes = g_pPlatform->m_nBoxes;
                       },
                       // File > Save by its shortcut, as the user saves.
                       [&] {
                           TypeShortcut(Qt::Key_S, Qt::ControlModifier);
                           return m_pCalc->m_bModified ? 0u : 1u;
                       },
                       [&](unsigned bSaved) {
                           const std::string sNow = ReadAll(file);
                           if (bSaved) return sNow == sProgram ? (int)OUT_OK : (int)OUT_PARTIAL;
                           if (sNow != g_szEarlier) return (int)OUT_DAMAGED;
                           return g_pPlatform->m_nBoxes > nBoxes ? (int)OUT_OK : (int)OUT_UNTOLD;
                       }};
    const sTally t = RunEveryFailure(sc, eHow, MaxCases());
    Report("program save", eHow, t);
}

void AllocFaults::Keying(eMode eHow)
{
    // Numbers, arithmetic, a register store and recall, a prefixed function.
    static const unsigned s_anKeys[] = {24, 25, 11, 26, 19, 8, 26, 16, 23, 9, 26, 4, 16, 27, 12, 30, 14};
    const sScenario sc{[] {},
                       [&] {
                           for (unsigned nKey : s_anKeys) ClickKey(nKey);
                           return 1u;
                       },
                       [&](unsigned) {
                           // Still a calculator: 2 ENTER 3 + gives 5.
                           for (unsigned nKey : {14u, 25u, 11u, 26u, 19u}) ClickKey(nKey);
                           return m_pCalc->m_dX == 5.0 ? (int)OUT_OK : (int)OUT_UNUSABLE;
                       }};
    const sTally t = RunEveryFailure(sc, eHow, MaxCases());
    Report("keying", eHow, t);
}

void AllocFaults::MemorySave(eMode eHow)
{
    m_pCalc->m_bKeepMemory = 1;
    m_pCalc->m_dX = 2.5;
    const fs::path file = m_Dir / "state" / "vantel" / "memory.txt";
    ASSERT_EQ(m_pCalc->SaveMemory(), 1u);
    const std::string sMemory = ReadAll(file);
    ASSERT_NE(sMemory, "<missing>");

    unsigned nBoxes = 0;
    const sScenario sc{[&] {
                           WriteAll(file, g_szEarlier);
                           nBoxes = g_pPlatform->m_nBoxes;
                       },
                       [&] { return m_pCalc->SaveMemory(); },
                       [&](unsigned bSaved) {
                           const std::string sNow = ReadAll(file);
                           if (bSaved) return sNow == sMemory ? (int)OUT_OK : (int)OUT_PARTIAL;
                           if (sNow != g_szEarlier) return (int)OUT_DAMAGED;
                           return g_pPlatform->m_nBoxes > nBoxes ? (int)OUT_OK : (int)OUT_UNTOLD;
                       }};
    const sTally t = RunEveryFailure(sc, eHow, MaxCases());
    Report("memory save", eHow, t);
}

TEST_F(AllocFaults, ProgramSaveOneRequestRefused) { ProgramSave(MODE_ONE_REFUSED); }
TEST_F(AllocFaults, ProgramSaveEveryRequestRefused) { ProgramSave(MODE_REFUSED_FROM_THEN_ON); }
TEST_F(AllocFaults, ProgramSaveReserveSpent) { ProgramSave(MODE_RESERVE_SPENT); }
TEST_F(AllocFaults, KeyingOneRequestRefused) { Keying(MODE_ONE_REFUSED); }
TEST_F(AllocFaults, KeyingEveryRequestRefused) { Keying(MODE_REFUSED_FROM_THEN_ON); }
TEST_F(AllocFaults, KeyingReserveSpent) { Keying(MODE_RESERVE_SPENT); }
TEST_F(AllocFaults, MemorySaveOneRequestRefused) { MemorySave(MODE_ONE_REFUSED); }
TEST_F(AllocFaults, MemorySaveEveryRequestRefused) { MemorySave(MODE_REFUSED_FROM_THEN_ON); }
TEST_F(AllocFaults, MemorySaveReserveSpent) { MemorySave(MODE_RESERVE_SPENT); }

}  // namespace
