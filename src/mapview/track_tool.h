// The track tool (tool 4): a drag between two cells previews a path of laying track (railway/
// track_laying.h) on this machine alone, with its price in the help line, and on release posts the
// lay-track command that lays it on every machine alike.
#pragma once
#include <cstdint>

#include "railway/track_laying.h"

struct MapView;

// Has the track drawing's layers 6 and 7 read the preview store, and a preview show its price line.
void installTrackPreviewDrawing();
// Preview: runs the operation at once. Lay: fills and posts a lay-track command for the local acting
// company and answers true.
bool requestBuildTrack(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                       int32_t endDir, bool preview, bool single, bool electrify, int32_t bridgeType,
                       bool straightOnly);

// The direction the track tool points at in cell (x, y) of the view for view pixel (px, py), moved to
// the nearest one the company may lay from there.
int32_t chooseTrackDirection(uint32_t company, MapView* view, int32_t x, int32_t y, int32_t px, int32_t py);

// The track tool's drag (tool 4): option D of the panel (0 free, 1 snapped to lines, 2 and more one
// step of fixed offset), the press, each pointer move and the release.
struct TrackDrag {
    int32_t startX = 0, startY = 0;
    int32_t endX = -1, endY = 0;
    int32_t startDir = 0, endDir = 0;
    int32_t lastPx = -100, lastPy = -100;
    bool active = false;
    bool straight = false; // the straight-only flag of the last step
    int32_t optionD = 0;
};
extern TrackDrag g_trackDrag;
// The end of a D = 1 drag: straight or diagonal from the start.
void snapTrackEnd(int32_t startX, int32_t startY, int32_t* endX, int32_t* endY);
void trackToolPress(MapView* view, int32_t px, int32_t py);
void trackToolMove(MapView* view, int32_t px, int32_t py, bool held);
void confirmLayTrack();
// The help line's last text from the tool (tests read it).
const char* trackToolMessage();

void resetTrackToolState();
