// The fixed cast of 40 managers a company can employ.
#pragma once
#include "core/records/economy.h"

constexpr int kManagerRows = 40;
extern const ManagerRecord kManagers[kManagerRows];

// The row of a manager index, null for -1 (none hired yet) or any index outside the table.
const ManagerRecord* managerRecord(int32_t index);
