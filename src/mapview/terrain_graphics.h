// The terrain graphics start-up: the image sets the map is drawn from, the tile numbering handed to
// the rasteriser, the colour tables and the alternative fonts.
#pragma once
#include <cstdint>

struct ImageSet;
struct Font;

constexpr int32_t kTerrainImageSets = 8;
extern ImageSet* g_terrainImageSets[kTerrainImageSets];
extern ImageSet* g_templateImageSets[5];
extern ImageSet* g_wallStrataSets[5]; // null where the kit has none
extern bool g_terrainImagesLoaded;
// Fonts 1, 2 and 7, kept for the run.
extern Font* g_terrainFonts[3];

void loadTerrainGraphics();
// The map view's shade buffers, green-to-red ramp and fixed pixel colours, rebuilt for new colour tables.
void rebuildMapColours();
void releaseMapViewImages();
// The river, ocean and beach sets of the coast-detail option; the old ones are released after.
void loadCoastImages();
// The tables the rasteriser reads, pointed at the numbering and the loaded sets.
void fillTileRasterTables();
