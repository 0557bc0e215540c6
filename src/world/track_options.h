// The railway's running track settings that the cells' own track code reads and adds to: the options in
// force while an operation lays track, and the money of the track an operation has removed. The railway
// sets and resets them (track_laying.cpp, bulldozing.cpp).
#pragma once
#include <cstdint>

// The track options: the build panel's choices (single track, electrify, bridge type, straight only),
// in force while an operation runs, so the prices and the pieces laid read them.
struct TrackOptions {
    uint8_t electrify = 0;
    uint8_t bridgeType = 1; // 0..4 priced; the panel offers 1, 2, 3
    uint8_t single = 0;     // clear: double track
    uint8_t straightOnly = 0;
};
// What every operation starts from and returns to. A computer player's prices and pieces read them
// too, so they are the same on every machine, whatever its player's track tool holds (that tool keeps
// its own choices and passes them with each command).
constexpr TrackOptions kStandingTrackOptions{.electrify = 0, .bridgeType = 1, .single = 1, .straightOnly = 0};
extern TrackOptions g_trackOptions;
constexpr int32_t kBridgeTypes = 5;

// Money value of the track removed since bulldozing last reset it (the cell track code adds to it).
extern int32_t g_bulldozeTotal;
