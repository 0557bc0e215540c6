// The display device in memory: the desktop and modes a test sets, nothing presented.
#include "platform/display_driver.h"
#include "platform/headless/headless_backend.h"

namespace plat {

namespace {
// Zero by zero until reset or setHeadlessDesktop fills it in.
DesktopInfo g_headlessDesktop;
std::vector<DisplayModeReport> g_headlessModes;

DesktopInfo desktop() {
    return g_headlessDesktop;
}
std::vector<DisplayModeReport> modes() {
    return g_headlessModes;
}
// These do nothing, but give their table slots a function to call.
void enterFullScreen(int, int) {}
void leaveFullScreen() {}
void present(const Rect&) {}
void releasePresentation() {}

void reset() {
    g_headlessDesktop = {1920, 1080, 16};
    g_headlessModes = standardDisplayModes();
}
} // namespace

void setHeadlessDesktop(int w, int h, int bits) {
    g_headlessDesktop = {w, h, bits};
}
void setHeadlessDisplayModes(std::vector<DisplayModeReport> modes) {
    // Replaces the whole list, and lasts until the next reset restores the standard modes.
    g_headlessModes = std::move(modes);
}

// Matched by position: leaveFullScreen, releasePresentation and reset share one signature, so
// swapping them would still compile.
const DisplayDriver headless::kDisplayDriver{
    desktop, modes, enterFullScreen, leaveFullScreen, present, releasePresentation, reset};

} // namespace plat
