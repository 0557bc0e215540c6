// The input event queue: window messages become UiEvents here and wait for the window system.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

// Bits of the modifier word every queued mouse and key event carries in p4.
inline constexpr uint32_t MOD_RIGHT_SHIFT = 0x01;
inline constexpr uint32_t MOD_LEFT_SHIFT = 0x02;
inline constexpr uint32_t MOD_CTRL = 0x04;
inline constexpr uint32_t MOD_ALT = 0x20;
inline constexpr uint32_t MOD_LEFT_BUTTON = 0x400;
inline constexpr uint32_t MOD_RIGHT_BUTTON = 0x800;
extern uint32_t g_inputModifiers;

constexpr int kInputQueueSlots = 30;

// A full queue keeps its older events: the newest one is overwritten.
void pushInputEvent(const UiEvent& event);
// A menu command event (type 1) with p2 = value.
void pushUserEvent(uint32_t value);
void clearInputEvents();
// Takes the oldest event, or the null event. A run of mouse moves at the head comes out as its last.
void popInputEvent(UiEvent& out);
void peekInputEvent(UiEvent& out);
int inputEventCount();

// Window messages of the main window. Each returns true when the message was taken.
bool translateMouseMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
bool translateKeyMessage(uint32_t message, uintptr_t virtualKey, intptr_t lParam);

void resetInputQueue();
