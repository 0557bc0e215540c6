/*
 * Loads, swaps and releases the image sets, fonts and colour tables the map is drawn with, and
 * keeps the rasteriser's pointers in step with them. loadTerrainGraphics fills the global arrays
 * at the start, loadCoastImages exchanges three of the sets later on, and releaseMapViewImages
 * gives everything back. The rasteriser keeps its own copies of the set pointers, so all three
 * call fillTileRasterTables once they have changed the arrays.
 */
#include "mapview/terrain_graphics.h"
#include "mapview/sprites.h"
#include "railway/map_effects.h"

#include "engine/markup.h"
#include "engine/options.h"
#include "engine/resource_cache.h"
#include "engine/tile_raster_state.h"
#include "mapview/overview_map.h"
#include "mapview/shared_images.h"
#include "mapview/terrain_colours.h"
#include "mapview/view_list.h"
#include "sim/commands.h"
#include "world/terrain_tables.h"
#include "world/world_tables.h"

ImageSet* g_terrainImageSets[kTerrainImageSets] = {};
ImageSet* g_templateImageSets[5] = {};
ImageSet* g_wallStrataSets[5] = {};
bool g_terrainImagesLoaded = false;
Font* g_terrainFonts[3] = {};

namespace {

constexpr int32_t kStartupSharedImage = 15;

bool coastDetail() {
    return g_options && g_options->enoughMemory != 0;
}

// Clears the caller's pointer too, so an empty slot or a second release does nothing.
void release(ImageSet*& set) {
    if (set) releaseResource(set);
    set = nullptr;
}

} // namespace

// Only pointers are copied, null ones included. Any code that changes g_terrainImageSets has to
// call this afterwards, or the rasteriser goes on using the set that was there before.
void fillTileRasterTables() {
    TileRasterState& s = g_tileRasterState;
    const TerrainTables& t = terrainTables();
    for (int32_t i = 0; i < kTerrainImageSets; ++i)
        s.layerImages[i] = g_terrainImageSets[i];
    s.terrainImages = g_terrainImageSets[kGroundSet];
    s.tileImage = t.tileImage;
    s.terrainTypeOf = t.tileType;
    s.terrainTileCount = uint32_t(t.tileCount);
    s.waterImageBase = waterImageBase();
}

void loadCoastImages() {
    const bool detail = coastDetail();
    ImageSet* river = loadImageSet(riverSetName(detail));
    ImageSet* ocean = loadImageSet(oceanSetName(detail));
    // The name can be null for one of the detail settings; the beach slot then ends up null.
    ImageSet* beach = beachSetName(detail) ? loadImageSet(beachSetName(detail)) : nullptr;
    release(g_terrainImageSets[kRiverSet]);
    release(g_terrainImageSets[kOceanSet]);
    release(g_terrainImageSets[kBeachSet]);
    g_terrainImageSets[kRiverSet] = river;
    g_terrainImageSets[kOceanSet] = ocean;
    g_terrainImageSets[kBeachSet] = beach;
    fillTileRasterTables();
}

void loadTerrainGraphics() {
    createCommandQueueTables();
    terrainTables(); // the numbering and the vegetation weight scales
    acquireSharedImage(kStartupSharedImage);
    const bool detail = coastDetail();
    const char* names[kTerrainImageSets] = {"ground.imb",         "territor.imb",      riverSetName(detail),
                                            "road.imb",           "tracks.imb",        "trackd.imb",
                                            oceanSetName(detail), beachSetName(detail)};
    // Each slot is released before it is filled, so a repeated call does not pile up references. A
    // null name leaves the slot null.
    for (int32_t i = 0; i < kTerrainImageSets; ++i) {
        release(g_terrainImageSets[i]);
        if (names[i]) g_terrainImageSets[i] = loadImageSet(names[i]);
    }
    g_terrainImagesLoaded = true;
    for (int32_t i = 0; i < 5; ++i) {
        release(g_templateImageSets[i]);
        g_templateImageSets[i] = loadImageSet(kTemplateSetNames[i]);
        release(g_wallStrataSets[i]);
        g_wallStrataSets[i] = loadImageSet(kWallStrataSetNames[i]);
    }
    fillTileRasterTables();
    // Palette sets are cached resources: they follow pixel-format and palette changes themselves.
    rebuildShadeBuffers();
    buildFixedPixelColours();
    buildGreenToRedRamp();
    buildTerritoryColours();
    refreshTerrainColourTables();
    const int fonts[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) {
        if (g_terrainFonts[i]) releaseResource(g_terrainFonts[i]);
        g_terrainFonts[i] = loadFont(fonts[i]);
    }
    // These share the fonts loaded above and hold no reference of their own, which is why
    // releaseMapViewImages only sets them to null.
    g_alternativeFonts[0] = g_terrainFonts[0];
    g_alternativeFonts[1] = g_terrainFonts[1];
    clearReceivedSerialTable();
    showMapEffectsFromKit(); // the view can show puffs now
}

void rebuildMapColours() {
    // Does nothing before loadTerrainGraphics has run or after releaseMapViewImages.
    if (g_terrainImagesLoaded) terrainColoursForDisplay();
}

void releaseMapViewImages() {
    hideMapEffects();
    releaseSpriteImages();
    releaseRotationImageSets();
    releaseOverviewSymbols();
    for (ImageSet*& set : g_terrainImageSets)
        release(set);
    for (ImageSet*& set : g_templateImageSets)
        release(set);
    for (ImageSet*& set : g_wallStrataSets)
        release(set);
    for (Font*& font : g_terrainFonts) {
        if (font) releaseResource(font);
        font = nullptr;
    }
    g_alternativeFonts[0] = g_alternativeFonts[1] = nullptr;
    // Shared image 15 is released with the world (destroyWorld).
    g_terrainImagesLoaded = false;
    // The sets are all null by now, so this takes the released pointers out of the rasteriser's
    // tables as well.
    fillTileRasterTables();
    releaseTerrainColourTables();
}
