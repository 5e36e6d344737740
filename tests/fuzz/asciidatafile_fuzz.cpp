// Fuzz target: ReadFromFile on arbitrary bytes, then a write and a re-read
// of whatever was accepted (sanitizers watch both).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphio/asciidatafile.h"
#include "../support/quiet_platform.h"

namespace {

std::string TempPath(const char* szTag)
{
    const char* szTmp = std::getenv("TMPDIR");
    return std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/asciidatafile_fuzz_" +
           std::to_string((long)getpid()) + szTag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static cQuietPlatform s_platform;
    static int s_nInstalled = (SetPlatform(&s_platform), 1);
    (void)s_nInstalled;
    static const std::string s_sIn = TempPath(".in"), s_sOut = TempPath(".out");

    std::FILE* pFile = std::fopen(s_sIn.c_str(), "wb");
    if (!pFile) return 0;
    std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);

    cAsciiDataFile f;
    if (!f.ReadFromFile(s_sIn.c_str())) return 0;
    if (f.DataSetCount() == 0 || f.PointCount() == 0) std::abort();

    // Writing what was accepted and reading it back must be just as safe.
    if (!f.WriteToFile(s_sOut.c_str())) return 0;
    cAsciiDataFile g;
    g.ReadFromFile(s_sOut.c_str());
    return 0;
}
