/*
 * Forwards the sections' calls to the installed map view functions, testing each pointer first so
 * the controls also work without a map view.
 */
#include "ui/map_section_hooks.h"

#include "ui/screen_update.h"

MapViewHooks g_mapViewHooks;
const void* g_mapShadeTable = nullptr;
bool g_mapRedrawInProgress = false;

// Both outputs are zeroed first and negative answers become 0, so callers need only test for zero.
void mapSizeInCells(int32_t* width, int32_t* height) {
    *width = *height = 0;
    if (g_mapViewHooks.mapSize) g_mapViewHooks.mapSize(width, height);
    if (*width < 0) *width = 0;
    if (*height < 0) *height = 0;
}

void pumpGameFrameThroughHook(int32_t delayMs) {
    if (g_screenHooks.pumpGameFrame)
        g_screenHooks.pumpGameFrame(delayMs);
    else
        updateScreen(true, false);
}

void registerMapView(MapViewRecord* view) {
    if (g_mapViewHooks.registerView) g_mapViewHooks.registerView(view);
}

void unregisterMapView(MapViewRecord* view) {
    if (g_mapViewHooks.unregisterView) g_mapViewHooks.unregisterView(view);
}

void scrollMapViewBy(MapViewRecord* view, int32_t dx, int32_t dy) {
    if (g_mapViewHooks.scrollBy) g_mapViewHooks.scrollBy(view, dx, dy);
}

void scrollMapViewTo(MapViewRecord* view, int32_t x, int32_t y) {
    if (g_mapViewHooks.scrollTo) g_mapViewHooks.scrollTo(view, x, y);
}

// Without the hook the outputs stay untouched, which RadarSectionControl::viewFrame uses to
// recognise a corner without a cell.
bool mapScreenToCell(MapViewRecord* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) {
    return g_mapViewHooks.screenToCell && g_mapViewHooks.screenToCell(view, x, y, cellX, cellY);
}

// The result tells only whether the hook exists, since the hook itself returns nothing.
bool mapCellToScreen(MapViewRecord* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY,
                     int32_t* outX, int32_t* outY) {
    if (!g_mapViewHooks.cellToScreen) return false;
    g_mapViewHooks.cellToScreen(view, cellX, cellY, subX, subY, outX, outY);
    return true;
}

// Clears just one member of g_screenHooks; the rest of that table is left as it is.
void resetMapSectionHooks() {
    g_mapViewHooks = {};
    g_screenHooks.pumpGameFrame = nullptr;
    g_mapShadeTable = nullptr;
    g_mapRedrawInProgress = false;
}
