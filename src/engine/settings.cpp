/*
 * Allocates the one global settings block, fills it with defaults and frees it; a repeated
 * initEngineSettings reuses the block, so its address stays the same while its values start over.
 */
#include "engine/settings.h"

#include "platform/clock.h"

#include <cstdlib>
#include <cstring>

EngineSettings* g_engineSettings = nullptr;

void initEngineSettings() {
    if (!g_engineSettings)
        g_engineSettings = static_cast<EngineSettings*>(std::malloc(sizeof(EngineSettings)));
    EngineSettings& s = *g_engineSettings;
    std::memset(&s, 0, sizeof s);
    s.valid = 1;
    s.framedWindow = 1;
    s.windowX = s.windowY = 10;
    s.clientWidth = 1024;
    s.clientHeight = 768;
    s.displayMode = 1;
    s.musicVolume = 40;
    s.soundVolume = 100;
    std::srand(plat::tickCount());
    // Adding the tick count can wrap the sum to 0, which stands for no id yet, so the loop draws
    // again.
    while (s.machineId == 0) {
        uint32_t hi = uint32_t(std::rand() % 32000) + 1; // the first draw gives the high half
        uint32_t lo = uint32_t(std::rand() % 32000) + 1;
        s.machineId = ((hi << 16) | lo) + plat::tickCount();
    }
}

void freeEngineSettings() {
    std::free(g_engineSettings);
    g_engineSettings = nullptr;
}
