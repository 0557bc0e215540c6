/*
 * Finds which of eight sectors round a cell's middle a screen point lies in. It first brings the
 * vertex cache of the view's rotation up to date, then tests the point against four lines drawn
 * between quarter points of the cell's projected sides. The four answers form a bit pattern that
 * picks the sector.
 */
#include "mapview/cell_region.h"

#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_view.h"
#include "mapview/mark_drain.h"
#include "world/map_grid.h"

#include <cstdint>

int32_t cellRegionAt(const MapView* view, int32_t x, int32_t y, int32_t pointX, int32_t pointY) {
    if (!view || !cellAt(x, y)) return 6;
    const int32_t r = view->rotation & 3;
    takeMarkedCells();
    // A rotation no view has shown yet has no cache: it is built whole.
    if (!rotationVertices(r)) g_rotationBox[r].grow(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    // Has to come before the corners are read, or they would still show the ground before the last
    // change.
    if (g_rotationBox[r].set) rebuildRotationCache(r);
    const RotationVertex* v = rotationVertices(r);
    if (!v) return 6;
    const int32_t row = ((r & 1) ? g_mapHeight : g_mapWidth) + 1;
    const int32_t at = cellIndexRotated(x, y, r);
    const RotationVertex p[4] = {v[at], v[at + 1], v[at + row + 1], v[at + row]};
    struct Point {
        float x, y;
    };
    auto quarter = [&](int32_t near, int32_t far) {
        return Point{(3.0f * float(p[near].x) + float(p[far].x)) / 4.0f,
                     (3.0f * float(p[near].y) + float(p[far].y)) / 4.0f};
    };
    // Lines between quarter points: L1 (3P0+P1)/4 - (3P2+P3)/4, L2 (3P1+P0)/4 - (3P3+P2)/4,
    // L3 (3P1+P2)/4 - (3P3+P0)/4, L4 (3P2+P1)/4 - (3P0+P3)/4.
    const Point lines[4][2] = {{quarter(0, 1), quarter(2, 3)},
                               {quarter(1, 0), quarter(3, 2)},
                               {quarter(1, 2), quarter(3, 0)},
                               {quarter(2, 1), quarter(0, 3)}};
    int32_t bits = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const Point a = lines[i][0], b = lines[i][1];
        bool above = false;
        // An upright line has no single y at pointX, so it counts as not above, which also avoids
        // dividing by zero.
        if (a.x != b.x) {
            const float lineY = a.y + (b.y - a.y) * ((float(pointX) - a.x) / (b.x - a.x));
            above = float(pointY) < lineY;
        }
        // The first line ends up in the highest bit: a point above only the last two lines gives
        // 0b0011, sector 1.
        bits = bits << 1 | (above ? 1 : 0);
    }
    switch (bits) {
    case 0b1111:
        return 7;
    case 0b0111:
        return 0;
    case 0b0011:
        return 1;
    case 0b0001:
        return 2;
    case 0b0000:
        return 3;
    case 0b1000:
        return 4;
    case 0b1100:
        return 5;
    default:
        return 6;
    }
}
