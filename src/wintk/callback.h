// Numbered callback slots: a sender (any cCallbackObj) fires a slot with an
// argument, and every record registered on that slot is called in
// registration order with (sender, argument, user data). Senders never
// know their listeners' types. Records are owned by whoever registers them,
// must outlive their registration, and are matched by identity.
#pragma once
#include <cstdint>
#include <new>

class cCallbackObj;
class cCallbackList;

typedef void (*tCallbackFn)(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);

class cCallbackRec {
public:
    // Member-function record. T derives from cCallbackObj, e.g.
    //   cCallbackRec rec(0, this, &cVantel::OnKey, 0);
    template <class T>
    cCallbackRec(std::uint32_t nSlot, T* pTarget,
                 void (T::*pfnMember)(cCallbackObj*, void*, std::uint32_t), std::uint32_t nUser)
        : m_nSlot(nSlot), m_pfnPlain(nullptr), m_pTarget(pTarget), m_abMember{},
          m_pfnThunk(pfnMember ? &CallMember<T> : nullptr), m_nUser(nUser)
    {
        typedef void (T::*tMember)(cCallbackObj*, void*, std::uint32_t);
        static_assert(sizeof(tMember) <= sizeof m_abMember, "member pointer too large");
        new (m_abMember) tMember(pfnMember);
    }
    // Plain-function record.
    cCallbackRec(std::uint32_t nSlot, tCallbackFn pfn, std::uint32_t nUser)
        : m_nSlot(nSlot), m_pfnPlain(pfn), m_pTarget(nullptr), m_abMember{}, m_pfnThunk(nullptr), m_nUser(nUser)
    {
    }

    // Calls the plain function, or the member on the target; nothing when
    // neither is set.
    void Call(cCallbackObj* pSender, void* pArg) const
    {
        if (m_pfnPlain)
            m_pfnPlain(pSender, pArg, m_nUser);
        else if (m_pTarget && m_pfnThunk)
            m_pfnThunk(*this, pSender, pArg);
    }

    std::uint32_t m_nSlot;
    tCallbackFn m_pfnPlain;
    cCallbackObj* m_pTarget;
    // The full pointer-to-member of the target's own class (function plus
    // this-adjustment), called back through a thunk that knows that class.
    alignas(void*) unsigned char m_abMember[4 * sizeof(void*)];
    void (*m_pfnThunk)(const cCallbackRec& rRec, cCallbackObj* pSender, void* pArg);
    std::uint32_t m_nUser;

private:
    template <class T>
    static void CallMember(const cCallbackRec& rRec, cCallbackObj* pSender, void* pArg)
    {
        typedef void (T::*tMember)(cCallbackObj*, void*, std::uint32_t);
        tMember pfn = *std::launder(reinterpret_cast<const tMember*>(rRec.m_abMember));
        (static_cast<T*>(rRec.m_pTarget)->*pfn)(pSender, pArg, rRec.m_nUser);
    }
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
