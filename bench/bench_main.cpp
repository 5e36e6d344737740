// Benchmark entry: one QApplication on the offscreen platform (windows, fonts
// and device contexts need it) and the real platform seam, then the runs.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "wintk/platform.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Number texts need a decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    InstallQtPlatform();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
