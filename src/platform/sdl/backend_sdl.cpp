/*
 * Hands out one table of pointers to the eight SDL service drivers, built on the first call and
 * returned by reference afterwards.
 */
#include "platform/drivers.h"
#include "platform/sdl/sdl_backend.h"

namespace plat::sdl {

const BackendDrivers& backendDrivers() {
    static const BackendDrivers kDrivers{&kClockDriver, &kDisplayDriver, &kMessageBoxDriver,
                                         &kMusicDriver, &kProcessDriver, &kSettingsDriver,
                                         &kSoundDriver, &kWindowDriver};
    return kDrivers;
}

} // namespace plat::sdl
