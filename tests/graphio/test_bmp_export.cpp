// BMP files at every depth: the header fields, the table or masks, the row
// padding, the pixels as an independent decoder reads them, and what a
// failed export leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "graphio/bmpexport.h"
#include "support/file_faults.h"
#include "test_bmp_gif_helpers.h"

using namespace imgtest;

namespace {

// A picture at nBits whose pixel (x, y from the top) holds value fn(x, y):
// a palette index at 1, 4 and 8 bits, a 16-bit word, or a packed 0xRRGGBB.
cDib MakeDib(unsigned nBits, int nWidth, int nHeight, const std::function<std::uint32_t(int, int)>& fn)
{
    cDib dib;
    dib.nWidth = nWidth;
    dib.nHeight = nHeight;
    dib.nBitCount = (std::uint16_t)nBits;
    // The zero fill is needed because the 1-bit and 4-bit cases below OR their pixels into shared
    // bytes. It also gives the padding at the end of each row a known value.
    dib.aBits.assign((std::size_t)dib.Stride() * nHeight, 0);
    for (int y = 0; y < nHeight; ++y) {
        std::uint8_t* p = dib.RowFromTop(y);
        for (int x = 0; x < nWidth; ++x) {
            std::uint32_t v = fn(x, y);
            switch (nBits) {
            // The leftmost pixel takes the highest bit: x = 0 is shifted by 7, and x = 9 lands in
            // byte 1 shifted by 6.
            case 1: p[x / 8] |= (std::uint8_t)((v & 1) << (7 - x % 8)); break;
            // Two pixels share a byte, with the even x in the high half.
            case 4: p[x / 2] |= (std::uint8_t)((v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: p[x] = (std::uint8_t)v; break;
            case 16:
                // The word is stored low byte first, as BMP expects.
                p[2 * x] = (std::uint8_t)v;
                p[2 * x + 1] = (std::uint8_t)(v >> 8);
                break;
            default:
                // The low byte of 0xRRGGBB is blue, so the bytes go out in the order blue, green,
                // red.
                p[3 * x] = (std::uint8_t)v;
                p[3 * x + 1] = (std::uint8_t)(v >> 8);
                p[3 * x + 2] = (std::uint8_t)(v >> 16);
            }
        }
    }
    // The factors 7 and 37 are odd, so even after the cut to eight bits these components differ
    // for all 256 indices.
    if (nBits <= 8) {
        // A table with no two entries alike, so a wrong index shows.
        for (unsigned i = 0; i < (1u << nBits); ++i)
            dib.aColours.push_back(sDibColour{(std::uint8_t)(i * 7 + 1), (std::uint8_t)(255 - i),
                                              (std::uint8_t)(i * 37 + 3), 0});
    }
    return dib;
}

// Scatters values over the picture so neighbouring pixels differ.
std::uint32_t Scatter(int x, int y)
{
    // The arithmetic is unsigned and wraps, so the value depends on x and y alone and a test can
    // compute it again as the expected pixel. At (0, 0) it is 17, of which a 4-bit picture keeps
    // 17 & 15 = 1.
    return (std::uint32_t)(x * 2654435761u ^ (y * 40503u + 17));
}

class BmpExport : public ::testing::Test {
protected:
    cScratchDir m_dir;
    // The initialiser uses m_dir, so m_dir has to stay declared before it.
    std::string m_sFile = m_dir.Path("graph.bmp");
};

}  // namespace

// The offset is 54 header bytes plus 4 per table entry or 12 for the three masks: 54 + 4 * 256 =
// 1078 at 8 bits, 54 + 12 = 66 at 16. The file size adds the padded row length times the height.
struct sBmpLayoutCase {
    unsigned nBits;
    int nWidth, nHeight;
    std::uint32_t nOffset, nFileSize, nCompression, nColoursUsed;
};

TEST_F(BmpExport, HeaderFieldsForEachDepth)
{
    // Rows are padded to a multiple of 4 bytes: 33 pixels at 1 bit take 5 bytes and become 8, 9
    // pixels at 4 bits also go from 5 to 8, and 3 pixels at 16 bits go from 6 to 8.
    const sBmpLayoutCase aCase[] = {
        {24, 640, 480, 54, 921654, 0, 0},
        {8, 640, 480, 1078, 1078 + 640 * 480, 0, 256},
        {16, 640, 480, 66, 66 + 1280 * 480, 3, 0},
        {4, 640, 480, 118, 118 + 320 * 480, 0, 16},
        {1, 640, 480, 62, 62 + 80 * 480, 0, 2},
        // Row lengths that need padding: 3 px at 24 bits is 9 -> 12 bytes.
        {24, 3, 2, 54, 54 + 12 * 2, 0, 0},
        {1, 33, 3, 62, 62 + 8 * 3, 0, 2},
        {4, 9, 1, 118, 118 + 8, 0, 16},
        {16, 3, 5, 66, 66 + 8 * 5, 3, 0},
    };
    for (const sBmpLayoutCase& c : aCase) {
        SCOPED_TRACE(testing::Message() << c.nBits << " bits, " << c.nWidth << " x " << c.nHeight);
        cDib dib = MakeDib(c.nBits, c.nWidth, c.nHeight, Scatter);
        // The 5-6-5 masks must come back unchanged from offset 54; compression 3 in the table
        // announces them to a reader.
        if (c.nBits == 16) {
            dib.anMasks[0] = 0xF800;
            dib.anMasks[1] = 0x07E0;
            dib.anMasks[2] = 0x001F;
        }
        ASSERT_EQ(ExportBmp(&dib, c.nBits, m_sFile.c_str()), 1u);
        std::vector<std::uint8_t> a = ReadWholeFile(m_sFile);
        // The size is asserted first because the checks below read at fixed offsets.
        ASSERT_EQ(a.size(), c.nFileSize);
        EXPECT_EQ(a[0], 'B');
        EXPECT_EQ(a[1], 'M');
        EXPECT_EQ(Le32(a, 2), c.nFileSize);
        EXPECT_EQ(Le32(a, 6), 0u);
        EXPECT_EQ(Le32(a, 10), c.nOffset);
        // The 40-byte info header starts at 14, after the file header, so the table or the masks
        // begin at 14 + 40 = 54.
        EXPECT_EQ(Le32(a, 14), 40u);
        EXPECT_EQ((std::int32_t)Le32(a, 18), c.nWidth);
        // A positive height tells a reader that the bottom row comes first.
        EXPECT_EQ((std::int32_t)Le32(a, 22), c.nHeight);
        EXPECT_EQ(Le16(a, 26), 1u);
        EXPECT_EQ(Le16(a, 28), c.nBits);
        EXPECT_EQ(Le32(a, 30), c.nCompression);
        EXPECT_EQ(Le32(a, 34), c.nFileSize - c.nOffset);
        EXPECT_EQ(Le32(a, 38), 0u);
        EXPECT_EQ(Le32(a, 42), 0u);
        EXPECT_EQ(Le32(a, 46), c.nColoursUsed);
        EXPECT_EQ(Le32(a, 50), 0u);
        if (c.nBits == 16) {
            EXPECT_EQ(Le32(a, 54), 0xF800u);
            EXPECT_EQ(Le32(a, 58), 0x07E0u);
            EXPECT_EQ(Le32(a, 62), 0x001Fu);
        }
        // Each table entry is four bytes: blue, green, red and a zero. The loop does nothing at 16
        // and 24 bits, where the count is 0.
        for (unsigned i = 0; i < c.nColoursUsed; ++i) {
            const sDibColour& e = dib.aColours[i];
            ASSERT_EQ(a[54 + 4 * i], e.rgbBlue);
            ASSERT_EQ(a[55 + 4 * i], e.rgbGreen);
            ASSERT_EQ(a[56 + 4 * i], e.rgbRed);
            ASSERT_EQ(a[57 + 4 * i], 0);
        }
        // The rows follow bottom row first, exactly as the picture holds them.
        EXPECT_TRUE(std::equal(dib.aBits.begin(), dib.aBits.end(), a.begin() + c.nOffset));
    }
}

// MakeDib sets no masks, so the exporter must supply the default layout itself: red in bits 10 to
// 14, green in 5 to 9, blue in 0 to 4.
TEST_F(BmpExport, SixteenBitsWithoutMasksWritesFiveFiveFive)
{
    cDib dib = MakeDib(16, 4, 4, Scatter);
    ASSERT_EQ(ExportBmp(&dib, 16, m_sFile.c_str()), 1u);
    std::vector<std::uint8_t> a = ReadWholeFile(m_sFile);
    // Four 16-bit pixels fill 8 bytes, so these rows need no padding.
    ASSERT_EQ(a.size(), 66u + 8 * 4);
    EXPECT_EQ(Le32(a, 54), 0x7C00u);
    EXPECT_EQ(Le32(a, 58), 0x03E0u);
    EXPECT_EQ(Le32(a, 62), 0x001Fu);
}

// Every depth decoded by Pillow, pixel by pixel, against the colour each
// pixel stands for.
TEST_F(BmpExport, PillowReadsEveryDepthPixelForPixel)
{
    // A row takes 5, 19, 37, 74 or 111 bytes from the lowest depth to the highest and is padded to
    // 8, 20, 40, 76 or 112.
    const int nWidth = 37, nHeight = 11;   // odd sizes: every depth pads
    for (unsigned nBits : {1u, 4u, 8u, 16u, 24u}) {
        // The 16-bit depth runs twice, first with the default 5-5-5 layout and then with 5-6-5
        // masks; the other depths run once.
        for (int b565 = 0; b565 < (nBits == 16 ? 2 : 1); ++b565) {
            SCOPED_TRACE(testing::Message() << nBits << " bits" << (b565 ? " 5-6-5" : ""));
            cDib dib = MakeDib(nBits, nWidth, nHeight, Scatter);
            if (b565) {
                dib.anMasks[0] = 0xF800;
                dib.anMasks[1] = 0x07E0;
                dib.anMasks[2] = 0x001F;
            }
            ASSERT_EQ(ExportBmp(&dib, nBits, m_sFile.c_str()), 1u);
            IMGTEST_DECODE_OR_SKIP(d, m_sFile, "rgb");
            EXPECT_EQ(d.sFormat, "BMP");
            ASSERT_EQ(d.nWidth, nWidth);
            ASSERT_EQ(d.nHeight, nHeight);
            ASSERT_EQ(d.aData.size(), (std::size_t)nWidth * nHeight * 3);
            for (int y = 0; y < nHeight; ++y)
                for (int x = 0; x < nWidth; ++x) {
                    std::uint32_t v = Scatter(x, y);
                    // The decoded data has its top row first, three bytes per pixel and no
                    // padding, unlike the rows in the file.
                    const std::uint8_t* p = &d.aData[3 * ((std::size_t)y * nWidth + x)];
                    sRgb got{p[0], p[1], p[2]};
                    if (nBits <= 8) {
                        // MakeDib kept just the low nBits of the value, so the same bits select
                        // the expected table entry.
                        const sDibColour& e = dib.aColours[v & ((1u << nBits) - 1)];
                        ASSERT_EQ(got, (sRgb{e.rgbRed, e.rgbGreen, e.rgbBlue})) << x << "," << y;
                    } else if (nBits == 16) {
                        // Decoders widen 5 or 6 bits differently; the top bits stay.
                        v &= 0xFFFF;
                        // The shift by 11 gives a clean 5-bit red because v has been cut to 16
                        // bits. In the 5-5-5 layout bit 15 belongs to no colour, so red needs the
                        // mask with 31.
                        unsigned r = b565 ? v >> 11 : (v >> 10) & 31, g = b565 ? (v >> 5) & 63 : (v >> 5) & 31;
                        // A 5-bit 16 may be widened to 128, 131 or 132 depending on the method;
                        // shifted right by 3, each gives 16 again.
                        ASSERT_EQ(got.r >> 3, r) << x << "," << y;
                        ASSERT_EQ(got.g >> (b565 ? 2 : 3), g) << x << "," << y;
                        ASSERT_EQ(got.b >> 3, v & 31) << x << "," << y;
                    } else {
                        ASSERT_EQ(got, (sRgb{(std::uint8_t)(v >> 16), (std::uint8_t)(v >> 8), (std::uint8_t)v}))
                            << x << "," << y;
                    }
                }
        }
    }
}

// Each case starts from a valid 5 x 4 picture at 24 bits and spoils one property, so the refusal
// can be traced to it. The folder must stay empty: not even an empty file may be created before
// the checks.
TEST_F(BmpExport, RefusesWhatCannotBeWrittenAndCreatesNothing)
{
    struct sCase {
        const char* szWhat;
        std::function<void(cDib&, unsigned&)> fnSpoil;
    };
    // The 32-bit case changes the picture and the requested depth together, otherwise it would be
    // refused as a mismatch and not as an unsupported depth.
    const sCase aCase[] = {
        {"depth other than the picture's", [](cDib&, unsigned& n) { n = 8; }},
        {"unsupported depth", [](cDib& d, unsigned& n) { d.nBitCount = n = 32; }},
        {"zero width", [](cDib& d, unsigned&) { d.nWidth = 0; }},
        {"negative height", [](cDib& d, unsigned&) { d.nHeight = -4; }},
        {"short pixel buffer", [](cDib& d, unsigned&) { d.aBits.pop_back(); }},
    };
    for (const sCase& c : aCase) {
        SCOPED_TRACE(c.szWhat);
        cDib dib = MakeDib(24, 5, 4, Scatter);
        unsigned nBits = 24;
        c.fnSpoil(dib, nBits);
        EXPECT_EQ(ExportBmp(&dib, nBits, m_sFile.c_str()), 0u);
        EXPECT_TRUE(m_dir.Names().empty());
    }
    cDib dib = MakeDib(8, 5, 4, Scatter);
    // Eight bits can address 256 entries, so 257 is one too many.
    dib.aColours.resize(257);
    EXPECT_EQ(ExportBmp(&dib, 8, m_sFile.c_str()), 0u) << "colour table longer than the depth allows";
    EXPECT_EQ(ExportBmp(nullptr, 24, m_sFile.c_str()), 0u);
    EXPECT_EQ(ExportBmp(&dib, 8, ""), 0u);
    EXPECT_EQ(ExportBmp(&dib, 8, m_dir.Path("no-such-folder/x.bmp").c_str()), 0u);
    EXPECT_TRUE(m_dir.Names().empty());
}

TEST_F(BmpExport, ShortColourTableIsFilledWithBlack)
{
    // The two pixels hold 0 and 15. After the table is cut to three entries, index 15 lies in the
    // part the exporter has to fill.
    cDib dib = MakeDib(4, 2, 1, [](int x, int) { return (std::uint32_t)x * 15; });
    dib.aColours.resize(3);
    ASSERT_EQ(ExportBmp(&dib, 4, m_sFile.c_str()), 1u);
    std::vector<std::uint8_t> a = ReadWholeFile(m_sFile);
    // The table still takes its full 16 entries, which puts the pixels at 54 + 64 = 118. Two 4-bit
    // pixels fill one byte, padded to 4.
    ASSERT_EQ(a.size(), 118u + 4);
    // The last entry supplied must survive, while entries 3 to 15 are written as four zero bytes
    // each.
    EXPECT_EQ(a[54 + 4 * 2 + 1], dib.aColours[2].rgbGreen);
    for (unsigned i = 3; i < 16; ++i) EXPECT_EQ(Le32(a, 54 + 4 * i), 0u) << i;
}

TEST_F(BmpExport, ReplacesAnEarlierFileKeepingItsMode)
{
    WriteWholeFile(m_sFile, "an older picture");
    ASSERT_EQ(chmod(m_sFile.c_str(), 0640), 0);
    cDib dib = MakeDib(24, 3, 3, Scatter);
    ASSERT_EQ(ExportBmp(&dib, 24, m_sFile.c_str()), 1u);
    // Nine bytes of pixels per row are padded to 12; the exact size also shows that nothing of the
    // older content remains.
    EXPECT_EQ(ReadWholeFile(m_sFile).size(), 54u + 12 * 3);
    struct stat st;
    ASSERT_EQ(stat(m_sFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(m_dir.Names().size(), 1u) << "no temporary file left beside it";
}

// A failed write leaves neither a partial file nor a damaged earlier one.
TEST_F(BmpExport, FullDeviceFailsAndKeepsTheEarlierFile)
{
    // This picture makes a file of 921,654 bytes, far above the 64 KiB cap set below, so the
    // export fails after part of the data could have been written.
    cDib dib = MakeDib(24, 640, 480, Scatter);
    EXPECT_EQ(ExportBmp(&dib, 24, "/dev/full"), 0u);

    WriteWholeFile(m_sFile, "an older picture");
    {
        // The inner block ends the cap object's life before the results are read back and
        // compared.
        cFileSizeCap limit(64 * 1024);
        ASSERT_TRUE(limit.Ok());
        EXPECT_EQ(ExportBmp(&dib, 24, m_sFile.c_str()), 0u);
        EXPECT_EQ(ExportBmp(&dib, 24, m_dir.Path("new.bmp").c_str()), 0u);
    }
    std::vector<std::uint8_t> a = ReadWholeFile(m_sFile);
    EXPECT_EQ(std::string(a.begin(), a.end()), "an older picture");
    // The one remaining name shows that new.bmp was not left as a partial file and that no
    // temporary file stayed behind.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"graph.bmp"});
}

TEST_F(BmpExport, NearlyFullDeviceFailsAndKeepsTheEarlierFile)
{
    cFaultyFolder dev(m_dir.Path("dev"), FAULT_8K_FREE);
    std::string sFile = (dev.Dir() / "graph.bmp").string();
    // The earlier picture is put in place before the fault is armed, so that this write is not
    // affected by it.
    WriteWholeFile(sFile, "an older picture");
    cDib dib = MakeDib(24, 640, 480, Scatter);
    cDib small = MakeDib(24, 20, 20, Scatter);
    ASSERT_TRUE(dev.Arm());
    // Results are stored while the fault is armed and checked after Disarm().
    const unsigned bBigWritten = ExportBmp(&dib, 24, sFile.c_str());
    // The file must be read between the two exports, because the small picture then replaces it.
    std::vector<std::uint8_t> a = ReadWholeFile(sFile);
    // A picture that fits still goes through.
    const unsigned bSmallWritten = ExportBmp(&small, 24, sFile.c_str());
    dev.Disarm();
    EXPECT_EQ(bBigWritten, 0u);
    EXPECT_EQ(std::string(a.begin(), a.end()), "an older picture");
    EXPECT_EQ(bSmallWritten, 1u);
    // Twenty pixels at 24 bits take exactly 60 bytes a row without padding, so the whole file is
    // 1254 bytes and fits.
    EXPECT_EQ(ReadWholeFile(sFile).size(), 54u + 60 * 20);
    EXPECT_EQ(dev.Names(), std::vector<std::string>{"graph.bmp"});
}
