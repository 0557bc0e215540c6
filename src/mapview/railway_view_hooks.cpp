#include "mapview/railway_view_hooks.h"

#include "engine/image_set.h"
#include "mapview/ambient_sound.h"
#include "mapview/map_renderer.h"
#include "mapview/mark_drain.h"
#include "mapview/record_pictures.h"
#include "mapview/tool_overlay.h"
#include "mapview/view_list.h"
#include "railway/building.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "ui/control.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/records/railway.h"

namespace {
bool pictureAnimates(const ImageSet* set) {
    for (const ImageRecord& image : set->images)
        for (const ImageFrame& frame : image.frames)
            if (frame.steps >= 2) return true;
    return false;
}

// The building's cells drawn again on the main view when its picture animates. The frame step holds
// map drawing while it animates the buildings and then redraws the sections once, so these requests
// cost nothing of their own.
void redrawAnimatedBuilding(const Building* b) {
    auto* section = dynamic_cast<MapSectionControl*>(findMainMapSection());
    if (!section || b->preview != 0) return;
    const ImageSet* set = buildingImageSet(b, section->view.rotation & 3);
    if (set && pictureAnimates(set)) section->redraw(b->box[0], b->box[1], b->box[2], b->box[3]);
}
} // namespace

void installRailwayViewHooks() {
    RailwayViewHooks& h = g_railwayViewHooks;
    h.soundVolumeAt = ambientVolumeAt;
    h.playSoundAtCell = [](int32_t row, int32_t x, int32_t y) { playSoundAtCell(row, x, y); };
    h.buildingRemoved = stopObjectSound;
    h.buildingAnimates = redrawAnimatedBuilding;
    h.toolOverlayStale = [] { computeToolOverlay(0); };
    h.viewDiagonalParity = mapDiagonalParity;
    h.regionRepainted = [] {
        buildMarkedPictures();
        redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
        redrawControlsOfType(kRadarSectionControl, -1, -1, -1, -1);
        updateScreen();
    };
    h.beginLongChange = [](const char* status) {
        showTimedStatusText(status, true, 3000);
        if (g_cursorManager) g_cursorManager->beginBusy();
    };
    h.endLongChange = [] {
        if (g_cursorManager) g_cursorManager->endBusy();
    };
}
