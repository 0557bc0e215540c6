// The map view: the camera record every map section embeds (ui/map_view_record.h) with the operations
// the map view code defines on it, and the typed accessors that give a record so. The view adds no
// data, so a section's record is its view as it stands.
#pragma once
#include "ui/map_section.h"
#include "ui/map_view_record.h"

#include <cstdint>
#include <type_traits>

struct MapView : MapViewRecord {
    // The camera (map_camera.cpp): each change keeps the middle of the view in place (rotation and
    // zoom), marks the view for reclassification and redraws the sections showing it.
    void setRotation(int32_t rotation);
    void rotateBy(int32_t quarterTurns);
    void setZoom(int32_t zoom);
    void zoomBy(int32_t steps); // ignored when the zoom would leave 2..7
    void scrollBy(int32_t dx, int32_t dy);
    void scrollTo(int32_t x, int32_t y);
    void setGeometry(int32_t x, int32_t y, int32_t w, int32_t h);
    // Grows the view's dirty cell rectangle and sets its reclassify mark (dirty_regions.cpp).
    void addDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The view list (view_list.cpp): attach allocates the cell flags and chooses the fonts; detach
    // frees them.
    void attach();
    void detach();
};
static_assert(sizeof(MapView) == sizeof(MapViewRecord) && std::is_standard_layout_v<MapView>);

inline MapView* mapViewOf(MapViewRecord* record) {
    return static_cast<MapView*>(record);
}
inline const MapView* mapViewOf(const MapViewRecord* record) {
    return static_cast<const MapView*>(record);
}
inline MapView* mapViewOf(MapSectionControl* section) {
    return mapViewOf(&section->view);
}
// The main map section's view, null when there is none.
inline MapView* findMainMapView() {
    return mapViewOf(findMainMapViewRecord());
}
