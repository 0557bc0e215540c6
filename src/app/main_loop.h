// The game frame: real-time pacing of the simulation step, the idle work every wait runs, the frame
// rate, the screen ambience, the clock bells and the display-change hooks.
#pragma once
#include "engine/ui_event.h"
#include "sim/calendar.h" // the frame's pacing, which the clock and the command pipeline restart

#include <cstdint>

// Raised by the main screen while it shows a help-line message: the idle hook then does nothing.
extern int32_t g_keepAliveDisabled;
// Frames per second and game rate last measured (shown with text 66).
extern double g_framesPerSecond, g_gameRate;

void runGameFrame();
void runSimulationStep(int32_t elapsedMs, uint32_t noClock);
// An open modal window stops a lone seat's clock unless the game keeps running (stepGameMinutes).
bool modalWindowStopsClock();
void pumpGameFrame(int32_t delayMs);
void keepUiAlive();
void countFrameRate();
void ringClockBells();
void syncDebugMenuChecks();
void reinitForPixelFormat();
void redrawAfterModeChange();
// The engine's follow-ups: new 8-bit colour tables rebuild the map's colours and redraw the whole
// screen; a detail preset repaints the map sections (and the status displays when their word
// changed) and updates the screen.
void rebuildAfterColourTablesChange();
void repaintAfterDetailPreset(bool statusWordChanged);

// The command keys taken on their release, before routing: Print Screen saves a 24-bit screen shot, F3
// switches the colour kind, F4 between a window and full screen, F12 saves an 8-bit shot while logging.
uint32_t handleCommandKey(UiEvent* event);

void resetMainLoopState();
