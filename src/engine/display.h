// The display layer: probes the desktop and the display modes, creates and releases the display
// device for one of four modes in one of two colour kinds, and shows the back buffer on the main
// window (shrunk or panned on an 800 x 600 screen).
#pragma once
#include "platform/display.h"

#include <cstdint>
#include <string>

// Display size table, indexed by display mode: 0 = the window's client size, 1 = 1024 x 768,
// 2 = 800 x 600, 3 = 640 x 480.
struct DisplaySize {
    uint32_t width, height;
};
extern DisplaySize g_displaySizeTable[4];

struct DisplayModeEntry {
    uint32_t available;
    uint32_t formatCode; // pixelFormatCode of the masks; 0 for 8-bit
    uint16_t rMask, gMask, bMask;
};
// [colour kind][display mode]; kind 0 = 16-bit, 1 = 8-bit palette indices.
extern DisplayModeEntry g_displayModeTable[2][4];

extern bool g_displayReady;
extern int g_paintDepth;
extern bool g_shrinkMode;
extern int g_resizeDepth;
extern int g_desktopWidth, g_desktopHeight, g_desktopDepth;
// Set by the game once its start-up has finished; before that a full-screen mode creates nothing.
extern bool g_startupFinished;

// Drawing is switched off while the window's frame changes (a mode switch, a release, before the
// window exists) and once the program is stopping.
bool drawingSwitchedOff();
// A resize or mode switch is under way: screen updates wait until it ends.
bool displayChanging();

// The display mode and colour kind in force, clamped to their ranges (the settings come from a file).
uint32_t currentDisplayMode();
uint32_t currentColourKind();
// The options' pan switch applies: options exist, pan is on and the display mode is 2.
bool panning();

void probeDesktop();
void probeDisplayModes();
// The mode-enumeration callback: fills the table. Always answers 1 (go on).
int onDisplayModeReported(const plat::DisplayModeReport& mode);
// The text of the last mode the display reported with every field the table needs.
const std::string& displayModeReportText();
void chooseDisplayMode(bool setUp);
void setupDisplay();
void releaseDisplay();
// The main window's paint handler: 1 when handled, 0 when the display is not ready.
int paintWindow();
void processResize(uint32_t width, uint32_t height);
int setDisplayMode(int32_t kind, int32_t mode, bool fallback);
int setColourKind(int32_t kind);
int setDisplayModeNumber(int32_t mode);
void panOffsetFromCursor(int32_t& x, int32_t& y);
void shrinkToSurface(int32_t left, int32_t top, int32_t right, int32_t bottom);
void restoreAfterDirectDrawError(int32_t code, int attempt, int tag);
void reportDirectDrawError(int32_t code);
void checkDirectDrawResult(int32_t code, int32_t accepted = 0);
void createDisplayPalette();
void applyPaletteEntries(const uint8_t* gamePalette);
int reattachPalette();

// Scale of the 800 x 600 shrink: entry i = i x 1.28, truncated.
int32_t shrinkScale(int i);
// The shrink buffer (800 x 600 surface memory) while shrinking, else null.
const uint8_t* shrinkBuffer();

void resetDisplayState();
