// ExportGif end to end: the file as Pillow and giflib read it against the
// reduced picture, the refusals, and what a failed export leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphio/gifexport.h"
#include "support/file_faults.h"
#include "test_bmp_gif_helpers.h"

using namespace imgtest;

namespace {

// Something like a plot: background, axes, a grid and two curves.
cDib PlotLike(int nWidth, int nHeight)
{
    // The first match wins, so axes cover curves and curves cover the grid. At most five colours
    // occur, few enough for the palette to hold them all.
    return MakeDib24(nWidth, nHeight, [=](int x, int y) {
        if (x == 40 || y == nHeight - 40) return sRgb{0, 0, 0};
        if (std::abs(y - (nHeight / 2 + (int)(nHeight / 3 * std::sin(x / 40.0)))) < 2) return sRgb{255, 0, 0};
        // A sawtooth: at height 479 it runs from row 159 down to row 255, then starts again every
        // 97 columns.
        if (std::abs(y - (nHeight / 3 + x % 97)) < 1) return sRgb{0, 0, 255};
        if (x % 50 == 0 || y % 50 == 0) return sRgb{192, 192, 192};
        return sRgb{255, 255, 224};
    });
}

cDib Noise(int nWidth, int nHeight, unsigned nSeed)
{
    // The generator's sequence is fixed by the standard and MakeDib24 asks for pixels row by row,
    // so equal sizes and seeds give equal pictures.
    std::mt19937 rng(nSeed);
    return MakeDib24(nWidth, nHeight, [&](int, int) {
        std::uint32_t v = rng();
        return sRgb{(std::uint8_t)v, (std::uint8_t)(v >> 8), (std::uint8_t)(v >> 16)};
    });
}

class GifExport : public ::testing::Test {
protected:
    // Declared before m_sFile, whose initialiser calls Path() on it.
    cScratchDir m_dir;
    std::string m_sFile = m_dir.Path("graph.gif");

    // Exports a copy of the picture and checks the file against the picture
    // the export reduced it to.
    void ExpectFileShows(const cDib& picture)
    {
        // ExportGif turns its argument into 8-bit indices with a colour table. The copy receives
        // that, and the caller's picture stays at 24 bits.
        cDib dib = picture;
        ASSERT_EQ(ExportGif(&dib, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 1u);
        ASSERT_EQ(dib.nBitCount, 8);
        ASSERT_EQ(dib.aColours.size(), 256u);

        sGifDecoded g = DecodeWithGiflib(ReadWholeFile(m_sFile));
        ASSERT_TRUE(g.bOk) << "giflib error " << g.nError;
        ASSERT_EQ(g.nWidth, picture.nWidth);
        ASSERT_EQ(g.nHeight, picture.nHeight);
        // The table has 256 entries even for a picture of one pixel.
        ASSERT_EQ(g.aPalette.size(), 256u);
        for (unsigned k = 0; k < 256; ++k) {
            const sDibColour& e = dib.aColours[k];
            ASSERT_EQ(g.aPalette[k], (sRgb{e.rgbRed, e.rgbGreen, e.rgbBlue})) << "palette entry " << k;
        }
        // Compares indices and not just colours, so two palette entries of equal colour cannot
        // hide a wrong index.
        for (int y = 0; y < picture.nHeight; ++y)
            for (int x = 0; x < picture.nWidth; ++x)
                ASSERT_EQ(g.aIndex[(std::size_t)y * g.nWidth + x], dib.RowFromTop(y)[x]) << x << "," << y;

        // Comes after the giflib checks because without Pillow the function returns here.
        IMGTEST_DECODE_OR_SKIP(d, m_sFile, "rgb");
        EXPECT_EQ(d.sFormat, "GIF");
        EXPECT_EQ(d.sVersion, "GIF87a");
        ASSERT_EQ(d.nWidth, picture.nWidth);
        ASSERT_EQ(d.nHeight, picture.nHeight);
        for (int y = 0; y < picture.nHeight; ++y)
            for (int x = 0; x < picture.nWidth; ++x) {
                // Three bytes per pixel without padding: in a picture 5 wide, pixel (2, 1) starts
                // at byte 3 * (5 + 2) = 21.
                const std::uint8_t* p = &d.aData[3 * ((std::size_t)y * d.nWidth + x)];
                const sDibColour& e = dib.aColours[dib.RowFromTop(y)[x]];
                ASSERT_EQ((sRgb{p[0], p[1], p[2]}), (sRgb{e.rgbRed, e.rgbGreen, e.rgbBlue})) << x << "," << y;
            }
    }
};

}  // namespace

TEST_F(GifExport, FewColoursComeThroughExactly)
{
    cDib picture = PlotLike(641, 479);
    ExpectFileShows(picture);
    // With fewer than 256 colours no pixel may change colour.
    IMGTEST_DECODE_OR_SKIP(d, m_sFile, "rgb");
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x) {
            const std::uint8_t* p = &d.aData[3 * ((std::size_t)y * d.nWidth + x)];
            // Measured against the unreduced picture, where ExpectFileShows compares with the
            // reduced copy.
            ASSERT_EQ((sRgb{p[0], p[1], p[2]}), PixelOf24(picture, x, y)) << x << "," << y;
        }
}

TEST_F(GifExport, ManyColoursAndOddSizes)
{
    // From a single pixel to 60000 pixels of noise, with several widths that are no multiple of 4
    // and so need padded rows.
    const int aSize[][2] = {{1, 1}, {3, 2}, {5, 7}, {97, 61}, {300, 200}};
    for (const auto& s : aSize) {
        SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1]);
        ExpectFileShows(Noise(s[0], s[1], (unsigned)(s[0] + 1000 * s[1])));
    }
}

TEST_F(GifExport, RefusesAndCreatesNothing)
{
    cDib dib = PlotLike(20, 10);
    cDib indexed = dib;
    // Only the depth field changes; the buffer still has its 24-bit size.
    indexed.nBitCount = 8;
    EXPECT_EQ(ExportGif(&indexed, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 0u) << "not read at 24 bits";
    EXPECT_EQ(ExportGif(&dib, 24, m_sFile.c_str(), 2), 0u) << "no such reduction";
    EXPECT_EQ(dib.nBitCount, 24) << "a refused picture is left as it was";
    EXPECT_EQ(ExportGif(nullptr, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 0u);
    EXPECT_EQ(ExportGif(&dib, 24, "", GIF_REDUCE_POPULARITY), 0u);
    // GIF stores width and height in 16 bits, so 65535 is the limit.
    cDib wide = MakeDib24(70000, 1, [](int, int) { return sRgb{1, 2, 3}; });
    EXPECT_EQ(ExportGif(&wide, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 0u) << "wider than a GIF can say";
    EXPECT_EQ(ExportGif(&dib, 24, m_dir.Path("missing/graph.gif").c_str(), GIF_REDUCE_POPULARITY), 0u);
    EXPECT_TRUE(m_dir.Names().empty());
}

TEST_F(GifExport, FullDeviceFailsAndKeepsTheEarlierFile)
{
    cDib dib = Noise(400, 300, 3);
    // /dev/full can be opened, but writes to it fail for lack of space.
    EXPECT_EQ(ExportGif(&dib, 24, "/dev/full", GIF_REDUCE_POPULARITY), 0u);

    WriteWholeFile(m_sFile, "an older picture");
    {
        // The noise has 120000 pixels, and its file must come out larger than these 16384 bytes
        // for the exports to fail. The block keeps the cap away from the checks below.
        cFileSizeCap limit(16 * 1024);
        ASSERT_TRUE(limit.Ok());
        dib = Noise(400, 300, 3);
        EXPECT_EQ(ExportGif(&dib, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 0u);
        // Built anew, so that a picture left at 8 bits by the failed call cannot be the reason for
        // this refusal.
        dib = Noise(400, 300, 3);
        EXPECT_EQ(ExportGif(&dib, 24, m_dir.Path("new.gif").c_str(), GIF_REDUCE_POPULARITY), 0u);
    }
    std::vector<std::uint8_t> a = ReadWholeFile(m_sFile);
    EXPECT_EQ(std::string(a.begin(), a.end()), "an older picture");
    // The exact list also shows that neither new.gif nor a temporary file stayed behind.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"graph.gif"});

    dib = PlotLike(64, 48);
    ASSERT_EQ(ExportGif(&dib, 24, m_sFile.c_str(), GIF_REDUCE_POPULARITY), 1u);
    a = ReadWholeFile(m_sFile);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 6), "GIF87a") << "a good export replaces it";
    EXPECT_EQ(m_dir.Names().size(), 1u);
}

TEST_F(GifExport, NearlyFullDeviceFailsAndKeepsTheEarlierFile)
{
    cFaultyFolder dev(m_dir.Path("dev"), FAULT_8K_FREE);
    std::string sFile = (dev.Dir() / "graph.gif").string();
    WriteWholeFile(sFile, "an older picture");
    cDib dib = Noise(400, 300, 4);
    // Armed only now, because the older file has to be written in full first.
    ASSERT_TRUE(dev.Arm());
    const unsigned bWritten = ExportGif(&dib, 24, sFile.c_str(), GIF_REDUCE_POPULARITY);
    // Disarmed before anything is checked, so that reading the file back does not run under the
    // fault.
    dev.Disarm();
    EXPECT_EQ(bWritten, 0u);
    std::vector<std::uint8_t> a = ReadWholeFile(sFile);
    EXPECT_EQ(std::string(a.begin(), a.end()), "an older picture");
    EXPECT_EQ(dev.Names(), std::vector<std::string>{"graph.gif"});
}
