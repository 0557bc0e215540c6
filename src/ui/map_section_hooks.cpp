#include "ui/map_section_hooks.h"

#include "ui/screen_update.h"

MapDrawHook g_mapDrawHook = nullptr;
MapViewHook g_mapViewRegisterHook = nullptr;
MapViewHook g_mapViewUnregisterHook = nullptr;
MapScrollHook g_mapScrollByHook = nullptr;
MapScrollHook g_mapScrollToHook = nullptr;
MapScreenToCellHook g_mapScreenToCellHook = nullptr;
MapCellToScreenHook g_mapCellToScreenHook = nullptr;
MapBoxHook g_mapBoxHook = nullptr;
MapSizeHook g_mapSizeHook = nullptr;
PumpGameFrameHook g_pumpGameFrameHook = nullptr;
const void* g_mapShadeTable = nullptr;
bool g_mapRedrawInProgress = false;

void mapSizeInCells(int32_t* width, int32_t* height) {
    *width = *height = 0;
    if (g_mapSizeHook) g_mapSizeHook(width, height);
    if (*width < 0) *width = 0;
    if (*height < 0) *height = 0;
}

void pumpGameFrameThroughHook(int32_t delayMs) {
    if (g_pumpGameFrameHook)
        g_pumpGameFrameHook(delayMs);
    else
        updateScreen(true, false);
}

void registerMapView(MapView* view) {
    if (g_mapViewRegisterHook) g_mapViewRegisterHook(view);
}

void unregisterMapView(MapView* view) {
    if (g_mapViewUnregisterHook) g_mapViewUnregisterHook(view);
}

void scrollMapViewBy(MapView* view, int32_t dx, int32_t dy) {
    if (g_mapScrollByHook) g_mapScrollByHook(view, dx, dy);
}

void scrollMapViewTo(MapView* view, int32_t x, int32_t y) {
    if (g_mapScrollToHook) g_mapScrollToHook(view, x, y);
}

bool mapScreenToCell(MapView* view, int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) {
    return g_mapScreenToCellHook && g_mapScreenToCellHook(view, x, y, cellX, cellY);
}

bool mapCellToScreen(MapView* view, int32_t cellX, int32_t cellY, int32_t subX, int32_t subY, int32_t* outX,
                     int32_t* outY) {
    if (!g_mapCellToScreenHook) return false;
    g_mapCellToScreenHook(view, cellX, cellY, subX, subY, outX, outY);
    return true;
}

void resetMapSectionHooks() {
    g_mapDrawHook = nullptr;
    g_mapViewRegisterHook = g_mapViewUnregisterHook = nullptr;
    g_mapScrollByHook = g_mapScrollToHook = nullptr;
    g_mapScreenToCellHook = nullptr;
    g_mapCellToScreenHook = nullptr;
    g_mapBoxHook = nullptr;
    g_mapSizeHook = nullptr;
    g_pumpGameFrameHook = nullptr;
    g_mapShadeTable = nullptr;
    g_mapRedrawInProgress = false;
}
