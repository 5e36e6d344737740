// Fuzz target: the program-file reader on arbitrary bytes. The first byte
// chooses which of the per-line error boxes is answered Cancel (values of
// 16 and more: none); the rest is the file. After each load the line records
// and the listing must agree, and writing the program back and reading it
// again must be just as safe.
#include <QApplication>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/editbox.h"
#include "fuzz_start.h"
#include "../support/quiet_platform.h"

namespace {

class cFuzzPlatform : public cQuietPlatform {
public:
    unsigned m_nCancelAt = 0xFFFF;   // index of the OK/Cancel box answered Cancel
    unsigned m_nOkCancelBoxes = 0;
    int MessageBox(cBaseWindow*, const char*, const char*, unsigned nType) override
    {
        if ((nType & MB_TYPEMASK) != MB_OKCANCEL) return IDOK;
        return m_nOkCancelBoxes++ == m_nCancelAt ? IDCANCEL : IDOK;
    }
};

cFuzzPlatform* g_pPlatform = nullptr;
cVantel* g_pCalc = nullptr;
std::string g_sSavePath;

// Records and listing must describe the same program.
void CheckInvariants(unsigned nLoaded)
{
    const cVantel& c = *g_pCalc;
    if (c.m_bCheckOnly || c.m_aProgLine[0].nListLine != 0) std::abort();
    CheckListingInStep(c);
    for (unsigned k = 1; k < PROG_LINES; ++k)
        if (std::strlen(c.m_aProgLine[k].szMnemonic) > 17 || std::strlen(c.m_aProgLine[k].szOperand) > 2) std::abort();
    if (!nLoaded && ListingLineCount(c.m_pProgList) != 100) std::abort();   // a cancelled load leaves the empty program
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pPlatform = new cFuzzPlatform;
    StartFuzzQt(pArgc, pArgv, g_pPlatform);
    g_pCalc = ListingOnlyCalculator();
    // TMPDIR lets the smoke run keep the file in its scratch folder.
    const char* szTmp = std::getenv("TMPDIR");
    std::string sDir = szTmp && *szTmp                  ? std::string(szTmp)
                       : access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                       : std::string("/tmp");
    g_sSavePath = sDir + "/program_reader_fuzz_" + std::to_string((long)getpid()) + ".txt";
    // Fork mode starts a process per job: each takes its file with it.
    std::atexit([] { unlink(g_sSavePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize == 0) return 0;
    g_pPlatform->m_nCancelAt = pData[0] < 16 ? pData[0] : 0xFFFF;
    g_pPlatform->m_nOkCancelBoxes = 0;
    unsigned nLoaded = g_pCalc->LoadProgramText((const char*)pData + 1, nSize - 1);
    CheckInvariants(nLoaded);

    if (g_pCalc->WriteProgram(g_sSavePath.c_str())) {
        g_pPlatform->m_nCancelAt = 0xFFFF;
        if (!g_pCalc->LoadProgram(g_sSavePath.c_str())) std::abort();
        CheckInvariants(1);
    }
    // Every new listing text changes the scroll range, and the scroll area
    // answers through queued signals: without the event loop they pile up
    // (four per input) and the target slows as its memory grows.
    QCoreApplication::processEvents();
    return 0;
}
