// Values of the map view and construction tools that the world core reads and writes. They are kept
// here until the map view lands and takes them over.
#pragma once
#include <cstdint>

// Replaced by src/mapview: the track-laying tool and bulldozer state.
struct TrackLayingSettings {
    uint8_t electrify;     // electrification is being laid
    uint8_t structureType; // the structure type new structure pieces take
    int32_t layingMode;
    int32_t value4;
    int32_t value5; // 2000 when neutral
};

extern TrackLayingSettings g_trackLaying;
// Money value of the track removed since bulldozing last read it.
extern int32_t g_bulldozeTotal;
