// The real clock: a monotonic millisecond counter and real sleeps.
#include "platform/clock_driver.h"
#include "platform/sdl/sdl_backend.h"

#include <chrono>
#include <thread>

namespace plat::sdl {

namespace {
uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void idleBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

const ClockDriver kClockDriver{tickCount, idleBriefly};

} // namespace plat::sdl
