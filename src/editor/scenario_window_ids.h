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

// The pages' long lists (the events, the roster of players, the industry kinds), each with a scroll bar
// of its own picture set as long as the list.
constexpr int32_t kEventListHeight = 250, kRosterListHeight = 200, kKindListHeight = 280;
constexpr const char* kEventListImages = "eventlb.imb";
constexpr const char* kRosterListImages = "rosterlb.imb";
constexpr const char* kKindListImages = "kindlb.imb";
