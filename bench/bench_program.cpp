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
        // The benchmark program's entry may not have made one.
        if (!QCoreApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int s_nArgc = 1;
            static char s_szArg0[] = "vantel_bench";
            static char* s_apArgv[] = {s_szArg0, nullptr};
            new QApplication(s_nArgc, s_apArgv);
            std::setlocale(LC_NUMERIC, "C");
        }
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

// The whole run loop: ISZ counts R0 up from -passes to 0, then skips the GTO
// and the R/S after the loop ends the run.
void BM_RunProgramTightLoop(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    const long nPasses = state.range(0);
    for (auto _ : state) {
        c.m_adReg[0] = -(double)nPasses;
        c.m_nCurLine = 0;
        c.RunProgram();
    }
    // Three lines a pass; the last pass skips its GTO and runs the R/S instead.
    state.SetItemsProcessed(state.iterations() * (3 * nPasses));
    state.counters["lines/s"] = benchmark::Counter((double)state.iterations() * 3 * nPasses,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunProgramTightLoop)->Arg(1000)->Unit(benchmark::kMillisecond);

// Executing alone: the listing is detached, so no highlight is requested.
void BM_LineExecute(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    cEditBox* pBox = c.m_pProgList;
    c.m_pProgList = nullptr;
    c.m_adReg[0] = -1e9;
    c.m_nCurLine = 1;
    c.m_bRunning = 1;
    for (auto _ : state) {
        unsigned nLine = c.m_nCurLine;
        c.ExecuteLine();
        if (!c.IsJumpLine(nLine)) c.AdvanceLine();
    }
    c.m_bRunning = 0;
    c.m_pProgList = pBox;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineExecute);

// The display repaint request every executed line makes.
void BM_LineRepaintRequest(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    for (auto _ : state) c.PaintDisplay();
    PumpMessages();
}
BENCHMARK(BM_LineRepaintRequest);

// Highlighting the next listing line, as the loop does after each line.
void BM_LineHighlight(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    unsigned nLine = 1;
    for (auto _ : state) {
        c.HighlightProgLine(nLine);
        nLine = nLine % 3 + 1;
    }
    PumpMessages();
}
BENCHMARK(BM_LineHighlight);

// Pumping the queue after a line, timed alone; it paints what the line's
// highlight and display update requested.
void BM_LinePump(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    unsigned nLine = 1;
    for (auto _ : state) {
        c.HighlightProgLine(nLine);
        c.PaintDisplay();
        nLine = nLine % 3 + 1;
        auto t0 = std::chrono::steady_clock::now();
        PumpMessages();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_LinePump)->UseManualTime();

}  // namespace
