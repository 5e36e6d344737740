/*
 * Turns a picture in memory into an uncompressed bitmap file. BmpFileSize is the gate: it checks
 * depth, dimensions, pixel buffer and colour table, and its 0 stops both WriteBmp and ExportBmp
 * before a byte is written. WriteBmp builds everything ahead of the pixels in one stack buffer and
 * sends that and then the rows to a sink; ExportBmp supplies a file as the sink and commits it
 * only after both writes succeed.
 */
#include "graphio/bmpexport.h"

#include <cstring>
#include "graphio/exportfile.h"

namespace {

void Put16(std::uint8_t*& p, std::uint32_t n)
{
    *p++ = (std::uint8_t)n;
    *p++ = (std::uint8_t)(n >> 8);
}

void Put32(std::uint8_t*& p, std::uint32_t n)
{
    // Low half first gives little-endian order: 1078 (0x436) is stored as 36 04 00 00.
    Put16(p, n & 0xFFFF);
    Put16(p, n >> 16);
}

unsigned TableEntries(unsigned nBits)
{
    return nBits <= 8 ? 1u << nBits : 0;
}

// Colour table entries or masks that follow the information header.
unsigned ExtraWords(unsigned nBits)
{
    return nBits == 16 ? 3 : TableEntries(nBits);
}

}  // namespace

std::uint64_t BmpFileSize(const cDib& dib)
{
    unsigned nBits = dib.nBitCount;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24) return 0;
    if (dib.nWidth <= 0 || dib.nHeight <= 0) return 0;
    if (dib.aColours.size() > TableEntries(nBits)) return 0;
    // Multiplied in 64 bits so that a large picture cannot wrap before the limit below is tested.
    std::uint64_t nImage = (std::uint64_t)dib.Stride() * (std::uint64_t)dib.nHeight;
    if (dib.aBits.size() < nImage) return 0;
    std::uint64_t nSize = 14 + 40 + 4 * ExtraWords(nBits) + nImage;
    // The header holds the sizes in 32 bits.
    if (nSize > 0xFFFFFFFFull) return 0;
    return nSize;
}

unsigned WriteBmp(cByteSink& sink, const cDib& dib)
{
    std::uint64_t nFileSize = BmpFileSize(dib);
    if (!nFileSize) return 0;
    unsigned nBits = dib.nBitCount;
    // Fits in 32 bits, since BmpFileSize has accepted the whole file size.
    std::uint32_t nImage = dib.Stride() * (std::uint32_t)dib.nHeight;
    // The pixels start at 54 for 24 bits, 66 for 16 bits and 1078 for 8 bits.
    std::uint32_t nOffset = 14 + 40 + 4 * ExtraWords(nBits);

    // Sized for the largest case, the 256 entries of 8 bits.
    std::uint8_t aHead[14 + 40 + 4 * 256];
    std::uint8_t* p = aHead;
    *p++ = 'B';
    *p++ = 'M';
    Put32(p, (std::uint32_t)nFileSize);
    Put16(p, 0);
    Put16(p, 0);
    Put32(p, nOffset);

    Put32(p, 40);
    Put32(p, (std::uint32_t)dib.nWidth);
    Put32(p, (std::uint32_t)dib.nHeight);
    Put16(p, 1);
    Put16(p, nBits);
    // Compression field: 3 announces the colour masks that follow the header, 0 plain pixels.
    Put32(p, nBits == 16 ? 3 : 0);
    Put32(p, nImage);
    Put32(p, 0);
    Put32(p, 0);
    Put32(p, TableEntries(nBits));
    Put32(p, 0);

    if (nBits == 16) {
        std::uint32_t anMask[3] = {dib.anMasks[0], dib.anMasks[1], dib.anMasks[2]};
        if (!anMask[0] && !anMask[1] && !anMask[2]) {
            anMask[0] = 0x7C00;
            anMask[1] = 0x03E0;
            anMask[2] = 0x001F;
        }
        for (std::uint32_t n : anMask) Put32(p, n);
    } else {
        for (unsigned i = 0; i < TableEntries(nBits); ++i) {
            // The header promises a full table, so a short one is padded: 10 colours at 8 bits get
            // 246 black entries.
            sDibColour c = i < dib.aColours.size() ? dib.aColours[i] : sDibColour{0, 0, 0, 0};
            *p++ = c.rgbBlue;
            *p++ = c.rgbGreen;
            *p++ = c.rgbRed;
            *p++ = 0;
        }
    }
    if (!sink.Write(aHead, (std::size_t)(p - aHead))) return 0;
    return sink.Write(dib.aBits.data(), nImage);
}

unsigned ExportBmp(const cDib* pDib, unsigned nBitsPerPixel, const char* szFile)
{
    if (!pDib || !szFile || !*szFile) return 0;
    if (pDib->nBitCount != nBitsPerPixel || !BmpFileSize(*pDib)) return 0;
    cExportFile file;
    if (!file.Open(szFile)) return 0;
    if (!WriteBmp(file, *pDib)) {
        file.Discard();
        return 0;
    }
    return file.Commit();
}
