/*
 * Drives a live calculator window in-process for the tests and gives each test a fresh one. Keys
 * reach it by three routes: key records handed straight to the window, mouse events sent to the
 * keypad widget, and Qt key events sent to the main window. The first two name a key by its code,
 * and the mouse route turns that code into a point through the keypad's own rectangles. Input is
 * delivered synchronously, so its handlers have run when a helper returns.
 */
#include "calcwin/calc_window_fixture.h"

#include <map>
#include <sstream>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include "wintk/application.h"
#include "wintk/pointerlist.h"

void cCalcWindowTest::SetUp()
{
    ResetQuit();
    m_pCalc = new cVantel;
    ASSERT_EQ(m_pCalc->Create(), 1u);
    // Events queued by the creation run first, so that the calls they cause are cleared too and
    // the test starts with an empty record.
    QApplication::processEvents();
    m_Platform.ClearCalls();
}

void cCalcWindowTest::TearDown()
{
    // gtest runs TearDown even after a fatal failure in SetUp, so a window whose Create failed is
    // also destroyed here.
    if (m_pCalc) {
        m_pCalc->m_bModified = 0;
        m_pCalc->Destroy();
        delete m_pCalc;
        m_pCalc = nullptr;
    }
    QApplication::processEvents();
    ResetQuit();
}

// Through the window's key path, as the keypad and the keyboard deliver them.
void cCalcWindowTest::Press(unsigned nKey)
{
    KeyRecord rec{nKey, 1};
    m_pCalc->UserKey(&rec);
}

void cCalcWindowTest::Release(unsigned nKey)
{
    KeyRecord rec{nKey, 0};
    m_pCalc->UserKey(&rec);
}

void cCalcWindowTest::Tap(unsigned nKey)
{
    Press(nKey);
    Release(nKey);
}

unsigned cCalcWindowTest::KeyOf(const std::string& s)
{
    static const std::map<std::string, unsigned> aKeys = {
        {"SST", K_SST}, {"GSB", K_GSB}, {"GTO", K_GTO}, {"f", K_F}, {"g", K_G}, {"x<>y", K_XY},
        {"Rdn", K_RDN}, {"STO", K_STO}, {"RCL", K_RCL}, {"Sum+", K_SUM}, {"ENTER", K_ENTER},
        {"CHS", K_CHS}, {"EEX", K_EEX}, {"CLX", K_CLX}, {"-", K_MINUS}, {"7", K_7}, {"8", K_8},
        {"9", K_9}, {"+", K_PLUS}, {"4", K_4}, {"5", K_5}, {"6", K_6}, {"*", K_TIMES}, {"1", K_1},
        {"2", K_2}, {"3", K_3}, {"/", K_DIV}, {"0", K_0}, {".", K_POINT}, {"R/S", K_RS},
    };
    auto it = aKeys.find(s);
    // ASSERT_TRUE cannot be used in a function that returns a value, so an unknown name marks the
    // test failed and yields 0.
    EXPECT_TRUE(it != aKeys.end()) << "no key " << s;
    return it == aKeys.end() ? 0 : it->second;
}

// Names are separated by white space: "2 ENTER 3 +" makes four taps, each released before the next
// is pressed.
void cCalcWindowTest::Keys(const char* szSequence)
{
    std::istringstream in(szSequence);
    std::string s;
    while (in >> s) Tap(KeyOf(s));
}

// As in Qt, b is the button that changed and held the state after the event: a move has no b, a
// release nothing held.
static void SendMouse(QWidget* p, QEvent::Type t, int x, int y, Qt::MouseButton b, Qt::MouseButtons held)
{
    QPointF pt(x, y);
    QMouseEvent ev(t, pt, p->mapToGlobal(pt), b, held, Qt::NoModifier);
    QApplication::sendEvent(p, &ev);
}

void cCalcWindowTest::MouseDown(int x, int y)
{
    SendMouse(m_pCalc->m_pKeypad->m_hWnd, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void cCalcWindowTest::MouseMove(int x, int y)
{
    SendMouse(m_pCalc->m_pKeypad->m_hWnd, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}

void cCalcWindowTest::MouseUp(int x, int y)
{
    SendMouse(m_pCalc->m_pKeypad->m_hWnd, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void cCalcWindowTest::KeyCentre(unsigned nKey, int& x, int& y) const
{
    // These values remain if the key has no rectangle, since ASSERT_NE leaves only this function.
    x = y = -1;
    // Keys first, then switches, in the keypad's own lists.
    const sRect* pRc = m_pCalc->m_pKeypad->KeyRectOf(nKey);
    ASSERT_NE(pRc, nullptr);
    // Picture units to the widget's pixels of a zoomed keypad.
    const double dZoom = m_pCalc->m_pKeypad->Zoom();
    // With left 10, right 30 and a zoom of 1.5, the middle 20 becomes pixel 30.
    x = (int)((pRc->left + pRc->right) / 2 * dZoom);
    y = (int)((pRc->top + pRc->bottom) / 2 * dZoom);
}

void cCalcWindowTest::ClickKey(unsigned nKey)
{
    int x, y;
    KeyCentre(nKey, x, y);
    MouseDown(x, y);
    MouseUp(x, y);
}

void cCalcWindowTest::TypeKey(int nQtKey, const char* szText, unsigned nModifiers)
{
    QWidget* p = m_pCalc->m_hWnd;
    Qt::KeyboardModifiers m = Qt::KeyboardModifiers(nModifiers);
    QKeyEvent press(QEvent::KeyPress, nQtKey, m, QString::fromUtf8(szText));
    QApplication::sendEvent(p, &press);
    QKeyEvent release(QEvent::KeyRelease, nQtKey, m, QString::fromUtf8(szText));
    QApplication::sendEvent(p, &release);
}

QImage cCalcWindowTest::KeypadPicture() const
{
    QWidget* p = m_pCalc->m_pKeypad->m_hWnd;
    // One fixed pixel format lets pictures be compared whatever format the grab had.
    return p->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
