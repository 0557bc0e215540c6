// Where routing hands events to the game's screens: the global default handler (after every window
// declined an event) and the screen dispatcher (the last stage). Both answer 0 when they consumed the
// event, 1 when not.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

using ScreenEventHandler = uint32_t (*)(UiEvent* event);

// Pause and speed keys, the chat, the year-end report, the pending game event and the newspaper.
uint32_t handleGlobalKeys(UiEvent* event);
// Starts the scenario end once it is decided, runs a game frame on every null event, hands menu
// commands to the developer commands and everything else to the current screen's handler.
uint32_t dispatchScreenEvent(UiEvent* event);
// The handler of a screen mode: the one installed in g_screenRoutines, else the main map's own or a
// frame's back button; null outside 1 to 12 and for a set-up or campaign screen not installed.
ScreenEventHandler screenEventHandler(int32_t mode);

// Key codes and the control bit the global keys read.
constexpr uint32_t kKeyTab = 9, kKeyPause = 19, kKeyA = 65, kKeyD = 68, kKeyN = 78, kKeyPadPlus = 107,
                   kKeyPlus = 187, kKeyPadMinus = 109, kKeyMinus = 189;
constexpr uint32_t kControlKeyBit = 4;
