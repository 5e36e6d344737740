// A GIF87a file of one 8-bit image with a 256-entry global colour table and
// LZW image data; no extension blocks.
#pragma once
#include <cstdint>
#include "graphio/exportsink.h"

struct sGifImage {
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;        // positive: rows bottom first
    std::uint16_t nBitsPerPixel = 8;
};

enum : unsigned { WRITEGIF_OK = 0, WRITEGIF_NO_TABLES = 1, WRITEGIF_WRITE_FAILED = 8 };

// abPalette: 256 entries of red, green, blue. pPixels: nHeight rows of one
// index per pixel, each padded to a multiple of 4 bytes, bottom row first.
// WRITEGIF_OK, WRITEGIF_NO_TABLES when the coder's tables cannot be allocated (or the
// record describes no image a GIF can hold), WRITEGIF_WRITE_FAILED when the sink
// refused a byte.
unsigned WriteGif(cByteSink& file, const sGifImage& image, const std::uint8_t abPalette[768],
                  const std::uint8_t* pPixels);
