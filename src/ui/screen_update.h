// Dirty rectangles, the screen update, the help line and the status texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Window;

// Inclusive screen rectangle.
struct ScreenRect {
    int32_t left, top, right, bottom;
    bool operator==(const ScreenRect&) const = default;
};

// The refresh-suspension counter: while it is not 0 the screen update does nothing.
extern int32_t g_refreshSuspended;
// An update is wanted at the end of the current event; the through-a-frame flag asks for it to be
// made by a game frame instead of a bare update.
extern bool g_updatePending;
extern bool g_updateThroughFrame;
// Help messages are suppressed while this is above 0.
extern int32_t g_helpSuppressCount;

// A pending update that must go through a game frame runs ScreenHooks::runGameFrame (ui/screen_hooks.h).

void addScreenDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom, bool presentOnly);
void invalidateWholeScreen();
// Marks the focus window's rectangle for redraw; true when it did. The toolkit keeps no focus window,
// so there is never one to mark.
bool invalidateFocusWindow();
void redrawWholeScreen();
bool isRectInDirtyList(int32_t left, int32_t top, int32_t right, int32_t bottom);
void clearDirtyRects();
void updateScreen(bool present = true, bool wholeScreen = false);
void flushPendingScreenUpdate();
void paintAllWindows();
bool nextDirtyClipPiece(int32_t left, int32_t top, int32_t right, int32_t bottom, ScreenRect* out, int n,
                        const Window* window);
bool isScreenUpdating();

void redrawControlsOfType(uint32_t mask, int32_t a, int32_t b, int32_t c, int32_t d);
void redrawAllMapSections();
// Whether the main map section's rectangle on the screen lies wholly inside one dirty rectangle.
bool isMainMapSectionDirty();
// Event 155 to every control: the radars take their scale from the map's size again.
void requestControlRefresh();

// Map sections redraw through their own full redraw; the map-section kind installs it.
using MapSectionRedraw = void (*)(class Control* section, int32_t a, int32_t b, int32_t c, int32_t d);
extern MapSectionRedraw g_mapSectionRedraw;

// Help line and status texts.
uint32_t showHelpMessage(const char* text, int32_t priority, bool noUpdate, bool sticky, uint32_t ownerTag);
void expireHelpMessage(uint32_t ownerTag);
void suppressHelpMessages();
void allowHelpMessages();
void showTimedStatusText(const char* text, bool updateNow, uint32_t durationMs);
void showCornerText(const char* text, bool updateNow);
void saveScreenShot(int mode);
// The screen-shot counter, raised: every shot file takes its number from it.
uint32_t takeScreenShotNumber();

// What tests and the shut-down read back.
const std::vector<ScreenRect>& dirtyRects();
const std::vector<ScreenRect>& presentOnlyRects();
const std::string* heldHelpMessage();
const std::string& timedStatusText();
const std::string& cornerText();

// Called by the window system's start and stop.
void startScreenUpdate();
void stopScreenUpdate();
void resetScreenUpdateState();
