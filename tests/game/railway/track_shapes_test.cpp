/*
 * Checks two 256-row tables that tell which sets of track directions form a valid piece. A set is
 * a byte with one bit for each of eight directions, and that byte is the row index. The strict
 * table accepts only finished pieces, the other one partial shapes too, and where both accept a
 * mask they must give the same shape number.
 */
#include <gtest/gtest.h>

#include <set>

#include "world/tables/track_shapes.h"

namespace {
// Direction d becomes bit d, so {0, 4} gives 1 + 16 = 17.
constexpr uint8_t bits(std::initializer_list<int> directions) {
    uint8_t m = 0;
    for (int d : directions)
        m = static_cast<uint8_t>(m | 1 << d);
    return m;
}
} // namespace

TEST(TrackShapes, StraightsCurvesAndTrackEndsAreValidInBothTables) {
    for (int d = 0; d < 8; ++d) {
        // Modulo 8 wraps the circle: for d = 6 the opposite end is 2, and the two curves lead to 1
        // and 3.
        const uint8_t cases[] = {bits({d}), bits({d, (d + 4) % 8}), bits({d, (d + 3) % 8}),
                                 bits({d, (d + 5) % 8})};
        for (uint8_t m : cases) {
            EXPECT_TRUE(isValidTrackShape(m, false)) << int(m);
            EXPECT_TRUE(isValidTrackShape(m, true)) << int(m);
        }
    }
}

TEST(TrackShapes, NoMaskWithARightAnglePairIsValid) {
    // m is an int because a uint8_t would wrap to 0 before reaching 256.
    for (int m = 0; m < 256; ++m)
        for (int d = 0; d < 8; ++d)
            if ((m >> d & 1) && (m >> ((d + 2) % 8) & 1)) {
                EXPECT_FALSE(isValidTrackShape(static_cast<uint8_t>(m), false)) << m;
                EXPECT_EQ(kStrictTrackShapes[m].directionCount, kNoTrackShape) << m;
            }
    // The empty mask holds no pair, so the loop above never tests it.
    EXPECT_FALSE(isValidTrackShape(0, false));
    EXPECT_FALSE(isValidTrackShape(bits({0, 2, 4, 6}), false));
}

TEST(TrackShapes, JunctionsAndCrossingsJoinTheValidShapes) {
    EXPECT_TRUE(isValidTrackShape(bits({2, 6, 1}), true));    // straight with a curve off it
    EXPECT_TRUE(isValidTrackShape(bits({0, 4, 1, 5}), true)); // two straights crossing at 45 degrees
    // A partial shape: fine on the way, never as a finished piece.
    EXPECT_TRUE(isValidTrackShape(bits({0, 1}), false));
    EXPECT_FALSE(isValidTrackShape(bits({0, 1}), true));
}

TEST(TrackShapes, StrictIsASubsetAndShapeIndexesAgree) {
    std::set<int> indexes;
    for (int m = 0; m < 256; ++m) {
        const TrackShapeRow& o = kTrackShapes[m];
        const TrackShapeRow& s = kStrictTrackShapes[m];
        if (s.directionCount != kNoTrackShape) {
            ASSERT_NE(o.directionCount, kNoTrackShape) << m;
            EXPECT_EQ(s.shape, o.shape) << m;
        }
        if (o.directionCount != kNoTrackShape) {
            EXPECT_EQ(o.directionCount, __builtin_popcount(m)) << m;
            // insert reports false for a number already present, so two masks sharing a shape fail
            // here.
            EXPECT_TRUE(indexes.insert(o.shape).second) << m;
        }
    }
    EXPECT_EQ(indexes.size(), 48u);
    EXPECT_EQ(*indexes.rbegin(), 47);
}
