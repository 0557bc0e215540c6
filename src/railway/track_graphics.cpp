/*
 * Maps track masks and corner masks to image indexes, laid out as single-track shapes, then the
 * same shapes doubled, then 15 corner fillers, and passes track changes on to the view.
 */
#include "railway/track_graphics.h"

#include "railway/railway_records.h"
#include "railway/station.h"
#include "world/map_grid.h"
#include "world/tables/track_shapes.h"
#include "world/view_marks.h"

#include <algorithm>

namespace {
int32_t countShapes() {
    int32_t n = 0;
    for (const TrackShapeRow& row : kTrackShapes)
        if (row.directionCount != kNoTrackShape) n = std::max(n, row.shape + 1);
    return n;
}
} // namespace

int32_t trackShapeCount() {
    static const int32_t n = countShapes();
    return n;
}

int32_t trackImageForMask(uint8_t mask, bool doubleTrack) {
    const TrackShapeRow& row = kTrackShapes[mask];
    if (row.directionCount == kNoTrackShape || mask == 0) return -1;
    return row.shape + (doubleTrack ? trackShapeCount() : 0);
}

// Expects masks 1 to 15: with 10 shapes, mask 1 gives image 20 and mask 15 gives 34, the last of
// 35.
int32_t cornerFillerImage(int32_t cornerMask) {
    return 2 * trackShapeCount() + ((cornerMask - 1) & 15);
}

int32_t trackImageCount() {
    return 2 * trackShapeCount() + 15;
}

void trackChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool preview) {
    if (preview) {
        markTrackPreviewCells(x0, y0, x1, y1);
        return;
    }
    updateCellDecorationFlags(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    markTrackCells(x0, y0, x1, y1);
}
