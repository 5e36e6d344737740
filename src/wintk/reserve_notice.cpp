// The notice after an action that the memory reserve had to finish.
#include <chrono>
#include <cstdio>

#include "wintk/memory_reserve.h"
#include "wintk/msgbox.h"
#include "wintk/wintypes.h"

const char* const g_szReserveUsedText =
    "WARNING: memory is running out.\nThe last action was finished from Vantel's memory reserve.\n"
    "Save your work, then close other running applications.";

void TellReserveUse()
{
    typedef std::chrono::steady_clock tClock;
    static bool s_bTold = false;
    static tClock::time_point s_tTold;
    if (!TakeReserveUse()) return;
    // Memory that stays short would ask after every key; once a minute tells.
    const tClock::time_point tNow = tClock::now();
    if (s_bTold && tNow - s_tTold < std::chrono::minutes(1)) return;
    s_bTold = true;
    s_tTold = tNow;
    try {
        MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONWARNING, "%s", g_szReserveUsedText);
    } catch (...) {
        std::fputs(g_szReserveUsedText, stderr);
        std::fputc('\n', stderr);
    }
    // What the box itself took from the reserve is no new action's.
    TakeReserveUse();
}
