// Formatted message box: printf-style text formatted into one 512-character
// buffer (at most 511 characters shown; longer texts are cut) and shown
// through the platform seam. A null caption means the application name.
#pragma once
#include <cstdarg>

class cBaseWindow;

int MessageBoxF(cBaseWindow* pOwner, const char* szCaption, unsigned nType, const char* szFormat, ...)
    __attribute__((format(printf, 4, 5)));
int MessageBoxV(cBaseWindow* pOwner, const char* szCaption, unsigned nType, const char* szFormat,
                va_list args);
