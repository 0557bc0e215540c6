// What a delivered load pays, worked out by hand for small worlds of two stations and one train.
#include <gtest/gtest.h>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/delivery_payment.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "world/game_rules.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

namespace {

constexpr int32_t kCoal = 2; // base 49000 in the running table, distance weight 0.25, lifetime 1300 days

class DeliveryPaymentTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        createNewWorld(64, 64);
        prepareCargoTypes();
        setGameDate(GameDate{1900, 1, 1, 0, 0}, 0);
        g_gameSetup.percentages[0] = 5; // revenue setting x 1.0
        g_gameState.difficulty[6] = 0;
        company = addCompany();
        getCompany(company)->revenueFactor = 1.0f;
        train = addTrain(0);
        getTrain(train)->owner = int32_t(company);
        TrainUnit unit{};
        unit.train = uint16_t(train);
        this->unit = add(g_trainUnitTable, unit);
    }
    void TearDown() override {
        g_gameSetup = GameSetupRecord{};
        WorldTest::TearDown();
    }
    void makeHuman() {
        const uint32_t p = addPlayer();
        getPlayer(p)->human = 1;
        getCompany(company)->controllingPlayer = p;
    }
    // A coal load picked up at the origin `daysAgo` days ago, aboard the train's unit.
    uint32_t loadFrom(uint32_t origin, int32_t daysAgo = 0, uint32_t building = 0) {
        CargoLoad l{};
        l.cargo = kCoal;
        l.originStation = uint16_t(origin);
        l.building = uint16_t(building);
        l.trainUnit = uint16_t(unit);
        l.pickedUp = l.created = g_gameState.minuteCounter - uint32_t(daysAgo) * 1440u;
        return add(g_cargoLoadTable, l);
    }
    int32_t pay(uint32_t dest, uint32_t load, bool estimate = false, int32_t* paid = nullptr) {
        int32_t payment = -1, p = -1;
        uint32_t acceptor = 7;
        Station::payDelivery(getStation(dest), load, &payment, &p, &acceptor, estimate);
        EXPECT_EQ(acceptor, 0u);
        if (paid) *paid = p;
        return payment;
    }

    uint32_t company = 0, train = 0, unit = 0;
};

} // namespace

// Not demanded: base x D by difficulty and payer, short trips cut at the top difficulty and under 20
// cells, then F twice (here F = 0.75 + 0.25 x 1.4 x dist / 65 at 1900).
TEST_F(DeliveryPaymentTest, AnUndemandedLoadPaysBaseByDifficultyAndPayerThenTwiceTheDistanceFactor) {
    struct Case {
        int32_t difficulty;
        bool human;
        int32_t dist;
        int32_t expected;
    } cases[] = {
        {0, false, 30, 32571}, // 39200 x F x F
        {1, false, 30, 22391}, // 26950
        {2, false, 30, 16285}, // 19600
        {1, true, 30, 20356},  // 24500
        {2, true, 30, 8142},   // 9800
        {2, true, 8, 1320},    // 9800 -> 8/16 -> 9/21 -> x F x F
        {0, false, 0, 1049},   // 39200 -> 1/21 -> x 0.75 x 0.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "difficulty " << c.difficulty << " human " << c.human << " dist " << c.dist);
        g_gameState.difficulty[6] = uint8_t(c.difficulty);
        getCompany(company)->controllingPlayer = 0;
        if (c.human) makeHuman();
        const uint32_t origin = addStation(0, 10, 10);
        const uint32_t dest = c.dist == 0 ? origin : addStation(0, 10 + c.dist, 10);
        if (c.human && c.dist == 0) continue; // a human's load back home is the case below
        EXPECT_EQ(pay(dest, loadFrom(origin)), c.expected);
    }
}

TEST_F(DeliveryPaymentTest, ALateLoadStillEarnsThirtyPercentAndEstimatesChangeNothing) {
    const uint32_t origin = addStation(0, 10, 10), dest = addStation(0, 40, 10);
    const double f = deliveryDistanceFactor(0.25, 30, 1900);
    const uint32_t fresh = loadFrom(origin), late = loadFrom(origin, 5000);

    int32_t paid = 0;
    EXPECT_EQ(pay(dest, fresh, true), 32571);
    EXPECT_EQ(pay(dest, late, true, &paid), int32_t(int32_t(0.3 * f * 39200) * f));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(liveCargoLoad(fresh) && liveCargoLoad(late));
    EXPECT_EQ(uint16_t(getStation(dest)->loadsReceived), 0);

    // Waiting at the station before pick-up counts too, halved by the cargo's improvement (none for coal).
    EXPECT_EQ(pay(dest, late), int32_t(int32_t(0.3 * f * 39200) * f));
    EXPECT_FALSE(liveCargoLoad(late));
    EXPECT_EQ(uint16_t(getStation(dest)->loadsReceived), 1);
    EXPECT_EQ(uint16_t(getStation(origin)->loadsSent), 1);
    EXPECT_FLOAT_EQ(float(getStation(dest)->received[kCoal]), 1.0f);
    EXPECT_EQ(uint32_t(getStation(origin)->revenueSent), uint32_t(int32_t(int32_t(0.3 * f * 39200) * f)));
}

TEST_F(DeliveryPaymentTest, TheSoftCapsDropAQuarterOfEachExcessInTurn) {
    const std::pair<int32_t, int32_t> cases[] = {
        {80000, 80000}, {100000, 95000}, {130000, 117500}, {200000, 157500}, {400000, 247500}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(softCapPayment(in), out) << in;
}

// The earliest years: the divisor (Y - 1800) x 0.5 + 15 is 0.5 in 1771, 0 in 1770 and negative before;
// those two keep 1771's 0.5. A fresh coal load (base 49000, w = 0.25), computer payer, difficulty 0,
// not demanded, every other factor 1:
//   1771, 30 cells: F = 0.75 + 0.25 x 42 / 0.5 = 21.75; 49000 x 0.8 = 39200; age 0 so r = 1:
//     39200 x 21.75 = 852600; x 21.75 = 18544050; caps: 13928038, 10476029, 7902022, 5989017.
//   1771, 10 cells: F = 0.75 + 0.25 x 14 / 0.5 = 7.75; 39200 -> 11 x 39200 / 21 = 20533 (step 8);
//     x 7.75 = 159130; x 7.75 = 1233257; caps: 944943, 738708, 599031, 511774.
//   1770 and 1700: as 1771 (a divisor of 1 would give F = 11.25 and 1691334 at 30 cells).
//   1900, 30 cells: F = 0.75 + 0.25 x 42 / 65; 39200 x F x F = 32571 (below every cap).
TEST_F(DeliveryPaymentTest, TheDistanceFactorInTheEarliestYearsFollowsItsDivisorDownToHalf) {
    const struct {
        int32_t year, dist, expected;
    } cases[] = {
        {1771, 30, 5989017}, {1771, 10, 511774}, {1770, 30, 5989017},
        {1700, 30, 5989017}, {1000, 10, 511774}, {1900, 30, 32571},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ", " << c.dist << " cells");
        setGameDate(GameDate{uint16_t(c.year), 1, 1, 0, 0}, 0);
        const uint32_t origin = addStation(0, 10, 10), dest = addStation(0, 10 + uint32_t(c.dist), 10);
        EXPECT_EQ(pay(dest, loadFrom(origin)), c.expected);
    }
    EXPECT_DOUBLE_EQ(deliveryDistanceFactor(0.25, 30, 1771), 21.75);
    EXPECT_DOUBLE_EQ(deliveryDistanceFactor(0.25, 30, 1770), 21.75);
    EXPECT_DOUBLE_EQ(deliveryDistanceFactor(0.25, 10, 2100), 0.75 + 0.25 * 14.0 / 115.0);
}

// The station owner's bonus: the improvements' shares of the payment, then the owner's effect factor 60
// added (not multiplied). A fresh passenger load (base 78400, w = 0.45f), computer payer, difficulty 0,
// not demanded, 30 cells in 1900, at a station the company owns:
//   F = 0.55 + 0.45 x 42 / 65 = 0.8407692; 78400 x 0.8 = 62720; x F = 52733; x F = 44336 (the payment).
//   Bits 6, 15, 7: 44336 x 0.15 = 6650; + 44336 x 0.25 = 17734; + 44336 x 0.05 = 19950.
//   Bits 5, 16: 44336 x 0.10 = 4433; + 44336 x 0.15 = 11083.
//   bonus = trunc(factor + shares): factor 1 (no effect) adds 1, 2 (+100 %) adds 2, 0.5 (-50 %) adds 0.
//   Coal earns no shares: its bonus is the factor alone, 1.
TEST_F(DeliveryPaymentTest, TheStationOwnersBonusAddsTheOwnersEffectFactorToTheImprovementShares) {
    const struct {
        const char* name;
        int32_t cargo;
        uint32_t improvements;
        int16_t effect60;
        int32_t payment, bonus;
    } cases[] = {
        {"no improvements", 0, 0, 0, 44336, 1},
        {"the larger shares", 0, 1u << 6 | 1u << 15 | 1u << 7, 0, 44336, 19951},
        {"the larger shares, +100 %", 0, 1u << 6 | 1u << 15 | 1u << 7, 100, 44336, 19952},
        {"the smaller shares, -50 %", 0, 1u << 5 | 1u << 16, -50, 44336, 11083},
        {"freight", kCoal, 1u << 6 | 1u << 15 | 1u << 7, 0, 32571, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_gameState.effects.p[kEffectStationOwnerBonus] = c.effect60;
        const uint32_t origin = addStation(company, 10, 10), dest = addStation(company, 40, 10);
        getStation(dest)->improvements = c.improvements;
        const uint32_t load = loadFrom(origin);
        getCargoLoad(load)->cargo = uint8_t(c.cargo);
        int32_t payment = -1;
        const int32_t bonus = Station::payDelivery(getStation(dest), load, &payment, nullptr, nullptr, false);
        EXPECT_EQ(payment, c.payment);
        EXPECT_EQ(bonus, c.bonus);
        EXPECT_EQ(uint32_t(getStation(dest)->revenueReceived), uint32_t(c.payment + c.bonus));
    }
}

TEST_F(DeliveryPaymentTest, AHumansLoadBackToItsOriginPaysNothingAndReturnsWhileYoung) {
    makeHuman();
    const uint32_t origin = addStation(0, 10, 10);
    Building b{};
    b.kind = 1;
    const uint32_t building = add(g_buildingTable, b);
    getBuilding(building)->id = uint16_t(building);
    const uint32_t young = loadFrom(origin, 10, building), old = loadFrom(origin, 1000, building);

    int32_t paid = 0;
    EXPECT_EQ(pay(origin, young, false, &paid), 0);
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(liveCargoLoad(young));
    EXPECT_EQ(uint16_t(liveCargoLoad(young)->trainUnit), 0);
    EXPECT_EQ(uint16_t(liveCargoLoad(young)->originStation), 0);
    EXPECT_EQ(uint32_t(getBuilding(building)->loadList), young);

    EXPECT_EQ(pay(origin, old), 0);
    EXPECT_FALSE(liveCargoLoad(old));
}

TEST_F(DeliveryPaymentTest, TheRevenueSettingsBlendByTheComputerFactor) {
    g_gameSetup.percentages[0] = 10; // 1.25
    g_gameSetup.percentages[1] = 6;  // 2.0
    EXPECT_DOUBLE_EQ(revenueSettingFactor(true, 0.5), 1.25);
    EXPECT_DOUBLE_EQ(revenueSettingFactor(false, 0.5), 1.625);
    g_gameSetup.percentages[0] = 200; // out of range: the top row
    EXPECT_DOUBLE_EQ(revenueSettingFactor(true, 0.0), 1.25);
}

// A delivery counts a load sent by the origin's city, one received by the destination's and one for the
// world; counters stop at their largest value, and an estimate or a station outside every city counts
// nothing for a city.
TEST_F(DeliveryPaymentTest, ADeliveryCountsForBothCitiesAndTheWorldWithoutWrapping) {
    const uint32_t from = add(g_cityTable, City{}), to = add(g_cityTable, City{});
    const uint32_t origin = addStation(0, 10, 10), dest = addStation(0, 40, 10),
                   outside = addStation(0, 40, 40);
    getStation(origin)->city = from;
    getStation(dest)->city = to;
    getStation(outside)->city = 0;

    pay(dest, loadFrom(origin), true);
    EXPECT_EQ(uint16_t(getCity(from)->departures) + uint16_t(getCity(to)->arrivals), 0);
    EXPECT_EQ(uint32_t(g_gameState.worldDeliveries), 0u);

    pay(dest, loadFrom(origin));
    pay(outside, loadFrom(origin));
    EXPECT_EQ(uint16_t(getCity(from)->departures), 2);
    EXPECT_EQ(uint16_t(getCity(from)->arrivals), 0);
    EXPECT_EQ(uint16_t(getCity(to)->arrivals), 1);
    EXPECT_EQ(uint16_t(getCity(to)->departures), 0);
    EXPECT_EQ(uint32_t(g_gameState.worldDeliveries), 2u);

    getCity(from)->departures = 0xFFFF;
    getCity(to)->arrivals = 0xFFFF;
    getStation(origin)->loadsSent = 0xFFFF;
    getStation(dest)->loadsReceived = 0xFFFF;
    g_gameState.worldDeliveries = UINT32_MAX;
    pay(dest, loadFrom(origin));
    EXPECT_EQ(uint16_t(getCity(from)->departures), 0xFFFF);
    EXPECT_EQ(uint16_t(getCity(to)->arrivals), 0xFFFF);
    EXPECT_EQ(uint16_t(getStation(origin)->loadsSent), 0xFFFF);
    EXPECT_EQ(uint16_t(getStation(dest)->loadsReceived), 0xFFFF);
    EXPECT_EQ(uint32_t(g_gameState.worldDeliveries), UINT32_MAX);
}
