// Cargo loads: at their building, waiting at a station, or in a train unit.
#pragma once
#include <cstdint>

// A new load of the cargo at the head of its building's list, counted at the building's stations;
// 0 when the load table is full (nothing made and nothing counted).
uint32_t addCargoLoadAtBuilding(uint32_t buildingId, int32_t cargo);

struct CargoLoad;
// The load of that id when it is live; null otherwise (lists are walked with it).
CargoLoad* liveCargoLoad(uint32_t id);
