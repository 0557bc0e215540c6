/*
 * Owns one heap record that is allocated on the first reset and rewritten in place by later ones,
 * until it is freed.
 */
#include "engine/tile_raster_settings.h"

#include "engine/settings.h"

TileRasterSettings* g_tileRasterSettings = nullptr;

void resetTileRasterSettings() {
    initEngineSettings();
    if (!g_tileRasterSettings) g_tileRasterSettings = new TileRasterSettings;
    *g_tileRasterSettings = TileRasterSettings{1, 0};
}

void freeTileRasterSettings() {
    delete g_tileRasterSettings;
    g_tileRasterSettings = nullptr;
}
