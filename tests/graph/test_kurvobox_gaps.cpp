// Points that cannot be drawn and points that all fall on one pixel, on the
// pixels of a bitmap: an infinity or NaN breaks its line and draws nothing
// (no spike to the plot's edge), stays out of auto range and is never
// marked by the mouse; a line whose points share one pixel shows a marker.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graph/axes.h"
#include "graph/kurvobox.h"
#include "kurvobox_fixture.h"
#include "wintk/dc.h"

namespace {

const tColorRef kRed = MakeRGB(255, 0, 0);
const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

class KurvoBoxGaps : public cKurvoBoxFixture {
protected:
    QImage m_Image{400, 300, QImage::Format_RGB32};

    unsigned AddLine(std::vector<float> aX, std::vector<float> aY, std::uint32_t nType = GT_PLOT)
    {
        LineFormat fmt{nType, kRed, 1, 0, "line"};
        return m_Box.AddDataLine((std::uint32_t)aY.size(), aX.empty() ? nullptr : aX.data(), aY.data(), &fmt);
    }
    // The whole graph drawn on the bitmap, laid out for it.
    void Draw()
    {
        m_Image.fill(Qt::white);
        cDC dc(&m_Image);
        dc.SelectFont(m_Box.m_hFont);
        m_Box.Layout(dc, 0, 0, m_Image.width(), m_Image.height());
        m_Box.DrawGraph(dc);
    }
    // Data pixels (the line's red) in columns [x0, x1) and rows [y0, y1).
    int RedIn(int x0, int x1, int y0, int y1) const
    {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, m_Image.height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, m_Image.width()); ++x)
                if ((m_Image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++n;
        return n;
    }
    int RedPixels() const { return RedIn(0, m_Image.width(), 0, m_Image.height()); }
    std::vector<std::string> VertLabels() const
    {
        std::vector<std::string> a;
        char sz[48];
        for (std::uint32_t i = 0; i < m_Box.m_nVertTicks; ++i) {
            VertTickLabel(i, m_Box.m_nVertTicks, m_Box.m_fMinY, m_Box.m_fMaxY, sz, sizeof sz);
            a.push_back(sz);
        }
        return a;
    }
};

TEST_F(KurvoBoxGaps, ANonFinitePointBreaksTheLineAndDrawsNoSpike)
{
    // Every type of line, with a manual range as Reformat Plot sets it.
    for (std::uint32_t nType : {GT_PLOT, GT_STAIRSTEP, GT_STOOP, GT_SCATTER}) {
        SCOPED_TRACE(nType);
        m_Box.ClearAll();
        FixRange(0, 8, 0, 10);
        ASSERT_EQ(AddLine({}, {2, 3, kInf, 3, kNan, 4, -kInf, 5, 5}, nType), 1u);
        Draw();
        const int nTop = m_Box.m_rcPlot.top, nBottom = m_Box.m_rcPlot.bottom;
        // Nothing reaches the top edge (where +inf and NaN would map) nor, but
        // for a Stoop's bars standing on it, the bottom edge.
        EXPECT_EQ(RedIn(m_Box.m_rcPlot.left, m_Box.m_rcPlot.right, nTop, m_Box.PixelY(5, nullptr) - 3), 0);
        if (nType != GT_STOOP) {
            EXPECT_EQ(RedIn(m_Box.m_rcPlot.left, m_Box.m_rcPlot.right, m_Box.PixelY(2, nullptr) + 3, nBottom + 1), 0);
        }
        // The finite points are drawn.
        for (float x : {0.0f, 1.0f, 3.0f, 5.0f, 7.0f, 8.0f}) {
            const int px = m_Box.PixelX(x);
            EXPECT_GT(RedIn(px - 2, px + 3, nTop, nBottom), 0) << "point at x = " << x;
        }
        // Plot leaves a gap on both sides of a point it cannot draw.
        if (nType == GT_PLOT)
            for (float x : {1.6f, 2.4f, 3.6f, 4.4f, 5.6f, 6.4f}) {
                const int px = m_Box.PixelX(x);
                EXPECT_EQ(RedIn(px, px + 1, nTop, nBottom), 0) << "gap at x = " << x;
            }
    }
}

TEST_F(KurvoBoxGaps, AutoRangeUsesTheFiniteValuesOnly)
{
    // Only NaN: the data set counts as empty, the labels are numbers.
    ASSERT_EQ(AddLine({}, {kNan, kNan, kNan}), 1u);
    EXPECT_EQ(m_Box.m_fMinY, 0);
    EXPECT_EQ(m_Box.m_fMaxY, 10);
    for (const std::string& s : VertLabels()) EXPECT_EQ(s.find("nan"), std::string::npos) << s;

    // Mixed: the range of 1 .. 5 and x of the finite points, labels distinct.
    ASSERT_EQ(AddLine({0, 1, 2, kNan, 4, 5}, {1, kInf, 5, 2, -kInf, kNan}), 1u);
    EXPECT_EQ(m_Box.m_fMinY, RoundAxisLimit(1, 0));
    EXPECT_EQ(m_Box.m_fMaxY, RoundAxisLimit(5, 1));
    EXPECT_EQ(m_Box.m_fMinX, 0);
    EXPECT_EQ(m_Box.m_fMaxX, RoundAxisLimit(2, 1));
    const std::vector<std::string> a = VertLabels();
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_NE(a[i], a[i - 1]);
    for (const std::string& s : a) EXPECT_EQ(s.find("nan"), std::string::npos) << s;

    // Appended points: an infinity moves no extreme.
    ASSERT_EQ(m_Box.AppendPoint(3, 1, 2), 1u);
    ASSERT_EQ(m_Box.AppendPoint(3, kInf, 100), 1u);
    ASSERT_EQ(m_Box.AppendPoint(3, 2, kNan), 1u);
    EXPECT_EQ(m_Box.m_fMaxY, RoundAxisLimit(5, 1));
    EXPECT_EQ(m_Box.GetDataSet(3)->m_nFinite, 1u);
}

TEST_F(KurvoBoxGaps, TheMouseNeverMarksAPointThatIsNotDrawn)
{
    FixRange(0, 4, 0, 10);
    ASSERT_EQ(AddLine({}, {2, kNan, 4, kInf, 6}), 1u);
    Draw();
    m_Box.LayoutWindow();
    // Right where the undrawn points would map (the top edge).
    for (float x : {1.0f, 3.0f}) {
        m_Box.OnLButtonDown(m_Box.PixelX(x), m_Box.m_rcPlot.top + 1);
        ASSERT_EQ(m_Box.m_nMarkedSet, 1u);
        const std::string s = m_Box.m_szReadout;
        EXPECT_EQ(s.find("nan"), std::string::npos) << s;
        EXPECT_EQ(s.find("inf"), std::string::npos) << s;
        m_Box.OnLButtonUp();
    }
}

TEST_F(KurvoBoxGaps, AnAppendedPointThatCannotBeDrawnLeavesAGapInTheWindow)
{
    FixRange(0, 10, 0, 10);
    ASSERT_EQ(AddLine({1}, {2}), 1u);
    cDC* pDC = m_Box.GetDC();
    ASSERT_NE(pDC, nullptr);
    m_Box.ReleaseDC(pDC);
    ASSERT_EQ(m_Box.AppendPoint(1, 3, kInf), 1u);
    ASSERT_EQ(m_Box.AppendPoint(1, 5, 4), 1u);   // after the gap: a marker of its own
    ASSERT_EQ(m_Box.AppendPoint(1, 7, 6), 1u);   // joined to the point before
    pDC = m_Box.GetDC();
    ASSERT_NE(pDC, nullptr);
    auto Red = [&](int x, int y) { return pDC->GetPixel(x, y) == kRed; };
    auto RedIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Red(x, y);
        return n;
    };
    const sRect& rc = m_Box.m_rcPlot;
    // No spike towards the top edge, where an infinity would map, and
    // nothing in the gap between the points at x = 1 and x = 5.
    EXPECT_EQ(RedIn(rc.left, rc.right, rc.top, m_Box.PixelY(6, nullptr) - 3), 0);
    EXPECT_EQ(RedIn(m_Box.PixelX(1) + 3, m_Box.PixelX(5) - 3, rc.top, rc.bottom), 0);
    EXPECT_TRUE(Red(m_Box.PixelX(5), m_Box.PixelY(4, nullptr)));
    EXPECT_TRUE(Red(m_Box.PixelX(6), m_Box.PixelY(5, nullptr)));
    m_Box.ReleaseDC(pDC);
}

TEST_F(KurvoBoxGaps, ALineWhosePointsShareOnePixelShowsTheMarker)
{
    // x = 1 + i * 1e-7: eleven points on one pixel of a range from 0 to 10.
    std::vector<float> aX, aY;
    for (int i = 0; i <= 10; ++i) {
        aX.push_back(1.0f + (float)i * 1e-7f);
        aY.push_back(5.0f);
    }
    for (std::uint32_t nType : {GT_PLOT, GT_STAIRSTEP}) {
        SCOPED_TRACE(nType);
        m_Box.ClearAll();
        FixRange(0, 10, 0, 10);
        ASSERT_EQ(AddLine(aX, aY, nType), 1u);
        Draw();
        const int cx = m_Box.PixelX(1), cy = m_Box.PixelY(5, nullptr);
        // The triangle of a single point: apex above, base below.
        EXPECT_GT(RedIn(cx - 2, cx + 3, cy - 2, cy + 3), 5);
        EXPECT_EQ(RedIn(0, m_Image.width(), 0, cy - 2), 0);
        EXPECT_EQ(RedIn(cx + 4, m_Image.width(), 0, m_Image.height()), 0);
    }
    // A run of one drawable point between gaps shows where it is too.
    m_Box.ClearAll();
    FixRange(0, 4, 0, 10);
    ASSERT_EQ(AddLine({}, {kNan, kNan, 7, kNan, kNan}), 1u);
    Draw();
    const int cx = m_Box.PixelX(2), cy = m_Box.PixelY(7, nullptr);
    EXPECT_GT(RedIn(cx - 2, cx + 3, cy - 2, cy + 3), 5);
    EXPECT_EQ(RedPixels(), RedIn(cx - 2, cx + 3, cy - 2, cy + 3));
}

}  // namespace
