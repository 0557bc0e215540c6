// The one audio device, owned by SDL2_mixer and shared by the sound buffers and the music tracks.
#pragma once

namespace plat::detail {

// Counted: the first open starts SDL audio and SDL2_mixer and hooks the buffer mixer in after the
// music; the last close ends them. False when no audio device can be opened.
bool openAudioDevice();
void closeAudioDevice();
// Stops the audio thread from calling into the buffer mixer; for a process ending with the device open.
void detachBufferMixer();

} // namespace plat::detail
