// Building types: footprint geometry and the placement test every placement path uses.
#pragma once
#include <cstdint>

#include "world/tables/fixed_tables.h"

struct Building;

inline bool isBuildingTypeRow(int32_t row) {
    return row >= 0 && row < kBuildingTypeRows;
}
inline bool isBuildingKind(int32_t kind) {
    return kind >= 0 && kind < kRegionRows;
}

// The row of a station of size 0 to 2 and orientation 0 to 7.
inline int32_t stationTypeRow(int32_t size, int32_t orientation) {
    return size * 8 + orientation;
}

// The text number of a building kind's name.
inline int32_t buildingKindNameText(int32_t kind) {
    return 5200 + kind;
}

// The art styles of station buildings, by number; a station's image set names carry the letter.
constexpr char kArtStyleLetters[7] = "VCMTBK";

// Origin (the footprint's corner) and anchor (footprint cell (0, 0)) differ by half the size.
int32_t buildingTypeAnchorX(int32_t row, int32_t originX);
int32_t buildingTypeAnchorY(int32_t row, int32_t originY);
int32_t buildingTypeOriginX(int32_t row, int32_t anchorX);
int32_t buildingTypeOriginY(int32_t row, int32_t anchorY);

// True when every cell of the row's footprint with any of 0x43 lies inside the map, (x, y) the
// anchor. A row out of range is never inside.
bool footprintInsideMap(int32_t x, int32_t y, int32_t row);

// The first footprint cell with the entrance bit (rows outer, columns inner) as (x + i, y + j);
// false, and nothing written, when the row has none.
bool buildingTypeFlaggedCell(int32_t row, int32_t x, int32_t y, int32_t* cx, int32_t* cy);

// The map cell of a station's entrance when its row's origin is (x, y) (columns outer, rows inner).
bool buildingEntranceCell(int32_t orientation, int32_t size, int32_t x, int32_t y, int32_t* ex, int32_t* ey);

// 1 when the row fits with its origin at (x, y): every occupied footprint cell inside the map, on
// the right ground, free of other buildings, river and blocking contents; with checkStationTrack on a
// station row, also the track through its entrance: any track there runs along the platform and the
// rest can be laid by the company. trackNeeded: track must be laid; trackIsNew: none of it joins
// existing track.
int32_t canPlaceBuilding(int32_t x, int32_t y, int32_t row, uint32_t companyId, bool allowMarkedCells,
                         const Building* replaced, bool checkStationTrack, int32_t* trackIsNew,
                         int32_t* trackNeeded, bool requirePreparedGround);

// The test of a building placed by the place-building command, and of the map tool's press that sends
// it: platform-marked cells may be built on, and a station's track must fit. The tool asks exactly what
// the command will ask, so a press the tool accepts builds and every refusal is the tool's own.
int32_t canPlaceBuildingByCommand(int32_t x, int32_t y, int32_t row, uint32_t companyId,
                                  int32_t* trackIsNew = nullptr, int32_t* trackNeeded = nullptr);

// Whether a station of the size and orientation can stand with its entrance on (x, y), where a line
// arrives in direction d: the line must be able to pass the cell both ways and go on beyond it.
int32_t canPlaceStationAt(int32_t x, int32_t y, int32_t size, uint32_t companyId, int32_t orientation,
                          int32_t d);
