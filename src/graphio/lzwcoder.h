// The variable-length LZW coder of GIF image data (8-bit pixels: clear code
// 256, end code 257, codes of 9 to 12 bits, a clear once code 4094 is given
// out) and the packer that puts its codes into 255-byte sub-blocks.
#pragma once
#include <cstdint>
#include "graphio/exportsink.h"

// Receives the coder's output one code at a time.
class cLzwCodeSink {
public:
    virtual ~cLzwCodeSink() {}
    // 1 when taken; after a 0 the coder stops writing.
    virtual unsigned PutCode(unsigned nCode, unsigned nCodeSize) = 0;
};

// Packs codes least significant bit first into sub-blocks of a count byte
// and up to 255 data bytes.
class cGifBitPacker : public cLzwCodeSink {
public:
    explicit cGifBitPacker(cByteSink& sink) : m_sink(sink) {}
    unsigned PutCode(unsigned nCode, unsigned nCodeSize) override;
    // Writes what is held as a last sub-block and the terminating 0.
    unsigned Flush();

private:
    cByteSink& m_sink;
    unsigned m_nBitsHeld = 0;
    unsigned m_bFailed = 0;
    std::uint8_t m_abBlock[255 + 2] = {};
};

class cLzwCoder {
public:
    static constexpr unsigned kClearCode = 256;
    static constexpr unsigned kEndCode = 257;
    static constexpr unsigned kFirstCode = 258;
    static constexpr unsigned kLastCode = 4094;   // given out, then a clear
    static constexpr unsigned kTableSize = 4096;
    static constexpr unsigned kHashSlots = 17777;

    cLzwCoder() {}
    ~cLzwCoder();
    cLzwCoder(const cLzwCoder&) = delete;
    cLzwCoder& operator=(const cLzwCoder&) = delete;

    // Allocates the tables; 0 when they cannot be had.
    unsigned Init();
    // Emits the clear code and starts with an empty dictionary.
    unsigned Begin(cLzwCodeSink& sink);
    unsigned Pixel(std::uint8_t nPixel);
    // Emits the pending string and the end code (not the packer's flush).
    unsigned End();

    // The 8-bit picture (rows bottom first, nStride bytes apart), top row
    // first: Begin, every pixel, End.
    unsigned EncodeRows(cLzwCodeSink& sink, std::int32_t nWidth, std::int32_t nHeight,
                        std::uint32_t nStride, const std::uint8_t* pBottomRow);

private:
    struct sCode {
        std::uint32_t nPrefix;
        std::uint8_t nSuffix;
    };

    unsigned Emit(unsigned nCode);
    void ClearDictionary();

    cLzwCodeSink* m_pSink = nullptr;
    sCode* m_aCode = nullptr;             // kTableSize entries
    std::uint16_t* m_anSlot = nullptr;    // kHashSlots entries, 0 = empty
    std::uint32_t m_nPrefix = 0;          // code of the current string
    std::uint32_t m_nLength = 0;          // its length, 0 when none is pending
    unsigned m_nLastCode = kEndCode;
    unsigned m_nCodeSize = 9;
    unsigned m_nLimit = 512;
    unsigned m_bFailed = 0;
};
