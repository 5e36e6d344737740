// Points per second that reach the visible graph window through SumG: a
// calculator program appending 12800 points (goal: at most 0.15 s), the
// same program for 1600, 12800 and 51200 points (the cost of a point must
// not grow with the points plotted), the appends made by the instruction
// alone, and the appends with a full repaint of the plot after each point
// (the program must be at least 60 times faster). x grows by one each
// point, so every point moves an extreme (the auto range follows), as when
// a program plots a curve; a second shape keeps every point inside the
// first one's range.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "engine/vantel.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "wintk/application.h"
#include "wintk/platform.h"

namespace {

constexpr long kPoints = 12800;

// R0 counts from -12800 up to 0; every pass sends (R0, previous X).
const char g_szPlot[] =
    "LBL 1\n"
    "RCL 0\n"
    "SumG\n"
    "ISZ\n"
    "GTO 1\n"
    "R/S\n";

// Any number of points: data sets of up to 12800 points one after the
// other (SetG), x growing by one over all of them so that every point moves
// an extreme. R1 data set, R2 minus the points per set, R3 data sets, R4 x.
const char g_szPlotSets[] =
    "LBL 0\n"
    "1\n"
    "STO+ 1\n"
    "RCL 1\n"
    "SetG\n"
    "RCL 2\n"
    "STO 0\n"
    "LBL 1\n"
    "RCL 0\n"
    "RCL 4\n"
    "SumG\n"
    "1\n"
    "STO+ 4\n"
    "ISZ\n"
    "GTO 1\n"
    "RCL 3\n"
    "RCL 1\n"
    "x!=y\n"
    "GTO 0\n"
    "R/S\n";

struct sBenchCalc {
    cVantel* pCalc = nullptr;
    sBenchCalc()
    {
        InstallQtPlatform();
        pCalc = new cVantel;
        pCalc->Create();
        pCalc->m_bSoundOff = 1;
        pCalc->Show();
        pCalc->LoadProgramText(g_szPlot, sizeof g_szPlot - 1);
        pCalc->m_pGraph->Show();
        pCalc->m_pGraph->Restore();
        PumpMessages();
    }
};

sBenchCalc& Calc()
{
    static sBenchCalc s_calc;
    return s_calc;
}

// Counts the plot's paints, so that a run's clock stops after the paint
// that shows its last points rather than before it.
struct sPaintCounter : QObject {
    unsigned nPaints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++nPaints;
        return false;
    }
};

sPaintCounter& Paints()
{
    static sPaintCounter* s_p = [] {
        auto* p = new sPaintCounter;
        Calc().pCalc->m_pGraph->m_pBox->m_hWnd->installEventFilter(p);
        return p;
    }();
    return *s_p;
}

// After a run: pumps until the plot has painted what the run left (at most
// a second; a wait that ends without a paint is counted).
void WaitForFinalPaint(benchmark::State& state)
{
    const unsigned nBefore = Paints().nPaints;
    QElapsedTimer t;
    t.start();
    while (Paints().nPaints == nBefore && t.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 1);
    if (Paints().nPaints == nBefore) state.counters["no_final_paint"] += 1;
}

void StartGraph(cVantel& c)
{
    c.m_pGraph->ClearAll();
    c.m_nGraphSet = 0;
    PumpMessages();
}

void Rate(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["points/s"] =
        benchmark::Counter((double)state.iterations() * kPoints, benchmark::Counter::kIsRate);
}

// The program run end to end (three lines a point), up to the plot's paint
// after the run.
void BM_SumGProgram(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    for (auto _ : state) {
        state.PauseTiming();
        StartGraph(c);
        c.m_adReg[0] = -(double)kPoints;
        c.m_nCurLine = 0;
        Paints();
        state.ResumeTiming();
        c.RunProgram();
        WaitForFinalPaint(state);
    }
    if (c.m_pGraph->m_pBox->GetPointCount(1) != (std::uint32_t)kPoints) state.SkipWithError("points lost");
    Rate(state);
}
BENCHMARK(BM_SumGProgram)->Unit(benchmark::kMillisecond);

// The cost of a point from a running program does not grow with the points
// already plotted: 1600, 12800 and 51200 points (four data sets).
void BM_SumGProgramPoints(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    const long nPoints = state.range(0);
    const long nPerSet = nPoints < kPoints ? nPoints : kPoints;
    c.LoadProgramText(g_szPlotSets, sizeof g_szPlotSets - 1);
    for (auto _ : state) {
        state.PauseTiming();
        StartGraph(c);
        c.m_adReg[1] = 0;
        c.m_adReg[2] = -(double)nPerSet;
        c.m_adReg[3] = (double)(nPoints / nPerSet);
        c.m_adReg[4] = 0;
        c.m_nCurLine = 0;
        Paints();
        state.ResumeTiming();
        c.RunProgram();
        WaitForFinalPaint(state);
    }
    std::uint32_t nPlotted = 0;
    for (unsigned k = 1; k <= c.m_pGraph->m_pBox->DataSetCount(); ++k) nPlotted += c.m_pGraph->m_pBox->GetPointCount(k);
    c.LoadProgramText(g_szPlot, sizeof g_szPlot - 1);
    if (nPlotted != (std::uint32_t)nPoints) state.SkipWithError("points lost");
    state.SetItemsProcessed(state.iterations() * nPoints);
    // Seconds per million points: microseconds per point.
    state.counters["us/point"] = benchmark::Counter((double)state.iterations() * nPoints / 1e6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SumGProgramPoints)->Arg(1600)->Arg(12800)->Arg(51200)->Unit(benchmark::kMillisecond);

// SumG alone, pumping every 64 points as a running program would keep the
// window painted. Argument: 0 x grows each point, 1 x and y stay inside the
// first range.
void BM_SumGAppend(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    const bool bInside = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartGraph(c);
        if (bInside) {
            // Corners first: later points move no extreme.
            c.m_dX = 0, c.m_dY = 0, c.OpSumG(0);
            c.m_dX = kPoints, c.m_dY = 100, c.OpSumG(0);
        }
        state.ResumeTiming();
        for (long i = bInside ? 2 : 0; i < kPoints; ++i) {
            c.m_dX = bInside ? (double)((i * 7919) % kPoints) : (double)i;
            c.m_dY = (double)(i % 100);
            c.OpSumG(0);
            if ((i & 63) == 0) PumpMessages();
        }
        PumpMessages();
    }
    Rate(state);
}
BENCHMARK(BM_SumGAppend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same appends with the whole plot repainted after each point: what a
// graph without incremental drawing or coalesced repaints would cost.
void BM_SumGFullRepaintEachPoint(benchmark::State& state)
{
    cVantel& c = *Calc().pCalc;
    cKurvoBox& box = *c.m_pGraph->m_pBox;
    for (auto _ : state) {
        state.PauseTiming();
        StartGraph(c);
        state.ResumeTiming();
        for (long i = 0; i < kPoints; ++i) {
            c.m_dX = (double)i;
            c.m_dY = (double)(i % 100);
            c.OpSumG(0);
            box.Invalidate();
            box.Update();
        }
        PumpMessages();
    }
    Rate(state);
}
BENCHMARK(BM_SumGFullRepaintEachPoint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
