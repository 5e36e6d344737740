// Fuzz target: the BMP and GIF writers on pictures built from the input.
// Byte 0 picks the depth (1, 4, 8, 16, 24 bits) and whether the picture is
// left inconsistent (pixel buffer one byte short, colour table too long);
// bytes 1 and 2 the size (1..96 each); for 1, 4 and 8 bits byte 3 the number
// of colour-table entries, which follow; for 16 bits twelve bytes of masks;
// the rest, repeated, fills the pixel rows. The BMP bytes are read back field
// by field and the written file must equal them; a 24-bit picture also goes
// through the GIF writer and giflib's decoder must give back, pixel by
// pixel, the reduced picture's colours (the original's when it has 256
// colours or fewer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>
#include <gif_lib.h>

#include "graphio/bmpexport.h"
#include "graphio/gifexport.h"
#include "../support/quiet_platform.h"

namespace {

// Collects a writer's output in memory, so that CheckBmp can check the fields by offset and then
// hold the exported file against the same bytes. Write reports success whatever it gets, so a
// refusal from WriteBmp comes from the picture and not from the sink.
class cMemorySink : public cByteSink {
public:
    std::vector<std::uint8_t> m_a;
    unsigned Write(const void* pData, std::size_t nBytes) override
    {
        m_a.insert(m_a.end(), (const std::uint8_t*)pData, (const std::uint8_t*)pData + nBytes);
        return 1;
    }
};

// The process id keeps jobs running side by side off each other's files; an empty TMPDIR counts as
// unset.
std::string TempPath(const char* szTag)
{
    // TMPDIR lets the smoke run keep the files in its scratch folder.
    const char* szDir = std::getenv("TMPDIR");
    if (!szDir || !*szDir) szDir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(szDir) + "/image_writer_fuzz_" + std::to_string((long)getpid()) + szTag;
}

// A file that cannot be opened gives an empty vector, which CheckBmp sees as a mismatch.
std::vector<std::uint8_t> ReadFile(const std::string& sPath)
{
    std::vector<std::uint8_t> a;
    if (std::FILE* f = std::fopen(sPath.c_str(), "rb")) {
        std::uint8_t buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) a.insert(a.end(), buf, buf + n);
        std::fclose(f);
    }
    return a;
}

// The caller keeps n + 3 inside the vector. The top byte is widened to unsigned before its shift,
// because 0x80 or more moved up 24 places does not fit a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& a, std::size_t n)
{
    return a[n] | (a[n + 1] << 8) | (a[n + 2] << 16) | ((std::uint32_t)a[n + 3] << 24);
}
std::uint32_t Le16(const std::vector<std::uint8_t>& a, std::size_t n) { return a[n] | (a[n + 1] << 8); }

void CheckBmp(const cDib& dib, bool bConsistent, const std::string& sPath)
{
    cMemorySink sink;
    const unsigned bWritten = WriteBmp(sink, dib);
    if (!bConsistent) {
        // All three entry points have to refuse the same inconsistent picture, each by returning
        // zero.
        if (bWritten || BmpFileSize(dib) || ExportBmp(&dib, dib.nBitCount, sPath.c_str())) std::abort();
        if (access(sPath.c_str(), F_OK) == 0) std::abort();   // nothing is left behind
        return;
    }
    if (!bWritten || sink.m_a.size() != BmpFileSize(dib)) std::abort();
    const std::vector<std::uint8_t>& a = sink.m_a;
    const unsigned nBits = dib.nBitCount;
    // Four-byte entries between the headers and the pixels: three masks, a full colour table or
    // nothing. At 4 bits that is 16 entries, so the pixels start at 14 + 40 + 64 = 118; at 24 bits
    // they start at 54.
    const unsigned nExtra = nBits == 16 ? 3 : nBits <= 8 ? 1u << nBits : 0;
    const std::size_t nOffset = 14 + 40 + 4 * nExtra;
    const std::size_t nImage = (std::size_t)dib.Stride() * dib.nHeight;
    if (a[0] != 'B' || a[1] != 'M' || Le32(a, 2) != a.size() || Le32(a, 10) != nOffset) std::abort();
    if (Le32(a, 14) != 40 || (std::int32_t)Le32(a, 18) != dib.nWidth || (std::int32_t)Le32(a, 22) != dib.nHeight ||
        Le16(a, 26) != 1 || Le16(a, 28) != nBits || Le32(a, 34) != nImage)
        std::abort();
    if (nBits == 16) {
        // Only three zero masks together select the 5-5-5 layout. With one mask set, the others
        // are expected in the file as they are, zeros included.
        const bool bDefault = !dib.anMasks[0] && !dib.anMasks[1] && !dib.anMasks[2];
        const std::uint32_t anWant[3] = {bDefault ? 0x7C00u : dib.anMasks[0], bDefault ? 0x03E0u : dib.anMasks[1],
                                         bDefault ? 0x001Fu : dib.anMasks[2]};
        if (Le32(a, 30) != 3) std::abort();
        for (unsigned k = 0; k < 3; ++k)
            if (Le32(a, 54 + 4 * k) != anWant[k]) std::abort();
    }
    // The depth test sits in the condition because nExtra is 3 at 16 bits, where masks take this
    // place. Entries past the picture's own table must be black: with 5 colours at 4 bits, entries
    // 5 to 15 are zero.
    for (unsigned k = 0; nBits <= 8 && k < nExtra; ++k) {
        const std::uint8_t* p = &a[54 + 4 * k];
        sDibColour c = k < dib.aColours.size() ? dib.aColours[k] : sDibColour{0, 0, 0, 0};
        if (p[0] != c.rgbBlue || p[1] != c.rgbGreen || p[2] != c.rgbRed) std::abort();
    }
    // Compares the buffer as stored, row padding included, so the writer may neither reorder rows
    // nor clean the padding.
    if (std::memcmp(&a[nOffset], dib.aBits.data(), nImage) != 0) std::abort();

    if (!ExportBmp(&dib, nBits, sPath.c_str()) || ReadFile(sPath) != a) std::abort();
    unlink(sPath.c_str());
}

void CheckGif(const cDib& original, const std::string& sPath)
{
    // Each colour packs into one 24-bit key, and only the nWidth pixels of a row are counted, so
    // padding bytes cannot add colours.
    std::set<std::uint32_t> aDistinct;
    for (int y = 0; y < original.nHeight; ++y) {
        const std::uint8_t* p = original.RowFromTop(y);
        for (int x = 0; x < original.nWidth; ++x)
            aDistinct.insert(p[3 * x] | (p[3 * x + 1] << 8) | ((std::uint32_t)p[3 * x + 2] << 16));
    }
    // ExportGif turns the picture it is given into an 8-bit one, so it works on a copy and the
    // original stays available for the exact comparison.
    cDib dib = original;
    if (!ExportGif(&dib, 24, sPath.c_str(), GIF_REDUCE_POPULARITY)) std::abort();
    if (dib.nBitCount != 8 || dib.aColours.size() != 256) std::abort();

    int nError = 0;
    GifFileType* pGif = DGifOpenFileName(sPath.c_str(), &nError);
    if (!pGif) std::abort();
    if (DGifSlurp(pGif) != GIF_OK || pGif->ImageCount != 1) std::abort();
    const SavedImage& im = pGif->SavedImages[0];
    // An image's own colour map takes precedence over the file's global one.
    const ColorMapObject* pMap = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : pGif->SColorMap;
    if (!pMap || im.ImageDesc.Width != dib.nWidth || im.ImageDesc.Height != dib.nHeight) std::abort();
    for (int y = 0; y < dib.nHeight; ++y) {
        const std::uint8_t* pIndex = dib.RowFromTop(y);
        const std::uint8_t* pOriginal = original.RowFromTop(y);
        for (int x = 0; x < dib.nWidth; ++x) {
            // giflib's raster has no row padding and starts at the top, hence the plain y * width
            // + x here against RowFromTop for the pictures.
            const unsigned nIndex = im.RasterBits[(std::size_t)y * dib.nWidth + x];
            if (nIndex >= (unsigned)pMap->ColorCount) std::abort();
            const GifColorType& got = pMap->Colors[nIndex];
            // Colours are compared, not indices, so the file's table may be ordered differently
            // from the picture's.
            const sDibColour& want = dib.aColours[pIndex[x]];
            if (got.Red != want.rgbRed || got.Green != want.rgbGreen || got.Blue != want.rgbBlue) std::abort();
            // Few enough colours are all kept exactly.
            if (aDistinct.size() <= 256 &&
                (got.Blue != pOriginal[3 * x] || got.Green != pOriginal[3 * x + 1] || got.Red != pOriginal[3 * x + 2]))
                std::abort();
        }
    }
    // Closing frees the decoded image and its maps, so im and pMap must not be used after this.
    DGifCloseFile(pGif, &nError);
    unlink(sPath.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static cQuietPlatform s_platform;
    // The static initialiser installs the platform once, on the first input and before any writer
    // runs.
    static int s_nInstalled = (SetPlatform(&s_platform), 1);
    (void)s_nInstalled;
    static const std::string s_sBmp = TempPath(".bmp"), s_sGif = TempPath(".gif");
    // Bytes 0 to 3 can then be read without further checks, and the fill below has data to repeat.
    if (nSize < 4) return 0;
    static const unsigned anDepth[5] = {1, 4, 8, 16, 24};
    // Values 5 to 7 wrap round to 1, 4 and 8 bits; a first byte of 0x84 gives 24 bits,
    // inconsistent.
    const unsigned nBits = anDepth[(pData[0] & 7) % 5];
    const bool bConsistent = !(pData[0] & 0x80);
    cDib dib;
    dib.nBitCount = (std::uint16_t)nBits;
    dib.nWidth = 1 + pData[1] % 96;
    dib.nHeight = 1 + pData[2] % 96;
    std::size_t n = 3;
    if (nBits <= 8) {
        // The remainder allows an empty table up to a full one: 0 to 2 entries at 1 bit. An
        // inconsistent picture gets 3 there, one too many.
        unsigned nEntries = pData[n++] % ((1u << nBits) + 1);
        if (!bConsistent) nEntries = (1u << nBits) + 1;
        // n advances even when the input has run out and the fixed colour is used, so it can end
        // beyond nSize.
        for (unsigned k = 0; k < nEntries; ++k, n += 3) {
            const std::uint8_t* p = n + 3 <= nSize ? pData + n : (const std::uint8_t*)"\x10\x20\x30";
            dib.aColours.push_back(sDibColour{p[0], p[1], p[2], 0});
        }
    } else if (nBits == 16) {
        for (unsigned k = 0; k < 3; ++k, n += 4)
            if (n + 4 <= nSize) std::memcpy(&dib.anMasks[k], pData + n, 4);
    }
    // Stride depends on the depth and width, so these must be set first.
    dib.aBits.resize((std::size_t)dib.Stride() * dib.nHeight - (bConsistent ? 0 : 1));
    // Without the restart, nSize - n would be zero as a divisor or wrap round. With 10 bytes and n
    // = 3, seven bytes repeat and pixel byte 7 takes pData[3] again.
    if (n >= nSize) n = 0;
    for (std::size_t k = 0; k < dib.aBits.size(); ++k) dib.aBits[k] = pData[n + k % (nSize - n)];

    CheckBmp(dib, bConsistent, s_sBmp);
    // CheckGif demands a successful export, so only consistent 24-bit pictures go there.
    if (nBits == 24 && bConsistent) CheckGif(dib, s_sGif);
    return 0;
}
