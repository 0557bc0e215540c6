// Placed buildings: creation (with the station of a station building and its entrance track), the
// ground they cover and give back, lookup by cell and removal. Preview ("ghost") buildings of the map
// tools live in a local layer outside every shared table: they are never saved, hashed or seen by
// another machine, take no shared id, and change no shared height or track.
#pragma once
#include <cstdint>
#include <vector>

struct Building;

// A new building; its id (0 when the table is full). Art style -1 takes the nearest city's; owner -1
// and city 0 mean none and the city found for the place. A preview value of 1 to 3 makes a ghost
// instead and returns its id in the ghost layer (see createGhostBuilding).
uint32_t createBuilding(int32_t originX, int32_t originY, int32_t row, int32_t preview, int32_t owner,
                        int32_t city, int32_t artStyle);
Building* buildingAtCell(int32_t x, int32_t y);
// In the map editor the building is deleted, elsewhere demolished keeping its station record.
void demolishBuildingAtCell(int32_t x, int32_t y);

struct RecordTable;
// Checks the railway records of a world read from a file or a peer before it replaces the world: rows,
// cargo and territory numbers in range, stations and their buildings naming each other, and every
// link, load and ground list made of live records, bounded and free of cycles. Null when they are
// sound, else the reason.
const char* checkSavedRailwayRecords(const RecordTable& stations, const RecordTable& buildings,
                                     const RecordTable& links, const RecordTable& loads,
                                     const RecordTable& groundCells);

// The ghost layer.
uint32_t createGhostBuilding(int32_t originX, int32_t originY, int32_t row, int32_t preview, int32_t owner,
                             int32_t artStyle);
const Building* ghostBuilding(uint32_t ghostId);
// The ghost covering the cell; 0 when none.
uint32_t ghostBuildingAtCell(int32_t x, int32_t y);
// The height a ghost shows at a corner (index into the corner grid); false when no ghost changes it.
bool ghostCornerHeight(int32_t cornerIndex, int16_t* height);
// The preview track bits a ghost shows on a cell; 0 when none.
uint8_t ghostTrackBits(int32_t x, int32_t y);
// Ghosts hold their row's images like placed buildings.
void deleteGhostBuilding(uint32_t ghostId);
void clearGhostBuildings();
int32_t ghostBuildingCount();
std::vector<uint32_t> ghostBuildingIds();
