// The display device's backend calls (platform/drivers.h).
#pragma once
#include "platform/display.h"

namespace plat {

struct DisplayDriver {
    DesktopInfo (*desktop)();
    std::vector<DisplayModeReport> (*modes)();
    void (*enterFullScreen)(int width, int height);
    void (*leaveFullScreen)();
    // Shows a rectangle of the primary surface (an empty one: all of it).
    void (*present)(const Rect& r);
    void (*releasePresentation)();
    void (*reset)();
};

} // namespace plat
