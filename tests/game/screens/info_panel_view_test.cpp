// The info panel's small map shows the station or train the player chose, on the hills as on the
// plain: what the renderer draws for it stands at the small map's middle.
#include "game/screens/main_screen_fixture.h"

#include "detail_windows/station_screens_ids.h"
#include "engine/bitmap.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/sprites.h"
#include "railway/railway_records.h"
#include "screens/info_panel.h"
#include "screens/side_list.h"
#include "ui/control.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/world.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

class InfoPanelViewTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
    }
    // A click on the row of `data` in a side list; twice is the double click that opens it.
    static void clickRowOf(uint16_t list, int32_t data, int32_t times) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        ASSERT_NE(l, nullptr);
        const int32_t row = l->findRow(data) - l->topRow;
        ASSERT_GE(row, 0) << data << " is listed";
        clickShownRow(list, row, times);
    }
    static int32_t lowestCorner(int32_t x, int32_t y) {
        int32_t h = 9999;
        for (int32_t c = 0; c < 4; ++c)
            h = std::min<int32_t>(h, cornerAt(x + (c & 1), y + (c >> 1))->height);
        return h;
    }
    // Where the renderer draws the thing `where` names in a frame of a map section, measured from the
    // section's middle; nothing when the frame draws nothing of it.
    template <typename Where>
    static std::optional<std::pair<int32_t, int32_t>> offsetFromMiddle(Control* control, Where where) {
        auto* section = dynamic_cast<MapSectionControl*>(control);
        if (!section || !section->isShown()) return std::nullopt;
        MapView* view = mapViewOf(section);
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        if (!openMapFrame(view, &g_backBuffer, section->screenX(), section->screenY(), &x0, &y0, &x1, &y1))
            return std::nullopt;
        const std::optional<std::pair<int32_t, int32_t>> at = where();
        closeMapFrame();
        if (!at) return std::nullopt;
        return std::pair{at->first - section->screenX() - section->rec.width / 2,
                         at->second - section->screenY() - section->rec.height / 2};
    }
    // The middle of a cell's tile as the frame projects its four corners.
    static std::optional<std::pair<int32_t, int32_t>> tileMiddle(int32_t x, int32_t y) {
        const MapFrame& f = g_mapFrame;
        const int32_t row = ((f.rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
        const int32_t at = cellIndexRotated(x, y, f.rotation);
        int32_t sumX = 0, sumY = 0;
        for (int32_t k : {at, at + 1, at + row, at + row + 1})
            sumX += f.vertices[k].x, sumY += f.vertices[k].y;
        return std::pair{(sumX / 4 >> f.shift) + f.offsetX, (sumY / 4 >> f.shift) + f.offsetY};
    }
    // Where the frame puts the picture of a car: the sprite its cell queues for it.
    static std::optional<std::pair<int32_t, int32_t>> carPicture(const TrainUnit* car) {
        queueCellObjects(car->x, car->y);
        for (int32_t i = 0; i < queuedSpriteCount(); ++i) {
            const SpriteEntry& e = queuedSprites()[i];
            if (e.objectClass == kSpriteCar && e.id == car->id) return std::pair{int32_t(e.x), int32_t(e.y)};
        }
        return std::nullopt;
    }
};

// A station and two trains on high ground, chosen as a player chooses them (MAP from the station's
// screen, the train's row in the TRN tab) in each of the four turns of the map: the small map has each at
// its middle, where the renderer draws the station's cell, the short train's engine and the long train's
// middle unit; a press on the small map puts the main map there too.
TEST_F(InfoPanelViewTest, TheSmallMapShowsTheChosenStationAndTrainAtItsMiddle) {
    // The trains out of their stations with all their cars, and held where they are drawn, as a player
    // pauses the game to look.
    playThenPause();
    ASSERT_EQ(+g_gameState.speed, 0);
    clickControl(kStationTabButton);
    const auto* stations = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kStationList));
    ASSERT_TRUE(stations && !stations->rowDataWords.empty());
    const int32_t stationId = stations->rowDataWords.front();
    const Station* station = getStation(uint32_t(stationId));
    ASSERT_GE(lowestCorner(station->x, station->y), 40) << "the station stands on a hill";
    // The company's shortest and longest trains, each by its units from the engine back.
    std::vector<std::vector<const TrainUnit*>> trains;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
        if (getTrain(id)->owner == g_currentCompanyId) {
            trains.emplace_back();
            for (uint32_t u = getTrain(id)->firstUnit; u; u = getTrainCar(u)->behind)
                trains.back().push_back(getTrainCar(u));
        }
    ASSERT_FALSE(trains.empty());
    std::sort(trains.begin(), trains.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const std::vector<const TrainUnit*>& shortTrain = trains.front();
    const std::vector<const TrainUnit*>& longTrain = trains.back();
    ASSERT_LE(shortTrain.size(), 3u) << "an engine and two cars";
    ASSERT_GE(longTrain.size(), 5u) << "a long train";
    // The engine of the short train; a unit in the middle of the long one, whose engine would leave the
    // rest of it off the small map.
    const TrainUnit* engine = shortTrain.front();
    const TrainUnit* middle = longTrain[longTrain.size() / 2];
    for (const TrainUnit* u : {engine, middle}) {
        ASSERT_TRUE(u->onMap);
        ASSERT_GE(lowestCorner(u->x, u->y), 40) << "the train stands on a hill";
    }

    const auto pickTrainRow = [](int32_t id) {
        clickControl(kTrainTabButton);
        clickRowOf(kTrainList, id, 1);
    };
    struct Case {
        const char* what;
        int32_t mode, object;
        std::function<void(int32_t object)> choose;
        const TrainUnit* shown; // none: the station's cell
    };
    const Case cases[] = {
        {"MAP from the station's screen", 3, stationId,
         [](int32_t id) {
             clickControl(kStationTabButton);
             clickRowOf(kStationList, id, 2);
             ASSERT_EQ(g_screenMode, kStationDetailScreen);
             clickControl(kStationMainButton);
             ASSERT_EQ(g_screenMode, kMainMapScreen);
         },
         nullptr},
        {"a short train's row in the TRN tab", 2, engine->train, pickTrainRow, engine},
        {"a long train's row in the TRN tab", 2, middle->train, pickTrainRow, middle},
    };
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
        for (int32_t i = 0; i < 4 && findMainMapView()->rotation != rotation; ++i)
            clickControl(kTurnPlusButton);
        ASSERT_EQ(findMainMapView()->rotation, rotation);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", rotation " << rotation);
            plat::advanceFakeTime(1000); // the last case's clicks make no double click of this one's
            c.choose(c.object);
            pass();
            ASSERT_EQ(g_infoPanel.shownMode, c.mode);
            ASSERT_EQ(g_infoPanel.shownObject, c.object);
            const auto drawn = [&] {
                return c.shown ? carPicture(c.shown) : tileMiddle(station->x, station->y);
            };
            ASSERT_EQ(mapViewOf(dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kInfoMap)))->zoom, 7);
            const auto offset = offsetFromMiddle(findControlInAnyWindow(kInfoMap), drawn);
            ASSERT_TRUE(offset) << "the small map draws it";
            EXPECT_LE(std::abs(offset->first), 4) << "across: " << offset->first;
            EXPECT_LE(std::abs(offset->second), 4) << "down: " << offset->second;
            // A press on the small map brings the main map to the same place.
            clickControl(kInfoMap);
            const auto onMain = offsetFromMiddle(findMainMapSection(), drawn);
            ASSERT_TRUE(onMain) << "the main map draws it";
            EXPECT_LE(std::abs(onMain->first), 4) << "main map, across: " << onMain->first;
            EXPECT_LE(std::abs(onMain->second), 4) << "main map, down: " << onMain->second;
        }
    }
}

} // namespace
