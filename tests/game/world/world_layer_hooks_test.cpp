// The world's calls into the layers above it: filled for every program before anything runs, and each
// left null answering as a world without that layer.
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "world/world_layer_hooks.h"

#include "game/world_fixture.h"
#include "railway/railway_records.h"
#include "sim/commands.h"
#include "sim/scenario_start.h"
#include "sim/world_reset.h"
#include "world/cell_contents.h"
#include "world/messages.h"
#include "world/terrain_heights.h"
#include "world/world_file.h"

#include <cstddef>
#include <cstring>

// A member added to the struct but not filled would leave kdx-sim and the kit quietly without that call.
// The struct holds function pointers alone, so each word must be set before any start-up, except the
// two that the screens and the view fill as they start.
TEST(WorldLayerHooksTest, TheSimulationFillsEveryMemberButTheScreensAndTheView) {
    constexpr size_t kWords = sizeof(WorldLayerHooks) / sizeof(void (*)());
    static_assert(kWords * sizeof(void (*)()) == sizeof(WorldLayerHooks));
    const size_t startUp[] = {offsetof(WorldLayerHooks, showSpeedAfterLoad) / sizeof(void (*)()),
                              offsetof(WorldLayerHooks, resetView) / sizeof(void (*)())};
    void (*words[kWords])();
    std::memcpy(static_cast<void*>(words), &g_worldLayerHooks, sizeof words);
    for (size_t i = 0; i < kWords; ++i)
        if (i != startUp[0] && i != startUp[1]) {
            EXPECT_NE(words[i], nullptr) << "member " << i << " is not filled";
        }
}

class WorldWithoutUpperLayersTest : public WorldTest {
  protected:
    WorldWithoutUpperLayersTest() { withUpperLayers_ = false; }
    void SetUp() override {
        saved_ = g_worldLayerHooks;
        g_worldLayerHooks = {};
        WorldTest::SetUp();
    }
    void TearDown() override {
        WorldTest::TearDown();
        g_worldLayerHooks = saved_;
    }
    WorldLayerHooks saved_;
};

// Begun by the simulation's scenario start, then run through its messages, saved, loaded and torn down
// with every member null: the world's own steps reach nothing above it, and what waits on it (the
// unread news) does not hold the world up.
TEST_F(WorldWithoutUpperLayersTest, AWorldStartsRunsAndEndsWithoutThem) {
    const uint32_t a = addStation(0, 2, 2), b = addStation(0, 9, 9);
    setUpScenarioRoster();
    beginScenario();
    EXPECT_TRUE(g_worldStarted);
    renumberOrFlagStationGroups();
    EXPECT_NE(+getStation(a)->group, +getStation(b)->group) << "no route search: no station joins another";
    g_gameState.unreadNews = 3;
    processPendingEvents();
    EXPECT_EQ(+g_gameState.unreadNews, 0) << "with no newspaper the unread news is given up";
    ASSERT_TRUE(saveWorldFile("bare", true));
    ASSERT_TRUE(loadWorldFile("bare", true)) << g_worldFileError;
    EXPECT_EQ(g_mapWidth, 16);
    destroyWorldTables();
    EXPECT_EQ(g_mapCells, nullptr);
}

// The world's own state goes with a reset whatever answers above it.
TEST_F(WorldWithoutUpperLayersTest, AResetEmptiesTheWorldsOwnStateWithoutThem) {
    g_treeKind = 3;
    beginHeightUndo();
    setVertexHeight(3, 3, 0, 60, 0);
    resetWorldState();
    EXPECT_EQ(g_treeKind, 1);
    EXPECT_FALSE(heightJournal().recording);
    EXPECT_TRUE(heightJournal().corners.empty());
}

class WorldWithoutScreensTest : public WorldTest {
  protected:
    WorldWithoutScreensTest() { withUpperLayers_ = false; }
};

// kdx-sim and the kit show no main map: the simulation's own answer lets a lone seat's game run, so its
// commands run as commands, not as set-up commands; with more seats the set-up's start decides.
TEST_F(WorldWithoutScreensTest, ANewWorldRunsALoneSeatsGameOnly) {
    g_worldLayerHooks.showMainMap = runGameWithoutScreens;
    const int32_t players = g_netPlayerCount;
    const bool running = g_commands.gameRunning;
    for (const int32_t seats : {1, 2}) {
        g_netPlayerCount = seats;
        g_commands.gameRunning = false;
        createNewWorld(16, 12);
        EXPECT_EQ(g_commands.gameRunning, seats == 1) << seats << " seats";
    }
    g_netPlayerCount = players;
    g_commands.gameRunning = running;
}
