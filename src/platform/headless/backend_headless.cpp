/*
 * Gathers the headless drivers into one static table, listed in the member order of BackendDrivers
 * because the initializer matches them by position.
 */
#include "platform/drivers.h"
#include "platform/headless/headless_backend.h"

namespace plat::headless {

const BackendDrivers& backendDrivers() {
    static const BackendDrivers kDrivers{&kClockDriver, &kDisplayDriver, &kMessageBoxDriver,
                                         &kMusicDriver, &kProcessDriver, &kSettingsDriver,
                                         &kSoundDriver, &kWindowDriver};
    return kDrivers;
}

} // namespace plat::headless
