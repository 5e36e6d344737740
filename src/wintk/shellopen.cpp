#include "wintk/shellopen.h"
#include "wintk/platform.h"

unsigned ShellOpen(const char* szPath)
{
    if (!szPath || !*szPath) return 0;
    return Platform().ShellOpen(szPath) ? 1 : 0;
}
