// Program run speed: a tight loop (LBL 1, ISZ, GTO 1) run to its end; loops
// that touch 1, 2 and 5 registers with the listings shown and hidden; the
// interpreter with the window hidden in nanoseconds a line beside a plain
// C++ loop doing the same double arithmetic; a traced run beside the same
// run untraced and beside writing the trace's bytes with fwrite; and the
// cost of one line split into executing, repainting the display,
// highlighting the listing line and pumping the message queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <cstring>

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

// Loops that touch 1, 2 or 5 registers a pass (R0 and R1..R4 counting), each
// pass ISZ and GTO besides; a user's loop meets more than one register.
const char* const g_aszRegLoop[] = {
    "LBL 1\nISZ\nGTO 1\nR/S\n",
    "LBL 1\nSTO+ 1\nISZ\nGTO 1\nR/S\n",
    "LBL 1\nSTO+ 1\nSTO+ 2\nSTO+ 3\nSTO+ 4\nISZ\nGTO 1\nR/S\n",
};

// Arguments: registers touched (1, 2, 5), both listings shown (1) or hidden (0).
void BM_RunProgramRegLoop(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    const long nRegs = state.range(0);
    const char* szProgram = g_aszRegLoop[nRegs >= 5 ? 2 : nRegs - 1];
    c.LoadProgramText(szProgram, std::strlen(szProgram));
    ShowListings((unsigned)state.range(1));
    const long nPasses = 20000;
    const long nLinesPerPass = nRegs + 2;   // LBL, STO+ for each register past R0, ISZ, GTO
    for (auto _ : state) {
        c.m_adReg[0] = -(double)nPasses;
        c.m_nCurLine = 0;
        c.RunProgram();
    }
    if (c.m_adReg[0] != 0) state.SkipWithError("the loop did not run to its end");
    c.LoadProgramText(g_szLoop, sizeof g_szLoop - 1);
    const double dLines = (double)state.iterations() * (double)(nLinesPerPass * nPasses);
    state.SetItemsProcessed((std::int64_t)dLines);
    state.counters["lines/s"] = benchmark::Counter(dLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunProgramRegLoop)
    ->ArgsProduct({{1, 2, 5}, {0, 1}})
    ->ArgNames({"regs", "shown"})
    ->Unit(benchmark::kMillisecond);

// The counting loop with the calculator window hidden: what the interpreter
// costs a line when nothing is drawn.
void BM_InterpreterHiddenWindow(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    ShowListings(0);
    c.Hide();
    PumpMessages();
    const long nPasses = 100000;
    for (auto _ : state) {
        c.m_adReg[0] = -(double)nPasses;
        c.m_nCurLine = 0;
        c.RunProgram();
    }
    if (c.m_adReg[0] != 0) state.SkipWithError("the loop did not run to its end");
    c.Show();
    PumpMessages();
    const double dLines = (double)state.iterations() * 3.0 * (double)nPasses;
    state.SetItemsProcessed((std::int64_t)dLines);
    state.counters["ns/line"] =
        benchmark::Counter(dLines * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterpreterHiddenWindow)->Unit(benchmark::kMillisecond);

// The same loop's arithmetic as plain C++: ISZ's add, clamp and zero test,
// then the jump back; three program lines a pass.
void BM_PlainLoopSameArithmetic(benchmark::State& state)
{
    const long nPasses = 100000;
    for (auto _ : state) {
        double dR0 = -(double)nPasses;
        benchmark::DoNotOptimize(dR0);
        for (;;) {
            dR0 += 1.0;
            if (dR0 > CALC_MAX) dR0 = CALC_MAX;
            if (dR0 < -CALC_MAX) dR0 = -CALC_MAX;
            if (dR0 > -CALC_MIN && dR0 < CALC_MIN) dR0 = 0.0;
            benchmark::DoNotOptimize(dR0);
            if (std::trunc(std::fabs(dR0)) == 0) break;
        }
    }
    const double dLines = (double)state.iterations() * 3.0 * (double)nPasses;
    state.SetItemsProcessed((std::int64_t)dLines);
    state.counters["ns/line"] =
        benchmark::Counter(dLines * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoopSameArithmetic)->Unit(benchmark::kMillisecond);

// A traced run writes tracelog.txt into the current folder: a folder of its own.
struct sTraceFolder {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vantel_bench_trace_" + std::to_string(getpid()));
    sTraceFolder()
    {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~sTraceFolder()
    {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
};

constexpr long kTracePasses = 3000;   // 9000 lines, under the trace's 1 MB restart

// Argument: trace on (1) or off (0), listings hidden.
void BM_RunProgramTraced(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    sTraceFolder folder;
    ShowListings(0);
    c.m_bTrace = (unsigned)state.range(0);
    for (auto _ : state) {
        c.m_adReg[0] = -(double)kTracePasses;
        c.m_nCurLine = 0;
        c.RunProgram();
    }
    c.m_bTrace = 0;
    if (c.m_adReg[0] != 0) state.SkipWithError("the loop did not run to its end");
    const double dLines = (double)state.iterations() * 3.0 * (double)kTracePasses;
    state.SetItemsProcessed((std::int64_t)dLines);
    state.counters["lines/s"] = benchmark::Counter(dLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunProgramTraced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bytes of that traced run written with fwrite, one call a line, into a
// file opened and closed as the trace is.
void BM_TraceBytesFwrite(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    sTraceFolder folder;
    ShowListings(0);
    c.m_bTrace = 1;
    c.m_adReg[0] = -(double)kTracePasses;
    c.m_nCurLine = 0;
    c.RunProgram();
    c.m_bTrace = 0;
    std::vector<std::string> aLines;
    {
        std::ifstream in("tracelog.txt", std::ios::binary);
        std::string s;
        while (std::getline(in, s)) {
            s.push_back('\n');
            aLines.push_back(s);
        }
    }
    if (aLines.size() < 3 * (std::size_t)kTracePasses) {
        state.SkipWithError("the traced run wrote too few lines");
        return;
    }
    for (auto _ : state) {
        std::FILE* fp = std::fopen("plain.txt", "w");
        if (!fp) {
            state.SkipWithError("cannot open a file");
            break;
        }
        for (const std::string& s : aLines) std::fwrite(s.data(), 1, s.size(), fp);
        std::fclose(fp);
    }
    // Lines of the run (the header lines ride along).
    const double dLines = (double)state.iterations() * 3.0 * (double)kTracePasses;
    state.SetItemsProcessed((std::int64_t)dLines);
    state.counters["lines/s"] = benchmark::Counter(dLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TraceBytesFwrite)->Unit(benchmark::kMillisecond);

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
