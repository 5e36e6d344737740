// Every allocation of three user actions made to fail, one at a time: the
// program save, keying on the keypad (with the display painted after each
// key) and the save of the calculator's memory. The executable replaces
// malloc, calloc and realloc with a countdown that refuses the N-th request
// of the main thread; operator new and Qt allocate through them, so the
// standard library's and Qt's failures are reached as well as the retry
// helpers'. Each case runs in a child process, bounded in time: a child
// that dies on a signal (an uncaught exception ends in abort) is a crash.
// A save that reports success must have written the whole file; one that
// fails must leave the earlier file and tell the user.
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
#include <sys/mman.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "support/quiet_platform.h"
#include "calcwin/buttonarray.h"
#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/guarded_qapp.h"
#include "wintk/platform.h"

// ---------------------------------------------------------------------------
// The interposed allocator.

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {

// Shared with the parent, so a child's count comes back.
struct sCountdown {
    std::atomic<long> nLeft;       // requests still to pass before the failure; < 0: off
    std::atomic<long> nCounted;    // requests seen while counting
    std::atomic<int> bCounting;
    pthread_t thread;              // only this thread's requests count
};
sCountdown* g_pCountdown = nullptr;

bool RefuseThis()
{
    sCountdown* p = g_pCountdown;
    if (!p || !pthread_equal(pthread_self(), p->thread)) return false;
    if (p->bCounting.load(std::memory_order_relaxed)) {
        p->nCounted.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    long n = p->nLeft.load(std::memory_order_relaxed);
    if (n < 0) return false;
    p->nLeft.store(n - 1, std::memory_order_relaxed);
    return n == 0;   // one request fails; the ones after it succeed
}

}  // namespace

extern "C" void* malloc(std::size_t n)
{
    if (RefuseThis()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}

extern "C" void* calloc(std::size_t n, std::size_t nSize)
{
    if (RefuseThis()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(n, nSize);
}

extern "C" void* realloc(void* p, std::size_t n)
{
    if (n && RefuseThis()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, n);
}

namespace {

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
void ArmFailure(long nAfter)
{
    g_pCountdown->thread = pthread_self();
    g_pCountdown->nLeft = nAfter;
}
void Disarm()
{
    g_pCountdown->nLeft = -1;
    g_pCountdown->bCounting = 0;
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

// Every box answered without a user: Cancel on the memory box (the
// failure path), OK or No elsewhere. Counts the boxes.
class cAnsweringPlatform : public cQuietPlatform {
public:
    unsigned m_nBoxes = 0;
    int MessageBox(cBaseWindow*, const char*, const char*, unsigned nType) override
    {
        ++m_nBoxes;
        switch (nType & MB_TYPEMASK) {
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_YESNOCANCEL:
        case MB_YESNO: return IDNO;
        default: return IDOK;
        }
    }
};

cAnsweringPlatform* g_pPlatform = nullptr;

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
enum eOutcome { OUT_OK = 0, OUT_PARTIAL = 10, OUT_DAMAGED = 11, OUT_UNTOLD = 12, OUT_UNUSABLE = 13, OUT_UNCAUGHT = 14 };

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
    long nCases = 0, nCrashes = 0, nLibraryCrashes = 0, nHangs = 0, nPartial = 0, nDamaged = 0, nUntold = 0, nUnusable = 0;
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

sTally RunEveryFailure(const sScenario& sc, long nMaxCases)
{
    sTally t;
    // VANTEL_ALLOC_FAULT_ONLY=N runs case N in this process, for a debugger.
    if (const char* szOnly = std::getenv("VANTEL_ALLOC_FAULT_ONLY")) {
        sc.fnPrepare();
        ArmFailure(std::atol(szOnly));
        const unsigned nResult = sc.fnAction();
        Disarm();
        std::printf("case %s: outcome %d\n", szOnly, sc.fnCheck(nResult));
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
                ArmFailure(n);
                const unsigned nResult = sc.fnAction();
                Disarm();
                return sc.fnCheck(nResult);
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

void Report(const char* szScenario, const sTally& t)
{
    std::printf("%-14s %6ld cases: %ld crashes in the program, %ld inside Qt's libraries, %ld hangs, %ld partial files reported written, "
                "%ld earlier files damaged, %ld failures not told, %ld left unusable\n",
                szScenario, t.nCases, t.nCrashes, t.nLibraryCrashes, t.nHangs, t.nPartial, t.nDamaged, t.nUntold, t.nUnusable);
    if (!t.sFirstCrash.empty()) std::printf("%-14s first crash at %s\n", szScenario, t.sFirstCrash.c_str());
    if (!t.sFirstLibraryCrash.empty())
        std::printf("%-14s first crash inside Qt at %s\n", szScenario, t.sFirstLibraryCrash.c_str());
    EXPECT_EQ(t.nCrashes, 0) << szScenario << ": " << t.sFirstCrash;
    EXPECT_EQ(t.nHangs, 0) << szScenario;
    EXPECT_EQ(t.nPartial, 0) << szScenario;
    EXPECT_EQ(t.nDamaged, 0) << szScenario;
    EXPECT_EQ(t.nUntold, 0) << szScenario;
    EXPECT_EQ(t.nUnusable, 0) << szScenario;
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

    fs::path m_Dir;
    cVantel* m_pCalc = nullptr;
};

const char* const g_szEarlier = "the earlier file\n";

TEST_F(AllocFaults, ProgramSave)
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
    const sTally t = RunEveryFailure(sc, MaxCases());
    Report("program save", t);
}

TEST_F(AllocFaults, Keying)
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
    const sTally t = RunEveryFailure(sc, MaxCases());
    Report("keying", t);
}

TEST_F(AllocFaults, MemorySave)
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
    const sTally t = RunEveryFailure(sc, MaxCases());
    Report("memory save", t);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    void* p = mmap(nullptr, sizeof(sCountdown), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return 1;
    g_pCountdown = new (p) sCountdown;
    g_pCountdown->nLeft = -1;
    g_pCountdown->bCounting = 0;
    g_pCountdown->thread = pthread_self();
    ::testing::InitGoogleTest(&argc, argv);
    // The application object the program itself makes, with its catch point.
    std::unique_ptr<QApplication> pApp = NewGuardedQApp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    g_pPlatform = new cAnsweringPlatform;
    SetPlatform(g_pPlatform);
    return RUN_ALL_TESTS();
}
