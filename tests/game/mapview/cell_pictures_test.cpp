// Terrain tiles, blend pieces and the cell draw lists, on a small world from the program's own
// world creation.
#include "game/world_fixture.h"
#include "mapview/cell_pictures.h"
#include "mapview/mark_drain.h"
#include "mapview/track_pictures.h"
#include "railway/railway_records.h"
#include "railway/track_graphics.h"
#include "world/cell_contents.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world_hash.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<CellDrawNode> nodesOf(int32_t x, int32_t y) {
    buildMarkedPictures(); // what the world marked is drawn before a view reads it
    CellDrawNode buf[32];
    const int32_t n = cellDrawNodes(x, y, buf, 32);
    return std::vector<CellDrawNode>(buf, buf + n);
}
std::vector<CellDrawNode> layerOf(int32_t x, int32_t y, int32_t layer) {
    std::vector<CellDrawNode> out;
    for (const CellDrawNode& n : nodesOf(x, y))
        if (nodeLayer(n) == layer) out.push_back(n);
    return out;
}
int32_t typeOf(int32_t x, int32_t y) {
    return cellTerrainType(cellAt(x, y)->tile);
}
void paint(int32_t x, int32_t y, int32_t w, int32_t h, int32_t type) {
    paintTerrainRect(x, y, w, h, type, 1, 1, 0, 0);
}

} // namespace

// A view watches the world's marks, as in the program.
class TerrainTilesTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        watchViewMarks(true);
    }
    void TearDown() override {
        watchViewMarks(false);
        WorldTest::TearDown();
    }
};

TEST(TerrainTables, NumberingFitsTheTablesAndTiesEveryTileToItsType) {
    const TerrainTables& t = terrainTables();
    EXPECT_LE(t.tileCount, kMaxTerrainTiles);
    EXPECT_LE(t.imageCount, kGroundImages);
    EXPECT_EQ(t.types[0].firstPlain, 0);
    for (int type = 0; type < kTerrainTypes; ++type) {
        const TerrainTypeRow& r = t.types[type];
        for (int k = 0; k < r.plainCount + r.alternativeCount; ++k)
            EXPECT_EQ(tileTerrainType(r.firstPlain + k), type);
        EXPECT_EQ(r.transitionBase + kTransitionTiles <= t.tileCount, true);
        for (int n = 0; n < kTerrainTypes; ++n)
            if (r.blendBase[n]) {
                EXPECT_EQ(tileTerrainType(r.blendBase[n]), type);
            }
    }
    // The coast pieces are ground images 5..12, reached from base ground's tiles 5..12.
    for (int tile = 5; tile <= 12; ++tile)
        EXPECT_EQ(tileGroundImage(tile), tile);
    // A file's 10-bit tile beyond the tables reads as base ground.
    EXPECT_EQ(tileTerrainType(1023), kBaseGroundType);
    EXPECT_EQ(tileGroundImage(1023), 0);
    // The turning families rotate by three images a quarter turn, within their twelve.
    const int32_t first = t.remapFirst[1];
    EXPECT_EQ(remapTurningImage(1, first + 2, 0, 1), first + 5);
    EXPECT_EQ(remapTurningImage(1, first + 11, 3, 0), first + 8);
}

TEST(TerrainTables, BlendPiecesFollowTheRunsOfTheMask) {
    struct Case {
        uint8_t mask;
        int32_t kind, turn;
        uint8_t left;
    } cases[] = {
        {0xFF, 4, 0, 0x00}, {0x01, 1, 1, 0x00}, // bits 7 and 1 are filled in: the run 7, 0, 1
        {0x02, 0, 0, 0x00},                     // a lone diagonal: one-bit run starting at 1
        {0x10, 1, 3, 0x00},                     // south: run 3, 4, 5
        {0x11, 1, 3, 0x83},                     // north and south: the run 3..5 first, the other is left
        {0x05, 2, 1, 0x00},                     // north and east: run 7..3
    };
    for (const Case& c : cases) {
        uint8_t mask = c.mask;
        int32_t kind = -1, turn = -1;
        pickBlendPiece(mask, kind, turn);
        EXPECT_EQ(kind, c.kind) << int(c.mask);
        EXPECT_EQ(turn, c.turn) << int(c.mask);
        EXPECT_EQ(mask, c.left) << int(c.mask);
    }
}

TEST_F(TerrainTilesTest, ANewWorldIsLaidWithPlainTilesOfItsGround) {
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            ASSERT_EQ(typeOf(x, y), 6);
            const TerrainTypeRow& r = terrainTables().types[6];
            const int32_t tile = cellAt(x, y)->tile >> 6;
            const bool alternative = tilePositionKey(x, y) == 1;
            const int32_t first = alternative ? r.firstAlternative : r.firstPlain;
            const int32_t count = alternative ? r.alternativeCount : r.plainCount;
            EXPECT_TRUE(tile >= first && tile < first + count) << x << "," << y;
        }
}

TEST_F(TerrainTilesTest, ThePositionKeyWrapsIn32BitsAndKeepsItsSign) {
    // 1 x 1103515245 - 0 = 1103515245; mod 40 = 5.
    EXPECT_EQ(tilePositionKey(0, 1), 5);
    // -967938816 as a signed remainder.
    EXPECT_EQ(tilePositionKey(1, 0), -967938816 % 40);
    // Wraps: 3 x 1103515245 overflows 32 bits.
    EXPECT_EQ(tilePositionKey(0, 3), int32_t(3u * 1103515245u) % 40);
}

TEST_F(TerrainTilesTest, NodesKeepDescendingLayersWithTheNewestFirstAmongEquals) {
    auto node = [](int32_t layer, int32_t image) {
        CellDrawNode n{};
        n.image = drawNodeImageWord(layer, 0, image);
        return n;
    };
    addCellDrawNode(3, 3, node(3, 1));
    addCellDrawNode(3, 3, node(1, 2));
    addCellDrawNode(3, 3, node(2, 3));
    addCellDrawNode(3, 3, node(2, 4));
    std::vector<CellDrawNode> list = nodesOf(3, 3);
    ASSERT_EQ(list.size(), 4u);
    const int32_t layers[] = {3, 2, 2, 1}, images[] = {1, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nodeLayer(list[size_t(i)]), layers[i]);
        EXPECT_EQ(nodeImage(list[size_t(i)]), images[i]);
    }
    EXPECT_TRUE(cellAt(3, 3)->flags & kCellHasDrawNodes);
    EXPECT_TRUE(cellAt(3, 3)->content & kCellSpecialTile);
    EXPECT_FALSE(clearCellDrawCache(3, 3, 0, false));
    EXPECT_TRUE(clearCellDrawCache(3, 3, 2, false));
    EXPECT_EQ(nodesOf(3, 3).size(), 2u);
    EXPECT_TRUE(clearCellDrawCache(3, 3, 0, true));
    EXPECT_FALSE(cellAt(3, 3)->flags & kCellHasDrawNodes);
    EXPECT_FALSE(cellAt(3, 3)->content & kCellSpecialTile);
}

TEST_F(TerrainTilesTest, WaterBesideLandGetsBlendsThatGoWhenTheLandComesBack) {
    paint(5, 5, 1, 1, kWaterType);
    EXPECT_EQ(typeOf(5, 5), kWaterType);
    // Land all round: one full piece of the land's ground over the water.
    std::vector<CellDrawNode> blends = layerOf(5, 5, kBlendLayer);
    ASSERT_EQ(blends.size(), 1u);
    const TerrainTables& t = terrainTables();
    EXPECT_EQ(nodeImage(blends[0]), t.tileImage[t.types[6].blendBase[kWaterType] + 4]);
    // The land cells take no pieces toward water.
    EXPECT_TRUE(layerOf(4, 5, kBlendLayer).empty());
    paint(5, 5, 1, 1, 6);
    for (int32_t y = 4; y <= 6; ++y)
        for (int32_t x = 4; x <= 6; ++x)
            EXPECT_TRUE(layerOf(x, y, kBlendLayer).empty()) << x << "," << y;
}

TEST_F(TerrainTilesTest, LandBlendsFromTheNorthAndWestOnly) {
    paint(0, 0, g_mapWidth, g_mapHeight, 1);
    paint(5, 4, 1, 1, 2); // north of (5, 5)
    paint(4, 5, 1, 1, 2); // west of (5, 5): mask 5 makes two pieces
    std::vector<CellDrawNode> blends = layerOf(5, 5, kBlendLayer);
    ASSERT_EQ(blends.size(), 2u);
    EXPECT_EQ(blends[0].rotation, 2); // newest first
    EXPECT_EQ(blends[1].rotation, 0);
    // Pairs we do not blend (1 over 3) make nothing.
    paint(0, 0, g_mapWidth, g_mapHeight, 3);
    paint(5, 4, 1, 1, 1);
    EXPECT_TRUE(layerOf(5, 5, kBlendLayer).empty());
}

TEST_F(TerrainTilesTest, BordersAreDrawnTowardHigherTopLevelTerritoriesOnly) {
    while (recordCount(g_territoryTable) < 4) {
        Territory t{};
        t.inUse = 1;
        add(g_territoryTable, t);
    }
    for (uint32_t id = 1; id <= 3; ++id)
        getTerritory(id)->topLevel = 1;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(x <= 4 ? 1 : x == 5 ? 2 : 3);
    rebuildTerritoryBorders(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    // Territory 2 borders 3 on its east side: one straight piece (the run 1..3).
    std::vector<CellDrawNode> mid = layerOf(5, 5, kBorderLayer);
    ASSERT_EQ(mid.size(), 1u);
    EXPECT_EQ(nodeImage(mid[0]), 1);
    EXPECT_EQ(mid[0].rotation, 0);
    EXPECT_EQ((mid[0].image >> 3) & 7, kTerritorySet);
    EXPECT_EQ(layerOf(4, 5, kBorderLayer).size(), 1u); // 1 toward 2
    EXPECT_TRUE(layerOf(6, 5, kBorderLayer).empty());  // 3 toward nothing higher
    EXPECT_TRUE(layerOf(2, 5, kBorderLayer).empty());
}

TEST_F(TerrainTilesTest, RiverPiecesFollowTheTableAndTheMouthMeetsTheSea) {
    EXPECT_EQ(riverPieceEntry(2, 5), 0x00);
    EXPECT_EQ(riverPieceEntry(1, 5), -1);
    EXPECT_EQ(riverPieceEntry(3, 5), -1);
    for (int32_t y = 4; y <= 6; ++y)
        cellAt(5, y)->tile |= kTileRiver;
    auto setDirection = [](int32_t x, int32_t y, int32_t d) {
        cellAt(x, y)->tile = uint16_t((cellAt(x, y)->tile & ~6) | d << 1);
    };
    setDirection(5, 5, 2);
    rebuildRiverPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    std::vector<CellDrawNode> piece = layerOf(5, 5, kRiverLayer);
    ASSERT_EQ(piece.size(), 1u);
    EXPECT_EQ(piece[0].rotation, 0);
    const int32_t v = hashedRandomRange(7 * 5 + 19 * 5, 0, 5);
    const int32_t images[6] = {0, 9, 12, 15, 16, 17};
    EXPECT_EQ(nodeImage(piece[0]), images[v]);
    setDirection(5, 5, 1);
    rebuildRiverPieces(5, 5, 5, 5);
    EXPECT_TRUE(layerOf(5, 5, kRiverLayer).empty());
}

TEST_F(TerrainTilesTest, RoadBendsTakeTheirVariantFromTheNeighboursBends) {
    int32_t piece = -1, turn = -1;
    roadPieceFor(6, 0x2, piece, turn); // east shows a bend
    EXPECT_EQ(piece, 6);
    EXPECT_EQ(turn, 3);
    roadPieceFor(6, 0x6, piece, turn);
    EXPECT_EQ(piece, 5);
    roadPieceFor(6, 0x4, piece, turn);
    EXPECT_EQ(piece, 7);
    roadPieceFor(6, 0x0, piece, turn);
    EXPECT_EQ(piece, 1);
    roadPieceFor(5, 0, piece, turn);
    EXPECT_EQ(piece, 0); // straight
    // Through the marks: an L of marked cells shows a bend at its corner and ends at its tips.
    setCellMark(5, 5, 1);
    setCellMark(6, 5, 1);
    setCellMark(5, 6, 1);
    std::vector<CellDrawNode> corner = layerOf(5, 5, kCellMarkLayer);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(nodeImage(corner[0]), 1);
    EXPECT_EQ(corner[0].rotation, 3);
    ASSERT_EQ(layerOf(6, 5, kCellMarkLayer).size(), 1u);
    EXPECT_EQ(nodeImage(layerOf(6, 5, kCellMarkLayer)[0]), 4); // a road end
    setCellMark(6, 5, 0);
    EXPECT_TRUE(layerOf(6, 5, kCellMarkLayer).empty());
}

TEST_F(TerrainTilesTest, RedrawOnlyRebuildsKeepTheHashAndTheStream) {
    for (int32_t y = 4; y <= 6; ++y)
        cellAt(5, y)->tile |= kTileRiver;
    cellAt(8, 8)->subtype |= kCellRoad;
    paint(2, 2, 2, 2, kWaterType);
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    const uint64_t hash = computeWorldHash();
    const int32_t seed = getRandomSeed();
    rebuildTerritoryBorders(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    rebuildRiverPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    rebuildCellMarkPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    reorientCellDrawCache(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    refreshTerrainRect(0, 0, g_mapWidth, g_mapHeight);
    EXPECT_EQ(computeWorldHash(), hash);
    EXPECT_EQ(getRandomSeed(), seed);
}

// What a cell's pictures leave in it: its own bytes but the list's slot, and its nodes in order.
std::string derivedCells() {
    std::string out;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const MapCell* c = cellAt(x, y);
            out += std::to_string(c->tile) + " " + std::to_string(c->content) + " " +
                   std::to_string(c->flags) + ":";
            for (const CellDrawNode& n : nodesOf(x, y))
                out += " " + std::to_string(n.image) + "/" + std::to_string(n.rotation);
            out += "\n";
        }
    return out;
}

TEST_F(TerrainTilesTest, TheLoadsOnePassDerivesAndDrawsFromTheStreamAsTheRectanglesRebuildsDo) {
    // A 2 x 2 block of marks: each of its corners shows a bend only once its later neighbours have
    // their pieces.
    for (int32_t y = 5; y <= 6; ++y)
        for (int32_t x = 5; x <= 6; ++x)
            cellAt(x, y)->subtype |= kCellRoad;
    for (int32_t y = 4; y <= 6; ++y)
        cellAt(9, y)->tile |= kTileRiver;
    paint(2, 2, 2, 2, kWaterType);
    paint(11, 3, 3, 2, 3);
    // Tiles outside their types' plain tiles: each draws a plain one from the stream, in map order.
    for (const auto& [x, y] : {std::pair{1, 8}, {12, 9}, {7, 2}})
        cellAt(x, y)->tile = uint16_t(1000 << 6 | (cellAt(x, y)->tile & 63));
    const std::vector<MapCell> start(g_mapCells, g_mapCells + g_mapWidth * g_mapHeight);
    const int32_t seed = getRandomSeed();
    auto fromEmptyLists = [&] {
        resetCellDrawCache();
        std::copy(start.begin(), start.end(), g_mapCells);
        for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
            g_mapCells[i].drawList = 0;
        setRandomSeed(seed);
    };
    fromEmptyLists();
    refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    rebuildRiverPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    rebuildCellMarkPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    refreshTerrainRect(0, 0, g_mapWidth, g_mapHeight);
    const std::string byRectangles = derivedCells();
    const int32_t seedAfter = getRandomSeed();
    ASSERT_NE(seedAfter, seed);
    ASSERT_EQ(nodeImage(layerOf(5, 5, kCellMarkLayer).at(0)), 5); // the corner bent toward both sides

    fromEmptyLists();
    buildLoadedCellPictures();
    EXPECT_EQ(derivedCells(), byRectangles);
    EXPECT_EQ(getRandomSeed(), seedAfter);
}

TEST_F(TerrainTilesTest, ClippingAndOffMapRectanglesDoNothing) {
    int32_t x0 = -5, y0 = -5, x1 = -1, y1 = 3;
    EXPECT_FALSE(clipRectToMap(x0, y0, x1, y1));
    x0 = -5, y0 = 2, x1 = 3, y1 = 3;
    EXPECT_TRUE(clipRectToMap(x0, y0, x1, y1));
    EXPECT_EQ(x0, 0);
    const int32_t seed = getRandomSeed();
    paintTerrainRect(-10, -10, 5, 5, 2, 1, 1, 1, 1);
    paintTerrainRect(0, 0, 3, 3, 99, 1, 1, 0, 1); // no such type
    EXPECT_EQ(getRandomSeed(), seed);
    EXPECT_EQ(typeOf(0, 0), 6);
    // A tile beyond the tables reads as base ground and is repainted with a plain tile.
    cellAt(1, 1)->tile = uint16_t(1000 << 6);
    EXPECT_EQ(typeOf(1, 1), kBaseGroundType);
    fixTerrainEdgesRect(1, 1, 1, 1);
    EXPECT_LT(cellAt(1, 1)->tile >> 6, terrainTables().types[0].plainCount);
}
