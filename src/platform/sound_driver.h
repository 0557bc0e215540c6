// The sound buffers' backend calls (platform/drivers.h).
#pragma once
#include "platform/sound.h"

namespace plat {

struct SoundDriver {
    // Called on entry to every buffer call (under the buffers' lock): the headless backend records
    // it and answers an armed failure. Zero means go ahead.
    SoundResult (*enter)(const char* op, SoundBufferId buffer, int64_t arg);
    bool (*deviceAvailable)();
    // Opens the output; never called with the buffers' lock held (the audio thread takes both).
    bool (*openDevice)();
    void (*closeDevice)();
    // Cuts the audio thread off from the buffers, for a process ending with the device open.
    void (*detachMixer)();
    // Frames a buffer at `frequency` played since `lastMs`, which moves to now: time passing on the
    // fake clock. Zero where the audio thread moves the buffers as it mixes them.
    double (*elapsedFrames)(uint32_t& lastMs, uint32_t frequency);
    void (*reset)();
};

} // namespace plat
