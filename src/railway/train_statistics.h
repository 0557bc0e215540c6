// A train's money counters (current year, the three before it, lifetime) and the ledger lines every
// amount is booked to at once; the monthly upkeep and the yearly shift.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// Counters: 0 revenue, 1 upkeep, 2 car upkeep, 3 running cost (costs negative).
enum : int32_t {
    kTrainRevenue = 0,
    kTrainUpkeep = 1,
    kTrainCarUpkeep = 2,
    kTrainRunningCost = 3,
    kTrainPassengerRevenue = 101,
    kTrainMailRevenue = 102,
    kTrainFreightRevenue = 103,
};
// The year that addresses the lifetime counters.
constexpr uint32_t kLifetimeYear = 9001;

// Adds the amount to the current and lifetime counters and books it to the owner's ledger: kinds 1, 2,
// 3 to lines 6, 7, 8 (and the running result), 101 to line 0, 102 and 103 to line 1.
void recordTrainStatistic(Train* train, int32_t kind, int32_t amount);

// The running-cost and upkeep rates by the scenario's cost level of a power kind (0 to 3).
double trainRunningCostRate(int32_t level);
double trainUpkeepRate(int32_t level);
