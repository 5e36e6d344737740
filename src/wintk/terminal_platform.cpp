/*
 * Writes each message to standard error, answers it from its button set without waiting, and makes
 * Sleep block the calling thread.
 */
#include "wintk/terminal_platform.h"

#include <chrono>
#include <cstdio>
#include <thread>

int cTerminalPlatform::MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption, unsigned nType)
{
    std::fprintf(stderr, "vantel: %s\n", szText ? szText : "");
    std::fflush(stderr);
    switch (nType & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    // This box has no Cancel, so No refuses.
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

void cTerminalPlatform::Sleep(unsigned nMillis)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMillis));
}
