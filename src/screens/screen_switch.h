// The twelve game screens, the one switch between them, the current selections they share and the
// shared interface image cache that screens and dialogs hold their images through.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

class Window;
struct ImageSet;
struct Font;

// The current screen. 0 until the first screen is shown and again after the world is torn down.
enum ScreenMode : int32_t {
    kNoScreen = 0,
    kMainMapScreen = 1,
    kStationDetailScreen = 2,
    kTrainDetailScreen = 3,
    kCompanyDetailScreen = 4,
    kPlayerDetailScreen = 5,
    kStationListScreen = 6,
    kTrainListScreen = 7,
    kCompanyListScreen = 8,
    kPlayerListScreen = 9,
    kStockScreen = 10,
    kGameSetupScreen = 11,
    kCampaignScreen = 12,
};
constexpr int32_t kLastScreenMode = kCampaignScreen;
// The names the frame, the map view and the world's callers use.
constexpr int32_t kMainMapScreenMode = kMainMapScreen, kSetupScreenMode = kGameSetupScreen;
// World teardown asks for this: the screen is hidden and no screen is current.
constexpr int32_t kLeaveScreens = -1;

extern int32_t g_screenMode;

// The one way to change screens. A nonzero updateNow updates the screen at the end. Asking for the
// current mode does nothing at all.
void setScreenMode(int32_t mode, int32_t updateNow = 0);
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
// event handler the dispatcher gives the screen's events (the staged one while null).
struct ScreenRoutines {
    uint32_t (*handler)(UiEvent* event) = nullptr;
    void (*fill)() = nullptr;
    void (*cleanUp)() = nullptr;
    void (*leave)() = nullptr;
};
extern ScreenRoutines g_screenRoutines[kLastScreenMode + 1];

// The loop sound the train detail screen's fill started; stopped when the screen is left.
extern const char* g_trainScreenLoopSound;
// The campaign set (0 to 3) of the world's game options: sets 1 and 3 take the second look.
uint32_t campaignSet();
// Tick of the last switch, read by the main screen and the info panel.
extern uint32_t g_screenSwitchTime;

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

// The shared interface image cache: 58 image sets by index, each loaded with its first holder and
// released with its last. Index 33 names nothing and loads nothing.
constexpr int32_t kSharedImageCount = 58;
void acquireSharedImage(int32_t index);
void releaseSharedImage(int32_t index);
int32_t sharedImageUses(int32_t index);
// The loaded set of an index its caller holds; null when the data lacks it.
ImageSet* sharedImage(int32_t index);
const char* sharedImageName(int32_t index);

// Closes every screen window, the kept main window too, releasing their images: the program's end.
void closeScreenWindows();
void resetScreenSwitchState();
