// The plot area under real mouse events: marking the nearest point with its
// cross-hair and readout, releasing it, and dragging the legend border.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QMouseEvent>
#include <QWidget>

#include <string>

#include "support/context_menu.h"
#include "graph/kurvobox_fixture.h"
#include "wintk/menu.h"

namespace {

// Sends the event straight to the widget, so its handler has run when this returns. The argument b
// is the button that changed and held is what is down after the event: a press has the left button
// in both, a move has NoButton in b, and a release has nothing held.
void SendMouse(QWidget* p, QEvent::Type t, int x, int y, Qt::MouseButton b, Qt::MouseButtons held)
{
    QPointF pt(x, y);
    QMouseEvent ev(t, pt, p->mapToGlobal(pt), b, held, Qt::NoModifier);
    QApplication::sendEvent(p, &ev);
}

}  // namespace

// The fixed range from 0 to 10 keeps points where they are when more data is added, and the title
// gives the readout something to replace.
class PlotInteraction : public cKurvoBoxFixture {
protected:
    void SetUp() override
    {
        cKurvoBoxFixture::SetUp();
        FixRange(0, 10, 0, 10);
        m_Box.SetTitle("A title of some width");
    }
    void TearDown() override
    {
        // The capture is shared by all windows, so a test that stops between a press and its
        // release would otherwise hand it on to the next one.
        cBaseWindow::ReleaseCapture();
    }

    void Press(int x, int y)
    {
        SendMouse(m_Box.m_hWnd, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    }
    void Drag(int x, int y)
    {
        SendMouse(m_Box.m_hWnd, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
        // Lets the repaint happen now, so the next step sees the window as the user would.
        QApplication::processEvents();
    }
    void Release(int x, int y)
    {
        SendMouse(m_Box.m_hWnd, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }
    // What the screen shows now (pending repaints done first).
    QImage Picture()
    {
        QApplication::processEvents();
        // One fixed pixel format lets two pictures be compared with == or pixel by pixel.
        return m_Box.m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // With an empty x the box gets a null pointer and uses the index 0, 1, 2 as x; otherwise x
    // needs as many values as y. A failed ASSERT here ends only this helper, not the test that
    // called it.
    void AddPoints(std::vector<float> x, std::vector<float> y, std::uint32_t nType = GT_PLOT)
    {
        LineFormat fmt{nType, MakeRGB(0, 0, 255), 1, 0, nullptr};
        ASSERT_EQ(m_Box.AddDataLine((std::uint32_t)y.size(), x.empty() ? nullptr : x.data(), y.data(), &fmt),
                  1u);
    }
    // Data sets count from 1 and points from 0, so PixelOf(2, 0) is the first point of the second
    // data set.
    sPoint PixelOf(unsigned k, std::uint32_t i) const
    {
        const DataSet* p = m_Box.GetDataSet(k);
        return sPoint{m_Box.PixelX(p->X(i)), m_Box.PixelY(p->m_pfY[i], p)};
    }
    // Counts the pixels that differ inside rc, its right and bottom edges excluded. Both pictures
    // have to cover rc.
    static int Differences(const QImage& a, const QImage& b, const sRect& rc)
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ++n;
        return n;
    }
};

TEST_F(PlotInteraction, PressOutsideThePlotOrOnAnEmptyGraphDoesNothing)
{
    const QImage empty = Picture();
    const sPoint ptMid{(m_Box.m_rcPlot.left + m_Box.m_rcPlot.right) / 2,
                       (m_Box.m_rcPlot.top + m_Box.m_rcPlot.bottom) / 2};
    Press(ptMid.x, ptMid.y);
    EXPECT_EQ(m_Box.m_nMarkedSet, 0u);
    EXPECT_EQ(cBaseWindow::GetCapture(), nullptr);
    EXPECT_TRUE(Picture() == empty);
    Release(ptMid.x, ptMid.y);

    // Now there is data that a press could mark, so the presses below are refused because of their
    // place alone.
    AddPoints({}, {1, 5, 9});
    const QImage before = Picture();
    // Just outside each edge (right and bottom are outside).
    const sRect rc = m_Box.m_rcPlot;
    for (sPoint pt : {sPoint{rc.left - 1, ptMid.y}, sPoint{rc.right, ptMid.y}, sPoint{ptMid.x, rc.top - 1},
                      sPoint{ptMid.x, rc.bottom}}) {
        Press(pt.x, pt.y);
        EXPECT_EQ(m_Box.m_nMarkedSet, 0u) << pt.x << "," << pt.y;
        EXPECT_EQ(cBaseWindow::GetCapture(), nullptr);
        Release(pt.x, pt.y);
    }
    EXPECT_TRUE(Picture() == before);
    EXPECT_EQ(m_Box.m_pLegendList->Selected(), -1);
}

TEST_F(PlotInteraction, SamePixelMarksTheLaterDataSetAndSelectsItsLegendEntry)
{
    // Both data sets contain (5, 5), as index 1 of the first and index 0 of the second.
    AddPoints({2, 5}, {3, 5});
    AddPoints({5, 8}, {5, 1});
    const sPoint pt = PixelOf(1, 1);
    // Without a shared pixel there would be no tie for the later data set to win.
    ASSERT_EQ(pt.x, PixelOf(2, 0).x);
    ASSERT_EQ(pt.y, PixelOf(2, 0).y);
    const QImage before = Picture();

    // Two pixels right and one up: the press need not hit the point exactly to mark it.
    Press(pt.x + 2, pt.y - 1);
    EXPECT_EQ(m_Box.m_nMarkedSet, 2u);
    EXPECT_STREQ(m_Box.m_szReadout, "x,y = 5, 5");
    // The list counts its entries from 0, so data set 2 is entry 1.
    EXPECT_EQ(m_Box.m_pLegendList->Selected(), 1);
    EXPECT_EQ(cBaseWindow::GetCapture(), &m_Box);

    // The cross-hair is centred on the point and the readout replaces the title.
    const QImage marked = Picture();
    // The arms reach at least six pixels from the point. The place eight pixels away on both axes
    // lies on neither arm and has to stay as it was.
    EXPECT_NE(marked.pixel(pt.x - 6, pt.y), before.pixel(pt.x - 6, pt.y));
    EXPECT_NE(marked.pixel(pt.x, pt.y + 6), before.pixel(pt.x, pt.y + 6));
    EXPECT_EQ(marked.pixel(pt.x - 8, pt.y - 8), before.pixel(pt.x - 8, pt.y - 8));
    EXPECT_GT(Differences(before, marked, m_Box.m_rcTitle), 0);

    // A repaint while marking keeps the cross-hair.
    m_Box.Invalidate();
    EXPECT_EQ(Differences(marked, Picture(), m_Box.m_rcPlot), 0);

    // Releasing restores every pixel, the title included.
    Release(pt.x, pt.y);
    EXPECT_EQ(m_Box.m_nMarkedSet, 0u);
    EXPECT_EQ(m_Box.m_pLegendList->Selected(), -1);
    EXPECT_EQ(cBaseWindow::GetCapture(), nullptr);
    EXPECT_EQ(Differences(before, Picture(), sRect{0, 0, before.width(), before.height()}), 0);
}

TEST_F(PlotInteraction, ReleaseWithoutATitleRepaintsTheWindow)
{
    m_Box.SetTitle(nullptr);
    AddPoints({1, 9}, {1, 9});
    const QImage before = Picture();
    const sPoint pt = PixelOf(1, 1);
    Press(pt.x, pt.y);
    ASSERT_EQ(m_Box.m_nMarkedSet, 1u);
    // With no title to replace, the whole strip above the plot is searched for the readout.
    EXPECT_GT(Differences(before, Picture(), sRect{0, 0, before.width(), m_Box.m_rcPlot.top}), 0);
    Release(pt.x, pt.y);
    EXPECT_TRUE(Picture() == before);
}

TEST_F(PlotInteraction, ReadoutShowsXAndTheScaledY)
{
    struct sCase {
        const char* szName;
        std::vector<float> x, y;
        std::uint32_t nType;
        float fMultiplier, fOffset;
        std::uint32_t nPoint;
        const char* szReadout;
    };
    // The readout shows y * multiplier + offset: 4 * 2 + 1 = 9 in the first case and 2 * -1.5 +
    // 0.5 = -2.5 in the last. The pixel comes from the same scaled value.
    const sCase aCases[] = {
        {"scatter, multiplier 2, offset 1", {3}, {4}, GT_SCATTER, 2, 1, 0, "x,y = 3, 9"},
        {"implicit x is the index", {}, {7, 8, 6}, GT_PLOT, 1, 0, 2, "x,y = 2, 6"},
        {"six significant digits", {1.25f, 2}, {0.1234567f, 3}, GT_STAIRSTEP, 1, 0, 0, "x,y = 1.25, 0.123457"},
        {"negative multiplier", {4}, {2}, GT_SCATTER, -1.5f, 0.5f, 0, "x,y = 4, -2.5"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_Box.ClearAll();
        // The last case shows y at -2.5, which the fixture's range from 0 to 10 would leave
        // outside the plot.
        FixRange(-5, 10, -5, 10);
        AddPoints(c.x, c.y, c.nType);
        DataSet* p = m_Box.GetDataSet(1);
        p->m_fMultiplier = c.fMultiplier;
        p->m_fOffset = c.fOffset;
        // Worked out after the multiplier and offset are set, because they move the point on the
        // screen.
        const sPoint pt = PixelOf(1, c.nPoint);
        Press(pt.x, pt.y);
        EXPECT_EQ(m_Box.m_nMarkedSet, 1u);
        EXPECT_STREQ(m_Box.m_szReadout, c.szReadout);
        Release(pt.x, pt.y);
    }
}

TEST_F(PlotInteraction, DraggingFollowsTheMarkedDataSetOnly)
{
    AddPoints({1, 2, 3}, {1, 2, 3});
    AddPoints({8, 9}, {8, 9});
    const QImage before = Picture();
    const sPoint pt = PixelOf(1, 0);
    Press(pt.x, pt.y);
    ASSERT_EQ(m_Box.m_nMarkedSet, 1u);
    // Right on a point of data set 2: the mark goes to data set 1's nearest.
    const sPoint pt2 = PixelOf(2, 1);
    Drag(pt2.x, pt2.y);
    EXPECT_EQ(m_Box.m_nMarkedSet, 1u);
    EXPECT_STREQ(m_Box.m_szReadout, "x,y = 3, 3");
    const sPoint ptLast = PixelOf(1, 2);
    // The first of the cross-hair's points is the left end of its horizontal arm, six pixels from
    // the centre.
    EXPECT_EQ(m_Box.m_aptCross[0].x, ptLast.x - 6);
    EXPECT_EQ(m_Box.m_aptCross[0].y, ptLast.y);
    const QImage moved = Picture();
    // The old cross-hair is gone, the new one shown.
    EXPECT_EQ(moved.pixel(pt.x - 6, pt.y), before.pixel(pt.x - 6, pt.y));
    EXPECT_NE(moved.pixel(ptLast.x - 6, ptLast.y), before.pixel(ptLast.x - 6, ptLast.y));
    Release(pt2.x, pt2.y);
    EXPECT_TRUE(Picture() == before);
}

TEST_F(PlotInteraction, RightClickOpensThePopupAndAutoRangeComesBackToThePlot)
{
    m_Frame.Show();
    m_Box.Show();
    // The data goes up to 100 while the range is still fixed at 0 to 10, so the effect of Auto
    // Range shows in the maximum.
    AddPoints({}, {0, 50, 100});
    ASSERT_EQ(m_Box.m_bFixedRange, 1u);
    const std::vector<std::string> aItems = ContextMenuItems(m_Box.m_hWnd, QPoint(50, 50), "Auto Range");
    EXPECT_EQ(aItems, (std::vector<std::string>{"Reformat Plot...", "Auto Range", "Reformat Line...",
                                                "Delete Line...", "Print Setup...", "Print Graph...",
                                                "Create .BMP File...", "Create .GIF File...",
                                                "Create .PNG File...", "Create .SVG File...", "Copy Graph"}));
    EXPECT_EQ(m_Box.m_bFixedRange, 0u);
    EXPECT_GE(m_Box.m_fMaxY, 100);
    EXPECT_EQ(m_Box.m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 1u);

    // Its Copy Graph puts the graph on the clipboard, at the plot's size.
    QGuiApplication::clipboard()->clear();
    ContextMenuItems(m_Box.m_hWnd, QPoint(50, 50), "Copy Graph");
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(pData->imageData()).width(), m_Box.ClientWidth());
    EXPECT_TRUE(pData->hasFormat("image/svg+xml"));
}

class LegendDrag : public PlotInteraction {
protected:
    void ShowLegend(unsigned nSets)
    {
        // Shown, so the list's viewport follows every move at once.
        m_Frame.Show();
        m_Box.Show();
        FixRange(0, 10, 0, 10, 3, 3, 0, 0, 1);
        for (unsigned k = 0; k < nSets; ++k) AddPoints({}, {1, 2});
        QApplication::processEvents();
    }
    // The border moves as the legend changes size, so tests ask for it again instead of keeping an
    // old value.
    int Border() const { return m_Box.m_rcLegend.top; }
    // Presses on the border and moves nSteps times to nOffset from the
    // border as it is then, then releases.
    void DragBorder(int nSteps, int nOffset)
    {
        const int x = 100;
        // One pixel above the legend's top is already on the border, and a press there starts the
        // sizing instead of marking a point.
        Press(x, Border() - 1);
        ASSERT_EQ(m_Box.m_bSizingLegend, 1u);
        // Each move is measured from where the border is by then, so one call can add or remove
        // several rows, one with each move.
        for (int i = 0; i < nSteps; ++i) Drag(x, Border() + nOffset);
        Release(x, Border());
        EXPECT_EQ(m_Box.m_bSizingLegend, 0u);
        EXPECT_EQ(cBaseWindow::GetCapture(), nullptr);
    }
};

TEST_F(LegendDrag, GrowsRowByRowUntilEveryEntryIsShown)
{
    SetClientSize(600, 700);
    ShowLegend(7);
    // Seven entries but four rows at first, which leaves three rows to grow.
    ASSERT_EQ(m_Box.m_nLegendRows, 4u);
    ASSERT_EQ(m_Box.m_pLegendList->VisibleCount(), 4);
    const int nTop = Border();
    const int h = m_Box.m_pLegendList->ItemHeight();
    Press(100, nTop - 1);
    Drag(100, nTop - 10);
    EXPECT_EQ(m_Box.m_nLegendRows, 5u);
    // The pointer went up by 10 pixels, but the border moves by a whole row.
    EXPECT_EQ(Border(), nTop - h);
    DragBorder(10, -10);
    // Ten more moves would be enough for more rows; the number of entries stops the growth at
    // seven.
    EXPECT_EQ(m_Box.m_nLegendRows, 7u);
    EXPECT_EQ(m_Box.m_pLegendList->VisibleCount(), 7);
    // The plot gave the room up.
    EXPECT_EQ(Border(), nTop - 3 * h);
}

TEST_F(LegendDrag, GrowingStopsAtHalfThePlotAreaHeight)
{
    SetClientSize(600, 260);
    ShowLegend(30);
    const int h = m_Box.m_pLegendList->ItemHeight();
    // Forty moves for thirty entries, so it is the height that ends the growth and not a lack of
    // moves.
    DragBorder(40, -10);
    EXPECT_LT(m_Box.m_pLegendList->VisibleCount(), 30);
    EXPECT_LT((int)m_Box.m_nLegendRows * h, m_Box.ClientHeight() / 2);
    // The two limits together fix the row count: one more row would reach half the height. With a
    // height of 260 and rows of 16 pixels that gives 8 rows, as 8 * 16 = 128 is below 130 and 9 *
    // 16 = 144 is not.
    EXPECT_GE((int)(m_Box.m_nLegendRows + 1) * h, m_Box.ClientHeight() / 2);
}

TEST_F(LegendDrag, ShrinkingStopsAtOneRowAndMovesInsideTheBandDoNothing)
{
    SetClientSize(600, 600);
    ShowLegend(5);
    const int nTop = Border();
    // Inside the band the border stays.
    DragBorder(5, -2);
    EXPECT_EQ(m_Box.m_nLegendRows, 4u);
    EXPECT_EQ(Border(), nTop);
    // Three moves go from four rows to one, and the other seven must change nothing.
    DragBorder(10, 5);
    EXPECT_EQ(m_Box.m_nLegendRows, 1u);
    EXPECT_EQ(m_Box.m_pLegendList->VisibleCount(), 1);
    // ClearAll brings the rows back.
    m_Box.ClearAll();
    EXPECT_EQ(m_Box.m_nLegendRows, 4u);
}

TEST_F(LegendDrag, AMoveWithoutTheButtonDoesNotSize)
{
    SetClientSize(600, 600);
    ShowLegend(6);
    Press(100, Border() - 1);
    // Twenty pixels above the border would add a row if the left button were held.
    SendMouse(m_Box.m_hWnd, QEvent::MouseMove, 100, Border() - 20, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_Box.m_nLegendRows, 4u);
    // A second button held also stops it.
    SendMouse(m_Box.m_hWnd, QEvent::MouseMove, 100, Border() - 20, Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(m_Box.m_nLegendRows, 4u);
    Release(100, Border());
}
