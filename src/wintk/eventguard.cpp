#include "wintk/eventguard.h"

#include <cstdio>
#include <cstring>

#include "wintk/application.h"
#include "wintk/msgbox.h"
#include "wintk/wintypes.h"

const char* const g_szActionNoMemoryText =
    "ERROR: there was not enough memory to finish the last action;\nit was stopped.\n"
    "Close other running applications and try again.";

namespace {
tRecoverFn s_pfnRecover = nullptr;
void* s_pRecoverContext = nullptr;
unsigned s_nCaught = 0;
unsigned s_nDepth = 0;   // reports in progress (a message box runs events)
}  // namespace

void SetFailureRecovery(tRecoverFn pfn, void* pContext)
{
    s_pfnRecover = pfn;
    s_pRecoverContext = pContext;
}

void ClearFailureRecovery(void* pContext)
{
    if (s_pRecoverContext != pContext) return;
    s_pfnRecover = nullptr;
    s_pRecoverContext = nullptr;
}

unsigned CaughtFailures() { return s_nCaught; }

void ReportCaughtFailure()
{
    ++s_nCaught;
    // What failed: memory, or (never expected) anything else.
    const char* szWhat = nullptr;
    char szOther[200];
    try {
        throw;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const std::exception& e) {
        std::snprintf(szOther, sizeof szOther, "ERROR: the last action failed (%s);\nit was stopped.", e.what());
        szWhat = szOther;
    } catch (...) {
        szWhat = "ERROR: the last action failed;\nit was stopped.";
    }
    if (s_pfnRecover) {
        try {
            s_pfnRecover(s_pRecoverContext);
        } catch (...) {
        }
    }
    // A failure while the message is up (its box runs events) is not
    // told again over it.
    if (s_nDepth) return;
    ++s_nDepth;
    try {
        MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "%s", szWhat ? szWhat : g_szActionNoMemoryText);
    } catch (...) {
        // Not even the box could be shown.
        std::fputs(szWhat ? szWhat : g_szActionNoMemoryText, stderr);
        std::fputc('\n', stderr);
    }
    --s_nDepth;
}
