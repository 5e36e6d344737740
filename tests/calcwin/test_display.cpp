// The display: the texts each layout draws, and the pixels the user sees
// (red on black, at the places the layouts give, wiping longer old text).
#include <cstring>
#include <QApplication>
#include <string>
#include "calcwin/calc_window_fixture.h"
#include "calcwin/display_text.h"
#include "calcwin/keytable.h"

namespace {

using Display = cCalcWindowTest;

std::string TextAt(const sDisplayLayout& r, int x, int y)
{
    for (unsigned i = 0; i < r.nCount; i++)
        if (r.aText[i].x == x && r.aText[i].y == y) return r.aText[i].szText;
    return "<none>";
}

TEST_F(Display, SingleRowShowsXWithoutPlusPaddedToTwenty)
{
    Keys("1 2 . 5");
    sDisplayLayout r;
    ComposeDisplay(*m_pCalc, r);
    // The blank in front takes the place of the plus sign, then come "12.5" and 15 blanks, 20
    // characters in all. The fixed length lets a short text cover a longer one drawn before it.
    EXPECT_EQ(TextAt(r, 59, 66), " 12.5               ");
    EXPECT_EQ(m_pCalc->m_szDisplay[0], ' ');   // the stored text lost its plus
    EXPECT_EQ(TextAt(r, 234, 40), "deg");
    EXPECT_EQ(TextAt(r, 50, 42), "LastOp:            ");
}

TEST_F(Display, PendingKeystrokesReplaceTheLastOperation)
{
    Keys("2 ENTER STO +");
    sDisplayLayout r;
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 42), "Keystrs: STO +     ");
}

TEST_F(Display, HiddenMarkersShowTheLastOperation)
{
    struct {
        const char* szKeys;
        const char* szShown;
    } aCases[] = {{"EWFUK", "LastOp: ENTER      "}, {"EWFDK", "LastOp: ENTER      "}, {"HWFUK", "LastOp: ENTER      "}};
    // Gives the calculator a last operation to show; the markers set below are internal states and
    // must not appear as pending keystrokes.
    Keys("ENTER");
    for (auto& c : aCases) {
        m_pCalc->SetKeystrokes(c.szKeys);
        sDisplayLayout r;
        ComposeDisplay(*m_pCalc, r);
        EXPECT_EQ(TextAt(r, 50, 42), c.szShown) << c.szKeys;
    }
    m_pCalc->SetKeystrokes("");
}

TEST_F(Display, FourRowsShowTheStackAndTheAngleMode)
{
    // The entries leave X = -3, Y = 2, Z = 1 and T = 0, and g EEX switches to radians. The rows
    // stand 12 apart with X lowest, at 78, and T at 42.
    Keys("1 ENTER 2 ENTER 3 CHS g EEX");
    Press(SW_STACK);
    sDisplayLayout r;
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 78), "X  -3.00               ");
    EXPECT_EQ(TextAt(r, 50, 66), "Y   2.00               ");
    EXPECT_EQ(TextAt(r, 50, 54), "Z   1.00               ");
    EXPECT_EQ(TextAt(r, 50, 42), "T   0.00               ");
    EXPECT_EQ(TextAt(r, 234, 40), "rad");
    EXPECT_EQ(TextAt(r, 194, 53), "LastOp:  ");
    EXPECT_EQ(TextAt(r, 194, 66), "RAD       ");
    Keys("STO");
    // The layout is reused, so ComposeDisplay has to start it afresh: TextAt takes the first match
    // and would find a stale text.
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 194, 53), "Keystrs: ");
    EXPECT_EQ(TextAt(r, 194, 66), "STO       ");
}

TEST_F(Display, ProgramModeShowsTheCurrentLine)
{
    Release(SW_PRGM);
    ASSERT_EQ(m_pCalc->m_bProgMode, 1u);
    sDisplayLayout r;
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 66), "00                  ");
    Keys("x<>y STO . 3");
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 66), "02 STO .3           ");
    Keys("GTO . 0 1");
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 66), "01 x<>y             ");
    Keys("RCL");
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(TextAt(r, 50, 42), "Keystrs: RCL       ");
}

TEST_F(Display, SingleStepOfAConversionAtTheOriginShowsXAgain)
{
    // ->R and ->P at (0, 0) change nothing; the line shown while SST was
    // held must still give way to X.
    for (const char* szKeys : {"f 9", "g 9"}) {
        SCOPED_TRACE(szKeys);
        Release(SW_PRGM);
        Keys("f CHS");
        Keys(szKeys);
        // Back to run mode, where SST executes the line instead of just moving to it.
        Press(SW_PRGM);
        Keys("SST");
        sDisplayLayout r;
        ComposeDisplay(*m_pCalc, r);
        EXPECT_EQ(TextAt(r, 59, 66), " 0.00               ");
        EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    }
}

TEST_F(Display, LineOutOfRangeInProgramModeIsReportedAndClamped)
{
    Release(SW_PRGM);
    // 99 is one past the last line, 98.
    m_pCalc->m_nCurLine = 99;
    // The answer is set up before ComposeDisplay, which reports the bad line through a message
    // box.
    m_Platform.AnswerMessageBox(IDOK);
    sDisplayLayout r;
    ComposeDisplay(*m_pCalc, r);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #128"});
    EXPECT_EQ(m_pCalc->m_nCurLine, 98u);
    EXPECT_EQ(TextAt(r, 50, 66), "98 R/S              ");
}

// --- pixels -----------------------------------------------------------

unsigned IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// Bounding box of the red pixels inside rc, empty when there are none.
QRect RedBox(const QImage& img, const QRect& rc)
{
    // A default QRect is empty, and uniting it with another gives just the other, so the first red
    // pixel becomes the box. right() and bottom() belong to the rectangle, hence the <= in the
    // loops.
    QRect box;
    for (int y = rc.top(); y <= rc.bottom(); y++)
        for (int x = rc.left(); x <= rc.right(); x++)
            if (IsRed(img.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
    return box;
}

QRect DisplayRect(int nOffset)
{
    // Layout positions become picture positions by subtracting the display offset from y; x is the
    // same in both.
    return QRect(DISPLAY_X, DISPLAY_Y - nOffset, DISPLAY_WIDTH, DISPLAY_HEIGHT);
}

TEST_F(Display, XRowIsRedOnBlackWhereTheLayoutPutsIt)
{
    Keys("8 8 8");
    QImage img = KeypadPicture();
    const int nOff = m_pCalc->m_nDisplayOffset;
    // The X row: from (59, 66) downwards; nothing red left of it on its rows.
    QRect row(DISPLAY_X, 66 - nOff, DISPLAY_WIDTH, DISPLAY_Y + DISPLAY_HEIGHT - 66);
    QRect box = RedBox(img, row);
    ASSERT_FALSE(box.isEmpty());
    // The searched row starts at DISPLAY_X, so red left of the text would pull the box below 59.
    EXPECT_GE(box.left(), 59);
    EXPECT_GE(box.top(), 66 - nOff);
    // Background of the text is black.
    EXPECT_EQ(qRed(img.pixel(box.right() + 2, box.top())) + qGreen(img.pixel(box.right() + 2, box.top())), 0);
}

TEST_F(Display, ShorterTextWipesTheLongerOne)
{
    Keys("1 2 3 4 5 6 7 8 9 0");
    const int nOff = m_pCalc->m_nDisplayOffset;
    QRect row(DISPLAY_X, 66 - nOff, DISPLAY_WIDTH, DISPLAY_Y + DISPLAY_HEIGHT - 66);
    QRect wide = RedBox(KeypadPicture(), row);
    Keys("CLX");
    QRect narrow = RedBox(KeypadPicture(), row);
    ASSERT_FALSE(wide.isEmpty());
    ASSERT_FALSE(narrow.isEmpty());
    // CLX leaves "0.00" where ten digits stood. If the padding did not cover the old digits, the
    // right edge would hardly move.
    EXPECT_LT(narrow.right(), wide.right() - 20);
}

TEST_F(Display, FourRowLayoutDrawsFourRows)
{
    Press(SW_STACK);
    QImage img = KeypadPicture();
    const int nOff = m_pCalc->m_nDisplayOffset;
    // Column range of the row names: X, Y, Z, T at 50..57.
    for (int y : {42, 54, 66, 78}) {
        // The box is 10 high and the rows are 12 apart, so a neighbouring row cannot stand in for
        // a missing one.
        QRect name(50, y - nOff, 8, 10);
        EXPECT_FALSE(RedBox(img, name).isEmpty()) << "row at " << y;
    }
    Release(SW_STACK);
}

TEST_F(Display, ClearDisplayBlanksTheWholeArea)
{
    Keys("5");
    m_pCalc->ClearDisplay();
    QApplication::processEvents();
    QImage img = KeypadPicture();
    EXPECT_TRUE(RedBox(img, DisplayRect(m_pCalc->m_nDisplayOffset)).isEmpty());
    // Drawing again without any key brings the text back, so the blanking did not lose what is to
    // be shown.
    m_pCalc->PaintDisplay();
    EXPECT_FALSE(RedBox(KeypadPicture(), DisplayRect(m_pCalc->m_nDisplayOffset)).isEmpty());
}

TEST_F(Display, RepaintOfTheKeypadRedrawsTheDisplay)
{
    Keys("4 2");
    // The test calls no display method itself: repainting the keypad has to bring the number
    // along, or the keypad's picture would cover it.
    m_pCalc->m_pKeypad->Invalidate();
    m_pCalc->m_pKeypad->Update();
    EXPECT_FALSE(RedBox(KeypadPicture(), DisplayRect(m_pCalc->m_nDisplayOffset)).isEmpty());
}

}  // namespace
