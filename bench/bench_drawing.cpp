// The drawing layer and the listing box on their hot paths: a long polyline
// at both pen widths, reading a large bitmap back at each depth, and the
// per-line highlight of a 99-line listing as a running program does it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "wintk/basewindow.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/dibreadback.h"
#include "wintk/editbox.h"
#include "wintk/pen.h"

namespace {


void BM_Polyline12800(benchmark::State& state)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::vector<sPoint> a(12800);
    for (int i = 0; i < 12800; i++) a[(std::size_t)i] = {i / 8, 600 + (int)(400 * std::sin(i / 500.0))};
    cDC dc(&img);
    cPen pen(PS_SOLID, (int)state.range(0), MakeRGB(200, 0, 0));
    dc.SelectPen(&pen);
    for (auto _ : state) {
        dc.Polyline(a.data(), (int)a.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Polyline12800)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReadDib1600(benchmark::State& state)
{
    cBitmap bmp(1600, 1600);
    {
        // A plot-like picture: a few colours in lines and blocks.
        cDC dc(&bmp);
        for (int k = 0; k < 8; k++) {
            cPen pen(PS_SOLID, 1, MakeRGB(30 * k, 255 - 30 * k, 90));
            dc.SelectPen(&pen);
            for (int x = 0; x < 1600; x += 4) {
                dc.MoveTo(x, 200 * k);
                dc.LineTo(x + 3, 200 * k + 150);
            }
            dc.SelectPen(StockPen(BLACK_PEN));
        }
    }
    cDib dib;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDib(bmp, (unsigned)state.range(0), dib));
    }
}
BENCHMARK(BM_ReadDib1600)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_ListingHighlightStep(benchmark::State& state)
{
    cBaseWindow owner;
    owner.CreateTopLevel("bench", 0, 0, 300, 400, WS_VISIBLE, nullptr, nullptr, 0);
    cEditBox box;
    box.Create(&owner, 0, 0, 250, 380, WS_VISIBLE, 1003, 500000, 0);
    std::string s;
    for (int i = 0; i < 99; i++) s += std::to_string(i) + "  R/S\r\n";
    box.SetText(s.c_str());
    unsigned nLine = 0;
    for (auto _ : state) {
        box.HighlightLines(nLine, 1);
        nLine = (nLine + 1) % 99;
    }
}
BENCHMARK(BM_ListingHighlightStep)->Unit(benchmark::kMicrosecond);

}  // namespace
