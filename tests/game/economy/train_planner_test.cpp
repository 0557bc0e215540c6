// The train planner's figures: the fill ratio and want of a cargo, the car limits by year, the
// number of trains aimed for, and the engine chosen for a computer train.
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/route_planner.h"
#include "economy/train_planner.h"
#include "game/economy/economy_fixture.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "sim/new_world.h"
#include "world/rolling_stock.h"

#include <cstring>
#include <vector>

namespace {

TEST(TrainPlannerFigures, FillRatioAndWant) {
    EXPECT_FLOAT_EQ(fillRatioFor(3.0f, 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(fillRatioFor(1.0f, 4.0f), 0.5f) << "at least 0.5";
    EXPECT_FLOAT_EQ(fillRatioFor(9.0f, 4.0f), 2.25f);
    EXPECT_FLOAT_EQ(fillRatioFor(5.0f, 0.0f), 0.0f) << "nothing expected";
    EXPECT_FLOAT_EQ(fillRatioFor(5.0f, -1.0f), 0.0f);
    // want = (fillRatio - assigned / expected) x expected
    EXPECT_FLOAT_EQ(cargoWant(1.0f, 2.0f, 8.0f), 6.0f);
    EXPECT_FLOAT_EQ(cargoWant(0.5f, 8.0f, 8.0f), -4.0f);
    EXPECT_FLOAT_EQ(cargoWant(1.0f, 0.0f, 0.0f), 0.0f);
}

TEST(TrainPlannerFigures, CarLimitsByYear) {
    struct Case {
        int32_t year, cars;
    } cases[] = {{1600, 2}, {1834, 2}, {1835, 3}, {1849, 3}, {1850, 4}, {2050, 4}};
    for (const Case& k : cases)
        EXPECT_EQ(aiCarLimitForYear(k.year), k.cars) << k.year;
}

TEST(TrainPlannerFigures, TargetTrainCount) {
    // own 18, shared 0: T = 18, X = min(4, track 30 / 10 = 3) = 3; 1860: 3 x 220 / 210 + 0.5 = 3.64.
    EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, 1860, 1), 3);
    EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, 1860, 5), 5) << "at least the station count";
    EXPECT_EQ(aiTargetTrainCount(0.0f, 0.0f, 0, 0, 1860, 0), 2) << "at least 2";
    // T = min(1.15 x 100, 100 + 5) = 105; X = 21.4; past 2100 the year counts as 2100.
    EXPECT_EQ(aiTargetTrainCount(100.0f, 5.0f, 1000, 0, 2200, 0), 10);
    // Years at or before 1650 neither divide by zero nor make the count negative.
    for (int32_t year : {1650, 1600, 0, -5})
        EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, year, 1), 660) << year;
}

class EngineChoice : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        for (int32_t t = 0; t < kEngineTypes; ++t) {
            g_gameState.engineEnabled[t] = 0;
            g_carTypes[g_engineTypes[t].engineCarRow].firstYear = 3000;
        }
    }
    void TearDown() override {
        g_plannerCompanyId = 0;
        EconomyTest::TearDown();
    }
    // An engine the company may buy from 1820 on.
    static void offer(int32_t t, uint8_t powerKind, uint32_t speed, uint32_t power, bool buyable = true) {
        EngineType& e = g_engineTypes[t];
        e.powerKind = powerKind;
        e.topSpeed = speed;
        e.power = power;
        e.available = 1;
        g_gameState.engineEnabled[t] = buyable ? 1 : 0;
        g_carTypes[e.engineCarRow].firstYear = 1820;
        g_carTypes[e.engineCarRow].lastYear = 1900;
    }
};

TEST_F(EngineChoice, PassesPreferBuyableThenNonElectricThenAnyInItsYears) {
    EXPECT_EQ(chooseEngineType(1), 0) << "nothing in its years";
    offer(5, 2, 1000, 1000); // electric, fastest
    offer(7, 0, 50, 10);
    offer(9, 1, 40, 1000);
    offer(11, 0, 5000, 5000, false); // not for sale
    // Pass 0 leaves out electric engines; the class rule scores by speed, else speed x power.
    EXPECT_EQ(chooseEngineType(1), 7);
    EXPECT_EQ(chooseEngineType(0), 9);
    g_gameState.engineEnabled[7] = g_gameState.engineEnabled[9] = 0;
    EXPECT_EQ(chooseEngineType(1), 5) << "pass 1 takes the electric engine";
    g_gameState.engineEnabled[5] = 0;
    EXPECT_EQ(chooseEngineType(1), 11) << "pass 2: any engine whose years hold this one";
    g_carTypes[g_engineTypes[11].engineCarRow].firstYear = 1830;
    EXPECT_EQ(chooseEngineType(1), 5) << "pass 2 needs the year after the first";
}

TEST_F(EngineChoice, TheCompanysEffectDecidesWhatItMayBuy) {
    offer(7, 0, 50, 10);
    offer(9, 0, 40, 10, false);
    const uint32_t company = foundCompany();
    g_plannerCompanyId = company;
    getCompany(company)->effects.p[127 + 7] = -1;
    getCompany(company)->effects.p[127 + 9] = 1;
    EXPECT_EQ(chooseEngineType(1), 9);
}

} // namespace

namespace {

TEST(TrainPlannerCars, CargosRankAndShareTheCars) {
    RankedCargos ranked;
    const double values[] = {5, 0, 9, 3, 7, 8, 1};
    for (int32_t k = 0; k < 7; ++k)
        if (values[k] > 0) aiRankCargo(&ranked, k, values[k]);
    // 3 falls off when 5 comes before it; 1 is lower than the first three of a full list.
    ASSERT_EQ(ranked.count, 4);
    EXPECT_EQ(std::vector<int32_t>(ranked.cargo, ranked.cargo + 4), (std::vector<int32_t>{2, 5, 4, 0}));

    struct Case {
        std::vector<double> values;
        int32_t limit;
        std::vector<uint8_t> codes;
    } cases[] = {
        {{9, 8, 7, 5}, 4, {0, 1, 2, 3}},
        // The first two holding all four: the first gives one up.
        {{100, 10}, 4, {0, 0, 0}},
        {{100, 90}, 4, {0, 1, 1}},
        {{100, 90}, 3, {0, 0, 1}},
        {{100}, 2, {0, 0}},
        {{}, 4, {}},
    };
    for (const Case& k : cases) {
        RankedCargos r;
        for (size_t i = 0; i < k.values.size(); ++i)
            aiRankCargo(&r, int32_t(i), k.values[i]);
        uint8_t codes[6] = {};
        const int32_t n = aiAssignCars(r, k.limit, codes);
        EXPECT_EQ(std::vector<uint8_t>(codes, codes + n), k.codes) << k.values.size() << " " << k.limit;
    }
}

} // namespace

namespace {

class StopPlanning : public EconomyTest {
  protected:
    uint32_t company = 0;
    void SetUp() override {
        EconomyTest::SetUp();
        createNewWorld(64, 64);
        company = foundCompany();
        g_plannerCompanyId = company;
        g_fillRatio = 0.5f;
    }
    void TearDown() override {
        g_plannerCompanyId = 0;
        g_fillRatio = 0.0f;
        EconomyTest::TearDown();
    }
    uint32_t stationWith(int32_t x, int32_t y, std::initializer_list<std::pair<int32_t, float>> expected) {
        const uint32_t id = addStation(company, uint32_t(x), uint32_t(y));
        for (const auto& [cargo, amount] : expected)
            getStation(id)->plannerExpected[cargo] = amount;
        return id;
    }
};

TEST_F(StopPlanning, TheFirstStopTakesTheMostWantedStationWithCarsByYear) {
    stationWith(10, 10, {{3, 4.0f}});
    const uint32_t busy = stationWith(30, 10, {{3, 40.0f}, {7, 30.0f}});
    struct Case {
        uint32_t year;
        int32_t cars;
    } cases[] = {{1830, 2}, {1840, 3}, {1860, 3}}; // from 1850 four, of which the first gives one up
    for (const Case& k : cases) {
        setDate(k.year, 3, 1, 0, 0);
        TrainRouteStop stop{};
        ASSERT_EQ(aiPlanStop(&stop, nullptr, 0), 1);
        EXPECT_EQ(stop.station, busy);
        EXPECT_EQ(stop.carCount, k.cars) << k.year;
        EXPECT_EQ(stop.cargo[0], 3);
        EXPECT_EQ(stop.flags, 0);
    }
}

TEST_F(StopPlanning, NoWaitingCargoBuysNoTrainAndAFarSecondStopIsRefused) {
    stationWith(10, 10, {});
    stationWith(30, 10, {});
    EXPECT_EQ(aiBuyTrain(), 0);
    EXPECT_EQ(g_trainTable->count, 0u);
    EXPECT_FLOAT_EQ(g_fillRatio, 5.5f) << "the ratio was stepped up past 5.0";

    g_fillRatio = 0.5f;
    const uint32_t first = stationWith(10, 30, {{3, 40.0f}});
    stationWith(60, 30, {{3, 40.0f}});
    TrainRouteStop previous{};
    previous.station = uint16_t(first);
    previous.carCount = 2;
    TrainRouteStop stop{};
    EXPECT_EQ(aiPlanStop(&stop, &previous, 0), 0) << "50 cells from a stop with two cars";
}

// At its stop a computer train keeps a car's cargo while enough of it waits; the other cars take what
// waits that the following station pays most for; with nothing left a code stays. Not at a waypoint.
TEST_F(StopPlanning, AStopsCargoFollowsWhatWaitsAndWhatTheNextStationPaysFor) {
    const uint32_t here = addStation(company, 10, 10), there = addStation(company, 30, 10);
    getStation(here)->waiting[3] = 1;
    getStation(here)->waiting[5] = 2;
    getStation(here)->waiting[7] = 2;
    getStation(there)->demanded[5] = getStation(there)->demanded[7] = 1;
    getStation(there)->priceLevel[5] = 4;
    getStation(there)->priceLevel[7] = 9;
    const uint32_t id = addTrain(0);
    Train* train = getTrain(id);
    train->id = uint16_t(id);
    TrainRouteStop a{}, b{};
    a.station = uint16_t(here);
    a.carCount = 6;
    const uint8_t codes[6] = {3, 3, 20, 7, 255, 5};
    std::memcpy(a.cargo, codes, sizeof codes);
    b.station = uint16_t(there);
    b.carCount = 1;
    trainStops(train) = {a, b};
    train->stopCount = 2;
    train->nextStop = 0;
    aiChooseCargoForStop(train);
    const uint8_t expected[6] = {3, 7, 7, 5, 5, 5};
    EXPECT_EQ(0, std::memcmp(trainStops(train)[0].cargo, expected, sizeof expected));

    trainStops(train)[0] = a;
    trainStops(train)[1].flags = kStopWaypoint;
    aiChooseCargoForStop(train);
    EXPECT_EQ(0, std::memcmp(trainStops(train)[0].cargo, codes, sizeof codes))
        << "the next stop is a waypoint";
}

// A pass recounts what each station expects and what the company's trains already carry there: each
// car of a stop that is no waypoint counts 1 / the train's wait factor (2.0 when none is set yet). The
// trains get full supplies and the standard throttle; outside the pass the ratio is 0 again.
TEST_F(StopPlanning, APassCountsWhatTheTrainsCarryAtEachStation) {
    const uint32_t a = addStation(company, 10, 10), b = addStation(company, 30, 10);
    getStation(a)->waiting[3] = 10;
    getStation(a)->supplyRate[3] = 4.0f;
    getStation(a)->plannerAssigned[5] = 7.0f; // last pass's
    getStation(b)->waiting[3] = 2;
    const auto stopAt = [](uint32_t station, uint8_t cars, uint8_t flags) {
        TrainRouteStop stop{};
        stop.station = uint16_t(station);
        stop.carCount = cars;
        stop.flags = flags;
        std::memset(stop.cargo, 3, sizeof stop.cargo);
        return stop;
    };
    struct Made {
        float waitFactor;
        std::vector<TrainRouteStop> stops;
    } made[] = {
        {0.0f, {stopAt(a, 2, 0), stopAt(b, 2, kStopWaypoint), stopAt(b, 1, 0)}},
        {4.0f, {stopAt(a, 1, 0), stopAt(b, 1, 0)}},
        {0.0f, {stopAt(a, 3, 0)}}, // one stop: not counted, left as it is
    };
    std::vector<uint32_t> trains;
    for (const Made& m : made) {
        const uint32_t id = addTrain(0);
        Train* t = getTrain(id);
        t->id = int32_t(id);
        t->owner = int32_t(company);
        t->waitFactor = m.waitFactor;
        t->throttle = 20.0f;
        t->routeChangeYear = t->serviceYear = uint16_t(g_gameState.date.year);
        trainStops(t) = m.stops;
        t->stopCount = uint8_t(m.stops.size());
        trains.push_back(id);
    }
    planComputerTrains();
    EXPECT_FLOAT_EQ(getStation(a)->plannerExpected[3], 9.5f) << "(waiting x 1.5 + supply rate) x 0.5";
    EXPECT_FLOAT_EQ(getStation(b)->plannerExpected[3], 1.5f);
    EXPECT_FLOAT_EQ(getStation(a)->plannerAssigned[3], 2 * 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(getStation(a)->plannerAssigned[5], 0.0f);
    EXPECT_FLOAT_EQ(getStation(b)->plannerAssigned[3], 0.5f + 0.25f) << "the waypoint counts nothing";
    EXPECT_FLOAT_EQ(getTrain(trains[0])->waitFactor, 2.0f);
    EXPECT_FLOAT_EQ(getTrain(trains[1])->waitFactor, 4.0f);
    EXPECT_FLOAT_EQ(getTrain(trains[0])->throttle, 85.0f);
    EXPECT_FLOAT_EQ(getTrain(trains[0])->supply[2], 100.0f);
    EXPECT_FLOAT_EQ(getTrain(trains[2])->waitFactor, 0.0f);
    EXPECT_FLOAT_EQ(getTrain(trains[2])->throttle, 20.0f);
    EXPECT_EQ(g_trainTable->count, 3u) << "rule 12 off: nothing bought";
    EXPECT_EQ(g_fillRatio, 0.0f);
}

// Once a year the engines of trains more than 25 years in service are renewed, while the company's
// cash holds at -100000 or more.
TEST_F(StopPlanning, OnceAYearEnginesOverTwentyFiveYearsOldAreRenewedWhileCashHolds) {
    setDate(1880, 3, 1, 0, 0);
    const uint32_t a = addStation(company, 10, 10);
    addStation(company, 30, 10);
    getStation(a)->waiting[3] = 10;
    const int32_t engine = chooseEngineType(1);
    ASSERT_NE(engine, 0);
    const int32_t old = createTrain(engine, company), younger = createTrain(engine, company);
    ASSERT_GT(old, 0);
    ASSERT_GT(younger, 0);
    getTrain(uint32_t(old))->serviceYear = 1854;
    getTrain(uint32_t(younger))->serviceYear = 1855;
    const double cash = +getCompany(company)->balance[kCashItem];
    planComputerTrains();
    EXPECT_EQ(+getTrain(uint32_t(old))->serviceYear, 1880);
    EXPECT_EQ(+getTrain(uint32_t(younger))->serviceYear, 1855);
    EXPECT_LT(+getCompany(company)->balance[kCashItem], cash);

    getTrain(uint32_t(old))->serviceYear = 1854;
    planComputerTrains();
    EXPECT_EQ(+getTrain(uint32_t(old))->serviceYear, 1854) << "once a year";

    setDate(1881, 3, 1, 0, 0);
    Company::moveCash(getCompany(company), kCashItem, -getCompany(company)->balance[kCashItem] - 100001.0);
    planComputerTrains();
    EXPECT_EQ(+getTrain(uint32_t(old))->serviceYear, 1854) << "cash below -100000";
    EXPECT_EQ(+getTrain(uint32_t(younger))->serviceYear, 1855);
}

} // namespace
