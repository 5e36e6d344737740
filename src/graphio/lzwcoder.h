// The variable-length LZW coder of GIF image data (8-bit pixels: clear code
// 256, end code 257, codes of 9 to 12 bits, a clear once code 4094 is given
// out) and the packer that puts its codes into 255-byte sub-blocks.
#pragma once
#include <cstddef>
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
// and up to 255 data bytes. Whole sub-blocks are handed to the byte sink a
// batch at a time, so a failed write shows at the latest in Flush.
class cGifBitPacker final : public cLzwCodeSink {
public:
    explicit cGifBitPacker(cByteSink& sink) : m_sink(sink) {}
    unsigned PutCode(unsigned nCode, unsigned nCodeSize) override
    {
        Put(nCode, nCodeSize);
        return !m_bFailed;
    }
    // The coder's own call, without the virtual dispatch.
    void Put(unsigned nCode, unsigned nCodeSize)
    {
        m_nAcc |= (std::uint64_t)nCode << m_nAccBits;
        m_nAccBits += nCodeSize;
        if (m_nAccBits >= 32) Spill32();
    }
    unsigned Failed() const { return m_bFailed; }
    // Writes what is held as a last sub-block and the terminating 0.
    unsigned Flush();

private:
    static constexpr std::size_t kBlocksHeld = 64;
    void Spill32();
    void PutByte(std::uint8_t n);
    void WriteHeld();

    cByteSink& m_sink;
    std::uint64_t m_nAcc = 0;     // bits not yet in a byte, lowest first
    unsigned m_nAccBits = 0;
    unsigned m_nInBlock = 0;      // data bytes of the open sub-block
    std::size_t m_nOut = 0;       // where the open sub-block's count byte goes
    unsigned m_bFailed = 0;
    std::uint8_t m_abOut[kBlocksHeld * 256 + 1];
};

class cLzwCoder {
public:
    static constexpr unsigned kClearCode = 256;
    static constexpr unsigned kEndCode = 257;
    static constexpr unsigned kFirstCode = 258;
    static constexpr unsigned kLastCode = 4094;   // given out, then a clear
    static constexpr unsigned kTableSize = 4096;
    // Sparse (at most an eighth full) so most probes meet an empty slot at once:
    // on noise a taken slot costs a mispredicted branch, more than the larger table.
    static constexpr unsigned kHashBits = 15;
    static constexpr unsigned kHashSlots = 1u << kHashBits;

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
    template <class tSink>
    unsigned EncodeSpan(tSink& sink, const std::uint8_t* p, std::size_t n);
    void ClearDictionary();

    cLzwCodeSink* m_pSink = nullptr;
    // The dictionary in one table: each slot holds the pair's key (prefix
    // code and pixel) above its 12-bit code, 0 when empty, so a probe reads
    // one word.
    std::uint32_t* m_anSlot = nullptr;    // kHashSlots entries
    // Per code, its child met last: (0x100 | pixel) above the child's code.
    // A run of one colour follows these without hashing.
    std::uint32_t* m_anChild = nullptr;   // kTableSize entries
    std::uint32_t m_nPrefix = 0;          // code of the current string
    unsigned m_bPending = 0;              // a current string exists
    unsigned m_nLastCode = kEndCode;
    unsigned m_nCodeSize = 9;
    unsigned m_nLimit = 512;
    unsigned m_bFailed = 0;
};
