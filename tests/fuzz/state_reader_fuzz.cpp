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
#include "fuzz_start.h"
#include "../support/quiet_platform.h"

namespace {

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
    CheckListingInStep(c);
    if (c.m_nCurLine >= PROG_LINES || c.m_nDigits > 9 || c.m_nDispMode > 2 || c.m_nAngleMode > 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartFuzzQt(pArgc, pArgv, new cQuietPlatform);
    g_pCalc = ListingOnlyCalculator();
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
    // New listing texts answer through queued signals: let them run.
    QCoreApplication::processEvents();
    return 0;
}
