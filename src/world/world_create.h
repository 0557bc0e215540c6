// The new-game options and what a world's scenario settings decide (a world is made and torn down in
// sim/new_world.h, and a scenario starts in sim/scenario_start.h).
#pragma once
#include <cstdint>

#include "world/tables/fixed_tables.h"

// Map sides beyond this are refused: the grid would not fit the u16 ids and view tables built on it.
constexpr uint32_t kMaxMapSide = 4096;

void resetGameOptions(uint32_t first, uint8_t campaignByte);
void applyScenarioTuning();
// The accepted-cargo lists of a building kind's production entries for the current year.
void updateRegionAvailability(int32_t region);
// The cargo-in-use flags, from the production slots of the enabled kinds (era 0) or the era's set.
void rebuildAvailableCargoKinds();
void refreshAfterWorldChange();
