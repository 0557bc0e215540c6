// CD tracks played from files by SDL2_mixer.
#include "platform/music.h"
#include "platform/music_driver.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace plat::sdl {

namespace {
// The track loaded by play and owned here until halt frees it; null when there is none.
Mix_Music* g_music = nullptr;

uint32_t enter(const std::string&) {
    return 0;
}
int discTracks() {
    return -1;
}

// Takes one count on the shared audio device, so each success needs its own closeDevice.
bool openDevice() {
    if (!detail::openAudioDevice()) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OPUS);
    Mix_HookMusicFinished(musicTrackFinished);
    return true;
}

void closeDevice() {
    // Unhooked before the count is given back: the sound buffers may still hold the device open,
    // and the hook would then stay in place.
    Mix_HookMusicFinished(nullptr);
    detail::closeAudioDevice();
}

void halt() {
    if (!g_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_music);
    g_music = nullptr;
}

// Overwrites g_music without freeing it, so a track still loaded has to go through halt first.
// Returns 0 once the track is playing; a track that loads but will not start is freed again.
uint32_t play(const std::string* path) {
    if (!path) return MCIERR_OUTOFRANGE;
    g_music = Mix_LoadMUS(path->c_str());
    if (!g_music) return MCIERR_FILE_NOT_FOUND;
    if (Mix_PlayMusic(g_music, 1) != 0) {
        Mix_FreeMusic(g_music);
        g_music = nullptr;
        return MCIERR_HARDWARE;
    }
    return 0;
}

uint32_t mixerValue(uint32_t) {
    // Passing -1 reads the volume without changing it. The mixer's 0..128 is stretched to
    // 0..65535: 64 gives 32767, rounded down.
    return uint32_t(Mix_VolumeMusic(-1)) * 65535u / MIX_MAX_VOLUME;
}
void setMixerValue(uint32_t value) {
    Mix_VolumeMusic(int(value * MIX_MAX_VOLUME / 65535));
}
void reset() {}
} // namespace

const MusicDriver kMusicDriver{enter, discTracks, openDevice,    closeDevice, play,
                               halt,  mixerValue, setMixerValue, reset};

} // namespace plat::sdl
