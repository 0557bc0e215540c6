// The draw nodes of laid and previewed track: layers 4 and 5 (single and double track) and, for a
// preview, 6 and 7, with corner fillers where neighbouring diagonals cross a cell's corners and the
// nodes of bridges, electrification fittings, station cells and river crossings.
#pragma once
#include <cstdint>

#include "railway/track_graphics.h" // the images of the shapes

// The company whose track the overview shows lit (others dimmed), 0 = none.
extern int32_t g_highlightedTrackCompany;

// Where layers 6 and 7 take a cell's preview from: the track layer's preview store (mask 0 = none;
// isDouble for layer 7). While null, the cells' own preview masks are drawn.
extern bool (*g_trackPreviewAt)(int32_t x, int32_t y, uint8_t* mask, bool* isDouble);

// Rebuilds the track nodes of the rectangle (x0, y0)-(x1, y1), laid or previewed, and marks the map
// sections over the cells whose nodes changed; false when a piece's mask has no image (the rest is
// drawn). The world keeps its own decoration flags: this changes no shared state.
bool refreshTrackGraphicsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool previewMode = false);
// Rebuilds the track nodes of the whole map.
void refreshTrackGraphicsWholeMap();
// The laid track's nodes of one cell whose list holds none yet (a world just loaded); true when it got
// any.
bool addLaidTrackNodes(int32_t x, int32_t y);
