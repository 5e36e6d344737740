// The one application object and the message loop.
//  - Run() processes events until the quit message has been posted and
//    returns its code. Key presses pass the accelerator filter first
//    (wintk/accel.h).
//  - PostQuitMessage(code) ends Run(); posted while a nested pump runs, it
//    makes that pump return 0 (its caller loop must then stop) and Run()
//    ends as soon as control gets back to it.
//  - PumpMessages() is the nested pump of the program run loop and of the
//    print abort procedure: it processes every waiting event without
//    blocking and returns 0 once a quit has been posted, else 1.
//  - With idle ticking on (not used by the calculator) and the application
//    not minimised, slot 0 fires with argument 0 every idle period.
#pragma once
#include <cstdint>
#include "wintk/callback.h"

struct sAppImpl;

class cApplication : public cCallbackObj {
public:
    // szName is the caption of every message box; null or "" gives the file
    // name of the running program without folder and extension. The first
    // object constructed becomes the process-wide application object. The
    // Qt application object must already exist.
    cApplication(const char* szCommandLine, const char* szName);
    ~cApplication() override;

    const char* ClassName() const override { return "cApplication"; }

    // The message loop; returns the code given to PostQuitMessage.
    int Run();

    const char* Name() const { return m_szName ? m_szName : ""; }

    // Set from the main window's minimise / restore handling.
    void SetNotMinimised(unsigned bNotMinimised) { m_bNotMinimised = bNotMinimised; }
    unsigned IsNotMinimised() const { return m_bNotMinimised; }

    // Idle ticking (fires slot 0 every m_nIdlePeriodMs while idle).
    void SetIdleTicking(unsigned bOn);
    unsigned IdleTicking() const { return m_bIdleTicking; }

    char* m_szName;
    unsigned m_bNotMinimised;
    void* m_hModelessDialog;       // unused: no modeless dialogs are routed
    unsigned m_bIdleTicking;
    std::uint32_t m_nIdlePeriodMs;

private:
    sAppImpl* m_pImpl;
};

// The process-wide application object, or null before it exists.
cApplication* TheApp();
// The application name for message captions ("Vantel"); "" without one.
const char* AppName();

// Posts the quit message; a later call before the loop ends replaces the code.
void PostQuitMessage(int nExitCode);
// 1 when a quit has been posted and not yet consumed by Run().
unsigned QuitPosted();
int PostedQuitCode();
// Processes all waiting events (nested pump); 0 once a quit has been posted.
unsigned PumpMessages();
// Puts what the windows have drawn on the screen now, handling no input:
// pending repaints are painted and the window system catches up. For
// drawing that must be seen while the thread then blocks.
void FlushToScreen();
// Clears a posted quit (the entry sequence and tests start afresh with it).
void ResetQuit();
