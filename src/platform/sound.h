// Sound buffers: our stand-in for DirectSound. A device, buffers of PCM samples in a given format,
// duplicates that share the samples but keep their own position, volume and frequency, and the
// play/stop/position/status/volume/frequency calls, each answering a DirectSound-style result.
// The sdl backend mixes the playing buffers itself, resampled and attenuated, after SDL2_mixer's
// music; the headless backend advances them on the fake clock and records every call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using SoundResult = int32_t; // 0 = success, negative = failure, as DirectSound answered
constexpr SoundResult DS_OK = 0;
constexpr SoundResult DSERR_GENERIC = int32_t(0x80004005);
constexpr SoundResult DSERR_INVALIDPARAM = int32_t(0x80070057); // also E_INVALIDARG
constexpr SoundResult DSERR_OUTOFMEMORY = int32_t(0x8007000E);
constexpr SoundResult DSERR_CONTROLUNAVAIL = int32_t(0x8878001E);
constexpr SoundResult DSERR_NODRIVER = int32_t(0x88780078);

enum : uint32_t {
    DSBCAPS_PRIMARYBUFFER = 0x1,
    DSBCAPS_LOCSOFTWARE = 0x8,
    DSBCAPS_CTRLFREQUENCY = 0x20,
    DSBCAPS_CTRLVOLUME = 0x80,
};
enum : uint32_t { DSBPLAY_LOOPING = 0x1 };
enum : uint32_t { DSBSTATUS_PLAYING = 0x1, DSBSTATUS_LOOPING = 0x4 };
enum : int { DSSCL_EXCLUSIVE = 3 };
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr uint32_t DSBFREQUENCY_MIN = 100, DSBFREQUENCY_MAX = 100000;

// The WAVEFORMATEX fields the game fills in.
struct SoundFormat {
    uint16_t formatTag = 1; // 1 = PCM, the only one supported
    uint16_t channels = 1;
    uint32_t samplesPerSec = 11025;
    uint32_t avgBytesPerSec = 22050;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
};

using SoundBufferId = uint32_t; // 0 = none

// The device (DirectSoundCreate). Negative: no device, the game runs silent.
SoundResult soundCreateDevice();
void soundReleaseDevice();
bool soundDeviceOpen();
SoundResult soundSetCooperativeLevel(int level);

// A primary buffer (flags with DSBCAPS_PRIMARYBUFFER, no size, no format) only carries the output
// format; a secondary buffer holds `bytes` of samples in `format`, zeroed.
SoundResult soundCreateBuffer(uint32_t flags, uint32_t bytes, const SoundFormat* format, SoundBufferId* out);
// A new buffer on the same samples and flags, stopped at 0, at full volume and the format's own rate.
SoundResult soundDuplicateBuffer(SoundBufferId source, SoundBufferId* out);
SoundResult soundReleaseBuffer(SoundBufferId buffer);
SoundResult soundGetFormat(SoundBufferId buffer, SoundFormat* format);
SoundResult soundSetFormat(SoundBufferId buffer, const SoundFormat& format);
// Writable view of `bytes` from `offset`, in up to two pieces when it wraps past the end.
SoundResult soundLock(SoundBufferId buffer, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1,
                      uint8_t** part2, uint32_t* size2);
SoundResult soundUnlock(SoundBufferId buffer);
SoundResult soundPlay(SoundBufferId buffer, uint32_t flags);
SoundResult soundStop(SoundBufferId buffer);
SoundResult soundSetCurrentPosition(SoundBufferId buffer, uint32_t bytes);
SoundResult soundGetCurrentPosition(SoundBufferId buffer, uint32_t* bytes);
SoundResult soundGetStatus(SoundBufferId buffer, uint32_t* status);
// Attenuation in hundredths of a decibel, DSBVOLUME_MIN (silent) .. 0 (full).
SoundResult soundSetVolume(SoundBufferId buffer, int32_t volume);
// Samples per second; refused with DSERR_CONTROLUNAVAIL without DSBCAPS_CTRLFREQUENCY. Takes effect
// at once on a playing buffer.
SoundResult soundSetFrequency(SoundBufferId buffer, uint32_t frequency);

// Adds the playing buffers to interleaved signed 16-bit output at `rate` and advances them: the
// sdl backend's audio callback, and what a test uses to hear the mix.
void mixSoundBuffers(int16_t* out, int frames, int rate, int channels);

// Headless: the device may be made unavailable, a call made to fail, and every call is recorded.
struct SoundCall {
    std::string op; // the DirectSound method name, e.g. "SetVolume"
    SoundBufferId buffer;
    int64_t arg;
};
const std::vector<SoundCall>& soundCalls();
size_t countSoundCalls(const std::string& op);
void clearSoundCalls();
void setHeadlessSoundDevice(bool available);
// The next `times` calls of `op` answer `result` and change nothing.
void failSoundCall(const std::string& op, SoundResult result, int times = 1);
size_t liveSoundBuffers();

void resetSound();

} // namespace plat
