// Program run speed: a tight loop (LBL 1, ISZ, GTO 1) run to its end, and
// the cost of one line split into executing, repainting the display,
// highlighting the listing line and pumping the message queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/platform.h"

namespace {

const char g_szLoop[] = "LBL 1\nISZ\nGTO 1\n";

// The real calculator window with both listings shown (as after a run-mode
// single step), so that every repaint request really paints when the queue
// is pumped.
struct sBenchCalc {
    cVantel* pCalc = nullptr;
    sBenchCalc()
    {
        InstallQtPlatform();
        pCalc = new cVantel;
        pCalc->Create();
        pCalc->m_bSoundOff = 1;
        pCalc->ShowProgListing(1);
        pCalc->ShowRegListing(1);
        pCalc->FitWindow();
        pCalc->Show();
        pCalc->LoadProgramText(g_szLoop, sizeof g_szLoop - 1);
        PumpMessages();
    }
};

sBenchCalc& Calc()
{
    static sBenchCalc s_calc;
    return s_calc;
}

void ShowListings(unsigned bShow)
{
    cVantel& c = *Calc().pCalc;
    c.ShowProgListing(bShow);
    c.ShowRegListing(bShow);
    c.FitWindow();
    PumpMessages();
}

// The whole run loop: ISZ counts R0 up from -passes to 0, then skips the GTO
// and the R/S after the loop ends the run; long enough to span many frames,
// each of which writes the display and both listings. Second argument: both listings
// shown (1, as after a run-mode single step) or hidden (0, as after start-up).
void BM_RunProgramTightLoop(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings((unsigned)state.range(1));
    const long nPasses = state.range(0);
    for (auto _ : state) {
        c.m_adReg[0] = -(double)nPasses;
        c.m_nCurLine = 0;
        c.RunProgram();
    }
    // Three lines a pass (the last one runs the R/S instead of its GTO).
    state.SetItemsProcessed(state.iterations() * (3 * nPasses));
    state.counters["lines/s"] = benchmark::Counter((double)state.iterations() * 3 * nPasses,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunProgramTightLoop)->Args({30000, 0})->Args({30000, 1})->Unit(benchmark::kMillisecond);

// The parts of one line as the run loop spends them, with both listings shown.

// Executing: the handler and its state changes (ISZ also rewrites the
// register 0 line of the registers listing), with the display, the listing
// highlight and the registers listing written once a frame as in a run.
void BM_LineExecute(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings(1);
    c.m_adReg[0] = -1e9;
    c.m_nCurLine = 1;
    c.m_bRunning = 1;
    c.m_bRunPaintDeferred = 1;
    const auto frame = std::chrono::milliseconds(16);
    auto tPainted = std::chrono::steady_clock::now();
    for (auto _ : state) {
        unsigned nLine = c.m_nCurLine;
        c.ExecuteLine();
        if (!c.IsJumpLine(nLine)) c.AdvanceLine();
        auto tNow = std::chrono::steady_clock::now();
        if (tNow - tPainted >= frame) {
            c.FlushRunPaint();
            tPainted = tNow;
        }
    }
    c.m_bRunPaintDeferred = 0;
    c.m_bRunning = 0;
    c.FlushRunPaint();
    PumpMessages();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineExecute);

// Repainting the display (done once a frame during a run).
void BM_LineRepaintDisplay(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings(1);
    for (auto _ : state) c.PaintDisplay();
    PumpMessages();
}
BENCHMARK(BM_LineRepaintDisplay);

// Highlighting the current listing line (done once a frame during a run).
void BM_LineHighlight(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings(1);
    unsigned nLine = 1;
    for (auto _ : state) {
        c.HighlightProgLine(nLine);
        nLine = nLine % 3 + 1;
    }
    PumpMessages();
}
BENCHMARK(BM_LineHighlight);

// Pumping the queue after each executed line, timed alone: it paints what
// that line asked to be repainted.
void BM_LinePump(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings((unsigned)state.range(0));
    c.m_adReg[0] = -1e9;
    c.m_nCurLine = 1;
    c.m_bRunning = 1;
    c.m_bRunPaintDeferred = 1;
    for (auto _ : state) {
        unsigned nLine = c.m_nCurLine;
        c.ExecuteLine();
        if (!c.IsJumpLine(nLine)) c.AdvanceLine();
        auto t0 = std::chrono::steady_clock::now();
        PumpMessages();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    c.m_bRunPaintDeferred = 0;
    c.m_bRunning = 0;
    c.FlushRunPaint();
}
BENCHMARK(BM_LinePump)->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
