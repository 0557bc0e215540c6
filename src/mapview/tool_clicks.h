// What the current map tool does with the mouse over the main map section: a press applies it once at
// the cell under the pointer, a move previews it there and, with the left button held, applies it
// again on every new cell. Changes to a company's property (buildings, stations, bulldozing) are only
// ever filled into game commands; the map-editing tools change the map directly, which is why they are
// off with two or more seats. Previews (ghosts, hover, overlay, help line) change nothing shared.
#pragma once
#include "engine/ui_event.h"
#include "railway/railway_commands.h"

#include <cstdint>

// Modifier bits of a mouse event (p4): the left button held, a modifier key held.
constexpr uint32_t kDragButtonBit = 0x400;
constexpr uint32_t kModifierKeyBits = 0x3;

// The routes of the main screen: a press on the map, every move, the release of a track drag.
void onMapToolClick(const UiEvent& event);
void onMapToolDrag(const UiEvent& event);
void onMapToolRelease();
// The same with the cell already found (onMap false: the pointer left the map).
void mapToolPress(int32_t x, int32_t y, uint32_t modifiers);
void mapToolMove(bool onMap, int32_t x, int32_t y, uint32_t modifiers);

// Erases the hover preview of the current tool and forgets the hover cell.
void eraseMapToolHover();
// Ends the track tool's preview when the tool is left.
void clearTrackPreviewOfTool();

// The height drag of tool 1: reads input itself (`waitForEvent`) until the button is released or the
// window closes, raising or lowering the pressed cell's brush as the pointer moves up or down.
void dragTerrainHeight(int32_t x, int32_t y, int32_t startScreenY);

// Scatters the weighted mix 0..17 of terrain types 1..7 over the cells of types 1..7 in the rectangle,
// each taking the type of its nearest seed; the seeds come from the game's random stream.
void scatterTerrainMix(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t mix);
constexpr int32_t kTerrainMixes = 18;
int32_t terrainMixWeight(int32_t mix, int32_t terrainType);

// Chooses a station row's orientation for the cell: the station tool's choice 0..7 turned by the main
// view's rotation, or with choice 8 the first orientation that fits near the cell.
void chooseBuildingOrientation(int32_t* row, int32_t x, int32_t y);
// The row of the group of eight for a fixed choice 0..7 seen in the view's rotation 0..3.
int32_t orientedRowForChoice(int32_t row, int32_t choice, int32_t rotation);

// The select tool's memory: the station or train last selected and when (2500 ms make a double press).
struct SelectMemory {
    uint32_t station = 0, train = 0;
    uint32_t time = 0;
};
extern SelectMemory g_selectMemory;
constexpr uint32_t kDoublePressMs = 2500;
// What a press of the select tool on a station did: 0 nothing, 1 selected, 2 opened its screen.
int32_t selectStationPress(uint32_t stationId, uint32_t now);

// What the main map shows at a screen point: kind 1 a building, 2 a train (through its car), 3 a city,
// 0 nothing. The map's own sprites are asked first (a pick pass into a scratch picture, so the screen
// is untouched); where none covers the point, what stands on the cell under it.
struct MapObjectAtPoint {
    int32_t kind = 0;
    uint32_t id = 0;
    bool operator==(const MapObjectAtPoint&) const = default;
};
enum : int32_t { kPickNothing = 0, kPickBuilding = 1, kPickTrain = 2, kPickCity = 3 };
MapObjectAtPoint findMapCellAtScreenPoint(const UiEvent& event, int32_t x, int32_t y);
// The same for a cell: its building, else the city whose centre it is.
MapObjectAtPoint mapObjectOnCell(int32_t x, int32_t y);

// The select tool on a press and on a move over the object found. A press on a station building goes to
// selectStationPress; on a train it selects it (text 533 for another company's), a second press within
// 2500 ms opens its screen; another building shows its pop-up; a city its settings (map editor only).
// A move names the object on the help line and shows a station's catchment or a city's cells.
void selectToolPress(const MapObjectAtPoint& at, uint32_t now);
void selectToolHover(const MapObjectAtPoint& at);
// What a press of the select tool on a train did: 0 refused or nothing, 1 selected, 2 opened its screen.
int32_t selectTrainPress(uint32_t trainId, uint32_t now);

void resetToolClicksState();

// The main screen's rows for the map tools: the tool buttons of the toolbar, kHeightsButton to
// kBuildingButton and kOverviewButton (event 203; a button whose lit bit is clear after the click
// selects tool 0), and press, move and release over kMainMapSection. 0 when the event was taken, 1
// when not.
uint32_t handleMapToolScreenEvent(UiEvent* event);
