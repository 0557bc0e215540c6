/*
 * Keeps a millisecond clock that starts at its first reading, and builds on it waits that keep
 * window messages moving.
 */
#include "engine/timing.h"

#include "engine/hooks.h"
#include "engine/main_window.h"
#include "platform/clock.h"

namespace {
bool g_haveBase = false;
uint32_t g_tickBase = 0;
} // namespace

uint32_t getTickMs() {
    if (!g_haveBase) {
        g_haveBase = true;
        g_tickBase = plat::tickCount();
        return 0;
    }
    return plat::tickCount() - g_tickBase;
}

void waitUntilMs(uint32_t time) {
    // The signed difference survives the 32-bit wrap: with time 0xFFFFFFFB and the clock at 5 it
    // is 10, so the wait ends.
    while (int32_t(getTickMs() - time) < 0) {
        if (g_engineHooks.idle) g_engineHooks.idle();
        pumpWindowMessages();
        // Nothing observable depends on spinning; give the core away.
        plat::idleBriefly();
    }
}

void waitMs(uint32_t ms) {
    waitUntilMs(getTickMs() + ms);
}

void resetTickBase() {
    g_haveBase = false;
}
