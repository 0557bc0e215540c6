/*
 * Fills the railway's table of view callbacks with the map view's own functions, so that railway
 * code reaches sounds, the tool overlay, the status text and the cursor through g_railwayViewHooks
 * alone.
 */
#include "mapview/railway_view_hooks.h"

#include "mapview/ambient_sound.h"
#include "mapview/map_renderer.h"
#include "mapview/tool_overlay.h"
#include "railway/railway_view.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"

void installRailwayViewHooks() {
    RailwayViewHooks& h = g_railwayViewHooks;
    h.soundVolumeAt = ambientVolumeAt;
    h.playSoundAtCell = [](int32_t row, int32_t x, int32_t y) { playSoundAtCell(row, x, y); };
    h.buildingRemoved = stopObjectSound;
    h.toolOverlayStale = [] { computeToolOverlay(0); };
    h.viewDiagonalParity = mapDiagonalParity;
    h.beginLongChange = [](const char* status) {
        showTimedStatusText(status, true, 3000);
        // Without a cursor manager the status text still shows.
        if (g_cursorManager) g_cursorManager->beginBusy();
    };
    h.endLongChange = [] {
        if (g_cursorManager) g_cursorManager->endBusy();
    };
}
