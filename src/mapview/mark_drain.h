// The map view's side of the world's marks (world/view_marks.h): it watches them from start-up and draws
// what they name once a frame, and it holds the screen update while the world is mid-change.
#pragma once

void installMarkDrain();
// Drains the marks and turns them into redraws: track and ground pictures rebuilt, map views and windows
// marked dirty, for the frame's screen update that follows.
void drawWorldMarks();
// Turns the changed cells marked so far into the views' dirty cells at once: drawing a view or picking a
// cell in it reads them, and must not see the cells as they were before the change.
void takeMarkedCells();
