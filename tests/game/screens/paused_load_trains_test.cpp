// A game saved while paused and loaded again, by the program's load and from the set-up screen at
// program start: with the clock still stopped, the first frames show its trains where they were saved.
#include "game/screens/main_screen_fixture.h"
#include "game/screens/map_pick.h"
#include "game/screens/setup_chooser.h"

#include "railway/railway_records.h"
#include "screens/file_options.h"
#include "screens/screen_switch.h"
#include "screens/setup_window_ids.h"
#include "support/screenshot.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/world.h"

#include <cstdlib>
#include <vector>

namespace {

class PausedLoadTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        g_engineHooks.idle = answerMessageBoxes;
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    // The main map section's pixels, the whole screen repainted first.
    static std::vector<uint8_t> mapPicture() {
        redrawAllMapSections();
        pass();
        screenshotHash();
        const Control* map = findMainMapSection();
        const Bitmap& b = g_backBuffer;
        std::vector<uint8_t> pixels;
        for (int32_t y = map->screenY(); y < map->screenY() + map->rec.height; ++y) {
            const uint8_t* row =
                b.pixels + size_t(y) * b.stride() + size_t(map->screenX()) * b.bytesPerPixel();
            pixels.insert(pixels.end(), row, row + size_t(map->rec.width) * b.bytesPerPixel());
        }
        return pixels;
    }
    // Whether the frame shows the engine: the same frame without it on its cell differs.
    static bool engineDrawn(uint32_t id) {
        const TrainUnit* engine = getTrainCar(id);
        MapCell* cell = cellAt(engine->x, engine->y);
        EXPECT_TRUE(hasCellObject(cell, kCellObjectTrainUnit, id)) << "the engine is on its cell";
        mapPicture(); // the view settled where it was moved
        const std::vector<uint8_t> shown = mapPicture();
        EXPECT_EQ(mapPicture(), shown) << "a still frame";
        removeCellObject(cell, kCellObjectTrainUnit, id);
        const bool drawn = mapPicture() != shown;
        insertCellObject(cell, kCellObjectTrainUnit, id);
        return drawn;
    }
    // A building in front may hide a car wholly; an engine with none within a few cells may not.
    static bool clearOfBuildings(const TrainUnit& engine) {
        for (int32_t y = engine.y - 4; y <= engine.y + 4; ++y)
            for (int32_t x = engine.x - 4; x <= engine.x + 4; ++x) {
                const MapCell* cell = cellAt(x, y);
                for (uint32_t cur = cell ? cell->objectHead : 0; cur; cur = getCellObject(cur)->next)
                    if (getCellObject(cur)->kind == kCellObjectBuilding ||
                        getCellObject(cur)->kind == kCellObjectStation)
                        return false;
            }
        return true;
    }
    // SINGLE PLAYER, SAVED GAME, the game's row in the chooser, and start.
    static void loadFromSetUpScreen(const char* name) {
        static const char* wanted = nullptr;
        wanted = name;
        g_engineHooks.idle = [] {
            if (wanted && g_modalDepth > 0 && clickSetupChooserRow(wanted)) wanted = nullptr;
            answerMessageBoxes();
        };
        showStartScreen();
        pass();
        click(770, 710); // single player
        const Control* saved = screenWindow(kGameSetupScreen)->findControl(kSetupSavedGame);
        ASSERT_NE(saved, nullptr);
        click(saved->rec.x + saved->rec.width / 2, saved->rec.y + saved->rec.height / 2);
        pass(5);
        g_engineHooks.idle = answerMessageBoxes;
        EXPECT_EQ(g_gameSetup.savedGame, 1);
        click(930, 630); // start
    }
};

TEST_F(PausedLoadTest, ALoadedPausedGameShowsItsTrainsBeforeTheClockRuns) {
    playThenPause();
    ASSERT_EQ(uint32_t(g_gameState.speed), 0u);
    std::vector<TrainUnit> engines; // those no building can hide
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const TrainUnit* u = getTrainCar(getTrain(id)->firstUnit);
        if (u->onMap && clearOfBuildings(*u)) engines.push_back(*u);
    }
    ASSERT_GE(engines.size(), 3u);
    engines.resize(3);
    ASSERT_TRUE(g_gameFileHooks.saveGame("PAUSED", false));
    const uint32_t minute = g_gameState.minuteCounter;
    struct Case {
        const char* how;
        void (*load)();
    };
    const Case cases[] = {
        {"the program's load", [] { ASSERT_TRUE(g_gameFileHooks.loadGame("PAUSED", 0)); }},
        {"the set-up screen", [] { loadFromSetUpScreen("PAUSED"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.load();
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
        for (const TrainUnit& saved : engines) {
            const uint32_t id = saved.id;
            const TrainUnit* engine = getTrainCar(id);
            ASSERT_TRUE(engine->onMap);
            EXPECT_EQ(std::pair(int32_t(engine->x), int32_t(engine->y)),
                      std::pair(int32_t(saved.x), int32_t(saved.y)));
            ASSERT_TRUE(census::centreViewOn(engine->x, engine->y));
            EXPECT_TRUE(engineDrawn(id)) << "engine " << id;
        }
        EXPECT_EQ(uint32_t(g_gameState.speed), 0u);
        EXPECT_EQ(uint32_t(g_gameState.minuteCounter), minute) << "the clock stood still";
    }
}

} // namespace
