/*
 * Compresses rows of 8-bit pixels to LZW codes and packs these into GIF sub-blocks. EncodeSpan
 * extends the current string while the dictionary knows it, otherwise it emits the string's code
 * and enters the longer string under a new one; Begin has to run first, and End emits what is
 * pending. Pixels 5 5 5 5 give the codes 256, 5, 258, 5, 257. In the packer, bits gather in
 * m_nAcc, move to m_abOut as bytes and reach the byte sink in batches; coder and packer each
 * remember a failure.
 */
#include "graphio/lzwcoder.h"

#include <cstring>
#include <new>

void cGifBitPacker::WriteHeld()
{
    if (!m_bFailed && m_nOut && !m_sink.Write(m_abOut, m_nOut)) m_bFailed = 1;
    // Reset even after a failure, so later bytes reuse the buffer instead of running past it.
    m_nOut = 0;
}

void cGifBitPacker::PutByte(std::uint8_t n)
{
    m_abOut[m_nOut + 1 + m_nInBlock] = n;
    if (++m_nInBlock < 255) return;
    m_abOut[m_nOut] = 255;
    m_nOut += 256;
    m_nInBlock = 0;
    if (m_nOut == kBlocksHeld * 256) WriteHeld();
}

void cGifBitPacker::Spill32()
{
    std::uint32_t n = (std::uint32_t)m_nAcc;
    // The short way must not complete a sub-block, because only PutByte writes the count 255 and
    // moves on: 250 bytes become 254 here, while from 251 the loop takes over.
    if (m_nInBlock + 4 < 255) {
        std::uint8_t* p = m_abOut + m_nOut + 1 + m_nInBlock;
        p[0] = (std::uint8_t)n;
        p[1] = (std::uint8_t)(n >> 8);
        p[2] = (std::uint8_t)(n >> 16);
        p[3] = (std::uint8_t)(n >> 24);
        m_nInBlock += 4;
    } else {
        for (int k = 0; k < 4; ++k, n >>= 8) PutByte((std::uint8_t)n);
    }
    m_nAcc >>= 32;
    m_nAccBits -= 32;
}

unsigned cGifBitPacker::Flush()
{
    // A last partial byte is filled up with zero bits: 11 bits left give two bytes.
    for (; m_nAccBits > 0; m_nAccBits = m_nAccBits > 8 ? m_nAccBits - 8 : 0, m_nAcc >>= 8)
        PutByte((std::uint8_t)m_nAcc);
    // An empty sub-block is skipped, since its count of 0 would already end the data.
    if (m_nInBlock) {
        m_abOut[m_nOut] = (std::uint8_t)m_nInBlock;
        m_nOut += 1 + m_nInBlock;
    }
    m_abOut[m_nOut++] = 0;
    WriteHeld();
    m_nAcc = 0;
    m_nAccBits = m_nInBlock = 0;
    return !m_bFailed;
}

cLzwCoder::~cLzwCoder()
{
    delete[] m_anSlot;
    delete[] m_anChild;
}

unsigned cLzwCoder::Init()
{
    // Tables already allocated are kept, so Begin can call this again at no cost.
    if (!m_anSlot) m_anSlot = new (std::nothrow) std::uint32_t[kHashSlots]();
    if (!m_anChild) m_anChild = new (std::nothrow) std::uint32_t[kTableSize]();
    return m_anSlot && m_anChild;
}

void cLzwCoder::ClearDictionary()
{
    std::memset(m_anSlot, 0, kHashSlots * sizeof *m_anSlot);
    // Only codes given out since the last clear can have a child.
    std::memset(m_anChild, 0, (m_nLastCode + 1) * sizeof *m_anChild);
    // Reset only now, since the old value set the length of the wipe above.
    m_nLastCode = kEndCode;
    m_nCodeSize = 9;
    m_nLimit = 512;
}

unsigned cLzwCoder::Begin(cLzwCodeSink& sink)
{
    if (!Init()) return 0;
    m_pSink = &sink;
    m_bFailed = 0;
    m_bPending = 0;
    m_nLastCode = kTableSize - 1;   // the child table may hold anything
    ClearDictionary();
    if (!sink.PutCode(kClearCode, m_nCodeSize)) m_bFailed = 1;
    return !m_bFailed;
}

namespace {

// Any sink through its virtual call, stopping at the first refusal.
struct sAnySink {
    cLzwCodeSink& rSink;
    unsigned bFailed;
    void Put(unsigned nCode, unsigned nSize)
    {
        if (!bFailed && !rSink.PutCode(nCode, nSize)) bFailed = 1;
    }
    unsigned Failed() const { return bFailed; }
};

}  // namespace

template <class tSink>
unsigned cLzwCoder::EncodeSpan(tSink& sink, const std::uint8_t* p, std::size_t n)
{
    // The state lives in locals here: the sink's byte stores could alias it.
    std::uint32_t* const aSlot = m_anSlot;
    std::uint32_t* const aChild = m_anChild;
    std::uint32_t nPrefix = m_nPrefix;
    unsigned bPending = m_bPending;
    unsigned nLast = m_nLastCode, nSize = m_nCodeSize, nLimit = m_nLimit;
    for (const std::uint8_t* pEnd = p + n; p != pEnd; ++p) {
        const std::uint32_t nPixel = *p;
        if (!bPending) {
            nPrefix = nPixel;
            bPending = 1;
            continue;
        }
        // Bit 8 keeps a zeroed child word from matching pixel 0.
        const std::uint32_t nTag = 0x100u | nPixel;
        std::uint32_t nChild = aChild[nPrefix];
        if (nChild >> 12 == nTag) {
            nPrefix = nChild & 0xFFF;
            continue;
        }
        // Hashed from the pair itself, since the prefix code names its whole
        // string. A hash carried along the string multiplies towards a few
        // slots on a plot's long single-colour runs.
        const std::uint32_t nKey = nPrefix << 8 | nPixel;
        unsigned nSlot = (nKey * 2654435761u) >> (32 - kHashBits);
        // The dictionary is emptied long before the table fills, but a full
        // table must still end the walk.
        unsigned bFound = 0, bRoom = 0;
        for (unsigned nTry = 0; nTry < kHashSlots; ++nTry) {
            std::uint32_t nEntry = aSlot[nSlot];
            if (!nEntry) {
                bRoom = 1;
                break;
            }
            if (nEntry >> 12 == nKey) {
                // Remembered as the latest child, so that the same step next time skips the hash.
                aChild[nPrefix] = nTag << 12 | (nEntry & 0xFFF);
                nPrefix = nEntry & 0xFFF;
                bFound = 1;
                break;
            }
            nSlot = (nSlot + 1) & (kHashSlots - 1);
        }
        if (bFound) continue;

        sink.Put(nPrefix, nSize);
        if (!bRoom) {
            // Unreachable with the clear at 4094; start afresh rather than spin.
            sink.Put(kClearCode, nSize);
            m_nLastCode = nLast;
            ClearDictionary();
            nLast = m_nLastCode, nSize = m_nCodeSize, nLimit = m_nLimit;
        } else {
            unsigned nCode = ++nLast;
            // 20 bits of key and 12 of code fill the word; new codes start at 258, so a used slot
            // is never 0.
            aSlot[nSlot] = nKey << 12 | nCode;
            aChild[nPrefix] = nTag << 12 | nCode;
            // Code 512 is the first to need 10 bits, so giving it out widens the codes that
            // follow. The limit goes from 512 to 1024, 2048 and 4096.
            if (nCode >= nLimit) {
                nLimit *= 2;
                ++nSize;
            } else if (nCode >= kLastCode) {
                // The pixel goes out as a code of its own, as no string may cross the clear;
                // nothing is pending afterwards.
                sink.Put(nPixel, nSize);
                sink.Put(kClearCode, nSize);
                m_nLastCode = nLast;
                ClearDictionary();
                nLast = m_nLastCode, nSize = m_nCodeSize, nLimit = m_nLimit;
                bPending = 0;
                continue;
            }
        }
        nPrefix = nPixel;
    }
    // Carried over to the next call, so strings run on across row ends.
    m_nPrefix = nPrefix;
    m_bPending = bPending;
    m_nLastCode = nLast;
    m_nCodeSize = nSize;
    m_nLimit = nLimit;
    if (sink.Failed()) m_bFailed = 1;
    return !m_bFailed;
}

unsigned cLzwCoder::Pixel(std::uint8_t nPixel)
{
    if (m_bFailed || !m_pSink) return 0;
    sAnySink sink{*m_pSink, 0};
    return EncodeSpan(sink, &nPixel, 1);
}

unsigned cLzwCoder::End()
{
    if (m_bFailed || !m_pSink) return 0;
    if (m_bPending) {
        if (!m_pSink->PutCode(m_nPrefix, m_nCodeSize)) return m_bFailed = 1, 0;
        m_bPending = 0;
    }
    // The decoder adds an entry for the last code and may widen before the
    // end code.
    if (m_nLastCode + 1 >= m_nLimit) ++m_nCodeSize;
    // With 511 given out last and the limit at 512, the end code takes 10 bits.
    if (!m_pSink->PutCode(kEndCode, m_nCodeSize)) m_bFailed = 1;
    return !m_bFailed;
}

unsigned cLzwCoder::EncodeRows(cLzwCodeSink& sink, std::int32_t nWidth, std::int32_t nHeight,
                               std::uint32_t nStride, const std::uint8_t* pBottomRow)
{
    if (!Begin(sink)) return 0;
    // The cast selects the EncodeSpan that calls Put directly instead of the virtual PutCode.
    cGifBitPacker* pPacker = dynamic_cast<cGifBitPacker*>(&sink);
    sAnySink any{sink, 0};
    for (std::int32_t y = nHeight - 1; y >= 0; --y) {
        const std::uint8_t* pRow = pBottomRow + (std::size_t)y * nStride;
        unsigned bOk = pPacker ? EncodeSpan(*pPacker, pRow, (std::size_t)nWidth)
                               : EncodeSpan(any, pRow, (std::size_t)nWidth);
        if (!bOk) return 0;
    }
    return End();
}
