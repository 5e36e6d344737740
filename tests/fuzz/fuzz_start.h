// Start-up shared by the fuzz targets: Qt offscreen under the C numeric
// rules with the target's platform, and for the readers a calculator that
// has only its program listing.
#pragma once
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/basewindow.h"
#include "wintk/editbox.h"
#include "wintk/platform.h"

inline void StartFuzzQt(int* pArgc, char*** pArgv, cPlatform* pPlatform)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* s_pApp = new QApplication(*pArgc, *pArgv);
    (void)s_pApp;
    std::setlocale(LC_NUMERIC, "C");
    SetPlatform(pPlatform);
}

// A calculator without its window: the program listing sits in a parent of
// its own, as loading and keeping programs need nothing else.
inline cVantel* ListingOnlyCalculator()
{
    auto* pParent = new cBaseWindow;
    pParent->CreateTopLevel("fuzz", 0, 0, 400, 300, 0, nullptr, nullptr, 0);
    auto* pCalc = new cVantel;
    if (!pCalc->m_pProgList) pCalc->m_pProgList = new cEditBox;
    if (!pCalc->m_pProgList->m_bCreated) pCalc->m_pProgList->Create(pParent, 0, 0, 240, 300, 0, 1001, 500000, 0);
    pCalc->ClearProgram();
    return pCalc;
}

// Aborts unless every program line has its listing line, in order, numbered
// as the line.
inline void CheckListingInStep(const cVantel& c)
{
    const unsigned nCount = ListingLineCount(c.m_pProgList);
    for (unsigned k = 1; k < PROG_LINES; ++k) {
        const ProgLine& r = c.m_aProgLine[k];
        if (r.nListLine <= c.m_aProgLine[k - 1].nListLine || r.nListLine + 1 >= nCount) std::abort();
        char szLine[120];
        ListingGetLine(c.m_pProgList, r.nListLine, szLine, sizeof szLine);
        char szNumber[4];
        std::snprintf(szNumber, sizeof szNumber, "%02u ", k);
        if (std::strncmp(szLine, szNumber, 3) != 0) std::abort();
    }
}
