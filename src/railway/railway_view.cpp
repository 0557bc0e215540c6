/*
 * Forwards the railway's view and sound requests through one table of function pointers. Each
 * wrapper tests its own member before calling it, so with nothing installed the commands do
 * nothing and the two queries answer 0, and a table filled only in part works as well.
 */
#include "railway/railway_view.h"

#include "railway/railway_records.h"
#include "world/records/railway.h"

RailwayViewHooks g_railwayViewHooks;

int32_t soundVolumeAtCell(int32_t x, int32_t y) {
    return g_railwayViewHooks.soundVolumeAt ? g_railwayViewHooks.soundVolumeAt(x, y) : 0;
}

void playSoundAtCellIfHeard(int32_t row, int32_t x, int32_t y) {
    if (g_railwayViewHooks.playSoundAtCell) g_railwayViewHooks.playSoundAtCell(row, x, y);
}

void buildingSoundStops(Building* building) {
    if (g_railwayViewHooks.buildingRemoved) g_railwayViewHooks.buildingRemoved(building);
}

void beginLongChange(const char* status) {
    if (g_railwayViewHooks.beginLongChange) g_railwayViewHooks.beginLongChange(status);
}

void endLongChange() {
    if (g_railwayViewHooks.endLongChange) g_railwayViewHooks.endLongChange();
}

void toolOverlayStale() {
    if (g_railwayViewHooks.toolOverlayStale) g_railwayViewHooks.toolOverlayStale();
}

int32_t viewDiagonalParity() {
    return g_railwayViewHooks.viewDiagonalParity ? g_railwayViewHooks.viewDiagonalParity() : 0;
}
