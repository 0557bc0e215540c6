/*
 * Edits what lies on the map's cells: vegetation and other content, fences, rivers, and road and
 * platform marks. The facts are packed into bits of each cell's content, subtype and tile, so the
 * small helpers change one group and keep the rest. seedVegetationRect fills an area by terrain
 * type and borrows paintCellContent, the brush, for fences. setCellRiver flips a river cell,
 * aligns its neighbours and, when redrawing, has orientRiverNetwork turn the connected cells to
 * agree. Most edits of content, rivers and roads finish by refreshing decoration flags or marking
 * cells for the views.
 */
#include "world/cell_contents.h"

#include "engine/random.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The content kind that paintCellContent lays down, of which the low four bits count. It is not
// limited to trees: 13 makes the brush place fences.
int32_t g_treeKind = 1;

namespace {

constexpr uint16_t kRiverBit = 0x01, kPlatformMarkBit = 0x08;
// Sides run 0 for y - 1, 1 for x + 1, 2 for y + 1 and 3 for x - 1. The river and fence code relies
// on this order: (s + 2) & 3 is the opposite side, so 1 gives 3.
constexpr int32_t kSideX[4] = {0, 1, 0, -1};
constexpr int32_t kSideY[4] = {-1, 0, 1, 0};

bool onMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < g_mapWidth && y < g_mapHeight;
}
// Does no bounds check, so callers must have clipped or tested the position. The index is computed
// in 64 bits to keep the product from overflowing.
MapCell& cell(int32_t x, int32_t y) {
    return g_mapCells[int64_t(y) * g_mapWidth + x];
}
int32_t kindOf(const MapCell& c) {
    return c.content & kCellKindMask;
}
void setContent(MapCell& c, int32_t kind) {
    c.content = uint8_t((c.content & 0xF0) | (kind & 0x0F));
}
// Keeps the upper three bits of the byte, so a new subtype leaves the flags there alone.
void setSubtype(MapCell& c, int32_t subtype) {
    c.subtype = uint8_t((c.subtype & 0xE0) | (subtype & 0x1F));
}
void removeContent(MapCell& c) {
    setContent(c, 0);
    setSubtype(c, 0);
}
bool marked(int32_t x, int32_t y) {
    return cell(x, y).subtype & kCellRoad;
}
bool river(int32_t x, int32_t y) {
    return cell(x, y).tile & kRiverBit;
}
int32_t riverDirection(const MapCell& c) {
    return (c.tile >> 1) & 3;
}
void setRiverDirection(MapCell& c, int32_t d) {
    // The direction sits in bits 1 and 2, next to the river bit: direction 3 is stored as 0x06.
    c.tile = uint16_t((c.tile & ~0x06) | (d & 3) << 1);
}

// Chance (0..100) that the brush skips a cell of a kind when painting lightly.
constexpr int32_t kBrushSkipChance[16] = {0, 60, 60, 60, 70, 75, 80, 92, 60, 60, 0, 0, 0, 0, 0, 0};

void placeFence(int32_t x, int32_t y) {
    MapCell& c = cell(x, y);
    setContent(c, 0);
    // Border cells are refused, which also lets the loop below read all four neighbours without a
    // map test.
    if (!marked(x, y) || x == 0 || y == 0 || x == g_mapWidth - 1 || y == g_mapHeight - 1) return;
    int32_t style = randomRange(0, 4);
    if (style >= 3) ++style; // 0..5 without 3
    int32_t mask = 0;
    for (int s = 0; s < 4; ++s)
        if (marked(x + kSideX[s], y + kSideY[s])) mask |= 1 << s;
    // A fence needs at least one marked and one unmarked neighbour.
    if (mask == 0 || mask == 15) return;
    // A random start keeps the choice from favouring one side when several are unmarked.
    const int32_t start = randomRange(0, 3);
    for (int i = 0; i < 4; ++i) {
        const int32_t side = (start + i) & 3;
        if (mask & (1 << side)) continue;
        setContent(c, 13);
        // Style and the side opposite the unmarked one share the subtype: style 5 with side 1
        // gives 20 + 3 = 23, the highest value, which fits in five bits.
        setSubtype(c, 4 * style + ((side - 2) & 3));
        return;
    }
}

} // namespace

void resetCellContentsState() {
    g_treeKind = 1;
}

void seedVegetationRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    const TerrainTables& t = terrainTables();
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            MapCell& c = cell(x, y);
            const int32_t kind = kindOf(c);
            // Only empty cells, kind 3 and kind 13 are reseeded; other content stays.
            if (kind != 0 && kind != 3 && kind != 13) continue;
            if (kind == 3 || kind == 13) removeContent(c);
            const int32_t type = cellTerrainType(c.tile);
            if (marked(x, y)) {
                if (type != 17 || randomRange(0, 100) >= 60) continue;
                const int32_t saved = g_treeKind;
                // The brush takes its kind from the global, so it is swapped for this call and put
                // back. The amount must be 0 here, since a positive one skips marked cells, the
                // only ones that can get a fence.
                g_treeKind = 13;
                paintCellContent(x, y, 0, 0, 0);
                g_treeKind = saved;
                continue;
            }
            const VegetationRow& row = t.vegetation[type];
            if (randomRange(0, 100) >= row.chance) continue;
            setContent(c, 3);
            // Weighted pick: the weights are subtracted in turn until less than 1 is left. With
            // weights 10 and 20, a k of 15 goes to 5 and then -15, giving subtype 1. If the row
            // runs out, subtype 0 stays.
            int32_t k = int32_t(float(randomRange(0, 9999)) / row.weightScale);
            int32_t subtype = 0;
            for (int32_t s = 0; s < 32; ++s) {
                k -= row.weights[s];
                if (k < 1) {
                    subtype = s;
                    break;
                }
            }
            setSubtype(c, subtype);
        }
    updateCellDecorationFlags(x0, y0, x1, y1);
}

// A positive amount adds content and a negative one thins or removes it. The kind comes from
// g_treeKind.
void paintCellContent(int32_t cx, int32_t cy, int32_t radius, int32_t amount, int32_t redraw) {
    if (radius < 0) return;
    const int32_t kind = g_treeKind & 0x0F;
    // A radius from a peer can be anything: only cells on the map are visited.
    const int64_t r = radius;
    const int32_t ya = int32_t(std::max<int64_t>(int64_t(cy) - r, 0));
    const int32_t yb = int32_t(std::min<int64_t>(int64_t(cy) + r, g_mapHeight - 1));
    const int32_t xa = int32_t(std::max<int64_t>(int64_t(cx) - r, 0));
    const int32_t xb = int32_t(std::min<int64_t>(int64_t(cx) + r, g_mapWidth - 1));
    for (int32_t y = ya; y <= yb; ++y)
        for (int32_t x = xa; x <= xb; ++x) {
            // The truncated distance is at most r: dx^2 + dy^2 < (r + 1)^2.
            const int64_t dx = int64_t(x) - cx, dy = int64_t(y) - cy;
            // Small radii therefore cover full squares: with radius 2 the corner gives 8, below 9,
            // while with radius 3 it gives 18, not below 16, and is left out.
            if (dx * dx + dy * dy >= (r + 1) * (r + 1)) continue;
            MapCell& c = cell(x, y);
            const int32_t type = cellTerrainType(c.tile);
            if (type == kWaterType || (type == kBaseGroundType && kind != 4)) continue;
            if (amount > 0 && marked(x, y)) continue;
            // An amount of 20 or more, of either sign, skips no cell by chance.
            if (std::abs(amount) < 20 && randomRange(0, 100) < kBrushSkipChance[kind]) continue;
            const int32_t old = kindOf(c);
            if ((old == 3 || old == 13) && amount < 0) {
                removeContent(c);
                continue;
            }
            // An amount of 0 or less keeps the kind already there, so thinning does not turn it
            // into the brush's kind. An empty cell first loses any old subtype, which would
            // otherwise count as a starting amount below.
            if (!(amount < 1 && old != 0)) {
                if (old == 0) setSubtype(c, 0);
                setContent(c, kind);
            }
            switch (kind) {
            case 3:
                if (amount < 0)
                    removeContent(c);
                else
                    setSubtype(c, randomRange(0, 31));
                break;
            case 13:
                if (amount < 0)
                    removeContent(c);
                else
                    placeFence(x, y);
                break;
            case 10:
            case 11:
            case 12:
                if (amount < 0) {
                    removeContent(c);
                } else {
                    int32_t s = randomRange(0, 4);
                    if (s >= 3) s += 4; // 0..8 without 3..6
                    setSubtype(c, s);
                }
                break;
            default: {
                // For the other kinds the subtype is a quantity from 1 to 8: 6 plus 5 is capped at
                // 8, and 3 minus 4 falls below 1 and empties the cell.
                const int32_t value = std::min((c.subtype & kCellSubtypeMask) + amount, 8);
                if (value < 1)
                    removeContent(c);
                else
                    setSubtype(c, value);
            }
            }
        }
    if (redraw)
        updateCellDecorationFlags(std::max(xa - 1, 0), std::max(ya - 1, 0), std::min(xb + 1, g_mapWidth - 1),
                                  std::min(yb + 1, g_mapHeight - 1));
}

void riverNeighbourCount(int32_t x, int32_t y, bool sides[4], int32_t* count) {
    int32_t n = 0;
    for (int s = 0; s < 4; ++s) {
        const int32_t nx = x + kSideX[s], ny = y + kSideY[s];
        // The outside of the map counts as river, so a river can run off the edge.
        sides[s] = !onMap(nx, ny) || river(nx, ny);
        n += sides[s];
    }
    // A river end is treated as running straight through: with a neighbour on side 1 only, side 3
    // is opened too. A lone cell gets side 0. At least one side is thus true on return, which the
    // loops in alignRiverDirection need in order to end.
    if (n == 1) {
        for (int s = 0; s < 4; ++s)
            if (sides[s]) {
                sides[(s + 2) & 3] = true;
                break;
            }
        n = 2;
    } else if (n == 0) {
        sides[0] = true;
        n = 1;
    }
    *count = n;
}

void alignRiverDirection(int32_t x, int32_t y, bool step) {
    if (!onMap(x, y)) return;
    bool sides[4];
    int32_t count = 0;
    riverNeighbourCount(x, y, sides, &count);
    MapCell& c = cell(x, y);
    int32_t d = riverDirection(c);
    // Keeps a direction that is still open, otherwise turns to the next open side. With sides 1
    // and 3 open, direction 0 becomes 1, and a step then moves it to 3.
    while (!sides[d])
        d = (d + 1) & 3;
    if (step) {
        d = (d + 1) & 3;
        while (!sides[d])
            d = (d + 1) & 3;
    }
    setRiverDirection(c, d);
}

// Spreads from the start cell through connected river cells, fixing each one's direction from a
// neighbour already reached. The start cell keeps its own direction. The outputs receive the
// bounds of the cells reached, or just the start if it is off the map or not a river.
void orientRiverNetwork(int32_t x, int32_t y, int32_t* ox0, int32_t* oy0, int32_t* ox1, int32_t* oy1) {
    *ox0 = *ox1 = x;
    *oy0 = *oy1 = y;
    if (!onMap(x, y)) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    std::vector<uint8_t> reached(size_t(w) * size_t(h), 0);
    auto at = [&](int32_t cx, int32_t cy) -> uint8_t& {
        return reached[size_t(cy) * size_t(w) + size_t(cx)];
    };
    at(x, y) = 1;
    int32_t r[4] = {x, y, x, y};
    for (bool more = true; more;) {
        more = false;
        int32_t next[4] = {r[0], r[1], r[2], r[3]};
        const int32_t sx0 = std::max(r[0] - 1, 0), sy0 = std::max(r[1] - 1, 0);
        const int32_t sx1 = std::min(r[2] + 1, w - 1), sy1 = std::min(r[3] + 1, h - 1);
        for (int32_t cy = sy0; cy <= sy1; ++cy)
            for (int32_t cx = sx0; cx <= sx1; ++cx) {
                if (at(cx, cy)) continue;
                // Dry cells are flagged only so that later passes skip them; the neighbour test
                // below checks for river again.
                if (!river(cx, cy)) {
                    at(cx, cy) = 1;
                    continue;
                }
                int32_t side = -1;
                for (int s = 0; s < 4 && side < 0; ++s) {
                    const int32_t nx = cx + kSideX[s], ny = cy + kSideY[s];
                    if (onMap(nx, ny) && at(nx, ny) && river(nx, ny)) side = s;
                }
                if (side < 0) continue;
                MapCell& c = cell(cx, cy);
                const MapCell& from = cell(cx + kSideX[side], cy + kSideY[side]);
                // True when the reached neighbour flows into this cell: one on side 3 must point
                // to side 1. This cell then has to lead onward; otherwise it is turned to flow
                // into that neighbour.
                if (riverDirection(from) == ((side + 2) & 3)) {
                    bool sides[4];
                    int32_t count = 0;
                    riverNeighbourCount(cx, cy, sides, &count);
                    // With two open sides the flow leaves by the other one. At a junction the
                    // direction changes only if it points back at the neighbour it came from.
                    if (count == 2 || (count > 2 && riverDirection(c) == side)) {
                        for (int k = 1; k <= 3; ++k)
                            if (sides[(side + k) & 3]) {
                                setRiverDirection(c, (side + k) & 3);
                                break;
                            }
                    }
                } else {
                    setRiverDirection(c, side);
                }
                at(cx, cy) = 1;
                more = true;
                // Collected apart from r so that the bounds of the current scan stay fixed; the
                // next pass looks one cell further out.
                next[0] = std::min(next[0], cx), next[1] = std::min(next[1], cy);
                next[2] = std::max(next[2], cx), next[3] = std::max(next[3], cy);
            }
        std::copy(next, next + 4, r);
    }
    *ox0 = r[0], *oy0 = r[1], *ox1 = r[2], *oy1 = r[3];
}

// Setting a river where there is one already turns it to its next open side, so repeated calls
// cycle through the directions. Clearing a dry cell does nothing.
void setCellRiver(int32_t x, int32_t y, int32_t on, int32_t redraw) {
    if (!onMap(x, y)) return;
    MapCell& c = cell(x, y);
    const bool want = on != 0;
    if (river(x, y) != want) {
        c.tile = uint16_t(want ? c.tile | kRiverBit : c.tile & ~kRiverBit);
        for (int32_t cy = y - 1; cy <= y + 1; ++cy)
            for (int32_t cx = x - 1; cx <= x + 1; ++cx)
                if (onMap(cx, cy) && river(cx, cy)) alignRiverDirection(cx, cy, false);
    } else if (!want) {
        return;
    } else {
        alignRiverDirection(x, y, true);
    }
    if (!redraw) return;
    updateCellDecorationFlags(x, y, x, y);
    int32_t x0, y0, x1, y1;
    // Orientation can change cells far from this one, so the area marked is the one it returns,
    // widened by a cell.
    orientRiverNetwork(x, y, &x0, &y0, &x1, &y1);
    ++g_mapMarkGeneration;
    markRiverCells(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

void setCellMark(int32_t x, int32_t y, int32_t on) {
    if (!onMap(x, y) || marked(x, y) == (on != 0)) return;
    MapCell& c = cell(x, y);
    c.subtype = uint8_t(on ? c.subtype | kCellRoad : c.subtype & ~kCellRoad);
    updateCellDecorationFlags(x, y, x, y);
    markCellMarkCells(x - 2, y - 2, x + 2, y + 2);
}

void markCellsNearBuilding(int32_t x, int32_t y, int32_t r) {
    // The bounds stop at size - 2, so the map's last row and column are not marked: on a map 64
    // cells wide the highest x is 62.
    for (int32_t cy = std::max(y - r, 0); cy <= std::min(y + r, g_mapHeight - 2); ++cy)
        for (int32_t cx = std::max(x - r, 0); cx <= std::min(x + r, g_mapWidth - 2); ++cx)
            cell(cx, cy).tile |= kPlatformMarkBit;
}

void setPlatformMark(int32_t x, int32_t y, int32_t on) {
    if (onMap(x, y))
        cell(x, y).tile =
            uint16_t(on ? cell(x, y).tile | kPlatformMarkBit : cell(x, y).tile & ~kPlatformMarkBit);
}

void togglePlatformMarkSquare(int32_t x, int32_t y, int32_t r) {
    // Each cell is flipped on its own, so a mixed square stays mixed, and a second call with the
    // same arguments restores it.
    for (int32_t cy = y - r; cy <= y + r; ++cy)
        for (int32_t cx = x - r; cx <= x + r; ++cx)
            if (onMap(cx, cy)) cell(cx, cy).tile ^= kPlatformMarkBit;
}
