// The fake clock: time moves only when a test moves it or a wait idles.
#include "platform/clock.h"
#include "platform/clock_driver.h"
#include "platform/headless/headless_backend.h"

namespace plat {

namespace {
uint32_t g_fakeMs = 0;

uint32_t fakeTickCount() {
    return g_fakeMs;
}
// A wait always finishes.
void idleOnFakeClock() {
    ++g_fakeMs;
}
} // namespace

void setFakeTime(uint32_t ms) {
    g_fakeMs = ms;
}
void advanceFakeTime(uint32_t ms) {
    g_fakeMs += ms;
}
// A non-zero start catches code that treats tick 0 as "never".
void resetClock() {
    g_fakeMs = 100000;
    unpinClock();
}

const ClockDriver headless::kClockDriver{fakeTickCount, idleOnFakeClock};

} // namespace plat
