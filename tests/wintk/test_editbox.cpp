// The edit box's line semantics: CR LF counted in lengths and texts, line
// operations and their refusals, GetLine's truncation, the highlight scroll
// rule, the text limit, fonts.
#include <gtest/gtest.h>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <string>
#include <utility>
#include <vector>
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/editbox.h"

namespace {

// Drives a real cEditBox inside an owner window and compares its text, line positions, selection
// and scrolling after each operation. The owner records the commands the box sends it, which is
// how the text limit is observed. The basic fixture creates the owner first and then the box as
// its child; a second fixture fills that box and sizes it for the scroll tests. Lines count from
// 0, and a line break takes two positions in lengths and indexes.
class cOwner : public cBaseWindow {
public:
    std::vector<std::pair<unsigned, unsigned>> m_aCommands;
    void OnCommand(unsigned nId, unsigned nCode) override { m_aCommands.push_back({nId, nCode}); }
};

// The last line gets no break, so Numbered(99) makes exactly 99 lines, 0 to 98; a final break
// would open another, empty one.
std::string Numbered(int nLines)
{
    std::string s;
    for (int i = 0; i < nLines; i++) s += "line " + std::to_string(i) + (i + 1 < nLines ? "\r\n" : "");
    return s;
}

class EditBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Owner.CreateTopLevel("Owner", 0, 0, 400, 400, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        // 1003 is the control's id, which comes back in the owner's OnCommand when the text limit
        // is hit.
        ASSERT_EQ(m_Box.Create(&m_Owner, 0, 0, 300, 200, WS_VISIBLE | (std::uint32_t)ES_NOHIDESEL, 1003, 500000, 0), 1u);
    }
    std::string Text() const
    {
        // One more than the length, for the terminating zero.
        std::vector<char> a(m_Box.GetTextLength() + 1);
        m_Box.GetText(a.data(), (unsigned)a.size());
        return a.data();
    }
    // The cast holds because m_hWnd is the QPlainTextEdit itself, and just after Create has
    // succeeded.
    QPlainTextEdit* Widget() const { return static_cast<QPlainTextEdit*>(m_Box.m_hWnd); }

    // Declared before the box so that it is destroyed after it: members go in reverse order.
    cOwner m_Owner;
    cEditBox m_Box;
};

TEST_F(EditBox, CreatesReadOnlyWithTheDefaults)
{
    EXPECT_STREQ(m_Box.ClassName(), "EDIT");
    EXPECT_EQ(m_Box.IsReadOnly(), 1u) << "read-only is part of the default style";
    EXPECT_EQ(m_Box.m_crText, 0u);
    EXPECT_GT(m_Box.m_nPointSize10, 0);
    for (int n : m_Box.m_anMargin) EXPECT_EQ(n, 1000);
    EXPECT_EQ(m_Box.m_bLandscape, 0u);
    m_Box.SetReadOnly(0);
    EXPECT_EQ(m_Box.IsReadOnly(), 0u);
    EXPECT_FALSE(Widget()->isReadOnly());
}

TEST_F(EditBox, LineBreaksCountAsCrLf)
{
    m_Box.SetText("ab\r\ncd\r\n");
    EXPECT_EQ(m_Box.GetLineCount(), 3u) << "the break after the last text opens an empty line";
    EXPECT_EQ(m_Box.GetTextLength(), 8u);
    EXPECT_EQ(Text(), "ab\r\ncd\r\n");
    EXPECT_EQ(m_Box.LineIndex(1), 4);
    EXPECT_EQ(m_Box.LineIndex(3), -1);
    m_Box.SetText("x\ny");
    EXPECT_EQ(Text(), "x\r\ny") << "a bare LF is a line break too";
    m_Box.Clear();
    EXPECT_EQ(m_Box.GetTextLength(), 0u);
    // Even an empty box has one line.
    EXPECT_EQ(m_Box.GetLineCount(), 1u);
    char sz[4];
    EXPECT_EQ(m_Box.GetText(sz, sizeof sz), 0u);
    EXPECT_STREQ(sz, "");
}

struct sLineCase {
    const char* szName;
    // A pointer to member lets InsertAtLine and ReplaceLine share one table, as their signatures
    // match.
    unsigned (cEditBox::*pfnOp)(unsigned, const char*);
    unsigned nLine;
    unsigned nResult;
    const char* szAfter;
};

TEST_F(EditBox, LineOperationsAndTheirRefusals)
{
    const sLineCase aCases[] = {
        {"insert before line 1", &cEditBox::InsertAtLine, 1, 1, "a\r\nX\r\nb\r\nc"},
        {"insert at the last line", &cEditBox::InsertAtLine, 2, 1, "a\r\nb\r\nX\r\nc"},
        {"insert past the end", &cEditBox::InsertAtLine, 3, 0, "a\r\nb\r\nc"},
        {"replace line 0", &cEditBox::ReplaceLine, 0, 1, "X\r\nb\r\nc"},
        {"replace the last line", &cEditBox::ReplaceLine, 2, 0, "a\r\nb\r\nc"},
    };
    for (const sLineCase& c : aCases) {
        m_Box.SetText("a\r\nb\r\nc");
        // The text brings its own break. ReplaceLine takes out the old line together with its
        // break, so without one the new text would run into the next line. Refused operations
        // return 0 and leave the text as it was.
        EXPECT_EQ((m_Box.*c.pfnOp)(c.nLine, "X\r\n"), c.nResult) << c.szName;
        EXPECT_EQ(Text(), c.szAfter) << c.szName;
    }
}

TEST_F(EditBox, DeleteLineWorksOnReadOnlyBoxesButNotOnTheLastLine)
{
    for (unsigned bReadOnly : {1u, 0u}) {
        m_Box.SetReadOnly(bReadOnly);
        m_Box.SetText("a\r\nb\r\nc");
        EXPECT_EQ(m_Box.DeleteLine(1), 1u) << "read-only " << bReadOnly;
        EXPECT_EQ(Text(), "a\r\nc") << "read-only " << bReadOnly;
        EXPECT_EQ(m_Box.DeleteLine(1), 0u) << "the last line has no break to take";
        EXPECT_EQ(Text(), "a\r\nc");
    }
}

TEST_F(EditBox, GetLineCutsToThreeLessThanTheBufferAndAddsCrLf)
{
    const std::string sLong(50, 'x');
    m_Box.SetText(("short\r\n" + sLong + "\r\nend").c_str());
    char sz[20];
    // Filled with a visible character so that a missing terminator would show up in the
    // comparisons.
    std::memset(sz, '#', sizeof sz);
    EXPECT_EQ(m_Box.GetLine(1, sz, sizeof sz), 1u);
    // 17 characters, CR, LF and the terminator fill the 20 bytes exactly.
    EXPECT_EQ(std::string(sz), std::string(17, 'x') + "\r\n");
    EXPECT_EQ(m_Box.GetLine(0, sz, sizeof sz), 1u);
    EXPECT_STREQ(sz, "short\r\n");
    // The lines are 0 to 2; a missing one returns 0 and also empties the buffer.
    EXPECT_EQ(m_Box.GetLine(3, sz, sizeof sz), 0u);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(m_Box.GetLine(0, sz, 2), 0u) << "no room for the break";
}

// A box of 99 lines sized so that lines 10 to 30 are in view.
class EditBoxView : public EditBox {
protected:
    void SetUp() override
    {
        EditBox::SetUp();
        m_Box.SetText(Numbered(99).c_str());
        unsigned nFirst = 0, nLast = 0;
        // The height that shows exactly 21 lines depends on the font's metrics, so it is searched
        // for one pixel at a time instead of being fixed.
        for (int h = 60; h < 800 && !m_bSized; h++) {
            m_Box.Move(0, 0, 300, h);
            ShowAt(10, nFirst, nLast);
            m_bSized = nFirst == 10 && nLast == 30;
        }
        ASSERT_TRUE(m_bSized) << "no height shows lines 10 to 30";
    }
    void ShowAt(int nTop, unsigned& nFirst, unsigned& nLast)
    {
        // QPlainTextEdit scrolls vertically by lines, not pixels, so the value is the number of
        // the top line.
        Widget()->verticalScrollBar()->setValue(nTop);
        m_Box.GetVisibleLines(nFirst, nLast);
    }
    unsigned m_bSized = 0;
};

struct sHighlightCase {
    unsigned nLine;
    unsigned nFirstAfter;   // first visible line afterwards
};

TEST_F(EditBoxView, HighlightCentresLinesAtOrOutsideTheEdges)
{
    // Scrolls by line - (10 + 30) / 2 when the line is at or beyond an edge.
    const sHighlightCase aCases[] = {{40, 30}, {15, 10}, {10, 0}, {30, 20}, {29, 10}};
    for (const sHighlightCase& c : aCases) {
        unsigned nFirst, nLast;
        ShowAt(10, nFirst, nLast);
        ASSERT_EQ(m_Box.HighlightLines(c.nLine, 1), 1u);
        m_Box.GetVisibleLines(nFirst, nLast);
        EXPECT_EQ(nFirst, c.nFirstAfter) << "line " << c.nLine;
        unsigned nStart, nEnd;
        m_Box.GetSel(nStart, nEnd);
        EXPECT_EQ((int)nStart, m_Box.LineIndex(c.nLine)) << "line " << c.nLine;
        EXPECT_EQ((int)nEnd, m_Box.LineIndex(c.nLine + 1)) << "the selection takes the line break";
    }
}

TEST_F(EditBoxView, HighlightMovesBackToTheFirstColumn)
{
    // The 120 columns reach back to the start of any listing line.
    m_Box.ReplaceLine(15, (std::string(110, 'w') + "\r\n").c_str());
    QScrollBar* pH = Widget()->horizontalScrollBar();
    pH->setValue(pH->maximum());
    // Without a line wider than the box there would be nothing to scroll back, and the final check
    // would prove nothing.
    ASSERT_GT(pH->value(), 0);
    ASSERT_EQ(m_Box.HighlightLines(15, 1), 1u);
    EXPECT_EQ(pH->value(), 0);
}

TEST_F(EditBoxView, HighlightRangesEndAtTheTextAndMissingLinesSelectNothing)
{
    ASSERT_EQ(m_Box.HighlightLines(95, 10), 1u);
    unsigned nStart, nEnd;
    m_Box.GetSel(nStart, nEnd);
    EXPECT_EQ((int)nStart, m_Box.LineIndex(95));
    EXPECT_EQ(nEnd, m_Box.GetTextLength());
    EXPECT_EQ(m_Box.HighlightLines(99, 1), 0u);
    unsigned nStart2, nEnd2;
    m_Box.GetSel(nStart2, nEnd2);
    EXPECT_EQ(nStart2, nStart);
    EXPECT_EQ(nEnd2, nEnd);
}

TEST_F(EditBox, TextLimitCutsInsertionsAndTellsTheOwner)
{
    m_Box.SetTextLimit(20);
    m_Box.SetText("0123456789");            // 10 characters
    // Eight letters and a break add 10 to the 10 already there, which reaches the limit of 20
    // without passing it.
    EXPECT_EQ(m_Box.InsertAtLine(0, "abcdefgh\r\n"), 1u);
    EXPECT_TRUE(m_Owner.m_aCommands.empty()) << "it fitted exactly";
    EXPECT_EQ(m_Box.GetTextLength(), 20u);
    // The call still returns 1 although nothing was inserted; the cut is reported only through
    // EN_MAXTEXT to the owner.
    EXPECT_EQ(m_Box.InsertAtLine(1, "XYZ"), 1u);
    EXPECT_EQ(m_Box.GetTextLength(), 20u);
    EXPECT_EQ(Text(), "abcdefgh\r\n0123456789");
    ASSERT_EQ(m_Owner.m_aCommands.size(), 1u);
    EXPECT_EQ(m_Owner.m_aCommands[0], std::make_pair(1003u, (unsigned)EN_MAXTEXT));
    // Replacing a line frees its own room first.
    EXPECT_EQ(m_Box.ReplaceLine(0, "ABCDEFGH\r\n"), 1u);
    EXPECT_EQ(Text(), "ABCDEFGH\r\n0123456789");
    EXPECT_EQ(m_Owner.m_aCommands.size(), 1u);
}

TEST_F(EditBox, SetFontKeepsTheRecordSizeAndColourForPrinting)
{
    ASSERT_EQ(m_Box.SetFont("Courier New", MakeRGB(0, 0, 128), 90, 0, 1, 0, 0, 0, 1), 1u);
    EXPECT_EQ(m_Box.m_nPointSize10, 90);
    EXPECT_EQ(m_Box.m_crText, MakeRGB(0, 0, 128));
    EXPECT_STREQ(m_Box.m_LogFont.szFaceName, "Courier New");
    // 9 * 96 / 72 = 12; by the LOGFONT convention a negative height means the character height,
    // not the cell height.
    EXPECT_EQ(m_Box.m_LogFont.nHeight, -12) << "9 points at 96 pixels per inch";
    EXPECT_EQ(m_Box.m_LogFont.nWeight, 700);
    EXPECT_EQ(m_Box.m_LogFont.nEscapement, 0);
    ASSERT_NE(m_Box.m_hFont, nullptr);
    EXPECT_EQ(Widget()->font().pixelSize(), 12);

    QImage img(4, 4, QImage::Format_RGB32);
    cDC dc(&img);
    // OnCtlColor both returns the background brush and sets the text colour in the device context,
    // so both are checked.
    EXPECT_EQ(m_Box.OnCtlColor(dc), StockBrush(WHITE_BRUSH));
    EXPECT_EQ(dc.GetTextColor(), MakeRGB(0, 0, 128));
}

TEST(EditBoxCreate, FailureShowsTheMessage)
{
    cBaseWindow parent;   // never created: no window to live in
    cEditBox box;
    cScriptedPlatform platform;
    // The failing Create shows a message box, so its answer has to be queued beforehand.
    platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(box.Create(&parent, 0, 0, 10, 10, 0, 1, 100, 0), 0u);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0], "ERROR: CreateWindow() failed in cEditBox::Create()");
    // After a failed Create the box has no window, and line operations return 0.
    EXPECT_EQ(box.InsertAtLine(0, "x"), 0u);
    EXPECT_EQ(box.GetLineCount(), 0u);
}

}  // namespace
