#include "mapview/world_file_view.h"

#include "engine/hooks.h"
#include "mapview/ambient_sound.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/overview_map.h"
#include "mapview/tool_overlay.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "world/map_grid.h"
#include "world/world_file.h"

namespace {

void idle() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

void captureCamera(WorldViewBlock& view) {
    // Without a main map view on screen the block keeps the view it was loaded with.
    if (const MapView* main = findMainMapView()) {
        view.field0 = uint32_t(main->field0);
        view.zoom = uint32_t(main->zoom);
        view.centreX = uint32_t(main->originX);
        view.centreY = uint32_t(main->originY);
        view.field4 = uint32_t(main->width);
        view.field5 = uint32_t(main->height);
        view.rotation = uint32_t(main->rotation);
    }
}

// The cells' pictures (track, borders, rivers, marks, blends) of the whole world just read.
void drawLoadedCells() {
    buildLoadedCellPictures();
    idle();
}

void busy(bool on) {
    if (!g_cursorManager) return;
    if (on)
        g_cursorManager->beginBusy();
    else
        g_cursorManager->endBusy();
}

} // namespace

void restoreView(const WorldViewBlock& view, bool keepSelection) {
    // A zoom outside 2..7 is left alone by setZoom; the rotation turns by the difference, taken mod 4.
    if (MapView* main = findMainMapView()) {
        main->rotateBy(int32_t((view.rotation - uint32_t(main->rotation)) & 3));
        main->setZoom(int32_t(view.zoom));
        main->scrollTo(int32_t(view.centreX), int32_t(view.centreY));
        main->field0 = int32_t(view.field0);
    }
    if (!keepSelection) restoreViewSelection(view);
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
}

void installWorldFileView() {
    WorldFileHooks& h = g_worldFileHooks;
    // The loops of the world on screen end with it: the next world's ids name other buildings and trains.
    h.leaving = stopAmbientSounds;
    h.loading = [] {
        busy(true);
        selectMapTool(ToolSelect, false, -1, -1, -1, -1);
        idle();
    };
    h.loaded = [](bool ok) {
        if (ok) {
            drawLoadedCells();
            restoreView(g_worldView, true);
            computeToolOverlay(0);
            // Every loaded world starts with single track, no electrification, bridge 1.
            resetTrackToolOptions();
        }
        busy(false);
    };
    h.saving = [](WorldViewBlock& view, bool inMemory) {
        if (!inMemory) busy(true);
        selectMapTool(ToolSelect, false, -1, -1, -1, -1);
        captureCamera(view);
    };
    h.saved = [](bool inMemory) {
        if (!inMemory) busy(false);
    };
}
