// The projection of map corners onto the full-scale (zoom 7) picture in each rotation, and what the
// renderer derives from it per cell: lights and texture axes.
#pragma once
#include <cstdint>

struct RotationCellEntry;

// Full-scale picture point of map corner (cx, cy) at height h in rotation r.
void projectMapCorner(int32_t rotation, int32_t cx, int32_t cy, int32_t height, int32_t* x, int32_t* y);
// Corner k (0 = top of the drawn tile) of cell (x, y) in a rotation, at a given height.
void projectCornerPoint(int32_t rotation, int32_t x, int32_t y, int32_t height, int32_t corner, int32_t* outX,
                        int32_t* outY);
// The map corner that is corner k of cell (x, y) in a rotation.
void cellCornerForRotation(int32_t rotation, int32_t x, int32_t y, int32_t corner, int32_t* cx, int32_t* cy);

// The cell's light 0..31 from its slope, stored in the cell (16 when flat).
void computeCellLight(int32_t x, int32_t y);
// The lights of the cell's four corners from the cells around them, and the cell's uniform-light bit.
void computeCornerLight(int32_t x, int32_t y);
// The four texture-axis values of the cell's entry in a rotation's cell cache, from the rotation's
// vertex cache.
void computeTileTextureAxes(int32_t x, int32_t y, int32_t rotation);
