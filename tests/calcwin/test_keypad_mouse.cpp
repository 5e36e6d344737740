// The keypad under the mouse: key images, one press and one release per
// click even when the pointer slides off, and the switch drags with their
// exact firing points.
#include <vector>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include "calcwin/calc_window_fixture.h"
#include "calcwin/keytable.h"

namespace {

// Records what the keypad fires, beside the calculator's own listener.
struct sRecorder : public cCallbackObj {
    sRecorder() : cCallbackObj(0) {}
    // Holds copies of the records, so they stay readable after the callback has returned.
    std::vector<KeyRecord> aKeys;
    unsigned nPaints = 0;
    // The listener gets an untyped pointer. The cast relies on the key slot passing a KeyRecord,
    // so this method must be registered for that slot only.
    void OnKey(cCallbackObj*, void* p, std::uint32_t) { aKeys.push_back(*static_cast<KeyRecord*>(p)); }
    void OnPaint(cCallbackObj*, void*, std::uint32_t) { nPaints++; }
};

// Hooks a recorder onto the calculator's own keypad, so each test sees the raw records while the
// calculator still acts on the same mouse events.
class Keypad : public cCalcWindowTest {
protected:
    void SetUp() override
    {
        // Must run first, because it provides the window and the keypad that the next lines use.
        cCalcWindowTest::SetUp();
        m_pKeypad = m_pCalc->m_pKeypad;
        // If this fails, GoogleTest skips the test body but still calls TearDown, which therefore
        // checks the pointers again.
        ASSERT_NE(m_pKeypad, nullptr);
        m_pKeypad->Register(&m_KeyRec);
        m_pKeypad->Register(&m_PaintRec);
    }
    void TearDown() override
    {
        if (m_pCalc && m_pCalc->m_pKeypad) {
            // The two records are members of the fixture, so they have to leave the keypad's list
            // before the fixture object goes away.
            m_pKeypad->Unregister(&m_KeyRec);
            m_pKeypad->Unregister(&m_PaintRec);
        }
        cCalcWindowTest::TearDown();
    }
    // Knob top-left corner of switch i in keypad coordinates.
    void KnobAt(unsigned i, int& x, int& y)
    {
        const sRect* p = m_pKeypad->SwitchRectOf(i);
        // SwitchPosition is the knob's distance from the switch's left edge, 0 at the left end and
        // 12 at the right.
        x = p->left + m_pKeypad->SwitchPosition(i);
        y = p->top;
    }
    sRecorder m_Rec;
    // The first number selects what is listened to: 0 for keys here, 1 for painting below. Both
    // records report to the same m_Rec.
    cCallbackRec m_KeyRec{0, &m_Rec, &sRecorder::OnKey, 0};
    cCallbackRec m_PaintRec{1, &m_Rec, &sRecorder::OnPaint, 0};
    // Borrowed from the calculator window and not deleted here.
    cButtonArray* m_pKeypad = nullptr;
};

TEST_F(Keypad, KeysAndSwitchesAreDrawnWhereTheTableSays)
{
    ASSERT_EQ(m_pKeypad->KeyCount(), 30u);
    ASSERT_EQ(m_pKeypad->SwitchCount(), 2u);
    // The tables count y from a different origin than the keypad does, so this offset is taken off
    // each table y before it is used as a keypad coordinate.
    const int nOffset = m_pCalc->m_nDisplayOffset;
    // Taken once before any click, so the keys are seen released and the switches in their
    // starting positions, whatever the clicks below set off.
    const QImage picture = KeypadPicture();
    // Both sides of the comparison need the same pixel format, as QImage equality looks at more
    // than the visible colours.
    const QImage keys = QImage(":/bitmaps/1012.png").convertToFormat(QImage::Format_RGB32);
    const QImage switches = QImage(":/bitmaps/1013.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(keys.isNull());
    for (const sKeyDef& k : g_aKeyTable) {
        // The released image of the key sits at the table's place, and a
        // click there is that key.
        QImage shown = picture.copy(k.nX, k.nY - nOffset, k.nWidth, k.nHeight);
        EXPECT_EQ(shown, keys.copy(KeyImageOffset(k.nKey), 0, k.nWidth, k.nHeight)) << "key " << k.nKey;
        // Emptied for each key, so the count of two below stands for this click alone.
        m_Rec.aKeys.clear();
        MouseDown(k.nX + k.nWidth / 2, k.nY - nOffset + k.nHeight / 2);
        MouseUp(k.nX + k.nWidth / 2, k.nY - nOffset + k.nHeight / 2);
        ASSERT_EQ(m_Rec.aKeys.size(), 2u);
        EXPECT_EQ(m_Rec.aKeys[0].nKey, k.nKey);
    }
    const int anFrame[2] = {0, SWITCH_FRAMES - 1};   // OFF at the left, RUN at the right
    for (unsigned i = 0; i < 2; i++) {
        const sSwitchDef& s = g_aSwitchTable[i];
        QImage shown = picture.copy(s.nX, s.nY - nOffset, s.nWidth, s.nHeight);
        // The switch strip has one column per switch and one row per knob position. Switch 1
        // starts at the right, so its picture is in the last row.
        EXPECT_EQ(shown, switches.copy((int)i * s.nWidth, anFrame[i] * s.nHeight, s.nWidth, s.nHeight)) << "switch " << i;
    }
}

TEST_F(Keypad, ClickOnAKeyFiresPressThenRelease)
{
    int x, y;
    KeyCentre(K_7, x, y);
    MouseDown(x, y);
    ASSERT_EQ(m_Rec.aKeys.size(), 1u);
    EXPECT_EQ(m_Rec.aKeys[0].nKey, (unsigned)K_7);
    EXPECT_EQ(m_Rec.aKeys[0].nState, 1u);
    // Key numbers start at 1 but PressedKey gives an index from 0, which leaves -1 free to mean
    // that no key is down.
    EXPECT_EQ(m_pKeypad->PressedKey(), K_7 - 1);
    MouseUp(x, y);
    ASSERT_EQ(m_Rec.aKeys.size(), 2u);
    EXPECT_EQ(m_Rec.aKeys[1].nState, 0u);
    EXPECT_EQ(m_pKeypad->PressedKey(), -1);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 7);
}

TEST_F(Keypad, SlidingOffAKeyReleasesItOnce)
{
    int x, y;
    KeyCentre(K_5, x, y);
    const sRect* p = m_pKeypad->KeyRectOf(K_5);
    MouseDown(x, y);
    // Three pixels below the key is enough to end the press, although the button is still held.
    MouseMove(x, p->bottom + 3);   // off the key: the release comes here
    ASSERT_EQ(m_Rec.aKeys.size(), 2u);
    EXPECT_EQ(m_Rec.aKeys[1].nState, 0u);
    // One click gives one press and one release at most. Coming back with the button down must not
    // start a second pair, or the digit would be entered twice.
    MouseMove(x, y);               // back on the key: no new press
    MouseUp(x, y);
    EXPECT_EQ(m_Rec.aKeys.size(), 2u);
}

TEST_F(Keypad, PressedKeyShowsItsPressedImage)
{
    int x, y;
    KeyCentre(K_8, x, y);
    const sRect* p = m_pKeypad->KeyRectOf(K_8);
    QRect rc(p->left, p->top, p->right - p->left, p->bottom - p->top);
    // The same rectangle is copied before, during and after the press. Equal first and last
    // pictures show that the released image is fully restored.
    QImage before = KeypadPicture().copy(rc);
    MouseDown(x, y);
    QImage pressed = KeypadPicture().copy(rc);
    MouseUp(x, y);
    QImage after = KeypadPicture().copy(rc);
    EXPECT_NE(before, pressed);
    EXPECT_EQ(before, after);
}

TEST_F(Keypad, QuickSecondClickIsASecondPress)
{
    int x, y;
    KeyCentre(K_5, x, y);
    ClickKey(K_5);
    QPointF pt(x, y);
    QWidget* p = m_pKeypad->m_hWnd;
    // Qt delivers a quick second press as a double-click event in place of a normal press. A
    // keypad that ignored it would lose the digit and show 5, not 55.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pt, p->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // Delivered at once and not queued, so the event may live on the stack and its effect can be
    // checked straight away.
    QApplication::sendEvent(p, &dbl);
    MouseUp(x, y);
    EXPECT_EQ(m_Rec.aKeys.size(), 4u);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 55);
}

// The other button pressed and let go while the left one holds a key or a
// knob: neither the key nor the drag may end before the left button does.
TEST_F(Keypad, OtherButtonDoesNotEndAPressOrADrag)
{
    QWidget* pWnd = m_pKeypad->m_hWnd;
    auto RightClick = [pWnd](int x, int y) {
        QPointF pt(x, y);
        // The last button set lists what is down after the event: both buttons on the press, and
        // only the left one on the release below.
        QMouseEvent down(QEvent::MouseButtonPress, pt, pWnd->mapToGlobal(pt), Qt::RightButton,
                         Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(pWnd, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, pt, pWnd->mapToGlobal(pt), Qt::RightButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(pWnd, &up);
    };
    int x, y;
    // SST suits this test because it acts on the release: while "SST " is pending, the key has not
    // been let go.
    KeyCentre(K_SST, x, y);
    MouseDown(x, y);
    RightClick(x, y);
    ASSERT_EQ(m_Rec.aKeys.size(), 1u);
    EXPECT_EQ(m_pKeypad->PressedKey(), K_SST - 1);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "SST ");
    MouseUp(x, y);
    ASSERT_EQ(m_Rec.aKeys.size(), 2u);
    EXPECT_EQ(m_Rec.aKeys[1].nState, 0u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");

    int kx, ky;
    KnobAt(0, kx, ky);
    MouseDown(kx + 2, ky + 4);
    RightClick(kx + 2, ky + 4);
    EXPECT_EQ(m_pKeypad->DraggedSwitch(), 0);
    // The knob still follows the pointer after the right click. Moving 12 pixels takes it across
    // the whole track.
    MouseMove(kx + 2 + 12, ky + 4);
    // Two records come from the SST key above, and the third is the switch.
    ASSERT_EQ(m_Rec.aKeys.size(), 3u);
    EXPECT_EQ(m_Rec.aKeys[2].nKey, (unsigned)SW_STACK);
    MouseUp(kx + 2 + 12, ky + 4);
    EXPECT_EQ(m_pKeypad->DraggedSwitch(), -1);
}

TEST_F(Keypad, ClickOnTheTrackMovesTheKnobToThatSide)
{
    const QImage strip(":/bitmaps/1013.png");
    ASSERT_FALSE(strip.isNull());
    struct {
        unsigned nSwitch;
        // The knob covers the other end at that moment, so 33 hits bare track on the right and 3
        // on the left.
        int nClickX;       // from the switch's left edge, on the bare track
        unsigned nState;
        int nStored;
    } aCases[] = {{0, 33, 1, 12}, {0, 3, 0, 0}, {1, 3, 0, 0}, {1, 33, 1, 12}};
    // The order of the cases matters, as each starts where the last one left the knob. The stack
    // switch goes right and back left, then the program switch goes left and back right.
    for (auto& c : aCases) {
        m_Rec.aKeys.clear();
        const sRect* p = m_pKeypad->SwitchRectOf(c.nSwitch);
        MouseDown(p->left + c.nClickX, p->top + 5);
        MouseUp(p->left + c.nClickX, p->top + 5);
        ASSERT_EQ(m_Rec.aKeys.size(), 1u) << c.nSwitch << " at " << c.nClickX;
        // The switches are numbered on from the keys: 31 for the stack switch and 32 for the
        // program switch.
        EXPECT_EQ(m_Rec.aKeys[0].nKey, KEY_COUNT + c.nSwitch + 1);
        EXPECT_EQ(m_Rec.aKeys[0].nState, c.nState);
        EXPECT_EQ(m_pKeypad->SwitchPosition(c.nSwitch), c.nStored);
        EXPECT_EQ(m_pKeypad->DraggedSwitch(), -1);
        // The knob is drawn at its new end: the switch shows that end's frame.
        const int w = p->right - p->left, h = p->bottom - p->top;
        // Position 12 belongs to the last frame of the strip and position 0 to the first.
        const int nFrame = c.nStored ? SWITCH_FRAMES - 1 : 0;
        QImage frame = strip.copy(c.nSwitch * w, nFrame * h, w, h).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(KeypadPicture().copy(p->left, p->top, w, h), frame) << c.nSwitch;
    }
    // The calculator followed: stack shown, program mode entered and left.
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
    // The last case moved the switch back to the right, which is RUN.
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
    // A click on the knob itself starts a drag and fires nothing.
    m_Rec.aKeys.clear();
    int kx, ky;
    KnobAt(1, kx, ky);
    // The last case left this knob at the right end, so five pixels from its left edge is on the
    // knob and not on the track.
    MouseDown(kx + 5, ky + 4);
    MouseUp(kx + 5, ky + 4);
    EXPECT_TRUE(m_Rec.aKeys.empty());
}

struct sDragCase {
    const char* szName;
    unsigned nSwitch;
    // Like nFires, this is the distance of the knob's left edge from the switch's left edge, not a
    // pointer position.
    int nFirstQuiet;    // offset reached without firing
    int nFires;         // offset at which the record fires
    unsigned nState;    // its state
    int nStored;        // stored position afterwards
};

class SwitchDrag : public Keypad, public ::testing::WithParamInterface<sDragCase> {};

// Walks the knob to the last silent offset and then one pixel further, which pins down the exact
// firing point.
TEST_P(SwitchDrag, FiresOnceAtTheMiddle)
{
    const sDragCase& c = GetParam();
    int kx, ky;
    KnobAt(c.nSwitch, kx, ky);
    const sRect* p = m_pKeypad->SwitchRectOf(c.nSwitch);
    // Added to each pointer position so that the knob's edge, not the pointer, lands on the
    // offset: for offset 6 the pointer goes to 11 pixels from the switch's left edge.
    const int nGrab = 5;   // pointer inside the knob, 5 pixels from its left
    MouseDown(kx + nGrab, ky + 4);
    MouseMove(p->left + c.nFirstQuiet + nGrab, ky + 4);
    EXPECT_TRUE(m_Rec.aKeys.empty()) << "offset " << c.nFirstQuiet;
    MouseMove(p->left + c.nFires + nGrab, ky + 4);
    ASSERT_EQ(m_Rec.aKeys.size(), 1u) << "offset " << c.nFires;
    EXPECT_EQ(m_Rec.aKeys[0].nKey, 31u + c.nSwitch);
    EXPECT_EQ(m_Rec.aKeys[0].nState, c.nState);
    // The stored position is already the end of the track, 0 or 12, although the pointer has only
    // just passed the middle.
    EXPECT_EQ(m_pKeypad->SwitchPosition(c.nSwitch), c.nStored);
    MouseUp(p->left + c.nFires + nGrab, ky + 4);
    // Letting go must not fire a second record for the same move.
    EXPECT_EQ(m_Rec.aKeys.size(), 1u);
}

// The firing point lies between 6 and 7 for both directions: moving right, 6 is still quiet and 7
// fires, while moving left, 7 is quiet and 6 fires.
const sDragCase g_aDrags[] = {
    {"StackSwitchRightPassingSix", 0, 6, 7, 1, 12},
    {"ProgramSwitchLeftAtSix", 1, 7, 6, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Calc, SwitchDrag, ::testing::ValuesIn(g_aDrags),
                         [](const ::testing::TestParamInfo<sDragCase>& i) { return std::string(i.param.szName); });

TEST_F(Keypad, DraggingTheProgramSwitchEntersProgramMode)
{
    int kx, ky;
    KnobAt(1, kx, ky);
    MouseDown(kx + 2, ky + 4);
    // Left is PRGM for this switch. The knob starts at 12, so 12 pixels bring it to 0.
    MouseMove(kx + 2 - 12, ky + 4);
    MouseUp(kx + 2 - 12, ky + 4);
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
    // The knob is now at the other end, so its place has to be read again before the second drag
    // can grab it.
    KnobAt(1, kx, ky);
    MouseDown(kx + 2, ky + 4);
    MouseMove(kx + 2 + 12, ky + 4);
    MouseUp(kx + 2 + 12, ky + 4);
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
}

TEST_F(Keypad, KnobWidthIsKeptBelowTheSwitchWidth)
{
    cButtonArray pad;
    pad.AddSwitch(0, 0, 36, 14, 40, 0);
    // A knob as wide as the switch could not move, so a width of 40 in a 36 pixel switch is cut to
    // 36 - 1 = 35.
    EXPECT_EQ(pad.SwitchKnobWidth(0), 35);
    // A 24 pixel knob in a 36 pixel switch can move by 36 - 24 = 12, so a start position of 13
    // does not fit and 0 is taken.
    pad.AddSwitch(0, 20, 36, 14, 24, 13);   // past the right end: starts at 0
    EXPECT_EQ(pad.SwitchPosition(1), 0);
}

TEST_F(Keypad, RepaintOfTheDisplayAreaCallsThePaintSlotOnce)
{
    // Paints still waiting from the window's creation are handled first, so they do not add to the
    // count below.
    QApplication::processEvents();
    m_Rec.nPaints = 0;
    m_pKeypad->Invalidate(sRect{50, 50, 60, 60});
    // The count is read with no event loop in between, so this call has to carry out the repaint
    // before it returns.
    m_pKeypad->Update();
    EXPECT_EQ(m_Rec.nPaints, 1u);
    m_Rec.nPaints = 0;
    m_pKeypad->Invalidate(sRect{40, 400, 60, 420});   // far from the display
    m_pKeypad->Update();
    // A repaint that does not touch the display area must not reach the paint listener at all.
    EXPECT_EQ(m_Rec.nPaints, 0u);
}

TEST_F(Keypad, SecondImageBitmapIsRefused)
{
    // The keypad already carries its images from the window's creation, and a further call answers
    // 0.
    EXPECT_EQ(m_pKeypad->SetKeyBitmap(1012), 0u);
    EXPECT_EQ(m_pKeypad->SetSwitchBitmap(1013, 14), 0u);
}

}  // namespace

namespace {

using KeypadTips = cCalcWindowTest;

TEST_F(KeypadTips, KeysTellTheirFunctionsAndKeyboardCharacter)
{
    cButtonArray* pPad = m_pCalc->m_pKeypad;
    char sz[256];
    struct {
        unsigned nKey;
        const char* szTip;
        // 0 skips the typing check for keys such as 7 and ENTER, which leave no prefix to compare.
        char cTyped;   // typing it acts as the key: checked through the pending prefix or last op
        const char* szKeystrokes;
    } aCases[] = {
        {K_STO, "STO: store x in a register (STO n)\nf LR: linear regression\n"
                "g DSZ: decrement i, skip the next line at zero\nkeyboard: s", 's', "STO "},
        {K_F, "f: gold prefix: the function printed above a key\nkeyboard: f", 'f', "f "},
        {K_RCL, "RCL: recall a register (RCL n)\nf CLEAR G: clear the graph\n"
                "g ISZ: increment i, skip the next line at zero\nkeyboard: r", 'r', "RCL "},
        {K_G, "g: blue prefix: the function printed below a key\nkeyboard: g", 'g', "g "},
        {K_ENTER, "ENTER: copy x into y, lifting the stack\nf PREFIX: cancel a prefix\nkeyboard: Enter", 0, ""},
        {K_7, "7: digit 7\nf ln: natural logarithm\ng ex: e to the power x\nkeyboard: 7", 0, ""},
        {K_GSB, "GSB: go to subroutine (GSB n)\nf SCI: scientific display (SCI n)\n"
                "g RTN: return from subroutine\nkeyboard: b", 'b', "GSB "},
        {K_GTO, "GTO: go to label (GTO n), or to a line (GTO . nn)\nf ENG: engineering display (ENG n)\n"
                "g LBL: label (LBL n)\nkeyboard: j", 'j', "GTO "},
    };
    for (auto& c : aCases) {
        int x, y;
        KeyCentre(c.nKey, x, y);
        ASSERT_EQ(pPad->ToolTipAt(x, y, sz, sizeof sz), 1u);
        EXPECT_STREQ(sz, c.szTip);
        if (!c.cTyped) continue;
        // Only the character is given here, without a Qt key code, so the text alone has to find
        // the key.
        TypeKey(0, std::string(1, c.cTyped).c_str());
        EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szKeystrokes);
        // Enter clears the prefix just typed. Without it the f of one case would still be pending
        // and shift the r of the next.
        TypeKey(Qt::Key_Return, "\r");
    }
    const sRect* p = pPad->SwitchRectOf(1);
    ASSERT_EQ(pPad->ToolTipAt(p->left + 2, p->top + 2, sz, sizeof sz), 1u);
    EXPECT_STREQ(sz, "PRGM/RUN switch: PRGM keys a program in, RUN runs it\nkeyboard: m");
    EXPECT_EQ(pPad->ToolTipAt(2, 2, sz, sizeof sz), 0u);   // the bezel
    // Sum+ acts at once: a is the key, in either case.
    int x, y;
    KeyCentre(K_SUM, x, y);
    ASSERT_EQ(pPad->ToolTipAt(x, y, sz, sizeof sz), 1u);
    // A search backwards from position 0 can match only at the start, so this tests how the tip
    // begins without fixing its whole text.
    EXPECT_EQ(std::string(sz).rfind("\u03a3+: add x and y to the statistics", 0), 0u) << sz;
    // The compared ending is 12 characters long: the line break, "keyboard:", a blank and the
    // letter.
    EXPECT_EQ(std::string(sz).substr(std::strlen(sz) - 12), "\nkeyboard: a") << sz;
    TypeKey(0, "7");
    // The tip names the small letter, so the capital shows that case does not matter. Unlike the
    // prefixes above, this key acts at once and adds the 7 to the sum of x.
    TypeKey(0, "A");
    EXPECT_STREQ(m_pCalc->m_szLastOp, "Sum+");
    EXPECT_EQ(m_pCalc->m_adReg[STAT_SUMX], 7);
}

}  // namespace
