// The map editor's territory settings: one territory record edited in place in the body of an OK/Cancel
// message box, rebuilt after each change; a copy of the record is put back unless the box ends with OK.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

struct Territory;
class Window;

// What the box keeps while it is open; all cleared on close.
struct TerritorySettingsState {
    Territory* territory = nullptr;
    uint8_t backup[788] = {}; // the record as it was on opening
    Window* window = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0; // the body the box handed over
};
TerritorySettingsState& territorySettings();

// Runs the box over the territory; true when it ended with OK. A changed access switch is then applied
// as the railway applies one, so the territory's children and the trains routed through it follow. The
// map tools reach it through openTerritorySettings (world/world_screens.h).
bool runTerritorySettingsBox(Territory* territory);
// The box's body builder and its handler (0 when it took the event).
void buildTerritoryBody(Window* window, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t handleTerritoryBody(Window* window, UiEvent* event);

void resetTerritorySettingsState();
