// Fuzz target: the memory-file reader on arbitrary bytes. A text it accepts
// must be written back to the same text and read again, and must go into a
// calculator whole (or not at all when its program does not fit) with the
// line records and the listing agreeing.
#include <QApplication>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/vantel.h"
#include "program/calcstate.h"
#include "program/listing.h"
#include "wintk/editbox.h"
#include "quiet_platform.h"

namespace {

cQuietPlatform* g_pPlatform = nullptr;
cBaseWindow* g_pParent = nullptr;
cVantel* g_pCalc = nullptr;

std::string ListingText()
{
    cEditBox* p = g_pCalc->m_pProgList;
    std::string s(p->GetTextLength() + 1, '\0');
    s.resize(p->GetText(s.data(), (unsigned)s.size()));
    return s;
}

void CheckListing()
{
    const cVantel& c = *g_pCalc;
    unsigned nCount = ListingLineCount(c.m_pProgList);
    for (unsigned k = 1; k < PROG_LINES; ++k) {
        const ProgLine& r = c.m_aProgLine[k];
        if (r.nListLine <= c.m_aProgLine[k - 1].nListLine || r.nListLine + 1 >= nCount) std::abort();
        char szLine[120];
        ListingGetLine(c.m_pProgList, r.nListLine, szLine, sizeof szLine);
        char szNumber[4];
        std::snprintf(szNumber, sizeof szNumber, "%02u ", k);
        if (std::strncmp(szLine, szNumber, 3) != 0) std::abort();
    }
    if (c.m_nCurLine >= PROG_LINES || c.m_nDigits > 9 || c.m_nDispMode > 2 || c.m_nAngleMode > 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* s_pApp = new QApplication(*pArgc, *pArgv);
    (void)s_pApp;
    std::setlocale(LC_NUMERIC, "C");
    g_pPlatform = new cQuietPlatform;
    SetPlatform(g_pPlatform);
    g_pParent = new cBaseWindow;
    g_pParent->CreateTopLevel("fuzz", 0, 0, 400, 300, 0, nullptr, nullptr, 0);
    g_pCalc = new cVantel;
    if (!g_pCalc->m_pProgList) g_pCalc->m_pProgList = new cEditBox;
    if (!g_pCalc->m_pProgList->m_bCreated)
        g_pCalc->m_pProgList->Create(g_pParent, 0, 0, 240, 300, 0, 1001, 500000, 0);
    g_pCalc->ClearProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    sCalcState st;
    std::string sWhy;
    if (!ReadStateText((const char*)pData, nSize, st, sWhy)) {
        if (sWhy.empty()) std::abort();   // a refusal always says why
        return 0;
    }
    const std::string sText = WriteStateText(st);
    sCalcState again;
    if (!ReadStateText(sText.data(), sText.size(), again, sWhy) || WriteStateText(again) != sText) std::abort();

    g_pCalc->ClearProgram();
    const std::string sBefore = ListingText();
    if (!g_pCalc->ApplyState(st)) {
        if (ListingText() != sBefore) std::abort();   // refused means untouched
        return 0;
    }
    CheckListing();
    return 0;
}
