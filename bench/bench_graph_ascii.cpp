// Reading a full-size ASCII data file (12800 rows, 8 data sets, written by
// WriteToFile) with ReadFromFile, beside a plain fscanf loop over the same
// file. tools/bench_ascii_peers.sh times numpy.loadtxt on it in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphio/asciidatafile.h"

namespace {

const std::string& BenchFile()
{
    static const std::string s_sPath = [] {
        const char* sz = std::getenv("VANTEL_BENCH_ASCII_FILE");
        std::string sPath = sz && *sz ? sz : "/tmp/vantel_bench_ascii.txt";
        // Values in [10, 90): rows of the length a typical graph writes.
        const std::uint32_t nRows = 12800;
        cAsciiDataFile f;
        std::vector<float> aY(nRows);
        for (unsigned k = 0; k < 8; ++k) {
            for (std::uint32_t i = 0; i < nRows; ++i)
                aY[i] = 50.0f + 39.0f * (float)std::sin(0.001 * i * (k + 1));
            f.AddDataSet(nRows, nullptr, aY.data(), nullptr);
        }
        if (!f.WriteToFile(sPath.c_str())) std::fprintf(stderr, "cannot write %s\n", sPath.c_str());
        return sPath;
    }();
    return s_sPath;
}

void BM_AsciiReadFromFile(benchmark::State& state)
{
    const std::string& sPath = BenchFile();
    for (auto _ : state) {
        cAsciiDataFile f;
        if (!f.ReadFromFile(sPath.c_str()) || f.PointCount() != 12800 || f.DataSetCount() != 8) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(f.PointCount());
    }
}
BENCHMARK(BM_AsciiReadFromFile)->Unit(benchmark::kMillisecond);

void BM_AsciiFscanfLoop(benchmark::State& state)
{
    const std::string& sPath = BenchFile();
    std::vector<float> aValues;
    aValues.reserve(12800 * 8);
    for (auto _ : state) {
        aValues.clear();
        std::FILE* pFile = std::fopen(sPath.c_str(), "r");
        if (!pFile) {
            state.SkipWithError("open failed");
            break;
        }
        char szMode[32];
        if (!std::fgets(szMode, sizeof szMode, pFile)) break;
        float f;
        while (std::fscanf(pFile, "%f%*[ ,]", &f) == 1) aValues.push_back(f);
        std::fclose(pFile);
        if (aValues.size() != 12800u * 8) {
            state.SkipWithError("fscanf read a different count");
            break;
        }
        benchmark::DoNotOptimize(aValues.data());
    }
}
BENCHMARK(BM_AsciiFscanfLoop)->Unit(benchmark::kMillisecond);

}  // namespace
