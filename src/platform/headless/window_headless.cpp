// The window as a record and a queue of posted messages: no screen, no events of its own.
#include "platform/headless/headless_backend.h"
#include "platform/input_script.h"
#include "platform/window_driver.h"

namespace plat::headless {

namespace {
bool g_creationFails = false;

bool create(const std::string&, int, int, int, int, uint32_t) {
    return !g_creationFails;
}
void destroy() {}
void applyStyle(uint32_t) {}
void setClientSize(int, int) {}
void show() {}
bool pollNothing(WindowMessage&) {
    return false;
}
// A test's input script plays into this window as into the real one: its pinned clock moves at each
// poll that finds nothing, so the program's own waits end as they do on a screen.
bool poll(WindowMessage& out) {
    return pollWithScript(out, pollNothing);
}
// A scripted move carries its new client position, as the real message does.
void taken(const WindowMessage& m) {
    if (m.message == WM_MOVE)
        moveRecordedClient(int16_t(m.lParam & 0xFFFF), int16_t((m.lParam >> 16) & 0xFFFF));
}
void setCapture(bool) {}
} // namespace

} // namespace plat::headless

void plat::setHeadlessWindowCreationFails(bool fails) {
    headless::g_creationFails = fails;
}

namespace plat::headless {

const WindowDriver kWindowDriver{create,
                                 destroy,
                                 applyStyle,
                                 recordedMinMaxBits,
                                 setClientSize,
                                 show,
                                 recordedWindowRect,
                                 recordedClientOrigin,
                                 recordedClientSize,
                                 poll,
                                 taken,
                                 setCapture,
                                 recordedCursorPos};

} // namespace plat::headless
