// The engine's hot paths: the display text of a number in each mode, and
// one instruction run through the dictionary as a program line would be.
#include <benchmark/benchmark.h>

#include "engine/vantel.h"

namespace {

cVantel& Calc()
{
    static cVantel* s_pCalc = [] {
        cVantel* p = new cVantel;
        p->m_bSoundOff = 1;
        return p;
    }();
    return *s_pCalc;
}

const double s_adValues[] = {0.0, 3.141592653589793, -1234.5678, 1e-7, 6.02214076e23, 9.999999999e99,
                             0.01, 10.5, 123456789.5, -2.5e-50};

void FormatIn(benchmark::State& state, const char* szMode)
{
    cVantel& c = Calc();
    InstrHandler pfn = c.m_Dict.Lookup(szMode);
    (c.*pfn)((unsigned)state.range(0));
    char sz[18];
    std::size_t i = 0;
    for (auto _ : state) {
        c.FormatNumber(s_adValues[i], sz);
        benchmark::DoNotOptimize(sz);
        i = (i + 1) % (sizeof s_adValues / sizeof s_adValues[0]);
    }
    c.OpFix(2);
}

void BM_FormatFix(benchmark::State& state) { FormatIn(state, "FIX"); }
void BM_FormatSci(benchmark::State& state) { FormatIn(state, "SCI"); }
void BM_FormatEng(benchmark::State& state) { FormatIn(state, "ENG"); }
BENCHMARK(BM_FormatFix)->Arg(2)->Arg(9);
BENCHMARK(BM_FormatSci)->Arg(2)->Arg(9);
BENCHMARK(BM_FormatEng)->Arg(2)->Arg(9);

// "+" with LASTx, clamp, stack drop and the re-rendered X text.
void BM_ExecuteAdd(benchmark::State& state)
{
    cVantel& c = Calc();
    InstrHandler pfn = c.m_Dict.Lookup("+");
    for (auto _ : state) {
        c.m_dY = 1.25;
        c.m_dX = 2.5;
        benchmark::DoNotOptimize((c.*pfn)(0));
    }
}
BENCHMARK(BM_ExecuteAdd);

}  // namespace
