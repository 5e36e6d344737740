// The window toolkit's costs on the program run loop's path: an empty pump
// after every executed line, and a requested repaint of the display area
// that the next pump paints through the backing image.
#include <benchmark/benchmark.h>

#include "wintk/application.h"
#include "wintk/basewindow.h"

namespace {

cBaseWindow& Keypad()
{
    static cBaseWindow* s_p = [] {
        cBaseWindow* p = new cBaseWindow(0);
        p->m_nStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        p->CreateTopLevel("bench", 0, 0, 306, 567, WS_VISIBLE, nullptr, nullptr, 0);
        for (int i = 0; i < 10; i++) PumpMessages();
        return p;
    }();
    return *s_p;
}

void BM_PumpIdle(benchmark::State& state)
{
    Keypad();
    for (auto _ : state) benchmark::DoNotOptimize(PumpMessages());
}
BENCHMARK(BM_PumpIdle);

void BM_InvalidateDisplayThenPump(benchmark::State& state)
{
    cBaseWindow& w = Keypad();
    const sRect rcDisplay{44, 40, 260, 92};
    for (auto _ : state) {
        w.Invalidate(rcDisplay);
        PumpMessages();
    }
}
BENCHMARK(BM_InvalidateDisplayThenPump);

// Many repaint requests between two pumps cost one paint.
void BM_HundredInvalidatesOnePump(benchmark::State& state)
{
    cBaseWindow& w = Keypad();
    const sRect rcDisplay{44, 40, 260, 92};
    for (auto _ : state) {
        for (int i = 0; i < 100; i++) w.Invalidate(rcDisplay);
        PumpMessages();
    }
}
BENCHMARK(BM_HundredInvalidatesOnePump);

void BM_GetDCReleaseDCThenPump(benchmark::State& state)
{
    cBaseWindow& w = Keypad();
    for (auto _ : state) {
        cDC* p = w.GetDC();
        w.ReleaseDC(p);
        PumpMessages();
    }
}
BENCHMARK(BM_GetDCReleaseDCThenPump);

// The same when the caller says what it drew (a key image).
void BM_GetDCReleaseDCRectThenPump(benchmark::State& state)
{
    cBaseWindow& w = Keypad();
    const sRect rcKey{20, 150, 58, 180};
    for (auto _ : state) {
        cDC* p = w.GetDC();
        w.ReleaseDC(p, &rcKey);
        PumpMessages();
    }
}
BENCHMARK(BM_GetDCReleaseDCRectThenPump);

// The device context alone, without showing the result.
void BM_GetDCReleaseDC(benchmark::State& state)
{
    cBaseWindow& w = Keypad();
    for (auto _ : state) {
        cDC* p = w.GetDC();
        w.ReleaseDC(p);
    }
    PumpMessages();
}
BENCHMARK(BM_GetDCReleaseDC);

}  // namespace
