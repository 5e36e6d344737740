// Zoom and pan driven as the user drives them: the wheel over the plot,
// Ctrl+plus and Ctrl+minus, dragging with the middle button or Shift and the
// left, a rectangle with Ctrl and the left button, Zoom Back and Auto Range;
// and the pointer's coordinates in the status bar.
#include <cmath>
#include <cstdio>
#include <string>

#include "graph/graph_image.h"
#include "graph/kurvo_frame_fixture.h"

namespace {

// Every test here starts from the same six points, x from 0 to 10 and y from 0 to 10, shown by
// auto range. Positions are compared to within a pixel's worth of data, because the mouse works in
// whole pixels.
class GraphZoom : public cKurvoFrameFixture {
protected:
    void SetUp() override
    {
        cKurvoFrameFixture::SetUp();
        AddSet({0, 2, 4, 6, 8, 10}, {0, 3, 1, 8, 5, 10}, "zigzag");
        // Auto range has to be on here, or ExpectFixedAndUnchecked would pass without any zoom
        // having fixed the range.
        ASSERT_EQ(Box().m_bFixedRange, 0u);
        m_Before = Range();
    }
    // The auto range of the zigzag data, taken once in SetUp and not updated, so a test can
    // measure several zooms against it.
    sSpan m_Before{};

    // One pixel's worth of data on each axis, for "the same place".
    double PixelX() const { return 1.0 / m_pKurvo->m_pBox->m_dXScale; }
    // The scale is read at the call, so after a zoom the tolerance belongs to the new scale. At 50
    // pixels to a unit it is 0.02.
    double PixelY() const { return 1.0 / m_pKurvo->m_pBox->m_dYScale; }
    // A zoom or pan has to change three things together: the box's flag and the Auto Range check
    // in both the menu bar and the popup.
    void ExpectFixedAndUnchecked()
    {
        EXPECT_EQ(Box().m_bFixedRange, 1u);
        EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 0u);
        EXPECT_EQ(Box().m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 0u);
    }
};

TEST_F(GraphZoom, WheelZoomsInAndOutAroundThePointer)
{
    const sRect rc = Box().m_rcPlot;
    // A quarter across and a third down, deliberately off centre. A zoom around the centre would
    // shift the x value here by 0.25 * 0.2 = 0.05 of the old width, far more than the pixel
    // allowed below.
    const sPoint pt{rc.left + (rc.right - rc.left) / 4, rc.top + (rc.bottom - rc.top) / 3};
    const double dX = Box().ValueAtX(pt.x), dY = Box().ValueAtY(pt.y);
    // A delta of 120 is one notch of the wheel and takes each span to 0.8 of what it was.
    ASSERT_TRUE(Wheel(pt.x, pt.y, 120));
    const sSpan in = Range();
    EXPECT_NEAR(in.dMaxX - in.dMinX, 0.8 * (m_Before.dMaxX - m_Before.dMinX), 1e-4);
    EXPECT_NEAR(in.dMaxY - in.dMinY, 0.8 * (m_Before.dMaxY - m_Before.dMinY), 1e-4);
    // What was under the pointer still is.
    EXPECT_NEAR(Box().ValueAtX(pt.x), dX, PixelX());
    EXPECT_NEAR(Box().ValueAtY(pt.y), dY, PixelY());
    ExpectFixedAndUnchecked();

    // Two notches in one event count as two steps back: dividing by 0.8 twice is dividing by 0.64,
    // so from 0.8 the width goes to 0.8 / 0.64 = 1.25 times the first one.
    ASSERT_TRUE(Wheel(pt.x, pt.y, -240));
    const sSpan out = Range();
    EXPECT_NEAR(out.dMaxX - out.dMinX, 0.8 / 0.64 * (m_Before.dMaxX - m_Before.dMinX), 1e-3);
    EXPECT_NEAR(Box().ValueAtX(pt.x), dX, PixelX());
}

TEST_F(GraphZoom, WheelOutsideThePlotLeavesTheRangeAlone)
{
    const sRect rc = Box().m_rcPlot;
    EXPECT_FALSE(Wheel(rc.left / 2, (rc.top + rc.bottom) / 2, 120));   // over the tick labels
    EXPECT_FALSE(Wheel((rc.left + rc.right) / 2, rc.bottom + 5, 120));  // under the axis
    const sSpan now = Range();
    // Compared exactly, since a wheel that is not taken must not even recompute the range.
    EXPECT_EQ(now.dMinX, m_Before.dMinX);
    EXPECT_EQ(now.dMaxY, m_Before.dMaxY);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
}

TEST_F(GraphZoom, CtrlPlusAndMinusZoomAroundTheCentre)
{
    struct sCase {
        const char* szName;
        int nKey;
        Qt::KeyboardModifiers mods;
        const char* szText;
        double dFactor;
    };
    // The plus key reaches the window in different forms: with Shift, as a plain =, or from the
    // keypad. 1.25 is 1 / 0.8, so one minus undoes one plus.
    const sCase aCases[] = {
        {"Ctrl and the plus of Shift+=", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", 0.8},
        {"Ctrl and =", Qt::Key_Equal, Qt::ControlModifier, "=", 0.8},
        {"Ctrl and the keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", 0.8},
        {"Ctrl and minus", Qt::Key_Minus, Qt::ControlModifier, "-", 1.25},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Read again for each case because the zooms add up: three pluses leave 0.8 * 0.8 * 0.8 =
        // 0.512 of the first width, and the minus brings it to 0.64.
        const sSpan before = Range();
        const double dMidX = (before.dMinX + before.dMaxX) / 2;
        Key(c.nKey, c.mods, c.szText);
        const sSpan after = Range();
        EXPECT_NEAR(after.dMaxX - after.dMinX, c.dFactor * (before.dMaxX - before.dMinX), 1e-3);
        EXPECT_NEAR(after.dMaxY - after.dMinY, c.dFactor * (before.dMaxY - before.dMinY), 1e-3);
        EXPECT_NEAR((after.dMinX + after.dMaxX) / 2, dMidX, 2 * PixelX());
        ExpectFixedAndUnchecked();
    }
    // Without Ctrl the keys zoom nothing.
    const sSpan before = Range();
    Key(Qt::Key_Minus, Qt::NoModifier, "-");
    // One edge is enough, as a zoom around the centre moves both edges.
    EXPECT_EQ(Range().dMinX, before.dMinX);
}

TEST_F(GraphZoom, MiddleOrShiftDragPansTheDataAlongWithThePointer)
{
    struct sCase {
        const char* szName;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
    };
    const sCase aCases[] = {{"middle button", Qt::MiddleButton, Qt::NoModifier},
                            {"Shift and the left button", Qt::LeftButton, Qt::ShiftModifier}};
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // The two distances differ in size and direction, so swapped axes or a wrong sign would
        // show.
        const sPoint from = Centre(), to{Centre().x + 60, Centre().y - 40};
        // Read before the drag at its start; afterwards the same values have to be found at its
        // end.
        const double dX = Box().ValueAtX(from.x), dY = Box().ValueAtY(from.y);
        const sSpan before = Range();
        Drag(from, to, c.button, c.mods);
        EXPECT_NEAR(Box().ValueAtX(to.x), dX, PixelX());
        EXPECT_NEAR(Box().ValueAtY(to.y), dY, PixelY());
        // A pan keeps the span.
        const sSpan after = Range();
        EXPECT_NEAR(after.dMaxX - after.dMinX, before.dMaxX - before.dMinX, 1e-4);
        EXPECT_EQ(Box().m_nMarkedSet, 0u) << "no point marked";
        ExpectFixedAndUnchecked();
    }
}

TEST_F(GraphZoom, LeftButtonAloneStillMarksTheNearestPointAndMovesNothing)
{
    const DataSet* p = Box().GetDataSet(1);
    // Index 3 of the zigzag is the point (6, 8), which gives the readout expected below.
    const sPoint pt{Box().PixelX(p->X(3)), Box().PixelY(p->m_pfY[3], p)};
    Mouse(QEvent::MouseButtonPress, pt.x, pt.y, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Box().m_nMarkedSet, 1u);
    EXPECT_STREQ(Box().m_szReadout, "x,y = 6, 8");
    // A move reports no changed button, only the ones held. If the left button alone panned, these
    // 50 pixels would shift the minimum of x.
    Mouse(QEvent::MouseMove, pt.x + 50, pt.y, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, pt.x + 50, pt.y, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Range().dMinX, m_Before.dMinX);
    EXPECT_EQ(Range().dMaxY, m_Before.dMaxY);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
}

TEST_F(GraphZoom, CtrlRectangleZoomsToWhatItEnclosed)
{
    const sRect rc = Box().m_rcPlot;
    const sPoint a{rc.left + 40, rc.top + 30}, b{rc.left + 200, rc.top + 150};
    const double dLeft = Box().ValueAtX(a.x), dRight = Box().ValueAtX(b.x);
    // Screen y grows downwards, so the upper corner gives the larger value and is compared with
    // dMaxY.
    const double dTop = Box().ValueAtY(a.y), dBottom = Box().ValueAtY(b.y);
    // Taken before the zoom: the corners were picked at the old scale, and a pixel is worth less
    // data afterwards.
    const double dPixX = PixelX(), dPixY = PixelY();
    // Dragged from the lower right to the upper left: the same rectangle.
    Drag(b, a, Qt::LeftButton, Qt::ControlModifier);
    const sSpan after = Range();
    EXPECT_NEAR(after.dMinX, dLeft, dPixX);
    EXPECT_NEAR(after.dMaxX, dRight, dPixX);
    EXPECT_NEAR(after.dMinY, dBottom, dPixY);
    EXPECT_NEAR(after.dMaxY, dTop, dPixY);
    EXPECT_EQ(Box().m_nMarkedSet, 0u);
    ExpectFixedAndUnchecked();

    // A rectangle of a couple of pixels is a slip of the hand, not a zoom.
    const sSpan before = Range();
    Drag(Centre(), {Centre().x + 2, Centre().y + 2}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Range().dMinX, before.dMinX);
    EXPECT_EQ(Range().dMaxX, before.dMaxX);
}

TEST_F(GraphZoom, ZoomBackStepsBackThroughEveryZoomToAutoRange)
{
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_ZOOMBACK), 0u);
    // Holds the range from before each of the three zooms. The rectangle's own range is not
    // stored, because the first step back leaves it.
    std::vector<sSpan> aSeen{Range()};
    Wheel(Centre().x, Centre().y, 120);
    aSeen.push_back(Range());
    Drag(Centre(), {Centre().x - 30, Centre().y + 20}, Qt::MiddleButton);
    aSeen.push_back(Range());
    const sRect rc = Box().m_rcPlot;
    Drag({rc.left + 10, rc.top + 10}, {rc.left + 120, rc.top + 90}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_ZOOMBACK), 1u);
    // Counts down with an int, since an unsigned index would wrap round at 0 and the loop would
    // not end.
    for (int i = (int)aSeen.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        Key(Qt::Key_Backspace, Qt::NoModifier);
        // Exact equality asks for the very numbers seen before; reversing the zoom's arithmetic
        // could miss them by a rounding error.
        EXPECT_EQ(Range().dMinX, aSeen[(std::size_t)i].dMinX);
        EXPECT_EQ(Range().dMaxX, aSeen[(std::size_t)i].dMaxX);
        EXPECT_EQ(Range().dMinY, aSeen[(std::size_t)i].dMinY);
        EXPECT_EQ(Range().dMaxY, aSeen[(std::size_t)i].dMaxY);
    }
    // The first range was the data's: auto range is on again.
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 1u);
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_ZOOMBACK), 0u);
}

TEST_F(GraphZoom, AutoRangeReturnsToTheDataAndExportsKeepTheZoom)
{
    Wheel(Centre().x, Centre().y, 360);
    const sSpan zoomed = Range();
    // An export lays the graph out for its picture and the window again; the
    // zoomed range is what both show.
    cScriptedPlatform platform;
    platform.CancelFileDialog();
    // The result is 1 although the dialog was cancelled, so a cancel does not count as a failed
    // export.
    EXPECT_EQ(CreateBmpFile(&Box()), 1u);
    EXPECT_EQ(Range().dMinX, zoomed.dMinX);
    EXPECT_EQ(Range().dMaxY, zoomed.dMaxY);
    ASSERT_EQ(Menu().Activate(IDM_KURVO_AUTORANGE), 1u);
    EXPECT_EQ(Range().dMinX, m_Before.dMinX);
    EXPECT_EQ(Range().dMaxX, m_Before.dMaxX);
    EXPECT_EQ(Range().dMaxY, m_Before.dMaxY);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
}

// The status bar's second part follows the pointer in data units.
TEST_F(GraphZoom, CoordinatesFollowThePointerWithDigitsForEveryPixel)
{
    struct sCase {
        const char* szName;
        unsigned bZoomDeep;
        unsigned bLogY;
    };
    const sCase aCases[] = {{"as auto range shows it", 0, 0}, {"zoomed deep", 1, 0}, {"logarithmic y", 0, 1}};
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Thirty steps of 0.8 come to a factor of about 0.0012 if each is taken. A readout with a
        // fixed number of digits could then show the same text for neighbouring pixels.
        if (c.bZoomDeep)
            for (int i = 0; i < 30; ++i) Wheel(Centre().x + 3, Centre().y - 5, 120);
        if (c.bLogY) Box().SetLogAxes(0, 1);
        const sPoint pt{Centre().x + 17, Centre().y - 11};
        MoveTo(pt.x, pt.y);
        const std::string s = Status(1);
        double dX = 0, dY = 0;
        ASSERT_EQ(std::sscanf(s.c_str(), "x = %lf y = %lf", &dX, &dY), 2) << s;
        EXPECT_NEAR(dX, Box().ValueAtX(pt.x), PixelX() / 2);
        // On a logarithmic axis a pixel's worth of data changes with the height, so it is measured
        // between this pixel and the one below instead of with PixelY(). Half of it means the text
        // is nearer to this pixel than to the next.
        EXPECT_NEAR(dY, Box().ValueAtY(pt.y), std::fabs(Box().ValueAtY(pt.y) - Box().ValueAtY(pt.y + 1)) / 2);
        // The neighbouring pixels read differently on both axes.
        MoveTo(pt.x + 1, pt.y);
        const std::string sRight = Status(1);
        MoveTo(pt.x, pt.y + 1);
        const std::string sBelow = Status(1);
        // Only the text before "y =" is compared here and only the text from it on in the next
        // check, so each axis has to change by itself.
        EXPECT_NE(sRight.substr(0, sRight.find("y =")), s.substr(0, s.find("y ="))) << s << " / " << sRight;
        EXPECT_NE(sBelow.substr(sBelow.find("y =")), s.substr(s.find("y ="))) << s << " / " << sBelow;
        EXPECT_EQ(Status(0), "filename: UNTITLED");
        Box().SetLogAxes(0, 0);
    }
    // Off the plot there are no coordinates.
    MoveTo(2, 2);
    EXPECT_EQ(Status(1), "");
}

}  // namespace
