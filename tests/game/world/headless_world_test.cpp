// A world read and run headless, as kdx-sim runs one: only the world's own code is at work. No display
// or toolkit is started and no view is installed, so the load builds no pictures, pumps no messages
// and the clock runs without reaching a view.
#include "app/game_files.h"
#include "engine/hooks.h"
#include "railway/cargo_types.h"
#include "railway/train_statistics.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_file_load.h"
#include "sim/world_loads.h"
#include "sim/world_reset.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "support/train_units.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// The hashes tests/e2e/kit_worlds.sh pins for each kit map as kdx-sim loads it.
std::map<std::string, std::string> pinnedKitHashes() {
    std::map<std::string, std::string> pins;
    std::ifstream in(KDX_KIT_WORLD_PINS);
    for (std::string key, hash; in >> key >> hash;)
        pins[key] = hash;
    return pins;
}

std::string hashText() {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, computeWorldHash());
    return text;
}

// Cells whose draw list the load or the run built: the view's pictures, which nothing headless makes.
int32_t drawnCells() {
    int32_t n = 0;
    for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
        n += g_mapCells[i].drawList != 0;
    return n;
}

int g_idleCalls = 0;

class HeadlessWorldTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetWorldState();
        resetCommandState();
        resetCalendarState();
        g_idleCalls = 0;
        // The message pump the program installs; a headless world must never reach for it.
        g_engineHooks.idle = [] { ++g_idleCalls; };
        createCommandQueueTables();
        prepareCargoTypes();
    }
    void TearDown() override {
        g_engineHooks.idle = nullptr;
        destroyCommandQueueTables();
        resetCommandState();
        resetCalendarState();
        resetWorldState();
        EngineTest::TearDown();
    }
};

TEST_F(HeadlessWorldTest, EachKitMapLoadsToItsPinnedHashDrawingNothing) {
    ASSERT_TRUE(writeKitFolder(root.path));
    g_idleCalls = 0; // the kit, built by the first test to ask, saves through the world's files
    const std::map<std::string, std::string> pins = pinnedKitHashes();
    for (const char* map : {"KITBENCH", "KITVALE", "KITTOWNS", "KITERA1", "KITSMALL", "KITPLAY", "KITCOURSE",
                            "KITCOMMON", "KITDELTA", "KITBRAES"}) {
        SCOPED_TRACE(map);
        ASSERT_EQ(pins.count(map), 1u) << "no pin for the map";
        ASSERT_TRUE(loadWorldFile((std::string("maps\\") + map + ".MP2").c_str(), false)) << g_worldFileError;
        EXPECT_EQ(hashText(), pins.at(map));
        EXPECT_EQ(drawnCells(), 0) << "the load built the view's pictures";
    }
    EXPECT_EQ(g_idleCalls, 0) << "the load pumped the program's messages";
    EXPECT_EQ(g_refreshSuspended, 0);
}

// kdx-sim's run: the world read, started as the program starts a game it has read, and a month of the
// clock, with its commands and passes; nothing of it reaches a view.
TEST_F(HeadlessWorldTest, ALoadedKitWorldRunsWithoutAView) {
    ASSERT_TRUE(writeKitFolder(root.path));
    g_idleCalls = 0; // the kit, built by the first test to ask, saves through the world's files
    ASSERT_TRUE(loadWorldFile("maps\\KITVALE.MP2", false)) << g_worldFileError;
    startLoadedGame();
    const uint32_t before = g_gameState.minuteCounter;
    for (int32_t step = 0; step < 28 * 1440 / 320; ++step)
        advanceGameClock(320);
    EXPECT_GT(+g_gameState.minuteCounter, before);
    EXPECT_EQ(drawnCells(), 0);
    EXPECT_EQ(g_idleCalls, 0);
    EXPECT_FALSE(drainViewMarks().any());
    EXPECT_EQ(g_refreshSuspended, 0);
}

// KITBENCH played ten years as kdx-sim plays it: no train's cars fall behind its engine, path append
// after path append, so none ends up holding its track for good with the lines behind it standing;
// nearly every train still earns in the last three years.
TEST_F(HeadlessWorldTest, KitbenchTenYearsKeepsEveryTrainTogetherAndEarning) {
    ASSERT_TRUE(writeKitFolder(root.path));
    ASSERT_TRUE(loadGameFile("maps\\KITBENCH.MP2", nullptr)) << g_worldFileError;
    std::map<uint16_t, int32_t> worst; // per train: the most slots its last unit stood behind its engine
    int32_t apart = 0;                 // steps that found a train's last unit farther back than it has units
    for (int32_t step = 0; step < 10 * 336 * 1440 / 320; ++step) {
        advanceGameClock(320);
        for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
            const Train* t = getTrain(id);
            const int32_t behind = slotsBehindEngine(t);
            worst[id] = std::max(worst[id], behind);
            if (behind > unitCount(t)) ++apart;
        }
    }
    ASSERT_EQ(+g_gameState.date.year, 1910);
    int32_t trains = 0, earning = 0, most = 0;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* t = getTrain(id);
        ++trains;
        earning += t->pastStatistics[0][kTrainRevenue] > 0 || t->pastStatistics[1][kTrainRevenue] > 0 ||
                   t->pastStatistics[2][kTrainRevenue] > 0;
        most = std::max(most, worst[id]);
    }
    std::printf("KITBENCH 1900-1910: %d trains, %d earned 1907-1909, last unit at most %d slots behind\n",
                trains, earning, most);
    EXPECT_EQ(apart, 0) << "a last unit stood more slots behind its engine than its train has units, up to "
                        << most;
    EXPECT_GE(earning * 5, trains * 4) << earning << " of " << trains << " trains earned in 1907-1909";
}

} // namespace
