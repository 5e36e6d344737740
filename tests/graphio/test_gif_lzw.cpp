// The LZW coder, the bit packer and the GIF87a layout of WriteGif: exact
// bytes where the format pins them down, and round trips through giflib.
#include <gtest/gtest.h>

#include <random>

#include "graphio/gifwriter.h"
#include "graphio/lzwcoder.h"
#include "test_bmp_gif_helpers.h"

using namespace imgtest;

namespace {

struct sCode {
    unsigned nCode, nSize;
};

class cRecordingCodeSink : public cLzwCodeSink {
public:
    unsigned PutCode(unsigned nCode, unsigned nCodeSize) override
    {
        m_aCode.push_back(sCode{nCode, nCodeSize});
        return 1;
    }
    std::vector<sCode> m_aCode;
};

// An 8-bit picture: nHeight rows of nWidth indices padded to 4 bytes,
// bottom row first; aTopDown lists the pixels from the top.
struct sIndexed {
    int nWidth = 0, nHeight = 0;
    std::vector<std::uint8_t> aTopDown;
    std::vector<std::uint8_t> aRows;
};

sIndexed MakeIndexed(int nWidth, int nHeight, const std::function<std::uint8_t(int, int)>& fn)
{
    sIndexed im;
    im.nWidth = nWidth;
    im.nHeight = nHeight;
    std::size_t nStride = ((std::size_t)nWidth + 3) / 4 * 4;
    im.aRows.assign(nStride * nHeight, 0xEE);   // padding must not be coded
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            std::uint8_t v = fn(x, y);
            im.aTopDown.push_back(v);
            im.aRows[(std::size_t)(nHeight - 1 - y) * nStride + x] = v;
        }
    return im;
}

sIndexed RandomIndexed(int nWidth, int nHeight, unsigned nSeed, unsigned nColours = 256)
{
    std::mt19937 rng(nSeed);
    return MakeIndexed(nWidth, nHeight, [&](int, int) { return (std::uint8_t)(rng() % nColours); });
}

std::vector<sCode> CodesOf(const sIndexed& im)
{
    cLzwCoder coder;
    cRecordingCodeSink sink;
    EXPECT_EQ(coder.EncodeRows(sink, im.nWidth, im.nHeight, ((std::uint32_t)im.nWidth + 3) / 4 * 4, im.aRows.data()), 1u);
    return sink.m_aCode;
}

void TestPalette(std::uint8_t abPalette[768])
{
    for (unsigned k = 0; k < 768; ++k) abPalette[k] = (std::uint8_t)(k * 11 + k / 3);
}

std::vector<std::uint8_t> GifOf(const sIndexed& im)
{
    std::uint8_t abPalette[768];
    TestPalette(abPalette);
    cMemorySink sink;
    sGifImage image;
    image.nWidth = im.nWidth;
    image.nHeight = im.nHeight;
    EXPECT_EQ(WriteGif(sink, image, abPalette, im.aRows.data()), (unsigned)WRITEGIF_OK);
    return sink.m_a;
}

const std::size_t kDataStart = 13 + 768 + 10 + 1;   // after the minimum code size

// The image data's sub-blocks joined, checking their counts on the way.
std::vector<std::uint8_t> DataBytes(const std::vector<std::uint8_t>& aFile)
{
    std::vector<std::uint8_t> a;
    std::size_t n = kDataStart;
    while (n < aFile.size() && aFile[n]) {
        std::size_t nCount = aFile[n];
        if (n + 1 + nCount + 1 < aFile.size() && aFile[n + 1 + nCount] != 0) {
            EXPECT_EQ(nCount, 255u) << "only the last sub-block may be short";
        }
        a.insert(a.end(), aFile.begin() + n + 1, aFile.begin() + n + 1 + nCount);
        n += 1 + nCount;
    }
    EXPECT_EQ(n + 2, aFile.size()) << "block terminator and trailer end the file";
    return a;
}

void ExpectRoundTrip(const sIndexed& im)
{
    std::vector<std::uint8_t> aFile = GifOf(im);
    sGifDecoded d = DecodeWithGiflib(aFile);
    ASSERT_TRUE(d.bOk) << "giflib error " << d.nError;
    EXPECT_EQ(d.nImages, 1);
    ASSERT_EQ(d.nWidth, im.nWidth);
    ASSERT_EQ(d.nHeight, im.nHeight);
    ASSERT_EQ(d.aIndex.size(), im.aTopDown.size());
    for (std::size_t i = 0; i < im.aTopDown.size(); ++i)
        ASSERT_EQ(d.aIndex[i], im.aTopDown[i]) << "pixel " << i % im.nWidth << "," << i / im.nWidth;
}

}  // namespace

TEST(GifLzw, OnePixelCodeStreamAndBytes)
{
    struct sCase {
        std::uint8_t nPixel;
        std::uint8_t abData[4];   // clear, pixel, end in 9 bits each, LSB first
    };
    const sCase aCase[] = {
        {0, {0x00, 0x01, 0x04, 0x04}},
        {5, {0x00, 0x0B, 0x04, 0x04}},
        {255, {0x00, 0xFF, 0x05, 0x04}},
    };
    for (const sCase& c : aCase) {
        SCOPED_TRACE(testing::Message() << "pixel " << (int)c.nPixel);
        sIndexed im = MakeIndexed(1, 1, [&](int, int) { return c.nPixel; });
        std::vector<sCode> aCode = CodesOf(im);
        ASSERT_EQ(aCode.size(), 3u);
        EXPECT_EQ(aCode[0].nCode, 256u);
        EXPECT_EQ(aCode[1].nCode, c.nPixel);
        EXPECT_EQ(aCode[2].nCode, 257u);
        for (const sCode& k : aCode) EXPECT_EQ(k.nSize, 9u);

        std::vector<std::uint8_t> aFile = GifOf(im);
        ASSERT_EQ(aFile.size(), kDataStart + 1 + 4 + 2);
        EXPECT_EQ(aFile[kDataStart], 4);
        EXPECT_TRUE(std::equal(c.abData, c.abData + 4, aFile.begin() + kDataStart + 1));
        EXPECT_EQ(aFile[kDataStart + 5], 0);
        EXPECT_EQ(aFile[kDataStart + 6], 0x3B);
    }
}

TEST(GifLzw, HeaderLayout)
{
    sIndexed im = RandomIndexed(300, 2, 7);
    std::vector<std::uint8_t> a = GifOf(im);
    std::uint8_t abPalette[768];
    TestPalette(abPalette);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 6), "GIF87a");
    EXPECT_EQ(Le16(a, 6), 300);
    EXPECT_EQ(Le16(a, 8), 2);
    EXPECT_EQ(a[10], 0xF7);
    EXPECT_EQ(a[11], 0);
    EXPECT_EQ(a[12], 0);
    EXPECT_TRUE(std::equal(abPalette, abPalette + 768, a.begin() + 13));
    const std::size_t n = 13 + 768;
    EXPECT_EQ(a[n], 0x2C);
    EXPECT_EQ(Le16(a, n + 1), 0);
    EXPECT_EQ(Le16(a, n + 3), 0);
    EXPECT_EQ(Le16(a, n + 5), 300);
    EXPECT_EQ(Le16(a, n + 7), 2);
    EXPECT_EQ(a[n + 9], 0x07);
    EXPECT_EQ(a[n + 10], 8);
    // A full first block, then the clear code: its low 8 bits, and its
    // ninth bit as bit 0 of the next byte.
    EXPECT_EQ(a[kDataStart], 255);
    EXPECT_EQ(a[kDataStart + 1], 0x00);
    EXPECT_EQ(a[kDataStart + 2] & 1, 1);
}

// The packer: 255-byte sub-blocks holding the codes LSB first, nothing more.
TEST(GifLzw, PackedBitsAreTheCodesInOrder)
{
    for (int nWidth : {1, 17, 230, 1000}) {
        SCOPED_TRACE(testing::Message() << "width " << nWidth);
        sIndexed im = RandomIndexed(nWidth, 13, (unsigned)nWidth, 40);
        std::vector<sCode> aCode = CodesOf(im);
        std::vector<std::uint8_t> aData = DataBytes(GifOf(im));
        std::size_t nBits = 0;
        for (const sCode& c : aCode) nBits += c.nSize;
        ASSERT_EQ(aData.size(), (nBits + 7) / 8);
        std::size_t nPos = 0;
        for (std::size_t i = 0; i < aCode.size(); ++i) {
            unsigned v = 0;
            for (unsigned b = 0; b < aCode[i].nSize; ++b, ++nPos) v |= ((aData[nPos / 8] >> (nPos % 8)) & 1u) << b;
            ASSERT_EQ(v, aCode[i].nCode) << "code " << i;
        }
        for (; nPos < aData.size() * 8; ++nPos) ASSERT_EQ((aData[nPos / 8] >> (nPos % 8)) & 1, 0) << "fill bit";
    }
}

// Random pixels give out codes fast: the code size steps at the codes the
// format fixes, and after code 4094 the pixel just read and a clear follow.
TEST(GifLzw, CodeSizeStepsAndClearAfter4094)
{
    sIndexed im = RandomIndexed(200, 200, 99);
    std::vector<sCode> aCode = CodesOf(im);
    ASSERT_GT(aCode.size(), 3u * 3838);
    ASSERT_EQ(aCode[0].nCode, 256u);
    // Code k (counted from 1 after a clear) is written with the size the
    // decoder uses once it holds 256 + k entries.
    std::size_t nClears = 0;
    std::size_t k = 0;
    for (std::size_t i = 1; i + 1 < aCode.size(); ++i) {
        ++k;
        unsigned nExpected = k < 256 ? 9 : k < 768 ? 10 : k < 1792 ? 11 : 12;
        ASSERT_EQ(aCode[i].nSize, nExpected) << "code " << k << " after clear " << nClears;
        if (aCode[i].nCode == 256) {
            ASSERT_EQ(k, 3839u) << "a clear comes after 3837 new strings and the pixel";
            EXPECT_LT(aCode[i - 1].nCode, 256u) << "the code before the clear is the pixel just read";
            ++nClears;
            k = 0;
        } else {
            ASSERT_LT(aCode[i].nCode, 256 + k) << "code " << k << " names an entry not yet known";
        }
    }
    EXPECT_GE(nClears, 3u);
    EXPECT_EQ(aCode.back().nCode, 257u);
    ExpectRoundTrip(im);
}

// Round trips of random pictures of many sizes, from one pixel to one that
// passes the clear at 4094 hundreds of times.
TEST(GifLzw, GiflibDecodesRandomPictures)
{
    struct sCase {
        int nWidth, nHeight;
        unsigned nColours;
    };
    const sCase aCase[] = {
        {1, 1, 256}, {2, 1, 2}, {3, 5, 256}, {7, 3, 4}, {64, 64, 256}, {301, 97, 16},
        {640, 480, 2}, {333, 333, 256}, {1000, 1000, 256}, {1600, 40, 7},
    };
    for (const sCase& c : aCase) {
        SCOPED_TRACE(testing::Message() << c.nWidth << " x " << c.nHeight << ", " << c.nColours << " colours");
        ExpectRoundTrip(RandomIndexed(c.nWidth, c.nHeight, (unsigned)(c.nWidth * 31 + c.nHeight), c.nColours));
    }
    // Runs and repeats instead of noise: long strings, few codes.
    ExpectRoundTrip(MakeIndexed(1600, 1600, [](int x, int y) { return (std::uint8_t)(x / 200 + (y % 400 == 0)); }));
    ExpectRoundTrip(MakeIndexed(999, 7, [](int, int) { return (std::uint8_t)3; }));
}

// A picture that ends just as the decoder must widen its codes: the end code
// then needs the extra bit.
TEST(GifLzw, EndCodeWidensAtEachSizeStep)
{
    // Random rows a little longer each time until the last data code falls
    // on the step; every row tried on the way must decode as well.
    for (int nStep : {255, 767, 1791}) {
        SCOPED_TRACE(testing::Message() << "step near code " << nStep);
        bool bWidened = false;
        for (int nWidth = nStep - 12; nWidth <= nStep + 600 && !bWidened; ++nWidth) {
            sIndexed im = RandomIndexed(nWidth, 1, (unsigned)nWidth);
            std::vector<sCode> aCode = CodesOf(im);
            ASSERT_GE(aCode.size(), 3u);
            bWidened = aCode.back().nSize > aCode[aCode.size() - 2].nSize;
            ExpectRoundTrip(im);
        }
        EXPECT_TRUE(bWidened) << "no width tried ended on the step";
    }
}

TEST(GifLzw, WriteGifReportsFailures)
{
    sIndexed im = RandomIndexed(120, 90, 5);
    std::uint8_t abPalette[768];
    TestPalette(abPalette);
    sGifImage image;
    image.nWidth = im.nWidth;
    image.nHeight = im.nHeight;
    const std::size_t nSize = GifOf(im).size();
    for (std::size_t nRoom : {(std::size_t)0, (std::size_t)12, (std::size_t)800, kDataStart + 100, nSize - 2, nSize - 1}) {
        SCOPED_TRACE(testing::Message() << "room for " << nRoom << " of " << nSize << " bytes");
        cFullSink sink(nRoom);
        EXPECT_EQ(WriteGif(sink, image, abPalette, im.aRows.data()), (unsigned)WRITEGIF_WRITE_FAILED);
    }
    cFullSink roomy(nSize);
    EXPECT_EQ(WriteGif(roomy, image, abPalette, im.aRows.data()), (unsigned)WRITEGIF_OK);

    sGifImage bad = image;
    bad.nBitsPerPixel = 24;
    cMemorySink sink;
    EXPECT_EQ(WriteGif(sink, bad, abPalette, im.aRows.data()), (unsigned)WRITEGIF_NO_TABLES);
    bad = image;
    bad.nWidth = 70000;
    EXPECT_EQ(WriteGif(sink, bad, abPalette, im.aRows.data()), (unsigned)WRITEGIF_NO_TABLES);
    EXPECT_TRUE(sink.m_a.empty());
}
