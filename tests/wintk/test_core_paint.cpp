// Repaint requests and the persistent backing image.
#include <gtest/gtest.h>
#include <vector>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include "wintk/basewindow.h"
#include "wintk/brush.h"
#include "wintk/dc.h"

namespace {

// Notes the rectangle of each repaint and fills the client area with a colour the test can change
// between repaints, so a pixel's colour tells which repaint last reached it.
class cPainted : public cBaseWindow {
public:
    std::vector<sRect> m_aUpdates;
    tColorRef m_crFill = MakeRGB(0, 0, 255);
    void OnPaint(cDC& rDC, const sRect& rcUpdate) override
    {
        m_aUpdates.push_back(rcUpdate);
        // Fills everything: the update region's clip must hold it back.
        cBrush brush(m_crFill);
        rDC.FillRect(sRect{0, 0, ClientWidth(), ClientHeight()}, &brush);
    }
};

bool SameRect(const sRect& a, const sRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Reads the pixel from a grab of the widget, so the test sees what Qt would show and not the
// drawing context. The coordinates are image pixels, equal to client coordinates at a device pixel
// ratio of 1.
tColorRef Seen(cBaseWindow& w, int x, int y)
{
    QImage img = w.m_hWnd->grab().toImage();
    QRgb c = img.pixel(x, y);
    return MakeRGB((unsigned)qRed(c), (unsigned)qGreen(c), (unsigned)qBlue(c));
}

class CorePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Top.m_nStyle = WS_CAPTION | WS_SYSMENU;
        ASSERT_EQ(m_Top.CreateTopLevel("Paint", 0, 0, 300, 200, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Win.CreateChild(&m_Top, 10, 10, 100, 80, WS_VISIBLE, 5, 0), 1u);
        Settle();
        // Creation causes repaints of its own. Dropping them lets each test count from zero.
        m_Win.m_aUpdates.clear();
    }
    static void Settle()
    {
        // Handling one event may post another, so a single pass might not be enough.
        for (int i = 0; i < 5; i++) QCoreApplication::processEvents();
    }
    // Declared before the child, so the child is destroyed first.
    cBaseWindow m_Top;
    cPainted m_Win;
};

// Two equal requests before any event is handled end in one repaint, and none happens during the
// calls themselves.
TEST_F(CorePaint, InvalidateOnlyRequestsARepaint)
{
    m_Win.Invalidate(sRect{20, 30, 40, 50});
    m_Win.Invalidate(sRect{20, 30, 40, 50});
    EXPECT_TRUE(m_Win.m_aUpdates.empty());
    Settle();
    ASSERT_EQ(m_Win.m_aUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(m_Win.m_aUpdates[0], sRect{20, 30, 40, 50}));
    // Update paints what is pending at once.
    m_Win.m_crFill = MakeRGB(0, 128, 0);
    m_Win.Invalidate();
    m_Win.Update();
    ASSERT_EQ(m_Win.m_aUpdates.size(), 2u);
    EXPECT_TRUE(SameRect(m_Win.m_aUpdates[1], sRect{0, 0, 100, 80}));
    // Right and bottom edges are exclusive, so (99, 79) is the last pixel of the 100 by 80 window.
    EXPECT_EQ(Seen(m_Win, 99, 79), MakeRGB(0, 128, 0));
}

TEST_F(CorePaint, PaintingIsClippedToTheUpdateRegion)
{
    m_Win.m_crFill = MakeRGB(0, 0, 255);
    m_Win.Invalidate();
    Settle();
    m_Win.m_crFill = MakeRGB(255, 255, 0);
    m_Win.Invalidate(sRect{0, 0, 10, 10});
    Settle();
    EXPECT_EQ(Seen(m_Win, 5, 5), MakeRGB(255, 255, 0));
    EXPECT_EQ(Seen(m_Win, 50, 50), MakeRGB(0, 0, 255));
}

TEST_F(CorePaint, DrawingOutsideOnPaintSurvivesRepaintsOfOtherRegions)
{
    cDC* pDC = m_Win.GetDC();
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(m_Win.GetDC(), nullptr) << "one context at a time";
    pDC->SetPixel(70, 60, MakeRGB(255, 0, 0));
    m_Win.ReleaseDC(pDC);
    Settle();
    EXPECT_TRUE(m_Win.m_aUpdates.empty()) << "showing drawn pixels needs no OnPaint";
    EXPECT_EQ(Seen(m_Win, 70, 60), MakeRGB(255, 0, 0));

    m_Win.Invalidate(sRect{0, 0, 20, 20});
    Settle();
    // The one repaint covers x and y from 0 to 19 and cannot touch the red pixel at (70, 60). The
    // next request, 60 to 79 by 50 to 69, does contain it.
    ASSERT_EQ(m_Win.m_aUpdates.size(), 1u);
    EXPECT_EQ(Seen(m_Win, 70, 60), MakeRGB(255, 0, 0));

    // A repaint over the spot paints it over, as on a screen.
    m_Win.Invalidate(sRect{60, 50, 80, 70});
    Settle();
    EXPECT_EQ(Seen(m_Win, 70, 60), MakeRGB(0, 0, 255));
}

TEST_F(CorePaint, ResizingRepaintsTheWholeWindow)
{
    m_Win.Move(10, 10, 150, 90);
    Settle();
    ASSERT_FALSE(m_Win.m_aUpdates.empty());
    // Only the last repaint is checked, because the resize may cause more than one. The pixel read
    // next lies outside the old 100 by 80 area.
    EXPECT_TRUE(SameRect(m_Win.m_aUpdates.back(), sRect{0, 0, 150, 90}));
    EXPECT_EQ(Seen(m_Win, 149, 89), MakeRGB(0, 0, 255));
}

}  // namespace
