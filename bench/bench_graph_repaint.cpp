// A full repaint of the graph: 8 data sets of 12800 points drawn onto a
// 1600 x 1200 bitmap, as the image export and an uncovered window do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/kurvobox.h"
#include "wintk/basewindow.h"
#include "wintk/bitmap.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/platform.h"

namespace {


// nKind 0: smooth curves; 1: noise (long vertical strokes); 2: scatter markers.
void RepaintGraph(benchmark::State& state, int nKind)
{
    // The frame is declared before the box, so the box is destroyed first, while its parent still
    // exists.
    cBaseWindow frame;
    cKurvoBox box;
    if (!frame.CreateTopLevel("bench", 0, 0, 1600, 1200, 0, nullptr, nullptr, 0) ||
        !box.Create(&frame, nullptr, 0, 0, 1600, 1200, IDC_KURVO_BOX)) {
        state.SkipWithError("no window");
        return;
    }
    const std::uint32_t n = 12800;
    std::vector<float> aY(n);
    // A fixed seed makes the noise the same in each run. The generator relies on unsigned
    // wrap-around at 32 bits.
    std::uint32_t nSeed = 12345;
    for (unsigned k = 0; k < 8; ++k) {
        for (std::uint32_t i = 0; i < n; ++i) {
            nSeed = nSeed * 1103515245u + 12345u;
            // Smooth curve k swings between k - 1 and k + 1. Noise and scatter share the other
            // branch, which gives steps of 0.01 from 0.00 to 9.99.
            aY[i] = nKind == 0 ? (float)(k + std::sin(0.002 * i * (k + 1)))
                               : (float)((nSeed >> 8) % 1000) / 100.0f;
        }
        LineFormat fmt{nKind == 2 ? (std::uint32_t)GT_SCATTER : (std::uint32_t)GT_PLOT,
                       MakeRGB(30 * k, 255 - 30 * k, 0), 1, 0, nullptr};
        box.AddDataLine(n, nullptr, aY.data(), &fmt);
    }
    cBitmap bitmap(1600, 1200);
    // The dc draws into the bitmap, so it is declared after it and goes away first.
    cDC dc(&bitmap);
    dc.SelectFont(box.m_hFont);
    // Font and layout are set once before the loop; the timed part is the background, the graph
    // and the legend.
    box.Layout(dc, 0, 0, 1600, 1200);
    const sRect rc{0, 0, 1600, 1200};
    for (auto _ : state) {
        // Each pass starts from a cleared background, so it does not draw over the previous
        // picture.
        dc.FillRect(rc, box.m_hBackBrush);
        box.DrawGraph(dc);
        box.DrawImageLegend(dc);
        benchmark::DoNotOptimize(dc.GetPixel(800, 600));
    }
    // The layout above was made for the bitmap's dc; this one goes back to the window.
    box.LayoutWindow();
}

void BM_GraphRepaintSmooth(benchmark::State& state) { RepaintGraph(state, 0); }
void BM_GraphRepaintNoise(benchmark::State& state) { RepaintGraph(state, 1); }
void BM_GraphRepaintScatter(benchmark::State& state) { RepaintGraph(state, 2); }
BENCHMARK(BM_GraphRepaintSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphRepaintNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphRepaintScatter)->Unit(benchmark::kMillisecond);

}  // namespace
