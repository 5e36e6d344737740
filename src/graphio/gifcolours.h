// Reduction of a 24-bit picture to at most 256 colours by popularity.
//
// Colours are counted with channel masks that grow coarser (blue, red,
// green, blue, ...) until at most 2049 masked colours remain; the 256 most
// frequent become the palette, the rest map to their nearest palette colour.
#pragma once
#include <cstdint>
#include "wintk/dib.h"

// The counted colours: at most 2049 entries in the order first met, found
// through an index of 5191 slots.
class cGifColourTable {
public:
    static constexpr unsigned kMaxEntries = 2049;
    static constexpr unsigned kSlots = 5191;
    static constexpr std::uint16_t kEmpty = 0xFFFF;

    struct sEntry {
        std::uint8_t nBlue, nGreen, nRed;   // masked
        std::uint32_t nCount;
        std::uint8_t nIndex;                // palette index
    };

    // Empties the table and sets the masks.
    void Reset(std::uint8_t nRedMask, std::uint8_t nGreenMask, std::uint8_t nBlueMask);
    // Counts one pixel: 1 + its entry number, or 0 when it would be a
    // 2050th colour.
    unsigned Count(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed);
    // Entry number of the pixel's masked colour, or kEmpty.
    std::uint16_t Find(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed) const;

    unsigned m_nEntries = 0;
    std::uint8_t m_nRedMask = 0xFF, m_nGreenMask = 0xFF, m_nBlueMask = 0xFF;
    sEntry m_aEntry[kMaxEntries];
    std::uint16_t m_anSlot[kSlots];

private:
    // Slot holding the colour, or the empty slot where it belongs.
    unsigned Probe(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed) const;
};

// What a reduction did, for callers that want to show or check it.
struct sGifReduction {
    static constexpr unsigned kMaxPasses = 24;
    unsigned nPasses = 0;                   // counting passes made
    std::uint8_t anRedMask[kMaxPasses], anGreenMask[kMaxPasses], anBlueMask[kMaxPasses];
    unsigned nColours = 0;                  // masked colours of the last pass
};

// Reduces the 24-bit picture in place: afterwards it is an 8-bit picture of
// palette indices (rows padded to 4 bytes, the buffer shrunk) whose colour
// table is the palette; abPalette receives the same 256 colours as red,
// green, blue. 0, the picture unchanged, when it is not 24 bits with a full
// pixel buffer or the colour table cannot be allocated.
unsigned ReduceColours(cDib& dib, std::uint8_t abPalette[768], sGifReduction* pInfo = nullptr);
