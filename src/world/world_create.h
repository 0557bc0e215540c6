// Creating and tearing down a world and the new-game options (a scenario starts in sim/scenario_start.h).
#pragma once
#include <cstdint>

#include "world/tables/fixed_tables.h"

// Map sides beyond this are refused: the grid would not fit the u16 ids and view tables built on it.
constexpr uint32_t kMaxMapSide = 4096;

void createNewWorld(uint32_t width, uint32_t height);
// A new world whose every cell and corner byte a load writes: `fillGrid(context)` writes them as soon as
// the grid exists (before anything can read it), so the grid is neither zeroed nor laid with ground the
// file replaces.
void createWorldToLoad(uint32_t width, uint32_t height, void (*fillGrid)(const void*), const void* context);
void destroyWorldTables();
void resetGameOptions(uint32_t first, uint8_t campaignByte);
void applyScenarioTuning();
// The accepted-cargo lists of a building kind's production entries for the current year.
void updateRegionAvailability(int32_t region);
// The cargo-in-use flags, from the production slots of the enabled kinds (era 0) or the era's set.
void rebuildAvailableCargoKinds();
void refreshAfterWorldChange();

// How often the map view's rotation buffers were rebuilt for a new map size.

// The map size the view's rotation caches were last made for is forgotten: the next world is a new size.
void resetWorldCreateState();
