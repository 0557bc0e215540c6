// The station tool's press on the player's own railway, driven as a player drives it: the tool taken
// from the toolbar, the pointer moved onto a cell through the window, then pressed there.
#include "game/screens/main_screen_fixture.h"
#include "game/screens/map_pick.h"

#include "economy/economy_records.h"
#include "engine/language.h"
#include "mapview/help_line.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/tool_clicks.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "world/map_grid.h"
#include "world/records/map.h"

#include <cstring>
#include <optional>

namespace {

class StationPress : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
    }
    // The window point over the cell, the view scrolled so that it shows the cell in its middle.
    static std::optional<std::pair<int32_t, int32_t>> pointOverCell(int32_t x, int32_t y) {
        if (!census::centreViewOn(x, y)) return std::nullopt;
        pass();
        const Control* section = findMainMapSection();
        MapView* view = findMainMapView();
        for (int32_t dy = -40; dy <= 40; ++dy)
            for (int32_t dx = -40; dx <= 40; ++dx) {
                const int32_t px = section->rec.width / 2 + dx, py = section->rec.height / 2 + dy;
                int32_t cx = -1, cy = -1;
                if (screenToCell(view, px, py, &cx, &cy, true) && cx == x && cy == y)
                    return std::pair{section->screenX() + px, section->screenY() + py};
            }
        return std::nullopt;
    }
    static void moveTo(int32_t x, int32_t y) {
        plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
        pass();
    }
    static void pressAt(int32_t x, int32_t y) {
        plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(x, y), -1});
        plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(x, y), -1});
        pass();
    }
};

// Where the station's footprint is free but the track through its entrance cannot be the station's
// (it crosses the platform's line, or the company may not lay it), the ghost says it does not fit and
// the press is refused by the tool on the help line: no station, no money spent.
TEST_F(StationPress, APressWhereTheStationsTrackDoesNotFitIsRefusedOnTheHelpLine) {
    const uint32_t company = uint32_t(g_currentCompanyId);
    ASSERT_GT(company, 0u);
    clickControl(kStationButton);
    ASSERT_EQ(g_mapTool.currentTool, ToolStation);
    // A small station of a fixed orientation beside the company's own track, its footprint free.
    struct Found {
        int32_t x, y, choice;
    };
    std::optional<Found> found;
    const int32_t rotation = findMainMapView()->rotation;
    for (int32_t ty = 4; ty < g_mapHeight - 4 && !found; ++ty)
        for (int32_t tx = 4; tx < g_mapWidth - 4 && !found; ++tx) {
            const MapCell* t = cellAt(tx, ty);
            if (!t->trackPiece || getTrackPiece(t->trackPiece)->owner != company) continue;
            for (int32_t choice = 0; choice < 8 && !found; ++choice) {
                const int32_t row = orientedRowForChoice(stationTypeRow(0, 0), choice, rotation);
                for (int32_t dy = -2; dy <= 2 && !found; ++dy)
                    for (int32_t dx = -2; dx <= 2 && !found; ++dx)
                        if (canPlaceBuilding(tx + dx, ty + dy, row, company, true, nullptr, false, nullptr,
                                             nullptr, false) &&
                            !canPlaceBuildingByCommand(tx + dx, ty + dy, row, company))
                            found = Found{tx + dx, ty + dy, choice};
            }
        }
    ASSERT_TRUE(found) << "the kit map has such a place";
    clickControl(uint16_t(2039 + found->choice)); // the orientation, on the station panel
    clickControl(1813);                           // small
    ASSERT_EQ(g_mapTool.optionC, found->choice);
    const auto point = pointOverCell(found->x, found->y);
    ASSERT_TRUE(point);
    moveTo(point->first - 4, point->second);
    moveTo(point->first, point->second);
    ASSERT_EQ(g_mapTool.hoverX, found->x);
    const Building* ghost = ghostBuilding(g_mapTool.previewBuilding);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(+ghost->preview, 3) << "the ghost does not fit";
    const int32_t buildings = recordCount(g_buildingTable);
    const double cash = double(getCompany(company)->balance[0]);
    pressAt(point->first, point->second);
    EXPECT_EQ(recordCount(g_buildingTable), buildings) << "no station";
    EXPECT_EQ(double(getCompany(company)->balance[0]), cash);
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_STREQ(helpLineText(), getText(535));
    EXPECT_NE(g_mapTool.previewBuilding, 0) << "the ghost is shown again";
}

} // namespace
