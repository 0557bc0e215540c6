// The terrain tiles: each cell's tile chosen within its terrain type's range, drawn from the game
// stream. What the cells' pictures make of them lives with the map view.
#pragma once
#include <cstdint>

#include "world/records/map.h"

// What a world's load asks of every cell's tile several times over, for each of the 1024 tile numbers
// a cell holds: its type and whether it lies outside its type's plain tiles and their alternatives.
// Read from the fixed tables once.
struct TileFacts {
    uint8_t type[1024];
    bool outsidePlain[1024];
};
extern const TileFacts* g_tileFacts;
[[gnu::noinline]] const TileFacts& readTileFacts();
inline const TileFacts& tileFacts() {
    return g_tileFacts ? *g_tileFacts : readTileFacts();
}

// A tile outside its type's plain tiles gets a plain one again, drawn from the game stream.
void keepPlainTile(MapCell& c);
// The same for every cell of the box (x0, y0)-(x1, y1), clipped to the map, in map order: what the
// ground pictures of the box are drawn from.
void keepPlainTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The cell's position key for the alternative tile range: (y 1103515245 - x 967938816) with 32-bit
// wrap, taken as signed, remainder by 40.
int32_t tilePositionKey(int32_t x, int32_t y);
// Flags: redraw the blend pieces, take `terrainType` instead of each cell's own, fix the edges
// around, pick a new tile even when the old one fits. Draws from the game stream.
void paintTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainType,
                      int32_t redraw, int32_t useType, int32_t fixEdges, int32_t force);
void fixTerrainEdgesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The ground of the rectangle (x, y, width, height) changed: its tiles are made plain here, and its
// blend and border pictures drawn again when the view drains its marks.
void groundChanged(int32_t x, int32_t y, int32_t width, int32_t height);
