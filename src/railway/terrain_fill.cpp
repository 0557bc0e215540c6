/*
 * Repaints a whole region of the map with one terrain type. Both entry points build a byte grid in
 * which 1 means in the region, one by growing from the start cell and the other by testing each
 * cell of the map. They hand it to applyFill, which either writes the preview or paints. Painting
 * with mode 3 first clears away trains, stations, track, buildings and rivers, and the view and
 * terrain edges are refreshed once at the end for the region's bounding box.
 */
#include "railway/terrain_fill.h"

#include "railway/building.h"
#include "railway/bulldozing.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/track_graphics.h"
#include "railway/train.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/terrain_heights.h"
#include "world/terrain_tiles.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Four times the average height, kept undivided so that comparisons lose nothing to rounding. The
// cell must lie on the map, since its four corners have to exist.
int32_t cornerSum(int32_t x, int32_t y) {
    return cornerAt(x, y)->height + cornerAt(x + 1, y)->height + cornerAt(x, y + 1)->height +
           cornerAt(x + 1, y + 1)->height;
}

bool passes(int32_t x, int32_t y, int32_t mode, int32_t compare, int32_t startType) {
    if (mode == 0) return cornerSum(x, y) >= compare;
    if (mode == 1 || mode == 3) return cornerSum(x, y) <= compare;
    return cellTerrainType(cellAt(x, y)) == startType;
}

void setWaterCorners(int32_t x, int32_t y, int32_t level) {
    for (int32_t k = 0; k < 4; ++k)
        setVertexHeight(x, y, k, level, 1);
}

// Deletes the trains holding a reservation on the track of the cell and its neighbours.
void deleteTrainsAround(int32_t x, int32_t y) {
    // Ids are gathered before any train is deleted, so no reservation list is walked while
    // deletions go on. A train can hold several reservations here, hence the sort and unique, and
    // each id is checked again in case an earlier deletion took it.
    std::vector<uint32_t> trains;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const MapCell* c = cellAt(x + dx, y + dy);
            if (!c || !(c->content & kCellTrack) || !isLiveRecord(g_trackPieceTable, c->trackPiece)) continue;
            for (uint32_t r = getTrackPiece(c->trackPiece)->reservations;
                 r && isLiveRecord(g_trackReservationTable, r); r = getTrackReservation(r)->next)
                trains.push_back(getTrackReservation(r)->train);
        }
    std::sort(trains.begin(), trains.end());
    trains.erase(std::unique(trains.begin(), trains.end()), trains.end());
    for (uint32_t t : trains)
        if (isLiveRecord(g_trainTable, t)) deleteTrain(t);
}

// Paints the region (cells of `region` set) and refreshes what it covered.
void paintRegion(const std::vector<uint8_t>& region, int32_t type, int32_t mode, int32_t level) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    int32_t x0 = w, y0 = h, x1 = -1, y1 = -1;
    const bool drown = mode == 3;
    auto regionCell = [&](int32_t x, int32_t y) { return region[size_t(y) * w + x] == 1; };
    if (drown) {
        ++g_bulkFillDepth;
        // Each pass covers the whole region before the next starts: trains go while their track
        // still stands, then station buildings, then track and the buildings that remain. Cells
        // that already have the target type skip the demolition and only lose their river.
        for (int32_t pass = 0; pass < 3; ++pass)
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    if (!regionCell(x, y)) continue;
                    MapCell* c = cellAt(x, y);
                    const bool other = cellTerrainType(c) != type;
                    if (pass == 0 && other) deleteTrainsAround(x, y);
                    if (pass == 1 && other) {
                        if (const Building* b = buildingAtCell(x, y); b && b->kind == 0)
                            demolishBuildingAtCell(x, y);
                    }
                    if (pass == 2) {
                        if (other) {
                            removeTrackRect(x, y, x, y, 0, nullptr);
                            if (buildingAtCell(x, y)) demolishBuildingAtCell(x, y);
                        }
                        setCellRiver(x, y, 0, 0);
                    }
                }
        --g_bulkFillDepth;
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!regionCell(x, y)) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            if (cellTerrainType(cellAt(x, y)) != type) paintTerrainRect(x, y, 1, 1, type, 0, 1, 0, 0);
            // Corners are levelled even where the cell already had the water type, so old and new
            // water end up at one height.
            if (type == kWaterTerrainKind) setWaterCorners(x, y, level);
        }
    if (drown) {
        trackChanged(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        rebuildStationGroups();
        validateAllTrainRoutes();
    }
    if (x1 < 0) return;
    fixTerrainEdgesRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    // This call takes a size rather than a last cell: a single cell at x 10 gives start 8 and
    // width 5, covering 8 to 12.
    groundChanged(x0 - 2, y0 - 2, x1 - x0 + 5, y1 - y0 + 5);
    markCells(x0 - 3, y0 - 3, x1 + 3, y1 + 3);
    markWholeMap();
    markOverviewMaps();
}

// A preview marks the region with 7 and changes nothing; otherwise the region is painted.
void applyFill(const std::vector<uint8_t>& region, int32_t type, int32_t mode, int32_t level, bool preview,
               uint8_t* previewOut) {
    if (!preview) return paintRegion(region, type, mode, level);
    if (previewOut)
        for (size_t i = 0; i < region.size(); ++i)
            if (region[i] == 1) previewOut[i] = 7;
}

} // namespace

void floodFillTerrain(int32_t x, int32_t y, int32_t terrainType, int32_t mode, bool preview, int32_t level,
                      uint8_t* previewOut) {
    const MapCell* start = cellAt(x, y);
    if (!start || terrainType < 0 || terrainType > kWaterTerrainKind) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    // The water height is the average cut to a whole number, so a sum of 22 gives 5. A level
    // passed in replaces both values: 6 compares against a sum of 24 and sets water at 6.
    int32_t compare = cornerSum(x, y), water = compare / 4;
    if (level != kStartCellLevel) compare = level * 4, water = level;
    const int32_t startType = cellTerrainType(start);
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    std::vector<std::pair<int16_t, int16_t>> stack;
    stack.reserve(size_t(w) * h);
    // In this grid 1 is in the region, 2 is tested and refused, 0 is not reached. The start cell
    // goes in untested, even when a given level would refuse it. Marking a cell as it is pushed
    // keeps it from being pushed twice, so the reserved size is enough.
    seen[size_t(y) * w + x] = 1;
    stack.emplace_back(int16_t(x), int16_t(y));
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        constexpr int32_t kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t nx = cx + kDx[k], ny = cy + kDy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny) * w + nx]) continue;
            if (passes(nx, ny, mode, compare, startType)) {
                seen[size_t(ny) * w + nx] = 1;
                stack.emplace_back(int16_t(nx), int16_t(ny));
            } else {
                seen[size_t(ny) * w + nx] = 2;
            }
        }
    }
    applyFill(seen, terrainType, mode, water, preview, previewOut);
}

void fillMatchingCells(int32_t x, int32_t y, int32_t terrainType, int32_t mode, bool preview,
                       uint8_t* previewOut) {
    const MapCell* start = cellAt(x, y);
    if (!start || terrainType < 0 || terrainType > kWaterTerrainKind) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    const int32_t compare = cornerSum(x, y), water = compare / 4, startType = cellTerrainType(start);
    // Mode 3 becomes 2 here, so this fill selects by terrain type and does not take the drowning
    // path in paintRegion.
    const int32_t test = (mode == 0 || mode == 1) ? mode : 2;
    std::vector<uint8_t> region(size_t(w) * h, 0);
    for (int32_t cy = 0; cy < h; ++cy)
        for (int32_t cx = 0; cx < w; ++cx)
            if (passes(cx, cy, test, compare, startType)) region[size_t(cy) * w + cx] = 1;
    applyFill(region, terrainType, test, water, preview, previewOut);
}
