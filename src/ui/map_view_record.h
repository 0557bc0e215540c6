// The camera record embedded in every map section. The toolkit sets zoom, width, height and rotation
// when it creates a section; everything else belongs to the map view code, which names the record with
// its operations (struct MapView, mapview/map_view.h; the toolkit reaches them only through the
// map-section hooks). The first seven fields line up with the world file's view block.
#pragma once
#include <cstdint>

struct Font;
// The map view code's name for the record; the links point at it so walking the view list needs no
// cast. The toolkit never follows them.
struct MapView;

struct MapViewRecord {
    int32_t field0 = 0;               // kept as a world file holds it
    int32_t zoom = 0;                 // 2..7; a cell is 2^zoom pixels wide, drawing shift 7 - zoom
    int32_t originX = 0, originY = 0; // world pixel of the top-left corner, never clamped
    int32_t width = 0, height = 0;    // pixels
    int32_t rotation = 0;             // quarter turns 0..3
    int32_t attached = 0;             // 1 while in the view list
    MapView* prevView = nullptr;
    MapView* nextView = nullptr;
    Font* labelFont = nullptr;
    Font* trackLabelFont = nullptr;  // none while nobody holds the track label font
    int32_t drawnCellBounds[4] = {}; // least x, least y, greatest x, greatest y of drawable cells
    uint8_t* cellFlags = nullptr;    // one flag byte per map cell while attached
    int32_t reclassify = 0;          // the dirty rectangle holds cells
    int32_t fullRedraw = 0;          // the renderer's full-redraw mark
    int32_t dirtyRect[4] = {};       // x0, x1, y0, y1 in cells
};
constexpr int32_t kDefaultZoom = 5;
constexpr int32_t kDefaultRotation = 1;
