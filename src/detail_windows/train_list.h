// The train list screen (screen mode 7): one train row for each train of the player's company.
#pragma once
#include <cstdint>

#include "engine/ui_event.h"

void openTrainListWindow();
uint32_t trainListWindowHandler(UiEvent* event);
// Redraws the screen; rebuild refills the rows; update updates the screen. Only while it is shown.
void refreshTrainListWindow(int32_t update, int32_t rebuild);
