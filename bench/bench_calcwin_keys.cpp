// The calculator window's key path: one key press and release through the
// key handler with the display painted on the keypad, and the display
// painting alone in each layout.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "calcwin/buttonarray.h"
#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/platform.h"

namespace {

cVantel& Calc()
{
    static cVantel* s_pCalc = [] {
        InstallQtPlatform();
        cVantel* p = new cVantel;
        p->Create();
        p->m_bSoundOff = 1;
        PumpMessages();
        return p;
    }();
    return *s_pCalc;
}

void Tap(cVantel& c, unsigned nKey)
{
    KeyRecord rec{nKey, 1};
    c.OnKey(&rec);
    rec.nState = 0;
    c.OnKey(&rec);
}

// x<>y: a complete operation with its last-op text and a repaint.
void BM_KeySwapXY(benchmark::State& state)
{
    cVantel& c = Calc();
    for (auto _ : state) Tap(c, 6);
    PumpMessages();
}
BENCHMARK(BM_KeySwapXY);

// STO + . 3: four keys, three of them only extending the pending prefix.
void BM_KeyRegisterSequence(benchmark::State& state)
{
    cVantel& c = Calc();
    for (auto _ : state) {
        Tap(c, 8);
        Tap(c, 19);
        Tap(c, 29);
        Tap(c, 26);
    }
    PumpMessages();
}
BENCHMARK(BM_KeyRegisterSequence);

void BM_PaintDisplay(benchmark::State& state)
{
    cVantel& c = Calc();
    c.m_bShowStack = (unsigned)state.range(0);
    for (auto _ : state) c.PaintDisplay();
    c.m_bShowStack = 0;
    PumpMessages();
}
BENCHMARK(BM_PaintDisplay)->Arg(0)->Arg(1);

}  // namespace
