// Sound buffers mixed on the audio thread, after SDL2_mixer's music.
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sound_device.h"
#include "platform/sound_driver.h"

namespace plat::sdl {

namespace {
SoundResult enter(const char*, SoundBufferId, int64_t) {
    return DS_OK;
}
// Answers without probing; a missing device shows up when openAudioDevice returns false.
bool deviceAvailable() {
    return true;
}
// No frames are counted here, as the audio thread's callback asks for them itself.
double elapsedFrames(uint32_t&, uint32_t) {
    return 0;
}
void reset() {}
} // namespace

// Open and close are the same counted pair the music driver uses, so either service can stop
// without silencing the other.
const SoundDriver kSoundDriver{enter,
                               deviceAvailable,
                               detail::openAudioDevice,
                               detail::closeAudioDevice,
                               detail::detachBufferMixer,
                               elapsedFrames,
                               reset};

} // namespace plat::sdl
