/*
 * Allocates in a loop that ends with memory or with the user's Cancel. Each attempt first asks
 * TakeInjectedAllocFailure whether it has to fail and then tries the heap; after a failure
 * AskAllocRetry decides between another round and null. File-level counters hold the injected
 * failures, the attempts let through before them and the Cancels.
 */
#include "wintk/alloc.h"
#include <cstdlib>
#include <cstring>
#include "wintk/application.h"
#include "wintk/msgbox.h"
#include "wintk/wintypes.h"

const char* const g_szNoMemoryText =
    "ERROR: insufficient memory.\nClose other running applications\nand then hit 'Retry'";

static unsigned s_nInjectedFailures = 0;
static unsigned s_nCancels = 0;

static unsigned s_nInjectedSkips = 0;

unsigned SetAllocFailures(unsigned nCount)
{
    unsigned nOld = s_nInjectedFailures;
    s_nInjectedFailures = nCount;
    s_nInjectedSkips = 0;
    return nOld;
}

void SetAllocFailuresAfter(unsigned nSkip, unsigned nCount)
{
    s_nInjectedFailures = nCount;
    s_nInjectedSkips = nSkip;
}

unsigned AllocFailuresLeft() { return s_nInjectedFailures; }

unsigned TakeInjectedAllocFailure()
{
    if (!s_nInjectedFailures) return 0;
    // Skips are used up before failures: SetAllocFailuresAfter(2, 1) lets two attempts through,
    // fails the third and leaves later ones alone.
    if (s_nInjectedSkips) {
        s_nInjectedSkips--;
        return 0;
    }
    s_nInjectedFailures--;
    return 1;
}

unsigned AskAllocRetry()
{
    if (MessageBoxF(nullptr, nullptr, MB_RETRYCANCEL | MB_ICONSTOP, "%s", g_szNoMemoryText) == IDRETRY)
        return 1;
    s_nCancels++;
    PostQuitMessage(0);
    return 0;
}

unsigned AllocCancels() { return s_nCancels; }

void* AllocRetry(std::size_t nBytes)
{
    for (;;) {
        // malloc(0) may return null, which this loop would take for an exhausted heap, so 0 bytes
        // become 1.
        void* p = TakeInjectedAllocFailure() ? nullptr : std::malloc(nBytes ? nBytes : 1);
        if (p) return p;
        if (!AskAllocRetry()) return nullptr;
    }
}

void* AllocZeroRetry(std::size_t nCount, std::size_t nSize)
{
    for (;;) {
        void* p = TakeInjectedAllocFailure() ? nullptr : std::calloc(nCount ? nCount : 1, nSize ? nSize : 1);
        if (p) return p;
        if (!AskAllocRetry()) return nullptr;
    }
}

char* StrDupRetry(const char* sz)
{
    if (!sz) sz = "";
    std::size_t n = std::strlen(sz) + 1;
    char* p = NewArrayRetry<char>(n);
    if (p) std::memcpy(p, sz, n);
    return p;
}

unsigned ReplaceText(char** ppsz, const char* sz)
{
    char* pszNew = nullptr;
    if (sz) {
        pszNew = StrDupRetry(sz);
        if (!pszNew) return 0;
    }
    // Freed after the copy exists, since sz may point into the old text and a failed copy must
    // leave it intact.
    delete[] *ppsz;
    *ppsz = pszNew;
    return 1;
}
