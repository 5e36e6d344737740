/*
 * Builds the fixed part of the GIF in one buffer and writes it with a single call, then lets the
 * coder feed the packer, which feeds the same sink. Flush must come between the image data and the
 * trailer, as it writes the bits still held and the closing 0.
 */
#include "graphio/gifwriter.h"

#include <cstring>
#include "graphio/lzwcoder.h"

namespace {

// Low byte first: 300 goes out as 2C 01.
void Put16(std::uint8_t*& p, std::uint32_t n)
{
    *p++ = (std::uint8_t)n;
    *p++ = (std::uint8_t)(n >> 8);
}

}  // namespace

unsigned WriteGif(cByteSink& file, const sGifImage& image, const std::uint8_t abPalette[768],
                  const std::uint8_t* pPixels)
{
    if (image.nBitsPerPixel != 8 || image.nWidth <= 0 || image.nHeight <= 0 || image.nWidth > 0xFFFF ||
        image.nHeight > 0xFFFF || !abPalette || !pPixels)
        return WRITEGIF_NO_TABLES;
    cLzwCoder coder;
    // Done before the first write, so missing memory leaves the sink untouched.
    if (!coder.Init()) return WRITEGIF_NO_TABLES;

    // 13 bytes up to the palette, then 11: marker, four 16-bit fields, flags and code size.
    std::uint8_t aHead[13 + 768 + 11];
    std::uint8_t* p = aHead;
    std::memcpy(p, "GIF87a", 6);
    p += 6;
    Put16(p, (std::uint32_t)image.nWidth);
    Put16(p, (std::uint32_t)image.nHeight);
    *p++ = 0xF7;
    *p++ = 0;
    *p++ = 0;
    std::memcpy(p, abPalette, 768);
    p += 768;
    *p++ = 0x2C;
    Put16(p, 0);
    Put16(p, 0);
    Put16(p, (std::uint32_t)image.nWidth);
    Put16(p, (std::uint32_t)image.nHeight);
    *p++ = (std::uint8_t)((image.nBitsPerPixel - 1) & 7);
    *p++ = 8;
    if (!file.Write(aHead, sizeof aHead)) return WRITEGIF_WRITE_FAILED;

    cGifBitPacker packer(file);
    std::uint32_t nStride = (((std::uint32_t)image.nWidth * 8 + 31) / 32) * 4;
    if (!coder.EncodeRows(packer, image.nWidth, image.nHeight, nStride, pPixels)) return WRITEGIF_WRITE_FAILED;
    if (!packer.Flush()) return WRITEGIF_WRITE_FAILED;
    std::uint8_t nTrailer = 0x3B;
    return file.Write(&nTrailer, 1) ? WRITEGIF_OK : WRITEGIF_WRITE_FAILED;
}
