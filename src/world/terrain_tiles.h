// The terrain tiles and the cell draw cache: each cell's tile chosen within its terrain type's range,
// and its list of extra images (blend pieces, territory borders, river and road pieces, laid track)
// kept in descending layer order in one pool that the tile rasteriser reads.
#pragma once
#include <cstdint>

#include "engine/tile_raster_state.h"
#include "world/map_grid.h" // updateCellDecorationFlags, which the rebuilds here run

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
// Frees every node; the caller clears the cells' list heads (the world was cleared or replaced).
void resetCellDrawCache();

void updateCellDrawFlags(int32_t x, int32_t y);
void addCellDrawNode(int32_t x, int32_t y, const CellDrawNode& node);
bool clearCellDrawCache(int32_t x, int32_t y, int32_t layer, bool all);

// The cell's position key for the alternative tile range: (y 1103515245 - x 967938816) with 32-bit
// wrap, taken as signed, remainder by 40.
int32_t tilePositionKey(int32_t x, int32_t y);
// Flags: redraw the blend pieces, take `terrainType` instead of each cell's own, fix the edges
// around, pick a new tile even when the old one fits. Draws from the game stream.
void paintTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainType,
                      int32_t redraw, int32_t useType, int32_t fixEdges, int32_t force);
void refreshTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height);
void fixTerrainEdgesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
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

// What the cells' pictures take from the railway above: the laid track's nodes of one cell whose list
// holds none yet, true when it got any. The railway fills it at compile time (its track graphics); null,
// no cell gets track nodes.
struct CellPictureHooks {
    bool (*addLaidTrackNodes)(int32_t x, int32_t y) = nullptr;
};
extern CellPictureHooks g_cellPictureHooks;

// Every cell's pictures (track, rivers, marks, blends, borders) and draw flags, for a world just
// loaded whose draw lists are all empty: one pass over the map, alike to the rectangles' rebuilds run
// one after another over the whole map.
void buildLoadedCellPictures();

// Layers 1 to 3 and the decoration flags over a rectangle (x, y, width, height): what a load rebuilds.
void rebuildCellsInRect(int32_t x, int32_t y, int32_t width, int32_t height);
