// The display device on SDL: the desktop SDL reports, the three standard full-screen modes, and the
// picture presented by display_sdl.cpp.
#include "platform/display_driver.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace plat::sdl {

namespace {
DesktopInfo desktop() {
    DesktopInfo d{1024, 768, 16};
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
            d.width = m.w;
            d.height = m.h;
        }
    }
    return d;
}

void reset() {}
} // namespace

const DisplayDriver kDisplayDriver{
    desktop, standardDisplayModes, enterFullScreen, leaveFullScreen, presentPrimary, releaseRenderer, reset};

} // namespace plat::sdl
