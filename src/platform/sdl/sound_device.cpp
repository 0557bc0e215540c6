// The one audio device on SDL2_mixer.
#include "platform/sdl/sound_device.h"
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace plat::detail {

namespace {
// Opens not yet closed; the device is running while this is above 0.
int g_opens = 0;
int g_rate = 0;
int g_channels = 0;

// Runs on the audio thread after SDL2_mixer has mixed its music into the stream.
void mixAfterMusic(void*, Uint8* stream, int len) {
    // A frame is one sample for each channel: 4096 bytes of 16-bit stereo are 1024 frames.
    int frames = len / int(sizeof(int16_t) * g_channels);
    mixSoundBuffers(reinterpret_cast<int16_t*>(stream), frames, g_rate, g_channels);
}
} // namespace

bool openAudioDevice() {
    if (g_opens > 0) {
        ++g_opens;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The rate and channel count are read back because the mixing callback works from them. Other
    // sample formats are refused, since the callback treats the stream as int16_t.
    if (!Mix_QuerySpec(&g_rate, &format, &g_channels) || format != AUDIO_S16SYS || g_channels < 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Hooked only after g_channels is known to be at least 1, as the audio thread divides by it.
    Mix_SetPostMix(mixAfterMusic, nullptr);
    ++g_opens;
    return true;
}

void closeAudioDevice() {
    // A close without an open is ignored, and one that leaves other users only lowers the count.
    if (g_opens <= 0 || --g_opens > 0) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Leaves the count and the device as they are.
void detachBufferMixer() {
    if (g_opens > 0) Mix_SetPostMix(nullptr, nullptr);
}

} // namespace plat::detail
