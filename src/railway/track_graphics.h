// The draw nodes of laid and previewed track: layers 4 and 5 (single and double track) and, for a
// preview, 6 and 7, with corner fillers where neighbouring diagonals cross a cell's corners and the
// nodes of bridges, electrification fittings, station cells and river crossings.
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

// The company whose track the overview shows lit (others dimmed), 0 = none.
extern int32_t g_highlightedTrackCompany;

// Where layers 6 and 7 take a cell's preview from: the track layer's preview store (mask 0 = none;
// isDouble for layer 7). While null, the cells' own preview masks are drawn.
extern bool (*g_trackPreviewAt)(int32_t x, int32_t y, uint8_t* mask, bool* isDouble);

// Rebuilds the track nodes of the rectangle (x0, y0)-(x1, y1); false when a piece's mask has no
// image (the rest is drawn). A preview leaves the decoration flags alone: it changes no shared state.
bool refreshTrackGraphicsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool previewMode = false);
// Rebuilds the track nodes of the whole map.
void refreshTrackGraphicsWholeMap();
// The laid track's nodes of a rectangle the world marked, drawn again; the world has set its own flags.
void redrawTrackGraphicsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The laid track's nodes of one cell whose list holds none yet (a world just loaded); true when it got
// any.
bool addLaidTrackNodes(int32_t x, int32_t y);
