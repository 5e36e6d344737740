#include "wintk/fontconfig_load.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace {
std::thread s_Loader;
}

void BeginFontConfigLoad()
{
    if (s_Loader.joinable()) return;
    try {
        s_Loader = std::thread([] { FcInit(); });
    } catch (...) {
        // No thread: the first text reads the configuration as it always did.
    }
}

void EndFontConfigLoad()
{
    if (s_Loader.joinable()) s_Loader.join();
}
