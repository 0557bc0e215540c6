// Vegetation seeding, the content brush with its fences, and the river and cell marks.
#include "game/world_fixture.h"
#include "mapview/cell_pictures.h"
#include "mapview/mark_drain.h"
#include "world/cell_contents.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"

namespace {

int32_t kindAt(int32_t x, int32_t y) {
    return cellAt(x, y)->content & kCellKindMask;
}
int32_t subtypeAt(int32_t x, int32_t y) {
    return cellAt(x, y)->subtype & kCellSubtypeMask;
}
void setContent(int32_t x, int32_t y, int32_t kind, int32_t subtype) {
    cellAt(x, y)->content = uint8_t((cellAt(x, y)->content & 0xF0) | kind);
    cellAt(x, y)->subtype = uint8_t((cellAt(x, y)->subtype & 0xE0) | subtype);
}
int32_t directionAt(int32_t x, int32_t y) {
    return (cellAt(x, y)->tile >> 1) & 3;
}
bool riverAt(int32_t x, int32_t y) {
    return cellAt(x, y)->tile & kTileRiver;
}

} // namespace

class CellContentsTest : public WorldTest {
  protected:
    void TearDown() override {
        g_treeKind = 1;
        WorldTest::TearDown();
    }
};

TEST_F(CellContentsTest, TheBrushPaintsDensitiesAndRemovesThem) {
    // Radius 0 touches the centre only; heavy amounts skip the chance draw.
    g_treeKind = 5;
    paintCellContent(5, 5, 0, 20, 1);
    EXPECT_EQ(kindAt(5, 5), 5);
    EXPECT_EQ(subtypeAt(5, 5), 8);
    for (int32_t y = 4; y <= 6; ++y)
        for (int32_t x = 4; x <= 6; ++x)
            if (x != 5 || y != 5) {
                EXPECT_EQ(kindAt(x, y), 0);
            }
    setContent(5, 5, 5, 7);
    paintCellContent(5, 5, 0, 23, 0);
    EXPECT_EQ(subtypeAt(5, 5), 8); // 7 + 23 stops at 8
    setContent(5, 5, 5, 7);
    paintCellContent(5, 5, 0, -29, 0);
    EXPECT_EQ(kindAt(5, 5), 0);
    // The circle keeps to the truncated distance: radius 1 takes the corners (1.41), not (7, 5).
    paintCellContent(5, 5, 1, 20, 0);
    EXPECT_EQ(kindAt(6, 6), 5);
    EXPECT_EQ(kindAt(7, 5), 0);
    // Water and marked cells are left alone; a huge radius stays on the map.
    paintTerrainRect(0, 0, 2, 2, kWaterType, 0, 1, 0, 0);
    cellAt(3, 3)->subtype |= kCellRoad;
    paintCellContent(0, 0, 1 << 30, 20, 1);
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(3, 3), 0);
    EXPECT_EQ(kindAt(10, 10), 5);
}

TEST_F(CellContentsTest, LightStrokesDrawTheSkipChanceFromTheStream) {
    g_treeKind = 5;
    const int32_t seed = getRandomSeed();
    paintCellContent(5, 5, 0, 3, 0);
    EXPECT_NE(getRandomSeed(), seed);
    // The same stroke from the same seed paints alike.
    const uint8_t first = cellAt(5, 5)->content, firstSub = cellAt(5, 5)->subtype;
    setContent(5, 5, 0, 0);
    setRandomSeed(seed);
    paintCellContent(5, 5, 0, 3, 0);
    EXPECT_EQ(cellAt(5, 5)->content, first);
    EXPECT_EQ(cellAt(5, 5)->subtype, firstSub);
}

TEST_F(CellContentsTest, FencesRunAlongAnUnmarkedSideOnly) {
    g_treeKind = 13;
    // No marked neighbour, or all four: no fence.
    cellAt(5, 5)->subtype |= kCellRoad;
    paintCellContent(5, 5, 0, 0, 0);
    EXPECT_EQ(kindAt(5, 5), 0);
    for (int32_t d = 0; d < 4; ++d) {
        const int32_t dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        cellAt(5 + dx[d], 5 + dy[d])->subtype |= kCellRoad;
    }
    paintCellContent(5, 5, 0, 0, 0);
    EXPECT_EQ(kindAt(5, 5), 0);
    // Only the west neighbour unmarked: the fence takes side 3.
    cellAt(4, 5)->subtype &= ~kCellRoad;
    for (int i = 0; i < 8; ++i) {
        paintCellContent(5, 5, 0, 0, 0);
        ASSERT_EQ(kindAt(5, 5), 13);
        const int32_t s = subtypeAt(5, 5);
        EXPECT_EQ(s % 4, (3 - 2) & 3);
        EXPECT_NE(s / 4, 3);
    }
    // A negative stroke removes it.
    paintCellContent(5, 5, 0, -20, 0);
    EXPECT_EQ(kindAt(5, 5), 0);
}

TEST_F(CellContentsTest, SeedingFollowsTheVegetationRowsAndTheStream) {
    paintTerrainRect(0, 0, 8, 12, 10, 0, 1, 0, 0); // snow: no vegetation
    setContent(1, 1, 3, 9);
    setContent(2, 2, 7, 4); // a planted kind stays
    const int32_t seed = getRandomSeed();
    seedVegetationRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    EXPECT_NE(getRandomSeed(), seed);
    EXPECT_EQ(kindAt(1, 1), 0);
    EXPECT_EQ(kindAt(2, 2), 7);
    int32_t seeded = 0;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 8; x < g_mapWidth; ++x)
            if (kindAt(x, y) == 3) {
                ++seeded;
                EXPECT_GT(terrainTables().vegetation[6].weights[subtypeAt(x, y)], 0);
            }
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < 8; ++x)
            if (x != 2 || y != 2) {
                EXPECT_EQ(kindAt(x, y), 0);
            }
    // Weight scales: 10000 over the row's weights.
    EXPECT_FLOAT_EQ(terrainTables().vegetation[0].weightScale, 10000.0f / 55.0f);
    (void)seeded;
}

TEST_F(CellContentsTest, RiversTurnAlongTheirNeighbours) {
    // Alone: it points north; with neighbours north and south, setting again swaps it.
    setCellRiver(5, 5, 1, 1);
    EXPECT_EQ(directionAt(5, 5), 0);
    const int32_t seed = getRandomSeed();
    setCellRiver(5, 5, 0, 1);
    setCellRiver(5, 5, 0, 1); // clearing a cell without a river does nothing
    EXPECT_FALSE(riverAt(5, 5));
    EXPECT_EQ(getRandomSeed(), seed);
    cellAt(5, 4)->tile |= kTileRiver;
    cellAt(5, 6)->tile |= kTileRiver;
    setCellRiver(5, 5, 1, 0);
    EXPECT_EQ(directionAt(5, 5), 0);
    setCellRiver(5, 5, 1, 0);
    EXPECT_EQ(directionAt(5, 5), 2);
    setCellRiver(5, 5, 1, 0);
    EXPECT_EQ(directionAt(5, 5), 0);
}

TEST_F(CellContentsTest, AThreeCellRunFollowsItsTurnedMiddle) {
    watchViewMarks(true); // a view shows the world: the pieces are drawn at its next frame
    for (int32_t x = 4; x <= 6; ++x)
        cellAt(x, 5)->tile |= kTileRiver;
    cellAt(5, 5)->tile = uint16_t((cellAt(5, 5)->tile & ~6) | 1 << 1); // east
    setCellRiver(5, 5, 1, 1);
    EXPECT_EQ(directionAt(5, 5), 3);
    EXPECT_EQ(directionAt(4, 5), 3);
    EXPECT_EQ(directionAt(6, 5), 3);
    // The pieces follow: every cell of the run has one, and the bank cells none.
    buildMarkedPictures();
    CellDrawNode buf[8];
    for (int32_t x = 4; x <= 6; ++x) {
        const int32_t n = cellDrawNodes(x, 5, buf, 8);
        ASSERT_EQ(n, 1) << x;
        EXPECT_EQ(nodeLayer(buf[0]), kRiverLayer);
    }
    EXPECT_EQ(cellDrawNodes(5, 4, buf, 8), 0);
    // River cells take no decoration.
    EXPECT_TRUE(cellAt(5, 5)->flags & kCellNoDecoration);
}

// The flood from an edited cell through every river cell joined to it, in passes over a growing
// rectangle: a cell reached from a neighbour pointing at it runs on away from it, one reached from a
// neighbour that does not points into it; the edited cell keeps its direction, a river apart is left
// alone, and the rectangle covers the cells reached. The run up the east side needs later passes.
TEST_F(CellContentsTest, OrientingARiverFloodsItsJoinedCells) {
    struct River {
        int32_t x, y, before, after;
    } cells[] = {
        {8, 6, 1, 1},                                                             // edited, pointing east
        {9, 6, 0, 1}, {10, 6, 0, 0}, {10, 5, 0, 0}, {10, 4, 0, 1}, {11, 4, 0, 1}, // on from it
        {7, 6, 0, 1}, {6, 6, 0, 1},  {6, 7, 0, 0},  {6, 8, 0, 0},                 // into it
        {2, 2, 2, 2},                                                             // apart
    };
    for (const River& c : cells)
        cellAt(c.x, c.y)->tile = uint16_t((cellAt(c.x, c.y)->tile & ~7) | c.before << 1 | 1);
    int32_t x0, y0, x1, y1;
    orientRiverNetwork(8, 6, &x0, &y0, &x1, &y1);
    for (const River& c : cells)
        EXPECT_EQ(directionAt(c.x, c.y), c.after) << c.x << "," << c.y;
    EXPECT_EQ(x0, 6);
    EXPECT_EQ(y0, 4);
    EXPECT_EQ(x1, 11);
    EXPECT_EQ(y1, 8);
}

TEST_F(CellContentsTest, PlatformMarksKeepOffTheLastRowAndColumn) {
    markCellsNearBuilding(g_mapWidth - 1, g_mapHeight - 1, 1);
    EXPECT_FALSE(cellAt(g_mapWidth - 1, g_mapHeight - 1)->tile & 8);
    EXPECT_TRUE(cellAt(g_mapWidth - 2, g_mapHeight - 2)->tile & 8);
    togglePlatformMarkSquare(g_mapWidth - 1, g_mapHeight - 1, 1);
    EXPECT_TRUE(cellAt(g_mapWidth - 1, g_mapHeight - 1)->tile & 8);
    EXPECT_FALSE(cellAt(g_mapWidth - 2, g_mapHeight - 2)->tile & 8);
}

TEST_F(CellContentsTest, DecorationFlagsDropEmptyTreesAndMarkEdges) {
    setContent(5, 5, 2, 0); // a tree kind without density goes
    setContent(6, 6, 3, 0); // seeded vegetation of subtype 0 stays
    setContent(7, 7, 1, 4);
    cellAt(8, 7)->tile |= kTileRiver; // a river beside it
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    EXPECT_EQ(kindAt(5, 5), 0);
    EXPECT_EQ(kindAt(6, 6), 3);
    EXPECT_TRUE(cellAt(6, 6)->flags & kCellDecorated);
    EXPECT_FALSE(cellAt(6, 6)->flags & kCellDecorationEdge);
    EXPECT_TRUE(cellAt(7, 7)->flags & kCellDecorationEdge); // next to a cell without decoration
    EXPECT_TRUE(cellAt(8, 7)->flags & kCellNoDecoration);
}
