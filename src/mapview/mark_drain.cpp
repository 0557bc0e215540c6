#include "mapview/mark_drain.h"

#include "world/map_grid.h"
#include "mapview/view_screen_hooks.h"
#include "world/screen_mode.h"
#include "world/view_marks.h"
#include "mapview/dirty_regions.h"
#include "world/terrain_tiles.h"
#include "railway/track_graphics.h"
#include "ui/control.h"
#include "ui/map_section.h"
#include "ui/map_view.h"
#include "ui/screen_update.h"

void installMarkDrain() {
    g_viewMarkHooks.held = [] { ++g_refreshSuspended; };
    g_viewMarkHooks.released = [] { --g_refreshSuspended; };
    g_viewMarkHooks.cellsChanged = addDirtyRect;
    g_viewMarkHooks.redrawMapSections = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        redrawControlsOfType(kMapSectionControl, x0, y0, x1, y1);
    };
    g_viewMarkHooks.mainViewRotation = [] {
        const MapView* main = findMainMapView();
        return main ? main->rotation & 3 : 1;
    };
    watchViewMarks(true);
}

void drawWorldMarks() {
    const ViewMarks m = drainViewMarks();
    if (!m.any()) return;
    if (!m.ground.empty())
        refreshTerrainRect(m.ground.x0, m.ground.y0, m.ground.x1 - m.ground.x0 + 1,
                           m.ground.y1 - m.ground.y0 + 1);
    if (!m.cells.empty()) addDirtyRect(m.cells.x0, m.cells.y0, m.cells.x1, m.cells.y1);
    if (!m.track.empty()) redrawTrackGraphicsRect(m.track.x0, m.track.y0, m.track.x1, m.track.y1);
    if (!m.sections.empty())
        redrawControlsOfType(kMapSectionControl, m.sections.x0, m.sections.y0, m.sections.x1, m.sections.y1);
    if (m.wholeMap) {
        ++g_refreshSuspended;
        addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        markAllViewsRedrawn();
        redrawAllMapSections();
        --g_refreshSuspended;
    }
    if (m.statusDisplays && g_screenMode == kMainMapScreenMode && g_viewScreenHooks.drawDateDisplay)
        g_viewScreenHooks.drawDateDisplay();
    if (m.wholeScreen) invalidateWholeScreen();
    if (m.newWorld && g_viewScreenHooks.panelsForNewWorld) g_viewScreenHooks.panelsForNewWorld();
}
