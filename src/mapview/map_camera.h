// The map camera: turning, zooming and scrolling a view around its middle, the map's extent in world
// pixels, and the picks from a view point to the map cell under it.
#pragma once
#include "mapview/map_view.h"

#include <cstdint>

// Tick time of the main view's last move; 0 once it has been at rest for 2000 ms.
extern uint32_t g_lastViewMoveTime;
// Tick time before which the ambient sounds are not recomputed.
extern uint32_t g_nextAmbientUpdateTime;

constexpr int32_t kMinZoom = 2, kMaxZoom = 7;

// The map's bounding box in world pixels by zoom (2..7) and rotation; filled for each new world.
struct MapPixelBounds {
    int32_t left[4], right[4];
    int32_t top, bottom;
};
extern MapPixelBounds g_mapPixelBounds[kMaxZoom + 1];
void fillMapPixelBounds();

// The main map view's zoom, 0 without a main view.
int32_t mainViewZoom();
// The main view's follow mode, and the object it follows (in follow mode 2 a train id); every manual
// move of the view clears it.
extern int32_t g_followMode;
extern uint32_t g_followedObject;
constexpr int32_t kFollowTrain = 2, kFollowStation = 3;
// Every map section showing the view redraws.
void redrawSectionsOf(const MapView* view);

// The cell under view pixel (px, py): on flat ground, or on the terrain as drawn. 1 when a map cell
// was found. The flat pick writes the cell even off the map; the terrain pick answers (-1, -1).
int32_t screenToCell(MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY, bool onTerrain);
int32_t screenToCellFlat(const MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY);
int32_t screenToCellOnTerrain(const MapView* view, int32_t px, int32_t py, int32_t* cellX, int32_t* cellY);
// Forgets the terrain pick's remembered answer.
void forgetTerrainPick();

// Full-scale world pixel of sub-cell point (sx, sy) (0..63) of cell (x, y) on the flat map.
void cellPointToWorldPixel(const MapView* view, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t* outX,
                           int32_t* outY);
// Full-scale point (u, v) (0..63) of a cell on the terrain as drawn, interpolated between the cell's
// four projected corners in a rotation's vertex cache; entry is the cell's corner 0.
void projectCellPoint(int32_t rotation, int32_t entry, int32_t u, int32_t v, int32_t* outX, int32_t* outY);
// As projectCellPoint, with (u, v) first turned for the rotation.
void cellPointForRotation(int32_t rotation, int32_t entry, int32_t u, int32_t v, int32_t* outX,
                          int32_t* outY);
// A point on a raised track run at cell (x, y), followed toward the viewer along raised cells.
void raisedTrackPoint(int32_t rotation, int32_t x, int32_t y, int32_t u, int32_t v, bool turn, int32_t* outX,
                      int32_t* outY);

// What a new world means for the camera: the pixel bounds for the size and, for a new size, caches
// freed; the buildings' and cars' pictures given back; every box dirty and every view redrawn in full.
void cameraForNewWorld(bool sizeChanged);
// Grows a box (x0, y0, x1, y1; x0 > x1 while empty) by a rectangle.
void growViewBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* box);
// The map-section hooks that reach the camera and the view list.
void installMapViewHooks();
// Empties them again when the game ends, so nothing started later reaches a view that has gone.
void removeMapViewHooks();
void resetMapCamera();
// The view's state back to before any world (the camera, dirty regions, tools and panels): what a new
// world asks of the view (WorldLayerHooks::resetView).
void resetMapViewState();
