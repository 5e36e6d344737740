// Numbered callback slots: a sender (any cCallbackObj) fires a slot with an
// argument, and every record registered on that slot is called in
// registration order with (sender, argument, user data). Senders never
// know their listeners' types. Records are owned by whoever registers them,
// must outlive their registration, and are matched by identity.
#pragma once
#include <cstdint>

class cCallbackObj;
class cCallbackList;

typedef void (*tCallbackFn)(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);
typedef void (cCallbackObj::*tCallbackMember)(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);

class cCallbackRec {
public:
    // Member-function record. T derives from cCallbackObj, e.g.
    //   cCallbackRec rec(0, this, &cVantel::OnKey, 0);
    template <class T>
    cCallbackRec(std::uint32_t nSlot, T* pTarget,
                 void (T::*pfnMember)(cCallbackObj*, void*, std::uint32_t), std::uint32_t nUser)
        : m_nSlot(nSlot), m_pfnPlain(nullptr), m_pTarget(pTarget),
          m_pfnMember(static_cast<tCallbackMember>(pfnMember)), m_nUser(nUser)
    {
    }
    // Plain-function record.
    cCallbackRec(std::uint32_t nSlot, tCallbackFn pfn, std::uint32_t nUser)
        : m_nSlot(nSlot), m_pfnPlain(pfn), m_pTarget(nullptr), m_pfnMember(nullptr), m_nUser(nUser)
    {
    }

    std::uint32_t m_nSlot;
    tCallbackFn m_pfnPlain;
    cCallbackObj* m_pTarget;
    tCallbackMember m_pfnMember;
    std::uint32_t m_nUser;
};

class cCallbackObj {
public:
    // The slot table is allocated under the retry rule (null after Cancel;
    // Register then refuses).
    explicit cCallbackObj(std::uint32_t nSlots);
    virtual ~cCallbackObj();
    cCallbackObj(const cCallbackObj&) = delete;
    cCallbackObj& operator=(const cCallbackObj&) = delete;

    virtual const char* ClassName() const { return "cCallbackObj"; }

    // 0 when the slot is out of range, the table is missing or the slot's
    // list cannot be allocated; otherwise appends the record pointer.
    unsigned Register(cCallbackRec* pRec);
    // The record when it was registered (now removed), else null.
    cCallbackRec* Unregister(cCallbackRec* pRec);
    // Calls every record of the slot in registration order.
    void Fire(std::uint32_t nSlot, void* pArg);

    std::uint32_t SlotCount() const { return m_nSlots; }

protected:
    std::uint32_t m_nSlots;
    cCallbackList** m_apSlots;
};
