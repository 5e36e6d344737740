// Reading memory bitmaps back as device-independent bitmaps.
#include <gtest/gtest.h>
#include <QImage>
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/dibreadback.h"

namespace {

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
class DibReadBack : public ::testing::Test {
protected:
    // Width comes first: three pixels across, two rows down. The odd width matters, because three
    // pixels do not fill a four-byte unit at the depths tested, so each row ends in padding.
    DibReadBack() : m_Bitmap(3, 2)
    {
        QImage& img = *m_Bitmap.Image();
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(1, 0, qRgb(0, 255, 0));
        img.setPixel(2, 0, qRgb(0, 0, 255));
        img.setPixel(0, 1, qRgb(255, 255, 255));
        img.setPixel(1, 1, qRgb(0, 0, 0));
        img.setPixel(2, 1, qRgb(128, 128, 128));
    }
    cBitmap m_Bitmap;
};

// One bit depth with the layout expected for the fixture's picture.
struct sDepthCase {
    unsigned nBits;
    // Bytes per row, rounded up to a multiple of four: at 24 bits 3 x 3 = 9 bytes become 12, at 16
    // bits 6 become 8, and at 1 bit three bits still take 4.
    std::uint32_t nStride;     // for width 3
    // Two to the power of nBits for the paletted depths; 0 for 16 and 24 bits, where pixels hold
    // their colour directly.
    std::size_t nColours;
};

TEST_F(DibReadBack, RowsArePaddedToFourBytesAtEveryDepth)
{
    const sDepthCase aCases[] = {{1, 4, 2}, {4, 4, 16}, {8, 4, 256}, {16, 8, 0}, {24, 12, 0}};
    for (const sDepthCase& c : aCases) {
        cDib dib;
        ASSERT_EQ(ReadDib(m_Bitmap, c.nBits, dib), 1u) << c.nBits;
        EXPECT_EQ(dib.nWidth, 3);
        EXPECT_EQ(dib.nHeight, 2);
        EXPECT_EQ(dib.nBitCount, c.nBits);
        EXPECT_EQ(dib.Stride(), c.nStride) << c.nBits;
        EXPECT_EQ(dib.aBits.size(), 2u * c.nStride) << c.nBits;
        EXPECT_EQ(dib.aColours.size(), c.nColours) << c.nBits;
    }
}

TEST_F(DibReadBack, TwentyFourBitsAreBgrBottomRowFirst)
{
    cDib dib;
    ASSERT_EQ(ReadDib(m_Bitmap, 24, dib), 1u);
    // White, black and grey take nine bytes; the last three zeros are padding up to the stride of
    // 12.
    const std::uint8_t aBottom[12] = {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    // Blue byte first, so red is 0, 0, 255 and blue is 255, 0, 0.
    const std::uint8_t aTop[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(dib.aBits.begin(), dib.aBits.begin() + 12),
              std::vector<std::uint8_t>(aBottom, aBottom + 12));
    EXPECT_EQ(std::vector<std::uint8_t>(dib.aBits.begin() + 12, dib.aBits.end()),
              std::vector<std::uint8_t>(aTop, aTop + 12));
}

TEST_F(DibReadBack, SixteenBitsUseFiveSixFiveMasks)
{
    cDib dib;
    ASSERT_EQ(ReadDib(m_Bitmap, 16, dib), 1u);
    EXPECT_EQ(dib.anMasks[0], 0xF800u);
    EXPECT_EQ(dib.anMasks[1], 0x07E0u);
    EXPECT_EQ(dib.anMasks[2], 0x001Fu);
    // Puts the 16-bit value together low byte first. RowFromTop hides the bottom-up storage, so y
    // counts as it does in the QImage.
    auto Pixel = [&](int x, int yFromTop) {
        const std::uint8_t* p = dib.RowFromTop(yFromTop) + 2 * x;
        return (unsigned)(p[0] | (p[1] << 8));
    };
    EXPECT_EQ(Pixel(0, 0), 0xF800u);
    EXPECT_EQ(Pixel(1, 0), 0x07E0u);
    EXPECT_EQ(Pixel(2, 0), 0x001Fu);
    EXPECT_EQ(Pixel(0, 1), 0xFFFFu);
    // Red and blue keep five bits, 128 >> 3 = 16; green keeps six, 128 >> 2 = 32.
    EXPECT_EQ(Pixel(2, 1), (16u << 11) | (32u << 5) | 16u) << "grey 128 keeps its top bits";
    // Each row has six pixel bytes in a stride of eight, which leaves bytes 6 and 7 of the first
    // stored row and 14 and 15 of the second.
    for (std::size_t i : {6u, 7u, 14u, 15u}) EXPECT_EQ(dib.aBits[i], 0) << "padding byte " << i;
}

TEST_F(DibReadBack, PalettedDepthsMapToTheNearestEntry)
{
    cDib dib1, dib4, dib8;
    ASSERT_EQ(ReadDib(m_Bitmap, 1, dib1), 1u);
    ASSERT_EQ(ReadDib(m_Bitmap, 4, dib4), 1u);
    ASSERT_EQ(ReadDib(m_Bitmap, 8, dib8), 1u);
    // 1 bit, first pixel in the high bit; grey 128 lies nearer white.
    EXPECT_EQ(dib1.RowFromTop(1)[0], 0xA0) << "white, black, grey -> 1 0 1";
    // Red differs from black in one channel by 255 but from white in two, so the squared distance
    // to black is half as large.
    EXPECT_EQ(dib1.RowFromTop(0)[0], 0x00) << "pure primaries lie nearer black";
    // 4 bits, high nibble first: red 9, green 10, blue 12; white 15, black 0, grey 8.
    EXPECT_EQ(dib4.RowFromTop(0)[0], 0x9A);
    // The third pixel takes the high nibble of the second byte, and the unused low nibble stays
    // zero.
    EXPECT_EQ(dib4.RowFromTop(0)[1], 0xC0);
    EXPECT_EQ(dib4.RowFromTop(1)[0], 0xF0);
    EXPECT_EQ(dib4.RowFromTop(1)[1], 0x80);
    // 8 bits: the cube for colours, the first of equal entries for greys.
    EXPECT_EQ(dib8.RowFromTop(0)[0], 16 + 36 * 5);
    // The cube index is 16 + 36 x red + 6 x green + blue with levels 0 to 5, so full green is 46.
    EXPECT_EQ(dib8.RowFromTop(0)[1], 16 + 6 * 5);
    EXPECT_EQ(dib8.RowFromTop(0)[2], 16 + 5);
    // The cube's own white would be 16 + 180 + 30 + 5 = 231, at the same distance of zero.
    EXPECT_EQ(dib8.RowFromTop(1)[0], 15) << "white is grey 15 before the cube's white";
    EXPECT_EQ(dib8.RowFromTop(1)[1], 0);
    // Looks the colour up through the stored index. 136 is 8 away from 128, while the grey below
    // it, 7 x 17 = 119, is 9 away.
    const sDibColour& grey = dib8.aColours[dib8.RowFromTop(1)[2]];
    EXPECT_EQ(grey.rgbRed, 136) << "grey 128 goes to 8 x 17";
}

TEST(DibReadBackTable, EightBitChoiceMatchesAFullSearch)
{
    // Every colour of a coarse lattice against the nearest table entry.
    cBitmap bmp(64, 64);
    QImage& img = *bmp.Image();
    for (int i = 0; i < 64 * 64; i++) {
        // Fixed arithmetic makes the colours repeatable. Red and green repeat every 256 pixels,
        // but by then i / 64 has moved blue on by 4, so no colour occurs twice.
        int r = (i * 37) % 256, g = (i * 101) % 256, b = (i * 13 + i / 64) % 256;
        img.setPixel(i % 64, i / 64, qRgb(r, g, b));
    }
    cDib dib;
    ASSERT_EQ(ReadDib(bmp, 8, dib), 1u);
    const std::vector<sDibColour> aTable = StandardColourTable(8);
    for (int i = 0; i < 64 * 64; i++) {
        QRgb rgb = img.pixel(i % 64, i / 64);
        // Minus one means no candidate yet; a squared distance cannot be negative.
        long lBest = -1;
        // Searches the 16 greys and the 6 x 6 x 6 cube, 16 + 216 = 232 entries; later entries take
        // no part.
        for (unsigned k = 0; k < 232; k++) {
            long dr = qRed(rgb) - aTable[k].rgbRed, dg = qGreen(rgb) - aTable[k].rgbGreen,
                 db = qBlue(rgb) - aTable[k].rgbBlue;
            long l = dr * dr + dg * dg + db * db;
            if (lBest < 0 || l < lBest) lBest = l;
        }
        const sDibColour& got = aTable[dib.RowFromTop(i / 64)[i % 64]];
        long dr = qRed(rgb) - got.rgbRed, dg = qGreen(rgb) - got.rgbGreen, db = qBlue(rgb) - got.rgbBlue;
        // Compares distances and not indices, so either of two equally near entries passes.
        ASSERT_EQ(dr * dr + dg * dg + db * db, lBest) << "pixel " << i;
    }
}

TEST(DibReadBackTable, DrawingIntoABitmapIsWhatComesBack)
{
    cBitmap bmp(5, 4);
    {
        cDC dc(&bmp);
        ASSERT_TRUE(dc.IsDisplay()) << "memory contexts count as displays";
        // The last pixel of the bottom row. Its x of 4 puts it at byte 4 x 3 = 12 of the first
        // stored row.
        dc.SetPixel(4, 3, MakeRGB(0, 0, 255));
    }
    cDib dib;
    ASSERT_EQ(ReadDib(bmp, 24, dib), 1u);
    EXPECT_EQ(dib.aBits[12], 255) << "bottom row first, blue byte first";
    EXPECT_EQ(dib.aBits[13], 0);
    EXPECT_EQ(dib.aBits[0], 255) << "the rest stays white";
}

TEST(DibReadBackTable, BadInputIsRefused)
{
    cBitmap bmp(2, 2), none(0, 0);
    cDib dib;
    EXPECT_EQ(ReadDib(bmp, 32, dib), 0u);
    EXPECT_EQ(ReadDib(bmp, 2, dib), 0u);
    EXPECT_EQ(ReadDib(none, 24, dib), 0u);
    // No successful call has filled dib before this, so it shows that the refused calls left no
    // pixel data behind.
    EXPECT_TRUE(dib.aBits.empty());
    EXPECT_EQ(LoadBitmapResource(4242), nullptr);
    cBitmap* pBitmap = nullptr;
    // Starts as a non-null dummy so that the null check below proves the failing call cleared it.
    // The test itself only compares this pointer and does not follow it.
    cPalette* pPalette = reinterpret_cast<cPalette*>(&bmp);
    EXPECT_EQ(LoadBitmapWithPalette(4242, &pBitmap, &pPalette), 0u);
    EXPECT_EQ(pPalette, nullptr);
}

}  // namespace
