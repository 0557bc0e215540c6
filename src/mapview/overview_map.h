// The overview mini-map: the whole map drawn small in a radar section, terrain shaded with a fixed
// per-pixel noise, track coloured by owner, and either the cities with the main view's outline (the
// main screen's overview, control 269) or the stations, waypoints and trains of the train window's
// route map (control 703). It also answers which station or track cell lies under the pointer.
#pragma once
#include "mapview/main_window_ids.h"
#include <cstdint>

class RadarSectionControl;
struct Bitmap;

constexpr uint16_t kRouteMapRadarId = 703;
constexpr int32_t kOverviewTrackItem = 12345;

// Inclusive pixel box.
struct OverviewBox {
    int32_t left, top, right, bottom;
};

// How a radar maps cells to pixels: the control's box, the cell at its top-left corner (16.16) and
// pixels per cell and cells per pixel on each axis (16.16).
struct OverviewScale {
    int32_t left, top, width, height;
    int64_t originX, originY;
    uint32_t sx, sy;
    uint32_t stepX, stepY;
    static OverviewScale of(const RadarSectionControl* radar);
    int32_t pixelX(int32_t cellX) const {
        return left + int32_t(((int64_t(cellX) << 16) - originX) * sx >> 32);
    }
    int32_t pixelY(int32_t cellY) const {
        return top + int32_t(((int64_t(cellY) << 16) - originY) * sy >> 32);
    }
};

// Display switches of the local machine, never shared: marked track, every company's trains, marked
// stations.
struct OverviewSwitches {
    bool markedTrack = false;
    bool allTrains = false;
    bool markedStations = false;
};
extern OverviewSwitches g_overviewSwitches;

// The train the route map shows (0: none) and whether it draws the trains.
extern uint32_t g_routeMapTrain;

// The radar's draw callback (ControlDrawFn form: the control id first).
void drawOverviewMap(uint32_t controlId, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t);
// The radar's hover callback: (x, y) relative to the control.
void overviewHoverAt(uint32_t controlId, int32_t x, int32_t y);

void buildOverviewMapImage(Bitmap* target, const OverviewBox& box, const OverviewScale& s);
void drawOverviewTrack(Bitmap* target, const OverviewBox& box, const OverviewScale& s, bool objectFlag);
void drawOverviewCities(Bitmap* target, const OverviewBox& box, const OverviewScale& s);
void drawOverviewViewFrame(Bitmap* target, const OverviewBox& box, RadarSectionControl* radar);
void drawOverviewMarkers(Bitmap* target, const OverviewBox& box, const OverviewScale& s, uint32_t trainId,
                         bool drawTrains, uint32_t highlightTrain);

struct OverviewHit {
    int32_t item; // a station id, kOverviewTrackItem for a track cell, 0 for nothing
    int32_t cellX, cellY;
};
// Mouse position in screen pixels.
OverviewHit overviewHitTest(RadarSectionControl* radar, int32_t mouseX, int32_t mouseY);
void overviewHover(RadarSectionControl* radar, int32_t mouseX, int32_t mouseY);
// The picture of a train's symbol (9 + heading for the window's train, 17 + heading for others): the
// station plates already take those numbers when hovered or numbered, so the trains' pictures follow
// the last station symbol in "statnsym.imb".
constexpr int32_t kOverviewTrainPictures = 78;
inline int32_t overviewTrainPicture(int32_t symbol) {
    return kOverviewTrainPictures + symbol - 9;
}
// The hovered item and the label's box (inclusive; right < left while none).
OverviewHit overviewHovered();
OverviewBox overviewLabelBox();

// The station symbols go back to the cache (loaded again when next drawn).
void releaseOverviewSymbols();
// Drops the hover state and the symbol images.
void resetOverviewMap();
