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
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/map_grid.h"
#include "world/records/map.h"
#include "world/world.h"

#include <cstring>
#include <optional>
#include <string>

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
    // The help line as drawn: the text control the topmost window names for it.
    static std::string shownHelpLine() {
        const Window* w = g_topWindow;
        while (w && w->helpLineControlId < 1)
            w = w->below;
        const auto* line =
            w ? dynamic_cast<const TextControl*>(w->findControl(w->helpLineControlId)) : nullptr;
        return line ? line->text : "";
    }
    struct Spot {
        int32_t x, y, choice;
    };
    // A small station of a fixed orientation within two cells of the company's own track, the first
    // that `wanted` (cell, row) takes.
    template <typename Wanted>
    static std::optional<Spot> spotBesideOwnTrack(uint32_t company, Wanted wanted) {
        const int32_t rotation = findMainMapView()->rotation;
        for (int32_t ty = 4; ty < g_mapHeight - 4; ++ty)
            for (int32_t tx = 4; tx < g_mapWidth - 4; ++tx) {
                const MapCell* t = cellAt(tx, ty);
                if (!t->trackPiece || getTrackPiece(t->trackPiece)->owner != company) continue;
                for (int32_t choice = 0; choice < 8; ++choice) {
                    const int32_t row = orientedRowForChoice(stationTypeRow(0, 0), choice, rotation);
                    for (int32_t dy = -2; dy <= 2; ++dy)
                        for (int32_t dx = -2; dx <= 2; ++dx)
                            if (wanted(tx + dx, ty + dy, row)) return Spot{tx + dx, ty + dy, choice};
                }
            }
        return std::nullopt;
    }
    // The station tool taken from the toolbar, the spot's orientation and the small size on its panel,
    // the pointer moved onto the spot: the window point it rests on.
    static std::optional<std::pair<int32_t, int32_t>> hoverOver(const Spot& spot) {
        clickControl(kStationButton);
        EXPECT_EQ(g_mapTool.currentTool, ToolStation);
        clickControl(uint16_t(2039 + spot.choice)); // the orientation
        clickControl(1813);                         // small
        EXPECT_EQ(g_mapTool.optionC, spot.choice);
        const auto point = pointOverCell(spot.x, spot.y);
        if (!point) return std::nullopt;
        moveTo(point->first - 4, point->second);
        moveTo(point->first, point->second);
        EXPECT_EQ(g_mapTool.hoverX, spot.x);
        return point;
    }
};

// Where the station's footprint is free but the track through its entrance cannot be the station's
// (it crosses the platform's line, or the company may not lay it), the ghost says it does not fit and
// the press is refused by the tool on the help line: no station, no money spent.
TEST_F(StationPress, APressWhereTheStationsTrackDoesNotFitIsRefusedOnTheHelpLine) {
    const uint32_t company = uint32_t(g_currentCompanyId);
    ASSERT_GT(company, 0u);
    const auto spot = spotBesideOwnTrack(company, [company](int32_t x, int32_t y, int32_t row) {
        return canPlaceBuilding(x, y, row, company, true, nullptr, false, nullptr, nullptr, false) &&
               !canPlaceBuildingByCommand(x, y, row, company);
    });
    ASSERT_TRUE(spot) << "the kit map has such a place";
    const auto point = hoverOver(*spot);
    ASSERT_TRUE(point);
    const Building* ghost = ghostBuilding(g_mapTool.previewBuilding);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(+ghost->preview, 3) << "the ghost does not fit";
    const int32_t buildings = recordCount(g_buildingTable);
    const double cash = double(getCompany(company)->balance[0]);
    pressAt(point->first, point->second);
    EXPECT_EQ(recordCount(g_buildingTable), buildings) << "no station";
    EXPECT_EQ(double(getCompany(company)->balance[0]), cash);
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_EQ(shownHelpLine(), getText(535));
    EXPECT_NE(g_mapTool.previewBuilding, 0) << "the ghost is shown again";
}

// The press the players met on their own line: the ghost over the track, whose cells a station's
// footprint may not cover. The refusal stays on the help line while the pointer rests, however long
// the game runs on (the ghost stands again where it was, so a line gone after two seconds left a
// press that seemed to do nothing); the pointer on another cell takes it off, and over a control the
// line gives that control's help.
TEST_F(StationPress, ARefusalOnTheCompanysOwnLineStaysWhileThePointerRests) {
    const uint32_t company = uint32_t(g_currentCompanyId);
    ASSERT_GT(company, 0u);
    const auto spot = spotBesideOwnTrack(company, [company](int32_t x, int32_t y, int32_t row) {
        const MapCell* cell = cellAt(x, y);
        return cell && cell->trackPiece && getTrackPiece(cell->trackPiece)->owner == company &&
               !canPlaceBuilding(x, y, row, company, true, nullptr, false, nullptr, nullptr, false);
    });
    ASSERT_TRUE(spot);
    const auto point = hoverOver(*spot);
    ASSERT_TRUE(point);
    const int32_t buildings = recordCount(g_buildingTable);
    pressAt(point->first, point->second);
    ASSERT_EQ(recordCount(g_buildingTable), buildings);
    ASSERT_EQ(shownHelpLine(), getText(535));
    const auto speed = g_gameState.speed;
    ASSERT_GT(speed, 0) << "the game runs";
    const uint32_t minute = g_gameState.minuteCounter;
    for (int32_t i = 0; i < 40; ++i) {
        plat::advanceFakeTime(250);
        pass(1);
    }
    const uint32_t later = g_gameState.minuteCounter;
    EXPECT_GT(later, minute);
    EXPECT_EQ(shownHelpLine(), getText(535)) << "ten seconds on";
    EXPECT_NE(g_mapTool.previewBuilding, 0) << "the ghost is shown again";

    // Another cell: the ghost moves there and the refusal is gone.
    for (int32_t dx = 8; dx < 80 && g_mapTool.hoverX == spot->x && g_mapTool.hoverY == spot->y; dx += 8)
        moveTo(point->first + dx, point->second);
    ASSERT_FALSE(g_mapTool.hoverX == spot->x && g_mapTool.hoverY == spot->y);
    EXPECT_NE(shownHelpLine(), getText(535));

    // Refused again, then the pointer straight onto a control with a help text of its own.
    moveTo(point->first, point->second);
    pressAt(point->first, point->second);
    ASSERT_EQ(shownHelpLine(), getText(535));
    const Control* helped = nullptr;
    for (const Control* c = findMainMapSection()->window->firstControl; c && !helped; c = c->next)
        if (!c->helpText.empty() && c->isShown() && c != findMainMapSection()) helped = c;
    ASSERT_NE(helped, nullptr);
    moveTo(helped->screenX() + helped->rec.width / 2, helped->screenY() + helped->rec.height / 2);
    EXPECT_EQ(shownHelpLine(), helped->helpText) << helped->rec.id;
}

} // namespace
