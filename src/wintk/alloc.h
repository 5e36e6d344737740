// Heap allocation under the retry rule. Every allocation in the system goes
// through these helpers: while an allocation fails the user is asked (no
// owner, stop icon, Retry/Cancel) to free memory; Retry tries again, Cancel
// posts the quit message (code 0) and the helper returns null, so callers
// must tolerate null members from then on. Nothing here throws.
#pragma once
#include <cstddef>
#include <new>
#include <utility>

// The exact text shown while an allocation fails.
extern const char* const g_szNoMemoryText;

// Failure injector: the next nCount allocation attempts made through these
// helpers fail as if the heap were exhausted. Returns the previous count.
// Production code never calls it; tests use it to walk the Retry/Cancel paths.
unsigned SetAllocFailures(unsigned nCount);
// The same after nSkip attempts that succeed, to reach one allocation of
// many.
void SetAllocFailuresAfter(unsigned nSkip, unsigned nCount);
unsigned AllocFailuresLeft();

// Internal: 1 when the next attempt must fail (consumes one injected failure).
unsigned TakeInjectedAllocFailure();

// Asks the user after a failed attempt. 1 = Retry (try again); 0 = Cancel:
// the quit message has been posted.
unsigned AskAllocRetry();

// How often the user has answered Cancel so far. A task that spans many
// allocations compares it before and after, to know whether one gave up
// somewhere below it.
unsigned AllocCancels();

// malloc under the retry rule; release with std::free. Null after Cancel.
void* AllocRetry(std::size_t nBytes);

// Zero-filled variant (calloc semantics).
void* AllocZeroRetry(std::size_t nCount, std::size_t nSize);

// Heap copy of a zero-terminated text (null in gives ""), released with
// delete[]. Null after Cancel.
char* StrDupRetry(const char* sz);

// Replaces the owned text *ppsz (delete[]) by a copy of sz; a null sz leaves
// null. sz may be *ppsz itself. 0, with *ppsz unchanged, when the copy failed.
unsigned ReplaceText(char** ppsz, const char* sz);

// new T(args...) under the retry rule; release with delete.
template <class T, class... A>
T* NewRetry(A&&... args)
{
    for (;;) {
        T* p = TakeInjectedAllocFailure() ? nullptr : new (std::nothrow) T(std::forward<A>(args)...);
        if (p) return p;
        if (!AskAllocRetry()) return nullptr;
    }
}

// new T[n]() (value-initialised) under the retry rule; release with delete[].
template <class T>
T* NewArrayRetry(std::size_t nCount)
{
    for (;;) {
        T* p = TakeInjectedAllocFailure() ? nullptr : new (std::nothrow) T[nCount ? nCount : 1]();
        if (p) return p;
        if (!AskAllocRetry()) return nullptr;
    }
}
