// Train incidents: the chance, the roll's rules (cells, first year, cities, the special-cargo rule,
// rewards and the bandit level) and how each incident starts and ends.
#include "railway/train_incidents.h"

#include "app/game_main.h"
#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "engine/random.h"
#include "game/railway/train_fixture.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "world/message_windows.h"

#include <string>
#include <vector>

namespace {

int32_t carRowOfCargo(int32_t cargo) {
    for (int32_t row = 0; row < kCarTypeRows; ++row)
        if (g_carTypes[size_t(row)].kind == kCarKindCar && g_carTypes[size_t(row)].cargo == cargo) return row;
    return -1;
}

int32_t g_version = 9012;
int32_t sessionVersion() {
    return g_version;
}

class TrainIncidentsTest : public TrainTest {
  protected:
    void SetUp() override {
        TrainTest::SetUp();
        setDate(1860, 7, 1, 8, 0);
        lay({1, 5}, {14, 5});
        train = trainBetween({1, 5}, {14, 5});
        getTrain(train)->serviceYear = 1850;
    }
    void TearDown() override {
        g_netHooks.sessionMinimumVersion = nullptr;
        g_noWreck = 0;
        g_scenario.specialCargo = false;
        TrainTest::TearDown();
    }
    Train* t() const { return getTrain(train); }

    // A passenger car with a load behind the engine: what robbers take.
    uint32_t addLoadedPassengerCar() {
        const uint32_t unit = TrainCar::init(train, carRowOfCargo(0), -1, 0);
        EXPECT_NE(unit, 0u);
        CargoLoad load{};
        load.cargo = 0;
        load.trainUnit = uint16_t(unit);
        getTrainCar(unit)->load = g_cargoLoadTable->add(&load);
        return unit;
    }
    void makeHuman() {
        const uint32_t player = addPlayer();
        getPlayer(player)->human = 1;
        getCompany(company)->controllingPlayer = player;
    }
    // Robbery certain to be tried: many cells, a high bandit level, no incident chance (the service year).
    void readyForRobbers() {
        addLoadedPassengerCar();
        t()->serviceYear = uint16_t(g_gameState.date.year);
        t()->cellsThisMonth = 1000;
        g_gameState.banditLevel = 20000;
    }
    bool anyIncident() const { return t()->brokenDown || t()->crashed || t()->robbed; }

    uint32_t train = 0;
};

// ---- The chance ----

TEST_F(TrainIncidentsTest, TheChanceScalesAsTheRulesSay) {
    Train* x = t();
    const float base = incidentChance(x, 100, true);
    ASSERT_GT(base, 0.0f);
    EXPECT_FLOAT_EQ(incidentChance(x, 200, true), 2 * base) << "linear in the cells";
    x->serviceYear = uint16_t(g_gameState.date.year);
    EXPECT_EQ(incidentChance(x, 100, true), 0.0f) << "none in the service year";
    EXPECT_GT(incidentChance(x, 100, false), 0.0f) << "unless the first-year test is off";
    x->serviceYear = 1850;

    x->flags |= 0x02;
    EXPECT_FLOAT_EQ(incidentChance(x, 100, true), base * 0.75f) << "a caboose";
    x->flags &= uint8_t(~0x02);

    // Above 85 the throttle adds a fifth per point from the older rule's version on.
    g_netHooks.sessionMinimumVersion = sessionVersion;
    x->throttle = 100.0f;
    const float newer = incidentChance(x, 100, true);
    g_version = 9004;
    const float older = incidentChance(x, 100, true);
    g_version = 9012;
    EXPECT_NEAR(newer / older, (15 * 3 * 0.0666667f + 1) / (15 * 4 * 0.0666667f), 1e-4);
    x->throttle = 85.0f;

    g_noWreck = 1;
    EXPECT_NEAR(incidentChance(x, 100, true) / base, 0.0001f, 1e-7) << "the no-wreck switch playing alone";
    g_noWreck = 0;
    setDate(1970, 7, 1, 8, 0);
    x->serviceYear = 1960;
    const float late = incidentChance(x, 100, true);
    setDate(1969, 7, 1, 8, 0);
    x->serviceYear = 1959;
    EXPECT_NEAR(late / incidentChance(x, 100, true), 0.7f / 0.85f, 1e-5);
}

// The chance worked out from its rules for an American 4-4-0 (reliability class 2: 1/875 a cell) off the
// map (grade 0), in 1860, with the owner's effects at 1:
//   P = n/875 x throttle factor x (excess + 150) x 0.005 [x 0.75 caboose] x (a + 30) x 0.0333333
//       [x 0.3 at age 0, x 0.6 at age 1] x (c < 1 ? 3 : (200 - c) x 0.01) x 0.7
// with the throttle factor 85 x 0.0117647061 = 1.0 at 85, (100 - 85) x 3 x 0.0666667 + 1 = 4.0000015 at
// 100, and the excess the train's weight above the engine's load capacity and its own weight.
//   100 cells, throttle 85, no excess, age 10, c 100:   0.114285714 x 0.75 x 1.333332 x 1 x 0.7 = 0.0799999
//   the same with a caboose, age 1, c 0.5:             ... x 0.75 x 1.0333323 x 0.6 x 3 x 0.7 = 0.0836999
//   50 cells, throttle 100, excess 50, age 10, c 150:   0.057142857 x 4.0000015 x 1.0 x 1.333332 x 0.5 x 0.7
//                                                                                            = 0.1066666
//   100 cells, age 0 (no first-year test), c 100:      0.085714287 x 0.999999 x 0.3 x 0.7 = 0.0180000
TEST_F(TrainIncidentsTest, TheChanceIsTheRulesFigure) {
    g_netHooks.sessionMinimumVersion = sessionVersion;
    Train* x = t();
    x->onMap = 0;
    const EngineType& engine = g_engineTypes[size_t(kAmerican)];
    struct Case {
        const char* what;
        int32_t cells;
        float throttle;
        uint32_t excess;
        bool caboose;
        int32_t age;
        float supply;
        float chance;
    };
    const Case cases[] = {
        {"plain", 100, 85.0f, 0, false, 10, 100.0f, 0.0799999f},
        {"caboose, second year, no supply", 100, 85.0f, 0, true, 1, 0.5f, 0.0836999f},
        {"full throttle, heavy, well supplied", 50, 100.0f, 50, false, 10, 150.0f, 0.1066666f},
        {"new", 100, 85.0f, 0, false, 0, 100.0f, 0.0180000f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x->throttle = c.throttle;
        x->totalWeight = c.excess ? engine.loadCapacity + engine.weight + c.excess : 0;
        x->flags = uint8_t(c.caboose ? x->flags | 0x02 : x->flags & ~0x02);
        x->serviceYear = uint16_t(1860 - c.age);
        x->supply[1] = c.supply;
        EXPECT_NEAR(incidentChance(x, c.cells, false), c.chance, c.chance * 2e-5);
    }
}

// ---- The roll ----

TEST_F(TrainIncidentsTest, UnderTenCellsNothingIsRolled) {
    t()->throttle = 100.0f;
    t()->cellsThisMonth = 9;
    g_gameState.banditLevel = 20000;
    const uint32_t seed = getRandomSeed();
    rollForIncident(t());
    EXPECT_EQ(getRandomSeed(), seed) << "no draw";
    EXPECT_EQ(+t()->cellsThisMonth, 9);
    EXPECT_FALSE(anyIncident());
}

TEST_F(TrainIncidentsTest, InTheServiceYearOnlyRobbersStrike) {
    readyForRobbers();
    bool robbed = false;
    for (int i = 0; i < 40 && !robbed; ++i) {
        t()->cellsThisMonth = 1000;
        rollForIncident(t());
        EXPECT_FALSE(t()->brokenDown || t()->crashed);
        robbed = t()->robbed;
    }
    EXPECT_TRUE(robbed);
    EXPECT_EQ(+getTrainCar(t()->lastUnit)->load, 0u) << "the passengers' load is gone";
    EXPECT_EQ(+t()->priority, 20);
    EXPECT_EQ(+t()->speed, 0);
}

TEST_F(TrainIncidentsTest, NoRobberyNearACity) {
    readyForRobbers();
    release(train);
    runHours(1);
    ASSERT_TRUE(t()->onMap);
    const TrainUnit* engine = lead(train);
    const uint32_t city = createCityAt(engine->x, engine->y + 3); // size 0: 3 cells around the centre
    ASSERT_NE(city, 0u);
    getCity(city)->size = 0;
    for (int i = 0; i < 40; ++i) {
        t()->cellsThisMonth = 1000;
        rollForIncident(t());
        ASSERT_FALSE(anyIncident());
    }
    getCity(city)->y = int16_t(engine->y + 4); // one cell farther: robbers may strike
    for (int i = 0; i < 40 && !t()->robbed; ++i) {
        t()->cellsThisMonth = 1000;
        rollForIncident(t());
    }
    EXPECT_TRUE(t()->robbed);
}

TEST_F(TrainIncidentsTest, CaughtRobbersClaimAnAvailableRewardAndTheBanditsFallToAThird) {
    std::vector<std::string> log;
    g_serviceCallLog = &log;
    useTexts("2228 \"CAUGHT\"\n");
    readyForRobbers();
    g_gameState.effects.p[33] = 1000; // guards so strong the robbers are always caught
    // No row available: none is claimed and the level still falls.
    rollForIncident(t());
    EXPECT_FALSE(anyIncident());
    EXPECT_EQ(+g_gameState.banditLevel, 20000 / 3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "addNewsItem CAUGHT");

    RewardRow& later = g_gameState.rewards[0];
    std::strcpy(later.name, "Later");
    later.flags = 2;
    later.firstYear = 1900;
    RewardRow& now = g_gameState.rewards[2];
    std::strcpy(now.name, "Pinkerton");
    now.flags = 2;
    now.firstYear = 1800;
    t()->cellsThisMonth = 1000;
    rollForIncident(t());
    EXPECT_EQ(now.flags & 1, 1) << "the available row is claimed";
    EXPECT_EQ(later.flags & 1, 0);
    EXPECT_EQ(+g_gameState.banditLevel, 20000 / 3 / 3);
    EXPECT_EQ(drawRewardRow(), 0) << "claimed rows are not available";
    g_serviceCallLog = nullptr;
}

TEST_F(TrainIncidentsTest, UnderTheSpecialCargoRuleComputerTrainsNeverCrashOrBreakDown) {
    Train* x = t();
    x->throttle = 100.0f;
    ASSERT_GT(incidentChance(x, 1000, true), 1.0f) << "certain without the rule";
    g_gameState.banditLevel = 0;
    g_scenario.specialCargo = true;
    for (int i = 0; i < 20; ++i) {
        x->cellsThisMonth = 1000;
        rollForIncident(x);
        ASSERT_FALSE(anyIncident());
    }
    makeHuman();
    x->cellsThisMonth = 1000;
    rollForIncident(x);
    EXPECT_TRUE(x->brokenDown) << "a human's train breaks down, never crashes, under the rule";
    EXPECT_FALSE(x->crashed);
}

// ---- Each incident, started by force, and its end ----

TEST_F(TrainIncidentsTest, ABreakdownEndsAndTheTrainRunsAgain) {
    release(train);
    runHours(2);
    ASSERT_TRUE(t()->onMap);
    getCompany(company)->baseGoodwill = 5000;
    const uint32_t now = g_gameState.minuteCounter;
    Train::breakDown(t(), true);
    EXPECT_TRUE(t()->brokenDown);
    EXPECT_GE(+t()->incidentEnd, now + 60 * 1440);
    EXPECT_LE(+t()->incidentEnd, now + 120 * 1440);
    EXPECT_EQ(+t()->priority, 20);
    EXPECT_EQ(+getCompany(company)->baseGoodwill, 5000 - 400) << "2000 / (1 + 4)";
    Train::crash(t(), false);
    EXPECT_FALSE(t()->crashed) << "nothing starts while another lasts";
    runHours(int32_t((t()->incidentEnd - g_gameState.minuteCounter) / 60) + 2);
    ASSERT_NE(liveTrain(train), nullptr);
    EXPECT_FALSE(t()->brokenDown);
    EXPECT_EQ(+t()->priority, 2 + 4) << "the run setting again, on own track";
}

TEST_F(TrainIncidentsTest, ACrashDeletesTheTrainAtItsEnd) {
    release(train);
    runHours(2);
    const uint32_t now = g_gameState.minuteCounter;
    getCompany(company)->baseGoodwill = 1000; // less than a crash costs
    Train::crash(t(), true);
    EXPECT_TRUE(t()->crashed);
    EXPECT_GE(+t()->incidentEnd, now + 30 * 1440);
    EXPECT_LE(+t()->incidentEnd, now + 45 * 1440);
    EXPECT_EQ(+getCompany(company)->baseGoodwill, 0) << "not below 0";
    runHours(int32_t((t()->incidentEnd - g_gameState.minuteCounter) / 60) + 2);
    EXPECT_EQ(liveTrain(train), nullptr);
}

TEST_F(TrainIncidentsTest, ARobberyWithNothingToTakeNeedsForce) {
    Train::rob(t(), false);
    EXPECT_FALSE(t()->robbed) << "nothing to take";
    Train::rob(t(), true);
    EXPECT_TRUE(t()->robbed);
    const uint32_t end = t()->incidentEnd;
    EXPECT_GE(end, g_gameState.minuteCounter + 30 * 1440);
    EXPECT_LE(end, g_gameState.minuteCounter + 60 * 1440);
}

} // namespace
