// The cargo kinds as the running program has them: the fixed rows with their start-up columns.
#pragma once
#include <cstdint>

#include "core/tables/fixed_tables.h"

extern CargoType g_cargoTypes[kCargoTypeRows];

// Filled at start-up: the fixed rows with every base price times 1.4, cut to a whole number. Runs
// from the fixed rows, so a second call leaves the same values.
void prepareCargoTypes();

inline bool isCargoTypeRow(int32_t cargo) { return cargo >= 0 && cargo < kCargoTypeRows; }
