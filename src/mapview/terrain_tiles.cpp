/*
 * Cuts cell rectangles to the map and computes where a cell lies in a rotation's row-by-row vertex
 * cache.
 */
#include "mapview/terrain_tiles.h"

#include "core/map_grid.h"

#include <algorithm>

bool clipRectToMap(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, g_mapWidth - 1);
    y1 = std::min(y1, g_mapHeight - 1);
    return x0 <= x1 && y0 <= y1;
}

int32_t cellIndexRotated(int32_t x, int32_t y, int32_t rotation) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    switch (rotation & 3) {
    case 0:
        return y * (w + 1) + x;
    case 1:
        // With w = 4 and h = 3, cell (1, 0) gives (4 - 1 - 1) * (3 + 1) + 0 = 8.
        return (w - 1 - x) * (h + 1) + y;
    case 2:
        return (h - 1 - y) * (w + 1) + (w - 1 - x);
    default:
        return x * (h + 1) + (h - 1 - y);
    }
}

void reorientCellDrawCache(int32_t, int32_t, int32_t, int32_t) {}
