#include "platform/clock.h"

#include "platform/clock_driver.h"
#include "platform/drivers.h"

namespace plat {

uint32_t tickCount() {
    return drivers().clock->tickCount();
}
void idleBriefly() {
    drivers().clock->idleBriefly();
}

} // namespace plat
