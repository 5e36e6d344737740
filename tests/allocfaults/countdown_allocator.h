// A malloc, calloc and realloc that refuse requests on command: a shared
// library the fault tests link first, so the program's allocator wrapper
// finds it as the next allocator, where the C library's would be. Its
// state lives in a shared mapping, so a forked child's counts come back.
// Preloaded into the real program (LD_PRELOAD), VANTEL_COUNTDOWN=N refuses
// the N-th request of the main thread; VANTEL_COUNTDOWN_ALL=1 also every
// request after it.
#pragma once
#include <atomic>
#include <pthread.h>

struct sCountdown {
    std::atomic<long> nLeft;        // requests still to pass before refusing; < 0: off
    std::atomic<int> bPersistent;   // 1: every request from then on is refused
    std::atomic<int> bAllThreads;   // 1: every thread's requests count, else only thread's
    std::atomic<long> nCounted;     // requests seen while counting
    std::atomic<int> bCounting;
    pthread_t thread;
};

extern "C" sCountdown* CountdownState();
