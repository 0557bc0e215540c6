/*
 * Walks the building table and asks the main map section to redraw the box of each non-preview
 * building whose image set, picked for the view's rotation, has a stepping frame.
 */
#include "mapview/building_animation.h"

#include "engine/image_set.h"
#include "mapview/map_renderer.h"
#include "mapview/record_pictures.h"
#include "railway/railway_records.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"
#include "world/records/railway.h"

namespace {
// One frame of two or more steps anywhere in the set is enough, whichever image is showing.
bool pictureAnimates(const ImageSet* set) {
    for (const ImageRecord& image : set->images)
        for (const ImageFrame& frame : image.frames)
            if (frame.steps >= 2) return true;
    return false;
}

void redrawAnimatedBuilding(MapSectionControl& section, const Building* b) {
    if (b->preview != 0) return;
    const ImageSet* set = buildingImageSet(b, section.view.rotation & 3);
    if (set && pictureAnimates(set)) section.redraw(b->box[0], b->box[1], b->box[2], b->box[3]);
}
} // namespace

void animateBuildings() {
    RecordTable* table = g_buildingTable;
    auto* section = dynamic_cast<MapSectionControl*>(findMainMapSection());
    if (!table || !section) return;
    // A depth count, not a flag: every path past here must reach the matching decrement.
    ++g_animatedImageRefreshDepth;
    for (uint32_t id = table->firstId(); id != 0; id = table->nextId(id))
        redrawAnimatedBuilding(*section, getBuilding(id));
    --g_animatedImageRefreshDepth;
}
