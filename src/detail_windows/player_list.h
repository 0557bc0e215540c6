// Screen mode 9: every chairman of the roster in one list, a tall row each with his small portrait,
// his money and his four most valuable holdings; choosing a row makes him the chairman shown.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <string>
#include <vector>

// Controls of "Playrlst.win".
enum PlayerListControl : uint16_t {
    kPlayerListRows = 1501,
    kPlayerListStations = 1572,
    kPlayerListTrains = 1573,
    kPlayerListCompanies = 1574,
    kPlayerListMainMap = 1578,
    kPlayerListDetail = 1582,
    kPlayerListFirstRoller = 1583, // to 1586
};
constexpr int32_t kPlayerListHoldings = 4;

void openPlayerListScreen();
uint32_t playerListScreenHandler(UiEvent* event);
void drawPlayerListRow(const char* text, int32_t playerId, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t selected);
void choosePlayerListRow(int32_t rowData);
void turnPlayerListRollers(int32_t position);
// The holdings a row lists, one line each, the most valuable first.
std::vector<std::string> playerListHoldingLines(int32_t playerId);
