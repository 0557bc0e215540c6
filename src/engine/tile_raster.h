// The per-cell front end of the terrain rasteriser: corner projection, lights, decal layers,
// ground, marks and outlines. Everything is read from g_tileRasterState (tile_raster_state.h).
#pragma once
#include "engine/tile_raster_settings.h"
#include "engine/tile_raster_state.h"

#include <cstdint>

constexpr uint8_t kWaterTerrainType = 18;

extern uint32_t g_tileRasterStartCount;

// Counted: the first call starts the engine and becomes the shutdown hook.
void startTileRasteriser();
void stopTileRasteriser();
// Draws the current cell as two triangles; flat: one light for the whole cell.
void drawTileQuad(int32_t flat);
// Draws the current planar cell as one polygon.
void drawTilePolygon(int32_t flat, int32_t fillEmptyOnly);

void resetTileRasterState();
