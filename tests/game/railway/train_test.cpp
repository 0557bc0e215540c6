// Trains on hand-laid track: their stops, the track geometry, speed, and running with the clock.
#include "economy/economy_records.h"
#include "railway/route_search.h"
#include "railway/train.h"
#include "railway/train_movement.h"
#include "railway/train_performance.h"
#include "railway/train_statistics.h"
#include "sim/world_file_load.h"
#include "world/rolling_stock.h"

#include "game/clock_fixture.h"
#include "game/railway/train_fixture.h"
#include "railway/railway_records.h"
#include "world/view_marks.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "world/world_screens.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

// ---- Stops ----

TEST_F(TrainTest, StopsKeepTheNextStopInStep) {
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    ASSERT_TRUE(Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 0, 0));
    EXPECT_EQ(+t->nextStop, 0) << "the first inserted becomes the next";
    EXPECT_EQ(Train::nextStopStation(t), stationA);
    ASSERT_TRUE(Train::insertStop(t, 1, nullptr, uint16_t(stationB), false, 0, 0));
    ASSERT_TRUE(Train::insertStop(t, 0, nullptr, 0, true, 4, 4));
    EXPECT_EQ(+t->nextStop, 1) << "a stop inserted before the next moves it along";
    EXPECT_EQ(+t->stopCount, 3);
    EXPECT_EQ(Train::countFlaggedStops(t), 1);
    EXPECT_EQ(Train::nthFlaggedStop(t, 0), 0);
    EXPECT_EQ(Train::nthFlaggedStop(t, 1), -1);
    EXPECT_GT(+t->routeLength, 3u * 8u);

    Train::removeStop(t, 1); // the next stop
    EXPECT_EQ(+t->nextStop, 1);
    EXPECT_EQ(+trainStops(t)[size_t(t->nextStop)].station, stationB);
    Train::removeStop(t, 5); // out of range: nothing
    EXPECT_EQ(+t->stopCount, 2);
    Train::removeStop(t, 1);
    EXPECT_EQ(Train::nextStopStation(t), 0) << "a route of waypoints has no next station";
    Train::removeStop(t, 0);
    EXPECT_EQ(+t->nextStop, -1);
    EXPECT_EQ(+t->state, 1);
    EXPECT_EQ(+t->haltReason, kHaltNoStops);
    EXPECT_EQ(+t->routeLength, 0u);

    Train::setStopOptionHigh(t, 0, 2); // no stop: nothing
    ASSERT_TRUE(Train::insertStop(t, 7, nullptr, uint16_t(stationA), false, 0, 0));
    Train::setStopOptionHigh(t, 0, 2);
    Train::setStopOptionMid(t, 0, 3);
    EXPECT_EQ(+trainStops(t)[0].flags, 0xB0);
}

// Older peers keep the next stop where it was when a stop goes in before it.
TEST_F(TrainTest, AStopInsertedBeforeTheNextMovesItAlongFromVersion9005) {
    struct Case {
        int32_t version, position, next;
    };
    const Case cases[] = {
        {9012, 0, 2}, {9005, 0, 2}, {9004, 0, 1}, // before the next stop
        {9005, 1, 2}, {9004, 1, 1},               // at its own position
        {9012, 2, 1}, {9004, 2, 1},               // after it: never moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " position " << c.position);
        const SessionMinimumVersion version(c.version);
        Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
        ASSERT_TRUE(Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 0, 0));
        ASSERT_TRUE(Train::insertStop(t, 1, nullptr, uint16_t(stationB), false, 0, 0));
        Train::setNextStop(t, 1, false);
        ASSERT_TRUE(Train::insertStop(t, c.position, nullptr, 0, true, 4, 4));
        EXPECT_EQ(+t->nextStop, c.next);
        EXPECT_EQ(+t->stopCount, 3);
    }
}

// A first stop built without a source: the default stop under the fixed-load rule (its consist and
// options, the station and waypoint from the arguments), else empty, with loading option 3 under the
// special-cargo rule; later stops copy the stop before them.
TEST_F(TrainTest, AFirstStopCopiesTheDefaultStopUnderTheFixedLoadRule) {
    TrainRouteStop preset{};
    preset.station = 77;
    preset.carCount = 3;
    preset.flags = 0x98 | kStopWaypoint; // wait for half, loading option 1, a waypoint
    const uint8_t cargo[6] = {18, 18, 0, 255, 255, 255};
    std::memcpy(preset.cargo, cargo, sizeof cargo);
    preset.x = 9, preset.y = 9;
    std::memcpy(g_gameState.defaultStop, &preset, sizeof preset);
    struct Case {
        bool fixedLoad, specialCargo;
        uint8_t carCount, flags;
        uint8_t cargo0;
    };
    const Case cases[] = {
        {true, false, 3, 0x90, 18},
        {true, true, 3, 0x90, 18},
        {false, false, 0, 0x00, 0},
        {false, true, 0, 0x30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fixed load " << c.fixedLoad << " special cargo " << c.specialCargo);
        g_scenario.fixedLoadRule = c.fixedLoad;
        g_scenario.specialCargo = c.specialCargo;
        Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
        ASSERT_TRUE(Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 2, 3));
        const TrainRouteStop first = trainStops(t)[0];
        EXPECT_EQ(+first.station, stationA);
        EXPECT_EQ(+first.carCount, c.carCount);
        EXPECT_EQ(+first.flags, c.flags);
        EXPECT_EQ(+first.cargo[0], c.cargo0);
        EXPECT_EQ(+first.x, 2);
        EXPECT_EQ(+first.y, 3);
        trainStops(t)[0].carCount = 5;
        ASSERT_TRUE(Train::insertStop(t, 1, nullptr, uint16_t(stationB), false, 0, 0));
        EXPECT_EQ(+trainStops(t)[1].carCount, 5) << "the stop before, not the default";
    }
}

TEST_F(TrainTest, ARouteHoldsAtMost128Stops) {
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    for (int32_t i = 0; i < kMaxTrainStops; ++i)
        ASSERT_TRUE(Train::insertStop(t, i, nullptr, uint16_t(stationA), false, 0, 0));
    EXPECT_FALSE(Train::insertStop(t, 0, nullptr, uint16_t(stationB), false, 0, 0));
    EXPECT_EQ(+t->stopCount, kMaxTrainStops);
    Train::setNextStop(t, 127, false);
    EXPECT_EQ(+t->nextStop, 127);
}

TEST_F(TrainTest, RemovingAStationDropsTheStopsNamingIt) {
    Train* t = getTrain(trainBetween({2, 5}, {8, 5}));
    Train::insertStop(t, 1, nullptr, uint16_t(stationB), false, 0, 0);
    Station::markRemoved(getStation(stationB), 0);
    EXPECT_EQ(+t->stopCount, 2);
    EXPECT_EQ(Train::countFlaggedStops(t), 2);
}

TEST_F(TrainTest, CreationNeedsTwoStationsAndBooksThePurchase) {
    const double cash = +getCompany(company)->balance[0];
    const uint32_t id = uint32_t(createTrain(kAmerican, company));
    const Train* t = getTrain(id);
    EXPECT_EQ(+t->state, 1);
    EXPECT_EQ(+t->haltReason, kHaltLoading);
    EXPECT_EQ(countTrainUnits(t), 2) << "engine and tender";
    EXPECT_EQ(trainEngineType(t), kAmerican);
    EXPECT_EQ(+t->purchaseValue, +g_engineTypes[kAmerican].price);
    EXPECT_EQ(+getCompany(company)->balance[0], cash - double(t->purchaseValue));
    EXPECT_EQ(+getCompany(company)->trainCount, 1u);
    EXPECT_EQ(+t->totalWeight, +g_engineTypes[kAmerican].weight);
    deleteTrain(id);
    EXPECT_EQ(+getCompany(company)->trainCount, 0u);
    EXPECT_EQ(g_trainUnitTable->count, 0u);
    Station::markRemoved(getStation(stationB), 0);
    g_stationTable->remove(stationB);
    EXPECT_EQ(createTrain(kAmerican, company), -1);
}

// A world torn down books nothing: the train's purchase stays where it was and so does the count.
TEST_F(TrainTest, ATrainGoneWithItsWorldBooksNothing) {
    const uint32_t id = uint32_t(createTrain(kAmerican, company));
    const double trains = getCompany(company)->balance[kTrainsItem];
    g_worldTearingDown = true;
    deleteTrain(id);
    g_worldTearingDown = false;
    EXPECT_EQ(+getCompany(company)->trainCount, 1u);
    EXPECT_EQ(+getCompany(company)->balance[kTrainsItem], trains);
}

// A steam train's month by the scenario's steam cost level, worked out for the American 4-4-0 (running
// cost base 7, upkeep base 10900) with the owner's effects at 1 and 10 cells run (distance 2000):
//   running = trunc(((a + 100) x 0.01)^2 x -2000 x rate x 7 x 0.005 x 0.35), rates 1.15, 1.0, 0.85, 0
//   upkeep  = trunc(10900 x rate x 1.0 x ((a x 4 + 100) x 0.01)^2 x -0.083333336), rates 1.05, 1.0, 0.95, 0
//   level 0, age 0:  -2000 x 1.15 x 0.01225 = -28.175 -> -28;  10900 x 1.05 x -0.083333336 = -953.75 -> -953
//   level 1, age 0:  -24.5 -> -24;                             -908.33 -> -908
//   level 2, age 0:  -20.825 -> -20;                           -862.92 -> -862
//   level 3, age 0:  0;                                        0
//   level 1, age 10: -24.5 x 1.21 = -29.645 -> -29;            -908.33 x 1.96 = -1780.33 -> -1780
TEST_F(TrainTest, AMonthsRunningCostAndUpkeepFollowTheCostLevel) {
    const EngineType& e = g_engineTypes[size_t(kAmerican)];
    ASSERT_EQ(uint32_t(e.runningCostBase), 7u); // copied out: the table is packed
    ASSERT_EQ(uint32_t(e.upkeepBase), 10900u);
    ASSERT_EQ(+e.powerKind, 0);
    struct Case {
        int8_t level;
        int32_t age, running, upkeep;
    };
    const Case cases[] = {
        {0, 0, -28, -953}, {1, 0, -24, -908}, {2, 0, -20, -862}, {3, 0, 0, 0}, {1, 10, -29, -1780}};
    const uint32_t year = g_gameState.date.year;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " age " << c.age);
        g_scenario.powerCostLevelStep[0] = int8_t(c.level - 1);
        Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
        t->serviceYear = uint16_t(year - uint32_t(c.age));
        t->cellsSinceUpkeep = 10;
        Train::monthlyUpkeep(t);
        EXPECT_EQ(Train::statisticForYear(t, year, kTrainRunningCost), c.running);
        EXPECT_EQ(Train::statisticForYear(t, year, kTrainUpkeep), c.upkeep);
    }
    g_scenario.powerCostLevelStep[0] = 0;
}

// A piece a train uses for the first time is drawn again with its neighbours while the track-use
// display is on; a piece used before, or the display off, asks for nothing.
TEST_F(TrainTest, AFirstUsedPieceRedrawsItsNeighboursWhileTrackUseShows) {
    lay({3, 5}, {7, 5});
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    TrackPiece* piece = getTrackPiece(cellAt(5, 5)->trackPiece);
    watchViewMarks(true);
    struct Case {
        const char* what;
        bool display, usedBefore;
        CellBox track;
    };
    const Case cases[] = {
        {"first use, display on", true, false, {4, 4, 6, 6}},
        {"used before", true, true, {}},
        {"display off", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_gameState.trackUseDisplay = c.display;
        piece->flags = uint8_t(c.usedBefore ? piece->flags | kTrackMarked : piece->flags & ~kTrackMarked);
        t->lastCellX = t->lastCellY = -1;
        drainViewMarks();
        Train::countCell(t, 5, 5);
        EXPECT_EQ(drainViewMarks().track, c.track);
        EXPECT_TRUE(piece->flags & kTrackMarked);
    }
    watchViewMarks(false);
}

// The detail screen hears of a stop put in only for the local company's train it shows.
TEST_F(TrainTest, AStopPutIntoTheShownLocalTrainTellsTheDetailScreen) {
    static int told;
    static uint32_t shown;
    const WorldScreenHooks kept = g_worldScreenHooks;
    g_worldScreenHooks.showsTrainInDetail = [](uint32_t train) { return train == shown; };
    g_worldScreenHooks.stopInserted = [] { ++told; };
    g_currentCompanyId = int32_t(company);
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    struct Case {
        const char* what;
        bool shownHere;
        int32_t localCompany;
        int told;
    };
    const Case cases[] = {
        {"shown, local", true, int32_t(company), 1},
        {"another train shown", false, int32_t(company), 0},
        {"another company's", true, int32_t(company) + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told = 0;
        shown = c.shownHere ? uint32_t(t->id) : 0;
        g_currentCompanyId = c.localCompany;
        ASSERT_TRUE(Train::insertStop(t, 0, nullptr, uint16_t(stationA), false, 0, 0));
        EXPECT_EQ(told, c.told);
    }
    g_worldScreenHooks = kept;
    g_currentCompanyId = 0;
}

// A new train takes its name from the game state's new-train name buffer, cut to 30 characters.
TEST_F(TrainTest, ANewTrainTakesTheNameInTheNewTrainNameBuffer) {
    const struct {
        const char* buffer;
        const char* name;
    } cases[] = {
        {"Zephyr", "Zephyr"},
        {"", ""},
        {"A name of thirty-one characters", "A name of thirty-one character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffer);
        std::memcpy(g_gameState.newTrainName, c.buffer,
                    std::min(std::strlen(c.buffer) + 1, sizeof g_gameState.newTrainName));
        const Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
        EXPECT_STREQ(t->name, c.name);
    }
}

// ---- Geometry ----

TEST_F(TrainTest, StepLengthsAndTrackPoints) {
    EXPECT_EQ(trackStepLength(6, 2, 0), 64);
    EXPECT_EQ(trackStepLength(5, 1, 0), 90);
    EXPECT_EQ(trackStepLength(6, 1, 0), 80);
    EXPECT_EQ(trackStepLength(0, 5, 1), 91); // the curve table holds 1
    EXPECT_EQ(trackStepLength(0, 3, 1), 69);
    EXPECT_EQ(trackStepLength(0, 5, 2), 69);
    EXPECT_EQ(trackStepLength(0, 3, 2), 91);
    for (int32_t entry = 0; entry < 8; ++entry) // straight steps: 64 or 90, whatever the lane
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(trackStepLength(entry, (entry + 4) & 7, kind), entry & 1 ? 90 : 64);

    struct Case {
        int32_t entry, exit, distance, kind, x, y, heading;
    } cases[] = {
        {6, 2, 0, 0, 0, 32, 2},    {6, 2, 63, 0, 63, 32, 2}, {0, 4, 10, 0, 32, 10, 4},
        {2, 6, 0, 1, 63, 19, 6},   {4, 0, 0, 2, 19, 63, 0},  {1, 5, 0, 1, 54, -9, 5},
        {0, 3, 0, 0, 32, 0, 4},    {0, 3, 79, 0, 63, 63, 3}, {6, 3, 79, 0, 63, 63, 3},
        {0, 3, 100, 0, 77, 77, 3}, {0, 3, -5, 0, 32, -5, 4}, {0, 5, 90, 1, 8, 72, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.entry << "->" << c.exit << " at " << c.distance << " kind " << c.kind);
        const TrackPoint p = trackPointAlongStep(c.entry, c.exit, c.distance, c.kind);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.heading, c.heading);
    }
}

// ---- Speed ----

TEST_F(TrainTest, SpeedFactor) {
    const EngineType& e = g_engineTypes[kAmerican];
    const int32_t top = int32_t(e.topSpeed) * 65536;
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, false, 0, company, 1, true), top);
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, false, 50, company, 1, true), top * 3 / 4);
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, false, 90, company, 1, true), top * 3 / 4);
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, true, 0, company, 1, true), int32_t(top * 0.6));
    // A steep fall counts as -0.03: a load of 0.7 times the weight.
    const uint32_t heavy = (e.loadCapacity + e.weight) * 2;
    EXPECT_EQ(trainSpeedFactor(kAmerican, heavy, -0.5, false, 0, company, 1, true),
              trainSpeedFactor(kAmerican, heavy, -0.03, false, 0, company, 1, true));
    EXPECT_GT(trainSpeedFactor(kAmerican, heavy, -0.03, false, 0, company, 1, true),
              trainSpeedFactor(kAmerican, heavy, 0, false, 0, company, 1, true));
    EXPECT_LT(trainSpeedFactor(kAmerican, heavy, 0.02, false, 0, company, 1, true),
              trainSpeedFactor(kAmerican, heavy, 0, false, 0, company, 1, true));
    EXPECT_EQ(trainSpeedFactor(kAmerican, 4000000000u, 0.1, false, 0, company, 1, true), 65536)
        << "the floor";
    getCompany(company)->effects.p[35] = 50; // +50 % speed
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, false, 0, company, 1, true), int32_t(top * 1.5));
    EXPECT_EQ(trainSpeedFactor(kAmerican, e.weight, 0, false, 0, company, 1, false), top);
}

// The speed factor's grade path worked out for the American 4-4-0 (top speed 49, power 185, capacity
// 298, engine and tender 86 + 41 = 127, so 425 pulled freely), no effects, so Q = 185 x 0.92 = 170.2:
//   G > 0 becomes G (4G + 1); load = (20G + 1)^2.3 above 0, else 10 max(G, -0.03) + 1;
//   excess = trunc(load x W') - 425 (at least 0); X = trunc((1 + A) excess); S = trunc(49 x 65536 x
//   0.98^(X / Q)), then trunc(S (1 - A)), then trunc(S x 0.6) on a curve.
//   G 0.01, W 400:  0.0104, load 1.54438, 617 - 425 = 192, 0.98^(1.12808) -> 3138905
//   G 0.02, W 400:  0.0216, load 2.28386, 913 - 425 = 488 -> 3030534
//   G 0.05, W 400:  0.06, load 6.13158, 2452 - 425 = 2027 -> 2524543
//   G 0, W 400:     load 1, 400 < 425 -> 49 x 65536 = 3211264
//   G -0.01, W 601: load 0.9, 540 - 425 = 115 -> 3167726
//   G -0.05, W 601: counts as -0.03, load 0.7, 420 < 425 -> 3211264
//   G 0.01, W 400, curve: W' = 560, 864 - 425 = 439 -> 3048212, x 0.6 -> 1828927
//   G 0.01, W 400, 10 years: A = 0.05, X = trunc(1.05 x 192) = 201 -> 3135554, x 0.95 -> 2978776
//   G 0.12, W 2000: 0.1776, load 32.6486, excess 64872 -> 1453, raised to the floor 65536
TEST_F(TrainTest, TheSpeedFactorsGradePathGivesTheWorkedFigures) {
    const EngineType& e = g_engineTypes[kAmerican];
    ASSERT_EQ(uint32_t(e.topSpeed), 49u); // copied out: the table is packed
    ASSERT_EQ(uint32_t(e.power), 185u);
    ASSERT_EQ(uint32_t(e.loadCapacity), 298u);
    ASSERT_EQ(uint32_t(e.weight), 127u);
    struct Case {
        double grade;
        uint32_t weight;
        bool curve;
        int32_t age, speed;
    };
    const Case cases[] = {
        {0.01, 400, false, 0, 3138905}, {0.02, 400, false, 0, 3030534},  {0.05, 400, false, 0, 2524543},
        {0, 400, false, 0, 3211264},    {-0.01, 601, false, 0, 3167726}, {-0.05, 601, false, 0, 3211264},
        {0.01, 400, true, 0, 1828927},  {0.01, 400, false, 10, 2978776}, {0.12, 2000, false, 0, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " weight " << c.weight << " curve "
                                        << c.curve << " age " << c.age);
        EXPECT_EQ(trainSpeedFactor(kAmerican, c.weight, c.grade, c.curve, c.age, company, 1, true), c.speed);
    }
}

// A train keeps its last speed factor: each input it was worked out from, changed alone, changes the
// target speed, and changed back gives the first one again.
TEST_F(TrainTest, ATrainsTargetSpeedFollowsEachInputOfItsKeptSpeedFactor) {
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    t->state = 0;
    const EngineType& e = g_engineTypes[kAmerican];
    bool curve = false;
    const int32_t plain = targetSpeed(t, &curve);
    ASSERT_GT(plain, 0);
    const uint32_t weight = t->totalWeight;
    const uint16_t year = g_gameState.date.year;
    const struct {
        const char* input;
        std::function<void()> change, undo;
    } cases[] = {
        {"the owner's speed effect", [&] { getCompany(company)->effects.p[35] = 50; },
         [&] { getCompany(company)->effects.p[35] = 0; }},
        {"the weight", [&] { t->totalWeight = (e.loadCapacity + e.weight) * 4; },
         [&] { t->totalWeight = weight; }},
        {"the engine's age", [&] { g_gameState.date.year = uint16_t(t->serviceYear + 40); },
         [&] { g_gameState.date.year = year; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        c.change();
        const int32_t changed = targetSpeed(t, &curve);
        EXPECT_NE(changed, plain) << "the kept factor outlived its input";
        c.undo();
        EXPECT_EQ(targetSpeed(t, &curve), plain);
    }
}

TEST_F(TrainTest, BrakingIsFasterThanSpeedingUpAndFastestOnCurves) {
    Train* t = getTrain(uint32_t(createTrain(kAmerican, company)));
    t->state = 0;
    bool curve = false;
    const int32_t target = targetSpeed(t, &curve);
    ASSERT_FALSE(curve);
    auto change = [&](int32_t from) {
        t->speed = from;
        t->lastMoveTime = 1000;
        updateSpeed(t, 1100);
        return std::abs(t->speed - from);
    };
    const int32_t up = change(target - 655360), down = change(target + 655360);
    EXPECT_GT(up, 0);
    EXPECT_NEAR(down, 2 * up, 2);
    TrainUnit* engine = getTrainCar(t->firstUnit);
    t->onMap = engine->onMap = 1;
    engine->backDir = 6, engine->fwdDir = 1; // a curve
    const int32_t curveTarget = targetSpeed(t, &curve);
    ASSERT_TRUE(curve);
    t->speed = curveTarget + 655360;
    t->lastMoveTime = 1000;
    updateSpeed(t, 1100);
    EXPECT_NEAR(curveTarget + 655360 - t->speed, 16 * up, 16);
    t->onMap = engine->onMap = 0;
}

// ---- Running ----

TEST_F(TrainTest, ATrainShuttlesBetweenWaypointsAtTheLineEnds) {
    lay({2, 5}, {12, 5});
    const uint32_t id = trainBetween({2, 5}, {12, 5});
    runHours(48);
    EXPECT_FALSE(getTrain(id)->onMap) << "a train waits for its release";
    release(id);
    int32_t ends = 0, lastEnd = 2, minX = 99, maxX = -1;
    for (int32_t h = 0; h < 24 * 120; ++h) {
        runHours(1);
        const TrainUnit* u = lead(id);
        ASSERT_TRUE(u && u->onMap);
        minX = std::min<int32_t>(minX, u->x), maxX = std::max<int32_t>(maxX, u->x);
        ASSERT_EQ(+u->y, 5);
        if ((u->x == 12 && lastEnd == 2) || (u->x == 2 && lastEnd == 12)) {
            ++ends;
            lastEnd = u->x;
        }
        const TrainUnit* tender = getTrainCar(u->behind);
        if (tender->onMap) {
            EXPECT_LE(std::abs(int32_t(tender->x) - int32_t(u->x)), 1);
        }
    }
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 12);
    EXPECT_GE(ends, 4) << "there and back, twice";
    const Train* t = getTrain(id);
    EXPECT_EQ(+t->state, 0);
    EXPECT_GT(+t->speed, 0);
    EXPECT_LT(int32_t(t->lifetimeStatistics[3]), 0) << "the cells it ran cost running costs month by month";
}

TEST_F(TrainTest, ALongRouteExtendsTheRingAtItsLastSlot) {
    layRoundTheMap();
    const uint32_t id = trainBetween({0, 1}, {0, 10});
    release(id);
    runHours(1);
    const RoutePath& ring = trainPath(getTrain(id));
    ASSERT_TRUE(ring.allocated);
    EXPECT_EQ(ring.count, kTrainPathSlots) << "the first search fills the ring";
    EXPECT_NE(+ring.x[size_t(ring.head)], 0) << "the goal lies beyond it";
    bool arrived = false;
    for (int32_t h = 0; h < 24 * 160 && !arrived; ++h) {
        runHours(1);
        arrived = lead(id)->x == 0 && lead(id)->y == 10;
    }
    EXPECT_TRUE(arrived);
}

// Each leg is longer than the ring, so the path is appended to on the way, and at each line end the
// train turns back: over many appends the units keep their spacing, every unit driving the same half
// step on an old path end that the engine drove.
TEST_F(TrainTest, ATrainKeepsItsUnitsTogetherOverManyPathAppends) {
    layRoundTheMap();
    const uint32_t id = trainBetween({0, 1}, {0, 10});
    release(id);
    const int32_t units = unitCount(getTrain(id));
    ASSERT_EQ(units, 2) << "engine and tender";
    int32_t legs = 0, appends = 0, worst = 0;
    int32_t nextStop = getTrain(id)->nextStop, head = -1;
    for (int32_t h = 0; h < 24 * 336 * 3 && legs < 12; ++h) {
        runHours(1);
        const Train* t = getTrain(id);
        worst = std::max(worst, slotsBehindEngine(t));
        legs += t->nextStop != nextStop;
        nextStop = t->nextStop;
        appends += head >= 0 && trainPath(t).head != head;
        head = trainPath(t).head;
    }
    EXPECT_EQ(legs, 12) << "the train ran on";
    EXPECT_GE(appends, 20) << "two searches a leg: on the way and at the line end";
    EXPECT_LE(worst, units) << "the tender stays within as many slots of the engine as the train has units";
}

TEST_F(TrainTest, AFollowingTrainWaitsOnTheReservationsThenGoes) {
    lay({1, 5}, {14, 5});
    const uint32_t slow = trainBetween({1, 5}, {14, 5});
    const uint32_t fast = trainBetween({1, 5}, {14, 5});
    Train::setRunSettingGate(getTrain(slow), 70.0f);
    Train::setRunSettingGate(getTrain(fast), 100.0f);
    release(slow);
    runHours(24 * 4);
    release(fast);
    bool waited = false, wentOn = false, stoppedShort = false;
    for (int32_t h = 0; h < 24 * 60; ++h) {
        runHours(1);
        const Train* f = getTrain(fast);
        const TrainUnit* a = lead(slow);
        const TrainUnit* b = lead(fast);
        if (!b->onMap) continue;
        if (a->x < 14 && getTrain(slow)->nextStop == 1) {
            ASSERT_LT(+b->x, a->x) << "never through the one ahead";
        }
        if (f->state == 1 && f->haltReason == kHaltBlocked) {
            waited = true;
            stoppedShort = stoppedShort || b->offset == b->stepLength - 1;
        }
        if (waited && f->state == 0 && f->speed > 0) wentOn = true;
        if (waited && wentOn && getTrain(slow)->nextStop == 0) break;
    }
    EXPECT_TRUE(waited);
    EXPECT_TRUE(stoppedShort) << "the lead halts just short of the occupied piece";
    EXPECT_TRUE(wentOn);
}

// Older peers leave a unit's arrival mark set as it steps on; from 9005 every step clears it.
TEST_F(TrainTest, AStepClearsTheArrivalMarkFromVersion9005) {
    lay({1, 5}, {14, 5});
    for (const int32_t v : {9012, 9005, 9004}) {
        SCOPED_TRACE(v);
        const SessionMinimumVersion version(v);
        const uint32_t id = trainBetween({1, 5}, {14, 5});
        release(id);
        for (int32_t h = 0; h < 48 && !(lead(id)->onMap && getTrain(id)->speed > 0); ++h)
            runHours(1);
        ASSERT_TRUE(lead(id)->onMap);
        getTrainCar(getTrain(id)->firstUnit)->arrived = 1;
        const int32_t x = lead(id)->x;
        for (int32_t h = 0; h < 24 * 20 && lead(id)->x == x; ++h)
            runHours(1);
        ASSERT_NE(+lead(id)->x, x) << "the engine stepped on";
        ASSERT_EQ(+getTrain(id)->nextStop, 1) << "no stop reached on the way";
        EXPECT_EQ(+lead(id)->arrived, v >= 9005 ? 0 : 1);
        deleteTrain(id);
    }
}

// On double track a train heading east runs on lane 2 and heading west on lane 1, so trains meeting
// there pass each other; on single track there are no lanes.
TEST_F(TrainTest, EachWayOnDoubleTrackHasItsLane) {
    lay({1, 5}, {14, 5});
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "double track" : "single track");
        if (doubled)
            for (int32_t x = 1; x <= 14; ++x)
                MapCell::setTrackFlag(cellAt(x, 5), 1);
        const uint32_t id = trainBetween({1, 5}, {14, 5});
        release(id);
        std::set<int32_t> east, west;
        for (int32_t h = 0; h < 24 * 60; ++h) {
            runHours(1);
            const TrainUnit* u = lead(id);
            if (!u->onMap || u->x < 3 || u->x > 12) continue;
            (u->fwdDir == 2 ? east : west).insert(u->lane);
            EXPECT_EQ(+TrainCar::laneFor(u->x, u->y, u->backDir), +u->lane);
        }
        EXPECT_EQ(east, (std::set<int32_t>{doubled ? 2 : 0}));
        EXPECT_EQ(west, (std::set<int32_t>{doubled ? 1 : 0}));
        constexpr int32_t kLaneByBackDirection[8] = {2, 1, 1, 1, 1, 2, 2, 2};
        for (int32_t d = 0; d < 8; ++d)
            EXPECT_EQ(TrainCar::laneFor(5, 5, d), doubled ? kLaneByBackDirection[d] : 0) << d;
        deleteTrain(id);
    }
}

// A path that turns back inside itself holds the turning cell twice: the unit drives half of it in,
// turns, drives the half back out from the middle, and steps whole again once it has left the cell.
TEST_F(TrainTest, ATurnBackIsHalfACellInAndHalfOut) {
    lay({1, 5}, {8, 5});
    const uint32_t id = trainBetween({1, 5}, {8, 5});
    release(id);
    runHours(2);
    Train* train = getTrain(id);
    TrainUnit* engine = getTrainCar(train->firstUnit);
    ASSERT_TRUE(engine->onMap);
    RoutePath& p = trainPath(train);
    RoutePath::allocate(&p, kTrainPathSlots);
    RoutePath::append(&p, 4, 5, 6, 2, 0);
    RoutePath::append(&p, 5, 5, 6, 2, kPathSlotTurn);
    RoutePath::append(&p, 5, 5, 2, 6, 0);
    RoutePath::append(&p, 4, 5, 2, 6, 0);
    RoutePath::append(&p, 3, 5, 2, 6, kPathSlotTurn | kPathSlotBound);
    engine->slot = 0, engine->x = 4, engine->y = 5, engine->backDir = 6, engine->fwdDir = 2, engine->lane = 0;
    engine->lastX = 3, engine->lastY = 5;
    engine->offset = 60 << 16;
    const int32_t carOffset = g_carTypes[engine->carType].positionOffset;
    const struct {
        int32_t drive;
        int32_t slot, x, stepLength, offset;
        int32_t along; // where it is drawn along the slot's whole step
    } steps[] = {
        {4, 1, 5, 32, 0, 0},                          // into the turning cell: half a step
        {31, 1, 5, 32, 31, 31}, {1, 2, 5, 32, 0, 32}, // turned: the half back out, from the middle
        {16, 2, 5, 32, 16, 48}, {15, 2, 5, 32, 31, 63},
        {1, 3, 4, 64, 0, 0}, // left the cell it turned in: whole again
    };
    for (const auto& s : steps) {
        EXPECT_EQ(TrainCar::move(engine, s.drive << 16), s.drive << 16);
        engine = getTrainCar(getTrain(id)->firstUnit);
        EXPECT_EQ(+engine->slot, s.slot) << s.drive;
        EXPECT_EQ(+engine->x, s.x) << s.drive;
        EXPECT_EQ(engine->stepLength >> 16, s.stepLength) << s.drive;
        EXPECT_EQ(engine->offset >> 16, s.offset) << s.drive;
        EXPECT_EQ(+engine->posX,
                  trackPointAlongStep(engine->backDir, engine->fwdDir, s.along + carOffset, 0).x)
            << s.drive;
    }
    // The two halves meet in the middle of the cell.
    EXPECT_NEAR(trackPointAlongStep(6, 2, 32, 0).x, trackPointAlongStep(2, 6, 32, 0).x, 1);
}

// A look-ahead moves a copy of a unit by the rules a move follows, on copies of its train's record and
// ring: it ends where the move ends, and nothing shared changes, not even a holder it could push aside.
TEST_F(TrainTest, ALookAheadEndsWhereTheMoveWouldAndChangesNothing) {
    lay({1, 5}, {14, 5});
    const uint32_t id = trainBetween({1, 5}, {14, 5});
    const uint32_t other = uint32_t(createTrain(kAmerican, company));
    release(id);
    runHours(24 * 2);
    TrainUnit* engine = getTrainCar(getTrain(id)->firstUnit);
    ASSERT_TRUE(engine->onMap);
    const int32_t half = (g_carTypes[engine->carType].length & ~1) / 2 << 16;
    const int32_t distance = 100 << 16;
    const uint64_t hash = computeWorldHash();
    const TrainUnit before = *engine;
    int32_t moved = -1;
    const TrainUnit ahead = TrainCar::lookAhead(engine, distance, &moved);
    EXPECT_EQ(computeWorldHash(), hash);
    EXPECT_EQ(std::memcmp(&before, engine, sizeof before), 0);
    EXPECT_EQ(+ahead.ghost, +before.ghost);
    EXPECT_EQ(moved, distance + half);
    EXPECT_GE(int32_t(ahead.x), before.x + 1);

    // A holder the train may push aside is passed and left running; one it may not stops the copy short.
    const RoutePath& p = trainPath(getTrain(id));
    const size_t held = size_t((ahead.slot + kTrainPathSlots - 1) % kTrainPathSlots);
    TrackPiece* piece = getTrackPiece(cellAt(p.x[held], p.y[held])->trackPiece);
    ASSERT_NE(int32_t(p.x[held]), int32_t(before.x));
    getTrain(id)->priority = 5;
    piece->slotTrain[0] = uint16_t(other);
    getTrain(other)->priority = 1;
    getTrain(other)->state = 0;
    EXPECT_EQ(int32_t(TrainCar::lookAhead(engine, distance, &moved).slot), int32_t(ahead.slot));
    EXPECT_EQ(+getTrain(other)->state, 0) << "a look-ahead halts nobody";
    getTrain(other)->priority = 7;
    const TrainUnit stopped = TrainCar::lookAhead(engine, distance, &moved);
    EXPECT_EQ(size_t((stopped.slot + 1) % kTrainPathSlots), held);
    EXPECT_EQ(int32_t(stopped.offset), stopped.stepLength - 1) << "just short of the held piece";
    EXPECT_LT(moved, distance);
    piece->slotTrain[0] = 0;

    // The real move ends where the look-ahead said.
    EXPECT_EQ(TrainCar::move(engine, distance + half), distance + half);
    engine = getTrainCar(getTrain(id)->firstUnit);
    EXPECT_EQ(int32_t(engine->slot), int32_t(ahead.slot));
    EXPECT_EQ(int32_t(engine->offset), int32_t(ahead.offset));
    EXPECT_EQ(int32_t(engine->posX), int32_t(ahead.posX));
    EXPECT_EQ(int32_t(engine->posY), int32_t(ahead.posY));
}

// A car behind a unit that does not check (the tender, carrying the engine's test) tests again the cell
// that test was made on as it enters it: a holder it may push aside is halted; held with no track under
// its middle, it gives up checking.
TEST_F(TrainTest, ACarBehindATenderTestsTheCellAgain) {
    lay({1, 5}, {14, 5});
    const uint32_t id = trainBetween({1, 5}, {14, 5});
    const uint32_t other = uint32_t(createTrain(kAmerican, company));
    release(id);
    runHours(24 * 3);
    constexpr int32_t kCoalCar = 98;
    const uint32_t carId = TrainCar::init(id, kCoalCar, -1, 0);
    ASSERT_NE(carId, 0u);
    runHours(24);
    ASSERT_TRUE(getTrainCar(carId)->onMap);
    const struct {
        bool aheadChecked;  // the tender's check cell is the one the car enters
        int32_t holder;     // priority of another train holding that cell; -1 none
        bool trackUnderCar; // a piece lies under the car's middle
        bool keepsChecking;
        bool holderHalted;
    } cases[] = {
        {true, -1, true, true, false}, {true, 7, true, true, false},   {true, 7, false, false, false},
        {true, 1, false, true, true},  {false, 7, false, true, false},
    };
    for (const auto& c : cases) {
        Train* train = getTrain(id);
        train->priority = 5;
        TrainUnit* car = getTrainCar(carId);
        TrainUnit* tender = getTrainCar(car->ahead);
        ASSERT_FALSE(tender->occupancyCheck);
        car->occupancyCheck = 1;
        const RoutePath& p = trainPath(train);
        const size_t next = size_t((car->slot + 1) % kTrainPathSlots);
        const int32_t nx = p.x[next], ny = p.y[next];
        tender->checkX = int16_t(c.aheadChecked ? nx : nx + 1), tender->checkY = int16_t(ny);
        TrackPiece* piece = getTrackPiece(cellAt(nx, ny)->trackPiece);
        const TrackPiece saved = *piece;
        Train* holder = getTrain(other);
        holder->state = 0;
        if (c.holder >= 0) {
            holder->priority = uint8_t(c.holder);
            piece->slotTrain[0] = uint16_t(other);
        }
        MapCell* own = cellAt(car->x, car->y);
        const uint16_t ownTrack = own->trackPiece;
        car->offset = car->stepLength / 2;
        if (!c.trackUnderCar) own->trackPiece = 0;
        EXPECT_TRUE(TrainCar::stepToNextSlot(car)) << "a trailing unit is never held by its test";
        own->trackPiece = ownTrack;
        *getTrackPiece(cellAt(nx, ny)->trackPiece) = saved;
        car = getTrainCar(carId);
        EXPECT_EQ(car->occupancyCheck != 0, c.keepsChecking)
            << c.aheadChecked << " " << c.holder << " " << c.trackUnderCar;
        EXPECT_EQ(getTrain(other)->state == 1, c.holderHalted) << c.aheadChecked << " " << c.holder;
        EXPECT_EQ(int32_t(car->x), nx);
        if (!car->occupancyCheck) {
            EXPECT_EQ(int32_t(car->checkX), int32_t(tender->checkX))
                << "one that does not check carries the test ahead";
        }
    }
}

TEST_F(TrainTest, AStopOnTheStartCellIsSkippedAndAllOnItMeansNoRoute) {
    lay({2, 5}, {8, 5});
    const uint32_t id = trainBetween({2, 5}, {8, 5});
    release(id);
    runHours(1);
    const Train* t = getTrain(id);
    ASSERT_TRUE(t->onMap);
    const RoutePath& ring = trainPath(t);
    EXPECT_EQ(+ring.x[size_t(ring.head)], 8) << "the path heads for the stop after the start";
    EXPECT_EQ(+t->nextStop, 1) << "a waypoint under the train is passed";

    const uint32_t stuck = trainBetween({5, 5}, {5, 5});
    Train* s = getTrain(stuck);
    EXPECT_EQ(pathToNextStop(s), 0) << "not on the map: no cell to start from";
    release(stuck);
    runHours(2);
    s = getTrain(stuck);
    EXPECT_TRUE(s->onMap);
    EXPECT_EQ(+s->noRoute, 1);
}

TEST_F(TrainTest, ABulldozedWaypointGoesAtValidation) {
    lay({2, 5}, {12, 5});
    lay({12, 5}, {14, 7});
    const uint32_t id = trainBetween({2, 5}, {12, 5});
    Train::insertStop(getTrain(id), 2, nullptr, 0, true, 14, 7);
    release(id);
    runHours(3);
    MapCell::setTrackMask(cellAt(14, 7), 0, company, true);
    EXPECT_EQ(+g_gameState.validateRoutes, 1);
    runHours(1);
    EXPECT_EQ(+g_gameState.validateRoutes, 0);
    EXPECT_EQ(+getTrain(id)->stopCount, 2);
}

TEST_F(TrainTest, OnlyElectricEnginesAreOffTheWire) {
    lay({2, 5}, {12, 5});
    int32_t electric = -1;
    for (int32_t e = 0; e < kEngineTypes && electric < 0; ++e)
        if (g_engineTypes[size_t(e)].powerKind == 2) electric = e;
    ASSERT_GE(electric, 0);
    const uint32_t steam = trainBetween({2, 5}, {12, 5});
    const uint32_t wired = trainBetween({2, 5}, {12, 5}, electric);
    release(steam);
    release(wired);
    runHours(1);
    EXPECT_FALSE(getTrain(steam)->flags & kTrainOffTheWire);
    ASSERT_TRUE(getTrain(wired)->onMap);
    EXPECT_TRUE(getTrain(wired)->flags & kTrainOffTheWire);
}

// ---- Determinism and world files ----

class TrainRunTest : public TrainTest {
  protected:
    void build() {
        lay({1, 5}, {14, 5});
        lay({3, 5}, {6, 2});
        a = trainBetween({1, 5}, {14, 5});
        b = trainBetween({6, 2}, {14, 5});
        Train::setRunSettingGate(getTrain(a), 70.0f);
        release(a);
        release(b);
        // The world in its loaded form, as every run after a load has it.
        ASSERT_TRUE(saveWorldFile("start", true));
        ASSERT_TRUE(loadWorldFile("start", true)) << g_worldFileError;
    }
    uint32_t a = 0, b = 0;
};

TEST_F(TrainRunTest, TheSameRunGivesTheSameHashAndSurvivesSaveAndLoad) {
    build();
    runHours(24 * 60);
    const uint64_t straight = computeWorldHash();
    EXPECT_LT(int32_t(getTrain(b)->lifetimeStatistics[3]), 0) << "it ran";

    TearDown();
    SetUp();
    build();
    runHours(24 * 60);
    EXPECT_EQ(computeWorldHash(), straight) << "a second run";

    // Saving writes the header; a run saved halfway and one loaded from that file go on alike.
    TearDown();
    SetUp();
    build();
    runHours(24 * 30);
    ASSERT_TRUE(saveWorldFile("half", true));
    runHours(24 * 30);
    const uint64_t saved = computeWorldHash();
    const TrainUnit* u = lead(a);
    const int32_t ax = u->x, aOffset = u->offset;

    TearDown();
    SetUp();
    build();
    runHours(24 * 30);
    ASSERT_TRUE(saveWorldFile("half", true));
    const uint64_t halfway = computeWorldHash();
    ASSERT_TRUE(loadWorldFile("half", true)) << g_worldFileError;
    EXPECT_EQ(computeWorldHash(), halfway);
    runHours(24 * 30);
    EXPECT_EQ(computeWorldHash(), saved);
    EXPECT_EQ(+lead(a)->x, ax);
    EXPECT_EQ(+lead(a)->offset, aOffset);
}

TEST_F(TrainRunTest, TheLoaderRefusesBrokenTrains) {
    build();
    runHours(24 * 5);
    ASSERT_TRUE(saveWorldFile("good", true));
    struct Case {
        const char* what;
        void (*damage)(uint32_t a, uint32_t b);
    } cases[] = {
        {"a unit naming another train",
         [](uint32_t a, uint32_t b) { getTrainCar(getTrain(a)->lastUnit)->train = uint16_t(b); }},
        {"a unit chain in a cycle",
         [](uint32_t a, uint32_t) {
             TrainUnit* last = getTrainCar(getTrain(a)->lastUnit);
             last->behind = uint16_t(getTrain(a)->firstUnit);
         }},
        {"a car row out of range",
         [](uint32_t a, uint32_t) { getTrainCar(getTrain(a)->firstUnit)->carType = 200; }},
        {"a next stop past the count", [](uint32_t a, uint32_t) { getTrain(a)->nextStop = 2; }},
        {"a ring slot past 32", [](uint32_t a, uint32_t) { getTrainCar(getTrain(a)->firstUnit)->slot = 40; }},
        {"a reserved span past 32", [](uint32_t a, uint32_t) { getTrain(a)->pathHead = 32; }},
        {"a reservation naming a dead train",
         [](uint32_t, uint32_t) {
             for (uint32_t r = 1; r < g_trackReservationTable->capacity; ++r)
                 if (!g_trackReservationTable->isFree(r)) getTrackReservation(r)->train = 999;
         }},
        {"a reservation list in a cycle",
         [](uint32_t, uint32_t) {
             for (uint32_t r = 1; r < g_trackReservationTable->capacity; ++r)
                 if (!g_trackReservationTable->isFree(r)) getTrackReservation(r)->next = uint16_t(r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loadWorldFile("good", true)) << g_worldFileError;
        c.damage(a, b);
        ASSERT_TRUE(saveWorldFile("bad", true));
        EXPECT_FALSE(loadWorldFile("bad", true));
        EXPECT_FALSE(g_worldFileError.empty());
    }
}

} // namespace
