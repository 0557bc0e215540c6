// Station improvements bought: a larger station's building and catchment, the price booked to the owner.
#pragma once
#include <cstdint>

struct Station;

// Whether the larger building of a size purchase (bits 1 and 2) has room for the company: its cells
// inside the map, on its ground and free of other buildings and track, the old building's own cells
// counting as free. True when the bits buy no size.
bool stationUpgradeFits(const Station* station, uint32_t bits, uint32_t company);

// Adds the improvement bits to the station; bits 1 and 2 (medium, large) rebuild its building in place
// (its cells and the view round it marked) and its catchment. A size the building has no room for
// refuses the whole purchase. The owner pays the new improvements' price less what the old size cost.
void applyStationImprovements(uint32_t stationId, uint32_t bits);
