// Least behaviour of the map view's hooks: a world without map views still has a size. Replaced by
// src/mapview.
#include "core/services/mapview.h"

#include "core/map_grid.h"
#include "ui/map_section_hooks.h"

void installMapViewHooks() {
    g_mapViewHooks.mapSize = [](int32_t* w, int32_t* h) {
        *w = g_mapWidth;
        *h = g_mapHeight;
    };
}
