// The draw nodes of laid track: images by shape, tints, corner fillers and masks without an image.
#include "../world_fixture.h"
#include "mapview/cell_pictures.h"
#include "mapview/track_pictures.h"
#include "railway/railway_records.h"
#include "railway/track_graphics.h"
#include "world/records/railway.h"
#include "world/tables/track_shapes.h"
#include "world/terrain_tables.h"

#include <vector>

namespace {

std::vector<CellDrawNode> layerOf(int32_t x, int32_t y, int32_t layer) {
    CellDrawNode buf[32];
    const int32_t n = cellDrawNodes(x, y, buf, 32);
    std::vector<CellDrawNode> out;
    for (int32_t i = 0; i < n; ++i)
        if (nodeLayer(buf[i]) == layer) out.push_back(buf[i]);
    return out;
}

class TrackGraphicsTest : public WorldTest {
  protected:
    void TearDown() override {
        g_highlightedTrackCompany = 0;
        g_currentCompanyId = 0;
        WorldTest::TearDown();
    }
    static void lay(int32_t x, int32_t y, uint8_t bits, uint32_t owner) {
        MapCell::addTrackPiece(cellAt(x, y), bits, 0, false, owner, false);
    }
};

TEST_F(TrackGraphicsTest, PiecesTakeTheImageOfTheirShapeAndTheTintOfTheirOwner) {
    g_currentCompanyId = 1;
    lay(4, 4, 0x11, 1); // north-south, our own
    lay(6, 4, 0x11, 2); // another company's
    const int32_t seed = getRandomSeed();
    EXPECT_TRUE(refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1));
    std::vector<CellDrawNode> own = layerOf(4, 4, kTrackLayer), other = layerOf(6, 4, kTrackLayer);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(nodeImage(own[0]), kTrackShapes[0x11].shape);
    EXPECT_EQ((own[0].image >> 3) & 7, kTrackSet);
    EXPECT_EQ(own[0].lightDelta, 0);
    EXPECT_EQ(other[0].lightDelta, -8);
    EXPECT_EQ(getRandomSeed(), seed);
    // A highlighted company is lit, every other dimmed.
    g_highlightedTrackCompany = 2;
    refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    EXPECT_EQ(layerOf(6, 4, kTrackLayer)[0].lightDelta, 16);
    EXPECT_EQ(layerOf(4, 4, kTrackLayer)[0].lightDelta, -16);
    // Rebuilding keeps one node per piece.
    EXPECT_EQ(layerOf(4, 4, kTrackLayer).size(), 1u);
}

TEST_F(TrackGraphicsTest, DoubleTrackAndDiagonalsFillTheirLayersAndCorners) {
    lay(5, 5, 0x22, 1); // north-east to south-west diagonal
    getTrackPiece(cellAt(5, 5)->trackPiece)->flags |= kTrackDouble;
    refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    std::vector<CellDrawNode> twin = layerOf(5, 5, kDoubleTrackLayer);
    ASSERT_EQ(twin.size(), 1u);
    EXPECT_EQ(nodeImage(twin[0]), trackImageForMask(0x22, true));
    EXPECT_TRUE(layerOf(5, 5, kTrackLayer).empty());
    // The diagonal from (5, 5) toward (6, 4) crosses the corner shared with (6, 5) and (5, 4).
    std::vector<CellDrawNode> filler = layerOf(6, 5, kTrackLayer);
    ASSERT_EQ(filler.size(), 1u);
    EXPECT_EQ(nodeImage(filler[0]), cornerFillerImage(8)); // its north-west corner
    ASSERT_EQ(layerOf(5, 4, kTrackLayer).size(), 1u);
    EXPECT_EQ(nodeImage(layerOf(5, 4, kTrackLayer)[0]), cornerFillerImage(2)); // its south-east corner
}

TEST_F(TrackGraphicsTest, AMaskWithoutAnImageAnswersFalseAndTheRestIsDrawn) {
    lay(3, 3, 0x11, 1);
    lay(8, 8, 0x11, 1);
    uint8_t bad = 0;
    for (int m = 1; m < 256 && !bad; ++m)
        if (!isValidTrackShape(uint8_t(m), false)) bad = uint8_t(m);
    ASSERT_NE(bad, 0);
    getTrackPiece(cellAt(8, 8)->trackPiece)->directions = bad;
    EXPECT_FALSE(refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1));
    EXPECT_EQ(layerOf(3, 3, kTrackLayer).size(), 1u);
    // Off the map: nothing to draw, and nothing wrong.
    EXPECT_TRUE(refreshTrackGraphicsRect(-9, -9, -2, -2));
    // Removing the piece removes its nodes on the next refresh.
    cellAt(3, 3)->trackPiece = 0;
    refreshTrackGraphicsRect(3, 3, 3, 3);
    EXPECT_TRUE(layerOf(3, 3, kTrackLayer).empty());
}

// Without a preview store the piece's own preview bits choose the layer: the preview-double flag
// sends it to layer 7; a preview over water (another byte's bit) is still single track.
TEST_F(TrackGraphicsTest, WithoutAPreviewStoreThePiecesPreviewDoubleFlagChoosesTheLayer) {
    ASSERT_EQ(g_trackPreviewAt, nullptr);
    lay(5, 5, 0x11, 1);
    TrackPiece* p = getTrackPiece(cellAt(5, 5)->trackPiece);
    p->directions = 0, p->secondMask = 0x11;
    struct Case {
        uint8_t flags, waterFlags;
        int32_t layer, other;
    };
    const Case cases[] = {{kTrackPreviewDouble, 0, kPreviewDoubleLayer, kPreviewTrackLayer},
                          {0, kTrackPreviewWater, kPreviewTrackLayer, kPreviewDoubleLayer}};
    for (const Case& c : cases) {
        p->flags = c.flags, p->waterFlags = c.waterFlags;
        refreshTrackGraphicsRect(5, 5, 5, 5, true);
        ASSERT_EQ(layerOf(5, 5, c.layer).size(), 1u) << int(c.flags);
        EXPECT_EQ(nodeImage(layerOf(5, 5, c.layer)[0]),
                  trackImageForMask(0x11, c.layer == kPreviewDoubleLayer));
        EXPECT_TRUE(layerOf(5, 5, c.other).empty()) << int(c.flags);
    }
}

} // namespace

// Under the track rule a marked piece is 8 darker, and under the special-cargo rule so is track
// beside a marked station; each rule off, nothing changes.
TEST_F(TrackGraphicsTest, ScenarioRulesDarkenMarkedTrackAndTrackBesideAMarkedStation) {
    g_currentCompanyId = 1;
    lay(4, 4, 0x11, 1);
    lay(8, 4, 0x11, 1);
    getTrackPiece(cellAt(4, 4)->trackPiece)->flags |= kTrackMarked;
    Station s{};
    s.x = 9, s.y = 5;
    s.passageMark = 1;
    const uint32_t station = g_stationTable->add(&s);
    getStation(station)->id = uint16_t(station);
    insertCellObject(cellAt(9, 5), kCellObjectStation, station);
    struct Case {
        bool trackRule, cargoRule;
        int32_t marked, beside;
    };
    const Case cases[] = {
        {false, false, 0, 0}, {true, false, -8, 0}, {false, true, 0, -8}, {true, true, -8, -8}};
    for (const Case& c : cases) {
        g_scenario.trackRule = c.trackRule;
        g_scenario.specialCargo = c.cargoRule;
        refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        EXPECT_EQ(layerOf(4, 4, kTrackLayer)[0].lightDelta, c.marked) << c.trackRule << c.cargoRule;
        EXPECT_EQ(layerOf(8, 4, kTrackLayer)[0].lightDelta, c.beside) << c.trackRule << c.cargoRule;
    }
    g_scenario.trackRule = 0;
    g_scenario.specialCargo = false;
}
