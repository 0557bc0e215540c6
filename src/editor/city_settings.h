// The map editor's city settings window: one city record edited in place in a modal window of two pages
// (its name, kind and sizes; its weights for the 53 building kinds), a copy of the record taken on
// opening and put back by Cancel. A city of kind 2 takes no part in growth and has no weights page.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

struct City;
struct ScenarioBlock;
class Window;

// What the window keeps while it is open; all cleared on close.
struct CitySettingsState {
    City* city = nullptr;
    uint8_t backup[180] = {}; // the record as it was on opening
    Window* window = nullptr;
    int32_t selectedKind = 0; // page 1's list
    int32_t page = -1;
};
CitySettingsState& citySettings();

// Runs the window modally over the city; false when it was left with Cancel. The map tools reach it
// through openCitySettingsDialog (world/world_screens.h).
bool runCitySettingsWindow(City* city);
// The opening steps and the close, which the modal run puts around its loop.
bool beginCitySettings(City* city);
void endCitySettings();
// The page list's selection callback: draws one page.
void showCitySettingsPage(int32_t row, int32_t page);
// The window's handler: 0 when it took the event.
uint32_t handleCitySettingsControl(UiEvent* event);

// The building kinds 1 to 52 the city would grow by the given year: enabled in the scenario, weighted
// above 0 and built from that year on; kind 18 only in the alternative cargo set.
int32_t cityKindsAvailable(const City& city, const ScenarioBlock& scenario, int32_t year);

// Fills the world's hooks with the editor's windows (and empties them).
void installEditorWindowHooks();
void removeEditorWindowHooks();

void resetCitySettingsState();
