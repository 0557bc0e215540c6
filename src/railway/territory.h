// Territories: up to 32 named regions of the map (each cell's territory byte names one), their access
// flags mirrored into every company's rights, parents passing flags one level down to their children.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// The territory with that id when it is in the table, else null (ids above 31 name no territory).
Territory* territoryById(uint32_t id);
// Number of territories in use and top level; the n-th of them (1-based), 0 past the end.
int32_t countEnabledTerritories();
uint32_t nthEnabledTerritory(int32_t n);
// The n-th territory in use (1-based), 0 past the end.
uint32_t nthTerritory(int32_t n);
uint32_t nthChildTerritory(int32_t n, uint32_t t);
// The territory's cell with the smallest sum of its four corner heights (the first in row order on a
// tie) and that sum; false when no cell names the territory.
bool lowestTerritoryCell(uint32_t t, int32_t* outX, int32_t* outY, int32_t* outSum);
// The world's number of non-water cells, as the last cell count found it.
uint32_t worldLandCellCount();
