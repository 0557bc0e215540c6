// Dirty boxes of the map and the caches the renderer derives from the world: per-cell flags and
// lights (kept in the cells), per-rotation caches of projected corners and tile values, and per-view
// cell flags. Each is brought up to date lazily, by the next frame that needs it.
#pragma once
#include <cstdint>

#include "world/view_marks.h" // g_mapMarkGeneration

struct MapView;

// A cell rectangle, inclusive; an unset box holds no cells. Boxes grow unclipped and are clipped to
// the map when flushed.
struct DirtyBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool set = false;
    void grow(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1);
};

// A corner's full-scale projection, height included. 32-bit: 16-bit values overflow once a side
// passes about 500 cells, and maps reach 4096.
struct RotationVertex {
    int32_t x, y;
};
// Four texture-axis values and the flag byte; only in memory, so left aligned (10 bytes).
struct RotationCellEntry {
    int16_t axes[4];
    uint8_t flags; // kCellBackFacing, kCellRegular
};
enum : uint8_t { kCellBackFacing = 0x01, kCellRegular = 0x02 };

// View cell flags, one byte per map cell.
enum : uint8_t {
    kViewCellDrawable = 0x20,
    kViewCellTerrainVisible = 0x80,
    kViewCellHidden = 0x40,      // not drawable
    kViewCellObjectsOnly = 0x60, // drawable, terrain outside the view
    kViewCellInside = 0xA0,      // drawable, terrain wholly inside
    kViewCellClipped = 0xE0,     // drawable, terrain partly inside
};
// How far, in full-scale pixels, what stands on a cell may reach past its box sideways and upward:
// a cell further than this outside a view is not drawable in it.
constexpr int32_t kObjectReachSide = 290, kObjectReachUp = 360;

extern DirtyBox g_heightBox;
extern DirtyBox g_lightBox;
extern DirtyBox g_rotationBox[4];
// Lowest corner height along each map edge (0 row y = 0, 1 column x = W-1, 2 row y = H-1, 3 column
// x = 0), 999999 while not known.
extern int32_t g_edgeLowestHeight[4];
// For each rotation and edge, the full-scale points of the edge's first and last corner: x0, y0, x1, y1.
extern int32_t g_edgeSegment[4][4][4];

// The caches of a rotation; null until its first rebuild.
RotationVertex* rotationVertices(int32_t rotation);
RotationCellEntry* rotationCells(int32_t rotation);
// The same cells' back-facing flags packed a bit each (cell y * W + x), for walks that must know
// them without reading whole entries.
const uint64_t* rotationBackFacingBits(int32_t rotation);
// Frees one rotation's caches (they are allocated again on its next rebuild).
void freeRotationCaches(int32_t rotation);

void addDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void addPendingDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Grows one rotation's box and the dirty rectangle of every listed view shown in that rotation.
void addLayerDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t rotation);
void markAllViewsRedrawn();

// Height flags and edges, then lights, over the pending boxes.
void flushDirtyRegion();
void updateHeightFlags();
void rebuildRotationCache(int32_t rotation);
void classifyViewCells(MapView* view);

// The cell under world pixel (x, y) of the view (its zoom and rotation) assuming terrain height h;
// off-map cells are answered as they fall.
void screenPointToCell(const MapView* view, int32_t x, int32_t y, int32_t height, int32_t* cellX,
                       int32_t* cellY);
// The cells that can show inside a world-pixel rectangle of the view, widened by 3 and limited to the map.
void screenRectToCellRect(const MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          int32_t out[4]);

// A world of a new size: every rotation's caches freed; then, as after every creation, the whole map
// is dirty in every box and every view is redrawn in full.
void dirtyRegionsForNewWorld(bool sizeChanged);
void resetDirtyRegions();
