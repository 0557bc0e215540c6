// Scrolling the main view to an object, as a player brings it into sight before pressing it.
#pragma once

#include "mapview/map_camera.h"
#include "mapview/map_view.h"
#include "mapview/tool_clicks.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace census {

// The main view scrolled so that the top corner of the cell at ground level stands at the map section's
// middle; false when there is no main map. The view's scroll offset at that place is given back.
inline bool centreViewOn(int32_t cellX, int32_t cellY, int32_t* ox = nullptr, int32_t* oy = nullptr) {
    auto* section = dynamic_cast<MapSectionControl*>(findMainMapSection());
    if (!section) return false;
    MapView* view = mapViewOf(section);
    const int32_t shift = 7 - view->zoom;
    int32_t wx = 0, wy = INT32_MAX;
    for (auto [u, v] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
        int32_t px = 0, py = 0;
        cellPointToWorldPixel(view, cellX, cellY, u, v, &px, &py);
        if (py < wy) wx = px, wy = py;
    }
    const int32_t x = (wx >> shift) - view->width / 2, y = (wy >> shift) - view->height / 2;
    view->scrollTo(x, y);
    if (ox) *ox = x;
    if (oy) *oy = y;
    return true;
}

// The main view scrolled so that the select tool picks the object at the map section's middle, where the
// census presses the section: the top corner of the object's cell at ground level put at the middle, then
// the view moved up a pixel at a time, as ground and buildings stand above the flat map, then about
// the cell's whole picture. False when no place within reach shows the object there.
inline bool pickedAtMiddle(const MapObjectAtPoint& object, int32_t cellX, int32_t cellY) {
    int32_t ox = 0, oy = 0;
    if (!centreViewOn(cellX, cellY, &ox, &oy)) return false;
    const Control* section = findMainMapSection();
    MapView* view = mapViewOf(dynamic_cast<MapSectionControl*>(findMainMapSection()));
    const int32_t mx = section->screenX() + section->rec.width / 2,
                  my = section->screenY() + section->rec.height / 2;
    for (int32_t dy = -2; dy > -160; --dy)
        for (int32_t dx : {0, -1}) {
            view->scrollTo(ox + dx, oy + dy);
            if (findMapCellAtScreenPoint(UiEvent{}, mx, my) == object) return true;
        }
    // A car stands off its cell's corner, where its track runs: the cell's whole picture searched.
    for (int32_t dy = 4; dy > -48; dy -= 2)
        for (int32_t dx = -32; dx <= 32; dx += 2) {
            view->scrollTo(ox + dx, oy + dy);
            if (findMapCellAtScreenPoint(UiEvent{}, mx, my) == object) return true;
        }
    return false;
}

} // namespace census
