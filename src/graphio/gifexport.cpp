/*
 * Checks the picture, reduces it, then streams it into a file that takes the target's place only
 * on Commit. The reduction comes before the file is opened, so a failure after it leaves pDib
 * already in its 8-bit form.
 */
#include "graphio/gifexport.h"

#include "graphio/exportfile.h"
#include "graphio/gifcolours.h"
#include "graphio/gifwriter.h"

unsigned ExportGif(cDib* pDib, unsigned nBitsPerPixel, const char* szFile, unsigned nReduction)
{
    (void)nBitsPerPixel;  // the pixels are always taken at 24 bits
    if (!pDib || !szFile || !*szFile || nReduction != GIF_REDUCE_POPULARITY) return 0;
    // A GIF stores width and height in 16 bits each.
    if (pDib->nBitCount != 24 || pDib->nWidth <= 0 || pDib->nHeight <= 0 || pDib->nWidth > 0xFFFF ||
        pDib->nHeight > 0xFFFF)
        return 0;
    std::uint8_t abPalette[768];
    if (!ReduceColours(*pDib, abPalette)) return 0;

    cExportFile file;
    if (!file.Open(szFile)) return 0;
    sGifImage image;
    image.nWidth = pDib->nWidth;
    image.nHeight = pDib->nHeight;
    image.nBitsPerPixel = 8;
    if (WriteGif(file, image, abPalette, pDib->aBits.data()) != WRITEGIF_OK) {
        file.Discard();
        return 0;
    }
    return file.Commit();
}
