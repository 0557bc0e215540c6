// The map grid of cells and corners, the cells' object lists and track pieces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/map.h"
#include "world/terrain_tables.h"

struct RecordTable;

extern int32_t g_mapWidth;
extern int32_t g_mapHeight;
extern MapCell* g_mapCells;     // width x height, row by row
extern MapCorner* g_mapCorners; // (width + 1) x (height + 1)

// Null outside the map, so a position from a file or a peer never reads beyond the grid.
inline MapCell* cellAt(int32_t x, int32_t y) {
    if (!g_mapCells || x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return nullptr;
    return g_mapCells + (static_cast<int64_t>(y) * g_mapWidth + x);
}
MapCorner* cornerAt(int32_t x, int32_t y);
inline MapCell* cellAtChecked(int32_t x, int32_t y) {
    return cellAt(x, y);
}

// The terrain type of a cell (18 is water), by the map view's tile numbering.
constexpr int32_t kWaterTerrainKind = 18;
inline int32_t cellTerrainType(const MapCell* cell) {
    return cellTerrainType(cell->tile);
}

void refreshBuildingFlag(MapCell* cell);
// The decoration bits of the cells in the box (clipped to the map), from their terrain, contents, track
// and buildings; a cell's decoration kind whose subtype is gone is cleared. Shared state, unlike the
// draw lists the view builds from it.
void updateCellDecorationFlags(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A cell's saved bytes: the record's first ten, its run-time ones after them.
constexpr size_t kSavedCellBytes = offsetof(MapCell, drawList);
// A load writes its grid row by row: row y from its cells' saved bytes, the run-time bytes 0 and the flags
// outside keptFlags cleared; with decorateWith (the cell objects to look in) the row's own decoration bits
// set in the same pass, as updateCellDecorationFlags sets them, and each cell's flags byte copied to
// flagsOut[x].
void fillRowFromSavedCells(int32_t y, const uint8_t* from, uint8_t keptFlags, const RecordTable* decorateWith,
                           uint8_t* flagsOut);
// The decoration edges of row y's cells x0..x1, from the flags of the row and of the rows above and below,
// each given from x0 - 1 to kDecorationFlagsBlock bytes past x1 (a cell off the map as kCellNoDecoration):
// a decorated cell's edge bit is written where it is wrong. The map's first two rows and its last, all
// edges, read no other row (above and below may be null there).
constexpr size_t kDecorationFlagsBlock = 16;
void setRowDecorationEdges(int32_t y, int32_t x0, int32_t x1, const uint8_t* above, const uint8_t* here,
                           const uint8_t* below);
// The flags of the last three rows read, laid out as setRowDecorationEdges reads them for cells x0..x1
// (width x1 - x0 + 1): rows(y) points at x0's byte, null for a row off the map; every byte left unset
// reads as a cell without decoration.
class DecorationFlagRows {
  public:
    explicit DecorationFlagRows(int32_t width)
        : stride_(size_t(width) + 2 + kDecorationFlagsBlock), bytes_(3 * stride_, kCellNoDecoration) {}
    uint8_t* operator()(int32_t y) {
        return y >= 0 && y < g_mapHeight ? bytes_.data() + size_t(y % 3) * stride_ + 1 : nullptr;
    }

  private:
    size_t stride_;
    std::vector<uint8_t> bytes_;
};
// Clamps the rectangle to the map; false when nothing of it lies on the map (also for an inverted one).
bool clipRectToMap(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
bool hasCellObject(const MapCell* cell, uint8_t kind, uint32_t id);
CellObject* findCellObject(const MapCell* cell, uint8_t kind);
uint32_t insertCellObject(MapCell* cell, uint8_t kind, uint32_t id);
void removeCellObject(MapCell* cell, uint8_t kind, uint32_t id);
void removeCellObjectById(MapCell* cell, uint32_t linkId);
void removeCellObjectEverywhere(uint8_t kind, uint32_t id);
void removeCellObjectsOfKind(MapCell* cell, uint8_t kind);
