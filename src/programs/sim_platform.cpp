// kdx-sim runs worlds with no window, sound or video. This stands in for the desktop backend the game's
// code names, so the program links no SDL and starts without loading it: a desktop backend asked for
// gets the headless one. (FFmpeg is opened only when a video plays, which kdx-sim never does.)
#include "platform/drivers.h"

namespace plat {

namespace sdl {
const BackendDrivers& backendDrivers() {
    return headless::backendDrivers();
}
} // namespace sdl

} // namespace plat
