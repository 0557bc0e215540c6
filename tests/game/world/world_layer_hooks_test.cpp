// The world's calls into the layers above it: filled for every program before anything runs, and each
// left null answering as a world without that layer.
#include "world/world_layer_hooks.h"

#include "world/messages.h"
#include "world/world_file.h"
#include "game/world_fixture.h"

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
        if (i != startUp[0] && i != startUp[1]) EXPECT_NE(words[i], nullptr) << "member " << i << " is not filled";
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

// Started, run through its messages, saved, loaded and torn down with every member null: nothing above
// the world is reached, and what waits on it (the unread news) does not hold the world up.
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
