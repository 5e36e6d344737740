// Where events enter the program's code, a failure that escapes as an
// exception (std::bad_alloc from the standard library or from Qt inside a
// handler) ends that event's work with a message instead of ending the
// process. The window that owns program state registers a recovery hook,
// so a half-finished operation leaves nothing marked as still running.
#pragma once
#include <exception>
#include <new>
#include <stdexcept>

// The text shown when an action ran out of memory.
extern const char* const g_szActionNoMemoryText;

// Called after a caught failure, before the message; one hook at a time.
typedef void (*tRecoverFn)(void* pContext);
void SetFailureRecovery(tRecoverFn pfn, void* pContext);
// Removes the hook when it is pContext's.
void ClearFailureRecovery(void* pContext);

// Recovery and the message for the exception being handled (call it only
// from a catch block). Never throws.
void ReportCaughtFailure();

// How many failures were caught so far (the tests read it).
unsigned CaughtFailures();

// Runs f; a std::exception leaving it is reported as above.
template <class F>
void GuardEvent(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        ReportCaughtFailure();
    }
}
