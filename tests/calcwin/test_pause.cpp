// PAUSE: the value is on the screen for the whole wait, from a program and
// from the keypad. The stand-in's sleep records what the screen showed when
// the wait began; it is compared with the X row as painted for that value.
#include <cstdio>
#include <QApplication>
#include "calcwin/calc_window_fixture.h"
#include "calcwin/keytable.h"
#include "wintk/application.h"

namespace {

class Pause : public cCalcWindowTest {
protected:
    QRect XRow() const
    {
        const int nOff = m_pCalc->m_nDisplayOffset;
        return QRect(DISPLAY_X, 60 - nOff, DISPLAY_WIDTH, DISPLAY_Y + DISPLAY_HEIGHT - 60);
    }
    QImage XRowAtSleep(std::size_t n) const
    {
        return m_Platform.ShownAtSleep(n, m_pCalc->m_pKeypad->m_hWnd).copy(XRow());
    }
    // The X row on the screen once the display shows szX.
    QImage XRowShowing(const char* szX)
    {
        std::snprintf(m_pCalc->m_szDisplay, sizeof m_pCalc->m_szDisplay, "%s", szX);
        m_pCalc->PaintDisplay();
        QApplication::processEvents();
        return cScriptedPlatform::OnScreen(m_pCalc->m_pKeypad->m_hWnd).copy(XRow());
    }
};

TEST_F(Pause, ProgramPausesShowTheirOwnValues)
{
    Release(SW_PRGM);
    Keys("7 f R/S 8 f R/S");
    Press(SW_PRGM);
    Keys("GTO . 0 0");
    m_Platform.ClearCalls();
    Keys("R/S");
    ASSERT_EQ(m_Platform.Calls("Sleep").size(), 2u);
    for (const sPlatformCall& c : m_Platform.Calls("Sleep")) EXPECT_EQ(c.nType, 1000u);
    QImage aShown[2] = {XRowAtSleep(0), XRowAtSleep(1)};
    ASSERT_FALSE(aShown[0].isNull());
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 8);
    EXPECT_EQ(aShown[0], XRowShowing("+7.00"));
    EXPECT_EQ(aShown[1], XRowShowing("+8.00"));
    EXPECT_NE(aShown[0], aShown[1]);
}

TEST_F(Pause, KeyedPauseShowsXFormattedWhileEntryWasOpen)
{
    Keys("5");
    Press(K_F);
    Release(K_F);
    m_Platform.ClearCalls();
    Press(K_RS);
    ASSERT_EQ(m_Platform.Calls("Sleep").size(), 1u);
    Release(K_RS);
    QImage shown = XRowAtSleep(0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, XRowShowing("+5.00"));
    EXPECT_NE(shown, XRowShowing("+5."));
    // The entry ended with the pause: the next digit starts a new number.
    Keys("3");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 3);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 5);
    // After ENTER the pause turns the stack lift back on: 6 goes above X.
    Keys("ENTER f R/S 6");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 6);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 3);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dZ, 3);
}

}  // namespace
