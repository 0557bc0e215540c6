// The cargo kinds as the running program has them: the fixed rows with their start-up columns.
#pragma once
#include <cstdint>

#include "world/tables/fixed_tables.h"

extern CargoType g_cargoTypes[kCargoTypeRows];

// Filled at start-up: the fixed rows with every base price times 1.4, cut to a whole number. Runs
// from the fixed rows, so a second call leaves the same values.
void prepareCargoTypes();

inline bool isCargoTypeRow(int32_t cargo) {
    return cargo >= 0 && cargo < kCargoTypeRows;
}

// The text number of a cargo kind's name: 812 on for kinds 0 to 31, 3250 on for the rest.
inline int32_t cargoNameText(int32_t cargo) {
    return cargo < 32 ? 812 + cargo : 3250 + (cargo - 32);
}
// The short form of a cargo kind's name, for labels on the map far out.
inline int32_t cargoShortNameText(int32_t cargo) {
    return 3500 + cargo;
}
