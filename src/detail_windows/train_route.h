// The route of the train detail screen: the stop list (730) with a row of controls per stop, selecting
// a stop, the next-stop, option and remove commands, and stops dragged in from the route map (703).
// Every change goes out as a game command; the list is redrawn when the command has run.
#pragma once
#include <cstdint>
#include <string>

#include "engine/ui_event.h"

struct TrainRouteStop;
struct Train;
struct ControlRecord;
class Control;

// A drag from the route map. The slot is where the stop would go, counted from the list's top row;
// kSlotNotYet while the drag hovers no row yet.
struct RouteDrag {
    int32_t count = 0;   // a drag runs while above 0
    int32_t nesting = 0; // above 0 while the screen itself ends the drag: the drop inserts nothing
    int32_t slot = -1;
    int32_t value = -1; // a station id, or kOverviewTrackItem for a point of the map
    int32_t cellX = 0, cellY = 0;
};
constexpr int32_t kSlotNotYet = 999;
struct TrainRouteState {
    RouteDrag drag;
    // The list's top row kept across a route command (-1: none kept), so the list does not jump.
    int32_t stopListSavedTop = -1;
    // The stop list is rebuilt by code: its selection callback leaves that alone.
    bool rebuildingStops = false;
};
extern TrainRouteState g_trainRoute;

// Rows at or above this get no controls: their ids would run into the next kind's range.
constexpr int32_t kMaxStopRowControls = 100;

// Rebuilds the stop list's rows from the current train (Part of the screen's redraw after a command).
void refreshTrainDetailStops(int32_t update, int32_t reselect);
// Builds the rows' controls again (the edit buffer's pictures follow the edit mode).
void rebuildStopRows();
// Installs the list's and the route map's callbacks and hides the insertion markers; on every fill.
void installRouteCallbacks();
void hideInsertMarkers();
// Ends a drag from the route map without a drop (Escape, a change of train, leaving the screen).
void endRouteMapDrag();
// The route's part of the screen handler: 0 when it consumed the event.
uint32_t routeEditEvent(UiEvent* event);
// Controls 706, 707, 708 and 712 by the selection and edit mode; 776 and 777 enabled.
void refreshRouteEnableStates();
// The label of stop `index` (from 0): a station's name, or text 3325 and the stop's number.
std::string stopLabel(const TrainRouteStop& stop, int32_t index);

// The slot a hover gives: the hovered page slot (+1 in a row's lower half), or the old slot where no row
// is hovered, never beyond the rows below the top row.
int32_t insertionSlot(int32_t pageSlot, int32_t lowerHalf, int32_t oldSlot, int32_t rows, int32_t topRow);
// Whether a dragged item may become a stop: a live station, or a point on the map whose cell has track.
bool dropItemValid(int32_t value, int32_t cellX, int32_t cellY);

// The drag's steps, as the route map and the list call them.
void beginRouteDrag(int32_t value, int32_t cellX, int32_t cellY);
void hoverStopList(int32_t pageSlot, int32_t lowerHalf);
// The drop: inserts only when released over the list.
void dropOnStopList(bool overList);

// The record of a control the route or car editing makes by code: layer 3, no pixel hit test.
ControlRecord codeControlRecord(uint16_t id, uint16_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
                                const char* help, Control* parent);

void resetRouteState();
