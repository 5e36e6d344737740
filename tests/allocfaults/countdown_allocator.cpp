/*
 * Stands in for malloc, calloc and realloc: each asks Refuse first, then either fails with ENOMEM
 * or passes the request to the C library. Refuse works from one shared sCountdown, which test code
 * reaches through CountdownState and changes while the program runs.
 */
#include "countdown_allocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

// Called by these names because malloc here would lead back to the replacement below.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {

sCountdown* NewState()
{
    void* p = mmap(nullptr, sizeof(sCountdown), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* pState = new (p) sCountdown;
    pState->nLeft = -1;
    pState->bPersistent = 0;
    pState->bAllThreads = 0;
    pState->nCounted = 0;
    pState->bCounting = 0;
    pState->thread = pthread_self();
    // Preloaded into the real program: VANTEL_COUNTDOWN=N refuses the N-th
    // request of the main thread, VANTEL_COUNTDOWN_ALL=1 every one from then on.
    if (const char* sz = std::getenv("VANTEL_COUNTDOWN")) {
        pState->nLeft = std::atol(sz);
        const char* szAll = std::getenv("VANTEL_COUNTDOWN_ALL");
        pState->bPersistent = szAll && *szAll == '1';
    }
    return pState;
}

sCountdown* const g_pState = NewState();

// With nLeft at 2, two requests pass and the third is refused. A single refusal then sets -1,
// which is off; the persistent mode leaves 0, so later requests fail too. Counting takes
// precedence and refuses nothing.
bool Refuse()
{
    sCountdown* p = g_pState;
    // Null until NewState has run, so requests made earlier pass.
    if (!p) return false;
    if (!p->bAllThreads.load(std::memory_order_relaxed) && !pthread_equal(pthread_self(), p->thread)) return false;
    if (p->bCounting.load(std::memory_order_relaxed)) {
        p->nCounted.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const long n = p->nLeft.load(std::memory_order_relaxed);
    if (n < 0) return false;
    if (n > 0) {
        p->nLeft.store(n - 1, std::memory_order_relaxed);
        return false;
    }
    if (!p->bPersistent.load(std::memory_order_relaxed)) p->nLeft.store(-1, std::memory_order_relaxed);
    return true;
}

}  // namespace

extern "C" {

sCountdown* CountdownState() { return g_pState; }

void* malloc(std::size_t n)
{
    if (Refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t nSize)
{
    if (Refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(n, nSize);
}

void* realloc(void* p, std::size_t n)
{
    // A size of 0 is neither counted nor refused. After a refusal the old block stays valid.
    if (n && Refuse()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, n);
}

}  // extern "C"
