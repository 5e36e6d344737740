// Catch points for a failure (memory, as a rule) that escapes as an
// exception: the run loop, the memory save, and the recovery the event
// catch points call.
#include "engine/vantel.h"
#include "program/dbgfile.h"
#include "wintk/alloc.h"
#include "wintk/eventguard.h"
#include "wintk/msgbox.h"

namespace {
// Run loops in progress: a failure inside an event handled between two
// lines is the event's, and the run goes on.
unsigned s_nRunLoops = 0;
}  // namespace

unsigned cVantel::RunProgram()
{
    ++s_nRunLoops;
    try {
        const unsigned nResult = RunLines();
        --s_nRunLoops;
        return nResult;
    } catch (const std::exception&) {
        --s_nRunLoops;
        // The program stops as at an error line; the trace so far is kept.
        m_bRunning = 0;
        m_bRunPaintDeferred = 0;
        delete m_pTraceLog;
        m_pTraceLog = nullptr;
        try {
            EnableRunSensitiveCommands(1);
        } catch (...) {
        }
        ReportCaughtFailure();
        return 0;
    }
}

void cVantel::RecoverFromFailure()
{
    // A single step that failed ends; a run loop further up the stack
    // tidies its own state. (A program load restores itself, validation
    // flag included, and may still be validating under a nested event.)
    if (!s_nRunLoops) m_bRunning = 0;
}

unsigned cVantel::SaveMemory(unsigned bQuiet)
{
    // The file is put in place only when all of it is made: the whole save
    // can be tried again. A save in the background asks nothing: the next
    // change tries again.
    for (;;) {
        try {
            return SaveMemoryOnce(bQuiet);
        } catch (const std::bad_alloc&) {
            if (bQuiet) return 0;
            if (!AskAllocRetry()) break;
        }
    }
    MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP,
                "Could not keep the calculator's memory:\nthere was not enough memory; the file was left as it was.");
    return 0;
}
