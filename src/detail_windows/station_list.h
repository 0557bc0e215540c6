// The station list screen (screen mode 6): every station of the player's company, each row drawn by the
// station cargo box.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <vector>

void openStationListWindow();
uint32_t stationListWindowHandler(UiEvent* event);
// The list's selection: the row's station becomes current (a negative id becomes 0).
void setCurrentStation(int32_t id);
// The rows: the stations of the company in table order, deleted ones left out.
std::vector<int32_t> stationListRows(uint32_t companyId);

void resetStationListState();
