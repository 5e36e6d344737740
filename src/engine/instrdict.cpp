/*
 * Maps mnemonics to handlers through an array of linked chains. The byte sum of a key picks the
 * chain, and the text comparison finds the entry in it. Lookup adds a missing entry at the chain's
 * end and hands out a reference to its handler slot, while Contains only searches. Nodes are
 * neither moved nor removed before the destructor, so such a reference stays valid until then.
 */
#include "engine/instrdict.h"
#include <cstring>
#include "wintk/alloc.h"

// At least one bucket, because Hash divides by the count.
cInstrDict::cInstrDict(std::uint32_t nBuckets) : m_nBuckets(nBuckets ? nBuckets : 1), m_apBuckets(nullptr)
{
    // Null after Cancel (the quit message is posted); Lookup tries again.
    m_apBuckets = NewArrayRetry<InstrNode*>(m_nBuckets);
}

cInstrDict::~cInstrDict()
{
    if (!m_apBuckets) return;
    for (std::uint32_t i = 0; i < m_nBuckets; i++) {
        InstrNode* p = m_apBuckets[i];
        while (p) {
            // The link is read before the node that holds it is deleted.
            InstrNode* pNext = p->pNext;
            delete p;
            p = pNext;
        }
    }
    delete[] m_apBuckets;
}

std::uint32_t cInstrDict::Hash(const char* szKey) const
{
    // The order of the letters does not count, so keys with the same letters share a chain. "GTO"
    // sums to 234, which is bucket 114 of 120.
    std::uint32_t nSum = 0;
    for (const char* p = szKey; *p; p++) nSum += (std::uint32_t)(std::int32_t)(signed char)*p;
    return nSum % m_nBuckets;
}

InstrHandler& cInstrDict::Lookup(const char* szKey)
{
    // After a cancelled allocation the caller writes into this slot, which
    // nobody reads: the quit message is already on its way.
    static InstrHandler s_pfnLost;
    // Cleared on each call, since an earlier caller may have written a handler into it.
    s_pfnLost = nullptr;
    if (!m_apBuckets) {
        m_apBuckets = NewArrayRetry<InstrNode*>(m_nBuckets);
        if (!m_apBuckets) return s_pfnLost;
    }
    std::uint32_t h = Hash(szKey);
    InstrNode* pLast = nullptr;
    for (InstrNode* p = m_apBuckets[h]; p; p = p->pNext) {
        if (std::strcmp(p->szKey, szKey) == 0) return p->pfnHandler;
        pLast = p;
    }
    InstrNode* pNew = NewRetry<InstrNode>();
    if (!pNew) return s_pfnLost;
    // The node is filled completely before it is linked into the chain.
    pNew->pNext = nullptr;
    pNew->szKey = szKey;
    pNew->pfnHandler = nullptr;
    if (pLast)
        pLast->pNext = pNew;
    else
        m_apBuckets[h] = pNew;
    return pNew->pfnHandler;
}

unsigned cInstrDict::Contains(const char* szKey) const
{
    if (!m_apBuckets || !szKey) return 0;
    for (InstrNode* p = m_apBuckets[Hash(szKey)]; p; p = p->pNext)
        if (std::strcmp(p->szKey, szKey) == 0) return 1;
    return 0;
}
