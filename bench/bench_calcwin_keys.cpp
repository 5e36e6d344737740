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

// The same key as the keypad and the keyboard deliver it: with its undo step
// (the state before and after) and the background save it schedules.
void BM_KeySwapXYWithUndoStep(benchmark::State& state)
{
    cVantel& c = Calc();
    c.m_bKeepMemory = 0;   // no file to write: the step alone is timed
    c.m_dX = 1;
    c.m_dY = 2;
    for (auto _ : state) {
        KeyRecord rec{6, 1};
        c.UserKey(&rec);
        rec.nState = 0;
        c.UserKey(&rec);
    }
    PumpMessages();
}
BENCHMARK(BM_KeySwapXYWithUndoStep);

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
