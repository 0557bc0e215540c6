// The CD music service's backend calls (platform/drivers.h).
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct MusicDriver {
    // Called with every command string before it is read: the headless backend records it and
    // answers an armed failure. Zero means go ahead.
    uint32_t (*enter)(const std::string& command);
    // The disc's number of tracks where the backend decides it, else -1 (the music folder's).
    int (*discTracks)();
    bool (*openDevice)();
    void (*closeDevice)();
    // Starts the track's file (null when the folder has none for it); 0 or an MCI error code.
    uint32_t (*play)(const std::string* path);
    void (*halt)();
    // The CD line's value as the backend's mixer has it (given the value last set).
    uint32_t (*mixerValue)(uint32_t lastSet);
    void (*setMixerValue)(uint32_t value);
    void (*reset)();
};

// A track the backend plays reached its end on its own. Safe from the audio thread.
void musicTrackFinished();

} // namespace plat
