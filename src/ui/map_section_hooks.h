// What the map and radar sections need of the map view code, which lives above the toolkit: the
// view record the sections embed, the map view's hooks, and the few values the sections read. While a
// hook is not installed its call answers as a world without map views: nothing is drawn, registered or
// scrolled, and no cell lies under any point.
#pragma once
#include "ui/map_view_record.h"

#include <cstdint>

#include "ui/screen_hooks.h"

struct Bitmap;

// What the sections and the world files ask of the map view, filled in one place by the map view
// (`installMapViewHooks`, src/mapview). A member left null answers as a world without map views.
struct MapViewHooks {
    void (*draw)(MapViewRecord* view, Bitmap* target, int32_t screenX, int32_t screenY, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) = nullptr;
    void (*registerView)(MapViewRecord* view) = nullptr;
    void (*unregisterView)(MapViewRecord* view) = nullptr;
    void (*scrollBy)(MapViewRecord* view, int32_t dx, int32_t dy) = nullptr;
    void (*scrollTo)(MapViewRecord* view, int32_t x, int32_t y) = nullptr;
    // True with the cell under the view point; false when no cell lies there.
    bool (*screenToCell)(MapViewRecord* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) = nullptr;
    void (*cellToScreen)(MapViewRecord* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY,
                         int32_t* outX, int32_t* outY) = nullptr;
    // For the game's own use; the toolkit never calls it.
    void (*box)(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* box) = nullptr;
    // The map size in cells; 0 x 0 while null.
    void (*mapSize)(int32_t* width, int32_t* height) = nullptr;
    // A radar section without a draw callback of its own draws and answers hovers through these.
    void (*drawRadar)(uint32_t id, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t) = nullptr;
    void (*hoverRadar)(uint32_t id, int32_t x, int32_t y) = nullptr;
};
extern MapViewHooks g_mapViewHooks;

void mapSizeInCells(int32_t* width, int32_t* height);
// The game frame the radar drag runs between steps (ScreenHooks::pumpGameFrame); a screen update
// while not installed.
void pumpGameFrameThroughHook(int32_t delayMs);

// The fifth shade table of the terrain colour code (the first four are the blitters'); null until the
// map view builds its tables. Sections with option bit 0x08 are darkened through it.
extern const void* g_mapShadeTable;

// Set while a map section redraws itself, so its paint leaves the shading to the redraw.
extern bool g_mapRedrawInProgress;

// The hook calls, each doing nothing while its hook is missing.
void registerMapView(MapViewRecord* view);
void unregisterMapView(MapViewRecord* view);
void scrollMapViewBy(MapViewRecord* view, int32_t dx, int32_t dy);
void scrollMapViewTo(MapViewRecord* view, int32_t x, int32_t y);
bool mapScreenToCell(MapViewRecord* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY);
bool mapCellToScreen(MapViewRecord* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY,
                     int32_t* outX, int32_t* outY);

void resetMapSectionHooks();
