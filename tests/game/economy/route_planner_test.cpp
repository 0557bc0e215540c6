// The construction planner's choices: which city pairs score, how candidates weigh by distance, how
// large a station a city gets, and how far a city lies from a company's network.
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/route_planner.h"
#include "economy/train_planner.h"
#include "game/economy/economy_fixture.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "sim/new_world.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/world_hash.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

TEST(RoutePlannerPairs, PairingTableByDistance) {
    struct Case {
        int32_t d, counted;
    } cases[] = {{0, 0},   {12, 0},  {13, 18}, {16, 19}, {24, 21}, {25, 25},
                 {60, 60}, {74, 74}, {75, 0},  {99, 0},  {-5, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(aiPairDistance(k.d), k.counted) << k.d;
}

TEST(RoutePlannerPairs, ScoreIsTheProductOverTheCountedDistanceSquared) {
    EXPECT_EQ(cityPairScore(100, 50, 13), 5000 / (18 * 18));
    EXPECT_EQ(cityPairScore(100, 50, 30), 5);
    EXPECT_EQ(cityPairScore(100, 50, 12), 0);
    EXPECT_EQ(cityPairScore(100, 50, 80), 0);
    // Two large demands overflow 32 bits before the division.
    EXPECT_EQ(cityPairScore(100000, 100000, 50), 4000000);
    EXPECT_EQ(cityPairScore(INT32_MAX, INT32_MAX, 30), INT32_MAX);
}

TEST(RoutePlannerPairs, CandidateWeightFallsWithDistanceFromTheNetwork) {
    struct Case {
        int32_t m, weight;
    } cases[] = {{0, 1000}, {60, 1000}, {61, 250}, {90, 250}, {91, 62}, {120, 62}, {121, -1}, {99999, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(connectionWeight(1000, k.m), k.weight) << k.m;
    EXPECT_EQ(connectionValue(210, 0), 300); // m below 8 counts as 8
    EXPECT_EQ(connectionValue(210, 8), 300);
    EXPECT_EQ(connectionValue(100, 17), 100);
}

class RoutePlanner : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        createNewWorld(64, 64);
    }
    void TearDown() override {
        g_plannerCompanyId = 0;
        EconomyTest::TearDown();
    }
    static void addBuildingAt(int32_t x, int32_t y, uint8_t kind) {
        Building b{};
        b.kind = kind;
        b.anchorX = int16_t(x);
        b.anchorY = int16_t(y);
        const uint32_t id = g_buildingTable->add(&b);
        getBuilding(id)->id = uint16_t(id);
    }
};

TEST_F(RoutePlanner, StationSizeFromTheCityAndTheBuildingsNearItsCentre) {
    const uint32_t id = createCityAt(30, 30);
    ASSERT_NE(id, 0u);
    struct Case {
        uint8_t size;
        int32_t fromCity;
    } sizes[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}};
    for (const Case& k : sizes) {
        getCity(id)->size = k.size;
        const StationSizeChoice s = aiStationSizeForCity(id);
        EXPECT_EQ(s.fromCity, k.fromCity) << int(k.size);
        EXPECT_EQ(s.chosen, k.fromCity) << "no buildings, no change";
    }

    getCity(id)->size = 0;
    // A station building, and buildings 15 or more cells away, never count.
    addBuildingAt(31, 30, 0);
    addBuildingAt(45, 30, 9);
    addBuildingAt(38, 38, 9);
    // Houses at distance 2 and 3 weigh 2 each: count4 = 4, count2 = 0, so a size-0 city gets 1.
    addBuildingAt(32, 30, 18);
    EXPECT_EQ(aiStationSizeForCity(id).chosen, 0);
    addBuildingAt(30, 33, 18);
    EXPECT_EQ(aiStationSizeForCity(id).chosen, 1);
    // A house at the centre counts within 2 and within 4 alike and changes nothing.
    addBuildingAt(30, 30, 18);
    EXPECT_EQ(aiStationSizeForCity(id).chosen, 1);

    // From size 1, seven more weight within 8 cells than within 4 makes it 2.
    getCity(id)->size = 1;
    addBuildingAt(35, 30, 9);
    addBuildingAt(30, 25, 9);
    EXPECT_EQ(aiStationSizeForCity(id).chosen, 1);
    addBuildingAt(36, 31, 18);
    EXPECT_EQ(aiStationSizeForCity(id).chosen, 2);
    EXPECT_EQ(aiStationSizeForCity(id).fromCity, 1);
    EXPECT_EQ(aiStationSizeForCity(0).chosen, 0);
}

TEST_F(RoutePlanner, DistanceToTheMainNetworksStations) {
    const uint32_t company = foundCompany();
    g_plannerCompanyId = company;
    EXPECT_EQ(distanceToCompanyStations(10, 10), 99999);
    getCompany(company)->mainGroup = 3;
    const uint32_t near = addStation(company, 12, 10);
    const uint32_t far = addStation(company, 40, 10);
    const uint32_t other = addStation(foundCompany(), 10, 11);
    getStation(near)->group = 1; // another network of the company
    getStation(far)->group = 3;
    getStation(other)->group = 3;
    EXPECT_EQ(distanceToCompanyStations(10, 10), 30);
    getStation(near)->group = 3;
    EXPECT_EQ(distanceToCompanyStations(10, 10), 2);
    getStation(near)->deleted = 1;
    EXPECT_EQ(distanceToCompanyStations(10, 10), 30);
    g_plannerCompanyId = 0;
    EXPECT_EQ(distanceToCompanyStations(10, 10), 99999);
}

} // namespace

namespace {

// Two ordinary cities on open ground, with demand, and a computer company that may build there.
class CityPairTest : public RoutePlanner {
  protected:
    uint32_t company = 0;
    void SetUp() override {
        RoutePlanner::SetUp();
        company = foundCompany(10000, 50.0f, 5000000.0);
        for (CompanyTerritoryBlock& t : getCompany(company)->territories)
            t.access = 3;
        g_plannerCompanyId = company;
    }
    static int32_t stationsOf(uint32_t owner) {
        int32_t n = 0;
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            if (getBuilding(id)->kind == 0 && getBuilding(id)->owner == owner) ++n;
        return n;
    }
};

TEST_F(CityPairTest, AnEstimateChangesNothingAndALinkBuildsTwoStationsAndTrack) {
    addNorthernTowns();
    cityAt(16, 32, 40.0f);
    cityAt(46, 32, 40.0f);
    const uint64_t before = computeWorldHash();
    const int32_t seed = getRandomSeed();
    ASSERT_EQ(chooseCityPair(1), 1);
    EXPECT_NE(getRandomSeed(), seed) << "the chances are drawn from the shared stream";
    setRandomSeed(seed);
    EXPECT_EQ(computeWorldHash(), before) << "and nothing else changed";
    EXPECT_EQ(+getCompany(company)->firstPlanDone, 0);

    ASSERT_EQ(chooseCityPair(0), 1);
    EXPECT_EQ(stationsOf(company), 2);
    EXPECT_EQ(+getCompany(company)->firstPlanDone, 1);
    int32_t track = 0;
    for (int32_t x = 16; x <= 46; ++x)
        if (cellAt(x, 32)->trackPiece) ++track;
    EXPECT_GT(track, 10);
}

TEST_F(CityPairTest, TwoIdenticalRunsBuildTheSameWorld) {
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes) {
        TearDown();
        SetUp();
        addNorthernTowns();
        cityAt(16, 32, 40.0f);
        cityAt(46, 30, 40.0f);
        cityAt(30, 12, 30.0f);
        ASSERT_EQ(chooseCityPair(0), 1);
        hash = computeWorldHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

// A chairman's company takes its name from its first linked pair and says so (text 166); once its
// first plan is done, a link is announced with both cities (text 240) and the name stays.
TEST_F(CityPairTest, TheFirstLinkNamesAChairmansCompanyAfterItsCities) {
    for (const bool firstPlanDone : {false, true}) {
        TearDown();
        SetUp();
        useTexts("166 \"%1 founds %2\"\n240 \"%1 links %2 and %3\"\n2281 \"%1 East\"\n2282 \"%1 West\"\n"
                 "2283 \"%1 South\"\n2284 \"%1 North\"\n2285 \"%1 Railroad\"\n2286 \"%1 Lines\"\n");
        const uint32_t chairman = joinPlayer(false);
        std::snprintf(getPlayer(chairman)->name, sizeof getPlayer(chairman)->name, "Ada");
        const uint32_t chaired = foundCompany(10000, 50.0f, 5000000.0, chairman);
        Company* c = getCompany(chaired);
        for (CompanyTerritoryBlock& t : c->territories)
            t.access = 3;
        std::snprintf(c->name, sizeof c->name, "Unnamed");
        c->firstPlanDone = firstPlanDone ? 1 : 0;
        g_plannerCompanyId = chaired;
        addNorthernTowns();
        const uint32_t a = cityAt(16, 32, 40.0f), b = cityAt(46, 32, 40.0f);
        std::snprintf(getCity(a)->name, sizeof getCity(a)->name, "Alton");
        std::snprintf(getCity(b)->name, sizeof getCity(b)->name, "Brill");

        ASSERT_EQ(chooseCityPair(0), 1);
        const std::string name = getCompany(chaired)->name;
        ASSERT_GT(g_messageList.count, 0);
        TextMessage m{};
        std::memcpy(&m, g_messageList.entries[size_t(g_messageList.count - 1)].data.data(), sizeof m);
        if (firstPlanDone) {
            EXPECT_EQ(name, "Unnamed");
            EXPECT_TRUE(std::string(m.text) == "Unnamed links Alton and Brill" ||
                        std::string(m.text) == "Unnamed links Brill and Alton")
                << m.text;
        } else {
            EXPECT_TRUE(name.find("Alton") != std::string::npos || name.find("Brill") != std::string::npos)
                << name;
            EXPECT_EQ(std::string(m.text), "Ada founds " + name);
        }
    }
}

// A computer train on the map is given a new two-stop route by its owner when no company is planning;
// a train off the map or a dead one is left alone.
TEST_F(CityPairTest, ATrainOnTheMapIsReplannedByItsOwner) {
    addNorthernTowns();
    cityAt(16, 32, 40.0f);
    cityAt(46, 32, 40.0f);
    ASSERT_EQ(chooseCityPair(0), 1);
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
        getStation(id)->plannerExpected[3] = 40.0f;
    g_fillRatio = 0.5f;
    ASSERT_EQ(aiBuyTrain(), 1);
    const uint32_t train = g_trainTable->firstId();
    EXPECT_EQ(aiReplanTrainRoute(train + 100), 0) << "no such train";
    g_plannerCompanyId = 0;
    ASSERT_FALSE(getTrain(train)->onMap);
    EXPECT_EQ(aiReplanTrainRoute(train), 0) << "off the map";
    for (int32_t i = 0; i < 50 && !getTrain(train)->onMap; ++i)
        advanceGameClock(60);
    ASSERT_TRUE(getTrain(train)->onMap) << "a released train takes its place on the map";
    while (getTrain(train)->stopCount > 0)
        Train::removeStop(getTrain(train), 0);
    EXPECT_EQ(aiReplanTrainRoute(train), 1);
    EXPECT_EQ(+getTrain(train)->stopCount, 2);
    EXPECT_EQ(g_plannerCompanyId, 0u) << "the planning company is put back";
    g_fillRatio = 0.0f;
}

// A founder-to-be asks whether a pair could be linked: an estimate with no company, which builds
// nothing and puts the planning company back.
TEST_F(CityPairTest, PlanningWithoutACompanyBuildsNothing) {
    addNorthernTowns();
    cityAt(16, 32, 40.0f);
    cityAt(46, 32, 40.0f);
    const uint64_t before = computeWorldHash();
    const int32_t seed = getRandomSeed();
    EXPECT_EQ(planWithoutCompany(), 1);
    EXPECT_EQ(g_plannerCompanyId, company);
    setRandomSeed(seed);
    EXPECT_EQ(computeWorldHash(), before);
    EXPECT_EQ(stationsOf(0), 0);
}

TEST_F(CityPairTest, CitiesTooCloseOrWithoutDemandAreNeverPaired) {
    cityAt(16, 32, 40.0f);
    cityAt(28, 32, 40.0f); // 12 cells
    EXPECT_EQ(chooseCityPair(1), 0);
    cityAt(46, 32, 0.0f);
    EXPECT_EQ(chooseCityPair(1), 0);
}

// The planner costs pairs until three have passed; when the pairs run out first it ends there and
// links nothing, though one pair or two passed, whether it only estimates or means to build.
TEST_F(CityPairTest, WhenThePairsRunOutBeforeThreePassNothingIsLinked) {
    struct Case {
        int32_t cities, estimate;
    } cases[] = {{2, 1}, {2, 0}, {3, 1}, {3, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.cities << " cities, estimate " << k.estimate);
        TearDown();
        SetUp();
        std::vector<uint32_t> cities = {cityAt(16, 32, 40.0f), cityAt(46, 32, 40.0f)};
        if (k.cities == 3) cities.push_back(cityAt(31, 12, 40.0f));
        for (size_t i = 0; i < cities.size(); ++i)
            for (size_t j = i + 1; j < cities.size(); ++j) {
                double cost = 0;
                ASSERT_EQ(aiLinkCityPair(cities[i], cities[j], 1, &cost), 1) << "every pair passes";
            }
        const uint64_t before = computeWorldHash();
        const int32_t seed = getRandomSeed();
        const int32_t messages = g_messageList.count;
        EXPECT_EQ(chooseCityPair(k.estimate), 0);
        setRandomSeed(seed);
        EXPECT_EQ(computeWorldHash(), before) << "nothing built";
        EXPECT_EQ(stationsOf(company), 0);
        EXPECT_EQ(+getCompany(company)->firstPlanDone, 0);
        EXPECT_EQ(g_messageList.count, messages);
    }
}

} // namespace

namespace {

TEST_F(RoutePlanner, ImprovementsBySizeAndYear) {
    const uint32_t company = foundCompany();
    struct Case {
        uint16_t size;
        uint16_t year;
        uint32_t had, bought;
    } cases[] = {
        {0, 1900, 0, 0},
        // WATER, POST, SAND, SALOO, RESTS
        {1, 1900, 0, (1u << 11) | (1u << 8) | (1u << 10) | (1u << 7) | (1u << 5)},
        {1, 1930, 0, (1u << 8) | (1u << 10) | (1u << 7) | (1u << 5)},
        // ROUND and RESTL, and with RESTL no RESTS
        {2, 1900, 0, (1u << 11) | (1u << 8) | (1u << 10) | (1u << 7) | (1u << 21) | (1u << 6)},
        // RESTL not offered before 1850: RESTS instead
        {2, 1840, 0, (1u << 11) | (1u << 8) | (1u << 10) | (1u << 7) | (1u << 21) | (1u << 5)},
        // What a station has is not bought again; RESTS held keeps RESTL off a size-1 station anyway
        {1, 1900, (1u << 8) | (1u << 5), (1u << 11) | (1u << 10) | (1u << 7)},
    };
    for (const Case& k : cases) {
        setDate(k.year, 10, 1, 0, 0);
        const uint32_t id = addStation(company, 10, 10);
        getStation(id)->size = k.size;
        getStation(id)->improvements = k.had;
        const double cash = +getCompany(company)->balance[kCashItem];
        aiBuyStationImprovements(id);
        EXPECT_EQ(getStation(id)->improvements & ~k.had, k.bought) << k.size << " " << k.year;
        if (k.bought) {
            EXPECT_LT(+getCompany(company)->balance[kCashItem], cash);
        }
    }
}

} // namespace

namespace {

TEST_F(CityPairTest, TheNextCityIsJoinedToTheNetwork) {
    addNorthernTowns();
    cityAt(12, 20, 40.0f);
    cityAt(40, 20, 40.0f);
    ASSERT_EQ(chooseCityPair(0), 1);
    ASSERT_EQ(stationsOf(company), 2);
    const Company* c = getCompany(company);
    EXPECT_LE(+c->networkBox[0], 14);
    EXPECT_GE(+c->networkBox[2], 30) << "the box grows round the start of the laid track";

    const uint32_t third = cityAt(40, 48, 40.0f);
    // The scenario's expansion setting caps the stations a company plans beyond: 15, 20, 24; a stored
    // value beyond 2 counts as 2.
    struct Cap {
        uint8_t setting;
        uint32_t stations;
    } caps[] = {{0, 16}, {1, 21}, {2, 25}, {9, 25}};
    for (const Cap& k : caps) {
        g_scenario.computerExpansionSetting = k.setting;
        getCompany(company)->stationCount = k.stations;
        EXPECT_EQ(planCompanyConnection(), 0) << int(k.setting) << " " << k.stations;
    }
    g_scenario.computerExpansionSetting = 0;
    getCompany(company)->stationCount = 2;
    const double cash = +getCompany(company)->balance[kCashItem];
    ASSERT_EQ(planCompanyConnection(), 1);
    EXPECT_EQ(stationsOf(company), 3);
    EXPECT_LT(+getCompany(company)->balance[kCashItem], cash);
    const City* city = getCity(third);
    EXPECT_EQ(City::countNearbyStations(city), 1);
}

// A computer train that loses a stop with its station is given a new route by its company.
TEST_F(CityPairTest, ATrainThatLosesAStopWithItsStationIsReplanned) {
    addNorthernTowns();
    cityAt(12, 20, 40.0f);
    cityAt(40, 20, 40.0f);
    ASSERT_EQ(chooseCityPair(0), 1);
    cityAt(40, 48, 40.0f);
    ASSERT_EQ(planCompanyConnection(), 1);
    ASSERT_EQ(stationsOf(company), 3);
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
        getStation(id)->plannerExpected[3] = 40.0f;
    g_fillRatio = 0.5f;
    ASSERT_EQ(aiBuyTrain(), 1);
    const uint32_t train = g_trainTable->firstId();
    for (int32_t i = 0; i < 50 && !getTrain(train)->onMap; ++i)
        advanceGameClock(60);
    ASSERT_TRUE(getTrain(train)->onMap);
    g_plannerCompanyId = 0;
    g_fillRatio = 0.0f; // outside a planning pass
    const uint16_t lostStation = trainStops(getTrain(train))[1].station;
    Building::demolish(getBuilding(getStation(lostStation)->building), 1);
    ASSERT_FALSE(isLiveRecord(g_stationTable, lostStation) && !getStation(lostStation)->deleted);
    ASSERT_EQ(+getTrain(train)->stopCount, 2) << "a new route, not the one stop left";
    for (const TrainRouteStop& stop : trainStops(getTrain(train)))
        EXPECT_NE(+stop.station, lostStation);
    EXPECT_EQ(g_fillRatio, 0.0f) << "nothing of the replan lingers outside a pass";
}

TEST_F(CityPairTest, ACityWithAStationNearItsCentreIsJoinedFromIt) {
    addNorthernTowns();
    cityAt(12, 20, 40.0f);
    cityAt(40, 20, 40.0f);
    ASSERT_EQ(chooseCityPair(0), 1);
    const uint32_t third = cityAt(40, 48, 40.0f);
    // Another company's station by the centre.
    const uint32_t other = foundCompany();
    const int32_t row = stationTypeRow(0, 0);
    ASSERT_NE(createBuilding(39, 46, row, 0, int32_t(other), 0, -1), 0u);
    ASSERT_EQ(City::countNearbyStations(getCity(third)), 1);
    const Station* s = getStation(City::nthNearbyStation(getCity(third), 1));
    double cost = 0;
    ASSERT_EQ(aiConnectCity(third, 1, &cost), 1);
    EXPECT_GT(cost, 0.0);
    ASSERT_EQ(aiConnectCity(third, 0, &cost), 1);
    EXPECT_EQ(stationsOf(company), 2) << "no new station";
    EXPECT_NE(cellAt(int32_t(s->x), int32_t(s->y))->trackPiece, 0);
}

// With rule 12 on, a pass buys trains until the company has as many as it aims for; seven years on the
// yearly review gives every train a new route, once in the year.
TEST_F(CityPairTest, APassBuysTrainsUpToItsTargetAndReplansOldRoutesOnceAYear) {
    addNorthernTowns();
    cityAt(12, 20, 40.0f);
    cityAt(40, 20, 40.0f);
    ASSERT_EQ(chooseCityPair(0), 1);
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
        getStation(id)->waiting[3] = 40;
    g_gameState.rules[12] = 1;
    const auto trainsOf = [&] {
        int32_t n = 0;
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            n += getTrain(id)->owner == int32_t(company) ? 1 : 0;
        return n;
    };
    const auto target = [&] {
        const Company* c = getCompany(company);
        // Two stations expecting 40 x 1.5 x 0.5 each.
        return aiTargetTrainCount(60.0f, 0.0f, c->singleTrackCells, c->doubleTrackCells,
                                  int32_t(g_gameState.date.year), int32_t(c->stationCount));
    };
    planComputerTrains();
    ASSERT_GT(target(), 2);
    EXPECT_EQ(trainsOf(), target());
    EXPECT_EQ(g_fillRatio, 0.0f);
    planComputerTrains();
    EXPECT_EQ(trainsOf(), target()) << "nothing more while the target is met";

    for (int32_t i = 0; i < 50; ++i)
        advanceGameClock(60);
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
        ASSERT_TRUE(getTrain(id)->onMap);
    setDate(g_gameState.date.year + 7, 3, 1, 0, 0);
    const uint16_t year = uint16_t(g_gameState.date.year);
    g_gameState.rules[12] = 0;
    planComputerTrains();
    EXPECT_EQ(+getCompany(company)->routeReviewYear, year);
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        EXPECT_EQ(+getTrain(id)->routeChangeYear, year);
        EXPECT_EQ(+getTrain(id)->stopCount, 2);
    }
    const uint32_t first = g_trainTable->firstId();
    getTrain(first)->routeChangeYear = uint16_t(year - 9);
    planComputerTrains();
    EXPECT_EQ(+getTrain(first)->routeChangeYear, year - 9) << "once a year";
}

} // namespace
