// The cell draw cache: each cell's list of extra images (blend pieces, territory borders, river and road
// pieces, laid track) kept in descending layer order in one pool that the tile rasteriser reads. Only
// the map view builds it, from the world's cells, when the world marks them changed.
#pragma once
#include <cstdint>

#include "engine/tile_raster_state.h"
#include "world/map_grid.h"
#include "world/terrain_tiles.h"

// Layers of the cell draw lists.
enum : uint8_t {
    kBlendLayer = 0,
    kBorderLayer = 1,
    kRiverLayer = 2,
    kCellMarkLayer = 3,
    kTrackLayer = 4,
    kDoubleTrackLayer = 5,
    kPreviewTrackLayer = 6,
    kPreviewDoubleLayer = 7,
};

inline uint16_t drawNodeImageWord(int32_t layer, int32_t set, int32_t image) {
    return uint16_t((layer & 7) | (set & 7) << 3 | (image & 0x3FF) << 6);
}
inline int32_t nodeLayer(const CellDrawNode& n) {
    return n.image & 7;
}
inline int32_t nodeImage(const CellDrawNode& n) {
    return n.image >> 6;
}

// Entry of cell (x, y)'s corner 0 in the vertex cache of a rotation (rows of W+1 or H+1 entries).
int32_t cellIndexRotated(int32_t x, int32_t y, int32_t rotation);

// The node pool (index 0 is the end of every list); the rasteriser's state follows it.
const CellDrawNode* cellDrawNode(uint32_t index);
// The nodes of a cell from the head, for tests and the renderer; fills at most `max`, returns the count.
int32_t cellDrawNodes(int32_t x, int32_t y, CellDrawNode* out, int32_t max);
// The layers cell (x, y)'s list holds, bit n for layer n.
uint8_t cellDrawLayers(int32_t x, int32_t y);
// Frees every node; the caller clears the cells' list heads (the world was cleared or replaced).
void resetCellDrawCache();

void updateCellDrawFlags(int32_t x, int32_t y);
void addCellDrawNode(int32_t x, int32_t y, const CellDrawNode& node);
bool clearCellDrawCache(int32_t x, int32_t y, int32_t layer, bool all);

// The blend and border pieces of the rectangle (x, y, width, height) built again; a tile outside its
// type's plain ones is made plain first, as the world does before it marks the ground.
void refreshTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height);
// (mask by reference) -> kind 0..4, or 255 for a run that makes no piece; the run's bits are cleared.
void pickBlendPiece(uint8_t& mask, int32_t& kind, int32_t& turn);
void reorientCellDrawCache(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

void paintTerritoryRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t territory);
void rebuildTerritoryBorders(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void rebuildRiverPieces(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void rebuildCellMarkPieces(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// River piece for (direction, neighbour mask): piece << 4 | turn, or -1 for none.
int32_t riverPieceEntry(int32_t direction, int32_t mask);
// Road piece for a mask and bend mask: (piece, turn).
void roadPieceFor(int32_t mask, int32_t bendMask, int32_t& piece, int32_t& turn);

// Every cell's pictures (track, rivers, marks, blends, borders) and draw flags, for a world just
// loaded whose draw lists are all empty: one pass over the map, alike to the rectangles' rebuilds run
// one after another over the whole map.
void buildLoadedCellPictures();

// Layers 1 to 3 over the box (x0, y0)-(x1, y1).
void rebuildCellsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
