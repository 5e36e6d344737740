// A device-independent bitmap as the drawing layer reads it back from a
// memory bitmap and as the image writers consume it: rows bottom-up, each
// row padded to a multiple of 4 bytes, pixels in blue, green, red order.
// Plain C++ so the image writers stay free of the window toolkit's backend.
#pragma once
#include <cstdint>
#include <vector>

struct sDibColour {
    std::uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct cDib {
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;          // positive: bottom-up rows
    std::uint16_t nBitCount = 24;      // 1, 4, 8, 16 or 24
    // Colour table for 1, 4 and 8 bits (2, 16 or 256 entries), empty otherwise.
    std::vector<sDibColour> aColours;
    // Bit masks for 16 bits (red, green, blue), zero otherwise.
    std::uint32_t anMasks[3] = {0, 0, 0};
    std::vector<std::uint8_t> aBits;   // nStride * nHeight bytes

    std::uint32_t Stride() const { return (((std::uint32_t)nWidth * nBitCount + 31) / 32) * 4; }
    // Row y counted from the top of the picture.
    std::uint8_t* RowFromTop(std::int32_t y) { return aBits.data() + (std::size_t)(nHeight - 1 - y) * Stride(); }
    const std::uint8_t* RowFromTop(std::int32_t y) const
    {
        return aBits.data() + (std::size_t)(nHeight - 1 - y) * Stride();
    }
};
