// Which game screen is shown. Kept below the screens so that the map view and the simulation's
// refreshes can ask it; only the screen switch (screens/screen_switch.h) changes it.
#pragma once
#include <cstdint>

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
