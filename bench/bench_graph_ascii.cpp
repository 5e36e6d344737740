// Reading a full-size ASCII data file (12800 rows, 8 data sets, written by
// WriteToFile) with ReadFromFile, beside a plain fscanf loop, std::from_chars
// and numpy.loadtxt over the same file in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphio/asciidatafile.h"

namespace {

// Times four ways of reading the same text file of numbers: cAsciiDataFile, an fscanf loop,
// std::from_chars and numpy.loadtxt. The first call of BenchFile() in the process writes the file
// and later calls only return its path, so the benchmarks share it and can run alone or in any
// order. Each calls it before its timed loop, which keeps the writing out of the results. Each
// also checks what it read, 12800 rows by 8 columns or 102400 numbers, and reports itself as
// skipped on a mismatch, so a short read can't pass for a fast one.
const std::string& BenchFile()
{
    static const std::string s_sPath = [] {
        const char* sz = std::getenv("VANTEL_BENCH_ASCII_FILE");
        // An unset and an empty variable both fall back to the path under /tmp. The file is
        // written anew, so the variable must not name one worth keeping.
        std::string sPath = sz && *sz ? sz : "/tmp/vantel_bench_ascii.txt";
        // Values in [10, 90): rows of the length a typical graph writes.
        const std::uint32_t nRows = 12800;
        cAsciiDataFile f;
        std::vector<float> aY(nRows);
        for (unsigned k = 0; k < 8; ++k) {
            // 50 plus or minus 39 stays between 11 and 89, and the factor k + 1 gives each data
            // set its own frequency.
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
        // A new object for each pass, so its construction and destruction are part of the time.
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
    // clear() keeps the capacity, so after this one reservation no pass pays for growing the
    // vector.
    aValues.reserve(12800 * 8);
    for (auto _ : state) {
        aValues.clear();
        std::FILE* pFile = std::fopen(sPath.c_str(), "r");
        if (!pFile) {
            state.SkipWithError("open failed");
            break;
        }
        // The first line is not a number and would stop the %f loop at once, so it is taken off
        // first.
        char szMode[32];
        if (!std::fgets(szMode, sizeof szMode, pFile)) break;
        // %f skips leading white space, line ends included, and the suppressed set eats the comma.
        // After the last number of a row the set matches nothing, yet the result is still 1
        // because the number was already stored.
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

// The same numbers through std::from_chars: the fastest plain C++ reading.
void BM_AsciiFromChars(benchmark::State& state)
{
    const std::string& sPath = BenchFile();
    std::vector<float> aValues;
    aValues.reserve(12800 * 8);
    for (auto _ : state) {
        aValues.clear();
        std::FILE* pFile = std::fopen(sPath.c_str(), "rb");
        if (!pFile) {
            state.SkipWithError("open failed");
            break;
        }
        std::string sText;
        char aBuffer[65536];
        for (std::size_t n; (n = std::fread(aBuffer, 1, sizeof aBuffer, pFile)) > 0;) sText.append(aBuffer, n);
        std::fclose(pFile);
        const char* p = sText.data();
        const char* pEnd = p + sText.size();
        p = std::find(p, pEnd, '\n');   // the mode line
        while (p < pEnd) {
            while (p < pEnd && (*p == ' ' || *p == ',' || *p == '\n' || *p == '\r')) ++p;
            if (p == pEnd) break;
            float f;
            // from_chars does not skip leading blanks, hence the loop above. r.ptr is the first
            // character after the number: for "50.5,51" it is the comma, where the next pass goes
            // on.
            auto r = std::from_chars(p, pEnd, f);
            if (r.ec != std::errc()) break;
            aValues.push_back(f);
            p = r.ptr;
        }
        if (aValues.size() != 12800u * 8) {
            state.SkipWithError("from_chars read a different count");
            break;
        }
        benchmark::DoNotOptimize(aValues.data());
    }
}
BENCHMARK(BM_AsciiFromChars)->Unit(benchmark::kMillisecond);

// numpy.loadtxt on the same file, timed inside one Python process (its start
// and the import are not counted); skipped when numpy is missing.
void BM_AsciiNumpyLoadtxt(benchmark::State& state)
{
    const std::string& sPath = BenchFile();
    const int nRuns = 15;
    // The script stands in single quotes for the shell, so its double quotes and line breaks reach
    // Python unchanged. After -c, argv[1] is the path and argv[2] the number of runs.
    const std::string sScript = "-c 'import sys, time, numpy\n"
                       "for _ in range(int(sys.argv[2])):\n"
                       "    t = time.perf_counter()\n"
                       "    a = numpy.loadtxt(sys.argv[1], delimiter=\",\", skiprows=1, dtype=numpy.float32)\n"
                       "    assert a.shape == (12800, 8)\n"
                       "    print(time.perf_counter() - t)\n' '" +
                       sPath + "' " + std::to_string(nRuns) + " 2>/dev/null";
    std::vector<double> aSeconds;
    // The first Python that has numpy (a private Python may lack it).
    for (const char* szPython : {"python3", "/usr/bin/python3"}) {
        // Drops what a failed first interpreter may have printed, so the count below is that of
        // one interpreter.
        aSeconds.clear();
        if (std::FILE* p = popen((std::string(szPython) + " " + sScript).c_str(), "r")) {
            double d;
            while (std::fscanf(p, "%lf", &d) == 1) aSeconds.push_back(d);
            pclose(p);
        }
        if (aSeconds.size() == (std::size_t)nRuns) break;
    }
    if (aSeconds.size() != (std::size_t)nRuns) {
        state.SkipWithError("numpy.loadtxt did not run (python3-numpy missing?)");
        return;
    }
    std::size_t i = 0;
    // Hands over the times Python measured; the loop itself does no work. The 15 fixed iterations
    // match nRuns, so each time is used once.
    for (auto _ : state) state.SetIterationTime(aSeconds[i++ % aSeconds.size()]);
}
BENCHMARK(BM_AsciiNumpyLoadtxt)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
