/*
 * Reads the game palette and its 15-bit lookup table from the packs by number; setPaletteNumber
 * records each request but reloads only while palettized and when the number differs from the
 * loaded one.
 */
#include "engine/color_tables.h"
#include "engine/hooks.h"

#include "engine/pack_archive.h"
#include "engine/pixel_format.h"

#include <cstring>
#include <string>

int32_t g_requestedPaletteNumber = 0;

void loadColorTables(int32_t n) {
    if (!g_isPalettized) return;
    g_loadedColorTables = n;
    std::string number = std::to_string(n);
    openPackItem("defaul" + number + ".pal");
    readPackBytes(g_gamePalette, kGamePaletteBytes);
    openPackItem("rgbto8" + number + ".dat");
    readPackBytes(g_rgbto8, kRgbTo8Bytes);
}

void setPaletteNumber(int32_t n) {
    g_requestedPaletteNumber = n;
    if (!g_isPalettized || n == g_loadedColorTables) return;
    std::memset(g_gamePalette, 0, kGamePaletteBytes);
    std::memset(g_rgbto8, 0, kRgbTo8Bytes);
    g_loadedColorTables = -1;
    loadColorTables(n);
    // Comes after the load, so that both the refresh and the hook find the new tables in place.
    refreshCachedPalettes();
    if (g_engineHooks.colorTablesChanged) g_engineHooks.colorTablesChanged();
}

void resetPaletteNumberState() {
    g_requestedPaletteNumber = 0;
    g_engineHooks.colorTablesChanged = nullptr;
}
