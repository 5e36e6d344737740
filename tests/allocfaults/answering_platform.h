// The fault tests' platform: every box answered without a user (Cancel on
// the memory box, the failure path; OK or No elsewhere). The memory
// reserve's notice is counted apart from the boxes an action shows.
#pragma once
#include <cstring>

#include "support/quiet_platform.h"
#include "wintk/memory_reserve.h"

class cAnsweringPlatform : public cQuietPlatform {
public:
    unsigned m_nBoxes = 0;
    unsigned m_nReserveNotices = 0;
    int MessageBox(cBaseWindow*, const char* szText, const char*, unsigned nType) override
    {
        if (szText && std::strcmp(szText, g_szReserveUsedText) == 0) {
            ++m_nReserveNotices;
            return IDOK;
        }
        ++m_nBoxes;
        switch (nType & MB_TYPEMASK) {
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_YESNOCANCEL:
        case MB_YESNO: return IDNO;
        default: return IDOK;
        }
    }
};

extern cAnsweringPlatform* g_pPlatform;
