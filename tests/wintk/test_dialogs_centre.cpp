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

}  // namespace
