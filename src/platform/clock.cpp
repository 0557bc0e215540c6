#include "platform/clock.h"

#include "platform/platform.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
uint32_t g_fakeMs = 0;
}

uint32_t tickCount() {
    if (isHeadless()) return g_fakeMs;
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void idleBriefly() {
    if (isHeadless()) {
        ++g_fakeMs;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void setFakeTime(uint32_t ms) { g_fakeMs = ms; }
void advanceFakeTime(uint32_t ms) { g_fakeMs += ms; }
// A non-zero start catches code that treats tick 0 as "never".
void resetClock() { g_fakeMs = 100000; }

} // namespace plat
