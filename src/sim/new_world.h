// Making and tearing down a world: the tables, the grid and the defaults a new world starts from, and
// the removal cascade through the railway's and the economy's own deletes.
#pragma once
#include <cstdint>

void createNewWorld(uint32_t width, uint32_t height);
// A new world whose every cell and corner byte a load writes: `fillGrid(context)` writes them as soon as
// the grid exists (before anything can read it), so the grid is neither zeroed nor laid with ground the
// file replaces.
void createWorldToLoad(uint32_t width, uint32_t height, void (*fillGrid)(const void*), const void* context);
void destroyWorldTables();

// The map size the view's rotation caches were last made for is forgotten: the next world is a new size.
void resetWorldCreateState();
