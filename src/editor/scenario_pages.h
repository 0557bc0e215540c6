// Pages 4 to 14 of the scenario settings window: profiles, managers, the base level, engines, industry
// kinds, action locks, switches, cargo settings, the bandit target and rewards, and the three-way
// choices. Scenario-block fields are put back by the window's Cancel, game-state ones are not.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

struct ScenarioBlock;

// Draws page 4 to 14 into the open window.
void drawScenarioPage(int32_t page);
// The rules of pages 4 to 14; true when the event was theirs.
bool handleScenarioPageControl(UiEvent* event);
// The check-box rows of pages 4, 5, 7 and 9 lie outside the page range: a page switch removes them here.
void removeScenarioPageRows();

// Page 11's refresh of the four cargo settings: the bytes every refresh rewrites, each slot's factor
// kept to its mode, and the controls shown for the mode.
void refreshCargoSlots();
// Page 6's projection: the base level grown for 30 years.
double projectedBaseLevel(uint32_t basePercent, float growth);
// The count a fixed-row list of pages 4, 5, 7 and 9 shows: its ticked rows.
int32_t tickedRows(int32_t page);
