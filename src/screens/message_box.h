// The message box: the one modal dialog that tells, asks a question, asks for a short text or a choice
// from a list, and shows help; the wrappers on it, the tip of the day and the one-time hints. Boxes
// nest: every global of the box is saved and restored around a call.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

class Window;

// The button layouts; any other kind keeps the layout's buttons as they are.
enum MessageBoxKind : int32_t {
    kBoxOk = 1,
    kBoxOkCancel = 2,
    kBoxYesNo = 3,
    kBoxHelp = 4,      // the help box: closed by releasing the right button
    kBoxNoButtons = 5, // ended by the caller's event callback or the time-out
    kBoxCancel = 6,
    kBoxAcceptCancel = 7,
};

// Adds the caller's controls into the area reserved under the text.
using BoxLayoutFn = void (*)(Window* window, int32_t x, int32_t y, int32_t width, int32_t height);
// Sees every event of the box before its buttons do; 0 consumes it.
using BoxEventFn = uint32_t (*)(Window* window, UiEvent* event);

// The modal result: the button released (102, 103 or 104), 0 when the box timed out or could not be
// made. x, y of -1 centre the box; placeNearPoint sets it beside (x, y) instead. editLength nonzero adds
// a text field that starts with editBuffer (editLength + 1 bytes) and writes back into it; extraHeight
// -1 reserves nothing under the text. timeoutMs 0 means none, and any other time-out applies only in a
// game of two or more seats or with the options' message time-out flag.
int32_t showMessageBox(const char* text, int32_t kind, int32_t x, int32_t y, char* editBuffer,
                       int32_t editLength, int32_t extraHeight, BoxLayoutFn layoutCallback,
                       BoxEventFn eventCallback, int32_t placeNearPoint, uint32_t timeoutMs);
// A centred box; true unless the answer is 103 (so a time-out counts as yes).
bool askYesNo(const char* text, int32_t kind, char* editBuffer, int32_t editLength, uint32_t timeoutMs);
// A centred one-button box whose whole content comes from the layout callback.
int32_t showOkMessage(int32_t extraHeight, BoxLayoutFn layoutCallback, BoxEventFn eventCallback);
// A caption over a list of count rows; the chosen row's index goes through result when a row is chosen.
int32_t askListChoice(const char* caption, int32_t kind, int32_t count, const char* const* items,
                      int32_t selectedIndex, int32_t* result, bool sorted);
// Where a box of that size goes beside the point (x, y), on the screen.
void placeBoxNearPoint(int32_t& x, int32_t& y, int32_t width, int32_t height);

// The tip of the day, once a run while tips are on; the next-tip button shows the following one.
void showTipOfTheDay();
// Hint 0..18, once ever while hints are on; outside the set-up screen only in the tutorial game.
void showHintOnce(int32_t hint);
void markHintShown(int32_t hint);
// When the last hint was shown (tick ms, 0 = none this run), and whether a tip or hint was.
uint32_t lastHintShownAt();
bool tipOrHintShownThisRun();
constexpr int32_t kHintCount = 19, kTipCount = 9;

// The innermost box open, null when none.
Window* openMessageBox();

// The box's members of the message windows' hooks (world/message_windows.h).
void installMessageBoxHooks();
// Whether a modal window, a held refresh, a screen, a video, a drag and drop or the editor holds the
// game's deferred messages back.
bool screensHoldMessages();
void resetMessageBoxState();
