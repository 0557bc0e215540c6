// Industry production: units over time, the cap, conversion of deliveries, the quota rule, the yearly
// rating and income, and the type rows growth picks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "engine/options.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/production.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "railway_fixture.h"
#include "sim/calendar.h"
#include "world/net_session.h"
#include "world/production_table.h"
#include "world/records/economy.h"

namespace {

class ProductionTest : public RailwayWorldTest {
  protected:
    void SetUp() override {
        RailwayWorldTest::SetUp();
        // Converters make units only from deliveries above the lowest difficulty.
        g_gameState.difficulty[6] = 1;
    }
    // Places a building by its type code, without an owner unless one is given. An id of 0 means
    // it could not be placed.
    uint32_t place(const char* code, int32_t x, int32_t y, int32_t owner = -1) {
        const uint32_t id = createBuilding(x, y, rowOf(code), 0, owner, 0, -1);
        EXPECT_NE(id, 0u) << code;
        return id;
    }
    // Follows the building's linked list of loads, which ends at id 0, and counts those of one
    // cargo. Counting the list itself lets the tests compare it with the building's own
    // waitingLoads tally.
    static int32_t loadsAt(uint32_t building, int32_t cargo) {
        int32_t n = 0;
        for (uint32_t l = getBuilding(building)->loadList; l; l = getCargoLoad(l)->nextAtBuilding)
            n += getCargoLoad(l)->cargo == cargo;
        return n;
    }
    // Sets the date and the minute counter together: the production interval depends on the date's
    // year, while the production timers are compared with the counter.
    static void setYear(uint16_t year) {
        g_gameState.date.year = year;
        g_gameState.minuteCounter = minutesOfDate(GameDate{year, 1, 1, 0, 0});
    }
};

} // namespace

// A year is 48 x 10080 = 483840 minutes, and the interval is that divided by the yearly rate:
// 241920 at rate 2, 967680 at 0.5. The later years in the table take off 9 % of the 1900 interval
// per step: 1935 gives 241920 x 0.91 = 220147, 1955 x 0.82 and 1975 x 0.73, each truncated.
TEST_F(ProductionTest, TheIntervalFollowsTheRateTheDecadeAndSaturates) {
    const uint32_t mine = place("cmine", 24, 24);
    const Building* b = getBuilding(mine);
    struct Case {
        uint16_t year;
        double rate;
        int32_t interval;
    };
    for (const Case& c : {Case{1900, 2.0, 241920}, Case{1935, 2.0, 220147}, Case{1955, 2.0, 198374},
                          Case{1975, 2.0, 176601}, Case{1900, 0.5, 967680}}) {
        g_gameState.date.year = c.year;
        EXPECT_EQ(productionInterval(b, 0, c.rate), c.interval) << c.year << " rate " << c.rate;
    }
    g_gameState.date.year = 1900;
    // The effects at their floor: 4.8e9 minutes saturate; at their top the interval would be 0.
    g_gameState.effects.p[94] = -99;
    g_gameState.effects.p[95 + 18] = -99;
    // The result is clamped at both ends. 4.8e9 does not fit a signed 32-bit interval, and at the
    // other end it stops at 1, since a timer moved on by 0 would never catch up with now.
    EXPECT_EQ(productionInterval(b, 0, 0.01), INT32_MAX);
    g_gameState.effects.p[94] = 32767;
    g_gameState.effects.p[95 + 18] = 32767;
    EXPECT_EQ(productionInterval(b, 0, 16.0), 1);
}

TEST_F(ProductionTest, TheDevelopersSwitchHalvesTheIntervalOnlyPlayingAlone) {
    const Building* b = getBuilding(place("cmine", 24, 24));
    g_gameState.date.year = 1900;
    OptionsRecord local{};
    OptionsRecord* const saved = g_options;
    // The options may not exist in a test run, so a local record takes their place if the pointer
    // is null.
    if (!g_options) g_options = &local;
    const uint32_t word = g_options->detailLevels[10];
    const int32_t seats = g_netPlayerCount;
    g_options->detailLevels[10] = 1; // the switch at 48
    g_netPlayerCount = 1;
    EXPECT_EQ(productionInterval(b, 0, 2.0), 241920 / 2);
    g_netPlayerCount = 2; // another machine's options are not this one's
    EXPECT_EQ(productionInterval(b, 0, 2.0), 241920);
    g_netPlayerCount = seats;
    // The word goes back through g_options before the pointer itself is restored: the saved
    // pointer may be null, and the local record must not stay reachable once this test returns.
    g_options->detailLevels[10] = word;
    g_options = saved;
}

TEST_F(ProductionTest, ARawProducerMakesOneUnitPerIntervalAtItsStations) {
    const uint32_t mine = place("cmine", 24, 24);
    const uint32_t station = createBuilding(21, 24, stationTypeRow(2, 0), 0, -1, 0, -1);
    const uint32_t s = getBuilding(station)->station;
    ASSERT_EQ(+getBuilding(mine)->linkCount, 1);
    const uint32_t start = g_gameState.minuteCounter;
    // A new building's timers start at a random phase, so all four are set to a known minute. The
    // loop's s hides the station id only inside the loop.
    for (int s = 0; s < 4; ++s)
        getBuilding(mine)->productionTimers[s] = start;
    // One minute short of the interval makes nothing; the unit is due in the exact minute the
    // interval is complete.
    g_gameState.minuteCounter = start + 241919;
    Building::produce(getBuilding(mine), 1);
    EXPECT_EQ(loadsAt(mine, 18), 0);
    g_gameState.minuteCounter = start + 241920;
    Building::produce(getBuilding(mine), 1);
    EXPECT_EQ(loadsAt(mine, 18), 1);
    EXPECT_EQ(+getBuilding(mine)->productionTimers[0], start + 241920);
    EXPECT_EQ(+getBuilding(mine)->produced[0], 1);
    // One unit is recorded in several places: the building's load list, its produced and waiting
    // counts, and the waiting count of the linked station. They have to move together.
    EXPECT_EQ(+getBuilding(mine)->waitingLoads[0], 1);
    EXPECT_EQ(+getStation(s)->waiting[18], 1);
    EXPECT_EQ(+getStation(s)->countA, 1);
    // Three intervals behind: three units in one pass. A timer in the future waits for now.
    g_gameState.minuteCounter = start + 4 * 241920;
    // The timer stands at start + 241920, so three whole intervals have passed and the one load
    // becomes four. Missed production is made up, not lost.
    Building::produce(getBuilding(mine), 0);
    EXPECT_EQ(loadsAt(mine, 18), 4);
    // A timer ahead of the clock is pulled back to now and yields no unit. Otherwise the slot
    // would stay idle until the clock reached it.
    getBuilding(mine)->productionTimers[0] = g_gameState.minuteCounter + 999999;
    Building::produce(getBuilding(mine), 0);
    EXPECT_EQ(+getBuilding(mine)->productionTimers[0], +g_gameState.minuteCounter);
    EXPECT_EQ(loadsAt(mine, 18), 4);
}

TEST_F(ProductionTest, FiftyWaitingLoadsStopASlotUntilAStationTakesOne) {
    const uint32_t mine = place("cmine", 24, 24);
    const uint32_t s = getBuilding(createBuilding(21, 24, stationTypeRow(2, 0), 0, -1, 0, -1))->station;
    // Offers ten units more than the cap of 50 allows. The surplus is dropped, not queued.
    for (int i = 0; i < 60; ++i)
        addBuildingCargoUnit(getBuilding(mine), 18);
    EXPECT_EQ(loadsAt(mine, 18), 50);
    EXPECT_EQ(+getBuilding(mine)->waitingLoads[0], 50);
    // A car taking one load makes room for exactly one more, so of the two units offered next the
    // first is stored and the second refused.
    ASSERT_NE(Station::takeLoadForCar(getStation(s), 18, 1), 0u);
    addBuildingCargoUnit(getBuilding(mine), 18);
    addBuildingCargoUnit(getBuilding(mine), 18);
    EXPECT_EQ(loadsAt(mine, 18), 50);
    // 50 units before the car came and one after it: refused units are not counted as produced,
    // which matters because the yearly rating uses this count.
    EXPECT_EQ(+getBuilding(mine)->produced[0], 51);
    // Under the quota rule the cap does not hold; a cargo the building does not make adds nothing.
    g_scenario.noExpiry = 1;
    addBuildingCargoUnit(getBuilding(mine), 18);
    addBuildingCargoUnit(getBuilding(mine), 6);
    EXPECT_EQ(loadsAt(mine, 18), 51);
    EXPECT_EQ(loadsAt(mine, 6), 0);
    g_scenario.noExpiry = 0;
}

// Each delivery goes into the stock of its own input, and a conversion happens only when both
// inputs are there. It uses one of each and makes two units of cargo 6. This depends on the
// difficulty raised in SetUp.
TEST_F(ProductionTest, ASteelWorksConvertsOnlyWithBothInputs) {
    const uint32_t works = place("steel", 24, 24);
    Building::acceptCargo(getBuilding(works), 18);
    EXPECT_EQ(loadsAt(works, 6), 0);
    // Deliveries are counted as they are accepted, whether or not they lead to a conversion.
    EXPECT_EQ(+getBuilding(works)->deliveries, 1);
    Building::acceptCargo(getBuilding(works), 27);
    EXPECT_EQ(loadsAt(works, 6), 2) << "ceil(rate 2) units per conversion";
    const Building* b = getBuilding(works);
    EXPECT_FLOAT_EQ(b->inputStock[acceptedCargoIndex(32, 18)], 0.0f);
    EXPECT_FLOAT_EQ(b->inputStock[acceptedCargoIndex(32, 27)], 0.0f);
    EXPECT_EQ(+b->deliveries, 2);
    // Three of one input and one of the other: one conversion, two left over.
    for (int i = 0; i < 3; ++i)
        Building::acceptCargo(getBuilding(works), 18);
    // The scarcer input sets the limit: with 3 and 1 in stock one conversion runs, output goes
    // from 2 to 4, and 3 - 1 = 2 of the first input stay for later.
    Building::acceptCargo(getBuilding(works), 27);
    EXPECT_EQ(loadsAt(works, 6), 4);
    EXPECT_FLOAT_EQ(+getBuilding(works)->inputStock[acceptedCargoIndex(32, 18)], 2.0f);
}

TEST_F(ProductionTest, AFutureFirstYearProducesNothingBeforeIt) {
    setGameDate(GameDate{1955, 1, 1, 0, 0}, 0);
    g_gameState.difficulty[6] = 0; // a power station makes power on its own at the lowest difficulty
    g_gameState.cargoAvailable[17] = 1;
    const uint32_t plant = place("elect", 24, 24);
    const uint32_t first = minutesOfDate(GameDate{1960, 1, 1, 0, 0});
    EXPECT_LE(+getBuilding(plant)->productionTimers[0], first);
    // The timer of a plant placed in 1955 is set close to its first year, but may lie up to 1.42
    // years, about 687052 minutes, before it. The weekly passes below therefore also cover a
    // stretch where the timer is already behind the clock.
    EXPECT_GE(+getBuilding(plant)->productionTimers[0], first - uint32_t(1.42 * 483840));
    for (uint16_t year = 1955; year < 1960; ++year) {
        setYear(year);
        // 48 steps of 10080 minutes make one year. Only the counter moves here; the date's year is
        // set by setYear at the top of each round.
        for (int week = 0; week < 48; ++week, g_gameState.minuteCounter += 10080)
            Building::produce(getBuilding(plant), 0);
    }
    EXPECT_EQ(loadsAt(plant, 17), 0);
    // A full year past the first one, so that at least one unit is due wherever the timer started.
    // The exact number depends on that phase, hence only more than zero.
    setYear(1961);
    Building::produce(getBuilding(plant), 0);
    EXPECT_GT(loadsAt(plant, 17), 0);
}

TEST_F(ProductionTest, TheQuotaRuleSpendsTheAllowanceAndKeepsItsHighBit) {
    g_scenario.noExpiry = 1;
    const uint32_t mine = place("cmine", 24, 24);
    // The low seven bits hold the units still allowed, here 5, and the top bit is separate from
    // the count. A single call spends all 5 without the clock moving, the last step cut from two
    // to the one that remains, and leaves 0x80.
    getBuilding(mine)->allowance = 0x80 | 5;
    Building::produce(getBuilding(mine), 0);
    EXPECT_EQ(loadsAt(mine, 18), 5) << "two, two, then one";
    EXPECT_EQ(+getBuilding(mine)->allowance, 0x80);
    // With the count at zero a further call must make nothing, and must not borrow from the top
    // bit as if 0x80 were 128 more units.
    Building::produce(getBuilding(mine), 0);
    EXPECT_EQ(loadsAt(mine, 18), 5);
    g_scenario.noExpiry = 0;
}

TEST_F(ProductionTest, TheYearlyRatingWeighsShippingAndUseAndPaysTheOwner) {
    const uint32_t idle = place("cmine", 10, 10), busy = place("cmine", 24, 24);
    Company c{};
    c.active = 1;
    const uint32_t owner = g_companyTable->add(&c);
    // The table hands out the id, so it has to be written into the record afterwards.
    getCompany(owner)->id = owner;
    const uint32_t owned = place("cmine", 38, 38, int32_t(owner));
    getBuilding(busy)->produced[0] = 4;
    getBuilding(busy)->shipped[0] = 4;
    for (uint32_t id : {idle, busy, owned})
        Building::yearlyUpdate(getBuilding(id));
    // Nothing produced, nothing delivered: ratio 1, use 0, v = 0.5, and the performance stays.
    EXPECT_FLOAT_EQ(+getBuilding(idle)->performance, 0.5f);
    EXPECT_EQ(+getBuilding(idle)->rating, 100);
    EXPECT_EQ(+getBuilding(idle)->profit, 0);
    // Shipped all of 4: ratio 1, use 4 / 2.2; v above the old value weighs 0.45.
    const double v = (4.0 / 2.2 + 1.0) * 0.5;
    EXPECT_FLOAT_EQ(+getBuilding(busy)->performance, float(0.45 * v + 0.55 * 0.5));
    EXPECT_EQ(+getBuilding(busy)->rating, int(50 + 100 * (0.45 * v + 0.55 * 0.5)));
    // A computer-run owner's industry rates 5 higher and the owner books the income.
    EXPECT_EQ(+getBuilding(owned)->rating, 105);
    // The 5 matches the points by which this rating stands above 100. For a base price of 100000
    // the income would be 100000 x 0.05 x 0.25 = 1250. The ledger gets that amount, while the
    // building's profit is kept in whole thousands, here 1.
    const double income = std::trunc(kBuildingTypes[rowOf("cmine")].basePrice * 5 * 0.01 * 0.25);
    EXPECT_DOUBLE_EQ(+getCompany(owner)->ledger[3], income);
    EXPECT_EQ(+getBuilding(owned)->profit, int(income) / 1000);
    // The reset clears the year's counts.
    Building::recalculate(getBuilding(busy));
    EXPECT_EQ(+getBuilding(busy)->produced[0], 0);
    EXPECT_EQ(+getBuilding(busy)->shipped[0], 0);
}

TEST_F(ProductionTest, HouseVariantsWalkTheRowsCyclically) {
    std::vector<int> houses;
    for (int r = 0; r < kBuildingTypeRows; ++r)
        if (kBuildingTypes[r].kind == 18) houses.push_back(r);
    ASSERT_FALSE(houses.empty());
    EXPECT_EQ(randomHouseVariant(18, false), houses[0]);
    EXPECT_EQ(randomHouseVariant(50, false), houses[0]) << "kinds above 48 count as houses";
    EXPECT_EQ(randomHouseVariant(9, true), rowOf("cmine")) << "no variants: the first row, no draw";
    for (int i = 0; i < 8; ++i) {
        // Looks ahead at the draw: the seed is noted, n is drawn, and the seed is put back so that
        // the call under test draws the same number. That call then moves the sequence on, giving
        // the next round a new n.
        const int32_t seed = getRandomSeed();
        const int n = randomRange(1, 24);
        setRandomSeed(seed);
        // n starts at 1 and may exceed the number of house rows, so it wraps round: with 10 rows,
        // n = 24 would pick index 23 % 10 = 3.
        EXPECT_EQ(randomHouseVariant(18, true), houses[(n - 1) % houses.size()]) << n;
    }
}

TEST_F(ProductionTest, TheSeventhDayPassFillsTheStationsOfAMine) {
    place("cmine", 24, 24);
    const uint32_t s = getBuilding(createBuilding(21, 24, stationTypeRow(2, 0), 0, -1, 0, -1))->station;
    // A year of seventh days: about two units at rate 2, whatever the timer's random phase.
    for (int pass = 0; pass < 48; ++pass) {
        // Only the counter advances, so the interval stays that of the starting year: 241920
        // minutes, or 24 passes. The 48 passes span two intervals, and the range of 2 to 4 leaves
        // room for the timer's starting phase.
        g_gameState.minuteCounter += 10080;
        runWeeklyUpdate();
    }
    EXPECT_GE(+getStation(s)->waiting[18], 2);
    EXPECT_LE(+getStation(s)->waiting[18], 4);
    EXPECT_EQ(+getStation(s)->supplied[18], 1);
}
