// The tile rasteriser's settings record, stored raw in the options file.
#pragma once
#include <cstdint>

struct TileRasterSettings {
    uint32_t version; // 1
    uint32_t reserved;
};
static_assert(sizeof(TileRasterSettings) == 8);

extern TileRasterSettings* g_tileRasterSettings;

// Resets the engine settings too, then creates the record if missing: version 1, reserved 0.
void resetTileRasterSettings();
void freeTileRasterSettings();
