// What the toolkit asks of the game's screens: the event handlers around routing, the game frame and
// the help pop-ups. The game fills it in at start-up (`installGameHooks`, app/game_main.cpp); a member
// left null answers as a toolkit with no game above it.
#pragma once
#include <cstdint>

#include "engine/ui_event.h"

// A handler answers 0 when it consumed the event, 1 when not (a rewritten event is then routed again),
// any other value when not consumed and the event must not be compared.
using UiEventHandler = uint32_t (*)(UiEvent* event);
// The help pop-ups, asked in this order on a right press.
using ControlHelpHook = int32_t (*)(int32_t x, int32_t y, uint32_t id, int32_t item);
using DefaultHelpHook = int32_t (*)(int32_t x, int32_t y, const char* topic);

struct ScreenHooks {
    UiEventHandler defaultEventHandler = nullptr; // the global default handler
    UiEventHandler screenDispatcher = nullptr;    // the current screen's handler
    UiEventHandler commandKeyHandler = nullptr;   // command keys taken before routing
    // The game frame: run for a pending update that must go through a frame, and between the steps of
    // a radar drag (a plain screen update while null).
    void (*runGameFrame)() = nullptr;
    void (*pumpGameFrame)(int32_t delayMs) = nullptr;
    ControlHelpHook controlHelp = nullptr;
    DefaultHelpHook defaultHelp = nullptr;
};
extern ScreenHooks g_screenHooks;
