// The world's engine and car types: the fixed rows with the columns a world start fills.
#pragma once
#include <array>
#include <cstdint>

#include "world/tables/fixed_tables.h"

// As this world has them: the start links engines to their car rows, and a loaded world may move
// the first engine's introduction year.
extern std::array<CarType, kCarTypeRows> g_carTypes;
extern std::array<EngineType, kEngineTypes> g_engineTypes;

// The start-of-world walk: back to the fixed rows, then each engine and tender row tells its engine
// type where it is and takes the type's years; each type's weight is its engine's plus its tender's.
void linkEngineAndCarTypes();

// The first car-type row carrying that cargo code in the current year; 0 when none.
int32_t findEngineModel(int32_t cargo);

// Row checks for indexes from files and peers.
inline bool isEngineTypeRow(int32_t row) {
    return row >= 0 && row < kEngineTypes;
}
inline bool isCarTypeRow(int32_t row) {
    return row >= 0 && row < kCarTypeRows;
}

// The text number of an engine type's name.
int32_t engineNameText(int32_t engineType);
