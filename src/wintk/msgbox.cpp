#include "wintk/msgbox.h"
#include <cstdio>
#include "wintk/application.h"
#include "wintk/platform.h"

// One shared buffer, as every formatted message of the system is modal and
// shown at once.
static char s_szMessage[512];

int MessageBoxV(cBaseWindow* pOwner, const char* szCaption, unsigned nType, const char* szFormat,
                va_list args)
{
    if (!szFormat) szFormat = "";
    std::vsnprintf(s_szMessage, sizeof s_szMessage, szFormat, args);
    return Platform().MessageBox(pOwner, s_szMessage, szCaption ? szCaption : AppName(), nType);
}

int MessageBoxF(cBaseWindow* pOwner, const char* szCaption, unsigned nType, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    int n = MessageBoxV(pOwner, szCaption, nType, szFormat, args);
    va_end(args);
    return n;
}
