// Corner writes, the height journal, the editor's brushes, levelling under track steps and grades.
#include "game/world_fixture.h"
#include "sim/new_world.h"
#include "world/terrain_heights.h"
#include "world/view_marks.h"

#include <vector>

namespace {

int32_t heightOf(int32_t cx, int32_t cy) {
    return cornerAt(cx, cy)->height;
}
void setHeight(int32_t cx, int32_t cy, int32_t h) {
    cornerAt(cx, cy)->height = int16_t(h);
}
// The cells the corner writes marked changed since the last look, as a watching view takes them.
CellBox marked() {
    return drainViewMarks().cells;
}
void layTrack(int32_t x, int32_t y, uint8_t bits) {
    MapCell::addTrackPiece(cellAt(x, y), bits, 0, false, 0, false);
}
std::vector<int32_t> allHeights() {
    std::vector<int32_t> h;
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            h.push_back(heightOf(x, y));
    return h;
}

} // namespace

class TerrainHeightsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        watchViewMarks(true);
    }
};

TEST_F(TerrainHeightsTest, CornerWritesClampAndMarkOnlyChanges) {
    struct Case {
        int32_t height, stored;
    } cases[] = {{600, 510}, {-300, -255}, {510, 510}, {17, 17}};
    for (const Case& c : cases) {
        setHeight(6, 6, 0);
        setVertexHeight(5, 5, 2, c.height, 1);
        EXPECT_EQ(heightOf(6, 6), c.stored) << c.height;
    }
    CellBox cells = marked();
    EXPECT_FALSE(cells.empty());
    EXPECT_EQ(cells.x0, 4);
    EXPECT_EQ(cells.x1, 6);
    // The stored height again marks nothing.
    setVertexHeight(5, 5, 2, 17, 1);
    setVertexHeightByIndex(6 * 17 + 6, 17, 1);
    EXPECT_TRUE(marked().empty());
    // The index form marks round the corner itself; corners off the map are ignored.
    setVertexHeightByIndex(6 * 17 + 6, 40, 1);
    EXPECT_EQ(heightOf(6, 6), 40);
    cells = marked();
    EXPECT_EQ(cells.x0, 5);
    EXPECT_EQ(cells.y1, 7);
    const std::vector<int32_t> before = allHeights();
    setVertexHeightByIndex(17 * 13, 90, 1);
    setVertexHeightByIndex(-1, 90, 1);
    setVertexHeight(16, 12, 2, 90, 1);
    EXPECT_EQ(allHeights(), before);
}

TEST_F(TerrainHeightsTest, TheJournalKeepsEachCornerOnceAndUndoRestoresIt) {
    setHeight(3, 3, 25);
    beginHeightUndo();
    setVertexHeight(3, 3, 0, 60, 0);
    setVertexHeight(2, 2, 2, 90, 0); // the same corner again
    setVertexHeight(4, 4, 0, 0, 0);  // unchanged, still journalled once
    ASSERT_EQ(heightJournal().corners.size(), 2u);
    EXPECT_EQ(heightJournal().oldHeights[0], 25);
    // Paused, nothing more is entered; recordHeight enters anyway.
    pauseHeightUndo();
    setVertexHeight(7, 7, 0, 30, 0);
    EXPECT_EQ(heightJournal().corners.size(), 2u);
    recordHeight(7 * 17 + 7);
    EXPECT_EQ(heightJournal().corners.size(), 3u);
    undoHeightChanges();
    EXPECT_EQ(heightOf(3, 3), 25);
    EXPECT_EQ(heightOf(7, 7), 30); // journalled after its change: its old height is the new one
    EXPECT_TRUE(heightJournal().corners.empty());
    EXPECT_FALSE(heightJournal().recording);
    // Discarding keeps the heights.
    beginHeightUndo();
    setVertexHeight(3, 3, 0, 70, 0);
    discardHeightUndo();
    EXPECT_EQ(heightOf(3, 3), 70);
    EXPECT_TRUE(heightJournal().corners.empty());
}

TEST_F(TerrainHeightsTest, TheJournalGrowsPastFiveThousandCornersAndStaysBounded) {
    createNewWorld(100, 100);
    const std::vector<int32_t> before = allHeights();
    beginHeightUndo();
    for (int32_t pass = 0; pass < 3; ++pass)
        terrainBrushAdd(50, 50, 60, 40);
    EXPECT_GT(heightJournal().corners.size(), 5000u);
    EXPECT_LE(heightJournal().corners.size(), size_t(101 * 101));
    EXPECT_NE(allHeights(), before);
    undoHeightChanges();
    EXPECT_EQ(allHeights(), before);
}

TEST_F(TerrainHeightsTest, BrushAmountsFallWithDistance) {
    // Radius 0 changes nothing and still marks the cells round the centre.
    const std::vector<int32_t> before = allHeights();
    terrainBrushAdd(6, 6, 0, 50);
    EXPECT_EQ(allHeights(), before);
    const CellBox cells = marked();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.x0, 5);
    EXPECT_EQ(cells.x1, 7);
    // Add, radius 2, strength 10: (2 x 10 + 1) / 2 = 10 at the centre, 5 at distance 1, none at 2.
    terrainBrushAdd(6, 6, 2, 10);
    EXPECT_EQ(heightOf(6, 6), 10);
    EXPECT_EQ(heightOf(7, 7), 5); // 1.41 truncates to 1
    EXPECT_EQ(heightOf(8, 6), 0);
    // A negative strength lowers, down to the floor.
    terrainBrushAdd(6, 6, 2, -1000);
    EXPECT_EQ(heightOf(6, 6), -255);
}

TEST_F(TerrainHeightsTest, LevellingMovesTowardItsTargetAndStopsOnIt) {
    // Mode 1 at distance 0, radius 5, strength 20: at most 20 toward 0, exactly 0 at the end.
    struct Case {
        int32_t start, first, second;
    } cases[] = {{30, 10, 0}, {-45, -25, -5}, {15, 0, 0}};
    for (const Case& c : cases) {
        setHeight(6, 6, c.start);
        terrainBrushLevel(6, 6, 5);
        EXPECT_EQ(heightOf(6, 6), c.first) << c.start;
        terrainBrushLevel(6, 6, 5);
        EXPECT_EQ(heightOf(6, 6), c.second) << c.start;
    }
    // Level to the centre: the target is the centre's height before anything moves.
    setHeight(6, 6, 100);
    setHeight(7, 6, 0);
    setHeight(9, 6, 300);
    terrainBrushSmooth(6, 6, 4, 1);
    EXPECT_EQ(heightOf(6, 6), 100);
    EXPECT_EQ(heightOf(7, 6), 11);  // (3 x 15 + 2) / 4 = 11 up
    EXPECT_EQ(heightOf(9, 6), 296); // (15 + 2) / 4 = 4 down
}

TEST_F(TerrainHeightsTest, SmoothingNeverMovesTheBorderCorners) {
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            setHeight(x, y, ((x * 37 + y * 91) % 11) * 30 - 100);
    const std::vector<int32_t> before = allHeights();
    terrainBrushSmooth(1, 1, 11, 0);
    terrainBrushSmooth(g_mapWidth - 1, g_mapHeight - 1, 11, 0);
    bool interiorChanged = false;
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x) {
            const bool border = x == 0 || y == 0 || x >= g_mapWidth - 1 || y >= g_mapHeight - 1;
            const bool changed = heightOf(x, y) != before[size_t(y) * (g_mapWidth + 1) + x];
            if (border) {
                EXPECT_FALSE(changed) << x << "," << y;
            }
            interiorChanged |= changed;
        }
    EXPECT_TRUE(interiorChanged);
}

TEST_F(TerrainHeightsTest, AStraightStepStoresTheMeanOfThreeUnlessItsCornersArePinned) {
    // East from (5, 5): edge 1, corners 1 = (6, 5) and 2 = (6, 6).
    setHeight(6, 5, 30);
    setHeight(6, 6, 0);
    setHeight(7, 5, 60);                           // corner 1 of (6, 5)
    setHeight(5, 6, 12);                           // corner 3 of (5, 5)
    EXPECT_EQ(trackStepAllowed(5, 5, 2, 1, 0), 1); // check only: nothing changes
    EXPECT_EQ(heightOf(6, 5), 30);
    EXPECT_EQ(trackStepAllowed(5, 5, 2, 0, 0), 1);
    EXPECT_EQ(heightOf(6, 5), (30 + 60 + 12 + 1) / 3);
    EXPECT_EQ(heightOf(6, 6), (30 + 60 + 12 + 1) / 3);
    // Track on (5, 5) pointing east pins corner (6, 5): the step is allowed and changes nothing.
    setHeight(6, 5, 30);
    setHeight(6, 6, 0);
    layTrack(5, 5, 0x04);
    EXPECT_TRUE(isCornerPinned(6, 5));
    EXPECT_FALSE(isCornerPinned(8, 8));
    EXPECT_EQ(trackStepAllowed(5, 5, 2, 0, 0), 1);
    EXPECT_EQ(heightOf(6, 5), 30);
    EXPECT_EQ(heightOf(6, 6), 0);
}

TEST_F(TerrainHeightsTest, MatchingCornersTakesTheFreeOnesAlong) {
    setHeight(2, 2, 40); // corner 0 of (2, 2)
    setHeight(3, 2, 10); // corner 1
    EXPECT_EQ(matchCellCorners(2, 2, 0, 1, 0), 1);
    EXPECT_EQ(heightOf(2, 2), 25);
    EXPECT_EQ(heightOf(3, 2), 25);
    // One pinned: the free corner follows it. Both pinned and unequal: refused, nothing changes.
    layTrack(1, 2, 0x01); // (2, 2) is corner 1 of (1, 2), tested with 0x77
    setHeight(2, 2, 40);
    EXPECT_TRUE(isCornerPinned(2, 2));
    EXPECT_FALSE(isCornerPinned(3, 2));
    EXPECT_EQ(matchCellCorners(2, 2, 0, 1, 0), 1);
    EXPECT_EQ(heightOf(3, 2), 40);
    layTrack(3, 2, 0x02); // (3, 2) is corner 0 of (3, 2), tested with 0xEE
    setHeight(3, 2, 5);
    ASSERT_TRUE(isCornerPinned(3, 2));
    EXPECT_EQ(matchCellCorners(2, 2, 0, 1, 1), 0);
    EXPECT_EQ(matchCellCorners(2, 2, 0, 1, 0), 0);
    EXPECT_EQ(heightOf(2, 2), 40);
    EXPECT_EQ(heightOf(3, 2), 5);
}

TEST_F(TerrainHeightsTest, StepsAcrossARiverOrOffTheMapAreRefused) {
    cellAt(6, 5)->tile |= kTileRiver;
    for (int32_t check = 0; check <= 1; ++check) {
        EXPECT_EQ(trackStepAllowed(5, 5, 2, check, 1), 0);
        EXPECT_EQ(trackStepAllowed(6, 5, 6, check, 1), 0);
    }
    EXPECT_EQ(trackStepAllowed(5, 5, 6, 0, 1), 1);
    EXPECT_EQ(trackStepAllowed(15, 5, 2, 0, 1), 0);
    EXPECT_EQ(trackStepAllowed(0, 0, 7, 0, 1), 0);
}

TEST_F(TerrainHeightsTest, DiagonalStepsAndJointsLevelTheirCorners) {
    // North-east from (5, 5): k = 2, the step passes corner c = 1 = (6, 5); a = 0, b = 2.
    setHeight(5, 5, 30);
    setHeight(6, 6, 30);
    setHeight(6, 5, 90);
    EXPECT_EQ(trackStepAllowed(5, 5, 1, 0, 0), 1);
    EXPECT_EQ(heightOf(6, 5), (90 + 0 + 30 + 1) / 3); // c, corner a of (6, 4), corner a of (5, 5)
    // A straight joint: cell 0's far edge and cell 1's near edge take their mean of four.
    setHeight(5, 9, 0);
    setHeight(6, 9, 8);
    setHeight(5, 7, 20);
    setHeight(6, 7, 12);
    EXPECT_EQ(levelStepJoint(5, 8, 0, 5, 7), 1);
    // (5, 8)'s corners 2, 3 = (6, 9), (5, 9) -> 4 each; (5, 7)'s corners 0, 1 = (5, 7), (6, 7) -> 16.
    EXPECT_EQ(heightOf(5, 9), 10);
    EXPECT_EQ(heightOf(6, 9), 10);
    EXPECT_EQ(heightOf(5, 7), 10);
    EXPECT_EQ(heightOf(6, 7), 10);
}

TEST_F(TerrainHeightsTest, GradesFollowTheEdgesAndShortenDiagonals) {
    setHeight(5, 5, 0);
    setHeight(6, 5, 40);
    setHeight(6, 6, 100);
    setHeight(5, 6, 20);
    struct Case {
        int32_t entry, exit;
        double grade;
    } cases[] = {
        {4, 0, (20 - 60) * 0.005},          // south edge mean 60 to north edge mean 20
        {6, 2, (70 - 10) * 0.005},          // west 10 to east 70
        {5, 1, (40 - 20) * 0.005 * 0.7092}, // corner 3 to corner 1
        {4, 1, (40 - 60) * 0.005 * 0.85},
        {7, 3, (100 - 0) * 0.005 * 0.7092}, // corner 0 to corner 2
        {0, 0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(trackGradeInCell(5, 5, c.entry, c.exit), c.grade) << c.entry << "->" << c.exit;
    EXPECT_EQ(trackGradeInCell(-1, 5, 4, 0), 0.0);
}
