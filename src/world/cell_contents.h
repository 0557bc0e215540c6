// Cell contents (trees, bushes, crops, fences) with their seeding and circular brush, and the marks a
// cell carries: the river bit and direction, the cell mark (a road through the cell) and the platform
// mark. Every random choice draws from the game stream, so every machine paints alike.
#pragma once
#include <cstdint>

// The content kind the brush paints (1, 2 or 4..9 from the tree panel; seeding and buildings set it
// for one call).
extern int32_t g_treeKind;

void seedVegetationRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void paintCellContent(int32_t cx, int32_t cy, int32_t radius, int32_t amount, int32_t redraw);
void setCellRiver(int32_t x, int32_t y, int32_t on, int32_t redraw);
// Sides 0..3 (north, east, south, west) toward which a river in the cell can run; count >= 1.
void riverNeighbourCount(int32_t x, int32_t y, bool sides[4], int32_t* count);
void alignRiverDirection(int32_t x, int32_t y, bool step);
void orientRiverNetwork(int32_t x, int32_t y, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
void setCellMark(int32_t x, int32_t y, int32_t on);
void markCellsNearBuilding(int32_t x, int32_t y, int32_t r);
void togglePlatformMarkSquare(int32_t x, int32_t y, int32_t r);
void setPlatformMark(int32_t x, int32_t y, int32_t on);

void resetCellContentsState();
