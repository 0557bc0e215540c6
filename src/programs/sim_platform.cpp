// kdx-sim runs worlds with no window, sound or video. These stand in for the desktop backend and the
// video decoder the game's code names, so the program links neither SDL nor FFmpeg and starts without
// loading them: a desktop backend asked for gets the headless one, and no video opens.
#include "platform/drivers.h"
#include "platform/video.h"

namespace plat {

namespace sdl {
const BackendDrivers& backendDrivers() {
    return headless::backendDrivers();
}
} // namespace sdl

SmackVideo* smackOpen(std::string_view, bool) {
    return nullptr;
}
SmackVideo* smackOpenBytes(std::vector<uint8_t>, bool) {
    return nullptr;
}
void smackClose(SmackVideo*) {}
const SmackInfo& smackInfo(const SmackVideo*) {
    static const SmackInfo kNone;
    return kNone;
}
void smackToBuffer(SmackVideo*, uint8_t*, uint32_t, uint32_t, uint32_t) {}
bool smackDoFrame(SmackVideo*) {
    return false;
}
void smackNextFrame(SmackVideo*) {}
bool smackGoto(SmackVideo*, uint32_t) {
    return false;
}
int smackWait(SmackVideo*) {
    return 0;
}
bool smackToBufferRect(SmackVideo*, int32_t*, int32_t*, int32_t*, int32_t*) {
    return false;
}
bool smackSoundPlaying(const SmackVideo*) {
    return false;
}
size_t liveSmackVideos() {
    return 0;
}

} // namespace plat
