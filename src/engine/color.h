// Colours in the display's native pixel format, and the 8-bit colour tables.
#pragma once
#include <cstdint>

// The game palette in force (256 x red, green, blue, 8 bits each) and the table that maps a
// 15-bit colour r << 10 | g << 5 | b to the nearest palette index; both filled while the
// display runs with palette indices.
extern uint8_t g_gamePalette[768];
extern uint8_t g_rgbto8[32768];
// Number of the 8-bit colour tables in force, -1 = none.
extern int32_t g_loadedColorTables;

// r, g, b are 5-bit channels. The native value follows g_pixelFormat.
uint32_t packColor(uint32_t r, uint32_t g, uint32_t b);
void unpackColor(uint32_t pixel, uint32_t* r, uint32_t* g, uint32_t* b);
// packColor with a marker bit that no plain colour has (none in a mask layout).
uint32_t packColorMarked(uint32_t r, uint32_t g, uint32_t b);
uint32_t convert555ToNative(uint32_t colour);

void resetColorTables();
