#include "graphio/lzwcoder.h"

#include <cstring>
#include <new>

unsigned cGifBitPacker::PutCode(unsigned nCode, unsigned nCodeSize)
{
    if (m_bFailed) return 0;
    unsigned nByte = m_nBitsHeld / 8;
    std::uint32_t nBits = (std::uint32_t)nCode << (m_nBitsHeld % 8);
    // A 12-bit code shifted by 7 spans three bytes; the two spare bytes
    // behind the block take the overflow of its last code.
    m_abBlock[nByte] |= (std::uint8_t)nBits;
    m_abBlock[nByte + 1] |= (std::uint8_t)(nBits >> 8);
    m_abBlock[nByte + 2] |= (std::uint8_t)(nBits >> 16);
    m_nBitsHeld += nCodeSize;
    if (m_nBitsHeld >= 255 * 8) {
        std::uint8_t abOut[256];
        abOut[0] = 255;
        std::memcpy(abOut + 1, m_abBlock, 255);
        if (!m_sink.Write(abOut, sizeof abOut)) {
            m_bFailed = 1;
            return 0;
        }
        m_abBlock[0] = m_abBlock[255];
        m_abBlock[1] = m_abBlock[256];
        std::memset(m_abBlock + 2, 0, sizeof m_abBlock - 2);
        m_nBitsHeld -= 255 * 8;
    }
    return 1;
}

unsigned cGifBitPacker::Flush()
{
    if (m_bFailed) return 0;
    unsigned nBytes = (m_nBitsHeld + 7) / 8;
    if (nBytes) {
        std::uint8_t nCount = (std::uint8_t)nBytes;
        if (!m_sink.Write(&nCount, 1) || !m_sink.Write(m_abBlock, nBytes)) m_bFailed = 1;
    }
    std::uint8_t nTerminator = 0;
    if (!m_bFailed && !m_sink.Write(&nTerminator, 1)) m_bFailed = 1;
    m_nBitsHeld = 0;
    std::memset(m_abBlock, 0, sizeof m_abBlock);
    return !m_bFailed;
}

cLzwCoder::~cLzwCoder()
{
    delete[] m_aCode;
    delete[] m_anSlot;
}

unsigned cLzwCoder::Init()
{
    if (!m_aCode) m_aCode = new (std::nothrow) sCode[kTableSize];
    if (!m_anSlot) m_anSlot = new (std::nothrow) std::uint16_t[kHashSlots];
    return m_aCode && m_anSlot;
}

void cLzwCoder::ClearDictionary()
{
    std::memset(m_anSlot, 0, kHashSlots * sizeof *m_anSlot);
    m_nLastCode = kEndCode;
    m_nCodeSize = 9;
    m_nLimit = 512;
}

unsigned cLzwCoder::Emit(unsigned nCode)
{
    if (!m_bFailed && !m_pSink->PutCode(nCode, m_nCodeSize)) m_bFailed = 1;
    return !m_bFailed;
}

unsigned cLzwCoder::Begin(cLzwCodeSink& sink)
{
    if (!Init()) return 0;
    m_pSink = &sink;
    m_bFailed = 0;
    m_nLength = 0;
    ClearDictionary();
    return Emit(kClearCode);
}

unsigned cLzwCoder::Pixel(std::uint8_t nPixel)
{
    if (m_bFailed || !m_pSink) return 0;
    if (!m_nLength) {
        m_nPrefix = nPixel;
        m_nLength = 1;
        return 1;
    }
    // Hashed from the pair itself, since the prefix code names its whole
    // string. A hash carried along the string multiplies towards a few slots
    // on a plot's long single-colour runs and turns each probe into a walk.
    std::uint32_t nHash = ((m_nPrefix << 8) ^ nPixel) * 2654435761u % kHashSlots;
    // Probe for (prefix, pixel) or the empty slot where it belongs. The
    // dictionary is emptied long before the table fills, but a full table
    // must still end the walk.
    unsigned nSlot = nHash;
    unsigned bFound = 0, bRoom = 0;
    for (unsigned nTry = 0; nTry < kHashSlots; ++nTry) {
        std::uint16_t nCode = m_anSlot[nSlot];
        if (!nCode) {
            bRoom = 1;
            break;
        }
        if (m_aCode[nCode].nPrefix == m_nPrefix && m_aCode[nCode].nSuffix == nPixel) {
            m_nPrefix = nCode;
            bFound = 1;
            break;
        }
        if (++nSlot == kHashSlots) nSlot = 0;
    }
    if (bFound) {
        ++m_nLength;
        return 1;
    }

    if (!Emit(m_nPrefix)) return 0;
    if (!bRoom) {
        // Unreachable with the clear at 4094; start afresh rather than spin.
        if (!Emit(kClearCode)) return 0;
        ClearDictionary();
    } else {
        unsigned nCode = ++m_nLastCode;
        m_aCode[nCode].nPrefix = m_nPrefix;
        m_aCode[nCode].nSuffix = nPixel;
        m_anSlot[nSlot] = (std::uint16_t)nCode;
        if (nCode >= m_nLimit) {
            m_nLimit *= 2;
            ++m_nCodeSize;
        } else if (nCode >= kLastCode) {
            if (!Emit(nPixel) || !Emit(kClearCode)) return 0;
            ClearDictionary();
            m_nLength = 0;
            return 1;
        }
    }
    m_nPrefix = nPixel;
    m_nLength = 1;
    return 1;
}

unsigned cLzwCoder::End()
{
    if (m_bFailed || !m_pSink) return 0;
    if (m_nLength) {
        if (!Emit(m_nPrefix)) return 0;
        m_nLength = 0;
    }
    // The decoder adds an entry for the last code and may widen before the
    // end code.
    if (m_nLastCode + 1 >= m_nLimit) ++m_nCodeSize;
    return Emit(kEndCode);
}

unsigned cLzwCoder::EncodeRows(cLzwCodeSink& sink, std::int32_t nWidth, std::int32_t nHeight,
                               std::uint32_t nStride, const std::uint8_t* pBottomRow)
{
    if (!Begin(sink)) return 0;
    for (std::int32_t y = nHeight - 1; y >= 0; --y) {
        const std::uint8_t* pRow = pBottomRow + (std::size_t)y * nStride;
        for (std::int32_t x = 0; x < nWidth; ++x)
            if (!Pixel(pRow[x])) return 0;
    }
    return End();
}
