// The tool overlay: what each tool tints, the catchment marks kept out of the world, releasing the
// buffer, and the tint and a brush stroke seen in pictures of a kit world.
#include "../world_fixture.h"
#include "engine/pcx.h"
#include "map_picture_fixture.h"
#include "mapview/map_renderer.h"
#include "mapview/tool_overlay.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "world/terrain_heights.h"
#include "world/world_hash.h"

#include <cstdlib>
#include <string>

namespace {

// The tests set the globals that a tool reads, call computeToolOverlay and read the result back
// cell by cell with toolOverlayAt, or building by building with catchmentHighlight. An argument of
// 0 computes the overlay for the current tool, hover cell and selected station, and 1 releases the
// buffer. Nothing recomputes by itself here, so each change of those globals needs a new call
// before it shows. The picture tests at the end draw the map into the back buffer and compare
// hashes of its pixels. The globals outlive a test, so both fixtures put them back.
class ToolOverlayTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        createNewWorld(40, 40);
        g_mapTool = MapToolState{};
    }
    void TearDown() override {
        g_mapTool = MapToolState{};
        g_selectedStationId = 0;
        clearGhostBuildings();
        WorldTest::TearDown();
    }
    // Sets the tool state first and computes last. The other inputs, previewBuilding, optionB and
    // the selected station, are left as they are, so a caller that needs them must set them before
    // this call.
    static void hover(int32_t tool, int32_t size, int32_t x, int32_t y) {
        g_mapTool.currentTool = tool;
        g_mapTool.optionA = size;
        g_mapTool.hoverX = x;
        g_mapTool.hoverY = y;
        computeToolOverlay(0);
    }
    // Counts the cells with a tint other than 0 over the whole map; the strength of a tint does
    // not enter.
    static int32_t tinted() {
        int32_t n = 0;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                n += toolOverlayAt(x, y) != 0;
        return n;
    }
};

TEST_F(ToolOverlayTest, EachToolTintsItsArea) {
    // Brush size 2 is radius 5: 10 at the hover cell falling to 10 - 8 = 2 at distance 5.
    hover(ToolSmoothBrush, 2, 20, 20);
    EXPECT_EQ(toolOverlayAt(20, 20), 10);
    // In whole numbers 8 * 3 / 5 is 4, so the tint at distance 3 is 6.
    EXPECT_EQ(toolOverlayAt(23, 20), 10 - 8 * 3 / 5);
    EXPECT_EQ(toolOverlayAt(25, 20), 2);
    EXPECT_EQ(toolOverlayAt(26, 20), 0);
    EXPECT_EQ(toolOverlayAt(24, 24), 2); // 5.66 truncates to 5
    struct Case {
        // value is the tint expected at the hover cell, cells the number of tinted cells on the
        // whole map, so a stray tint elsewhere fails the row too.
        int32_t tool, size, value, cells;
    } cases[] = {
        {ToolBulldoze, 0, 7, 1},   {ToolBulldoze, 1, 7, 25},     // radius 2: 2.83 truncates to 2
        {ToolPlantTrees, 0, 7, 1}, {ToolPaintTerrain, 2, 7, 49}, // a square of side 7
        {ToolCity, 4, 7, 1},       {ToolLevelBrush, 0, 10, 9},
    };
    for (const Case& c : cases) {
        hover(c.tool, c.size, 20, 20);
        EXPECT_EQ(toolOverlayAt(20, 20), c.value) << c.tool;
        EXPECT_EQ(tinted(), c.cells) << c.tool << " size " << c.size;
    }
    // At the map's corner only the cells on the map are tinted.
    hover(ToolPaintTerrain, 4, 0, 0);
    // The brush reaches 20 cells each way from the hover cell. From (0, 0) only columns and rows 0
    // to 20 are on the map, 441 cells of the full 41 x 41.
    EXPECT_EQ(tinted(), 21 * 21);
}

TEST_F(ToolOverlayTest, WithNothingToShowTheBufferIsReleased) {
    hover(ToolBulldoze, 2, 5, 5);
    ASSERT_NE(toolOverlay(), nullptr);
    hover(ToolSelect, 2, 5, 5);
    EXPECT_EQ(toolOverlay(), nullptr);
    hover(ToolBulldoze, 2, -1, -1);
    EXPECT_EQ(toolOverlay(), nullptr);
    // Builds the buffer again, so that the call with 1 has something to release.
    hover(ToolBulldoze, 2, 5, 5);
    computeToolOverlay(1);
    EXPECT_EQ(toolOverlay(), nullptr);
    // Reading a cell stays valid without a buffer and gives 0.
    EXPECT_EQ(toolOverlayAt(5, 5), 0);
    // The territory tool shows its territory without a hover cell; water stays untinted.
    for (int32_t x = 0; x < 4; ++x)
        cellAt(x, 30)->territory = 3;
    // Set by hand because hover() does not fill optionB; with optionB at 2 the tinted cells are
    // those of territory 3.
    g_mapTool.currentTool = ToolTerritory;
    g_mapTool.optionB = 2;
    g_mapTool.hoverX = g_mapTool.hoverY = -1;
    computeToolOverlay(0);
    EXPECT_EQ(toolOverlayAt(2, 30), 7);
    EXPECT_EQ(tinted(), 4);
}

TEST_F(ToolOverlayTest, TrackUsageScalesTheYearsTraffic) {
    // The mask 0x44 has bits 2 and 6 set: straight track along x.
    MapCell::addTrackPiece(cellAt(6, 6), 0x44, 0, false, 0, false);
    MapCell::addTrackPiece(cellAt(7, 6), 0x44, 0, false, 0, false);
    getTrackPiece(cellAt(6, 6)->trackPiece)->traffic[0] = 1000;
    getTrackPiece(cellAt(7, 6)->trackPiece)->traffic[0] = 100000;
    g_gameState.date = GameDate{1900, 1, 1, 0, 0};
    g_gameState.minuteCounter = gameDateRecordToMinutes(g_gameState.date); // the year's first minute
    g_mapTool.currentTool = ToolOverview;
    g_mapTool.optionA = 3;
    computeToolOverlay(0);
    // 967680 / 483840 is 2, so 1000 x 2 x 0.005 gives 10.
    EXPECT_EQ(toolOverlayAt(6, 6), int32_t(1000 * 967680.0 / 483840.0 * 0.005)); // 10
    // The same sum gives 1000 here, and the tint stops at 31.
    EXPECT_EQ(toolOverlayAt(7, 6), 31);
    EXPECT_EQ(toolOverlayAt(8, 6), 0);
}

TEST_F(ToolOverlayTest, AShownCatchmentMarksBuildingsOutsideTheWorld) {
    const uint32_t company = addCompany();
    const uint32_t stationBuilding = createBuilding(10, 10, stationTypeRow(0, 0), 0, int32_t(company), 0, -1);
    ASSERT_NE(stationBuilding, 0u);
    const int32_t station = getBuilding(stationBuilding)->station;
    int32_t houseRow = -1;
    // Takes the first row with a kind that is one cell wide; the loop ends as soon as houseRow is
    // set.
    for (int32_t r = 0; r < kBuildingTypeRows && houseRow < 0; ++r)
        if (kBuildingTypes[r].kind != 0 && kBuildingTypes[r].width == 1) houseRow = r;
    ASSERT_GE(houseRow, 0);
    const uint32_t nearHouse =
        createBuilding(getStation(station)->x + 1, getStation(station)->y + 1, houseRow, 0, -1, 0, -1);
    const uint32_t farHouse = createBuilding(35, 35, houseRow, 0, -1, 0, -1);
    ASSERT_NE(nearHouse, 0u);
    ASSERT_NE(farHouse, 0u);
    // Taken once all real buildings stand, so a later difference could only come from the overlay
    // or the ghosts.
    const uint64_t before = computeWorldHash();
    g_selectedStationId = station;
    computeToolOverlay(0);
    EXPECT_EQ(catchmentHighlight(nearHouse), 34);
    EXPECT_EQ(catchmentHighlight(farHouse), 0);
    EXPECT_EQ(catchmentHighlight(stationBuilding), 0);
    EXPECT_EQ(toolOverlayAt(getStation(station)->x + 2, getStation(station)->y), 7); // radius 2
    // The mark is read through catchmentHighlight(); the field of the same name in the building's
    // record stays 0, which keeps the mark out of the world hash.
    EXPECT_EQ(getBuilding(nearHouse)->catchmentHighlight, 0);
    EXPECT_EQ(computeWorldHash(), before);
    // Deselected: the marks go with the buffer.
    g_selectedStationId = 0;
    computeToolOverlay(0);
    EXPECT_EQ(catchmentHighlight(nearHouse), 0);
    EXPECT_EQ(toolOverlay(), nullptr);
    // The station tool's ghost shows its catchment where it stands, and none once moved away.
    const uint32_t ghost = createBuilding(10, 10, stationTypeRow(0, 0), 2, int32_t(company), 0, -1);
    ASSERT_NE(ghost, 0u);
    // Must be set before hover(), which computes the overlay at once.
    g_mapTool.previewBuilding = uint16_t(ghost);
    hover(ToolStation, 0, 8, 8);
    EXPECT_EQ(catchmentHighlight(nearHouse), 34);
    // The first ghost stood by the near house and has to go before the second is tried far away.
    clearGhostBuildings();
    const uint32_t away = createBuilding(30, 5, stationTypeRow(0, 0), 2, int32_t(company), 0, -1);
    g_mapTool.previewBuilding = uint16_t(away);
    hover(ToolStation, 0, 30, 5);
    EXPECT_EQ(catchmentHighlight(nearHouse), 0);
    // The second ghost still stands at this point, so ghosts do not enter the world hash either.
    EXPECT_EQ(computeWorldHash(), before);
}

class ToolOverlayPictureTest : public MapPictureTest {
  protected:
    void SetUp() override {
        MapPictureTest::SetUp();
        loadKitTerrain();
        g_mapTool = MapToolState{};
    }
    // The overlay buffer is released along with the tool state, so no tint is left for the next
    // test's pictures.
    void TearDown() override {
        g_mapTool = MapToolState{};
        computeToolOverlay(1);
        MapPictureTest::TearDown();
    }
    // The map drawn with its middle at the section's middle; the hash of the section's pixels.
    static uint64_t draw(MapView* view, const char* shot) {
        int32_t X, Y;
        cellPointToWorldPixel(view, g_mapWidth / 2, g_mapHeight / 2, 0, 0, &X, &Y);
        // World pixels are those of zoom 7, and each zoom step below halves them: at zoom 5 the
        // shift is 2, and world pixel 256 becomes 64.
        const int32_t s = 7 - view->zoom;
        view->scrollTo((X >> s) - view->width / 2, (Y >> s) - view->height / 2);
        drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        // Pictures are written only when the environment variable names a folder; the hash is the
        // same either way.
        if (const char* folder = std::getenv("KDX_SHOTS"))
            writePcxScreenshot((std::string(folder) + "/" + shot + ".pcx").c_str(), g_backBuffer, true, 0, 0,
                               view->width, view->height);
        uint64_t hash = 1469598103934665603ull;
        const auto* p = reinterpret_cast<const uint16_t*>(g_backBuffer.pixels);
        // Rows are stepped by the back buffer's width, which may differ from the view's, and only
        // the view's own pixels are hashed. Each step depends on the hash so far, so the order of
        // the pixels counts too.
        for (int32_t y = 0; y < view->height; ++y)
            for (int32_t x = 0; x < view->width; ++x)
                hash = (hash ^ p[size_t(y) * g_backBuffer.width + x]) * 1099511628211ull;
        return hash;
    }
};

TEST_F(ToolOverlayPictureTest, ABrushStrokeAndTheTintShowOnTheMap) {
    createNewWorld(24, 20);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    mapViewOf(map)->setZoom(5);
    const uint64_t flat = draw(mapViewOf(map), "overlay-flat");
    // The stroke is at (12, 10), the middle of the 24 x 20 map, which draw() puts in the middle of
    // the section.
    terrainBrushAdd(12, 10, 5, 60);
    const uint64_t hill = draw(mapViewOf(map), "overlay-hill");
    EXPECT_NE(hill, flat);
    g_mapTool.currentTool = ToolLevelBrush;
    g_mapTool.optionA = 2;
    g_mapTool.hoverX = 12;
    g_mapTool.hoverY = 10;
    computeToolOverlay(0);
    addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    const uint64_t tinted = draw(mapViewOf(map), "overlay-tint");
    EXPECT_NE(tinted, hill);
    // Released, the picture is the untinted one again.
    computeToolOverlay(1);
    // Compared with the hill and not with the flat map: releasing takes the tint away and leaves
    // the raised ground.
    EXPECT_EQ(draw(mapViewOf(map), "overlay-released"), hill);
}

} // namespace
