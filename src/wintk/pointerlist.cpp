/*
 * Keeps a doubly linked list of pointers whose nodes are carved from larger blocks. Append takes a
 * node from the free list and RemoveAt returns it there; the blocks are freed together, once the
 * list is empty or cleared. The base list leaves the pointed-to data alone, while cRectList stores
 * its own copies and deletes them in FreeEntries.
 */
#include "wintk/pointerlist.h"
#include <cstddef>
#include <cstdlib>
#include "wintk/alloc.h"

// A block: one link word, then the nodes.
struct sListBlock {
    sListBlock* pNext;
    sListNode aNodes[1];
};

// aNodes is declared with one element but used with nPerBlock, so the size is counted from its
// offset.
static std::size_t BlockBytes(std::uint32_t nPerBlock)
{
    return offsetof(sListBlock, aNodes) + sizeof(sListNode) * (nPerBlock ? nPerBlock : 1);
}

cPointerList::cPointerList(std::uint32_t nPerBlock)
    : m_pHead(nullptr), m_pTail(nullptr), m_nCount(0), m_pFree(nullptr), m_pBlocks(nullptr),
      m_nPerBlock(nPerBlock ? nPerBlock : 1)
{
}

cPointerList::~cPointerList() { RemoveAll(); }

sListNode* cPointerList::TakeNode()
{
    if (!m_pFree) {
        sListBlock* pBlock = static_cast<sListBlock*>(AllocRetry(BlockBytes(m_nPerBlock)));
        if (!pBlock) return nullptr;
        pBlock->pNext = static_cast<sListBlock*>(m_pBlocks);
        m_pBlocks = pBlock;
        // Pushed last to first so that nodes come out in address order.
        for (std::uint32_t i = m_nPerBlock; i-- > 0;) {
            pBlock->aNodes[i].pNext = m_pFree;
            m_pFree = &pBlock->aNodes[i];
        }
    }
    sListNode* p = m_pFree;
    m_pFree = p->pNext;
    return p;
}

sListNode* cPointerList::Append(void* pData)
{
    sListNode* p = TakeNode();
    if (!p) return nullptr;
    p->pNext = nullptr;
    p->pPrev = m_pTail;
    p->pData = pData;
    if (m_pTail)
        m_pTail->pNext = p;
    else
        m_pHead = p;
    m_pTail = p;
    m_nCount++;
    return p;
}

// Passing the previous hit as pAfter continues the search, which finds duplicates one by one.
sListNode* cPointerList::Find(const void* pData, const sListNode* pAfter) const
{
    for (sListNode* p = pAfter ? pAfter->pNext : m_pHead; p; p = p->pNext)
        if (p->pData == pData) return p;
    return nullptr;
}

// Read the successor before calling: pNext is reused as the free-list link, and removing the last
// entry frees every block, including the one pNode lies in.
void cPointerList::RemoveAt(sListNode* pNode)
{
    if (!pNode || !m_nCount) return;
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pHead = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pTail = pNode->pPrev;
    pNode->pNext = m_pFree;
    pNode->pPrev = nullptr;
    pNode->pData = nullptr;
    m_pFree = pNode;
    if (--m_nCount == 0) RemoveAll();
}

void cPointerList::RemoveAll()
{
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_pFree = nullptr;
    sListBlock* p = static_cast<sListBlock*>(m_pBlocks);
    while (p) {
        // The link lies inside the block, so it is read before the block is freed.
        sListBlock* pNext = p->pNext;
        std::free(p);
        p = pNext;
    }
    m_pBlocks = nullptr;
}

std::uint32_t cPointerList::BlockCount() const
{
    std::uint32_t n = 0;
    for (sListBlock* p = static_cast<sListBlock*>(m_pBlocks); p; p = p->pNext) n++;
    return n;
}

sListNode* cRectList::AppendRect(const sRect& rc)
{
    sRect* pCopy = NewRetry<sRect>(rc);
    if (!pCopy) return nullptr;
    sListNode* p = Append(pCopy);
    if (!p) delete pCopy;
    return p;
}

// The rectangles go first, while the nodes still lead to them; RemoveAll() alone would lose them
// undeleted.
void cRectList::FreeEntries()
{
    for (sListNode* p = m_pHead; p; p = p->pNext) {
        delete static_cast<sRect*>(p->pData);
        p->pData = nullptr;
    }
    RemoveAll();
}
