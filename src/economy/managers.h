// The fixed cast of 40 managers a company can employ, the yearly choice of candidates and hiring.
// The operations are Company members (world/records/economy.h).
#pragma once
#include "economy/economy_records.h"
#include "world/records/economy.h"

constexpr int kManagerRows = 40;
extern const ManagerRecord kManagers[kManagerRows];

// The row of a manager index, null for -1 (none hired yet) or any index outside the table.
const ManagerRecord* managerRecord(int32_t index);

// The effect whose factor scales salaries and the signing cost.
// The ledger line that pays salaries and signing costs.
// How long the pick searches before it gives up, and where its tests relax.
constexpr int32_t kManagerPickTries = 4000;
constexpr int32_t kBandOffTries = 1000;
constexpr int32_t kAvailabilityOffTries = 500;
constexpr int32_t kRandomWalkTries = 60;

// The salary a company of its size would pay: three years of revenue weighted 3, 2, 1, scaled by a
// random 25..180 %; a young or idle company gets a random 1000..12000. Draws from the game stream.
double expectedManagerSalary(const Company* company);
// Whether any company employs the manager.
bool managerEmployed(int32_t manager);
