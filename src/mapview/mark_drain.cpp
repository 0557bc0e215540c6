/*
 * Turns the marks left by world changes into redraw work for the map views. drawWorldMarks is the
 * path for a frame: it builds the marked pictures, then drains the remaining marks into dirty
 * cells, sections and windows. The other functions do part of that work early, for a view that is
 * drawn or picked from before the frame's drain.
 */
#include "mapview/mark_drain.h"

#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_view.h"
#include "mapview/track_pictures.h"
#include "mapview/view_screen_hooks.h"
#include "ui/control.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/screen_mode.h"
#include "world/view_marks.h"

void installMarkDrain() {
    // Hold and release count up and down, so nested holds work as long as each one is released.
    g_viewMarkHooks.held = [] { ++g_refreshSuspended; };
    g_viewMarkHooks.released = [] { --g_refreshSuspended; };
    g_viewMarkHooks.mainViewRotation = [] {
        const MapView* main = findMainMapView();
        // Without a main map view the answer is rotation 1; the mask keeps it within 0..3.
        return main ? main->rotation & 3 : 1;
    };
    watchViewMarks(true);
}

void takeMarkedCells() {
    const CellBox cells = drainMarkedCells();
    if (!cells.empty()) addDirtyRect(cells.x0, cells.y0, cells.x1, cells.y1);
}

void bringRotationCachesUpToDate(int32_t rotation) {
    // The order matters: taking the marks and flushing them can make this rotation's cache stale,
    // so the test for that comes last. A rotation without vertices is built on first use.
    takeMarkedCells();
    flushDirtyRegion();
    if (g_rotationBox[rotation & 3].set || !rotationVertices(rotation)) rebuildRotationCache(rotation);
}

void buildMarkedPictures() {
    // The boxes include both corners. refreshTerrainRect wants a size where the other calls want
    // corners, so x 3..5 becomes a width of 3.
    const ViewMarks m = drainPictureMarks();
    // The ground goes first: a river's mouth turns the coast piece the ground laid.
    if (!m.ground.empty())
        refreshTerrainRect(m.ground.x0, m.ground.y0, m.ground.x1 - m.ground.x0 + 1,
                           m.ground.y1 - m.ground.y0 + 1);
    if (!m.rivers.empty()) rebuildRiverPieces(m.rivers.x0, m.rivers.y0, m.rivers.x1, m.rivers.y1);
    if (!m.cellMarks.empty())
        rebuildCellMarkPieces(m.cellMarks.x0, m.cellMarks.y0, m.cellMarks.x1, m.cellMarks.y1);
    if (!m.track.empty()) refreshTrackGraphicsRect(m.track.x0, m.track.y0, m.track.x1, m.track.y1);
    if (!m.trackPreview.empty())
        refreshTrackGraphicsRect(m.trackPreview.x0, m.trackPreview.y0, m.trackPreview.x1, m.trackPreview.y1,
                                 true);
}

void drawWorldMarks() {
    // The pictures rebuilt first mark cells and sections of their own, drawn with the rest.
    buildMarkedPictures();
    const ViewMarks m = drainViewMarks();
    if (!m.any()) return;
    if (!m.cells.empty()) addDirtyRect(m.cells.x0, m.cells.y0, m.cells.x1, m.cells.y1);
    if (!m.sections.empty())
        redrawControlsOfType(kMapSectionControl, m.sections.x0, m.sections.y0, m.sections.x1, m.sections.y1);
    if (m.wholeMap) {
        // Keeps the screen update back until the cells, views and sections have all been marked.
        ++g_refreshSuspended;
        addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        markAllViewsRedrawn();
        redrawAllMapSections();
        --g_refreshSuspended;
    }
    if (m.overviews) redrawControlsOfType(kRadarSectionControl, -1, -1, -1, -1);
    if (m.statusDisplays && g_screenMode == kMainMapScreenMode && g_viewScreenHooks.drawDateDisplay)
        g_viewScreenHooks.drawDateDisplay();
    if (m.wholeScreen) invalidateWholeScreen();
    if (m.newWorld && g_viewScreenHooks.panelsForNewWorld) g_viewScreenHooks.panelsForNewWorld();
}
