// Opening what cannot be loaded: a sparse 2 GB file and /dev/zero as a
// program, a sparse 2 GB file and 12801 rows followed by 2 GB of nothing as
// a data file. Each must be refused quickly and within a little memory
// (goals: a program input in under 1 s with at most 10 MB more, a data
// file in under 2 s with at most 50 MB more); "extra_MB" is the peak
// memory above what the process held before the open. The refusal boxes
// are answered at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/vantel.h"
#include "graphio/asciidatafile.h"
#include "wintk/basewindow.h"
#include "wintk/editbox.h"
#include "../tests/support/peak_memory.h"
#include "../tests/support/quiet_platform.h"
#include "wintk/platform.h"

namespace {

class cSilentPlatform : public cQuietPlatform {
public:
    cSilentPlatform() : m_rBefore(Platform()) { SetPlatform(this); }
    ~cSilentPlatform() override { SetPlatform(&m_rBefore); }

private:
    cPlatform& m_rBefore;
};

std::string ScratchFile(const char* szName, const std::string& sHead, off_t nSize)
{
    const char* szTmp = std::getenv("TMPDIR");
    std::string sPath = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/vantel_bench_" + szName;
    std::ofstream(sPath, std::ios::binary | std::ios::trunc) << sHead;
    if (nSize && truncate(sPath.c_str(), nSize) != 0) return "";
    return sPath;
}

// Runs fnOpen (which must refuse) and reports the peak memory it added.
template <class F>
void TimeRefusal(benchmark::State& state, const std::string& sPath, F fnOpen)
{
    if (sPath.empty()) {
        state.SkipWithError("the file system makes no sparse file");
        return;
    }
    cSilentPlatform quiet;
    long nExtraKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const cPeakMemory peak;
        state.ResumeTiming();
        if (fnOpen(sPath)) {
            state.SkipWithError("the input was loaded");
            break;
        }
        state.PauseTiming();
        const long nExtra = peak.GrowthKb();
        if (nExtra > nExtraKb) nExtraKb = nExtra;
        state.ResumeTiming();
    }
    state.counters["extra_MB"] = (double)nExtraKb / 1024.0;
}

cVantel& ListingCalc()
{
    static cVantel* s_pCalc = [] {
        auto* pParent = new cBaseWindow;
        pParent->CreateTopLevel("bench", 0, 0, 400, 300, 0, nullptr, nullptr, 0);
        auto* p = new cVantel;
        if (!p->m_pProgList) p->m_pProgList = new cEditBox;
        if (!p->m_pProgList->m_bCreated) p->m_pProgList->Create(pParent, 0, 0, 240, 300, 0, 1001, 500000, 0);
        p->ClearProgram();
        return p;
    }();
    return *s_pCalc;
}

void BM_ProgramOpenSparse2GB(benchmark::State& state)
{
    const std::string sPath = ScratchFile("sparse_program.txt", "", (off_t)2 << 30);
    TimeRefusal(state, sPath, [](const std::string& s) { return ListingCalc().LoadProgram(s.c_str()); });
    if (!sPath.empty()) unlink(sPath.c_str());
}
BENCHMARK(BM_ProgramOpenSparse2GB)->Unit(benchmark::kMillisecond);

void BM_ProgramOpenDevZero(benchmark::State& state)
{
    TimeRefusal(state, "/dev/zero", [](const std::string& s) { return ListingCalc().LoadProgram(s.c_str()); });
}
BENCHMARK(BM_ProgramOpenDevZero)->Unit(benchmark::kMillisecond);

void BM_DataOpenSparse2GB(benchmark::State& state)
{
    const std::string sPath = ScratchFile("sparse_data.txt", "", (off_t)2 << 30);
    TimeRefusal(state, sPath, [](const std::string& s) {
        cAsciiDataFile f;
        return f.ReadFromFile(s.c_str());
    });
    if (!sPath.empty()) unlink(sPath.c_str());
}
BENCHMARK(BM_DataOpenSparse2GB)->Unit(benchmark::kMillisecond);

void BM_DataOpenTooManyRowsThen2GB(benchmark::State& state)
{
    std::string sRows = "ImplicitX\n";
    for (std::uint32_t i = 0; i <= kMaxFileRows; ++i) sRows += "1.000000 , 2.000000\n";
    const std::string sPath = ScratchFile("long_data.txt", sRows, (off_t)2 << 30);
    TimeRefusal(state, sPath, [](const std::string& s) {
        cAsciiDataFile f;
        return f.ReadFromFile(s.c_str());
    });
    if (!sPath.empty()) unlink(sPath.c_str());
}
BENCHMARK(BM_DataOpenTooManyRowsThen2GB)->Unit(benchmark::kMillisecond);

}  // namespace
