// A train working a station stop: the unloading time, fees and track-use shares, the unload and
// transfer tests of the loading options, the consist rebuilt to the stop's cars, the statistics with
// their ledger lines and upkeep; and a kit world run through the clock, whose hash does not depend
// on which company is the local one.
#include "datakit/worlds.h"
#include "economy/economy_records.h"
#include "engine/random.h"
#include "engine/stream.h"
#include "game/clock_fixture.h"
#include "game/coal_world.h"
#include "game/minimum_version.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_arrival.h"
#include "railway/train_movement.h"
#include "railway/train_statistics.h"
#include "sim/calendar.h"
#include "sim/world_file_load.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/rolling_stock.h"
#include "world/world_file.h"
#include "world/world_hash.h"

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
        int16_t stationWork;
        bool loaded;
        uint32_t minutes;
    };
    const Case cases[] = {
        {"empty cars", 0, 0, false, 2880},          {"improvement 3", 1u << 3, 0, false, 1440},
        {"improvement 4", 1u << 4, 0, false, 2160}, {"both: 3 wins", (1u << 3) | (1u << 4), 0, false, 1440},
        {"effect 41 +100 %", 0, 100, false, 1440},  {"one car delivered", 0, 0, true, 5760},
    };
    stop(b, 0, {kCoal});
    const uint32_t coal = car(kCoal);
    getStation(b)->demanded[kCoal] = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        getStation(b)->improvements = k.improvements;
        getCompany(company)->effects.p[kEffectStationWork] = k.stationWork;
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
        // The owner also books the delivery's bonus: no improvement shares for coal, the effect factor 1
        // added.
        EXPECT_EQ(line(other, 2) - before[2], 2000 + 1) << "this station's fee and bonus to its owner";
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
    EXPECT_EQ(uint32_t{t()->totalWeight},
              g_engineTypes[kAmerican].weight + 2u * g_carTypes[getTrainCar(first)->carType].loadedWeight);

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
    if (findEngineModel(kCargoDining) && findEngineModel(kCargoCaboose)) {
        EXPECT_EQ(t()->flags & 3, 3);
    }
}

// The keep-aboard rule counts as a later stop that takes the load: the car keeps it while the stop's
// new consist asks for that cargo, except under loading option 2, which counts no later stop.
TEST_F(ArrivalTest, TheKeepAboardRuleKeepsWhatTheConsistStillWants) {
    struct Case {
        bool rule;
        int32_t option, wanted;
        bool kept;
    };
    const Case cases[] = {
        {false, 0, 1, false},
        {true, 0, 1, true},
        {true, 0, 0, false},
        {true, 2, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rule " << k.rule << " option " << k.option << " wanted " << k.wanted);
        TearDown();
        SetUp();
        g_scenario.keepAboardRule = k.rule;
        stop(b, k.option, std::vector<uint8_t>(size_t(k.wanted), kCoal));
        stop(c, 0, {kCoal}); // no station of the route takes coal
        const uint32_t coal = car(kCoal);
        const uint32_t l = load(coal, a);
        unloadAndPay(t());
        EXPECT_EQ(uint32_t{getTrainCar(coal)->load}, k.kept ? l : 0u);
    }
}

// A car weighs its loaded weight when it carries a load or when the fixed-load rule holds (every car
// counts as full), else its empty weight; the train's weight is the sum.
TEST_F(ArrivalTest, ACarWeighsItsLoadedWeightWhenFullOrUnderTheFixedLoadRule) {
    const uint32_t coal = car(kCoal);
    const CarType& type = g_carTypes[getTrainCar(coal)->carType];
    ASSERT_NE(type.emptyWeight, type.loadedWeight);
    const uint32_t held = load(coal, a);
    struct Case {
        bool fixedLoad, loaded, heavy;
    };
    for (const Case k : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "fixed load " << k.fixedLoad << " loaded " << k.loaded);
        g_scenario.fixedLoadRule = k.fixedLoad;
        getTrainCar(coal)->load = k.loaded ? held : 0;
        const uint32_t weight = k.heavy ? type.loadedWeight : type.emptyWeight;
        EXPECT_EQ(TrainCar::weightValue(getTrainCar(coal)), weight);
        recomputeTrainLoad(t());
        EXPECT_EQ(uint32_t{t()->totalWeight}, g_engineTypes[kAmerican].weight + weight);
        EXPECT_EQ(int32_t{t()->cargoWeight}, int32_t(weight));
    }
}

// A later stop takes a cargo when its station (not the station of this stop) demands it and, under
// the demand-price setting, its demand level there is above 0.
TEST_F(ArrivalTest, ALaterStopTakesACargoItDemandsAtADemandLevelAboveZero) {
    stop(a, 0);
    stop(b, 0);
    ASSERT_EQ(+t()->nextStop, 0);
    struct Case {
        const char* what;
        bool here, later, demandPrice;
        uint8_t level;
        bool takes;
    };
    const Case cases[] = {
        {"the later stop demands it", false, true, false, 0, true},
        {"nobody demands it", false, false, false, 9, false},
        {"only this stop demands it", true, false, false, 9, false},
        {"demand levels count: above 0", false, true, true, 1, true},
        {"demand levels count: 0", false, true, true, 0, false},
        {"demand levels count, but it is not demanded", false, false, true, 9, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        getStation(a)->demanded[kCoal] = k.here;
        getStation(b)->demanded[kCoal] = k.later;
        getStation(b)->priceLevel[kCoal] = k.level;
        g_scenario.demandPrice = k.demandPrice;
        EXPECT_EQ(laterStopAccepts(t(), kCoal), k.takes);
    }
}

// A load from a building in a territory of another parent than the station's waits at customs before
// the unloading: 8 days a car, 4 with improvement 9, none under the no-customs rule. From version 9005
// the train's speed drops to 0 as it halts.
TEST_F(ArrivalTest, LoadsFromAnotherCountryWaitAtCustoms) {
    struct Case {
        const char* what;
        bool abroad;
        int32_t cars;
        uint32_t improvements;
        bool noCustoms;
        int32_t version;
        uint32_t delay;
    };
    const Case cases[] = {
        {"from abroad", true, 1, 0, false, 9012, 11520},
        {"two cars from abroad", true, 2, 0, false, 9012, 23040},
        {"improvement 9", true, 1, 1u << 9, false, 9012, 5760},
        {"an older peer keeps the speed", true, 1, 0, false, 9004, 11520},
        {"from home", false, 1, 0, false, 9012, 0},
        {"the no-customs rule", true, 1, 0, true, 9012, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        const SessionMinimumVersion version(k.version);
        const uint32_t home = addTerritory(), abroad = addTerritory(), province = addTerritory();
        getTerritory(province)->parent = uint8_t(home);
        getStation(b)->territory = province;
        getStation(b)->improvements = k.improvements;
        getStation(b)->demanded[kCoal] = 1;
        Building mine{};
        mine.territory = int8_t(k.abroad ? abroad : province);
        const uint32_t source = add(g_buildingTable, mine);
        g_scenario.noCustomsRule = k.noCustoms;
        stop(b, 0, std::vector<uint8_t>(size_t(k.cars), kCoal));
        std::vector<uint32_t> cars;
        for (int32_t i = 0; i < k.cars; ++i) {
            cars.push_back(car(kCoal));
            getCargoLoad(load(cars.back(), a))->building = uint16_t(source);
        }
        t()->state = 0;
        t()->speed = 1 << 20;
        t()->lastMoveTime = 9000;
        Train::arriveAtStation(t());
        if (k.delay == 0) {
            EXPECT_EQ(+t()->haltReason, kHaltUnloading);
            continue;
        }
        EXPECT_EQ(+t()->state, 1);
        EXPECT_EQ(+t()->haltReason, kHaltCustoms);
        EXPECT_EQ(uint32_t{t()->restartTime}, 9000 + k.delay);
        EXPECT_EQ(int32_t{t()->speed}, k.version >= 9005 ? 0 : 1 << 20);
        EXPECT_NE(uint32_t{getTrainCar(cars[0])->load}, 0u) << "nothing is unloaded yet";
        // Once the time has passed, the speed update unloads and pays.
        updateSpeed(t(), 9000 + k.delay + 1);
        updateSpeed(t(), 9000 + k.delay + 2);
        EXPECT_NE(+t()->haltReason, kHaltCustoms);
        EXPECT_EQ(uint32_t{getTrainCar(cars[0])->load}, 0u);
    }
}

// A flexible car starts a rotation of the kinds 36 to 41 at a random index and takes the first kind
// that waits at the station and that a later stop takes, else kind 42; it becomes the car of that kind.
TEST_F(ArrivalTest, AFlexibleCarTakesTheFirstKindOfARandomRotationThatWaitsAndALaterStopTakes) {
    setGameDate(GameDate{1905, 1, 1, 0, 0}, 0);
    stop(a, 0);
    stop(b, 0);
    Station* here = getStation(a);
    for (const int8_t kind : {int8_t(37), int8_t(40)})
        for (int32_t n = 0; n < 8; ++n) {
            CargoLoad l{};
            l.cargo = kind;
            l.created = g_gameState.minuteCounter;
            Station::attachLoad(here, add(g_cargoLoadTable, l));
        }
    // What a station's own building in its catchment would count (this one has none).
    here->waiting[37] = here->waiting[40] = 8;
    struct Case {
        int32_t start;
        bool laterTakes37, laterTakes40;
        int32_t taken; // 42: the car became the kind-42 car and took nothing
    };
    const Case cases[] = {
        {0, true, true, 37}, {1, true, true, 37}, {2, true, true, 40},  {3, true, true, 40},
        {4, true, true, 40}, {5, true, true, 37}, {0, false, true, 40}, {0, false, false, 42},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "start " << k.start << " later takes 37 " << k.laterTakes37
                                        << " 40 " << k.laterTakes40);
        getStation(b)->demanded[37] = k.laterTakes37;
        getStation(b)->demanded[40] = k.laterTakes40;
        int32_t seed = 1;
        for (;; ++seed) {
            setRandomSeed(seed);
            if (randomRange(0, 5) == k.start) break;
        }
        const uint32_t flexible = car(36);
        ASSERT_NE(flexible, 0u);
        setRandomSeed(seed);
        const bool took = TrainCar::takeCargoAt(getTrainCar(flexible), getStation(a));
        const TrainUnit* unit = getTrainCar(flexible);
        EXPECT_EQ(+g_carTypes[unit->carType].cargo, k.taken);
        EXPECT_EQ(took, k.taken != 42);
        if (took) {
            EXPECT_EQ(+getCargoLoad(unit->load)->cargo, k.taken);
        }
    }
}

TEST_F(ArrivalTest, StatisticsAddressTheYearsAndBookEveryAmountToTheLedger) {
    Train* tr = t();
    recordTrainStatistic(tr, kTrainFreightRevenue, 500);
    recordTrainStatistic(tr, kTrainPassengerRevenue, 300);
    EXPECT_EQ(Train::statisticForYear(tr, 1850, 0), 800);
    EXPECT_EQ(Train::statisticForYear(tr, kLifetimeYear, 0), 800);
    EXPECT_EQ(line(company, 0), 300);
    EXPECT_EQ(line(company, 1), 500);
    Train::clearStatistics(tr); // the yearly shift
    EXPECT_EQ(Train::statisticForYear(tr, 1850, 0), 0);
    EXPECT_EQ(Train::statisticForYear(tr, 1849, 0), 800) << "last year's row";
    EXPECT_EQ(Train::statisticForYear(tr, 1846, 0), 0) << "beyond the three rows";
    EXPECT_EQ(Train::lifetimeStatisticsSum(tr), 800);

    // An idle month of a new train: upkeep with an age factor of 1.0, car upkeep, no running cost.
    car(kCoal);
    car(kCoal);
    const EngineType& e = g_engineTypes[kAmerican];
    const int32_t upkeep = int32_t(double(e.upkeepBase) * double(-0.083333336f));
    tr->runningResult = 0;
    Train::monthlyUpkeep(tr);
    EXPECT_EQ(Train::statisticForYear(tr, 1850, kTrainRunningCost), 0);
    EXPECT_EQ(Train::statisticForYear(tr, 1850, kTrainUpkeep), upkeep);
    EXPECT_EQ(Train::statisticForYear(tr, 1850, kTrainCarUpkeep), -400);
    EXPECT_EQ(line(company, 6), upkeep);
    EXPECT_EQ(line(company, 7), -400);
    EXPECT_EQ(int32_t(tr->runningResult), upkeep - 400);
    // Two years of age: (1 + 8 %) squared.
    tr->serviceYear = 1848;
    Train::monthlyUpkeep(tr);
    EXPECT_EQ(Train::statisticForYear(tr, 1850, kTrainUpkeep),
              upkeep + int32_t(double(e.upkeepBase) * 1.08 * 1.08 * double(-0.083333336f)));
    // Cells run this month cost running costs.
    tr->cellsSinceUpkeep = 10;
    Train::monthlyUpkeep(tr);
    EXPECT_LT(Train::statisticForYear(tr, 1850, kTrainRunningCost), 0);
    EXPECT_EQ(uint32_t{tr->distanceThisMonth}, 0u);
    EXPECT_EQ(uint32_t{tr->cellsSinceUpkeep}, 0u);
    // A new date starts the year's counters afresh.
    g_gameState.date.year = 1852;
    Train::startNewYearStatistics(tr);
    EXPECT_EQ(+tr->serviceYear, 1852);
    EXPECT_EQ(Train::statisticForYear(tr, 1852, 0), 0);
    EXPECT_EQ(Train::statisticForYear(tr, kLifetimeYear, 0), 800);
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
        EXPECT_GT(uint32_t{c->bestTripSpeed}, 0u) << "the best trip speed";
        return computeWorldHash();
    };
    const uint64_t local = run(true);
    EXPECT_EQ(run(false), local);
}

// A stop's waiting option holds the train at the station (halt reason 4) until half its cargo cars
// (rounded up) or all of them are loaded. The coal train of four cars takes what waits at the mine.
TEST_F(ArrivalTest, TheWaitingOptionHoldsTheTrainUntilHalfOrAllItsCarsAreLoaded) {
    ASSERT_TRUE(writeCoalWorldStream("coal"));
    struct Case {
        int32_t option, loads;
        bool waits;
    };
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {2, 3, true}, {2, 4, false}, {0, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "option " << k.option << " loads " << k.loads);
        ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        const uint32_t id = g_trainTable->firstId();
        Train::setStopOptionHigh(getTrain(id), 0, k.option);
        const uint16_t mine = trainStops(getTrain(id))[0].station;
        for (uint32_t b = g_buildingTable->firstId(); b; b = g_buildingTable->nextId(b))
            if (getBuilding(b)->kind == 9)
                for (int32_t n = 0; n < k.loads; ++n)
                    if (addCargoLoadAtBuilding(b, kCoal))
                        ++getBuilding(b)->waitingLoads[industryCargoSlot(getBuilding(b), kCoal)];
        // Until it first waits or leaves the mine (production may add loads to a waiting train later).
        int32_t loadedWhenWaiting = -1;
        bool left = false;
        for (int32_t hour = 0; hour < 24 * 30 && loadedWhenWaiting < 0 && !left; ++hour) {
            advanceGameClock(60);
            const Train* tr = getTrain(id);
            const TrainUnit* engine = leadUnit(tr);
            ASSERT_TRUE(engine);
            if (tr->state == 1 && tr->haltReason == kHaltWaiting) {
                EXPECT_EQ(stationOnCell(engine->x, engine->y), mine);
                loadedWhenWaiting = 0;
                for (uint32_t u = tr->firstUnit; u; u = getTrainCar(u)->behind)
                    loadedWhenWaiting += getTrainCar(u)->load != 0;
            }
            left = engine->onMap && stationOnCell(engine->x, engine->y) != mine;
        }
        EXPECT_EQ(loadedWhenWaiting, k.waits ? k.loads : -1);
        EXPECT_EQ(left, !k.waits);
    }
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
    for (const Case c :
         {Case{true, 1, 0, 2}, Case{true, 1, 1, 0}, Case{true, 0, 0, 0}, Case{false, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "rule " << c.rule << " received " << int(c.received) << " taken " << int(c.taken));
        ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        g_scenario.specialCargo = c.rule;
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
    g_scenario.specialCargo = false;
}
