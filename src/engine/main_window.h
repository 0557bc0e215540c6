// The main window: its creation, its window procedure (window messages become engine actions and
// input events) and the message pump every wait runs.
#pragma once
#include <cstdint>

// The style last given to the main window.
extern uint32_t g_windowStyle;
// While above 0, move and size messages are left unhandled. Starts at 1 so that the messages sent
// during creation are not acted on.
extern int g_frameChangeGuard;
// 0 normally; 1 while resizeMainWindow resizes, 2 while creation or a mode switch applies a size.
// Size messages are handled only while it is not 0.
extern int g_resizeInProgress;

// Creates the window and enters the display mode; answers the auto-play message number.
uint32_t createMainWindow();
intptr_t mainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Handles every waiting window message without blocking, while the input queue has room.
void pumpWindowMessages();
void setWindowedMode(uint32_t framed);
void resizeMainWindow(uint32_t width, uint32_t height);
void enableMenuItem(uint32_t id, uint32_t flag);
void checkMenuItem(uint32_t id, uint32_t flag);
void destroyMainWindow();

// For presenting: shows the window the first time, and paints a client rectangle at once.
void showMainWindow();
void invalidateAndUpdateMainWindow(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Brings the display and window values read from the options file into their ranges.
void clampWindowSettings();

void resetMainWindowState();
