/*
 * Turns a 24-bit picture into palette indices inside its own buffer. CountPass fills the colour
 * table, and when it runs out of entries ReduceColours empties the table, takes a bit off one mask
 * and counts again. ChoosePalette then ranks the entries and gives each a palette index, after
 * which the pixels are rewritten, either from the entry numbers kept while counting or through
 * MapPixels. These steps share the table and the colour cache, whose entry numbers hold only until
 * the table is reset.
 */
#include "graphio/gifcolours.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

void cGifColourTable::Reset(std::uint8_t nRedMask, std::uint8_t nGreenMask, std::uint8_t nBlueMask)
{
    m_nEntries = 0;
    m_nRedMask = nRedMask;
    m_nGreenMask = nGreenMask;
    m_nBlueMask = nBlueMask;
    // Two bytes of 0xFF make kEmpty. Old entries can stay, since no slot leads to them.
    std::memset(m_anSlot, 0xFF, sizeof m_anSlot);
}

// Linear probing: the walk ends at the colour or at the first empty slot, which works because
// single colours are never removed. The arguments must already be masked. Swapping channels leaves
// the product unchanged, so (1,2,3) and (3,2,1) both start at slot 3*4*5 = 60 and only the full
// comparison tells them apart.
unsigned cGifColourTable::Probe(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed) const
{
    unsigned nSlot = ((unsigned)(nRed + nBlue) * (unsigned)(nGreen + nBlue) * (unsigned)(nGreen + nRed)) % kSlots;
    // At most 2049 of the 5191 slots are ever used, so an empty one is near.
    for (;;) {
        std::uint16_t n = m_anSlot[nSlot];
        if (n == kEmpty) return nSlot;
        const sEntry& e = m_aEntry[n];
        if (e.nBlue == nBlue && e.nGreen == nGreen && e.nRed == nRed) return nSlot;
        if (++nSlot == kSlots) nSlot = 0;
    }
}

unsigned cGifColourTable::Count(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed)
{
    nBlue &= m_nBlueMask;
    nGreen &= m_nGreenMask;
    nRed &= m_nRedMask;
    unsigned nSlot = Probe(nBlue, nGreen, nRed);
    std::uint16_t n = m_anSlot[nSlot];
    if (n != kEmpty) {
        ++m_aEntry[n].nCount;
        return 1u + n;
    }
    // Tested only after the lookup, so a full table still counts the colours it knows and refuses
    // just a new one.
    if (m_nEntries == kMaxEntries) return 0;
    m_aEntry[m_nEntries] = sEntry{nBlue, nGreen, nRed, 1, 0};
    m_anSlot[nSlot] = (std::uint16_t)m_nEntries;
    return 1u + m_nEntries++;
}

std::uint16_t cGifColourTable::Find(std::uint8_t nBlue, std::uint8_t nGreen, std::uint8_t nRed) const
{
    nBlue &= m_nBlueMask;
    nGreen &= m_nGreenMask;
    nRed &= m_nRedMask;
    return m_anSlot[Probe(nBlue, nGreen, nRed)];
}

namespace {

// A direct-mapped cache in front of the probe: masked colour (with a valid
// bit) and its entry number. Many-colour pictures would otherwise walk the
// index's clusters for nearly every pixel.
struct sColourCache {
    static constexpr unsigned kSize = 8192;
    std::uint32_t anKey[kSize];
    std::uint16_t anEntry[kSize];
    // Only the keys need clearing: a zero key matches no real one, so the entry number beside it
    // is not read.
    void Clear() { std::memset(anKey, 0, sizeof anKey); }
    static unsigned SlotOf(std::uint32_t nKey) { return (nKey * 2654435761u) >> 19; }
};

// Bit 24 is set in each key, so masked black becomes 0x1000000 and differs from a cleared slot.
std::uint32_t MaskedKey(const cGifColourTable& table, const std::uint8_t* p)
{
    return 0x1000000u | (std::uint32_t)(p[0] & table.m_nBlueMask) | (std::uint32_t)(p[1] & table.m_nGreenMask) << 8 |
           (std::uint32_t)(p[2] & table.m_nRedMask) << 16;
}

// One counting pass over the pixels in buffer order; 0 on overflow. While
// fewer than 257 colours are met, each pixel's entry number also goes to
// pEntries (8-bit rows like the result); *pbEntriesKept tells whether they
// all fitted.
unsigned CountPass(cGifColourTable& table, const cDib& dib, sColourCache& cache, std::uint8_t* pEntries,
                   unsigned* pbEntriesKept)
{
    cache.Clear();
    std::uint32_t nStride = dib.Stride();
    // Rounds a row up to 4 bytes: a width of 5 gives (40 + 31) / 32 = 2 words, so 8 bytes.
    std::uint32_t nStride8 = (((std::uint32_t)dib.nWidth * 8 + 31) / 32) * 4;
    unsigned bKeep = pEntries != nullptr;
    const std::int32_t nWidth = dib.nWidth;
    for (std::int32_t y = 0; y < dib.nHeight; ++y) {
        const std::uint8_t* pRow = dib.aBits.data() + (std::size_t)y * nStride;
        std::uint8_t* pOut = bKeep ? pEntries + (std::size_t)y * nStride8 : nullptr;
        // Plots are long runs of one colour: one lookup and one count a run.
        for (std::int32_t x = 0; x < nWidth;) {
            const std::uint8_t* p = pRow + 3 * (std::size_t)x;
            const std::uint32_t nBgr = p[0] | (p[1] << 8) | ((std::uint32_t)p[2] << 16);
            // Runs are compared on the raw colour; neighbours that differ only in masked-off bits
            // form separate runs but reach the same entry.
            std::int32_t xEnd = x + 1;
            for (const std::uint8_t* q = p + 3; xEnd < nWidth; ++xEnd, q += 3)
                if ((q[0] | (q[1] << 8) | ((std::uint32_t)q[2] << 16)) != nBgr) break;
            std::uint32_t nRun = (std::uint32_t)(xEnd - x);
            std::uint32_t nKey = MaskedKey(table, p);
            unsigned nSlot = sColourCache::SlotOf(nKey);
            unsigned nEntry;
            if (cache.anKey[nSlot] == nKey) {
                nEntry = cache.anEntry[nSlot];
            } else {
                // Count counts the run's first pixel itself.
                unsigned n = table.Count(p[0], p[1], p[2]);
                if (!n) return 0;
                nEntry = n - 1;
                // On a cache miss a run of 5 gets 1 from Count and 4 below; on a hit all 5 are
                // added there.
                --nRun;
                cache.anKey[nSlot] = nKey;
                cache.anEntry[nSlot] = (std::uint16_t)nEntry;
            }
            table.m_aEntry[nEntry].nCount += nRun;
            // Entries are numbered in the order first met, so number 256 is the 257th colour and
            // no longer fits a byte. Keeping then stops for the rest of the pass.
            if (bKeep) {
                if (nEntry > 255)
                    bKeep = 0;
                else
                    std::memset(pOut + x, (int)nEntry, (std::size_t)(xEnd - x));
            }
            x = xEnd;
        }
    }
    if (pbEntriesKept) *pbEntriesKept = bKeep;
    return 1;
}

// Drops the lowest remaining bit of one mask: blue, red, green in turn.
void CoarsenMasks(cGifColourTable& table)
{
    // With all masks at FF the tests pick blue; once blue is FE they pick red, and once red is FE
    // too, green. Then the three are equal again and blue is next.
    std::uint8_t* pMask;
    if (table.m_nGreenMask <= table.m_nRedMask)
        pMask = table.m_nRedMask <= table.m_nBlueMask ? &table.m_nBlueMask : &table.m_nRedMask;
    else
        pMask = &table.m_nGreenMask;
    *pMask = (std::uint8_t)(*pMask << 1);
}

void ChoosePalette(cGifColourTable& table, std::uint8_t abPalette[768])
{
    unsigned nEntries = table.m_nEntries;
    bool abChosen[cGifColourTable::kMaxEntries] = {};
    unsigned nChosen = 0;
    // Takes the highest remaining count each time, nBest == nEntries meaning none found yet. The
    // strict comparison leaves a tie to the colour met first.
    for (; nChosen < 256 && nChosen < nEntries; ++nChosen) {
        unsigned nBest = nEntries;
        for (unsigned i = 0; i < nEntries; ++i)
            if (!abChosen[i] && (nBest == nEntries || table.m_aEntry[i].nCount > table.m_aEntry[nBest].nCount))
                nBest = i;
        cGifColourTable::sEntry& e = table.m_aEntry[nBest];
        abChosen[nBest] = true;
        e.nIndex = (std::uint8_t)nChosen;
        abPalette[3 * nChosen] = e.nRed;
        abPalette[3 * nChosen + 1] = e.nGreen;
        abPalette[3 * nChosen + 2] = e.nBlue;
    }
    // Grey filler for pictures of fewer than 256 colours. All entries are chosen in that case, so
    // the nearest-colour search below never compares against it.
    for (unsigned k = nChosen; k < 256; ++k) abPalette[3 * k] = abPalette[3 * k + 1] = abPalette[3 * k + 2] = 128;

    for (unsigned i = 0; i < nEntries; ++i) {
        if (abChosen[i]) continue;
        cGifColourTable::sEntry& e = table.m_aEntry[i];
        unsigned nBestDist = ~0u;
        for (unsigned k = 0; k < 256; ++k) {
            int dr = (int)e.nRed - abPalette[3 * k];
            int dg = (int)e.nGreen - abPalette[3 * k + 1];
            int db = (int)e.nBlue - abPalette[3 * k + 2];
            unsigned nDist = (unsigned)(dr * dr + dg * dg + db * db);
            // The squared distance is at most 3 * 255 * 255 = 195075. On a tie the lower index
            // stays, which is the colour ranked higher.
            if (nDist < nBestDist) {
                nBestDist = nDist;
                e.nIndex = (std::uint8_t)k;
            }
        }
    }
}

// Rewrites the rows as 8-bit indices in the same buffer: an index never
// lands beyond the pixel it replaces, so nothing unread is overwritten.
void MapPixels(const cGifColourTable& table, cDib& dib, sColourCache& cache)
{
    std::uint32_t nStride24 = dib.Stride();
    std::uint32_t nStride8 = (((std::uint32_t)dib.nWidth * 8 + 31) / 32) * 4;
    std::uint8_t* pBase = dib.aBits.data();
    for (std::int32_t y = 0; y < dib.nHeight; ++y) {
        const std::uint8_t* pIn = pBase + (std::size_t)y * nStride24;
        std::uint8_t* pOut = pBase + (std::size_t)y * nStride8;
        // Plots are long runs of one colour: skip the lookup for a repeat.
        std::uint32_t nLastBgr = ~0u;
        std::uint8_t nLastIndex = 0;
        for (std::int32_t x = 0; x < dib.nWidth; ++x, pIn += 3) {
            std::uint32_t nBgr = pIn[0] | (pIn[1] << 8) | ((std::uint32_t)pIn[2] << 16);
            if (nBgr != nLastBgr) {
                nLastBgr = nBgr;
                std::uint32_t nKey = MaskedKey(table, pIn);
                unsigned nSlot = sColourCache::SlotOf(nKey);
                if (cache.anKey[nSlot] != nKey) {
                    cache.anKey[nSlot] = nKey;
                    // Find cannot miss here, because the successful pass counted each pixel under
                    // these same masks.
                    cache.anEntry[nSlot] = table.Find(pIn[0], pIn[1], pIn[2]);
                }
                nLastIndex = table.m_aEntry[cache.anEntry[nSlot]].nIndex;
            }
            pOut[x] = nLastIndex;
        }
        // Cleared only after the row was read: at a width of 1 these zeros land on the pixel's own
        // green and red bytes.
        for (std::uint32_t x = (std::uint32_t)dib.nWidth; x < nStride8; ++x) pOut[x] = 0;
    }
}

}  // namespace

unsigned ReduceColours(cDib& dib, std::uint8_t abPalette[768], sGifReduction* pInfo)
{
    if (dib.nBitCount != 24 || dib.nWidth <= 0 || dib.nHeight <= 0) return 0;
    if (dib.aBits.size() < (std::size_t)dib.Stride() * (std::size_t)dib.nHeight) return 0;
    // Allocated before the picture is touched, so a failure can still return it unchanged; the
    // swap at the end then needs no memory.
    std::vector<sDibColour> aColours;
    try {
        aColours.resize(256);
    } catch (...) {
        return 0;
    }
    cGifColourTable* pTable = new (std::nothrow) cGifColourTable;
    if (!pTable) return 0;

    sColourCache* pCache = new (std::nothrow) sColourCache;
    if (!pCache) {
        delete pTable;
        return 0;
    }
    // Room for the entry numbers of a picture of at most 256 colours, which
    // then needs no second lookup per pixel (without it, the lookup it is).
    std::uint32_t nStride8 = (((std::uint32_t)dib.nWidth * 8 + 31) / 32) * 4;
    std::unique_ptr<std::uint8_t[]> pEntries(new (std::nothrow) std::uint8_t[(std::size_t)nStride8 * dib.nHeight]);
    unsigned bEntriesKept = 0;

    if (pInfo) *pInfo = sGifReduction{};
    pTable->Reset(0xFF, 0xFF, 0xFF);
    // Ends on pass 14 at the latest: 13 coarsenings leave 24 - 13 = 11 mask bits, at most 2048
    // colours, and the table holds 2049.
    for (;;) {
        if (pInfo && pInfo->nPasses < sGifReduction::kMaxPasses) {
            pInfo->anRedMask[pInfo->nPasses] = pTable->m_nRedMask;
            pInfo->anGreenMask[pInfo->nPasses] = pTable->m_nGreenMask;
            pInfo->anBlueMask[pInfo->nPasses] = pTable->m_nBlueMask;
            ++pInfo->nPasses;
        }
        if (CountPass(*pTable, dib, *pCache, pEntries.get(), &bEntriesKept)) break;
        // Reset stores the masks it is given, so the coarsening has to follow it.
        std::uint8_t nRed = pTable->m_nRedMask, nGreen = pTable->m_nGreenMask, nBlue = pTable->m_nBlueMask;
        pTable->Reset(nRed, nGreen, nBlue);
        CoarsenMasks(*pTable);
    }
    if (pInfo) pInfo->nColours = pTable->m_nEntries;

    ChoosePalette(*pTable, abPalette);
    if (bEntriesKept) {
        // Translates entry number to palette index: if the first colour met is the third most
        // frequent, abIndex[0] is 2.
        std::uint8_t abIndex[256] = {};
        for (unsigned i = 0; i < pTable->m_nEntries; ++i) abIndex[i] = pTable->m_aEntry[i].nIndex;
        // Into the picture's own buffer, rows now 8-bit and padded with 0.
        std::uint8_t* pOut = dib.aBits.data();
        for (std::int32_t y = 0; y < dib.nHeight; ++y) {
            const std::uint8_t* pIn = pEntries.get() + (std::size_t)y * nStride8;
            std::uint8_t* pRow = pOut + (std::size_t)y * nStride8;
            for (std::int32_t x = 0; x < dib.nWidth; ++x) pRow[x] = abIndex[pIn[x]];
            for (std::uint32_t x = (std::uint32_t)dib.nWidth; x < nStride8; ++x) pRow[x] = 0;
        }
        dib.aBits.resize((std::size_t)nStride8 * dib.nHeight);
    } else {
        MapPixels(*pTable, dib, *pCache);
        dib.aBits.resize((std::size_t)nStride8 * dib.nHeight);
    }
    pEntries.reset();
    delete pTable;
    delete pCache;

    // Changed only now, since MapPixels still takes the 24-bit stride from the dib.
    dib.nBitCount = 8;
    dib.anMasks[0] = dib.anMasks[1] = dib.anMasks[2] = 0;
    for (unsigned k = 0; k < 256; ++k)
        aColours[k] = sDibColour{abPalette[3 * k + 2], abPalette[3 * k + 1], abPalette[3 * k], 0};
    dib.aColours.swap(aColours);
    return 1;
}
