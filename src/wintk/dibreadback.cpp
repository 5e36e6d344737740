/*
 * Turns the image behind a memory bitmap into a bottom-up cDib at one of five depths. ReadDib
 * fills a local cDib and moves it out at the very end, so the caller never sees a half-filled one.
 * At 1, 4 and 8 bits a pixel goes through a small cache and, on a miss, to Nearest or Nearest8.
 * Nearest8 computes its index instead of searching, so its arithmetic and the 8-bit table in
 * StandardColourTable must change together.
 */
#include "wintk/dibreadback.h"
#include <QImage>
#include <new>
#include "wintk/bitmap.h"

namespace {

// Arguments come in red, green, blue order, but the struct stores blue first, hence the reversed
// initialiser.
sDibColour Entry(unsigned r, unsigned g, unsigned b)
{
    return sDibColour{(std::uint8_t)b, (std::uint8_t)g, (std::uint8_t)r, 0};
}

// Nearest entry by squared distance; the first entry wins ties.
unsigned Nearest(const std::vector<sDibColour>& aTable, unsigned nUsed, QRgb rgb)
{
    int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    unsigned nBest = 0;
    // Minus one means no candidate yet, as a squared distance cannot be negative.
    long lBest = -1;
    for (unsigned i = 0; i < nUsed; i++) {
        long dr = r - aTable[i].rgbRed, dg = g - aTable[i].rgbGreen, db = b - aTable[i].rgbBlue;
        long l = dr * dr + dg * dg + db * db;
        if (lBest < 0 || l < lBest) {
            lBest = l;
            nBest = i;
            if (l == 0) break;
        }
    }
    return nBest;
}

// The 8-bit table's nearest entry without a search: the cube is separable
// per channel, the greys lie on one line; the earlier entry wins a tie.
unsigned Nearest8(QRgb rgb)
{
    int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // Rounds each channel to the nearest multiple of 51: 76 gives 101 / 51 = 1 (level 51), 77
    // gives 102 / 51 = 2 (level 102).
    int ri = (r + 25) / 51, gi = (g + 25) / 51, bi = (b + 25) / 51;
    long dr = r - 51 * ri, dg = g - 51 * gi, db = b - 51 * bi;
    long lCube = dr * dr + dg * dg + db * db;
    long lBestGrey = -1;
    int nGrey = 0;
    // The closest grey lies near the channel mean, so k is near (r + g + b) / 51. The division
    // rounds down, so the neighbours are tried too; white gives 15, and 16 is skipped.
    for (int k = (r + g + b) / 51 - 1; k <= (r + g + b) / 51 + 1; k++) {
        if (k < 0 || k > 15) continue;
        long er = r - 17 * k, eg = g - 17 * k, eb = b - 17 * k;
        long l = er * er + eg * eg + eb * eb;
        if (lBestGrey < 0 || l < lBestGrey) {
            lBestGrey = l;
            nGrey = k;
        }
    }
    // Greys precede the cube in the table, so they win a tie: (51, 51, 51) matches both exactly
    // and yields 3, not 59.
    return lBestGrey <= lCube ? (unsigned)nGrey : (unsigned)(16 + 36 * ri + 6 * gi + bi);
}

// Used entries of a table (8 bits: the greys and the cube; the rest stay black).
unsigned UsedEntries(unsigned nBitCount) { return nBitCount == 8 ? 16 + 216 : (1u << nBitCount); }

}  // namespace

std::vector<sDibColour> StandardColourTable(unsigned nBitCount)
{
    std::vector<sDibColour> a;
    if (nBitCount == 1) {
        a = {Entry(0, 0, 0), Entry(255, 255, 255)};
    } else if (nBitCount == 4) {
        a = {Entry(0, 0, 0),       Entry(128, 0, 0),   Entry(0, 128, 0),   Entry(128, 128, 0),
             Entry(0, 0, 128),     Entry(128, 0, 128), Entry(0, 128, 128), Entry(192, 192, 192),
             Entry(128, 128, 128), Entry(255, 0, 0),   Entry(0, 255, 0),   Entry(255, 255, 0),
             Entry(0, 0, 255),     Entry(255, 0, 255), Entry(0, 255, 255), Entry(255, 255, 255)};
    } else if (nBitCount == 8) {
        // The table has its full 256 entries although the last cube index is 16 + 180 + 30 + 5 =
        // 231.
        a.assign(256, Entry(0, 0, 0));
        for (unsigned i = 0; i < 16; i++) a[i] = Entry(17 * i, 17 * i, 17 * i);
        for (unsigned r = 0; r < 6; r++)
            for (unsigned g = 0; g < 6; g++)
                for (unsigned b = 0; b < 6; b++) a[16 + 36 * r + 6 * g + b] = Entry(51 * r, 51 * g, 51 * b);
    }
    return a;
}

unsigned ReadDib(const cBitmap& rBitmap, unsigned nBitCount, cDib& rDib)
{
    rDib = cDib();
    if (!rBitmap.IsValid()) return 0;
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24) return 0;
    const QImage& img = *rBitmap.Image();
    cDib dib;
    dib.nWidth = img.width();
    dib.nHeight = img.height();
    dib.nBitCount = (std::uint16_t)nBitCount;
    dib.aColours = StandardColourTable(nBitCount);
    if (nBitCount == 16) {
        dib.anMasks[0] = 0xF800;
        dib.anMasks[1] = 0x07E0;
        dib.anMasks[2] = 0x001F;
    }
    const std::size_t nStride = dib.Stride();
    try {
        // The zero fill matters: 1 and 4 bit pixels are ORed into their bytes, and the row padding
        // is never written.
        dib.aBits.assign(nStride * (std::size_t)dib.nHeight, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const unsigned nUsed = nBitCount <= 8 ? UsedEntries(nBitCount) : 0;
    // Pictures hold few colours: a small direct-mapped cache of matches.
    QRgb aCacheKey[64];
    std::uint8_t aCacheIndex[64];
    // Lookup keys have a clear top byte, so this value cannot match and no unset index is read.
    for (int i = 0; i < 64; i++) aCacheKey[i] = 0xFFFFFFFFu;
    for (int y = 0; y < dib.nHeight; y++) {
        // The cast relies on the image holding 32-bit pixels.
        const QRgb* pSrc = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* pRow = dib.RowFromTop(y);
        for (int x = 0; x < dib.nWidth; x++) {
            QRgb rgb = pSrc[x] & 0xFFFFFF;
            if (nBitCount == 24) {
                pRow[3 * x] = (std::uint8_t)qBlue(rgb);
                pRow[3 * x + 1] = (std::uint8_t)qGreen(rgb);
                pRow[3 * x + 2] = (std::uint8_t)qRed(rgb);
                continue;
            }
            if (nBitCount == 16) {
                // For example (200, 100, 50) becomes 25, 25, 6, packed as 0xCB26 and stored low
                // byte first.
                unsigned v = ((unsigned)(qRed(rgb) >> 3) << 11) | ((unsigned)(qGreen(rgb) >> 2) << 5) |
                             (unsigned)(qBlue(rgb) >> 3);
                pRow[2 * x] = (std::uint8_t)(v & 0xFF);
                pRow[2 * x + 1] = (std::uint8_t)(v >> 8);
                continue;
            }
            // Folds bits of all three channels into 0 to 63. Colours sharing a slot just replace
            // each other, since the whole key is compared.
            const unsigned nSlot = (rgb ^ (rgb >> 7) ^ (rgb >> 15)) & 63;
            if (aCacheKey[nSlot] != rgb) {
                aCacheKey[nSlot] = rgb;
                aCacheIndex[nSlot] = (std::uint8_t)(nBitCount == 8 ? Nearest8(rgb) : Nearest(dib.aColours, nUsed, rgb));
            }
            const unsigned nLast = aCacheIndex[nSlot];
            // The leftmost pixel takes the highest bits: at 1 bit, x = 10 sets 0x20 in byte 1.
            if (nBitCount == 8)
                pRow[x] = (std::uint8_t)nLast;
            else if (nBitCount == 4)
                pRow[x / 2] |= (std::uint8_t)(x % 2 ? nLast : nLast << 4);
            else if (nLast)
                pRow[x / 8] |= (std::uint8_t)(0x80 >> (x % 8));
        }
    }
    rDib = std::move(dib);
    return 1;
}
