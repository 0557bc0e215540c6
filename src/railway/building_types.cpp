#include "railway/building_types.h"

#include "core/map_grid.h"
#include "core/records/railway.h"

namespace {
// A cell of the map for a position that may lie anywhere in 64 bits; null off the map.
MapCell* mapCell(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return nullptr;
    return cellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

bool insideMap(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < g_mapWidth && y < g_mapHeight;
}

constexpr uint8_t kTileRiver = 0x01, kTilePlatformMark = 0x08;
constexpr uint8_t kContentTrackCell = 0x20;
constexpr uint8_t kSubtypePrepared = 0x20;
} // namespace

int32_t buildingTypeAnchorX(int32_t row, int32_t originX) {
    return isBuildingTypeRow(row) ? originX + kBuildingTypes[row].width / 2 : originX;
}
int32_t buildingTypeAnchorY(int32_t row, int32_t originY) {
    return isBuildingTypeRow(row) ? originY + kBuildingTypes[row].depth / 2 : originY;
}
int32_t buildingTypeOriginX(int32_t row, int32_t anchorX) {
    return isBuildingTypeRow(row) ? anchorX - kBuildingTypes[row].width / 2 : anchorX;
}
int32_t buildingTypeOriginY(int32_t row, int32_t anchorY) {
    return isBuildingTypeRow(row) ? anchorY - kBuildingTypes[row].depth / 2 : anchorY;
}

bool footprintInsideMap(int32_t x, int32_t y, int32_t row) {
    if (!isBuildingTypeRow(row)) return false;
    const BuildingType& type = kBuildingTypes[row];
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if ((type.mask(i, j) & kFootInsideMap) && !insideMap(int64_t(x) - i, int64_t(y) - j))
                return false;
    return true;
}

bool buildingTypeFlaggedCell(int32_t row, int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
    if (!isBuildingTypeRow(row)) return false;
    const BuildingType& type = kBuildingTypes[row];
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if (type.mask(i, j) & kFootEntrance) {
                *cx = x + i;
                *cy = y + j;
                return true;
            }
    return false;
}

bool buildingEntranceCell(int32_t orientation, int32_t size, int32_t x, int32_t y, int32_t* ex, int32_t* ey) {
    if (orientation < 0 || orientation > 7 || size < 0 || size > 2) return false;
    const BuildingType& type = kBuildingTypes[stationTypeRow(size, orientation)];
    for (int32_t i = 0; i < 10; ++i)
        for (int32_t j = 0; j < 10; ++j)
            if (type.mask(i, j) & kFootEntrance) {
                *ex = x + type.width / 2 - i;
                *ey = y + type.depth / 2 - j;
                return true;
            }
    return false;
}

int32_t canPlaceBuilding(int32_t x, int32_t y, int32_t row, uint32_t /*companyId*/, bool allowMarkedCells,
                         const Building* replaced, bool checkStationTrack, int32_t* /*trackIsNew*/,
                         int32_t* /*trackNeeded*/, bool requirePreparedGround) {
    if (!isBuildingTypeRow(row)) return 0;
    const BuildingType& type = kBuildingTypes[row];
    const int64_t ax = int64_t(x) + type.width / 2, ay = int64_t(y) + type.depth / 2;
    const bool station = type.kind == 0;
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i) {
            const uint16_t mask = type.mask(i, j);
            if (!(mask & kFootOccupied)) continue;
            const MapCell* cell = mapCell(ax - i, ay - j);
            if (!cell) return 0;
            const bool prepared = cell->subtype & kSubtypePrepared;
            if ((mask & kFootPrepared) && requirePreparedGround && !prepared) return 0;
            if (const CellObject* link = findCellObject(cell, kCellObjectBuilding))
                if (!replaced || link->id != replaced->id) return 0;
            if (!allowMarkedCells && (cell->tile & kTilePlatformMark)) return 0;
            if (cell->tile & kTileRiver) return 0;
            if (prepared && (mask & kFootLand)) return 0;
            const uint16_t ground = cellTerrainType(cell) == kWaterTerrainKind
                                        ? (kFootWater | kFootWaterEdge)
                                        : (kFootLand | kFootField | kFootFieldEdge | kFootPrepared);
            if (!(mask & ground)) return 0;
            if (station ? (cell->content & kContentTrackCell) != 0 : MapCell::isBlocked(cell)) return 0;
        }
    if (!station || !checkStationTrack) return 1;
    return 0;
}
