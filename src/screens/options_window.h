// The options window: game speed, volumes, the detail preset and levels, the display and a set of game
// options. Every change takes effect at once and the options file is written after it; there is no
// cancel.
#pragma once
#include <cstdint>

class Window;
struct UiEvent;

// Loads "settings.win" at (130, 98) and runs it modally; 1 unless it ended through 34902.
int32_t openOptionsWindow();
// The window's handler: every event of its modal loop.
uint32_t optionsWindowHandler(UiEvent* event);
// The open window (null when none), for the tests that work it.
Window* optionsWindow();
void resetOptionsWindowState();
