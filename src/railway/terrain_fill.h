// The terrain fills: a region grown from a cell by height or terrain type, or every matching cell, painted
// with a terrain type; water drowns what stands there.
#pragma once
#include <cstdint>

// Fills. Mode 0: cells whose corner sum is at least the start's (or level x 4); 1 and 3: at most;
// other modes: the start cell's terrain type. Mode 3 drowns: trains on the region's track are
// deleted, then its stations and track removed. Preview marks the region with 7 in `previewOut`
// (W x H) and changes nothing. level -999999 = the start cell's average corner height.
constexpr int32_t kStartCellLevel = -999999;
void floodFillTerrain(int32_t x, int32_t y, int32_t terrainType, int32_t mode, bool preview, int32_t level,
                      uint8_t* previewOut = nullptr);
void fillMatchingCells(int32_t x, int32_t y, int32_t terrainType, int32_t mode, bool preview,
                       uint8_t* previewOut = nullptr);
