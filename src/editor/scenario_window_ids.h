// Control ids of the scenario settings window ("mapset.win"): the catalog writes the frame's, the
// editor adds each page's controls at run time.
#pragma once
#include <cstdint>

constexpr const char* kScenarioSettingsLayout = "mapset.win";

enum ScenarioSettingsControl : uint16_t {
    kSettingsPageList = 3501,
    kSettingsName = 3503,
    kSettingsOk = 3505,
    kSettingsCancel = 3506,
    kSettingsPageArea = 3507,
};
// A page switch removes every control in this range.
constexpr uint16_t kFirstPageControl = 33501;
constexpr uint16_t kLastPageControl = 33899;
