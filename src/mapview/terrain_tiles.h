// The map rectangle helpers of the terrain tiles: clipping a cell rectangle to the map and finding a
// cell's corner in a rotation's vertex cache.
#pragma once
#include <cstdint>

// Clamps the rectangle to the map; false when nothing of it lies on the map (also for an inverted one).
bool clipRectToMap(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
// Entry of cell (x, y)'s corner 0 in the vertex cache of a rotation (rows of W+1 or H+1 entries).
int32_t cellIndexRotated(int32_t x, int32_t y, int32_t rotation);
// Re-picks the rotation-dependent images of the cells' draw nodes for the main view's rotation; the
// cells carry no draw nodes yet, so there is nothing to turn.
void reorientCellDrawCache(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
