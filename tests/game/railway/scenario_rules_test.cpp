// The scenario's railway rules live in its block: a world saved with a rule on loads with it on, and
// the railway then works by it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "mapview/cell_pictures.h"
#include "mapview/track_pictures.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_load.h"
#include "railway/production.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "railway/station.h"
#include "railway/track_laying.h"
#include "railway/train.h"
#include "railway/train_arrival.h"
#include "railway/train_statistics.h"
#include "railway_fixture.h"
#include "sim/world_file_load.h"
#include "sim/world_reset.h"
#include "world/records/economy.h"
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

    // What the railway does by each rule, asked of the loaded world: each builds what it needs.

    uint32_t humanCompany() {
        const uint32_t player = addPlayer();
        getPlayer(player)->human = 1;
        const uint32_t id = addCompany(player);
        Company::initTerritoryAccess(getCompany(id));
        getCompany(id)->balance[0] = 1e7;
        getCompany(id)->revenueFactor = 1.0f;
        g_currentCompanyId = int32_t(id);
        return id;
    }
    // A train of a human company at three stations, a, b and c, in territory 1.
    struct Line {
        uint32_t company, a, b, c, train;
    };
    Line line() {
        Line l{};
        l.company = humanCompany();
        uint32_t* stations[] = {&l.a, &l.b, &l.c};
        for (uint32_t i = 0; i < 3; ++i) {
            *stations[i] = addStation(l.company, 1, 1 + 4 * i);
            getStation(*stations[i])->territory = 1;
        }
        l.train = uint32_t(createTrain(kAmerican, l.company));
        return l;
    }
    // A stop at the station with the loading option and the consist's cargo codes.
    static void stop(const Line& l, uint32_t at, std::vector<uint8_t> cargo) {
        TrainRouteStop s{};
        s.station = uint16_t(at);
        s.carCount = uint8_t(cargo.size());
        std::memset(s.cargo, 255, sizeof s.cargo);
        if (!cargo.empty()) std::memcpy(s.cargo, cargo.data(), cargo.size());
        Train* t = getTrain(l.train);
        ASSERT_TRUE(Train::insertStop(t, int32_t(trainStops(t).size()), &s, s.station, false, 0, 0));
    }
    // A coal car carrying a load from station a; the car's id.
    uint32_t loadedCoalCar(const Line& l, uint32_t building = 0) {
        const uint32_t unit = TrainCar::init(l.train, findEngineModel(kCoal), -1, 0);
        CargoLoad load{};
        load.cargo = int8_t(kCoal);
        load.originStation = uint16_t(l.a);
        load.building = uint16_t(building);
        load.trainUnit = uint16_t(unit);
        load.pickedUp = load.created = g_gameState.minuteCounter - 1440;
        getTrainCar(unit)->load = add(g_cargoLoadTable, load);
        return unit;
    }

    // Demand: a steel works beside a station takes coal there unless the rule asks its allowance.
    double steelWorksTakesCoal() {
        const uint32_t company = humanCompany();
        EXPECT_NE(createBuilding(24, 24, rowOf("steel"), 0, -1, 0, -1), 0u);
        const uint32_t b = createBuilding(21, 24, stationTypeRow(2, 0), 0, int32_t(company), 0, -1);
        Station* s = b ? getStation(getBuilding(b)->station) : nullptr;
        if (!s) return -1;
        Station::recomputeCargoSupplyDemand(s);
        return s->demanded[kCoal];
    }
    // Track: the light of a marked piece, 8 darker under the rule.
    static double markedTrackLight() {
        g_currentCompanyId = 1;
        MapCell::addTrackPiece(cellAt(10, 10), 0x11, 0, false, 1, false);
        getTrackPiece(cellAt(10, 10)->trackPiece)->flags |= kTrackMarked;
        refreshTrackGraphicsRect(9, 9, 11, 11);
        CellDrawNode nodes[32];
        const int32_t n = cellDrawNodes(10, 10, nodes, 32);
        for (int32_t i = 0; i < n; ++i)
            if (nodeLayer(nodes[i]) == kTrackLayer) return nodes[i].lightDelta;
        return 99;
    }
    // Keep aboard: coal no stop of the route takes stays in its car.
    double coalKeptAboard() {
        const Line l = line();
        stop(l, l.b, {kCoal});
        stop(l, l.c, {kCoal});
        const uint32_t car = loadedCoalCar(l);
        unloadAndPay(getTrain(l.train));
        return getTrainCar(car)->load != 0;
    }
    // Demand price: a later stop demanding coal at demand level 0 takes it only without the rule.
    double laterStopTakesCoalAtLevelZero() {
        const Line l = line();
        stop(l, l.a, {});
        stop(l, l.b, {});
        getStation(l.b)->demanded[kCoal] = 1;
        getStation(l.b)->priceLevel[kCoal] = 0;
        return laterStopAccepts(getTrain(l.train), kCoal);
    }
    // No customs: coal from a mine abroad halts the train at customs only without the rule.
    double coalFromAbroadHaltsAtCustoms() {
        const Line l = line();
        const uint32_t home = addTerritory(), abroad = addTerritory(), province = addTerritory();
        getTerritory(province)->parent = uint8_t(home);
        getStation(l.b)->territory = province;
        getStation(l.b)->demanded[kCoal] = 1;
        Building mine{};
        mine.territory = int8_t(abroad);
        stop(l, l.b, {kCoal});
        loadedCoalCar(l, add(g_buildingTable, mine));
        Train* t = getTrain(l.train);
        t->state = 0;
        Train::arriveAtStation(t);
        return t->haltReason == kHaltCustoms;
    }
    // Free track: a human company with track may lay on another company's track far from its own.
    double usesForeignTrack() {
        const uint32_t human = humanCompany(), other = addCompany();
        MapCell::addTrackPiece(cellAt(3, 3), 0x44, 0, false, human, true);
        MapCell::addTrackPiece(cellAt(10, 3), 0x44, 0, false, other, true);
        getCompany(human)->trackCells = 1;
        return canCompanyUseCell(human, 10, 3);
    }
    // Free building: with free track on, a human company with track may also lay on bare ground.
    double usesBareGroundWithFreeTrack() {
        const uint32_t human = humanCompany();
        MapCell::addTrackPiece(cellAt(3, 3), 0x44, 0, false, human, true);
        getCompany(human)->trackCells = 1;
        g_scenario.freeBuildingTrack = 1;
        return canCompanyUseCell(human, 4, 4);
    }

    static constexpr int32_t kAmerican = 8; // a steam engine with a tender
    static constexpr uint8_t kCoal = 18;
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
        if (isCarTypeRow(row) &&
            g_carTypes[size_t(row)].loadedWeight != g_carTypes[size_t(row)].emptyWeight) {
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
        std::optional<std::pair<double, double>> offOn = {}; // what the railway does without and with it
    };
    const Rule rules[] = {
        {"quota", offsetof(ScenarioBlock, noExpiry), 1, [] { return double(mineLoads()); }},
        {"demand",
         offsetof(ScenarioBlock, demandRule),
         1,
         [this] { return steelWorksTakesCoal(); },
         {{1, 0}}},
        {"track", offsetof(ScenarioBlock, trackRule), 1, markedTrackLight, {{0, -8}}},
        {"fixed load", offsetof(ScenarioBlock, fixedLoadRule), 1, emptyCarWeight},
        {"keep aboard",
         offsetof(ScenarioBlock, keepAboardRule),
         1,
         [this] { return coalKeptAboard(); },
         {{0, 1}}},
        {"no customs",
         offsetof(ScenarioBlock, noCustomsRule),
         1,
         [this] { return coalFromAbroadHaltsAtCustoms(); },
         {{1, 0}}},
        {"demand price",
         offsetof(ScenarioBlock, demandPrice),
         1,
         [this] { return laterStopTakesCoalAtLevelZero(); },
         {{1, 0}}},
        {"free building",
         offsetof(ScenarioBlock, freeBuilding),
         1,
         [this] { return usesBareGroundWithFreeTrack(); },
         {{0, 1}}},
        {"free track",
         offsetof(ScenarioBlock, freeBuildingTrack),
         1,
         [this] { return usesForeignTrack(); },
         {{0, 1}}},
        {"cost level 4", offsetof(ScenarioBlock, costLevelStep), 2, trackPrice},
        {"diesel cost level 3", offsetof(ScenarioBlock, powerCostLevelStep) + 1, 2,
         [] { return trainRunningCostRate(powerCostLevel(1)); }},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.what);
        roundTrip(r.offset, 0);
        const double off = r.probe();
        roundTrip(r.offset, r.value);
        const double on = r.probe();
        EXPECT_NE(on, off);
        if (r.offOn) {
            EXPECT_EQ(std::make_pair(off, on), *r.offOn);
        }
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
