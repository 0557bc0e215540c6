// The map view's steps around a world file (WorldFileHooks, world/world_file.h): before a load the
// world on screen is let go, after it the view builds its pictures of the cells and takes the saved
// camera; a save takes the camera into the view block and the overview picture into the header.
#pragma once

struct WorldViewBlock;

void installWorldFileView();
// The block's camera on the main map view, and its selection too unless kept.
void restoreView(const WorldViewBlock& view, bool keepSelection);
