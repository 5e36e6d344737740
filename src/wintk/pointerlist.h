// Doubly linked list of untyped pointers whose nodes come from pooled
// blocks. A block is one allocation (retry rule) of a link word followed by
// nodes-per-block nodes; nodes are handed out in address order. Removing the
// last node frees every block, so an emptied list holds no memory.
// The list never frees its entries' data.
#pragma once
#include <cstdint>
#include "wintk/wintypes.h"

struct sListNode {
    sListNode* pNext;
    sListNode* pPrev;
    void* pData;
};

class cPointerList {
public:
    explicit cPointerList(std::uint32_t nPerBlock);
    virtual ~cPointerList();
    cPointerList(const cPointerList&) = delete;
    cPointerList& operator=(const cPointerList&) = delete;

    // Appends at the tail; null when the node could not be allocated
    // (Cancel in the retry rule), the list then being unchanged.
    sListNode* Append(void* pData);
    // First node after pAfter (from the head when null) holding pData.
    sListNode* Find(const void* pData, const sListNode* pAfter = nullptr) const;
    // Unlinks the node; the count reaching 0 resets the list as RemoveAll.
    void RemoveAt(sListNode* pNode);
    // Empties the list and frees every block (entry data untouched).
    void RemoveAll();

    std::uint32_t Count() const { return m_nCount; }
    sListNode* Head() const { return m_pHead; }
    sListNode* Tail() const { return m_pTail; }
    std::uint32_t NodesPerBlock() const { return m_nPerBlock; }
    // Blocks currently allocated (walks the block chain).
    std::uint32_t BlockCount() const;

    // Walking: read m_pHead and each node's pNext / pData.
    sListNode* m_pHead;
    sListNode* m_pTail;
    std::uint32_t m_nCount;

private:
    sListNode* m_pFree;       // chain of free nodes (through pNext)
    void* m_pBlocks;          // chain of blocks (first word links to the next)
    std::uint32_t m_nPerBlock;
    sListNode* TakeNode();
};

// List of heap copies of rectangles, 10 nodes per block.
class cRectList : public cPointerList {
public:
    cRectList() : cPointerList(10) {}
    // Appends a heap copy (retry rule); null after Cancel.
    sListNode* AppendRect(const sRect& rc);
    // Frees every entry's rectangle and empties the list; owners call it
    // before destroying the list.
    void FreeEntries();
    static const sRect& RectOf(const sListNode* pNode) { return *static_cast<const sRect*>(pNode->pData); }
};

class cCallbackRec;

// List of callback records owned elsewhere, 3 nodes per block.
class cCallbackList : public cPointerList {
public:
    cCallbackList() : cPointerList(3) {}
};
