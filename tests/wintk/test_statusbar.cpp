// Status bar parts, formatted texts and the menu help's simple mode.
#include <gtest/gtest.h>
#include <QWidget>
#include <string>
#include "wintk/basewindow.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"
#include "wintk/stringtable.h"

namespace {

// Checks a status bar with two parts: its placement in the owner, its formatted texts and the
// simple mode that shows menu help over the parts. SetUp creates the owner, then the bar, then
// registers the help strings under the ids that the menu items use. MenuHelp looks the text up by
// item id and switches to simple mode; closing the menu brings back the parts, whose texts were
// kept meanwhile. Part reads the text back, with 255 standing for the simple mode's text.
class StatusBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Owner.CreateTopLevel("Owner", 0, 0, 400, 300, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        // An edge of -1 stretches the last part to the bar's right end.
        const int anEdges[] = {120, -1};
        ASSERT_EQ(m_Bar.Create(&m_Owner, WS_VISIBLE, 1002, 2, anEdges, 0), 1u);
        const sStringEntry aStrings[] = {{101, "Creates a new program"}, {102, "Opens an existing program"}};
        ASSERT_EQ(AddStrings(aStrings, 2), 1u);
    }
    std::string Part(int n) const
    {
        // Larger than the 511 characters the bar keeps, so a cut seen in a test is the bar's own.
        char sz[600];
        m_Bar.GetText(n, sz, sizeof sz);
        return sz;
    }

    cBaseWindow m_Owner;
    cStatusBar m_Bar;
};

TEST_F(StatusBar, KeepsItsPartsAndSitsAtTheBottom)
{
    EXPECT_STREQ(m_Bar.ClassName(), "msctls_statusbar32");
    ASSERT_EQ(m_Bar.m_nParts, 2);
    EXPECT_EQ(m_Bar.m_anRightEdges[0], 120);
    EXPECT_EQ(m_Bar.m_anRightEdges[1], -1);
    m_Owner.SetClientSize(500, 300);
    // The test calls this after changing the owner's size, to fit the bar to the new client area.
    m_Bar.Resize();
    const QRect rc = m_Bar.m_hWnd->geometry();
    EXPECT_EQ(rc.width(), m_Owner.ClientWidth());
    // QRect's bottom is the last row inside, hence the 1.
    EXPECT_EQ(rc.bottom() + 1, m_Owner.ClientHeight());
    EXPECT_GT(rc.height(), 10);
}

TEST_F(StatusBar, SetTextFormatsAndCutsAt511)
{
    m_Bar.SetText(0, "filename: %s", "UNTITLED");
    m_Bar.SetText(1, "%d of %d", 3, 99);
    EXPECT_EQ(Part(0), "filename: UNTITLED");
    EXPECT_EQ(Part(1), "3 of 99");
    const std::string sLong(700, 'z');
    m_Bar.SetText(0, "%s", sLong.c_str());
    EXPECT_EQ(Part(0), std::string(511, 'z'));
    m_Bar.SetText(7, "no such part");
    EXPECT_EQ(Part(7), "");
}

TEST_F(StatusBar, MenuHelpShowsTheItemsTextAndClosingRestoresTheParts)
{
    cMenu file;
    ASSERT_EQ(file.AppendItem(101, "&New"), 1u);
    m_Bar.SetText(0, "filename: UNTITLED");
    m_Bar.MenuHelp(101, MF_ENABLED, &file);
    EXPECT_EQ(m_Bar.IsSimple(), 1u);
    EXPECT_EQ(Part(255), "Creates a new program");
    // Popups, separators and system-menu items show nothing.
    for (unsigned nFlags : {(unsigned)MF_POPUP, (unsigned)MF_SEPARATOR, (unsigned)MF_SYSMENU}) {
        // Item 102 has a string, so the empty text comes from the flags.
        m_Bar.MenuHelp(102, nFlags, &file);
        EXPECT_EQ(Part(255), "") << "flags " << nFlags;
        EXPECT_EQ(m_Bar.IsSimple(), 1u);
    }
    m_Bar.MenuHelp(4711, 0, &file);
    EXPECT_EQ(Part(255), "") << "no string for that item";
    m_Bar.MenuHelp(0, MF_MENUCLOSED, nullptr);
    EXPECT_EQ(m_Bar.IsSimple(), 0u);
    EXPECT_EQ(Part(0), "filename: UNTITLED");
}

TEST(StringTable, LoadsCutTextsAndNothingForUnknownIds)
{
    ASSERT_EQ(AddString(9001, "0123456789"), 1u);
    char sz[6];
    // Six bytes take five characters and the terminator; the result counts the characters copied.
    EXPECT_EQ(LoadString(9001, sz, sizeof sz), 5u);
    EXPECT_STREQ(sz, "01234");
    EXPECT_EQ(LoadString(9002, sz, sizeof sz), 0u);
    // The buffer still held 01234, so an unknown id must clear it.
    EXPECT_STREQ(sz, "");
    // Adding an id again replaces its text.
    ASSERT_EQ(AddString(9001, "new"), 1u);
    EXPECT_EQ(LoadString(9001, sz, sizeof sz), 3u);
    EXPECT_STREQ(sz, "new");
}

}  // namespace
