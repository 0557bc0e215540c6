// The game set-up screen (screen mode 11): the first screen, where every game begins, alone or in a
// network session. One window whose panels a set-up state (1 to 18) switches; every change to the
// game's settings goes out as a set-up command (net/setup_protocol.h).
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

// The screen's routines on the screen switch, and the protocol's hooks into it.
void installSetupScreen();
void uninstallSetupScreen();

void openGameSetupWindow();
void freeGameSetupBuffer();
// 0 when the event was taken.
uint32_t gameSetupWindowHandler(UiEvent* event);
void setSetupState(int32_t state);
int32_t setupState();
// A change of a percentage scroll bar (3248 option 1, 3250 option 2) to position 0..8.
void sendPercentageOption(uint32_t control, int32_t position);
// The player list row of an item value: a seat (with 0x8000) or a computer index.
void fillSetupPlayerRow(uint32_t value);
// Redraws what the protocol marked.
void refreshSetupScreen();

void resetSetupScreenState();
