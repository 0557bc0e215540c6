#include "platform/clock.h"

#include "platform/clock_driver.h"
#include "platform/drivers.h"

#include <atomic>

namespace plat {

namespace {
// The pinned clock; read from any thread, moved by the thread that polls the window.
std::atomic<bool> g_pinned{false}, g_held{false};
std::atomic<uint32_t> g_pinnedMs{0};
} // namespace

uint32_t tickCount() {
    return g_pinned ? g_pinnedMs.load() : drivers().clock->tickCount();
}
void idleBriefly() {
    drivers().clock->idleBriefly();
    if (g_pinned && !g_held) ++g_pinnedMs;
}

void pinClock(uint32_t startMs) {
    g_pinnedMs = startMs;
    g_held = false;
    g_pinned = true;
}
bool clockPinned() {
    return g_pinned;
}
void advancePinnedClock(uint32_t ms) {
    if (g_pinned && !g_held) g_pinnedMs += ms;
}
void holdPinnedClock(bool held) {
    g_held = held;
}
void unpinClock() {
    g_pinned = false;
    g_held = false;
}

} // namespace plat
