// Station improvements bought: a larger station's building and catchment, the price booked to the owner.
#pragma once
#include <cstdint>

// Adds the improvement bits to the station; bits 1 and 2 (medium, large) rebuild its building and its
// catchment. The owner pays the new improvements' price less what the old size cost.
void applyStationImprovements(uint32_t stationId, uint32_t bits);
