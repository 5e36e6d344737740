// List box item rules, extent, selection, visible count and owner drawing.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QListWidget>
#include <cstring>
#include <string>
#include <vector>
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/listbox.h"

namespace {

// Exercises a list box inside a live parent window and checks item order, measured width,
// selection, scrolling and painting. Tests that need the usual setup call Make, which creates the
// top-level owner first and then the list as its child. They fill the list through SetItem and
// read it back through Items, or through the Qt widget behind m_hWnd where pixels count. The tests
// for a hidden list and for a failed creation skip Make, since they need a list without WS_VISIBLE
// and a parent that was never created.
class ListBox : public ::testing::Test {
protected:
    // A failed ASSERT in here only leaves Make; the calling test runs on, so later failures in the
    // same test may stem from this one.
    void Make(std::uint32_t nStyle)
    {
        ASSERT_EQ(m_Owner.CreateTopLevel("Owner", 0, 0, 400, 300, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_List.Create(&m_Owner, 0, 0, 200, 100, WS_VISIBLE | nStyle, 15103, 0), 1u);
    }
    // Reuses one buffer for all items, as push_back copies the text. Labels longer than 63
    // characters would not fit.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> a;
        char sz[64];
        for (int i = 0; i < m_List.Count(); i++) {
            m_List.GetItemText(i, sz, sizeof sz);
            a.push_back(sz);
        }
        return a;
    }
    // Measures in the stock system font, independently of the list, so that the expected extent is
    // this width plus 5.
    static int DefaultWidth(const char* sz)
    {
        return QFontMetrics(*QtFontOf(StockFont(SYSTEM_FONT))).horizontalAdvance(QString::fromUtf8(sz));
    }

    // Declared before the list, so that the list is destroyed first and its parent after it.
    cBaseWindow m_Owner;
    cListBox m_List;
};

// One call of SetItem on a list holding a, b, c: the index passed, the value returned and the
// items afterwards.
struct sSetCase {
    int nIndex;
    unsigned nResult;
    std::vector<std::string> aAfter;
};

TEST_F(ListBox, SetItemAppendsReplacesOrInserts)
{
    Make(0);
    const sSetCase aCases[] = {
        {3, 1, {"a", "b", "c", "X"}},     // at the count: appended
        {1, 1, {"a", "X", "c"}},          // below the count: replaced
        {-1, 1, {"a", "b", "c", "X"}},
        {0, 1, {"X", "b", "c"}},
        {5, 0, {"a", "b", "c"}},          // past the end: refused
    };
    for (const sSetCase& c : aCases) {
        // Each case starts again from a, b, c, because the one before may have changed or added
        // items.
        m_List.Clear();
        for (const char* sz : {"a", "b", "c"}) ASSERT_EQ(m_List.SetItem(-1, sz), 1u);
        EXPECT_EQ(m_List.SetItem(c.nIndex, "X"), c.nResult) << "index " << c.nIndex;
        EXPECT_EQ(Items(), c.aAfter) << "index " << c.nIndex;
    }
}

TEST_F(ListBox, ExtentIsTheWidestTextPlusFiveInTheDefaultFont)
{
    Make(0);
    m_List.SetItem(-1, "short");
    m_List.SetItem(-1, "a much longer entry");
    EXPECT_EQ(m_List.HorizontalExtent(), DefaultWidth("a much longer entry") + 5);
    // Replaces the widest item, so the extent has to shrink; keeping only a running maximum would
    // fail here.
    m_List.SetItem(1, "mid");
    EXPECT_EQ(m_List.HorizontalExtent(), DefaultWidth("short") + 5) << "measured again after every change";
}

TEST_F(ListBox, DeleteSelectClearAndCount)
{
    Make(LBS_NOTIFY);
    for (const char* sz : {"a", "b", "c"}) m_List.SetItem(-1, sz);
    EXPECT_EQ(m_List.SelectItem(2), 1u);
    EXPECT_EQ(m_List.Selected(), 2);
    // Three items give the indices 0 to 2, so 3 is refused, while -1 removes the selection and
    // counts as success.
    EXPECT_EQ(m_List.SelectItem(3), 0u);
    EXPECT_EQ(m_List.SelectItem(-1), 1u);
    EXPECT_EQ(m_List.Selected(), -1);
    EXPECT_EQ(m_List.DeleteItem(0), 1u);
    // Index 2 was valid until the deletion above left two items.
    EXPECT_EQ(m_List.DeleteItem(2), 0u);
    EXPECT_EQ(Items(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(m_List.Clear(), 1u);
    EXPECT_EQ(m_List.Count(), 0);
    EXPECT_GT(m_List.ItemHeight(), 0) << "known without items";
}

TEST_F(ListBox, VisibleCountIncludesTheItemCrossingTheBottom)
{
    Make(LBS_OWNERDRAWFIXED);
    std::vector<std::string> aLabels(10, "label");
    for (const std::string& s : aLabels) m_List.SetItem(-1, s.c_str());
    m_List.SetItemHeight(16);
    auto* pList = static_cast<QListWidget*>(m_List.m_hWnd);
    // With ten items of 16 pixels, 50 pixels show three whole rows and 2 pixels of a fourth,
    // giving 4; 48 pixels hold exactly three.
    struct {
        int nClient, nTop, nVisible;
    } aCases[] = {{50, 0, 4}, {48, 0, 3}, {0, 0, 0}, {50, 7, 3}};   // from item 7 only three remain
    for (const auto& c : aCases) {
        // Move takes the outer height, so the wanted client height is converted first; the
        // viewport check below proves the conversion.
        m_List.Move(0, 0, 200, m_List.OuterHeightForClient(c.nClient));
        ASSERT_EQ(pList->viewport()->height(), c.nClient);
        m_List.SetTopIndex(c.nTop);
        ASSERT_EQ(m_List.TopIndex(), c.nClient ? c.nTop : 0);
        EXPECT_EQ(m_List.VisibleCount(), c.nVisible) << c.nClient << " px from item " << c.nTop;
    }
}

TEST_F(ListBox, VisibleCountFollowsTheGeometryOfAHiddenList)
{
    ASSERT_EQ(m_Owner.CreateTopLevel("Owner", 0, 0, 400, 300, WS_VISIBLE, nullptr, nullptr, 0), 1u);
    // No WS_VISIBLE here: the count has to come from the size given to Move, not from a layout
    // made when the list is shown.
    ASSERT_EQ(m_List.Create(&m_Owner, 0, 0, 200, 100, LBS_OWNERDRAWFIXED, 15103, 0), 1u);
    for (int i = 0; i < 10; i++) m_List.SetItem(-1, "label");
    m_List.SetItemHeight(16);
    m_List.Move(0, 0, 200, m_List.OuterHeightForClient(50));
    EXPECT_EQ(m_List.VisibleCount(), 4) << "before the list was ever shown";
    m_List.Move(0, 0, 200, m_List.OuterHeightForClient(16));
    EXPECT_EQ(m_List.VisibleCount(), 1);
}

// The graph legend's way: items hold the owner's label pointers and the
// owner draws them.
TEST_F(ListBox, OwnerDrawnItemsKeepTheirPointersAndAreDrawnByTheOwner)
{
    Make(LBS_OWNERDRAWFIXED);
    char szLabel[32] = "first";  // room for the longer label below
    const char* szOther = "second label";
    ASSERT_EQ(m_List.SetItem(-1, szLabel), 1u);
    ASSERT_EQ(m_List.SetItem(-1, szOther), 1u);
    // Compares addresses, not text. The item refers to the caller's buffer, which must therefore
    // outlive the item.
    EXPECT_EQ(m_List.ItemData(0), szLabel);
    EXPECT_EQ(m_List.HorizontalExtent(), DefaultWidth("second label") + 5);
    // Changing the buffer tells the list nothing. Setting item 1 again, even to the same pointer,
    // makes it measure all items anew and so find the longer text of item 0.
    std::strcpy(szLabel, "a longer first label");
    m_List.SetItem(1, szOther);
    EXPECT_EQ(m_List.HorizontalExtent(), DefaultWidth("a longer first label") + 5)
        << "the text the pointer designates now";

    struct sSeen {
        int nItem;
        unsigned nAction, nState;
        sRect rc;
        const char* szData;
    };
    // Static because the callback below captures nothing and could not reach an ordinary local;
    // cleared because it keeps its contents if the test is repeated.
    static std::vector<sSeen> s_aSeen;
    s_aSeen.clear();
    cCallbackRec rec(0, [](cCallbackObj*, void* pArg, std::uint32_t) {
        auto* p = static_cast<sDrawItem*>(pArg);
        cBrush red(MakeRGB(255, 0, 0));
        p->pDC->FillRect(p->rc, &red);
        s_aSeen.push_back({p->nItem, p->nAction, p->nState, p->rc, p->szData});
    }, 0);
    ASSERT_EQ(m_List.Register(&rec), 1u);
    m_List.SelectItem(1);
    // Grabbing renders the widget at once, so the callback runs inside this call without an event
    // loop.
    QImage img = m_List.m_hWnd->grab().toImage();
    // The record is a local while the list belongs to the fixture and lives longer, so it has to
    // be taken out before the test returns.
    m_List.Unregister(&rec);
    ASSERT_GE(s_aSeen.size(), 2u);
    bool bSawFirst = false, bSawSelected = false;
    for (const sSeen& s : s_aSeen) {
        if (s.nItem == 0) {
            bSawFirst = true;
            EXPECT_EQ(s.szData, szLabel);
            EXPECT_EQ(s.nAction, (unsigned)ODA_DRAWENTIRE);
        }
        if (s.nItem == 1) {
            // Assigned, not accumulated: the last drawing of item 1 decides.
            bSawSelected = s.nAction == ODA_SELECT && (s.nState & ODS_SELECTED);
            EXPECT_EQ(s.rc.right - s.rc.left, static_cast<QListWidget*>(m_List.m_hWnd)->viewport()->width())
                << "items span the client width";
        }
    }
    EXPECT_TRUE(bSawFirst);
    EXPECT_TRUE(bSawSelected);
    // The picture covers the whole widget with its frame, so a point inside item 0 is mapped from
    // the viewport. The mask below drops the alpha byte.
    const QPoint pt = static_cast<QListWidget*>(m_List.m_hWnd)->viewport()->mapTo(m_List.m_hWnd, QPoint(5, 5));
    EXPECT_EQ(img.pixel(pt) & 0xFFFFFF, 0xFF0000u) << "what the owner drew is shown";
}

// The parent was never created, which makes Create fail. The scripted answer keeps the message box
// from waiting for a user, and the calls afterwards must return 0 on a list without a window.
TEST(ListBoxCreate, FailureShowsTheMessage)
{
    cBaseWindow parent;
    cListBox list;
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(list.Create(&parent, 0, 0, 10, 10, 0, 1, 0), 0u);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0], "ERROR: CreateWindow() failed in cListBox::Create()");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SetItem(-1, "x"), 0u);
    EXPECT_EQ(list.Clear(), 0u);
}

}  // namespace
