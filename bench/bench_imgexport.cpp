// Image export beside its peers, measured in one run: the GIF writer against
// giflib's encoder on the same 8-bit pixels into the same sinks (memory, a
// file, the export's safe file), the whole GIF export against ImageMagick's
// convert on the same picture, and ExportBmp against a plain write of as
// many bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gif_lib.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "graphio/bmpexport.h"
#include "graphio/exportfile.h"
#include "graphio/exportsink.h"
#include "graphio/gifcolours.h"
#include "graphio/gifexport.h"
#include "graphio/gifwriter.h"

namespace {

// Measures GIF and BMP export on two square pictures, a plot with five colours and random noise,
// against other encoders and plain file writes. Picture() builds the 24-bit originals once, and
// Indexed() keeps their reduced 8-bit form with the palette, so this preparation can be shared by
// the benchmarks. EncodeTo() runs either GIF encoder into the same choice of sinks through
// cByteSink, which leaves the encoder as the difference between two results. Output goes to
// scratch files whose size is reported as the "bytes" counter and which are removed at the end of
// the benchmark.
const int kSize = 1600;

// Fills a 24-bit picture pixel by pixel. In the plot the order of the tests is the drawing order:
// the black axes cover the red sine curve, which covers the blue line, which covers the grey grid
// on white.
cDib MakePicture(bool bNoise)
{
    cDib dib;
    dib.nWidth = dib.nHeight = kSize;
    dib.nBitCount = 24;
    // Stride() takes no arguments and works from the members, so size and depth are set before it
    // is called.
    dib.aBits.assign((std::size_t)dib.Stride() * kSize, 0);
    // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so the noise
    // is the same in each run.
    std::mt19937 rng(42);
    for (int y = 0; y < kSize; ++y) {
        std::uint8_t* p = dib.RowFromTop(y);
        for (int x = 0; x < kSize; ++x, p += 3) {
            std::uint32_t c;
            if (bNoise) c = rng() & 0xFFFFFF;
            else if (x == 80 || y == kSize - 80) c = 0x000000;
            else if (std::abs(y - (kSize / 2 + (int)(kSize / 3 * std::sin(x / 90.0)))) < 2) c = 0xFF0000;
            else if (std::abs(y - (kSize / 3 + (int)(0.3 * x))) < 1) c = 0x0000FF;
            else if (x % 100 == 0 || y % 100 == 0) c = 0xC0C0C0;
            else c = 0xFFFFFF;
            // The low byte goes first, so pixels are stored blue, green, red: red, 0xFF0000,
            // becomes 00 00 FF.
            p[0] = (std::uint8_t)c;
            p[1] = (std::uint8_t)(c >> 8);
            p[2] = (std::uint8_t)(c >> 16);
        }
    }
    return dib;
}

// The first call builds both pictures, whichever is asked for. They are shared and const, so a
// caller that changes pixels must take a copy.
const cDib& Picture(bool bNoise)
{
    static const cDib plot = MakePicture(false);
    static const cDib noise = MakePicture(true);
    return bNoise ? noise : plot;
}

// The picture after the reduction: the 8-bit pixels both encoders get.
struct sIndexed {
    cDib dib;
    // 256 entries of three bytes, red, green and blue: entry k starts at 3 * k.
    std::uint8_t abPalette[768];
};
// Reduces each picture on first use and returns the stored result afterwards. A width of zero
// marks an entry that has not been filled yet.
const sIndexed& Indexed(bool bNoise)
{
    static sIndexed a[2];
    sIndexed& s = a[bNoise];
    if (!s.dib.nWidth) {
        s.dib = Picture(bNoise);
        ReduceColours(s.dib, s.abPalette);
    }
    return s;
}

// The process id keeps two runs at the same time from writing each other's files: with id 4321,
// "export.gif" becomes /tmp/vantel-bench-4321-export.gif.
std::string ScratchPath(const char* szName)
{
    return std::string("/tmp/vantel-bench-") + std::to_string(getpid()) + "-" + szName;
}

// Gives -1 when the file can't be examined, which tells a missing file from an empty one.
long FileSize(const std::string& s)
{
    struct stat st;
    return stat(s.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// The sinks both GIF encoders write to, picked by a benchmark argument:
// 0 memory, 1 a stdio file (as giflib's own file output), 2 the export's
// safe file (written beside the target, flushed to disk, renamed).
enum { SINK_MEMORY, SINK_FILE, SINK_SAFE_FILE };

// Collects the encoded bytes in memory, so the result holds no file access.
class cVectorSink : public cByteSink {
public:
    // 4 MiB in one allocation. A GIF code has at most 12 bits and covers at least one pixel, so
    // 2,560,000 pixels need about 3.84 million bytes at worst and the vector need not grow.
    cVectorSink() { m_a.reserve(4u << 20); }
    unsigned Write(const void* p, std::size_t n) override
    {
        m_a.insert(m_a.end(), (const std::uint8_t*)p, (const std::uint8_t*)p + n);
        return 1;
    }
    std::vector<std::uint8_t> m_a;
};

// Writes through a buffered stdio file. If the file could not be opened the pointer is null, and
// Write() and Close() both return 0.
class cStdioSink : public cByteSink {
public:
    explicit cStdioSink(const std::string& sPath) : m_pFile(std::fopen(sPath.c_str(), "wb")) {}
    ~cStdioSink() { Close(); }
    unsigned Write(const void* p, std::size_t n) override { return m_pFile && std::fwrite(p, 1, n, m_pFile) == n; }
    unsigned Close()
    {
        // fclose writes out what is still buffered, so a full disk may show only here. That is why
        // the result is returned.
        unsigned bOk = m_pFile && std::fclose(m_pFile) == 0;
        // Makes a second Close() harmless: the destructor calls it again after EncodeTo() already
        // has.
        m_pFile = nullptr;
        return bOk;
    }

private:
    std::FILE* m_pFile;
};

// One encode into the chosen sink; the bytes written, or 0 on failure.
template <class tEncode>
std::size_t EncodeTo(int nSink, const std::string& sFile, tEncode encode)
{
    if (nSink == SINK_MEMORY) {
        cVectorSink sink;
        return encode(sink) ? sink.m_a.size() : 0;
    }
    if (nSink == SINK_FILE) {
        cStdioSink sink(sFile);
        // The order matters: the size is taken after Close(), when the buffered bytes have reached
        // the file.
        return encode(sink) && sink.Close() ? (std::size_t)FileSize(sFile) : 0;
    }
    cExportFile sink;
    // Commit() is reached only after a successful encode, so a failed one is never committed under
    // the target name.
    return sink.Open(sFile.c_str()) && encode(sink) && sink.Commit() ? (std::size_t)FileSize(sFile) : 0;
}

// The whole export of the 24-bit picture: colour reduction, then the writer
// into the safe file.
void BM_ExportGif(benchmark::State& state)
{
    bool bNoise = state.range(0);
    std::string sFile = ScratchPath("export.gif");
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy for each pass, since the reduction works on the pixels in place. The
        // copying is kept out of the time.
        cDib dib = Picture(bNoise);
        state.ResumeTiming();
        if (!ExportGif(&dib, 24, sFile.c_str(), GIF_REDUCE_POPULARITY)) state.SkipWithError("export failed");
    }
    state.counters["bytes"] = (double)FileSize(sFile);
    unlink(sFile.c_str());
}
BENCHMARK(BM_ExportGif)->Arg(0)->Arg(1)->ArgName("noise")->Unit(benchmark::kMillisecond);

// The colour reduction alone.
void BM_ReduceColours(benchmark::State& state)
{
    bool bNoise = state.range(0);
    std::uint8_t abPalette[768];
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new 24-bit copy the second pass would reduce pixels that are already reduced.
        cDib dib = Picture(bNoise);
        state.ResumeTiming();
        if (!ReduceColours(dib, abPalette)) state.SkipWithError("reduction failed");
    }
}
BENCHMARK(BM_ReduceColours)->Arg(0)->Arg(1)->ArgName("noise")->Unit(benchmark::kMillisecond);

// The writer (LZW coder and layout) on the reduced pixels: what giflib's
// encoder below is compared with, on the same sinks.
void BM_WriteGif(benchmark::State& state)
{
    // Fetched before the loop, so the reduction that the first use may trigger is not timed.
    const sIndexed& s = Indexed(state.range(0));
    const int nSink = (int)state.range(1);
    std::string sFile = ScratchPath("writegif.gif");
    sGifImage image;
    image.nWidth = image.nHeight = kSize;
    std::size_t nBytes = 0;
    for (auto _ : state) {
        nBytes = EncodeTo(nSink, sFile, [&](cByteSink& sink) {
            return WriteGif(sink, image, s.abPalette, s.dib.aBits.data()) == WRITEGIF_OK;
        });
        if (!nBytes) state.SkipWithError("write failed");
    }
    state.counters["bytes"] = (double)nBytes;
    unlink(sFile.c_str());
}
BENCHMARK(BM_WriteGif)
    ->ArgsProduct({{0, 1}, {SINK_MEMORY, SINK_FILE, SINK_SAFE_FILE}})
    ->ArgNames({"noise", "sink"})
    ->Unit(benchmark::kMillisecond);

// Adapts cByteSink to giflib's output callback. giflib expects the number of bytes written and
// takes anything but n as an error, while Write() answers only yes or no.
int GiflibToSink(GifFileType* pGif, const GifByteType* p, int n)
{
    // UserData is the first argument of EGifOpen. It was a cByteSink pointer when it became void*,
    // so it must be cast back to that type and not to a derived sink.
    return static_cast<cByteSink*>(pGif->UserData)->Write(p, (std::size_t)n) ? n : 0;
}

void BM_GiflibPutLine(benchmark::State& state)
{
    const sIndexed& s = Indexed(state.range(0));
    const int nSink = (int)state.range(1);
    std::string sFile = ScratchPath("giflib.gif");
    GifColorType aColour[256];
    for (int k = 0; k < 256; ++k) aColour[k] = GifColorType{s.abPalette[3 * k], s.abPalette[3 * k + 1], s.abPalette[3 * k + 2]};
    // EGifPutLine takes a pointer to non-const pixels, so each row is copied here and the shared
    // picture stays unchanged.
    std::vector<GifPixelType> aRow(kSize);
    std::size_t nBytes = 0;
    for (auto _ : state) {
        nBytes = EncodeTo(nSink, sFile, [&](cByteSink& sink) {
            int nError = 0;
            GifFileType* pGif = EGifOpen(&sink, GiflibToSink, &nError);
            if (!pGif) return false;
            // false selects the GIF87a signature.
            EGifSetGifVersion(pGif, false);
            ColorMapObject* pMap = GifMakeMapObject(256, aColour);
            // The palette goes in as the global colour map; the null map of the image makes it use
            // that one.
            bool bOk = EGifPutScreenDesc(pGif, kSize, kSize, 8, 0, pMap) == GIF_OK &&
                       EGifPutImageDesc(pGif, 0, 0, kSize, kSize, false, nullptr) == GIF_OK;
            for (int y = 0; bOk && y < kSize; ++y) {
                const std::uint8_t* p = s.dib.RowFromTop(y);
                aRow.assign(p, p + kSize);
                bOk = EGifPutLine(pGif, aRow.data(), kSize) == GIF_OK;
            }
            // The close stands left of && so that it runs after a failed line too; the other way
            // round, the failure would skip it and leave the encoder's memory allocated.
            bOk = EGifCloseFile(pGif, &nError) == GIF_OK && bOk;
            // giflib keeps its own copy of the map, so this one is still ours to free.
            GifFreeMapObject(pMap);
            return bOk;
        });
        if (!nBytes) state.SkipWithError("giflib failed");
    }
    state.counters["bytes"] = (double)nBytes;
    unlink(sFile.c_str());
}
BENCHMARK(BM_GiflibPutLine)
    ->ArgsProduct({{0, 1}, {SINK_MEMORY, SINK_FILE, SINK_SAFE_FILE}})
    ->ArgNames({"noise", "sink"})
    ->Unit(benchmark::kMillisecond);

// Writes the picture as a binary PPM, the input for the external converter, and returns its path.
// The caller removes the file.
std::string WritePpm(bool bNoise)
{
    std::string sFile = ScratchPath(bNoise ? "noise.ppm" : "plot.ppm");
    const cDib& dib = Picture(bNoise);
    std::FILE* f = std::fopen(sFile.c_str(), "wb");
    std::fprintf(f, "P6\n%d %d\n255\n", kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        const std::uint8_t* p = dib.RowFromTop(y);
        for (int x = 0; x < kSize; ++x, p += 3) {
            // PPM wants red first and the picture stores blue first, so the outer bytes change
            // places.
            std::uint8_t rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::fclose(f);
    return sFile;
}

// Runs the peer script on the plot picture. The PPM is written before the loop; starting the shell
// and the converter is part of each pass.
void BM_ConvertPpm(benchmark::State& state, const char* szKind, const char* szExt)
{
    std::string sPpm = WritePpm(false);
    std::string sOut = ScratchPath(szExt);
    std::string sCmd = "bash '" VANTEL_SOURCE_DIR "/tools/bench_image_peers.sh' " + std::string(szKind) + " '" + sPpm +
                       "' '" + sOut + "'";
    for (auto _ : state)
        if (std::system(sCmd.c_str()) != 0) state.SkipWithError("convert failed");
    state.counters["bytes"] = (double)FileSize(sOut);
    unlink(sOut.c_str());
    unlink(sPpm.c_str());
}
void BM_ConvertPpmToGif(benchmark::State& state) { BM_ConvertPpm(state, "gif", "convert.gif"); }
void BM_ConvertPpmToBmp(benchmark::State& state) { BM_ConvertPpm(state, "bmp", "convert.bmp"); }
// The work is done in child processes, whose CPU time is not counted for this one. A fixed count
// keeps the library from choosing a very large one on that basis.
BENCHMARK(BM_ConvertPpmToGif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertPpmToBmp)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportBmp24(benchmark::State& state)
{
    // The export only reads the picture, so no copy is needed and the loop times nothing else.
    const cDib& dib = Picture(false);
    std::string sFile = ScratchPath("export.bmp");
    for (auto _ : state)
        if (!ExportBmp(&dib, 24, sFile.c_str())) state.SkipWithError("export failed");
    state.counters["bytes"] = (double)FileSize(sFile);
    unlink(sFile.c_str());
}
BENCHMARK(BM_ExportBmp24)->Unit(benchmark::kMillisecond);

// As many bytes written in one go; with range 1 also flushed to disk, which
// the export does before it renames.
void BM_PlainWrite(benchmark::State& state)
{
    const cDib& dib = Picture(false);
    // Takes the size from the exporter's own calculation, so both sides write the same amount:
    // 7,680,000 bytes of pixels plus the headers.
    std::size_t nBytes = (std::size_t)BmpFileSize(dib);
    std::vector<std::uint8_t> a(nBytes, 0x5A);
    std::string sFile = ScratchPath("plain.bin");
    for (auto _ : state) {
        std::FILE* f = std::fopen(sFile.c_str(), "wb");
        std::fwrite(a.data(), 1, a.size(), f);
        // fsync covers only what the kernel already has, so stdio's buffer must be emptied first.
        std::fflush(f);
        if (state.range(0)) fsync(fileno(f));
        std::fclose(f);
    }
    state.counters["bytes"] = (double)FileSize(sFile);
    unlink(sFile.c_str());
}
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMillisecond);

// The two above in alternation, so that both meet the same state of the disk
// (its journal, the blocks freed by the file just replaced): the export's
// time is the benchmark's, the plain write's and their ratio are counters.
void BM_ExportBmpBesidePlainWrite(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const cDib& dib = Picture(false);
    std::vector<std::uint8_t> a((std::size_t)BmpFileSize(dib), 0x5A);
    std::string sExport = ScratchPath("paired.bmp");
    std::string sPlain = ScratchPath("paired.bin");
    double dExport = 0, dPlain = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        if (!ExportBmp(&dib, 24, sExport.c_str())) state.SkipWithError("export failed");
        // t1 ends the export and starts the plain write, so the two intervals meet without a gap.
        auto t1 = clock::now();
        std::FILE* f = std::fopen(sPlain.c_str(), "wb");
        std::fwrite(a.data(), 1, a.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
        auto t2 = clock::now();
        double d = std::chrono::duration<double>(t1 - t0).count();
        // Only the export's seconds are reported as the iteration's time; the plain write is
        // summed separately.
        state.SetIterationTime(d);
        dExport += d;
        dPlain += std::chrono::duration<double>(t2 - t1).count();
        ++n;
    }
    // With no completed pass both sums are zero and there is nothing to divide by.
    if (n) {
        state.counters["plain_ms"] = 1e3 * dPlain / (double)n;
        // Above 1 the export is the slower one: 0.30 s against 0.24 s over ten passes gives 1.25,
        // with plain_ms at 24.
        state.counters["ratio"] = dExport / dPlain;
    }
    unlink(sExport.c_str());
    unlink(sPlain.c_str());
}
BENCHMARK(BM_ExportBmpBesidePlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

