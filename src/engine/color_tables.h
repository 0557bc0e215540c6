// Loading the 8-bit colour tables (engine/color.h holds them) by palette number.
#pragma once
#include "engine/color.h"

#include <cstddef>
#include <cstdint>

constexpr int kPaletteNumbers = 9; // the screens use palettes 0..8
constexpr size_t kGamePaletteBytes = sizeof g_gamePalette;
constexpr size_t kRgbTo8Bytes = sizeof g_rgbto8;

// The number last asked for, loaded or not.
extern int32_t g_requestedPaletteNumber;

// Only while palettized: reads "defaul<n>.pal" and "rgbto8<n>.dat" from the packs.
void loadColorTables(int32_t n);
// Records n; while palettized and n differs from the tables in force, loads them, refreshes the
// cached palette sets and runs g_engineHooks.colorTablesChanged.
void setPaletteNumber(int32_t n);

void resetPaletteNumberState();
