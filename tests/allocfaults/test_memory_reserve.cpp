// The memory reserve behind the process's allocator: what the system
// refuses (the countdown allocator refusing, or a real address-space
// limit) is served from it, its blocks behave as malloc's, it runs dry and
// fills again, many threads share it, and the user is told once. Each case
// runs in a child, so the reserve and its notice start fresh.
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <QApplication>
#include <QThread>

#include "answering_platform.h"
#include "countdown_allocator.h"
#include "wintk/memory_reserve.h"

namespace {

sCountdown* const g_pState = CountdownState();

void RefuseFromNow(bool bAllThreads = false)
{
    g_pState->thread = pthread_self();
    g_pState->bAllThreads = bAllThreads;
    g_pState->bPersistent = 1;
    g_pState->nLeft = 0;
}

void RefuseNothing()
{
    g_pState->nLeft = -1;
    g_pState->bPersistent = 0;
    g_pState->bAllThreads = 0;
}

// The body runs in a child; its gtest failures are printed there and come
// back as the exit code.
template <class F>
void InChild(F&& fnBody)
{
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        fnBody();
        RefuseNothing();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus)) << "the child died on signal " << (WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0);
    EXPECT_EQ(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, 0);
}

// Keeps the compiler from dropping an allocation nothing reads.
void* volatile g_pSink;

TEST(MemoryReserve, ServesWhatTheSystemRefusesAsMallocWould)
{
    ASSERT_EQ(ReserveActive(), 1u);
    InChild([] {
        TakeReserveUse();
        const std::size_t nBefore = ReserveBytesInUse();
        RefuseFromNow();
        auto* pb = static_cast<unsigned char*>(std::malloc(100));
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pb) % 16, 0u) << "malloc's alignment";
        EXPECT_GE(malloc_usable_size(pb), 100u);
        for (int i = 0; i < 100; ++i) pb[i] = (unsigned char)i;
        // Grown past its block: moved, the bytes kept; shrunk: stays.
        pb = static_cast<unsigned char*>(std::realloc(pb, 5000));
        ASSERT_NE(pb, nullptr);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(pb[i], (unsigned char)i) << i;
        EXPECT_EQ(std::realloc(pb, 3000), pb);
        std::memset(pb, 0xA5, 5000);
        g_pSink = pb;
        std::free(g_pSink);
        // The same block comes back for calloc, zeroed.
        auto* pz = static_cast<unsigned char*>(std::calloc(625, 8));
        ASSERT_EQ(pz, pb);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(pz[i], 0) << i;
        std::free(pz);
        // Larger requests stay refused, as the system said.
        errno = 0;
        EXPECT_EQ(std::malloc(kReserveLargest + 1), nullptr);
        EXPECT_EQ(errno, ENOMEM);
        EXPECT_THROW(g_pSink = new char[kReserveLargest * 2], std::bad_alloc);
        char* pNew = new char[64];
        g_pSink = pNew;
        delete[] pNew;
        RefuseNothing();
        EXPECT_EQ(ReserveBytesInUse(), nBefore);
        EXPECT_EQ(TakeReserveUse(), 5u);   // malloc, realloc's move, calloc, the exception, new
        EXPECT_EQ(TakeReserveUse(), 0u);
    });
}

TEST(MemoryReserve, RefusedReallocMovesTheSystemBlockIntoTheReserve)
{
    InChild([] {
        auto* pb = static_cast<unsigned char*>(std::malloc(64));
        ASSERT_NE(pb, nullptr);
        for (int i = 0; i < 64; ++i) pb[i] = (unsigned char)(200 - i);
        RefuseFromNow();
        auto* pMoved = static_cast<unsigned char*>(std::realloc(pb, 70000));
        RefuseNothing();
        ASSERT_NE(pMoved, nullptr);
        EXPECT_GE(ReserveBytesInUse(), 70000u);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(pMoved[i], (unsigned char)(200 - i)) << i;
        std::free(pMoved);
        EXPECT_EQ(ReserveBytesInUse(), 0u);
    });
}

TEST(MemoryReserve, RunsDryAndFillsAgain)
{
    InChild([] {
        std::vector<void*> apHeld;
        apHeld.reserve(64);
        for (int nRound = 0; nRound < 2; ++nRound) {
            RefuseFromNow();
            void* p;
            while ((p = std::malloc(kReserveLargest))) apHeld.push_back(p);
            RefuseNothing();
            // Every largest block and its header fit the reserve once.
            EXPECT_EQ(apHeld.size(), kReserveBytes / (kReserveLargest + 16)) << "round " << nRound;
            for (void* pHeld : apHeld) std::free(pHeld);
            apHeld.clear();
            EXPECT_EQ(ReserveBytesInUse(), 0u);
        }
        // What is left after the largest blocks still serves small ones.
        RefuseFromNow();
        for (std::size_t i = 0; i < kReserveBytes / (kReserveLargest + 16); ++i) apHeld.push_back(std::malloc(kReserveLargest));
        void* pSmall = std::malloc(1000);
        RefuseNothing();
        EXPECT_NE(pSmall, nullptr);
        std::free(pSmall);
        for (void* pHeld : apHeld) std::free(pHeld);
    });
}

TEST(MemoryReserve, ThreadsShareItWithoutMixingBlocks)
{
    InChild([] {
        std::atomic<int> nBad{0};
        RefuseFromNow(true);
        {
            std::vector<std::thread> aThreads;
            for (int t = 0; t < 4; ++t)
                aThreads.emplace_back([t, &nBad] {
                    std::minstd_rand rng(t + 1);
                    void* apLive[32] = {};
                    std::size_t anSize[32] = {};
                    for (int i = 0; i < 20000; ++i) {
                        const int k = (int)(rng() % 32);
                        if (apLive[k]) {
                            const auto* pb = static_cast<const unsigned char*>(apLive[k]);
                            for (std::size_t j = 0; j < anSize[k]; ++j)
                                if (pb[j] != (unsigned char)(t * 32 + k)) ++nBad;
                            std::free(apLive[k]);
                        }
                        anSize[k] = 1 + rng() % 6000;
                        apLive[k] = std::malloc(anSize[k]);
                        if (!apLive[k]) continue;
                        std::memset(apLive[k], t * 32 + k, anSize[k]);
                    }
                    for (void* p : apLive) std::free(p);
                });
            for (std::thread& th : aThreads) th.join();
        }
        RefuseNothing();
        EXPECT_EQ(nBad.load(), 0);
        EXPECT_GT(TakeReserveUse(), 80000u);
    });
}

// A fork while another thread is inside the reserve leaves the child a
// reserve it can use, as the C library's allocator does for its own locks.
TEST(MemoryReserve, AForkWhileAThreadUsesItLeavesTheChildAUsableReserve)
{
    InChild([] {
        std::atomic<bool> bStop{false};
        RefuseFromNow(true);
        std::thread th([&bStop] {
            while (!bStop.load(std::memory_order_relaxed)) {
                void* p = std::malloc(64);
                g_pSink = p;
                std::free(p);
            }
        });
        unsigned nHung = 0;
        for (int i = 0; i < 300 && !nHung; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(2);
                void* p = std::malloc(64);
                g_pSink = p;
                std::free(p);
                _exit(p ? 0 : 1);
            }
            int nStatus = 0;
            waitpid(pid, &nStatus, 0);
            if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) ++nHung;
        }
        bStop = true;
        th.join();
        RefuseNothing();
        EXPECT_EQ(nHung, 0u) << "a child could not allocate after the fork";
    });
}

TEST(MemoryReserve, ServesUnderARealAddressSpaceLimit)
{
    InChild([] {
        // The process's size now, from the kernel, plus a little.
        std::FILE* pf = std::fopen("/proc/self/statm", "r");
        ASSERT_NE(pf, nullptr);
        unsigned long nPages = 0;
        ASSERT_EQ(std::fscanf(pf, "%lu", &nPages), 1);
        std::fclose(pf);
        const rlim_t nLimit = nPages * sysconf(_SC_PAGESIZE) + (96u << 20);
        const rlimit lim{nLimit, nLimit};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &lim), 0);
        TakeReserveUse();
        // Blocks that the system maps one by one, until nothing is left.
        unsigned long nBlocks = 0;
        for (;;) {
            void* p = std::malloc(200000);
            if (!p) break;
            g_pSink = p;
            ++nBlocks;
        }
        const unsigned long nServed = TakeReserveUse();
        EXPECT_GT(nBlocks, 0u);
        EXPECT_EQ(nServed, kReserveBytes / (256u * 1024 + 16)) << "the reserve's 256 KB blocks";
    });
}

// The notice comes with the next event after the reserve served, once; a
// second use within the minute is not told again.
TEST(MemoryReserve, TheNextEventTellsTheUserOnce)
{
    InChild([] {
        TakeReserveUse();
        const unsigned nBoxes = g_pPlatform->m_nBoxes;
        const unsigned nNotices = g_pPlatform->m_nReserveNotices;
        RefuseFromNow();
        g_pSink = std::malloc(300);
        RefuseNothing();
        std::free(g_pSink);
        EXPECT_EQ(g_pPlatform->m_nReserveNotices, nNotices) << "told before any event";
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        QApplication::processEvents();
        EXPECT_EQ(g_pPlatform->m_nReserveNotices, nNotices + 1);
        RefuseFromNow();
        g_pSink = std::malloc(300);
        RefuseNothing();
        std::free(g_pSink);
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        QApplication::processEvents();
        EXPECT_EQ(g_pPlatform->m_nReserveNotices, nNotices + 1);
        EXPECT_EQ(g_pPlatform->m_nBoxes, nBoxes) << "no other box";
    });
}

// Events of other threads' event loops pass the application's notify
// too; the notice (a box) is the GUI thread's, at its next event.
TEST(MemoryReserve, OnlyTheGuiThreadTellsTheUser)
{
    InChild([] {
        TakeReserveUse();
        const unsigned nNotices = g_pPlatform->m_nReserveNotices;
        QThread worker;
        QObject receiver;
        receiver.moveToThread(&worker);
        worker.start();
        RefuseFromNow();
        g_pSink = std::malloc(300);
        RefuseNothing();
        std::free(g_pSink);
        QMetaObject::invokeMethod(&receiver, [] {}, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        EXPECT_EQ(g_pPlatform->m_nReserveNotices, nNotices) << "told from the worker thread";
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        QApplication::processEvents();
        EXPECT_EQ(g_pPlatform->m_nReserveNotices, nNotices + 1);
    });
}

// A reserve block freed twice ends the process with a message, as the C
// library does, instead of handing the block out twice later.
TEST(MemoryReserve, ABlockFreedTwiceEndsTheProcess)
{
    EXPECT_DEATH(
        {
            RefuseFromNow();
            void* p = std::malloc(40);
            RefuseNothing();
            g_pSink = p;
            std::free(p);
            std::free(g_pSink);
        },
        "double free of a memory reserve block");
}

// A failure in another thread's event ends that event's work; its message
// goes to the terminal, as a box from there would take the GUI's widgets
// from the wrong thread.
TEST(MemoryReserve, AFailureInAWorkerThreadsEventShowsNoBox)
{
    InChild([] {
        const unsigned nBoxes = g_pPlatform->m_nBoxes;
        QThread worker;
        QObject receiver;
        receiver.moveToThread(&worker);
        worker.start();
        QMetaObject::invokeMethod(&receiver, [] { throw std::bad_alloc(); }, Qt::BlockingQueuedConnection);
        bool bRan = false;
        QMetaObject::invokeMethod(&receiver, [&bRan] { bRan = true; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        EXPECT_TRUE(bRan) << "the worker's loop went on";
        EXPECT_EQ(g_pPlatform->m_nBoxes, nBoxes) << "a box from the worker thread";
    });
}

}  // namespace
