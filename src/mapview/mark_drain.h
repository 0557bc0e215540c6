// The map view's side of the world's marks (world/view_marks.h): it watches them from start-up and draws
// what they name once a frame, and it holds the screen update while the world is mid-change.
#pragma once
#include <cstdint>

void installMarkDrain();
// Drains the marks and turns them into redraws: the cells' pictures rebuilt, map views and windows
// marked dirty, for the frame's screen update that follows.
void drawWorldMarks();
// Builds the pictures of the cells marked so far at once (track, ground, rivers, mark pieces), for a
// view drawn before the frame's drain; the cells and sections they change stay marked for it.
void buildMarkedPictures();
// Turns the changed cells marked so far into the views' dirty cells at once: drawing a view or picking a
// cell in it reads them, and must not see the cells as they were before the change.
void takeMarkedCells();
// The changed cells taken, the heights and lights worked out and a rotation's vertex and cell caches
// rebuilt where stale: what a view in that rotation draws and picks from.
void bringRotationCachesUpToDate(int32_t rotation);
