#include "mapview_fixture.h"

#include "engine/stream.h"
#include "mapview/cell_pictures.h"
#include "mapview/mark_drain.h"
#include "mapview/world_file_view.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "ui/cursor.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <utility>
#include <vector>

class ViewFileTest : public MapViewTest {
  protected:
    CursorManager* cursors = nullptr;
    void SetUp() override {
        MapViewTest::SetUp();
        resetWorldFileState();
        createNewWorld(40, 24);
        // The busy cursor of a load needs the kit's cursor images, which this fixture's packs lack.
        cursors = g_cursorManager;
        g_cursorManager = nullptr;
    }
    void TearDown() override {
        g_cursorManager = cursors;
        resetWorldFileState();
        shutdownStreamTable();
        MapViewTest::TearDown();
    }
};

TEST_F(ViewFileTest, AWorldKeepsItsViewThroughSaveAndLoad) {
    MapView& main = *mapViewOf(addMap(kMainId, 640, 400));
    main.rotateBy(2);
    main.setZoom(6);
    main.scrollTo(-321, 123);
    main.field0 = 77;
    const MapView saved = main;
    ASSERT_TRUE(saveWorldFile("view", true));

    main.rotateBy(1);
    main.setZoom(3);
    main.scrollTo(5, 5);
    main.field0 = 0;
    ASSERT_TRUE(loadWorldFile("view", true)) << g_worldFileError;
    EXPECT_EQ(main.rotation, saved.rotation);
    EXPECT_EQ(main.zoom, saved.zoom);
    EXPECT_EQ(main.originX, saved.originX);
    EXPECT_EQ(main.originY, saved.originY);
    EXPECT_EQ(main.field0, 77);
}

// The world file keeps no cell pictures: the view builds them once the load is done.
TEST_F(ViewFileTest, ALoadedWorldHasTheCellPicturesItWasSavedWith) {
    paintTerrainRect(4, 4, 3, 3, kWaterType, 1, 1, 0, 0); // blends round the water
    drawWorldMarks();                                     // the frame's end draws them
    auto pictures = [] {
        std::vector<int32_t> all;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                CellDrawNode nodes[32];
                const int32_t n = cellDrawNodes(x, y, nodes, 32);
                for (int32_t i = 0; i < n; ++i)
                    all.insert(all.end(), {x, y, nodes[i].image, nodes[i].rotation});
            }
        return all;
    };
    const std::vector<int32_t> saved = pictures();
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(saveWorldFile("pictures", true));
    createNewWorld(40, 24);
    ASSERT_TRUE(loadWorldFile("pictures", true)) << g_worldFileError;
    EXPECT_EQ(pictures(), saved);
}

// A campaign map's picture marks what the view draws of its outline: the coasts and a territory's
// border stand out of the checkerboard, while open water and plain land keep it.
TEST_F(ViewFileTest, TheCampaignPictureMarksCoastsAndBorders) {
    paintTerrainRect(10, 4, 5, 5, kWaterType, 1, 1, 0, 0); // a lake, its middle cell away from land
    // Two territories side by side, the west one's border drawn toward the east one.
    uint32_t ids[2] = {};
    for (uint32_t& id : ids) {
        TerritoryRecord t{};
        t.inUse = 1;
        t.topLevel = 1;
        id = g_territoryTable->add(&t);
        getTerritoryRecord(id)->id = id;
    }
    paintTerritoryRect(0, 0, 24, 24, int32_t(ids[0]));
    paintTerritoryRect(24, 0, 16, 24, int32_t(ids[1]));
    g_scenario.previewKind = 1;
    ASSERT_TRUE(saveWorldFile("campaign", true)) << g_worldFileError;
    // 40 x 24 cells over 170 pixels: 4.25 pixels a cell, the rows centred.
    const int64_t step = int64_t(170) * 65536 / 40;
    const int32_t offY = (170 - int32_t(step * 24 >> 16)) / 2;
    auto at = [&](int32_t x, int32_t y) {
        const int32_t px = int32_t((int64_t(x) * step + step / 2) >> 16); // the cell's middle
        const int32_t py = offY + int32_t((int64_t(y) * step + step / 2) >> 16);
        return int(g_scenario.preview[size_t(py) * 170 + size_t(px)]);
    };
    EXPECT_EQ(at(10, 4), 1) << "a coast";
    EXPECT_EQ(at(12, 6), 2) << "open water on the checkerboard";
    EXPECT_EQ(at(23, 10), 1) << "the border, on the lower territory's side";
    EXPECT_EQ(at(20, 10), 3) << "plain land on the checkerboard";
    EXPECT_EQ(at(21, 10), 0);
}

// A program without a map view (kdx-sim, the kit) writes the campaign picture the game writes, and both
// mark exactly the cells the view draws a coast or a border on: every kind of ground at the water, a
// child territory and territories met only across water.
TEST_F(ViewFileTest, TheCampaignPictureIsTheSameWithAViewOrNone) {
    createNewWorld(60, 40);
    paintTerrainRect(8, 6, 44, 28, kWaterType, 1, 1, 0, 0);
    for (int32_t type = 0; type < kWaterType; ++type) // an island of each kind of ground
        paintTerrainRect(10 + (type % 6) * 7, 8 + (type / 6) * 8, 4, 4, type, 1, 1, 0, 0);
    uint32_t ids[3] = {};
    for (uint32_t& id : ids) {
        TerritoryRecord t{};
        t.inUse = 1;
        t.topLevel = &id != &ids[2]; // the third is a child territory
        id = g_territoryTable->add(&t);
        getTerritoryRecord(id)->id = id;
    }
    paintTerritoryRect(0, 0, 30, 40, int32_t(ids[1]));
    paintTerritoryRect(30, 0, 30, 40, int32_t(ids[0]));
    paintTerritoryRect(0, 0, 6, 6, int32_t(ids[2]));
    paintTerritoryRect(52, 34, 8, 6, int32_t(ids[1]));
    drawWorldMarks();
    g_scenario.previewKind = 1;

    ASSERT_TRUE(saveWorldFile("with view", true)) << g_worldFileError;
    const std::vector<uint8_t> withView(g_scenario.preview, g_scenario.preview + 170 * 170);
    const WorldFileHooks viewHooks = std::exchange(g_worldFileHooks, WorldFileHooks{});
    ASSERT_TRUE(saveWorldFile("without view", true)) << g_worldFileError;
    g_worldFileHooks = viewHooks;
    const std::vector<uint8_t> withoutView(g_scenario.preview, g_scenario.preview + 170 * 170);
    EXPECT_EQ(withoutView, withView);

    // Each cell's picture against what the view drew there.
    const int64_t step = int64_t(170) * 65536 / 60;
    const int32_t offY = (170 - int32_t(step * 40 >> 16)) / 2;
    int32_t outlined = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            if ((x + y) % 2) continue; // the checkerboard's dark squares carry no mark
            const int32_t px = int32_t((int64_t(x) * step + step / 2) >> 16);
            const int32_t py = offY + int32_t((int64_t(y) * step + step / 2) >> 16);
            const uint8_t layers = cellDrawLayers(x, y);
            const bool water = cellTerrainType(g_mapCells[size_t(y) * 60 + size_t(x)].tile) == kWaterType;
            const bool drawn = (layers & 2) || (water && (layers & 1));
            const bool edge = x == 0 || y == 0 || x == 59 || y == 39;
            outlined += drawn && !edge;
            EXPECT_EQ(int(withView[size_t(py) * 170 + size_t(px)]), drawn || edge ? 1
                                                                    : water       ? 2
                                                                                  : 3)
                << x << ", " << y;
        }
    EXPECT_GT(outlined, 100);
}

// A zoom outside 2..7 leaves the zoom alone; the rotation turns by the difference mod 4.
TEST_F(ViewFileTest, ABadViewBlockIsTakenSafely) {
    MapView& main = *mapViewOf(addMap(kMainId, 640, 400));
    WorldViewBlock block{};
    block.zoom = 9;
    block.rotation = 6;
    block.centreX = uint32_t(-40);
    block.centreY = 60;
    restoreView(block, true);
    EXPECT_EQ(main.zoom, kDefaultZoom);
    EXPECT_EQ(main.rotation, (kDefaultRotation + ((6 - kDefaultRotation) & 3)) & 3);
    EXPECT_EQ(main.originX, -40);
    EXPECT_EQ(main.originY, 60);
    block.zoom = 0x80000000u;
    block.rotation = 0xFFFFFFFFu;
    restoreView(block, true);
    EXPECT_EQ(main.zoom, kDefaultZoom);
    EXPECT_EQ(main.rotation, 3);
}
