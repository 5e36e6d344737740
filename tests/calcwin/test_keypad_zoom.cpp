// The keypad at every scale: what is drawn is the artwork drawn for those
// very pixels, never the 1x picture resampled; the keypad zooms with the
// window and clicks land on the zoomed keys.
#include <cmath>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "calcwin/keypad_art.h"
#include "calcwin/keytable.h"
#include "wintk/bitmap.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"
#include "wintk/toolbar.h"

namespace {

using KeypadZoom = cCalcWindowTest;

// Key SST with its legends (FIX above, BST below), in picture units.
const QRect g_rcSst(33, 136, 47, 64);

QRect DeviceRectOf(const QRect& rc, double dScale)
{
    return keypad_art::DeviceRect(rc.x(), rc.y(), rc.width(), rc.height(), dScale);
}

QImage Rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// Pixels that differ between two pictures of one size (all when the sizes differ).
int Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The keypad laid out at dZoom in a window of just that size.
void ZoomTo(cVantel* pCalc, double dZoom)
{
    const int nBars = pCalc->m_pToolBar->m_hWnd->height() + pCalc->m_pStatusBar->m_hWnd->height();
    pCalc->m_hWnd->window()->setMinimumSize(0, 0);
    pCalc->SetClientSize((int)std::floor((double)KEYPAD_WIDTH * dZoom + 1e-6), (int)std::floor((double)KEYPAD_HEIGHT * dZoom + 1e-6) + nBars);
    // The frame lays out its client on a posted request.
    for (int i = 0; i < 3; i++) QApplication::processEvents();
    ASSERT_DOUBLE_EQ(pCalc->m_pKeypad->Zoom(), dZoom);
}

TEST_F(KeypadZoom, KeyWithItsLegendsIsTheArtDrawnAtThatScaleNotTheOnePictureResampled)
{
    const QImage one = Rgb(ArtworkImage(1011));
    ASSERT_FALSE(one.isNull());
    for (double dScale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(dScale);
        ZoomTo(m_pCalc, dScale);
        ASSERT_DOUBLE_EQ(m_pCalc->m_pKeypad->Zoom(), dScale);
        const QRect rc = DeviceRectOf(g_rcSst, dScale);
        const QImage shown = KeypadPicture().copy(rc);
        const QImage art = Rgb(keypad_art::RenderFace(dScale, 1)).copy(rc);
        EXPECT_EQ(Differing(shown, art), 0);
        if (dScale == 1.0) {
            // At 1 the stored picture is those pixels.
            EXPECT_EQ(Differing(shown, one.copy(rc)), 0);
            continue;
        }
        const QSize sz((int)std::ceil((double)KEYPAD_WIDTH * dScale), (int)std::ceil((double)KEYPAD_HEIGHT * dScale));
        for (Qt::TransformationMode m : {Qt::FastTransformation, Qt::SmoothTransformation}) {
            const QImage resampled = one.scaled(sz, Qt::IgnoreAspectRatio, m).copy(rc);
            EXPECT_GT(Differing(shown, resampled), rc.width() * rc.height() / 10);
        }
    }
}

TEST_F(KeypadZoom, PressedKeyAndMovedSwitchAreDrawnForTheZoomedPixels)
{
    const double dScale = 1.5;
    ZoomTo(m_pCalc, dScale);
    if (HasFatalFailure()) return;
    // A digit: SST would single-step and fit the window to its listings.
    const sKeyDef* pKey = FindKeyDef(K_7);
    const QRect rcKey = keypad_art::DeviceRect(pKey->nX, pKey->nY, pKey->nWidth, pKey->nHeight, dScale);
    int x, y;
    KeyCentre(K_7, x, y);
    MouseDown(x, y);
    const QImage bare = keypad_art::RenderFace(dScale, 0);

    EXPECT_EQ(Differing(KeypadPicture().copy(rcKey), Rgb(keypad_art::RenderPressedFace(dScale, bare)).copy(rcKey)), 0);
    MouseUp(x, y);
    EXPECT_EQ(Differing(KeypadPicture().copy(rcKey), Rgb(keypad_art::RenderFace(dScale, 1)).copy(rcKey)), 0);
    // The stack switch clicked over to ON shows its last frame.
    const sSwitchDef& sw = g_aSwitchTable[0];
    const QRect rcSw = keypad_art::DeviceRect(sw.nX, sw.nY, sw.nWidth, sw.nHeight, dScale);
    MouseDown((int)((sw.nX + sw.nWidth - 2) * dScale), (int)((sw.nY + sw.nHeight / 2) * dScale));
    MouseUp((int)((sw.nX + sw.nWidth - 2) * dScale), (int)((sw.nY + sw.nHeight / 2) * dScale));
    EXPECT_EQ(m_pCalc->m_pKeypad->SwitchPosition(0), sw.nWidth - sw.nKnobWidth);
    const QImage frame = Rgb(keypad_art::RenderSwitchFrame(dScale, bare, sw, SWITCH_FRAMES - 1));
    EXPECT_EQ(Differing(KeypadPicture().copy(rcSw), frame), 0);
}

TEST_F(KeypadZoom, WindowTwiceAsLargeZoomsTheKeypadAndClicksLandOnTheZoomedKeys)
{
    const int w = m_pCalc->ClientWidth(), h = m_pCalc->ClientHeight();
    m_pCalc->SetClientSize(2 * w, 2 * h);
    QApplication::processEvents();
    const double dZoom = m_pCalc->m_pKeypad->Zoom();
    EXPECT_DOUBLE_EQ(dZoom, 2.0);   // the width decides; the bars keep their height
    EXPECT_EQ(m_pCalc->m_pKeypad->m_hWnd->width(), 2 * KEYPAD_WIDTH);
    const QRect rc = DeviceRectOf(g_rcSst, dZoom);
    EXPECT_EQ(Differing(KeypadPicture().copy(rc), Rgb(keypad_art::RenderFace(dZoom, 1)).copy(rc)), 0);
    Keys("CLX");
    for (unsigned nKey : {K_7, K_ENTER, K_3, K_TIMES}) ClickKey(nKey);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 21);
    // The display is drawn at the zoom too: its red text reaches past the
    // unzoomed display's right half.
    const QImage img = KeypadPicture();
    int xRightmostRed = -1;
    for (int y = DISPLAY_Y * 2; y < (DISPLAY_Y + DISPLAY_HEIGHT) * 2; y++)
        for (int x = DISPLAY_X * 2; x < (DISPLAY_X + DISPLAY_WIDTH) * 2; x++)
            if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 60) xRightmostRed = std::max(xRightmostRed, x);
    EXPECT_GT(xRightmostRed, DISPLAY_X + DISPLAY_WIDTH);
}

struct sZoomCase {
    unsigned nCommand;
    double dZoom;
    const char* szLine;
};

class ZoomMenu : public cCalcWindowTest, public ::testing::WithParamInterface<sZoomCase> {};

TEST_P(ZoomMenu, SetsTheKeypadAndTheWindowAndIsKept)
{
    const sZoomCase& c = GetParam();
    m_pCalc->OnCommand(c.nCommand, 0);
    QApplication::processEvents();
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(c.nCommand), 1u);
    for (unsigned nId : {CMD_ZOOM_100, CMD_ZOOM_125, CMD_ZOOM_150, CMD_ZOOM_200, CMD_ZOOM_FIT})
        if (nId != c.nCommand) {
            EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(nId), 0u) << nId;
        }
    // The choice, or as much of it as the screen's free area holds.
    const double dZoom = m_pCalc->m_pKeypad->Zoom();
    QWidget* pFrame = m_pCalc->m_hWnd->window();
    const int nRoom = cVantel::AvailableScreenHeight();
    EXPECT_LE(pFrame->frameGeometry().height(), nRoom);
    EXPECT_LE(dZoom, c.dZoom);
    if (dZoom < c.dZoom) {
        const int nChrome = pFrame->frameGeometry().height() - m_pCalc->m_pKeypad->m_hWnd->height();
        EXPECT_GT((double)KEYPAD_HEIGHT * (dZoom + 0.02) + nChrome, nRoom) << "zoomed down further than the screen needs";
    } else {
        EXPECT_DOUBLE_EQ(dZoom, c.dZoom);
    }
    EXPECT_EQ(m_pCalc->m_pKeypad->m_hWnd->width(), (int)std::floor((double)KEYPAD_WIDTH * dZoom + 1e-6));
    EXPECT_EQ(m_pCalc->ClientWidth(), m_pCalc->m_pKeypad->m_hWnd->width());
    // The next window starts with the choice.
    cVantel other;
    other.ParseZoomSetting("keep-memory 1\n" + m_pCalc->ZoomSettingLine());
    EXPECT_EQ(other.m_nZoomChoice, m_pCalc->m_nZoomChoice);
    EXPECT_EQ(m_pCalc->ZoomSettingLine(), c.szLine);
}

INSTANTIATE_TEST_SUITE_P(Calc, ZoomMenu,
                         ::testing::Values(sZoomCase{CMD_ZOOM_125, 1.25, "zoom 125\n"},
                                           sZoomCase{CMD_ZOOM_150, 1.5, "zoom 150\n"},
                                           sZoomCase{CMD_ZOOM_200, 2.0, "zoom 200\n"},
                                           sZoomCase{CMD_ZOOM_100, 1.0, "zoom 100\n"},
                                           sZoomCase{CMD_ZOOM_FIT, 1.0, "zoom fit 100\n"}));

TEST(ZoomSetting, ReadsWhatWasWrittenAndIgnoresWhatIsNot)
{
    const struct { const char* sz; unsigned nChoice; double dFit; } aCases[] = {
        {"keep-memory 1\nzoom 150\n", 150, 1.0},
        {"keep-memory 0\nzoom fit 137\n", 0, 1.37},
        {"keep-memory 1\n", 100, 1.0},             // older files: no zoom line
        {"keep-memory 1\nzoom 130\n", 100, 1.0},   // not a choice
        {"keep-memory 1\nzoom fit 900\n", 0, 1.0}, // fit, but no sane zoom
        {"keep-memory 1\nxzoom 200\n", 100, 1.0},  // not at a line start
    };
    for (const auto& c : aCases) {
        cVantel calc;
        calc.ParseZoomSetting(c.sz);
        EXPECT_EQ(calc.m_nZoomChoice, c.nChoice) << c.sz;
        EXPECT_DOUBLE_EQ(calc.m_dKeypadZoom, c.dFit) << c.sz;
    }
}

}  // namespace

namespace {

using KeypadFocus = cCalcWindowTest;

// Tab into the keypad, arrows between the items, Space or Enter presses;
// the letters keep their keys meanwhile.
TEST_F(KeypadFocus, TabArrowsAndSpaceReachAndPressTheKeys)
{
    QWidget* pFrame = m_pCalc->m_hWnd->window();
    pFrame->activateWindow();
    QApplication::setActiveWindow(pFrame);
    m_pCalc->SetFocus();
    QApplication::processEvents();
    QWidget* pPad = m_pCalc->m_pKeypad->m_hWnd;
    auto Send = [&](int nKey, const char* szText = "") {
        QWidget* p = QApplication::focusWidget() ? QApplication::focusWidget() : m_pCalc->m_hWnd;
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString::fromUtf8(szText));
        QApplication::sendEvent(p, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString::fromUtf8(szText));
        QApplication::sendEvent(p, &release);
    };
    Send(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pPad);
    EXPECT_EQ(m_pCalc->m_pKeypad->FocusItem(), (int)K_SST - 1);
    // Items by key number; the switches follow the keys.
    struct { int nKey; unsigned nItemKey; } aMoves[] = {
        {Qt::Key_Down, K_XY}, {Qt::Key_Right, K_RDN}, {Qt::Key_Up, K_GSB}, {Qt::Key_Up, SW_STACK},
        {Qt::Key_Right, SW_PRGM}, {Qt::Key_Down, K_F}, {Qt::Key_Down, K_RCL}, {Qt::Key_Left, K_STO},
        {Qt::Key_Down, K_CHS},
        {Qt::Key_Down, K_8}, {Qt::Key_Right, K_9},
        {Qt::Key_Right, K_9},   // the row's end
    };
    for (const auto& m : aMoves) {
        Send(m.nKey);
        EXPECT_EQ(m_pCalc->m_pKeypad->FocusItem(), (int)m.nItemKey - 1) << m.nItemKey;
    }
    // The focus ring is drawn around the focused key.
    const QImage img = KeypadPicture();
    const sKeyDef* p9 = FindKeyDef(K_9);
    EXPECT_EQ(img.pixel(p9->nX - 3, p9->nY + 10), qRgb(0xFF, 0xD8, 0x40));
    Send(Qt::Key_Space, " ");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 9);
    Send(Qt::Key_Return, "\r");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 99);
    // A letter still acts as its own key: c is CLX.
    Send(Qt::Key_C, "c");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 0);
    // Out of the keypad, Space and Enter are R/S and ENTER again.
    m_pCalc->SetFocus();
    QApplication::processEvents();
    EXPECT_NE(KeypadPicture().pixel(p9->nX - 3, p9->nY + 10), qRgb(0xFF, 0xD8, 0x40));
    Send(Qt::Key_Space, " ");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 0);   // R/S ran the empty program; no 9 keyed
}

}  // namespace
