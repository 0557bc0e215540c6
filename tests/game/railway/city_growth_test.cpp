// City growth: the initial pass, the end of growth when nothing fits, the review that holds back
// shrinking, a city's worth to a company, and years of a world with cities and industries.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/economy_records.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway_fixture.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/records/economy.h"
#include "world/terrain_tables.h"
#include "world/world_hash.h"

namespace {

// Works on worlds that grownWorld builds from a fixed random state, so a test can build one again
// and expect the same hash, or on small hand-made cities where one rule at a time is set up.
class CityGrowthTest : public RailwayWorldTest {
  protected:
    static int32_t houses(uint32_t city) {
        int32_t h = 0, o = 0, w = 0;
        City::countBuildings(getCity(city), &h, &o, &w);
        return h;
    }
    // Adds houses and the second count; the third is fetched because the call fills three, and is
    // left out of the sum.
    static int32_t buildingsOf(uint32_t city) {
        int32_t h = 0, o = 0, w = 0;
        City::countBuildings(getCity(city), &h, &o, &w);
        return h + o;
    }
    // A fresh world from the same seed with two cities grown by the initial pass; its hash.
    static uint64_t grownWorld(uint32_t* outFirst) {
        // Records and random state are both reset, so the result doesn't depend on what ran before
        // and the function can be called several times within one test.
        resetWorldState();
        resetRandomState();
        createNewWorld(48, 48);
        prepareCargoTypes();
        setGameDate(GameDate{1900, 1, 1, 0, 0}, 0);
        *outFirst = createCityAt(14, 14);
        createCityAt(34, 32);
        // The links are refreshed once both cities exist and before the pass that grows them; the
        // argument 1 to that pass makes it the initial one.
        refreshCityLinks();
        updateAllCities(1);
        return computeWorldHash();
    }
};

} // namespace

TEST_F(CityGrowthTest, TheInitialPassGrowsEachCityToItsTargetWithAStableHash) {
    uint32_t first = 0;
    const uint64_t hash = grownWorld(&first);
    const City* c = getCity(first);
    // The houses' pass runs last: its attraction and the growth factor give the target, one less
    // above 5 on the initial pass.
    const double f = std::trunc(12 * 1.0 * 1.0 * c->growthFactor / 100.0);
    // Both steps cut the fraction. With a growth factor of 90, 10.8 becomes 10; an attraction of
    // 130 makes that 13, and the initial pass takes one off, leaving 12.
    int32_t target = int32_t(std::trunc(c->attraction / 100.0 * f));
    if (target > 5) --target;
    EXPECT_EQ(houses(first), target);
    EXPECT_GT(buildingsOf(first), houses(first)) << "other buildings too";
    EXPECT_EQ(+c->houseCount, target);
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        const Building* b = getBuilding(id);
        EXPECT_NE(+b->city, 0) << "every building grown belongs to its city";
        // The claim is looked up again from the building's origin, so the stored city must agree
        // with the map and not merely be set.
        EXPECT_EQ(nearestCityContaining(b->originX, b->originY), uint32_t(b->city));
    }
    uint32_t again = 0;
    EXPECT_EQ(grownWorld(&again), hash);
}

// The year's end runs the city pass, unless the scenario holds its cities as they are.
TEST_F(CityGrowthTest, ANoGrowthScenarioKeepsItsCitiesThroughTheYear) {
    for (const bool held : {false, true}) {
        uint32_t first = 0;
        grownWorld(&first);
        g_scenario.noCityGrowth = held;
        // A size above the 2 that a new city starts with raises its target, so an unchanged count
        // under the held scenario isn't just a city with no room to grow.
        getCity(first)->size = 4;
        const int32_t before = buildingsOf(first);
        // The last minute of the year, as months have 28 days. One minute on the clock then
        // crosses into 1901 and sets off the year's end.
        setGameDate(GameDate{1900, 12, 28, 23, 59}, 23 * 60 + 59);
        // Cleared so that any other value afterwards shows that the pass ran.
        g_gameState.lastCityPass = 0;
        advanceGameClock(1);
        ASSERT_EQ(+g_gameState.date.year, 1901);
        EXPECT_EQ(g_gameState.lastCityPass != 0, !held) << held;
        if (held) {
            EXPECT_EQ(buildingsOf(first), before);
        }
    }
}

TEST_F(CityGrowthTest, WhenEveryCandidateKindFailsGrowthEnds) {
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->tile = uint16_t(firstPlainTile(kWaterTerrainKind) << 6);
    const uint32_t id = createCityAt(24, 24);
    refreshCityLinks();
    // Water under the whole map leaves no site for a building, so each try must report 0 once its
    // candidates are used up.
    EXPECT_EQ(City::growOnce(getCity(id), 0), 0);
    EXPECT_EQ(City::growOnce(getCity(id), 1), 0);
    // The full growth loop has to stop by itself when no try succeeds; if it kept trying to reach
    // the target, this call would not return.
    City::grow(getCity(id), 0, 1);
    EXPECT_EQ(recordCount(g_buildingTable), 0);
    // A city whose every kind weighs nothing has no candidate at all.
    for (int k = 0; k < 53; ++k)
        getCity(id)->kindWeights[k] = 0;
    EXPECT_EQ(City::growOnce(getCity(id), 0), 0);
}

TEST_F(CityGrowthTest, AResetCityLosesNothingUntilItsReview) {
    const uint32_t id = createCityAt(24, 24);
    refreshCityLinks();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(City::placeBuilding(getCity(id), 18), 1);
    getCity(id)->size = 0; // target 4 houses: far above it
    City::resetForNewDate(getCity(id));
    // A year is 12 months of 28 days, 336 x 1440 = 483840 minutes. So long a span rules out that
    // the houses stay merely because too little time has passed.
    const uint32_t twentyYears = 20 * 483840;
    City::grow(getCity(id), twentyYears, 0);
    EXPECT_EQ(houses(id), 20);
    // The review counts as due at the very minute it is set for. The same call that removed
    // nothing before now shrinks the city, though not to nothing.
    g_gameState.minuteCounter = getCity(id)->nextReview;
    City::grow(getCity(id), twentyYears, 0);
    EXPECT_LT(houses(id), 20);
    EXPECT_GE(houses(id), 1);
}

TEST_F(CityGrowthTest, ACityIsWorthMoreToACompanyWithoutAStationThere) {
    const uint32_t id = createCityAt(24, 24);
    City* c = getCity(id);
    // Only the unserved part counts: 2.0 - 0.5 = 1.5.
    c->rawProduction = 2.0f;
    c->servedProduction = 0.5f;
    c->houseCount = 8;
    EXPECT_EQ(City::demandForCompany(c, 0), 180000) << "1.5 x 60000, doubled for 8 houses";
    c->houseCount = 4;
    // Fewer houses lower the factor from 2 to 1.7: 90000 x 1.7 = 153000.
    EXPECT_EQ(City::demandForCompany(c, 0), 153000);
    c->houseCount = 8;
    const uint32_t company = addCompany(), rival = addCompany();
    EXPECT_EQ(City::demandForCompany(c, company), 0) << "no train and track rights";
    // Rights are held by territory, so they are set for the one under the city's centre. From here
    // each step builds on the one before.
    getCompany(company)->territories[cellAt(24, 24)->territory].access = 3;
    EXPECT_EQ(City::demandForCompany(c, company), 180000);
    c->offer = 500000;
    // The open offer doubles the worth, and the rival's station then cuts 360000 to a third.
    EXPECT_EQ(City::demandForCompany(c, company), 360000);
    addStation(rival, 26, 24);
    EXPECT_EQ(City::demandForCompany(c, company), 120000) << "one station near: a third";
    addStation(company, 22, 24);
    EXPECT_EQ(City::demandForCompany(c, company), 0) << "its own station near the centre";
    c->kind = 1;
    EXPECT_EQ(City::demandForCompany(c, 0), 0);
}

TEST_F(CityGrowthTest, YearsOfAWorldWithCitiesAndIndustriesRepeatExactly) {
    const auto run = [] {
        uint32_t first = 0;
        grownWorld(&first);
        createBuilding(5, 40, rowOf("cmine"), 0, -1, 0, -1);
        // 72 months of 28 days are six years, which takes the date from 1900 to 1906.
        for (int month = 0; month < 72; ++month)
            advanceGameClock(28 * 1440);
        return computeWorldHash();
    };
    const uint64_t a = run();
    // These checks read the world of the first run, so they must come before the second one resets
    // it.
    EXPECT_GE(g_gameState.date.year, 1906);
    EXPECT_GT(recordCount(g_cargoLoadTable), 0) << "the industries produced";
    EXPECT_EQ(run(), a);
}
