/*
 * Keeps each train's four money counters by year and for its lifetime, and books amounts to the
 * owning company as they are recorded. The monthly upkeep works out three costs from age, distance
 * and cars and sends them through recordTrainStatistic, which updates counters and ledger
 * together. Readers turn a year into a block offset and copy the counters from there. Past blocks
 * are addressed by their distance from the current game year, so the yearly shift must keep step
 * with the year's change.
 */
#include "railway/train_statistics.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

// Null when the train has no owner or the company's record is no longer live; callers have to
// check.
CompanyRecord* ownerOf(const Train* train) {
    return train->owner > 0 && isLiveRecord(g_companyTable, uint32_t(train->owner))
               ? getCompanyRecord(uint32_t(train->owner))
               : nullptr;
}

// The counters sit unaligned in the packed record: they are read by offset, never through a pointer.
// The block's offset in the record for the year, -1 when the train keeps none for it.
int32_t blockOffset(uint32_t year) {
    const uint32_t current = g_gameState.date.year;
    if (year == current) return int32_t(offsetof(Train, statistics));
    // Tested before the future years are turned away, since 9001 would normally count as one.
    if (year == kLifetimeYear) return int32_t(offsetof(Train, lifetimeStatistics));
    if (year >= current) return -1;
    // With 1900 as the current year, 1899 is row 0 and 1897 row 2; 1896 gives row 3 and has no
    // block.
    const uint32_t row = current - year - 1;
    return row < 3 ? int32_t(offsetof(Train, pastStatistics) + row * 4 * sizeof(uint32_t)) : -1;
}

uint32_t counterAt(const Train* train, int32_t blockOffset, int32_t counter) {
    uint32_t value = 0;
    std::memcpy(&value,
                reinterpret_cast<const uint8_t*>(train) + blockOffset + counter * int32_t(sizeof value),
                sizeof value);
    return value;
}

// Costs are stored as wrapped negatives, so the unsigned sum comes out right once cast back: 500
// revenue and -200 upkeep give 300.
int32_t sumOf(const Train* train, int32_t blockOffset) {
    if (blockOffset < 0) return 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < 4; ++i)
        sum += counterAt(train, blockOffset, i);
    return int32_t(sum);
}

// The effect factor of the train's owner in the train's territory.
double effect(const Train* train, int32_t number) {
    // A negative owner is looked up as 0 rather than wrapping to a huge id.
    return double(getEffectFactor(number, uint32_t(std::max(0, int32_t(train->owner))), 0, train->territory));
}

} // namespace

double trainRunningCostRate(int32_t level) {
    static constexpr float kRates[4] = {1.15f, 1.0f, 0.85f, 0.0f};
    return double(kRates[std::clamp(level, 0, 3)]);
}

double trainUpkeepRate(int32_t level) {
    static constexpr float kRates[4] = {1.05f, 1.0f, 0.95f, 0.0f};
    return double(kRates[std::clamp(level, 0, 3)]);
}

void recordTrainStatistic(Train* train, int32_t kind, int32_t amount) {
    const int32_t counter =
        kind >= kTrainPassengerRevenue && kind <= kTrainFreightRevenue ? kTrainRevenue : kind;
    // The three revenue kinds share counter 0; other kinds are their own counter index, and
    // whatever falls outside 0 to 3 is dropped before anything changes.
    if (counter < 0 || counter > 3) return;
    train->statistics[counter] += uint32_t(amount);
    train->lifetimeStatistics[counter] += uint32_t(amount);
    LedgerLine line;
    switch (kind) {
    case kTrainUpkeep:
        line = kTrainUpkeepLine;
        break;
    case kTrainCarUpkeep:
        line = kCarUpkeepLine;
        break;
    case kTrainRunningCost:
        line = kRunningCostLine;
        break;
    case kTrainPassengerRevenue:
        line = kPassengerRevenueLine;
        break;
    case kTrainMailRevenue:
    case kTrainFreightRevenue:
        line = kFreightRevenueLine;
        break;
    // Plain kTrainRevenue ends here: it has been counted, but has no ledger line of its own.
    default:
        return;
    }
    // Takes the three costs only; the revenue kinds start at 101.
    if (kind <= kTrainRunningCost) train->runningResult += uint32_t(amount);
    if (CompanyRecord* owner = ownerOf(train)) companyBookIncome(owner, line, double(amount));
    markRecord(RecordKind::TrainFigures, uint32_t(train->id));
}

// A year without a block and a counter out of range both read as 0, just like a true zero.
int32_t Train::statisticForYear(const Train* train, uint32_t year, int32_t counter) {
    const int32_t block = blockOffset(year);
    return block >= 0 && counter >= 0 && counter < 4 ? int32_t(counterAt(train, block, counter)) : 0;
}

int32_t Train::statisticsSumForYear(const Train* train, uint32_t year) {
    return sumOf(train, blockOffset(year));
}

int32_t Train::lifetimeStatisticsSum(const Train* train) {
    return sumOf(train, int32_t(offsetof(Train, lifetimeStatistics)));
}

int32_t Train::currentStatisticsSum(const Train* train) {
    return sumOf(train, int32_t(offsetof(Train, statistics)));
}

// Shifts the oldest row first; the other order would copy the current year into all three rows.
// The oldest year is lost, while the lifetime counters stay.
void Train::clearStatistics(Train* train) {
    std::memcpy(train->pastStatistics[2], train->pastStatistics[1], sizeof train->pastStatistics[2]);
    std::memcpy(train->pastStatistics[1], train->pastStatistics[0], sizeof train->pastStatistics[1]);
    std::memcpy(train->pastStatistics[0], train->statistics, sizeof train->pastStatistics[0]);
    std::memset(train->statistics, 0, sizeof train->statistics);
}

// Also restarts the train's age, which monthlyUpkeep counts from serviceYear.
void Train::startNewYearStatistics(Train* train) {
    clearStatistics(train);
    train->yearBought = train->serviceYear = g_gameState.date.year;
    train->distancePerMinute = 0;
    train->previousStepTime = 0;
    train->restartTime = 0;
    train->revenueEstimateTime = 0;
    train->lastMoveTime = int32_t(g_gameState.minuteCounter);
    train->lastDepartureTime = g_gameState.minuteCounter;
}

void Train::monthlyUpkeep(Train* train) {
    const int32_t engine = trainEngineType(train);
    // Without an engine nothing is charged, and the distance gathered so far stays for a later
    // month.
    if (engine < 0) return;
    const EngineType& type = g_engineTypes[size_t(engine)];
    const int32_t k = std::min<int32_t>(int32_t(type.powerKind), 2);
    const int32_t age = int32_t(g_gameState.date.year) - int32_t(train->serviceYear);
    // Squared in the upkeep below: at age 10 it is 1.4, which makes the upkeep 1.96 times the
    // base.
    const double a = (age * 4 + 100) * 0.01;
    const CompanyRecord* owner = ownerOf(train);
    // Trains not run by a human player are refilled here, so the threefold upkeep for an empty
    // supply[1] does not reach them.
    if (!owner || !companyIsHumanControlled(owner)) {
        train->supply[0] = train->supply[1] = train->supply[2] = 100.0f;
        train->throttle = 85.0f;
    }
    // stepToNextSlot adds the total weight for each cell entered, so this figure is weight times
    // cells, with 200 more per counted cell.
    train->distanceThisMonth += train->cellsSinceUpkeep * 200;
    const double wear = (age + 100) * 0.01;
    const int32_t level = powerCostLevel(k);
    const int32_t running =
        saturatingToInt32(effect(train, kEffectPowerKindRunningCost + k) * effect(train, kEffectRunningCost) *
                          wear * wear * -double(train->distanceThisMonth) * trainRunningCostRate(level) *
                          (double(type.runningCostBase) * 0.005) * 0.35);
    // One twelfth of the yearly base, negative as a cost. With all factors at 1, a base of 12000
    // at age 10 books -1960.
    const int32_t upkeep =
        saturatingToInt32(effect(train, kEffectPowerKindCost + k) * effect(train, kEffectTrainUpkeep) *
                          double(type.upkeepBase) * trainUpkeepRate(level) *
                          (train->supply[1] > 1.0f ? 1.0 : 3.0) * a * a * double(-0.083333336f));
    int32_t cars = 0;
    // The bound on n ends the walk even if the chain of units loops back on itself.
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n) {
        const TrainUnit* unit = getTrainCar(u);
        if (isCarTypeRow(unit->carType) && g_carTypes[unit->carType].kind == kCarKindCar) ++cars;
    }
    const int32_t carUpkeep = saturatingToInt32(effect(train, kEffectCarUpkeep) * double(cars * -200));
    recordTrainStatistic(train, kTrainRunningCost, running);
    recordTrainStatistic(train, kTrainUpkeep, upkeep);
    recordTrainStatistic(train, kTrainCarUpkeep, carUpkeep);
    // Cleared only after the running cost has been worked out from them.
    train->distanceThisMonth = 0;
    train->cellsSinceUpkeep = 0;
}
