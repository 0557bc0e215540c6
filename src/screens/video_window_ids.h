// Control ids and layout names of the video playback window: the catalog writes them, the screen
// names them.
#pragma once
#include <cstdint>

// Small videos in a window over the game; full-screen videos in a full-screen display; full-screen
// videos while the game runs in a window.
constexpr const char* kVideoWindowLayout = "smackwi4.win";
constexpr const char* kVideoFullScreenLayout = "smackwin.win";
constexpr const char* kVideoInWindowLayout = "smackwi2.win";

enum VideoWindowControl : uint16_t {
    kVideoWindowSection = 4101,
    kVideoWindowFrame = 4103,
};
