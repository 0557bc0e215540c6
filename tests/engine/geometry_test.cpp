/*
 * Runs the distance, line-side and ring-window functions over small tables of worked cases and
 * checks the results against fixed values.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Geometry, Distances) {
    EXPECT_DOUBLE_EQ(distanceFloat(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(distanceFloat(1.5f, -1, 1.5f, 2), 3.0);
    // The last case spans 4294967295 on both axes, about 6.07e9 in all, so the result has to stop
    // at INT_MAX instead of wrapping.
    struct Case {
        int32_t x1, y1, x2, y2, want;
    } cases[] = {
        {0, 0, 3, 4, 5},
        {0, 0, 2, 2, 2}, // 2.83: the integer part, not the nearest
        {5, 5, 4, 4, 1},
        {0, 0, 50000, 50000, 70710}, // the sum does not fit 32 bits
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(distanceInt(c.x1, c.y1, c.x2, c.y2), c.want) << c.x2 << "," << c.y2;
}

TEST(Geometry, BelowLine) {
    EXPECT_FALSE(isBelowLine(0, -100, 3, 0, 3, 10)); // vertical
    // A smaller y counts as below: the line is at 5 for x = 5, so 4 passes, while 5 and 6 do not.
    EXPECT_TRUE(isBelowLine(5, 4, 0, 0, 10, 10));
    EXPECT_FALSE(isBelowLine(5, 5, 0, 0, 10, 10));
    EXPECT_FALSE(isBelowLine(5, 6, 0, 0, 10, 10));
    EXPECT_TRUE(isBelowLine(-5, 0, 10, 10, 0, 5)); // line 2.5 at x = -5
}

TEST(Geometry, RingWindows) {
    // The window leaves out from and takes in to: 350 to 10 holds 351..359 and 0..10. -350 counts
    // as 10, and equal ends or a zero m hold nothing.
    struct Circular {
        int32_t x, from, to, m;
        bool in;
    } circular[] = {
        {0, 350, 10, 360, true},    {20, 350, 10, 360, false}, {10, 350, 10, 360, true},
        {350, 350, 10, 360, false}, {5, 0, 10, 360, true},     {-350, 350, 10, 360, true},
        {5, 7, 7, 360, false},      {5, 0, 10, 0, false},
    };
    for (const Circular& c : circular)
        EXPECT_EQ(inCircularWindow(c.x, c.from, c.to, 0, c.m), c.in) << c.x;

    // Here both ends belong to the window: end 10 with length 6 is 5..10, and end 2 with length 5
    // wraps round to 358..2.
    struct Ending {
        int32_t x, end, length, m;
        bool in;
    } ending[] = {
        {5, 10, 6, 360, true},  {4, 10, 6, 360, false},  {11, 10, 6, 360, false},
        {0, 2, 5, 360, true},   {2, 2, 5, 360, true},    {3, 2, 5, 360, false},
        {358, 2, 5, 360, true}, {357, 2, 5, 360, false}, {359, 2, 5, 360, true},
    };
    for (const Ending& c : ending)
        EXPECT_EQ(inWindowEnding(c.x, c.end, c.length, c.m), c.in) << c.x << " " << c.end;
    inWindowEnding(3, 2, 5, 0); // an empty ring divides by nothing
}

} // namespace
