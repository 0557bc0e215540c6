/*
 * Answers whether a building type fits at a place, and converts between its origin, anchor and
 * entrance cells. The checks walk the type's 10 by 10 mask, subtracting each offset from the
 * anchor, and compare the mask bits with the cell found there. Stations can go on to a second
 * check of the track through their entrance, covering rights, existing track and the steps still
 * to be laid. Nothing here changes the map; results come back as return values and through output
 * pointers.
 */
#include "railway/building_types.h"

#include <iterator>

#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "world/map_grid.h"
#include "world/records/railway.h"
#include "world/world_tables.h"

namespace {
// A cell of the map for a position that may lie anywhere in 64 bits; null off the map.
MapCell* mapCell(int64_t x, int64_t y) {
    // The bounds are tested in 64 bits before narrowing, so a far-off position cannot wrap round
    // to a cell on the map.
    if (x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return nullptr;
    return cellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

bool insideMap(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < g_mapWidth && y < g_mapHeight;
}

constexpr uint8_t kContentTrackCell = 0x20;
constexpr uint8_t kSubtypePrepared = 0x20;
constexpr uint8_t kTrackRight = 0x02; // CompanyTerritoryBlock access
constexpr int8_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Masking with 7 lets callers pass sums and differences of directions: -3 becomes 5 and 9 becomes
// 1.
uint8_t bit(int32_t d) {
    return uint8_t(1u << (d & 7));
}

uint8_t trackMask(const MapCell* cell) {
    const TrackPiece* piece = cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    return piece ? piece->directions : 0;
}

// The entrance of a station row and the track through it (its two neighbours along the platform):
// existing track there must be the entrance's own line, and new track must be layable.
int32_t checkEntranceTrack(int32_t x, int32_t y, const BuildingType& type, uint32_t companyId,
                           const Building* replaced, int32_t* trackIsNew, int32_t* trackNeeded) {
    int32_t ex = 0, ey = 0;
    if (!buildingEntranceCell(type.orientation, type.stationSize, x, y, &ex, &ey)) return 0;
    const int32_t d1 = (type.orientation + 2) & 7, d2 = (type.orientation + 6) & 7;
    const int32_t axs = ex + kStepX[d1], ays = ey + kStepY[d1];
    const int32_t bxs = ex + kStepX[d2], bys = ey + kStepY[d2];
    const MapCell* entrance = mapCell(ex, ey);
    const MapCell* a = mapCell(axs, ays);
    const MapCell* b = mapCell(bxs, bys);
    // All three cells must be on the map, so a station cannot have its entrance track cut off by
    // the edge.
    if (!entrance || !a || !b) return 0;
    if (companyId) {
        const CompanyRecord* company = getCompanyRecord(companyId);
        // As for the track itself: a company holding the track right everywhere (always so on a map
        // without territories, whose cells all name territory 1) may lay the entrance's track anywhere.
        if (!company || (!company->trackRightsEverywhere &&
                         (entrance->territory >= std::size(company->territories) ||
                          !(company->territories[entrance->territory].access & kTrackRight))))
            return 0;
    }
    const uint8_t t0 = trackMask(entrance), tA = trackMask(a), tB = trackMask(b);
    // Existing track on the entrance may only run along the platform; a branch in another
    // direction refuses the place.
    if (t0 & ~(bit(d1) | bit(d2))) return 0;
    // A station already at this cell is accepted only if it belongs to the building being
    // replaced.
    if (const CellObject* link = findCellObject(entrance, kCellObjectStation))
        if (!replaced || replaced->station != link->id) return 0;
    int32_t isNew = 0, needed = 0;
    // Complete means that the entrance points to both neighbours and both point back, the same
    // bits that building.cpp lays. Then neither the step checks nor new track are needed.
    const bool complete = (t0 & bit(d1)) && (t0 & bit(d2)) && (tA & bit(d2)) && (tB & bit(d1));
    if (!complete) {
        if (!isTrackStepAllowedForCompany(companyId, ex, ey, d1, d1, false, false, 0, 0) ||
            !isTrackStepAllowedForCompany(companyId, ex, ey, d2, d2, false, false, 0, 0) ||
            !isTrackStepAllowedForCompany(companyId, axs, ays, d2, d2, false, false, 0, 0))
            return 0;
        // Refused only if the company can use none of the three cells; one usable cell is enough.
        if (!canCompanyUseCell(companyId, ex, ey) && !canCompanyUseCell(companyId, axs, ays) &&
            !canCompanyUseCell(companyId, bxs, bys))
            return 0;
        needed = 1;
        // Covers the neighbour's bit back to the entrance and the three directions leading onward.
        // For orientation 0, d1 is 2 and d2 is 6, so aBlock holds directions 6, 1, 3 and 2. Track
        // in one of these would connect with the new piece, so isNew stays 0.
        const uint8_t aBlock = uint8_t(bit(d2) | bit(d2 + 3) | bit(d2 - 3) | bit(d2 - 4));
        const uint8_t bBlock = uint8_t(bit(d1) | bit(d1 + 3) | bit(d1 - 3) | bit(d1 - 4));
        isNew = !(t0 & (bit(d1) | bit(d2))) && !(tA & aBlock) && !(tB & bBlock);
    }
    // Both outputs are optional and are written only on success, so callers should set them
    // beforehand.
    if (trackIsNew) *trackIsNew = isNew;
    if (trackNeeded) *trackNeeded = needed;
    return 1;
}
} // namespace

// The anchor lies half the size, rounded down, from the origin: width 5 and origin 10 give 12. An
// unknown row returns the position unchanged.
int32_t buildingTypeAnchorX(int32_t row, int32_t originX) {
    return isBuildingTypeRow(row) ? originX + kBuildingTypes[row].width / 2 : originX;
}
int32_t buildingTypeAnchorY(int32_t row, int32_t originY) {
    return isBuildingTypeRow(row) ? originY + kBuildingTypes[row].depth / 2 : originY;
}
// Exact inverse of buildingTypeAnchorX, as both round the same half width: 12 - 2 is 10 again.
int32_t buildingTypeOriginX(int32_t row, int32_t anchorX) {
    return isBuildingTypeRow(row) ? anchorX - kBuildingTypes[row].width / 2 : anchorX;
}
int32_t buildingTypeOriginY(int32_t row, int32_t anchorY) {
    return isBuildingTypeRow(row) ? anchorY - kBuildingTypes[row].depth / 2 : anchorY;
}

// Here x and y are the anchor, not the origin, as the offsets are subtracted directly. Widening to
// 64 bits keeps the subtraction from overflowing.
bool footprintInsideMap(int32_t x, int32_t y, int32_t row) {
    if (!isBuildingTypeRow(row)) return false;
    const BuildingType& type = kBuildingTypes[row];
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if ((type.mask(i, j) & kFootInsideMap) && !insideMap(int64_t(x) - i, int64_t(y) - j))
                return false;
    return true;
}

// Adds the mask offsets to x and y, whereas buildingEntranceCell subtracts them from the anchor.
// The outputs stay untouched when the result is false.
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

// Takes the origin and goes through the anchor: origin 10, width 5 and offset 1 give 10 + 2 - 1 =
// 11. This scan runs along j first and the others along i first, so they agree on the cell when a
// row flags just one.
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

// x and y are the origin. Each occupied mask cell must pass every test in turn, and the first
// failure refuses the place. The ids in replaced let an upgrade stand on the cells of the building
// it takes over from.
int32_t canPlaceBuilding(int32_t x, int32_t y, int32_t row, uint32_t companyId, bool allowMarkedCells,
                         const Building* replaced, bool checkStationTrack, int32_t* trackIsNew,
                         int32_t* trackNeeded, bool requirePreparedGround) {
    if (!isBuildingTypeRow(row)) return 0;
    const BuildingType& type = kBuildingTypes[row];
    // Widened before adding, so that extreme positions given by a caller do not overflow.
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
            const CellObject* link = findCellObject(cell, kCellObjectBuilding);
            if (link && (!replaced || link->id != replaced->id)) return 0;
            // A building replaced by a larger one frees its own cells, its entrance track among them.
            const bool replacedCell = link && replaced;
            if (!allowMarkedCells && (cell->tile & kTilePlatformMark)) return 0;
            if (cell->tile & kTileRiver) return 0;
            // Prepared ground is refused for mask cells that carry the land bit, even when
            // requirePreparedGround is off.
            if (prepared && (mask & kFootLand)) return 0;
            // The mask lists the grounds a cell accepts, and one shared bit is enough. A cell with
            // only water bits fails on land, and one with only land bits fails on water.
            const uint16_t ground = cellTerrainType(cell) == kWaterTerrainKind
                                        ? (kFootWater | kFootWaterEdge)
                                        : (kFootLand | kFootField | kFootFieldEdge | kFootPrepared);
            if (!(mask & ground)) return 0;
            // Stations are stopped only by track on the cell, other buildings by whatever
            // isBlocked reports. Cells of the replaced building skip both tests.
            if (!replacedCell &&
                (station ? (cell->content & kContentTrackCell) != 0 : MapCell::isBlocked(cell)))
                return 0;
        }
    if (!station || !checkStationTrack) return 1;
    return checkEntranceTrack(x, y, type, companyId, replaced, trackIsNew, trackNeeded);
}

int32_t canPlaceBuildingByCommand(int32_t x, int32_t y, int32_t row, uint32_t companyId, int32_t* trackIsNew,
                                  int32_t* trackNeeded) {
    // Marked cells are allowed, nothing is replaced, the entrance track is checked and prepared
    // ground is not demanded.
    return canPlaceBuilding(x, y, row, companyId, true, nullptr, true, trackIsNew, trackNeeded, false);
}

// Here x and y are the entrance cell and d is the direction of the track through it. The track is
// tested before the footprint.
int32_t canPlaceStationAt(int32_t x, int32_t y, int32_t size, uint32_t companyId, int32_t orientation,
                          int32_t d) {
    if (size < 0 || size > 2 || orientation < 0 || orientation > 7 || d < 0 || d > 7) return 0;
    const int32_t back = (d + 4) & 7;
    if (!isTrackStepAllowedForCompany(companyId, x, y, d, d, false, false, 0, 0) ||
        !isTrackStepAllowedForCompany(companyId, x, y, back, back, false, false, 0, 0))
        return 0;
    const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
    bool onward = false;
    // The line must be able to continue from the next cell, either straight on or turning by one
    // direction step. For d = 0 these are directions 0, 1 and 7.
    for (const int32_t out : {d, (d + 1) & 7, (d + 7) & 7})
        onward = onward || isTrackStepAllowedForCompany(companyId, nx, ny, out, back, false, false, 0, 0);
    if (!onward) return 0;
    const int32_t row = stationTypeRow(size, orientation);
    const BuildingType& type = kBuildingTypes[row];
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if (type.mask(i, j) & kFootEntrance)
                return canPlaceBuilding(x + i - type.width / 2, y + j - type.depth / 2, row, companyId, true,
                                        nullptr, true, nullptr, nullptr, false);
    return 0;
}
