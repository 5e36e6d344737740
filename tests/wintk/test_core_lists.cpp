// Pooled pointer lists and callback slots.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/scripted_platform.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/callback.h"
#include "wintk/pointerlist.h"

namespace {

// Only the addresses matter: they serve as distinct payloads for the lists, and the values are
// never read.
int g_aData[32];

// With four nodes per block the first four appends fill one block, each node directly behind the
// one before. The fifth needs a second block.
TEST(CorePointerList, NodesComeOutOfOneBlockInAddressOrder)
{
    cPointerList list(4);
    sListNode* apNode[4];
    for (int i = 0; i < 4; i++) apNode[i] = list.Append(&g_aData[i]);
    EXPECT_EQ(list.BlockCount(), 1u);
    for (int i = 1; i < 4; i++) EXPECT_EQ(apNode[i], apNode[i - 1] + 1) << "node " << i;
    list.Append(&g_aData[4]);
    EXPECT_EQ(list.BlockCount(), 2u);
    EXPECT_EQ(list.Count(), 5u);
}

TEST(CorePointerList, LinksFindAndRemoveKeepOrder)
{
    cPointerList list(3);
    int x = 0;
    list.Append(&g_aData[0]);
    sListNode* pSecond = list.Append(&x);
    list.Append(&g_aData[2]);
    // The same pointer is stored twice, which lets the searches below tell the first match from a
    // later one.
    sListNode* pFourth = list.Append(&x);

    EXPECT_EQ(list.Find(&x), pSecond);
    // The second argument is the node to search behind. That node itself is not matched again, so
    // passing the last hit steps through the duplicates until null comes back.
    EXPECT_EQ(list.Find(&x, pSecond), pFourth);
    EXPECT_EQ(list.Find(&x, pFourth), nullptr);
    EXPECT_EQ(list.Find(&g_aData[9]), nullptr);

    list.RemoveAt(pSecond);
    std::vector<void*> aWalk;
    for (sListNode* p = list.m_pHead; p; p = p->pNext) aWalk.push_back(p->pData);
    EXPECT_EQ(aWalk, (std::vector<void*>{&g_aData[0], &g_aData[2], &x}));
    EXPECT_EQ(list.Tail()->pPrev->pData, &g_aData[2]);
    EXPECT_EQ(list.Head()->pPrev, nullptr);

    // The freed node is reused before a new block is taken.
    std::uint32_t nBlocks = list.BlockCount();
    // Two blocks of three have room for six nodes, so the block count would stay the same without
    // reuse. Getting the address of the removed node back is what proves it.
    EXPECT_EQ(list.Append(&g_aData[5]), pSecond);
    EXPECT_EQ(list.BlockCount(), nBlocks);
}

// Five nodes at two per block take three blocks. Removing four nodes keeps all three, and only the
// removal that empties the list gives them up, after which the list must work as if new.
TEST(CorePointerList, RemovingTheLastNodeFreesEveryBlock)
{
    cPointerList list(2);
    std::vector<sListNode*> a;
    for (int i = 0; i < 5; i++) a.push_back(list.Append(&g_aData[i]));
    ASSERT_EQ(list.BlockCount(), 3u);
    for (int i = 4; i >= 1; i--) list.RemoveAt(a[i]);
    EXPECT_EQ(list.BlockCount(), 3u);
    list.RemoveAt(a[0]);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.BlockCount(), 0u);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);

    sListNode* p = list.Append(&g_aData[7]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(list.BlockCount(), 1u);
    EXPECT_EQ(list.Head(), p);
    EXPECT_EQ(list.Tail(), p);
}

TEST(CorePointerList, RectListCopiesRectanglesAndUsesTenPerBlock)
{
    cRectList list;
    EXPECT_EQ(list.NodesPerBlock(), 10u);
    EXPECT_EQ(cCallbackList().NodesPerBlock(), 3u);
    sRect rc{1, 2, 3, 4};
    // Eleven rectangles at ten per block need a second block. The left edge carries the index, 0
    // to 10, so the head and tail can be recognised.
    for (int i = 0; i < 11; i++) {
        rc.left = i;
        ASSERT_NE(list.AppendRect(rc), nullptr);
    }
    rc.left = 99;   // the list holds copies
    EXPECT_EQ(cRectList::RectOf(list.Head()).left, 0);
    EXPECT_EQ(cRectList::RectOf(list.Tail()).left, 10);
    EXPECT_EQ(cRectList::RectOf(list.Tail()).bottom, 4);
    EXPECT_EQ(list.BlockCount(), 2u);
    list.FreeEntries();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.BlockCount(), 0u);
}

TEST(CorePointerList, CancelledBlockAllocationLeavesTheListUnchanged)
{
    cApplication app(nullptr, "Vantel");
    cScriptedPlatform platform;
    // One node per block makes the second append ask for a new block, which is the allocation that
    // fails.
    cPointerList list(1);
    list.Append(&g_aData[0]);
    platform.AnswerMessageBox(IDCANCEL);
    SetAllocFailures(1);
    EXPECT_EQ(list.Append(&g_aData[1]), nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Tail()->pData, &g_aData[0]);
    EXPECT_EQ(list.BlockCount(), 1u);
    EXPECT_TRUE(QuitPosted());
    // The posted quit is shared by the whole program and would otherwise reach later tests.
    ResetQuit();
}

// --- callbacks --------------------------------------------------------------

struct sCall {
    std::string sWho;
    cCallbackObj* pSender;
    void* pArg;
    std::uint32_t nUser;
};
// Global because PlainListener is a free function with no object to record into. Each test has to
// start with it empty: the fixture clears it in SetUp, and the test without the fixture does so
// itself.
std::vector<sCall> g_aCalls;

void PlainListener(cCallbackObj* pSender, void* pArg, std::uint32_t nUser)
{
    g_aCalls.push_back({"plain", pSender, pArg, nUser});
}

// The virtual destructor and the filler give this base a real size, so the callback base behind it
// cannot share its address.
struct cOtherBase {
    virtual ~cOtherBase() {}
    int m_nFiller[7] = {};
};

// The callback root is not the first base, so the target pointer must be
// adjusted when the member is called.
class cListener : public cOtherBase, public cCallbackObj {
public:
    // A listener only receives here, so it asks for no slots of its own.
    explicit cListener(const char* szName) : cCallbackObj(0), m_sName(szName) {}
    void OnEvent(cCallbackObj* pSender, void* pArg, std::uint32_t nUser)
    {
        g_aCalls.push_back({m_sName, pSender, pArg, nUser});
    }
    std::string m_sName;
};

class CoreCallback : public ::testing::Test {
protected:
    void SetUp() override { g_aCalls.clear(); }
    // Three slots, numbered 0 to 2, which makes 3 the first number out of range.
    cCallbackObj m_Sender{3};
    cListener m_First{"first"};
    cListener m_Second{"second"};
};

// The records are registered with user values 20, 30 and 10, and with the second listener before
// the first, so an order by value or by listener would fail. The record in slot 2 must stay silent
// when slot 1 fires.
TEST_F(CoreCallback, RecordsOfASlotAreCalledInRegistrationOrderWithTheirData)
{
    cCallbackRec recA(1, &m_Second, &cListener::OnEvent, 20);
    cCallbackRec recB(1, PlainListener, 30);
    cCallbackRec recC(1, &m_First, &cListener::OnEvent, 10);
    cCallbackRec recOther(2, &m_First, &cListener::OnEvent, 99);
    ASSERT_EQ(m_Sender.Register(&recA), 1u);
    ASSERT_EQ(m_Sender.Register(&recB), 1u);
    ASSERT_EQ(m_Sender.Register(&recC), 1u);
    ASSERT_EQ(m_Sender.Register(&recOther), 1u);
    int nArg = 5;
    m_Sender.Fire(1, &nArg);
    ASSERT_EQ(g_aCalls.size(), 3u);
    EXPECT_EQ(g_aCalls[0].sWho, "second");
    EXPECT_EQ(g_aCalls[0].nUser, 20u);
    EXPECT_EQ(g_aCalls[1].sWho, "plain");
    EXPECT_EQ(g_aCalls[1].nUser, 30u);
    EXPECT_EQ(g_aCalls[2].sWho, "first");
    for (const sCall& c : g_aCalls) {
        EXPECT_EQ(c.pSender, &m_Sender);
        EXPECT_EQ(c.pArg, &nArg);
    }
}

TEST_F(CoreCallback, OutOfRangeSlotsAndEmptySlotsDoNothing)
{
    cCallbackRec recBad(3, &m_First, &cListener::OnEvent, 0);
    EXPECT_EQ(m_Sender.Register(&recBad), 0u);
    EXPECT_EQ(m_Sender.Unregister(&recBad), nullptr);
    cCallbackRec recGood(0, &m_First, &cListener::OnEvent, 0);
    ASSERT_EQ(m_Sender.Register(&recGood), 1u);
    m_Sender.Fire(3, nullptr);
    m_Sender.Fire(1, nullptr);    // never had a registration
    m_Sender.Fire(1000, nullptr);
    EXPECT_TRUE(g_aCalls.empty());
    m_Sender.Fire(0, nullptr);
    EXPECT_EQ(g_aCalls.size(), 1u);
}

// The twin has the same slot, target, member and user value as the registered record, yet must not
// remove it. Unregister returns the record it took out, or null when that very record is not
// registered.
TEST_F(CoreCallback, UnregisterMatchesByIdentity)
{
    cCallbackRec rec(0, &m_First, &cListener::OnEvent, 1);
    cCallbackRec twin(0, &m_First, &cListener::OnEvent, 1);
    EXPECT_EQ(m_Sender.Unregister(&rec), nullptr);
    ASSERT_EQ(m_Sender.Register(&rec), 1u);
    EXPECT_EQ(m_Sender.Unregister(&twin), nullptr);
    EXPECT_EQ(m_Sender.Unregister(&rec), &rec);
    EXPECT_EQ(m_Sender.Unregister(&rec), nullptr);
    m_Sender.Fire(0, nullptr);
    EXPECT_TRUE(g_aCalls.empty());
    // The slot list was emptied and can be used again.
    ASSERT_EQ(m_Sender.Register(&twin), 1u);
    m_Sender.Fire(0, nullptr);
    EXPECT_EQ(g_aCalls.size(), 1u);
}

// Takes its own record out of the sender from inside the call. The test must set m_pRec before the
// first Fire, because the record can only be built once this object exists.
class cSelfRemover : public cCallbackObj {
public:
    cSelfRemover() : cCallbackObj(0) {}
    void OnEvent(cCallbackObj* pSender, void*, std::uint32_t)
    {
        m_nCalls++;
        pSender->Unregister(m_pRec);
    }
    cCallbackRec* m_pRec = nullptr;
    int m_nCalls = 0;
};

TEST_F(CoreCallback, AListenerMayUnregisterItselfWhileBeingCalled)
{
    cSelfRemover remover;
    cCallbackRec recRemove(0, &remover, &cSelfRemover::OnEvent, 0);
    remover.m_pRec = &recRemove;
    cCallbackRec recAfter(0, &m_First, &cListener::OnEvent, 7);
    ASSERT_EQ(m_Sender.Register(&recRemove), 1u);
    ASSERT_EQ(m_Sender.Register(&recAfter), 1u);
    // The first Fire calls the remover, which leaves the slot, and must still reach the record
    // behind it. The second calls only that record, so the listener is counted twice and the
    // remover once.
    m_Sender.Fire(0, nullptr);
    m_Sender.Fire(0, nullptr);
    EXPECT_EQ(remover.m_nCalls, 1);
    EXPECT_EQ(g_aCalls.size(), 2u);
}

TEST(CoreCallbackAlloc, SlotTableLostToCancelRefusesRegistration)
{
    cApplication app(nullptr, "Vantel");
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDCANCEL);
    // Armed before the sender is built, so that the first allocation on its behalf fails. The
    // single Cancel answer then leaves the sender without a slot table, and both Register and Fire
    // have to cope with that.
    SetAllocFailures(1);
    cCallbackObj sender(2);
    cCallbackRec rec(0, PlainListener, 0);
    g_aCalls.clear();
    EXPECT_EQ(sender.Register(&rec), 0u);
    sender.Fire(0, nullptr);
    EXPECT_TRUE(g_aCalls.empty());
    EXPECT_TRUE(QuitPosted());
    ResetQuit();
}

}  // namespace
