// Stations: founding, supply and demand from the catchment, price levels, surroundings, removal.
#pragma once
#include <cstdint>

struct Station;

// The station whose object (kind 4) is in the cell's list; null when none.
Station* stationAtCell(int32_t x, int32_t y);
// The station of the building whose object lies on the cell; null when that is no station building.
Station* stationOfCellObject(int32_t x, int32_t y);
int32_t countLiveStations();
// Live stations a train has already served.
int32_t countLiveStationsWithFlag();
// Surroundings class 0 to 12 of the 48 cells along the eight directions from the cell.
uint32_t surroundingsClass(int32_t x, int32_t y);
