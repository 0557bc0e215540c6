// The company book's event handler: tabs, pages, the neighbouring companies and screens, the territory
// under the mouse and the company actions, which leave as game commands.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

uint32_t companyDetailScreenHandler(UiEvent* event);
// The territory under a screen point of the territory map control, or -1.
int32_t territoryUnderBookMap(int32_t x, int32_t y);
// The texts of the company book (texts the handler's checks answer with).
constexpr int32_t kNotAllowedText = 23;
// Command 12's amount that brings the cash to the typed value: worked out in 64 bits, clamped to i32.
int32_t cashAdjustment(double cash, int32_t value);
// Shared with the chairman's screen: the local company's station and train screens (text 348 or 349
// when it has none), whether map-editor or sandbox edits are offered (one seat only), and a whole
// number typed into a box (text 230); false when cancelled.
void openOwnStationScreen();
void openOwnTrainScreen();
bool bookEditsAllowed();
bool askBookNumber(int32_t current, int32_t* value);
