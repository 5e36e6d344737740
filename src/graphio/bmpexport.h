// Uncompressed Windows bitmap files with a 40-byte information header at 1,
// 4, 8, 16 or 24 bits per pixel.
#pragma once
#include <cstdint>
#include "graphio/exportsink.h"
#include "wintk/dib.h"

// The file image of pDib: 14-byte file header, information header, colour
// table (1, 4, 8 bits: 2, 16 or 256 entries, missing ones black) or the three
// masks (16 bits; 5-5-5 when the picture has none), then the rows as they
// stand. 1 when every byte was taken by the sink.
unsigned WriteBmp(cByteSink& sink, const cDib& dib);

// Writes the picture the drawing layer read back at nBitsPerPixel (the depth
// must match the picture's) to szFile. 1 when the file was written
// completely; 0 for a missing or inconsistent picture or a failed write, in
// which case any earlier file of that name is left as it was.
unsigned ExportBmp(const cDib* pDib, unsigned nBitsPerPixel, const char* szFile);

// Size of the file WriteBmp produces for the picture, 0 when it cannot be
// written (bad depth, size, pixel buffer or colour table).
std::uint64_t BmpFileSize(const cDib& dib);
