// Which part of a cell the pointer is over, as a view shows it.
#pragma once
#include <cstdint>

struct MapView;

// Which part of cell (x, y) the full-scale point (X, Y) of the view's rotation falls in, as the eight
// sectors round its middle seen on screen: 7 the top corner, then clockwise 0 edge, 1 corner, 2 edge,
// 3 the bottom corner, 4 edge, 5 corner, 6 edge.
int32_t cellRegionAt(const MapView* view, int32_t x, int32_t y, int32_t pointX, int32_t pointY);
