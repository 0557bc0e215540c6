// The twelve game screens and the one switch between them (the screen modes are world/screen_mode.h,
// the shared interface images mapview/shared_images.h).
#pragma once
#include "engine/ui_event.h"
#include "mapview/shared_images.h"
#include "world/screen_mode.h"

#include <cstdint>

class Window;
struct ImageSet;
struct Font;

// The one way to change screens. A nonzero updateNow updates the screen at the end. Asking for the
// current mode does nothing at all.
void setScreenMode(int32_t mode, int32_t updateNow = 0);
// A new world shows the main map (WorldLayerHooks::showMainMap); without screens a lone seat's game
// only starts running.
void installNewWorldScreen();
// Builds when needed, fills and shows the mode's window; hides the main window, destroys any other.
void showScreen(int32_t mode);
void hideScreen(int32_t mode);
// The mode's window, null while it does not exist.
Window* screenWindow(int32_t mode);
// Screen mode 11 in set-up state 1, the neutral game type chosen (screens/setup_screen.cpp): at
// start-up and whenever a game ends or is left.
void showStartScreen();

// What the screens of other subsystems hand the switch: the fill routine run each time the window is
// shown, the clean-up run before it is destroyed, what leaving the screen must send first, and the
// event handler the dispatcher gives the screen's events (while null, the dispatcher's own:
// the main map's, or a frame's back button).
struct ScreenRoutines {
    uint32_t (*handler)(UiEvent* event) = nullptr;
    void (*fill)() = nullptr;
    void (*cleanUp)() = nullptr;
    void (*leave)() = nullptr;
};
extern ScreenRoutines g_screenRoutines[kLastScreenMode + 1];

struct ScreenSwitchState {
    // The loop sound the train detail screen's fill started; stopped when the screen is left.
    const char* trainScreenLoopSound = nullptr;
    // Tick of the last switch, read by the main screen and the info panel.
    uint32_t switchTime = 0;
    Window* windows[kLastScreenMode + 1] = {};
    Font* campaignFonts[2] = {};
};
extern ScreenSwitchState g_screenSwitch;

// The campaign set (0 to 3) of the world's game options: sets 1 and 3 take the second look.
uint32_t campaignSet();

// The screen window creators, one per mode (mode 5's window is built inside showScreen).
Window* createMainScreenWindow();
Window* createStationDetailWindow();
Window* createTrainDetailWindow();
Window* createCompanyDetailWindow();
Window* createStationListWindow();
Window* createTrainListWindow();
Window* createCompanyListWindow();
Window* createPlayerListWindow();
Window* createStockWindow();
Window* createGameSetupWindow();
Window* createCampaignWindow();

// Closes every screen window, the kept main window too, releasing their images: the program's end.
void closeScreenWindows();
// Lets the map view open the detail screens.
void installScreenSwitchHooks();
void resetScreenSwitchState();
