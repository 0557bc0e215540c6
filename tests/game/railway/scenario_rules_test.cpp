// The scenario's railway rules live in its block: a world saved with a rule on loads with it on, and
// the railway then works by it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "../world_fixture.h"
#include "railway_fixture.h"
#include "railway/building.h"
#include "railway/cargo_load.h"
#include "railway/production.h"
#include "railway/track_laying.h"
#include "railway/train_statistics.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_file.h"

namespace {

class ScenarioRulesTest : public RailwayWorldTest {
  protected:
    void SetUp() override {
        RailwayWorldTest::SetUp();
        ASSERT_TRUE(saveWorldFile("base", true));
    }
    // Saves the fixture's world with the rule byte at `offset` set to `value`, empties the world, and
    // loads it.
    void roundTrip(size_t offset, uint8_t value) {
        ASSERT_TRUE(loadWorldFile("base", true)) << g_worldFileError;
        reinterpret_cast<uint8_t*>(&g_scenario)[offset] = value;
        ASSERT_TRUE(saveWorldFile("rules", true));
        resetWorldState();
        ASSERT_TRUE(loadWorldFile("rules", true)) << g_worldFileError;
    }
};

// Loads a mine holds after 60 units were made: 50 without the quota rule, which lifts the cap.
int32_t mineLoads() {
    const uint32_t mine = createBuilding(24, 24, rowOf("cmine"), 0, -1, 0, -1);
    for (int i = 0; i < 60; ++i)
        addBuildingCargoUnit(getBuilding(mine), 18);
    int32_t n = 0;
    for (uint32_t l = getBuilding(mine)->loadList; l; l = getCargoLoad(l)->nextAtBuilding)
        ++n;
    return n;
}

// An empty car weighs its loaded weight only under the fixed-load rule.
double emptyCarWeight() {
    for (int32_t row = 0; row < kCarTypeRows; ++row)
        if (isCarTypeRow(row) && g_carTypes[size_t(row)].loadedWeight != g_carTypes[size_t(row)].emptyWeight) {
            TrainUnit unit{};
            unit.carType = uint16_t(row);
            return TrainUnit::weightValue(&unit) == g_carTypes[size_t(row)].loadedWeight;
        }
    return -1;
}

double trackPrice() {
    double price = 0, second = 0;
    trackCellPrice(0, 20, 20, 2, -1, 0, 0, 2000, 8000, &price, &second);
    return price;
}

TEST_F(ScenarioRulesTest, EachRuleSavedAndLoadedChangesWhatTheRailwayDoes) {
    struct Rule {
        const char* what;
        size_t offset;
        uint8_t value;
        std::function<double()> probe;
    };
    const Rule rules[] = {
        {"quota", offsetof(ScenarioBlock, noExpiry), 1, [] { return double(mineLoads()); }},
        {"demand", offsetof(ScenarioBlock, demandRule), 1, [] { return double(demandRuleOn()); }},
        {"track", offsetof(ScenarioBlock, trackRule), 1, [] { return double(trackRuleOn()); }},
        {"fixed load", offsetof(ScenarioBlock, fixedLoadRule), 1, emptyCarWeight},
        {"keep aboard", offsetof(ScenarioBlock, keepAboardRule), 1, [] { return double(keepAboardRuleOn()); }},
        {"no customs", offsetof(ScenarioBlock, noCustomsRule), 1, [] { return double(noCustomsRuleOn()); }},
        {"demand price", offsetof(ScenarioBlock, demandPrice), 1, [] { return double(demandPriceOn()); }},
        {"free building", offsetof(ScenarioBlock, freeBuilding), 1, [] { return double(freeBuildingOn()); }},
        {"free track", offsetof(ScenarioBlock, freeBuildingTrack), 1, [] { return double(freeBuildingTrackOn()); }},
        {"cost level 4", offsetof(ScenarioBlock, costLevelStep), 2, trackPrice},
        {"diesel cost level 3", offsetof(ScenarioBlock, powerCostLevelStep) + 1, 2,
         [] { return trainRunningCostRate(powerCostLevel(1)); }},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.what);
        roundTrip(r.offset, 0);
        const double off = r.probe();
        roundTrip(r.offset, r.value);
        EXPECT_NE(r.probe(), off);
        roundTrip(r.offset, 0);
        EXPECT_EQ(r.probe(), off) << "a zero byte is the rule's default";
    }
    // Worked figures: the cost level 2 + 2 prices track x 1.2, the diesel level 1 + 2 runs at no cost.
    roundTrip(offsetof(ScenarioBlock, costLevelStep), 0);
    const double normal = trackPrice();
    roundTrip(offsetof(ScenarioBlock, costLevelStep), 2);
    EXPECT_DOUBLE_EQ(trackPrice(), std::trunc(normal * 1.2));
    EXPECT_EQ(costLevel(), 4);
    EXPECT_EQ(powerCostLevel(0), 1);
}

} // namespace
