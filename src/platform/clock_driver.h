// The clock's backend calls (platform/drivers.h).
#pragma once
#include <cstdint>

namespace plat {

struct ClockDriver {
    uint32_t (*tickCount)();
    void (*idleBriefly)();
};

} // namespace plat
