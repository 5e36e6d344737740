/*
 * Keeps one list of record pointers per slot. A slot's list is created by the first Register on
 * it, so Unregister and Fire treat a missing list as having no listeners. Records are matched by
 * pointer, and Unregister hands the record back without deleting it.
 */
#include "wintk/callback.h"
#include "wintk/alloc.h"
#include "wintk/pointerlist.h"

cCallbackObj::cCallbackObj(std::uint32_t nSlots) : m_nSlots(nSlots), m_apSlots(nullptr)
{
    m_apSlots = NewArrayRetry<cCallbackList*>(nSlots);
}

cCallbackObj::~cCallbackObj()
{
    if (m_apSlots) {
        for (std::uint32_t i = 0; i < m_nSlots; i++) delete m_apSlots[i];
        delete[] m_apSlots;
        m_apSlots = nullptr;
    }
}

unsigned cCallbackObj::Register(cCallbackRec* pRec)
{
    if (!pRec || !m_apSlots || pRec->m_nSlot >= m_nSlots) return 0;
    cCallbackList*& pList = m_apSlots[pRec->m_nSlot];
    if (!pList) {
        pList = NewRetry<cCallbackList>();
        if (!pList) return 0;
    }
    return pList->Append(pRec) ? 1 : 0;
}

cCallbackRec* cCallbackObj::Unregister(cCallbackRec* pRec)
{
    if (!pRec || !m_apSlots || pRec->m_nSlot >= m_nSlots) return nullptr;
    cCallbackList* pList = m_apSlots[pRec->m_nSlot];
    if (!pList) return nullptr;
    sListNode* pNode = pList->Find(pRec);
    if (!pNode) return nullptr;
    pList->RemoveAt(pNode);
    return pRec;
}

void cCallbackObj::Fire(std::uint32_t nSlot, void* pArg)
{
    if (!m_apSlots || nSlot >= m_nSlots || !m_apSlots[nSlot]) return;
    cCallbackList* pList = m_apSlots[nSlot];
    // Take the next node before the call: a listener may unregister itself.
    for (sListNode* p = pList->Head(); p;) {
        sListNode* pNext = p->pNext;
        cCallbackRec* pRec = static_cast<cCallbackRec*>(p->pData);
        if (pRec && pRec->m_nSlot == nSlot) pRec->Call(this, pArg);
        // A listener may have emptied the list during the call; the node saved in pNext is then no
        // longer part of it, so the walk must stop here.
        if (!m_apSlots[nSlot] || pList->Count() == 0) break;
        p = pNext;
    }
}
