// Toolbar images, buttons, states, commands and tooltips.
#include <gtest/gtest.h>
#include <QImage>
#include <QToolButton>
#include <set>
#include <vector>
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"
#include "wintk/bitmap.h"
#include "wintk/stringtable.h"
#include "wintk/toolbar.h"

namespace {

// Exercises a toolbar through a real owner window: its built-in images, images and buttons added
// later, button states, commands, tooltip text and a failed creation. The fixture creates the
// owner first and then a bar of seven entries, so its tests start from the same ids and image
// indexes. Clicks go to the Qt child buttons and come back through the owner's OnCommand, which
// records them as id and code pairs for the tests to read. The last test stays outside the fixture
// because it needs a parent that has not been created.
class cOwner : public cBaseWindow {
public:
    std::vector<std::pair<unsigned, unsigned>> m_aCommands;
    void OnCommand(unsigned nId, unsigned nCode) override { m_aCommands.push_back({nId, nCode}); }
};

// Five buttons and two separators. Separators count towards ButtonCount(), which gives 7, but not
// towards the QToolButton children, of which there are 5.
const sTbButton kButtons[] = {
    {STD_FILENEW, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
    {STD_FILEOPEN, 102, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
    {STD_FILESAVE, 103, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
    {STD_PRINT, 107, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
    {STD_PROPERTIES, 404, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
};

class ToolBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a missing
        // window.
        ASSERT_EQ(m_Owner.CreateTopLevel("Owner", 0, 0, 400, 300, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Bar.Create(&m_Owner, WS_VISIBLE, 1001, kButtons, 7, 0), 1u);
    }
    // Declared before the bar, so the bar is destroyed first, while its owner still exists.
    cOwner m_Owner;
    cToolBar m_Bar;
};

TEST_F(ToolBar, StartsWithFifteenDistinctStandardImages)
{
    EXPECT_STREQ(m_Bar.ClassName(), "ToolbarWindow32");
    EXPECT_EQ(m_Bar.NextImageIndex(), 15);
    EXPECT_EQ(m_Bar.ButtonCount(), 7);
    std::set<std::vector<std::uint32_t>> aSeen;
    for (int i = 0; i < STD_IMAGE_COUNT; i++) {
        std::vector<std::uint32_t> a(16 * 15);
        ASSERT_EQ(m_Bar.ImagePixels(i, a.data()), 1u) << i;
        int nInk = 0;
        for (std::uint32_t v : a) nInk += v != 0xFF000000u;
        EXPECT_GT(nInk, 10) << "image " << i << " has a drawing";
        // The set compares whole pixel arrays, so insert() reports false only for an exact copy of
        // an earlier image.
        EXPECT_TRUE(aSeen.insert(a).second) << "image " << i << " repeats another";
    }
    std::vector<std::uint32_t> a(16 * 15);
    // Valid indexes run from 0 to 14; 15 is one past the last and must be refused.
    EXPECT_EQ(m_Bar.ImagePixels(15, a.data()), 0u);
}

TEST_F(ToolBar, AddedImagesFollowTheStandardOnes)
{
    cBitmap* pStrip = LoadBitmapResource(1014);
    ASSERT_NE(pStrip, nullptr);
    const int nImages = pStrip->Width() / 16;
    ASSERT_GT(nImages, 12);
    const int nFirst = m_Bar.NextImageIndex();
    // Buttons name images by their index in the whole bar, so image 12 of the strip is 15 + 12 =
    // 27 here.
    const sTbButton aMore[] = {{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
                               {nFirst + 12, 209, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
    EXPECT_EQ(m_Bar.AddImagesAndButtons(1014, nImages, aMore, 2), 1u);
    EXPECT_EQ(m_Bar.NextImageIndex(), nFirst + nImages);
    EXPECT_EQ(m_Bar.ButtonCount(), 9);
    std::vector<std::uint32_t> a(16 * 15);
    ASSERT_EQ(m_Bar.ImagePixels(nFirst + 12, a.data()), 1u);
    // Image 12 starts at x = 12 * 16 = 192 in the strip. The strip's alpha byte is masked off
    // before comparing.
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(a[(std::size_t)(y * 16 + x)], pStrip->Image()->pixel(12 * 16 + x, y) & 0xFFFFFF)
                << x << "," << y;
    delete pStrip;

    // A bitmap that does not load adds no images, but the buttons still come.
    const sTbButton aOne[] = {{3, 555, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
    EXPECT_EQ(m_Bar.AddImagesAndButtons(4242, 5, aOne, 1), 1u);
    EXPECT_EQ(m_Bar.NextImageIndex(), nFirst + nImages);
    EXPECT_EQ(m_Bar.GetState(555), TBSTATE_ENABLED);
}

TEST_F(ToolBar, GrayedButtonsTakeNoClicksAndEnabledOnesSendTheirCommand)
{
    QList<QToolButton*> a = m_Bar.m_hWnd->findChildren<QToolButton*>();
    ASSERT_EQ(a.size(), 5);
    // Separators have no child button, so print, the fifth table entry, is child 3.
    QToolButton* pPrint = a[3];
    pPrint->click();
    ASSERT_EQ(m_Owner.m_aCommands.size(), 1u);
    EXPECT_EQ(m_Owner.m_aCommands[0], std::make_pair(107u, 0u));

    EXPECT_EQ(m_Bar.SetState(107, TBSTATE_INDETERMINATE), 1u);
    EXPECT_EQ(m_Bar.GetState(107), TBSTATE_INDETERMINATE);
    EXPECT_FALSE(pPrint->isEnabled());
    // Qt ignores click() on a disabled button, so the count must stay at 1.
    pPrint->click();
    EXPECT_EQ(m_Owner.m_aCommands.size(), 1u);

    EXPECT_EQ(m_Bar.SetState(107, TBSTATE_ENABLED), 1u);
    EXPECT_TRUE(pPrint->isEnabled());
    EXPECT_EQ(m_Bar.SetState(999, TBSTATE_ENABLED), 0u);
    EXPECT_EQ(m_Bar.GetState(999), -1);
}

TEST_F(ToolBar, TooltipsComeFromTheStringTable)
{
    ASSERT_EQ(AddString(103, "Saves the current program"), 1u);
    char sz[128];
    // The result is the text length without the terminating zero.
    EXPECT_EQ(m_Bar.TooltipText(103, sz, sizeof sz), 25u);
    EXPECT_STREQ(sz, "Saves the current program");
    EXPECT_EQ(m_Bar.TooltipText(4711, sz, sizeof sz), 0u);
    EXPECT_EQ(m_Bar.TooltipWindow(), m_Bar.m_hWnd);
}

TEST(ToolBarCreate, FailureShowsTheMessage)
{
    cBaseWindow parent;
    cToolBar bar;
    cScriptedPlatform platform;
    // The answer is queued before Create(), because the failing call itself shows the message box.
    platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(bar.Create(&parent, 0, 1001, kButtons, 7, 0), 0u);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0], "ERROR: CreateWindow() failed in cToolBar::Create()");
    EXPECT_EQ(bar.SetState(101, TBSTATE_ENABLED), 0u);
}

}  // namespace
