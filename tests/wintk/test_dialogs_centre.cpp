// Centring a window over its parent or the screen.
#include <gtest/gtest.h>
#include "wintk/centre.h"

namespace {

TEST(DialogsCentre, CentresOverTheAreaAndNeverGoesNegative)
{
    struct {
        int w, h;
        sRect rcOver;
        sPoint pt;
    } aCases[] = {
        {100, 50, {0, 0, 300, 250}, {100, 100}},
        {100, 50, {200, 100, 500, 350}, {300, 200}},
        {101, 51, {0, 0, 300, 250}, {99, 99}},
        {400, 300, {0, 0, 300, 250}, {0, 0}},       // larger than the area
        {200, 100, {-500, -400, -100, -100}, {0, 0}},  // parent off the screen
    };
    for (const auto& c : aCases) {
        sPoint pt = CentrePosition(c.w, c.h, c.rcOver);
        EXPECT_EQ(pt.x, c.pt.x) << c.w << "x" << c.h;
        EXPECT_EQ(pt.y, c.pt.y) << c.w << "x" << c.h;
    }
}

// The help window goes beside the window that asked: right of it when it
// fits there, else left, else on the side with more room, on the screen.
TEST(DialogsCentre, BesideGoesRightThenLeftThenToTheRoomierSide)
{
    const sRect rcScreen{0, 0, 1600, 1000};
    struct {
        int w, h;
        sRect rcBeside;
        sRect rc;
    } aCases[] = {
        {720, 560, {100, 50, 420, 700}, {420, 50, 1140, 610}},     // room on the right
        {720, 560, {1000, 50, 1320, 700}, {280, 50, 1000, 610}},   // only on the left
        {720, 560, {500, 50, 1000, 700}, {880, 50, 1600, 610}},    // neither: the right has more
        {720, 560, {700, 50, 1200, 700}, {0, 50, 720, 610}},       // neither: the left has more
        {720, 560, {100, 700, 420, 990}, {420, 440, 1140, 1000}},  // moved up to stay on the screen
        {2000, 1200, {100, 50, 420, 700}, {0, 0, 1600, 1000}},     // larger than the screen
    };
    for (const auto& c : aCases) {
        const sRect rc = BesidePosition(c.w, c.h, c.rcBeside, rcScreen);
        EXPECT_EQ(rc.left, c.rc.left) << c.rcBeside.left;
        EXPECT_EQ(rc.top, c.rc.top) << c.rcBeside.left;
        EXPECT_EQ(rc.right, c.rc.right) << c.rcBeside.left;
        EXPECT_EQ(rc.bottom, c.rc.bottom) << c.rcBeside.left;
    }
}

}  // namespace
