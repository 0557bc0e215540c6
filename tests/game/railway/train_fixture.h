// Trains on hand-laid track: a company with two stations, track laid as the track layer lays it, trains
// between waypoints, and the clock in hour steps.
#pragma once
#include "economy/economy_records.h"
#include "railway/route_search.h"
#include "railway/train.h"
#include "railway/train_movement.h"
#include "world/rolling_stock.h"

#include "game/clock_fixture.h"
#include "game/minimum_version.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "support/train_units.h"

namespace train_fixture {

constexpr int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t kAmerican = 8; // a steam engine with a tender

struct Cell {
    int32_t x, y;
};

} // namespace train_fixture
using namespace train_fixture;

class TrainTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        resetRouteSearchState();
        company = addCompany();
        Company::initTerritoryAccess(getCompany(company));
        stationA = addStation(company, 1, 1);
        stationB = addStation(company, 1, 3);
    }
    void TearDown() override {
        resetRouteSearchState();
        ClockTest::TearDown();
    }

    // Track along a straight or diagonal run, both ends of each step, as the track layer lays it.
    void lay(Cell from, Cell to) {
        const int32_t sx = (to.x > from.x) - (to.x < from.x), sy = (to.y > from.y) - (to.y < from.y);
        int32_t d = 0;
        while (kDx[d] != sx || kDy[d] != sy)
            ++d;
        for (Cell at = from; at.x != to.x || at.y != to.y; at = {at.x + sx, at.y + sy}) {
            MapCell::addTrackPiece(cellAt(at.x, at.y), uint8_t(1u << d), 0, false, company, true);
            MapCell::addTrackPiece(cellAt(at.x + sx, at.y + sy), uint8_t(1u << ((d + 4) & 7)), 0, false,
                                   company, true);
        }
    }

    // 38 cells round the map from (0, 1) to (0, 10): more than a train's ring holds.
    void layRoundTheMap() {
        lay({0, 1}, {14, 1});
        lay({14, 1}, {15, 2});
        lay({15, 2}, {15, 9});
        lay({15, 9}, {14, 10});
        lay({14, 10}, {0, 10});
    }

    uint32_t trainBetween(Cell a, Cell b, int32_t engine = kAmerican) {
        const int32_t id = createTrain(engine, company);
        EXPECT_GT(id, 0);
        Train* t = getTrain(uint32_t(id));
        EXPECT_TRUE(Train::insertStop(t, 0, nullptr, 0, true, uint16_t(a.x), uint16_t(a.y)));
        EXPECT_TRUE(Train::insertStop(t, 1, nullptr, 0, true, uint16_t(b.x), uint16_t(b.y)));
        return uint32_t(id);
    }

    static void release(uint32_t train) {
        ReleaseTrainCommand c{};
        initGameCommand(&c, ReleaseTrainCommand::kId, sizeof c);
        c.train = uint16_t(train);
        executeGameCommand(&c);
    }

    static const TrainUnit* lead(uint32_t train) { return leadUnit(getTrain(train)); }

    // The clock in hour steps, as a single-seat game advances it.
    static void runHours(int32_t hours) {
        for (int32_t i = 0; i < hours; ++i)
            advanceGameClock(60);
    }

    uint32_t company = 0, stationA = 0, stationB = 0;
};
