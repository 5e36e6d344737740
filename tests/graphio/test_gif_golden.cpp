// The GIF writer's and the colour reduction's output pinned down byte for
// byte: digests of what they produced for a set of pictures (plot-like,
// noise, few and many colours, odd widths) when these were recorded. The
// coder and the reduction may get faster, never different.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphio/gifcolours.h"
#include "graphio/gifwriter.h"
#include "test_bmp_gif_helpers.h"

using namespace imgtest;

namespace {

std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n, std::uint64_t h = 14695981039346656037ull)
{
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A graph-like picture: white, grid, axes and two curves, as 24-bit pixels.
sRgb PlotPixel(int x, int y, int nWidth, int nHeight)
{
    if (x == nWidth / 20 || y == nHeight - nHeight / 20) return {0, 0, 0};
    if (std::abs(y - (nHeight / 2 + (int)(nHeight / 3 * std::sin(x / 40.0)))) < 2) return {255, 0, 0};
    if (std::abs(y - (nHeight / 3 + (int)(0.3 * x))) < 1) return {0, 0, 255};
    if (x % 50 == 0 || y % 50 == 0) return {192, 192, 192};
    return {255, 255, 255};
}

struct sPicture {
    const char* szName;
    int nWidth, nHeight;
    unsigned nKind;        // 0 plot, 1 noise of nColours, 2 one colour, 3 gradient
    unsigned nColours;
};

cDib MakePicture(const sPicture& pic)
{
    std::mt19937 rng(pic.nWidth * 7919u + pic.nHeight);
    std::vector<sRgb> aColour;
    for (unsigned k = 0; k < pic.nColours; ++k)
        aColour.push_back(sRgb{(std::uint8_t)rng(), (std::uint8_t)rng(), (std::uint8_t)rng()});
    return MakeDib24(pic.nWidth, pic.nHeight, [&](int x, int y) -> sRgb {
        switch (pic.nKind) {
        case 0: return PlotPixel(x, y, pic.nWidth, pic.nHeight);
        case 1: return pic.nColours ? aColour[rng() % pic.nColours]
                                    : sRgb{(std::uint8_t)rng(), (std::uint8_t)rng(), (std::uint8_t)rng()};
        case 2: return {10, 200, 30};
        default: return sRgb{(std::uint8_t)(x * 255 / pic.nWidth), (std::uint8_t)(y * 255 / pic.nHeight),
                             (std::uint8_t)((x + y) & 0xFF)};
        }
    });
}

struct sGolden {
    sPicture pic;
    std::uint64_t nReduced;   // palette and 8-bit rows after ReduceColours
    std::uint64_t nGif;       // the whole file WriteGif makes of them
};

// Recorded from the coder and reduction as first written.
const sGolden g_aGolden[] = {
    {{"one pixel", 1, 1, 2, 0}, 0x4690ecd9eb8eccd9ull, 0x50350d6625556d6bull},
    {{"plot", 640, 480, 0, 0}, 0x9d1d515e7d35691ull, 0xc7fe7e8db9e8c332ull},
    {{"plot, odd width", 333, 201, 0, 0}, 0xc2aa2fcda175c22full, 0x4b7503c343bcb17cull},
    {{"one colour", 1000, 700, 2, 0}, 0xdc4ee439ba38f549ull, 0xb263927acaf74044ull},
    {{"4 colours", 777, 333, 1, 4}, 0xa720e5699229364full, 0x61bd1374959c6aa1ull},
    {{"256 colours", 517, 203, 1, 256}, 0xfeb9e0aaea8ca57ull, 0x8ab3dce840bacc0cull},
    {{"257 colours", 301, 97, 1, 257}, 0x9f39f73716fb71f4ull, 0x2afff7f6b8d4c2eeull},
    {{"3000 colours", 400, 300, 1, 3000}, 0xcb4472fd2daa1104ull, 0x573eac579955a0b4ull},
    {{"gradient", 255, 255, 3, 0}, 0x4d346addb8eac04dull, 0x442e495fc2419a67ull},
    {{"noise", 500, 400, 1, 0}, 0x78137ff669287de1ull, 0xba1ce47de0f59af2ull},
};

}  // namespace

TEST(GifGolden, ReductionAndFileAreAsRecorded)
{
    for (const sGolden& g : g_aGolden) {
        SCOPED_TRACE(g.pic.szName);
        cDib dib = MakePicture(g.pic);
        std::uint8_t abPalette[768];
        ASSERT_EQ(ReduceColours(dib, abPalette), 1u);
        std::uint64_t nReduced = Fnv1a(dib.aBits.data(), dib.aBits.size(), Fnv1a(abPalette, 768));
        cMemorySink sink;
        sGifImage image;
        image.nWidth = dib.nWidth;
        image.nHeight = dib.nHeight;
        ASSERT_EQ(WriteGif(sink, image, abPalette, dib.aBits.data()), (unsigned)WRITEGIF_OK);
        std::uint64_t nGif = Fnv1a(sink.m_a.data(), sink.m_a.size());
        EXPECT_EQ(nReduced, g.nReduced);
        EXPECT_EQ(nGif, g.nGif);
    }
}
