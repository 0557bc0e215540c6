// The terrain under the pointer: the sector of a cell it is over, and the height drag.
#include "../world_fixture.h"
#include "engine/input_queue.h"
#include "mapview/cell_region.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_view.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "mapview_fixture.h"
#include "sim/new_world.h"
#include "world/terrain_heights.h"
#include "world/view_marks.h"

#include <utility>
#include <vector>

namespace {

std::vector<int32_t> allHeights() {
    std::vector<int32_t> h;
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            h.push_back(cornerAt(x, y)->height);
    return h;
}

} // namespace

class CellRegionTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        watchViewMarks(true); // a raised corner reaches the view's projection by the cells it marks
    }
};

TEST_F(CellRegionTest, TheRegionOfACellIsItsSectorOnScreen) {
    // Flat cell (5, 5) in rotation 0: corners at (0, 320), (64, 352), (0, 384), (-64, 352).
    MapView view;
    view.rotation = 0;
    struct Case {
        int32_t x, y, region;
    } cases[] = {
        {0, 325, 7}, {32, 336, 0},  {58, 352, 1},  {32, 368, 2},
        {0, 380, 3}, {-32, 368, 4}, {-58, 352, 5}, {-32, 336, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellRegionAt(&view, 5, 5, c.x, c.y), c.region) << c.x << "," << c.y;
    // A raised top corner moves the sectors with it.
    setVertexHeight(5, 5, 0, 16, 1);
    EXPECT_EQ(cellRegionAt(&view, 5, 5, 0, 300), 7);
    EXPECT_EQ(cellRegionAt(&view, 99, 5, 0, 325), 6);
}

// The height drag: each move inside the main map section whose y differs from the last one applied
// adds to the pressed cell by the brush, (last y - y) << (7 - zoom) halved, so that moving up raises
// and moving down lowers; moves outside the section, or along the same row, change nothing.
class HeightDragTest : public MapViewTest {};

TEST_F(HeightDragTest, MovesInsideTheSectionRaiseAndLowerThePressedCell) {
    createNewWorld(32, 32);
    MapSectionControl* map = addMap(kMainId, 400, 300);
    mapViewOf(map)->setZoom(5); // strength (last y - y) x 4 / 2
    g_mapTool.optionA = 1;
    const int32_t radius = brushRadius(1);
    const std::vector<int32_t> flat = allHeights();
    for (auto [x, y] : {std::pair{100, 150}, {100, 140}, {100, 145}, {100, 400}, {500, 100}, {-3, 90}}) {
        pushInputEvent(makeEvent(EV_MOUSE_MOVE, x, y));
        pushInputEvent(makeEvent(EV_KEY_DOWN)); // keeps the moves apart, and is passed over
    }
    pushInputEvent(makeEvent(EV_LEFT_UP, 100, 90));
    dragTerrainHeight(16, 16, 150);
    EXPECT_EQ(inputEventCount(), 0);
    const std::vector<int32_t> dragged = allHeights();
    EXPECT_NE(dragged, flat);
    // The same by the brush alone: up 10 rows, then down 5 from there.
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            setHeight(x, y, int16_t(flat[size_t(y) * size_t(g_mapWidth + 1) + size_t(x)]));
    terrainBrushAdd(16, 16, radius, 20);
    terrainBrushAdd(16, 16, radius, -10);
    EXPECT_EQ(allHeights(), dragged);
    g_mapTool = MapToolState{};
}
