// The popularity reduction: palette order, the grey rest, the mask
// progression, nearest-colour mapping and the 8-bit rows left in place.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "graphio/gifcolours.h"
#include "test_bmp_gif_helpers.h"

using namespace imgtest;

namespace {

sRgb PaletteColour(const std::uint8_t abPalette[768], unsigned k)
{
    return sRgb{abPalette[3 * k], abPalette[3 * k + 1], abPalette[3 * k + 2]};
}

std::uint8_t IndexAt(const cDib& dib, int x, int y)
{
    return dib.RowFromTop(y)[x];
}

unsigned Distance(sRgb a, sRgb b)
{
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return (unsigned)(dr * dr + dg * dg + db * db);
}

}  // namespace

TEST(GifColours, FiveColoursInOrderOfCountThenGrey)
{
    // Counts 15, 8, 8, 3, 1 over a 7 x 5 picture, scattered so that neither
    // buffer order nor top-down order matches the count order.
    const sRgb aColour[5] = {{200, 10, 10}, {0, 0, 255}, {255, 255, 255}, {1, 2, 3}, {0, 200, 0}};
    const char* szLayout =   // rows from the top, digits are colour numbers
        "2202020"
        "0301210"
        "0010432"
        "1020201"
        "0101310";
    cDib dib = MakeDib24(7, 5, [&](int x, int y) { return aColour[szLayout[7 * y + x] - '0']; });
    std::map<int, int> mapCount;
    for (int i = 0; i < 35; ++i) ++mapCount[szLayout[i] - '0'];
    ASSERT_EQ(mapCount, (std::map<int, int>{{0, 15}, {1, 8}, {2, 8}, {3, 3}, {4, 1}}));
    // Colours 1 and 2 tie at 8: colour 1 is met first in buffer order (the
    // bottom row first), although colour 2 comes first from the top.

    std::uint8_t abPalette[768];
    sGifReduction info;
    ASSERT_EQ(ReduceColours(dib, abPalette, &info), 1u);
    EXPECT_EQ(info.nPasses, 1u);
    EXPECT_EQ(info.nColours, 5u);
    const int aExpectedOrder[5] = {0, 1, 2, 3, 4};
    for (unsigned k = 0; k < 5; ++k) EXPECT_EQ(PaletteColour(abPalette, k), aColour[aExpectedOrder[k]]) << k;
    for (unsigned k = 5; k < 256; ++k) ASSERT_EQ(PaletteColour(abPalette, k), (sRgb{128, 128, 128})) << k;

    // The picture is now 8-bit indices, rows padded to 8 bytes, and its
    // colour table is the palette.
    EXPECT_EQ(dib.nBitCount, 8);
    EXPECT_EQ(dib.Stride(), 8u);
    EXPECT_EQ(dib.aBits.size(), 8u * 5);
    ASSERT_EQ(dib.aColours.size(), 256u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            std::uint8_t n = IndexAt(dib, x, y);
            EXPECT_EQ(n, szLayout[7 * y + x] - '0') << x << "," << y;
            const sDibColour& e = dib.aColours[n];
            EXPECT_EQ((sRgb{e.rgbRed, e.rgbGreen, e.rgbBlue}), aColour[n]);
        }
}

TEST(GifColours, LeftOverColourTakesTheNearestLowestIndex)
{
    // 256 colours twice each: the reds 255 down to 0 without 11, then a
    // green. Then red 11 once, a 257th colour outside the palette, exactly
    // as far from red 12 (index 243) as from red 10 (index 244).
    std::vector<sRgb> aPixel;
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int r = 255; r >= 0; --r)
            if (r != 11) aPixel.push_back(sRgb{(std::uint8_t)r, 0, 0});
        aPixel.push_back(sRgb{0, 99, 0});
    }
    aPixel.push_back(sRgb{11, 0, 0});
    aPixel.push_back(sRgb{0, 90, 0});  // and one close to the green only
    const int nWidth = (int)aPixel.size();
    cDib dib = MakeDib24(nWidth, 1, [&](int x, int) { return aPixel[(std::size_t)x]; });

    std::uint8_t abPalette[768];
    ASSERT_EQ(ReduceColours(dib, abPalette), 1u);
    ASSERT_EQ(PaletteColour(abPalette, 243), (sRgb{12, 0, 0}));
    ASSERT_EQ(PaletteColour(abPalette, 244), (sRgb{10, 0, 0}));
    ASSERT_EQ(PaletteColour(abPalette, 255), (sRgb{0, 99, 0}));
    EXPECT_EQ(IndexAt(dib, nWidth - 2, 0), 243);
    EXPECT_EQ(IndexAt(dib, nWidth - 1, 0), 255);
    for (int x = 0; x < nWidth - 2; ++x)
        ASSERT_EQ(PaletteColour(abPalette, IndexAt(dib, x, 0)), aPixel[(std::size_t)x]) << x;
}

// 3000 distinct colours: counted with full masks, then blue, red, green,
// blue, ... each losing its lowest bit until at most 2049 colours remain.
TEST(GifColours, ManyColoursCoarsenTheMasksBlueRedGreen)
{
    std::mt19937 rng(1234);
    std::set<std::uint32_t> setSeen;
    std::vector<sRgb> aColour;
    while (aColour.size() < 3000) {
        std::uint32_t v = rng() & 0xFFFFFF;
        if (setSeen.insert(v).second) aColour.push_back(sRgb{(std::uint8_t)(v >> 16), (std::uint8_t)(v >> 8), (std::uint8_t)v});
    }
    // Popularity must decide the palette: colour i appears (i % 7) + 1 times.
    std::vector<sRgb> aPixel;
    for (std::size_t i = 0; i < aColour.size(); ++i)
        for (std::size_t n = 0; n <= i % 7; ++n) aPixel.push_back(aColour[i]);
    std::shuffle(aPixel.begin(), aPixel.end(), rng);
    const int nWidth = 101;
    const int nHeight = (int)((aPixel.size() + nWidth - 1) / nWidth);
    aPixel.resize((std::size_t)nWidth * nHeight, aColour[0]);
    cDib dib = MakeDib24(nWidth, nHeight, [&](int x, int y) { return aPixel[(std::size_t)y * nWidth + x]; });
    const cDib original = dib;

    std::uint8_t abPalette[768];
    sGifReduction info;
    ASSERT_EQ(ReduceColours(dib, abPalette, &info), 1u);

    // The masks each pass must use, and the distinct colours they leave.
    std::uint8_t anMask[3] = {0xFF, 0xFF, 0xFF};  // red, green, blue
    const int anOrder[3] = {2, 0, 1};              // blue, red, green
    auto Masked = [&](sRgb c) { return sRgb{(std::uint8_t)(c.r & anMask[0]), (std::uint8_t)(c.g & anMask[1]), (std::uint8_t)(c.b & anMask[2])}; };
    auto Distinct = [&]() {
        std::set<std::tuple<int, int, int>> set;
        for (const sRgb& c : aPixel) {
            sRgb m = Masked(c);
            set.insert({m.r, m.g, m.b});
        }
        return set.size();
    };
    unsigned nPass = 0;
    for (;; ++nPass) {
        ASSERT_LT(nPass, info.nPasses);
        EXPECT_EQ(info.anRedMask[nPass], anMask[0]) << "pass " << nPass;
        EXPECT_EQ(info.anGreenMask[nPass], anMask[1]) << "pass " << nPass;
        EXPECT_EQ(info.anBlueMask[nPass], anMask[2]) << "pass " << nPass;
        if (Distinct() <= 2049) break;
        std::uint8_t& n = anMask[anOrder[nPass % 3]];
        n = (std::uint8_t)(n << 1);
    }
    EXPECT_EQ(info.nPasses, nPass + 1);
    EXPECT_EQ(info.nColours, Distinct());
    EXPECT_GE(info.nPasses, 4u);
    EXPECT_EQ(info.anBlueMask[1], 0xFE);
    EXPECT_EQ(info.anRedMask[1], 0xFF);
    EXPECT_EQ(info.anRedMask[2], 0xFE);
    EXPECT_EQ(info.anGreenMask[2], 0xFF);
    EXPECT_EQ(info.anGreenMask[3], 0xFE);

    // The palette holds the most frequent masked colours in falling order of
    // count; every other colour maps to its nearest palette colour.
    std::map<std::tuple<int, int, int>, unsigned> mapCount;
    for (const sRgb& c : aPixel) {
        sRgb m = Masked(c);
        ++mapCount[{m.r, m.g, m.b}];
    }
    std::vector<unsigned> aCounts;
    for (auto& [key, n] : mapCount) aCounts.push_back(n);
    std::sort(aCounts.rbegin(), aCounts.rend());
    std::set<std::tuple<int, int, int>> setPalette;
    for (unsigned k = 0; k < 256; ++k) {
        sRgb c = PaletteColour(abPalette, k);
        std::tuple<int, int, int> key{c.r, c.g, c.b};
        ASSERT_TRUE(mapCount.count(key)) << "palette entry " << k << " is no masked colour";
        EXPECT_EQ(mapCount[key], aCounts[k]) << "palette entry " << k;
        setPalette.insert(key);
    }
    EXPECT_EQ(setPalette.size(), 256u);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            sRgb m = Masked(PixelOf24(original, x, y));
            unsigned nBest = 0;
            for (unsigned k = 1; k < 256; ++k)
                if (Distance(m, PaletteColour(abPalette, k)) < Distance(m, PaletteColour(abPalette, nBest))) nBest = k;
            ASSERT_EQ(IndexAt(dib, x, y), nBest) << x << "," << y;
        }
}

TEST(GifColours, RefusesPicturesThatAreNotFull24Bit)
{
    std::uint8_t abPalette[768];
    cDib dib = MakeDib24(3, 3, [](int x, int y) { return sRgb{(std::uint8_t)x, (std::uint8_t)y, 0}; });
    cDib wrongDepth = dib;
    wrongDepth.nBitCount = 16;
    EXPECT_EQ(ReduceColours(wrongDepth, abPalette), 0u);
    cDib shortBuffer = dib;
    shortBuffer.aBits.pop_back();
    EXPECT_EQ(ReduceColours(shortBuffer, abPalette), 0u);
    EXPECT_EQ(shortBuffer.nBitCount, 24) << "a refused picture is left as it was";
    cDib empty;
    EXPECT_EQ(ReduceColours(empty, abPalette), 0u);
}
