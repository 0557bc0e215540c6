/*
 * Keeps the sound buffers in one table behind a lock, tracks how far each has played and mixes the
 * playing ones into 16-bit output. A typical call takes the lock, passes the backend's enter hook,
 * which may answer a failure before the buffer is touched, then looks the buffer up by id. The
 * lookup first brings the play position up to date. Positions move either there, by the backend's
 * elapsed time, or in mixSoundBuffers as samples are consumed, and both ways end in moveOn. The
 * device must be open before a buffer can be created, and releasing it drops all buffers.
 */
#include "platform/sound.h"

#include "platform/clock.h"
#include "platform/drivers.h"
#include "platform/sound_driver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {

struct Buffer {
    uint32_t flags = 0;
    SoundFormat format;
    std::shared_ptr<std::vector<uint8_t>> samples; // shared by duplicates
    // Fractional, because resampling moves it by steps that are rarely whole frames.
    double position = 0;                           // in frames
    uint32_t frequency = 0;
    int32_t volume = 0;
    bool playing = false, looping = false, locked = false;
    uint32_t lastAdvanceMs = 0;

    bool primary() const { return flags & DSBCAPS_PRIMARYBUFFER; }
    // A primary buffer has no samples and so counts zero frames; callers test for that before
    // dividing or indexing.
    uint32_t frames() const { return format.blockAlign ? uint32_t(samples->size() / format.blockAlign) : 0; }
};

// The audio callback runs on its own thread; every access to the buffers takes this lock.
std::mutex g_mutex;
std::map<SoundBufferId, Buffer> g_buffers;
// Ids start at 1 because 0 means "none" to callers.
SoundBufferId g_nextBuffer = 1;
bool g_deviceOpen = false;

const SoundDriver& driver() {
    return *drivers().sound;
}

// A process that ends without releasing the device (a fatal stop) destroys the buffers above while
// the audio thread may still mix them; this is destroyed first and cuts the thread off.
struct DetachAtExit {
    ~DetachAtExit() {
        if (g_deviceOpen) driver().detachMixer();
    }
} g_detachAtExit;

// Runs with g_mutex held, and that mutex is not recursive: a backend must not call back into a
// function here that locks it.
SoundResult enter(const char* op, SoundBufferId buffer, int64_t arg) {
    return driver().enter(op, buffer, arg);
}

// Moves the buffer along by the time that passed since it was last looked at; a buffer that runs
// out without looping stops and rewinds.
void moveOn(Buffer& b, double frames) {
    uint32_t total = b.frames();
    b.position += frames;
    // An empty buffer leaves here, since fmod by zero below would turn the position into NaN.
    if (total == 0 || b.position < total) return;
    if (b.looping) {
        // The remainder keeps the fraction and copes with steps longer than the buffer: with 100
        // frames, 95 plus 230 gives 325, which lands on 25.
        b.position = std::fmod(b.position, double(total));
    } else {
        b.position = 0;
        b.playing = false;
    }
}

// The backend is asked even when the buffer is stopped, because the question also moves
// lastAdvanceMs to now. Otherwise a pause would count as played time at the next lookup after a
// restart.
void catchUp(Buffer& b) {
    double frames = driver().elapsedFrames(b.lastAdvanceMs, b.frequency);
    if (b.playing && !b.primary() && frames > 0) moveOn(b, frames);
}

// The pointer leads into the map, so it may be used only while the caller still holds the lock.
// Null means an unknown or released id.
Buffer* find(SoundBufferId id) {
    auto it = g_buffers.find(id);
    if (it == g_buffers.end()) return nullptr;
    catchUp(it->second);
    return &it->second;
}

// blockAlign must agree with the other fields, for example 2 channels of 16 bits need 4. It is
// therefore never zero in an accepted format, which later divisions rely on. avgBytesPerSec is not
// checked.
bool validFormat(const SoundFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= DSBFREQUENCY_MIN &&
           f.samplesPerSec <= DSBFREQUENCY_MAX;
}

// One channel of one frame as a signed 16-bit value; 8-bit samples are unsigned.
inline float sampleAt(const uint8_t* data, const SoundFormat& f, uint32_t frame, int channel) {
    const uint8_t* p = data + size_t(frame) * f.blockAlign;
    if (f.channels == 2) p += channel * (f.bitsPerSample / 8);
    // Silence is 128 here: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (f.bitsPerSample == 8) return float((int(p[0]) - 128) * 256);
    // The bytes are little-endian and may be unaligned, so they are joined by hand: 0x00 then 0x80
    // gives -32768.
    return float(int16_t(uint16_t(p[0] | (p[1] << 8))));
}

} // namespace

SoundResult soundCreateDevice() {
    {
        std::lock_guard lock(g_mutex);
        if (SoundResult r = enter("DirectSoundCreate", 0, 0)) return r;
        if (!driver().deviceAvailable()) return DSERR_NODRIVER;
        // Opening twice is a success that leaves the device alone.
        if (g_deviceOpen) return DS_OK;
    }
    // Opening the device takes the audio thread's lock, which the audio callback holds while it
    // waits for ours: never hold both.
    if (!driver().openDevice()) return DSERR_NODRIVER;
    std::lock_guard lock(g_mutex);
    g_deviceOpen = true;
    return DS_OK;
}

void soundReleaseDevice() {
    bool wasOpen;
    {
        std::lock_guard lock(g_mutex);
        // The answer is ignored, so an armed failure cannot keep the device from being released.
        enter("Release", 0, 0);
        wasOpen = g_deviceOpen;
        g_deviceOpen = false;
        g_buffers.clear();
    }
    // Called after the lock is dropped, the same order soundCreateDevice keeps. wasOpen makes sure
    // the backend is closed only if it had been opened.
    if (wasOpen) driver().closeDevice();
}

bool soundDeviceOpen() {
    return g_deviceOpen;
}

// The level is only passed to the hook; nothing here stores it or acts on it.
SoundResult soundSetCooperativeLevel(int level) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("SetCooperativeLevel", 0, level)) return r;
    return g_deviceOpen ? DS_OK : DSERR_GENERIC;
}

SoundResult soundCreateBuffer(uint32_t flags, uint32_t bytes, const SoundFormat* format, SoundBufferId* out) {
    std::lock_guard lock(g_mutex);
    *out = 0;
    // Both values travel in one argument, flags in the upper half: flags 0x80 and 0x1000 bytes
    // give 0x8000001000.
    if (SoundResult r = enter("CreateSoundBuffer", 0, (int64_t(flags) << 32) | bytes)) return r;
    if (!g_deviceOpen) return DSERR_GENERIC;
    Buffer b;
    b.flags = flags;
    if (!b.primary()) {
        // The order matters: validFormat rules out a zero blockAlign before the modulo uses it.
        // The size must be a whole number of frames, so the mixer never reads half of one.
        if (!format || !validFormat(*format) || bytes == 0 || bytes % format->blockAlign)
            return DSERR_INVALIDPARAM;
        b.format = *format;
        b.frequency = format->samplesPerSec;
    }
    try {
        b.samples = std::make_shared<std::vector<uint8_t>>(b.primary() ? 0 : bytes, uint8_t(0));
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    b.lastAdvanceMs = tickCount();
    *out = g_nextBuffer++;
    g_buffers.emplace(*out, std::move(b));
    return DS_OK;
}

SoundResult soundDuplicateBuffer(SoundBufferId source, SoundBufferId* out) {
    std::lock_guard lock(g_mutex);
    *out = 0;
    if (SoundResult r = enter("DuplicateSoundBuffer", source, 0)) return r;
    Buffer* s = find(source);
    if (!s || s->primary()) return DSERR_INVALIDPARAM;
    // The copy takes the shared pointer, not the samples, so data later written through either
    // buffer is heard in both. The play state is then reset on the copy alone.
    Buffer b = *s;
    b.position = 0;
    b.playing = b.looping = b.locked = false;
    b.volume = 0;
    b.frequency = b.format.samplesPerSec;
    *out = g_nextBuffer++;
    g_buffers.emplace(*out, std::move(b));
    return DS_OK;
}

SoundResult soundReleaseBuffer(SoundBufferId buffer) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("ReleaseBuffer", buffer, 0)) return r;
    // The samples themselves survive as long as a duplicate still refers to them.
    return g_buffers.erase(buffer) ? DS_OK : DSERR_INVALIDPARAM;
}

SoundResult soundGetFormat(SoundBufferId buffer, SoundFormat* format) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("GetFormat", buffer, 0)) return r;
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    *format = b->format;
    return DS_OK;
}

SoundResult soundSetFormat(SoundBufferId buffer, const SoundFormat& format) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("SetFormat", buffer, format.samplesPerSec)) return r;
    Buffer* b = find(buffer);
    // Only a primary buffer's format can change. A secondary buffer's samples were sized and
    // checked against the format it was created with.
    if (!b || !b->primary() || !validFormat(format)) return DSERR_INVALIDPARAM;
    b->format = format;
    return DS_OK;
}

SoundResult soundLock(SoundBufferId buffer, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1,
                      uint8_t** part2, uint32_t* size2) {
    std::lock_guard lock(g_mutex);
    *part1 = *part2 = nullptr;
    *size1 = *size2 = 0;
    if (SoundResult r = enter("Lock", buffer, bytes)) return r;
    Buffer* b = find(buffer);
    if (!b || b->primary() || b->locked) return DSERR_INVALIDPARAM;
    size_t size = b->samples->size();
    if (offset >= size || bytes > size) return DSERR_INVALIDPARAM;
    uint8_t* base = b->samples->data();
    *part1 = base + offset;
    *size1 = uint32_t(std::min<size_t>(bytes, size - offset));
    // The request wraps past the end. With 1000 bytes, offset 800 and 300 wanted, part one is 200
    // bytes at 800 and part two is 100 bytes at 0.
    if (*size1 < bytes) {
        *part2 = base;
        *size2 = bytes - *size1;
    }
    // The caller writes after g_mutex is released, so the mixer skips this buffer until
    // soundUnlock.
    b->locked = true;
    return DS_OK;
}

SoundResult soundUnlock(SoundBufferId buffer) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("Unlock", buffer, 0)) return r;
    Buffer* b = find(buffer);
    if (!b || !b->locked) return DSERR_INVALIDPARAM;
    b->locked = false;
    return DS_OK;
}

SoundResult soundPlay(SoundBufferId buffer, uint32_t flags) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("Play", buffer, flags)) return r;
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    // The position is left alone: playing resumes where the buffer stood, and a second call on a
    // playing buffer only changes its looping.
    b->playing = true;
    b->looping = flags & DSBPLAY_LOOPING;
    return DS_OK;
}

SoundResult soundStop(SoundBufferId buffer) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("Stop", buffer, 0)) return r;
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    b->playing = false;
    return DS_OK;
}

SoundResult soundSetCurrentPosition(SoundBufferId buffer, uint32_t bytes) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("SetCurrentPosition", buffer, bytes)) return r;
    Buffer* b = find(buffer);
    if (!b || b->primary() || bytes >= b->samples->size()) return DSERR_INVALIDPARAM;
    // Rounds down to the start of a frame: byte 10 with a blockAlign of 4 is frame 2, at byte 8.
    b->position = bytes / b->format.blockAlign;
    return DS_OK;
}

// Answers the byte offset of the current whole frame, so a position of 2.75 with a blockAlign of 4
// reads as 8.
SoundResult soundGetCurrentPosition(SoundBufferId buffer, uint32_t* bytes) {
    std::lock_guard lock(g_mutex);
    *bytes = 0;
    if (SoundResult r = enter("GetCurrentPosition", buffer, 0)) return r;
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    *bytes = uint32_t(b->position) * b->format.blockAlign;
    return DS_OK;
}

SoundResult soundGetStatus(SoundBufferId buffer, uint32_t* status) {
    std::lock_guard lock(g_mutex);
    *status = 0;
    if (SoundResult r = enter("GetStatus", buffer, 0)) return r;
    // The lookup may itself stop a buffer that has run out, so the status below already reflects
    // that.
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    if (b->playing) *status = DSBSTATUS_PLAYING | (b->looping ? uint32_t(DSBSTATUS_LOOPING) : 0u);
    return DS_OK;
}

SoundResult soundSetVolume(SoundBufferId buffer, int32_t volume) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("SetVolume", buffer, volume)) return r;
    Buffer* b = find(buffer);
    if (!b || volume > 0 || volume < DSBVOLUME_MIN) return DSERR_INVALIDPARAM;
    if (!(b->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    b->volume = volume;
    return DS_OK;
}

SoundResult soundSetFrequency(SoundBufferId buffer, uint32_t frequency) {
    std::lock_guard lock(g_mutex);
    if (SoundResult r = enter("SetFrequency", buffer, frequency)) return r;
    Buffer* b = find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    if (!(b->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == 0) frequency = b->format.samplesPerSec; // DSBFREQUENCY_ORIGINAL
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    // The lookup above has counted the time so far at the old frequency; only what follows uses
    // the new one.
    b->frequency = frequency;
    return DS_OK;
}

void mixSoundBuffers(int16_t* out, int frames, int rate, int channels) {
    if (frames <= 0 || rate <= 0 || channels <= 0) return;
    std::lock_guard lock(g_mutex);
    // Kept between calls: the audio thread should not allocate on every callback.
    static thread_local std::vector<float> acc;
    // Summing in float lets loud buffers add up and cancel without clipping until the final step.
    acc.assign(size_t(frames) * channels, 0.0f);
    for (auto& [id, b] : g_buffers) {
        if (!b.playing || b.primary() || b.locked) continue;
        uint32_t total = b.frames();
        if (total == 0) continue;
        // Hundredths of a decibel to a linear factor: -2000 gives 0.1 and 0 gives 1. The minimum
        // is forced to true silence instead of a very small gain.
        float gain = b.volume <= DSBVOLUME_MIN ? 0.0f : float(std::pow(10.0, b.volume / 2000.0));
        // Source frames per output frame: 11025 Hz into 44100 Hz steps by 0.25.
        double step = double(b.frequency) / rate;
        const uint8_t* data = b.samples->data();
        for (int i = 0; i < frames && b.playing; ++i) {
            uint32_t f0 = uint32_t(b.position);
            // The neighbour to interpolate towards. At the last frame it is frame 0 for a loop,
            // which joins the seam smoothly, and otherwise the last frame itself, so nothing past
            // the end is read.
            uint32_t f1 = f0 + 1 < total ? f0 + 1 : (b.looping ? 0 : f0);
            float t = float(b.position - f0);
            for (int c = 0; c < channels; ++c) {
                // A mono source feeds all output channels. A stereo one gives its right side to
                // channel 1 and beyond, and mono output hears only its left side.
                int src = b.format.channels == 2 ? std::min(c, 1) : 0;
                float s0 = sampleAt(data, b.format, f0, src), s1 = sampleAt(data, b.format, f1, src);
                acc[size_t(i) * channels + c] += (s0 + (s1 - s0) * t) * gain;
            }
            // May clear playing, which ends the loop over frames and leaves the rest of the output
            // without this buffer.
            moveOn(b, step);
        }
    }
    for (size_t i = 0; i < acc.size(); ++i) {
        // Adds to what the output already holds, then limits: 30000 plus 5000 becomes 32767
        // instead of wrapping negative.
        float v = std::clamp(float(out[i]) + acc[i], -32768.0f, 32767.0f);
        out[i] = int16_t(std::lrint(v));
    }
}

size_t liveSoundBuffers() {
    std::lock_guard lock(g_mutex);
    return g_buffers.size();
}

void resetSound() {
    // Done before locking, because soundReleaseDevice takes the same lock itself. Numbering
    // restarts afterwards, so an id kept from before a reset may name a different buffer.
    if (g_deviceOpen) soundReleaseDevice();
    std::lock_guard lock(g_mutex);
    g_buffers.clear();
    g_nextBuffer = 1;
    g_deviceOpen = false;
    driver().reset();
}

} // namespace plat
