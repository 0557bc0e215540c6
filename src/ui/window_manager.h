// The window manager: the window stack, event routing, the modal loop and the dynamic id pool.
#pragma once
#include "engine/ui_event.h"
#include "engine/ui_settings.h" // initUiSettings
#include "ui/screen_hooks.h"

#include <cstdint>

class Window;
class Control;

// The game's handlers around routing (default handler, screen dispatcher, command keys) are in
// ui/screen_hooks.h.

extern Window* g_bottomWindow;
extern Window* g_topWindow;
extern Control* g_captureControl;
extern Control* g_hoveredControl;
extern Control* g_pressedControl;
extern int32_t g_modalDepth;
extern int32_t g_pendingCursor; // -1 = no cursor change waiting for the end of the event
extern uint16_t g_mainViewId;   // the main map section's id, set by the game
extern bool g_keyBlockFlag;     // while set, windows pass no key events to their controls
extern bool g_uiStarted;

constexpr uint16_t kFirstDynamicId = 60000;
constexpr uint16_t kDynamicIdCount = 1000;

void initUi();
void shutdownUi();

void addWindowToStack(Window* window, int32_t layer, bool show, uint32_t tag);
void closeWindow(Window* window);
Control* findControlInAnyWindow(uint32_t id);
Control* findMainMapSection();
// Forgets the cached main map section when it is this one; sections call it when destroyed.
void forgetMainMapSection(const Control* section);
void clearStateOnAllControls(uint16_t bits);

uint32_t routeEvent(UiEvent* event);
uint32_t routeEventArgs(uint32_t type, uintptr_t p1, uintptr_t p2, uintptr_t p3);
uint32_t dispatchInputEvent(UiEvent* event);
void waitForEvent(UiEvent* out);
// The next event of a drag that reads input itself: false once the left button is up. The window's
// messages are fetched here, since the drag holds the frame that would fetch them; a release that never
// reached the queue ends the drag too.
bool waitForDragEvent(UiEvent* out);

uint32_t runModalWindow(Window* window, UiEventHandler callback, uint32_t tag, uint32_t editControlId,
                        bool keepSuspension, uint32_t timeoutMs);

uint16_t allocDynamicControlId();
void freeDynamicControlId(uint32_t id);

void resetWindowManagerState();
