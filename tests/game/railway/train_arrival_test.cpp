// A train working a station stop: the unloading time, fees and track-use shares, the unload and
// transfer tests of the loading options, the consist rebuilt to the stop's cars, the statistics with
// their ledger lines and upkeep; and a kit world run through the clock, whose hash does not depend
// on which company is the local one.
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "datakit/worlds.h"
#include "engine/stream.h"
#include "game/clock_fixture.h"
#include "game/coal_world.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/production_table.h"
#include "railway/rolling_stock.h"
#include "railway/train.h"
#include "railway/train_arrival.h"
#include "railway/train_statistics.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kAmerican = 8; // a steam engine with a tender
constexpr uint8_t kMail = 1, kCoal = 18, kGrain = 19;

class ArrivalTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        prepareCargoTypes();
        setGameDate(GameDate{1850, 1, 1, 0, 0}, 0);
        g_gameSetup.percentages[0] = 5;
        player = addPlayer();
        getPlayer(player)->human = 1;
        company = addCompany(player);
        getCompany(company)->revenueFactor = 1.0f;
        g_currentCompanyId = int32_t(company);
        a = station(1, 1), b = station(1, 5), c = station(1, 9);
        train = uint32_t(createTrain(kAmerican, company));
    }
    void TearDown() override {
        g_gameSetup = GameSetupRecord{};
        ClockTest::TearDown();
    }
    uint32_t station(uint32_t x, uint32_t y, uint32_t owner = 0) {
        const uint32_t id = addStation(owner ? owner : company, x, y);
        getStation(id)->territory = 1;
        return id;
    }
    Train* t() { return getTrain(train); }
    // A stop at the station with the loading option and the consist's cargo codes.
    void stop(uint32_t at, int32_t option, std::vector<uint8_t> cargo = {}) {
        TrainRouteStop s{};
        s.station = uint16_t(at);
        s.flags = uint8_t(option << 4);
        s.carCount = uint8_t(cargo.size());
        std::memset(s.cargo, 255, sizeof s.cargo);
        if (!cargo.empty()) std::memcpy(s.cargo, cargo.data(), cargo.size());
        ASSERT_TRUE(Train::insertStop(t(), int32_t(trainStops(t()).size()), &s, s.station, false, 0, 0));
    }
    uint32_t car(uint8_t cargo) { return TrainCar::init(train, findEngineModel(cargo), -1, 0); }
    // A load of the car's cargo taken on at the origin a day ago.
    uint32_t load(uint32_t unit, uint32_t origin) {
        CargoLoad l{};
        l.cargo = int8_t(g_carTypes[getTrainCar(unit)->carType].cargo);
        l.originStation = uint16_t(origin);
        l.trainUnit = uint16_t(unit);
        l.pickedUp = l.created = g_gameState.minuteCounter - 1440;
        const uint32_t id = add(g_cargoLoadTable, l);
        getTrainCar(unit)->load = id;
        return id;
    }
    // The cargo codes of the cargo cars, with 1 for a loaded car after each.
    std::vector<int32_t> consist() {
        std::vector<int32_t> v;
        for (uint32_t u = getTrainCar(t()->firstUnit)->behind; u; u = getTrainCar(u)->behind) {
            const uint8_t cargo = g_carTypes[getTrainCar(u)->carType].cargo;
            if (cargo == kCargoNone) continue;
            v.push_back(cargo);
            v.push_back(getTrainCar(u)->load != 0);
        }
        return v;
    }
    double line(uint32_t id, int32_t l) { return Company::lifetimeLine(getCompany(id), l); }

    uint32_t player = 0, company = 0, a = 0, b = 0, c = 0, train = 0;
};

TEST_F(ArrivalTest, UnloadingTakesACarsWorthMoreThanTheCarsDeliveredByTheStationsImprovements) {
    struct Case {
        const char* what;
        uint32_t improvements;
        int16_t effect41;
        bool loaded;
        uint32_t minutes;
    };
    const Case cases[] = {
        {"empty cars", 0, 0, false, 2880},
        {"improvement 3", 1u << 3, 0, false, 1440},
        {"improvement 4", 1u << 4, 0, false, 2160},
        {"both: 3 wins", (1u << 3) | (1u << 4), 0, false, 1440},
        {"effect 41 +100 %", 0, 100, false, 1440},
        {"one car delivered", 0, 0, true, 5760},
    };
    stop(b, 0, {kCoal});
    const uint32_t coal = car(kCoal);
    getStation(b)->demanded[kCoal] = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        getStation(b)->improvements = k.improvements;
        getCompany(company)->effects.p[41] = k.effect41;
        if (k.loaded) load(coal, a);
        t()->lastMoveTime = 5000;
        unloadAndPay(t());
        EXPECT_EQ(+t()->haltReason, kHaltUnloading);
        EXPECT_EQ(uint32_t{t()->restartTime}, 5000 + k.minutes);
        EXPECT_EQ(uint32_t{getTrainCar(coal)->load}, 0u);
    }
}

TEST_F(ArrivalTest, FeesGoToTheStationOwnersAndTheNetIsSharedByTrack) {
    struct Case {
        const char* what;
        int16_t passed, own, foreign;
        double ownShare;
    };
    const Case cases[] = {
        {"own track only", 10, 10, 0, 1.0},
        {"four cells in ten on foreign track", 10, 6, 4, 0.6},
        {"a leg of no cells runs on own track", 0, 0, 0, 1.0},
    };
    const uint32_t other = addCompany(), lender = addCompany();
    getStation(b)->owner = other; // a foreign station: its fee comes off the revenue
    stop(b, 0, {kCoal});
    const uint32_t coal = car(kCoal);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const double before[4] = {line(company, 1), line(company, 2), line(other, 2), line(lender, 4)};
        load(coal, a);
        int32_t gross = 0;
        ASSERT_TRUE(TrainCar::unloadAt(getTrainCar(coal), getStation(b), &gross, nullptr, nullptr, true));
        ASSERT_GT(gross, 2000);
        t()->stationAtArrival = uint16_t(a); // the train's own station, worked before
        t()->legPassed = k.passed, t()->legOwnCells = k.own;
        t()->foreignOwnerCount = k.foreign ? 1 : 0;
        t()->foreignOwners[0] = uint16_t(lender), t()->foreignCells[0] = uint16_t(k.foreign);
        unloadAndPay(t());
        const int32_t net = gross - 2000;
        EXPECT_EQ(line(other, 2) - before[2], 2000) << "this station's fee to its owner";
        EXPECT_EQ(line(company, 2) - before[1], 2000) << "the own station's fee, not deducted";
        EXPECT_EQ(line(lender, 4) - before[3], k.foreign ? int32_t(net * 0.4) : 0);
        EXPECT_EQ(line(company, 1) - before[0], int32_t(net * k.ownShare)) << "freight revenue";
        const auto* report = reinterpret_cast<const ArrivalReport*>(g_currentArrivalReport);
        EXPECT_EQ(uint32_t{report->grossAmount}, uint32_t(gross));
        EXPECT_EQ(int32_t{report->deduction}, 2000);
        EXPECT_FLOAT_EQ(float{report->paymentFactor}, float(k.ownShare));
        EXPECT_EQ(+report->delivered, 1);
        EXPECT_EQ(+report->cargo[0], kCoal);
        EXPECT_EQ(uint32_t{report->stationId}, b);
        EXPECT_EQ(+t()->stationAtArrival, b);
    }
    EXPECT_EQ(int32_t{getCompany(company)->loads}, 3) << "the loads hauled, one delivered car each arrival";
    EXPECT_EQ(int32_t(t()->lifetimeStatistics[0]), int32_t(line(company, 1)));
}

TEST_F(ArrivalTest, TheLoadingOptionDecidesWhatIsUnloadedPutDownOrKeptAboard) {
    enum Outcome { Delivered, PutDown, KeptAboard };
    struct Case {
        const char* what;
        int32_t option;
        bool hereTakes, laterTakes;
        bool takenOnAtLater;
        int32_t wanted; // coal positions of the new consist
        Outcome outcome;
    };
    const Case cases[] = {
        {"this station takes it", 0, true, true, false, 1, Delivered},
        {"a later stop takes it and the consist wants it", 0, false, true, false, 1, KeptAboard},
        {"a later stop takes it, the consist does not", 0, false, true, false, 0, Delivered},
        {"nobody later takes it", 0, false, false, false, 1, Delivered},
        {"option 1 puts it down for another train", 1, false, true, false, 1, PutDown},
        {"option 2 unloads everything", 2, false, true, false, 1, Delivered},
        {"option 3 keeps what the consist wants", 3, false, false, false, 1, KeptAboard},
        {"never back to where it was taken on", 0, false, true, true, 1, Delivered},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        stop(b, k.option, std::vector<uint8_t>(size_t(k.wanted), kCoal));
        stop(c, 0, {kCoal});
        getStation(b)->demanded[kCoal] = k.hereTakes;
        getStation(c)->demanded[kCoal] = k.laterTakes;
        const uint32_t coal = car(kCoal);
        const uint32_t l = load(coal, k.takenOnAtLater ? c : a);
        unloadAndPay(t());
        const CargoLoad* left = liveCargoLoad(l);
        switch (k.outcome) {
        case Delivered:
            EXPECT_EQ(uint32_t{getTrainCar(coal)->load}, 0u);
            EXPECT_EQ(+getStation(b)->loadsReceived, 1);
            break;
        case PutDown:
            EXPECT_EQ(uint32_t{getTrainCar(coal)->load}, 0u);
            ASSERT_TRUE(left);
            EXPECT_EQ(+left->station, b);
            EXPECT_EQ(uint32_t{getStation(b)->loadHead}, l);
            EXPECT_EQ(+t()->lastTransferStation, b);
            break;
        case KeptAboard:
            EXPECT_EQ(uint32_t{getTrainCar(coal)->load}, l);
            EXPECT_EQ(+getStation(b)->loadsReceived, 0);
            break;
        }
    }
}

TEST_F(ArrivalTest, TheConsistKeepsMatchingCarsAndLosesLoadsThatFindNone) {
    stop(b, 0, {kCoal, kCoal});
    const uint32_t first = car(kCoal), mail = car(kMail), last = car(kCoal);
    const uint32_t keep = load(first, a), lost = load(mail, a), moved = load(last, a);
    t()->lastMoveTime = 7000;
    rebuildConsist(t());
    // The first coal car stays; from the mail car on the cars go; a new coal car takes the held coal.
    EXPECT_EQ(consist(), (std::vector<int32_t>{kCoal, 1, kCoal, 1}));
    EXPECT_EQ(uint32_t{getTrainCar(first)->load}, keep);
    EXPECT_FALSE(liveCargoLoad(lost)) << "no mail car is left for it";
    ASSERT_TRUE(liveCargoLoad(moved));
    EXPECT_EQ(uint32_t{getTrainCar(getCargoLoad(moved)->trainUnit)->load}, moved);
    EXPECT_EQ(+t()->haltReason, kHaltRebuilding);
    EXPECT_EQ(uint32_t{t()->restartTime}, 7000u);
    EXPECT_EQ(uint32_t{t()->totalWeight}, g_engineTypes[kAmerican].weight + 2u * g_carTypes[getTrainCar(first)->carType].loadedWeight);

    // Fewer cars: those beyond the count go from the end; a load taken on elsewhere goes with them.
    trainStops(t())[0].carCount = 1;
    rebuildConsist(t());
    EXPECT_EQ(consist(), (std::vector<int32_t>{kCoal, 1}));
    EXPECT_FALSE(liveCargoLoad(moved));
    // A dining car and a caboose are cargo positions too, and set the train's flags.
    trainStops(t())[0].carCount = 3;
    trainStops(t())[0].cargo[1] = kCargoDining;
    trainStops(t())[0].cargo[2] = kCargoCaboose;
    rebuildConsist(t());
    if (findEngineModel(kCargoDining) && findEngineModel(kCargoCaboose)) EXPECT_EQ(t()->flags & 3, 3);
}

TEST_F(ArrivalTest, StatisticsAddressTheYearsAndBookEveryAmountToTheLedger) {
    Train* tr = t();
    recordTrainStatistic(tr, kTrainFreightRevenue, 500);
    recordTrainStatistic(tr, kTrainPassengerRevenue, 300);
    EXPECT_EQ(trainStatisticForYear(tr, 1850, 0), 800);
    EXPECT_EQ(trainStatisticForYear(tr, kLifetimeYear, 0), 800);
    EXPECT_EQ(line(company, 0), 300);
    EXPECT_EQ(line(company, 1), 500);
    Train::clearStatistics(tr); // the yearly shift
    EXPECT_EQ(trainStatisticForYear(tr, 1850, 0), 0);
    EXPECT_EQ(trainStatisticForYear(tr, 1849, 0), 800) << "last year's row";
    EXPECT_EQ(trainStatisticForYear(tr, 1846, 0), 0) << "beyond the three rows";
    EXPECT_EQ(trainLifetimeStatisticsSum(tr), 800);

    // An idle month of a new train: upkeep with an age factor of 1.0, car upkeep, no running cost.
    car(kCoal);
    car(kCoal);
    const EngineType& e = g_engineTypes[kAmerican];
    const int32_t upkeep = int32_t(double(e.upkeepBase) * double(-0.083333336f));
    tr->runningResult = 0;
    Train::monthlyUpkeep(tr);
    EXPECT_EQ(trainStatisticForYear(tr, 1850, kTrainRunningCost), 0);
    EXPECT_EQ(trainStatisticForYear(tr, 1850, kTrainUpkeep), upkeep);
    EXPECT_EQ(trainStatisticForYear(tr, 1850, kTrainCarUpkeep), -400);
    EXPECT_EQ(line(company, 6), upkeep);
    EXPECT_EQ(line(company, 7), -400);
    EXPECT_EQ(int32_t(tr->runningResult), upkeep - 400);
    // Two years of age: (1 + 8 %) squared.
    tr->serviceYear = 1848;
    Train::monthlyUpkeep(tr);
    EXPECT_EQ(trainStatisticForYear(tr, 1850, kTrainUpkeep),
              upkeep + int32_t(double(e.upkeepBase) * 1.08 * 1.08 * double(-0.083333336f)));
    // Cells run this month cost running costs.
    tr->cellsSinceUpkeep = 10;
    Train::monthlyUpkeep(tr);
    EXPECT_LT(trainStatisticForYear(tr, 1850, kTrainRunningCost), 0);
    EXPECT_EQ(uint32_t{tr->distanceThisMonth}, 0u);
    EXPECT_EQ(uint32_t{tr->cellsSinceUpkeep}, 0u);
    // A new date starts the year's counters afresh.
    g_gameState.date.year = 1852;
    Train::startNewYearStatistics(tr);
    EXPECT_EQ(+tr->serviceYear, 1852);
    EXPECT_EQ(trainStatisticForYear(tr, 1852, 0), 0);
    EXPECT_EQ(trainStatisticForYear(tr, kLifetimeYear, 0), 800);
}

// The kit's coal world with coal waiting at the mine: the train earns, and whichever company is the
// local one, the run ends with the same hash (every machine raises the best trip speed alike).
TEST_F(ArrivalTest, ACoalTrainEarnsAndTheHashDoesNotDependOnTheLocalCompany) {
    ASSERT_TRUE(writeCoalWorldStream("coal"));
    auto run = [&](bool localOwner) {
        EXPECT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        const uint32_t owner = uint32_t(getTrain(g_trainTable->firstId())->owner);
        g_currentCompanyId = localOwner ? int32_t(owner) : 0;
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            if (getBuilding(id)->kind == 9)
                for (int32_t n = 0; n < 8; ++n) // as the mine's production leaves them
                    if (addCargoLoadAtBuilding(id, kCoal))
                        ++getBuilding(id)->waitingLoads[industryCargoSlot(getBuilding(id), kCoal)];
        for (int32_t day = 0; day < 200; ++day)
            advanceGameClock(1440);
        const Company* c = getCompany(owner);
        EXPECT_GT(Company::lifetimeLine(c, 1), 0);
        EXPECT_GT(int32_t(getTrain(g_trainTable->firstId())->lifetimeStatistics[0]), 0);
        EXPECT_GT(uint32_t{c->value336}, 0u) << "the best trip speed";
        return computeWorldHash();
    };
    const uint64_t local = run(true);
    EXPECT_EQ(run(false), local);
}

} // namespace

// Under the special-cargo rule a passing train marks a station that has received cargo 17 and has not
// given any up; the world counts the marked stations. The coal train passes both of its stations.
TEST_F(ArrivalTest, APassingTrainMarksAStationThatReceivedSpecialCargo) {
    ASSERT_TRUE(writeCoalWorldStream("coal"));
    struct Case {
        bool rule;
        uint8_t received, taken;
        uint32_t marked;
    };
    for (const Case c : {Case{true, 1, 0, 2}, Case{true, 1, 1, 0}, Case{true, 0, 0, 0}, Case{false, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " received " << int(c.received) << " taken "
                                        << int(c.taken));
        ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        g_worldOptions.specialCargoRule = c.rule;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
            getStation(id)->specialReceived = c.received;
            getStation(id)->specialTaken = c.taken;
        }
        for (int32_t day = 0; day < 200; ++day)
            advanceGameClock(1440);
        uint32_t marked = 0;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            marked += getStation(id)->passageMark;
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(uint32_t{g_gameState.markedStations}, c.marked);
    }
    g_worldOptions.specialCargoRule = false;
}
