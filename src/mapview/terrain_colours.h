// The terrain's colour tables: the flat colours read from the packs, the noise colours the
// overview draws from, the five shade tables, a few fixed colours and two ramps. All are native
// colours of the display in force, rebuilt when its pixel format or palette changes.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t kLightLevels = 32;

struct TerrainFixedColours {
    uint32_t lightGreen, lightBlue, green, darkSlate, darkGrey, darkRed, paleOlive, black, black2;
    uint32_t orange[11]; // label ramp
    uint32_t grey[9];
    uint32_t chart[32];
};
extern TerrainFixedColours g_terrainColours;
extern uint32_t g_redToGreenRamp[64];
// One colour per position in the list of territories, and the colour of the land no territory claims.
constexpr int32_t kTerritoryColours = 32;
extern uint32_t g_territoryColours[kTerritoryColours];
extern uint32_t g_territoryBackground;

// 236 x 32 native colours (bytes in 8-bit mode, u16 otherwise); empty until loaded.
const std::vector<uint8_t>& flatColourTable();
// Noise colour of type t, light l, variant v (native).
uint32_t terrainNoiseColour(int32_t type, int32_t light, int32_t variant);
// The noise table itself, for drawing row by row: entry ((t x kLightLevels) + l) x 32 + v of
// `*entryBytes` bytes (2 in the 16-bit modes, 1 in 8-bit); null until built.
const uint8_t* terrainNoiseTable(int32_t* entryBytes);
// Shade table k (0..4), null until built.
const void* shadeTable(int32_t k);
// How many times a flat colour file was read (the tests count reloads).
int32_t flatColourReads();

void refreshTerrainColourTables();
void loadFlatColourTable();
void buildTerrainNoiseColours();
void rebuildShadeBuffers();
void buildShadeTables();
void buildFixedPixelColours();
void buildGreenToRedRamp();
void buildTerritoryColours();
// After a pixel-format or palette change: every table again (the flat colours only when needed).
void terrainColoursForDisplay();

// Channel c through shade table k (0..3); the mute table works on the whole colour.
int32_t shadeChannel(int32_t k, int32_t c);
void muteColour(uint32_t& r, uint32_t& g, uint32_t& b);

void releaseTerrainColourTables();
