// Where each track shape's picture lies in the track image sets: the removal rule asks whether a shape
// has one, and the data kit lays the sets out by it.
#pragma once
#include <cstdint>

// "tracks.imb": the single-track image of each track shape, then the double-track images, then
// the corner fillers by corner mask (1..15). "trackd.imb": the fittings below.
int32_t trackShapeCount();
// Image of a direction mask in the track set, or -1 when no piece can have it.
int32_t trackImageForMask(uint8_t mask, bool doubleTrack);
int32_t cornerFillerImage(int32_t cornerMask); // 1..15
int32_t trackImageCount();
enum : int32_t {
    kTrackFittingImage = 0,  // electrification masts
    kRiverCrossingImage = 1, // track over a river
    kStationCellImage = 2,   // platform of a station cell
    kBridgeImageBase = 3,    // + structure type 1..5
    kTrackDecorationImages = 9,
};

// The track of the box (x0, y0)-(x1, y1) changed, laid or previewed. For laid track the decoration
// flags of the box and a cell around it follow it now; the view draws the box's track again at its drain.
void trackChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool preview = false);
