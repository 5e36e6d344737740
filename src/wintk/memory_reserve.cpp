// The allocator wrapper behind memory_reserve.h. Every request goes to the
// next allocator in the process (the C library's, or one the user preloads);
// only a refused one is served from the reserve. Blocks of the reserve carry
// a header with their size class and are kept on one free list per class;
// free, realloc and malloc_usable_size tell them apart by address.
#include "wintk/memory_reserve.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VANTEL_WRAP_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VANTEL_WRAP_ALLOCATOR 0
#endif
#endif
#ifndef VANTEL_WRAP_ALLOCATOR
#define VANTEL_WRAP_ALLOCATOR 1
#endif

#if VANTEL_WRAP_ALLOCATOR

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {

typedef void* (*tMalloc)(std::size_t);
typedef void* (*tCalloc)(std::size_t, std::size_t);
typedef void* (*tRealloc)(void*, std::size_t);
typedef void (*tFree)(void*);
typedef std::size_t (*tUsableSize)(void*);

std::atomic<tMalloc> s_pfnMalloc{nullptr};
std::atomic<tCalloc> s_pfnCalloc{nullptr};
std::atomic<tRealloc> s_pfnRealloc{nullptr};
std::atomic<tFree> s_pfnFree{nullptr};
std::atomic<tUsableSize> s_pfnUsableSize{nullptr};

// Looking the next allocator up may itself allocate (dlsym's error state);
// those few requests are served from a static area that is never given back.
constexpr std::size_t kBootBytes = 64u << 10;
alignas(16) unsigned char s_abBoot[kBootBytes];
std::atomic<std::size_t> s_nBootUsed{0};
enum { RESOLVE_NOT = 0, RESOLVE_BUSY = 1, RESOLVE_DONE = 2 };
std::atomic<int> s_nResolve{RESOLVE_NOT};

// A block's header, 16 bytes so the body keeps malloc's alignment.
struct sHeader {
    std::size_t nUsable;
    std::size_t nClass;
};
constexpr std::size_t kHeader = sizeof(sHeader);
static_assert(kHeader == 16, "malloc's alignment");

// Classes of 16 bytes to kReserveLargest, doubling.
constexpr unsigned ClassCount()
{
    unsigned n = 1;
    while ((std::size_t(16) << (n - 1)) < kReserveLargest) ++n;
    return n;
}
constexpr unsigned kClasses = ClassCount();
static_assert((std::size_t(16) << (kClasses - 1)) == kReserveLargest, "the largest class");
// Marks the class of a block on a free list.
constexpr std::size_t kFreeMark = ~(~std::size_t(0) >> 1);

unsigned char* s_pReserve = nullptr;   // kReserveBytes, mapped once
std::size_t s_nReserveTop = 0;         // bytes handed out as fresh blocks
void* s_apFree[kClasses] = {};         // free blocks by class (link in the body)
pthread_mutex_t s_Lock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<std::size_t> s_nInUse{0};
std::atomic<unsigned long> s_nServed{0};

// One compare: below the base wraps round to far above n.
bool Within(const void* p, const void* pBase, std::size_t n)
{
    return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(pBase) < n;
}

bool InBoot(const void* p) { return Within(p, s_abBoot, kBootBytes); }

bool InReserve(const void* p) { return s_pReserve && Within(p, s_pReserve, kReserveBytes); }

sHeader* HeaderOf(void* p) { return reinterpret_cast<sHeader*>(static_cast<unsigned char*>(p) - kHeader); }

void* BootAlloc(std::size_t n)
{
    if (n > kBootBytes) return nullptr;   // before the rounding can wrap
    const std::size_t nBlock = kHeader + ((n + 15) & ~std::size_t(15));
    std::size_t nAt = s_nBootUsed.fetch_add(nBlock);
    if (nAt + nBlock > kBootBytes) return nullptr;
    auto* pHeader = reinterpret_cast<sHeader*>(s_abBoot + nAt);
    pHeader->nUsable = nBlock - kHeader;
    pHeader->nClass = kClasses;   // none: never reused
    return s_abBoot + nAt + kHeader;
}

// A fork copies the lock as it is: held by a thread the child has not.
// Held across the fork, it is free on both sides after it.
void LockForFork() { pthread_mutex_lock(&s_Lock); }
void UnlockAfterFork() { pthread_mutex_unlock(&s_Lock); }

void Resolve()
{
    int nExpected = RESOLVE_NOT;
    if (!s_nResolve.compare_exchange_strong(nExpected, RESOLVE_BUSY)) return;
    auto* pfnMalloc = reinterpret_cast<tMalloc>(dlsym(RTLD_NEXT, "malloc"));
    auto* pfnCalloc = reinterpret_cast<tCalloc>(dlsym(RTLD_NEXT, "calloc"));
    auto* pfnRealloc = reinterpret_cast<tRealloc>(dlsym(RTLD_NEXT, "realloc"));
    auto* pfnFree = reinterpret_cast<tFree>(dlsym(RTLD_NEXT, "free"));
    if (!pfnMalloc || !pfnCalloc || !pfnRealloc || !pfnFree) {
        // Not found as a whole: the C library's own, all four together.
        pfnMalloc = __libc_malloc;
        pfnCalloc = __libc_calloc;
        pfnRealloc = __libc_realloc;
        pfnFree = __libc_free;
    }
    s_pfnMalloc = pfnMalloc;
    s_pfnCalloc = pfnCalloc;
    s_pfnRealloc = pfnRealloc;
    s_pfnFree = pfnFree;
    s_pfnUsableSize = reinterpret_cast<tUsableSize>(dlsym(RTLD_NEXT, "malloc_usable_size"));
    // Mapped now, while memory is plentiful; an unmapped reserve only
    // means requests are refused as before. The pages cost nothing until
    // the reserve serves from them.
    void* p = mmap(nullptr, kReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED && pthread_atfork(LockForFork, UnlockAfterFork, UnlockAfterFork) == 0)
        s_pReserve = static_cast<unsigned char*>(p);
    else if (p != MAP_FAILED)
        munmap(p, kReserveBytes);
    s_nResolve = RESOLVE_DONE;
}

// 1 when the next allocator is there to call; 0 while it is looked up.
__attribute__((noinline)) bool ResolveNow()
{
    Resolve();
    return s_nResolve.load(std::memory_order_acquire) == RESOLVE_DONE;
}
inline bool Ready()
{
    return __builtin_expect(s_nResolve.load(std::memory_order_acquire) == RESOLVE_DONE, 1) || ResolveNow();
}

unsigned ClassFor(std::size_t n)
{
    unsigned k = 0;
    while ((std::size_t(16) << k) < n) ++k;
    return k;
}

// Takes the first free block of class k, or null. Called locked.
void* PopFree(unsigned k)
{
    void* pBody = s_apFree[k];
    if (pBody) {
        std::memcpy(&s_apFree[k], pBody, sizeof(void*));
        HeaderOf(pBody)->nClass &= ~kFreeMark;
    }
    return pBody;
}

// A fresh block of class k from the untouched part, or null. Called locked.
void* CarveFresh(unsigned k)
{
    const std::size_t nBlock = kHeader + (std::size_t(16) << k);
    if (kReserveBytes - s_nReserveTop < nBlock) return nullptr;
    void* pBody = s_pReserve + s_nReserveTop + kHeader;
    sHeader* pHeader = HeaderOf(pBody);
    pHeader->nUsable = nBlock - kHeader;
    pHeader->nClass = k;
    s_nReserveTop += nBlock;
    return pBody;
}

// A block of the reserve for n bytes, or null when the reserve has none:
// a free one of the class, a fresh one, or a free one of a larger class.
void* ReserveAlloc(std::size_t n)
{
    if (!s_pReserve || n > kReserveLargest) return nullptr;
    const unsigned nClass = ClassFor(n ? n : 1);
    pthread_mutex_lock(&s_Lock);
    void* pBody = PopFree(nClass);
    if (!pBody) pBody = CarveFresh(nClass);
    for (unsigned k = nClass + 1; !pBody && k < kClasses; ++k) pBody = PopFree(k);
    if (pBody) s_nInUse += HeaderOf(pBody)->nUsable;
    pthread_mutex_unlock(&s_Lock);
    if (pBody) ++s_nServed;
    return pBody;
}

// As the C library does, a block freed twice (or no block at all) ends the
// process rather than corrupting what later requests get.
[[noreturn]] void FreeFault(const char* szWhat)
{
    const ssize_t n = write(2, szWhat, std::strlen(szWhat));
    (void)n;
    std::abort();
}

void ReserveFree(void* pBody)
{
    sHeader* pHeader = HeaderOf(pBody);
    if (pHeader->nClass & kFreeMark) FreeFault("free(): double free of a memory reserve block\n");
    if (pHeader->nClass >= kClasses) FreeFault("free(): not a memory reserve block\n");
    pthread_mutex_lock(&s_Lock);
    s_nInUse -= pHeader->nUsable;
    std::memcpy(pBody, &s_apFree[pHeader->nClass], sizeof(void*));
    s_apFree[pHeader->nClass] = pBody;
    pHeader->nClass |= kFreeMark;
    pthread_mutex_unlock(&s_Lock);
}

std::size_t UsableOf(void* p)
{
    if (InBoot(p) || InReserve(p)) return HeaderOf(p)->nUsable;
    tUsableSize pfn = s_pfnUsableSize.load(std::memory_order_relaxed);
    return pfn ? pfn(p) : 0;
}

// Null, the static area, the reserve, and a free before anything was
// allocated here; kept out of free's common path.
__attribute__((noinline, cold)) void FreeUncommon(void* p)
{
    if (!p || InBoot(p)) return;
    if (InReserve(p)) {
        ReserveFree(p);
        return;
    }
    if (Ready()) s_pfnFree.load(std::memory_order_relaxed)(p);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n)
{
    if (!Ready()) return BootAlloc(n);
    void* p = s_pfnMalloc.load(std::memory_order_relaxed)(n);
    return __builtin_expect(p != nullptr, 1) ? p : ReserveAlloc(n);
}

void* calloc(std::size_t nCount, std::size_t nSize)
{
    std::size_t n = 0;
    if (__builtin_mul_overflow(nCount, nSize, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!Ready()) return BootAlloc(n);   // the static area is zero
    void* p = s_pfnCalloc.load(std::memory_order_relaxed)(nCount, nSize);
    if (__builtin_expect(p != nullptr, 1)) return p;
    p = ReserveAlloc(n);
    if (p) std::memset(p, 0, n);   // a reused block holds old bytes
    return p;
}

void free(void* p)
{
    // The next allocator takes null as the C library does.
    tFree pfn = s_pfnFree.load(std::memory_order_relaxed);
    if (__builtin_expect(!pfn || InBoot(p) || InReserve(p), 0)) return FreeUncommon(p);
    pfn(p);
}

void* realloc(void* p, std::size_t n)
{
    if (!p) return malloc(n);
    const bool bOurs = InBoot(p) || InReserve(p);
    if (!bOurs && !Ready()) return nullptr;   // only while the lookup runs
    if (!bOurs) {
        void* q = s_pfnRealloc.load(std::memory_order_relaxed)(p, n);
        if (q || n == 0) return q;
        // Refused: p is still the caller's; move it into the reserve.
        q = ReserveAlloc(n);
        if (!q) return nullptr;
        const std::size_t nOld = UsableOf(p);
        std::memcpy(q, p, nOld < n ? nOld : n);
        s_pfnFree.load(std::memory_order_relaxed)(p);
        return q;
    }
    if (n == 0) {   // as the C library: freed, and null
        free(p);
        return nullptr;
    }
    const std::size_t nOld = HeaderOf(p)->nUsable;
    if (n <= nOld) return p;
    void* q = malloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, nOld < n ? nOld : n);
    free(p);
    return q;
}

void* reallocarray(void* p, std::size_t nCount, std::size_t nSize)
{
    std::size_t n = 0;
    if (__builtin_mul_overflow(nCount, nSize, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n);
}

std::size_t malloc_usable_size(void* p) { return p ? UsableOf(p) : 0; }

}  // extern "C"

unsigned ReserveActive() { return Ready() && s_pReserve ? 1u : 0u; }
unsigned long TakeReserveUse() { return s_nServed.exchange(0); }
std::size_t ReserveBytesInUse() { return s_nInUse.load(); }

#else   // a sanitizer's allocator

unsigned ReserveActive() { return 0; }
unsigned long TakeReserveUse() { return 0; }
std::size_t ReserveBytesInUse() { return 0; }

#endif
