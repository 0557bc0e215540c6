/*
 * Keeps a list of loaded samples, each with its own list of voices, and plays, adjusts and frees
 * them. playSound gets a voice from acquireVoice, which reuses, duplicates or loads a buffer, then
 * sets rate and volume and starts it. Later changes go through voiceCommand, reached by voice id,
 * by table entry or for all voices at once. updateSounds must be called regularly, because it
 * notices when a voice has run out. A sound without references is freed together with its last
 * voice. Nothing plays until initSound has set g_sound.running.
 */
#include "engine/sound.h"

#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/pack_archive.h"
#include "engine/settings.h"
#include "engine/timing.h"

#include <algorithm>
#include <cstring>
#include <string>

// Voice ids start at 1. resetSoundState repeats these values, so change both together.
SoundState g_sound = {false, 0, false, false, 1, true, 0, false};
Sound* g_soundList = nullptr;
int32_t g_soundSuppressCount = 0;

namespace {

// Delayed starts further ahead than this begin after this much silence: the lead-in is memory.
constexpr uint32_t kMaxStartDelayMs = 30000;
constexpr uint32_t kUpkeepMs = 500;

int32_t soundVolumeSetting() {
    return g_engineSettings ? int32_t(g_engineSettings->soundVolume) : 0;
}

// Any result but DS_OK ends in shutDown through reportSoundError, so calls that may fail
// harmlessly must not pass through here.
void check(plat::SoundResult r) {
    if (r != plat::DS_OK) reportSoundError(r);
}

// A rate the buffer may lack control for is no error.
void setFrequencyIgnoringRefusal(plat::SoundBufferId buffer, uint32_t frequency) {
    plat::SoundResult r = plat::soundSetFrequency(buffer, frequency);
    if (r != plat::DSERR_INVALIDPARAM && r != plat::DSERR_CONTROLUNAVAIL) check(r);
}

// Frees the record but not its platform buffer, which the caller has to release first.
void unlinkVoice(SoundVoice* v) {
    Sound* s = v->sound;
    if (v->prev)
        v->prev->next = v->next;
    else
        s->voices = v->next;
    if (v->next) v->next->prev = v->prev;
    delete v;
}

SoundVoice* newVoiceAtHead(Sound* s, bool delayed) {
    auto* v = new SoundVoice{};
    v->delayed = delayed;
    v->sound = s;
    v->next = s->voices;
    if (s->voices) s->voices->prev = v;
    s->voices = v;
    return v;
}

Sound* newSound(const SoundEntry* entry) {
    auto* s = new Sound{};
    s->entry = *entry;
    uint32_t a = packNameHashA(entry->name);
    // The id depends on which hash a pack knows, so findSoundByName has to try both.
    s->id = packHashExists(a) ? a : packNameHashB(entry->name);
    s->next = g_soundList;
    if (g_soundList) g_soundList->prev = s;
    g_soundList = s;
    return s;
}

// Takes a voice and, when its sound is left without voices, the sound out again: used when a
// sample cannot be loaded.
void dropVoice(SoundVoice* v) {
    // Read before unlinkVoice deletes v.
    Sound* s = v->sound;
    unlinkVoice(v);
    if (!s->voices) unlinkSound(s);
}

// Loads the sample into a fresh buffer behind `lead` bytes of silence. False when the item holds
// less than one sample frame.
bool loadVoiceBuffer(SoundVoice* v, uint32_t startTime) {
    Sound* s = v->sound;
    const SoundEntry& e = s->entry;
    plat::SoundFormat f;
    f.formatTag = 1;
    f.channels = e.channels;
    f.samplesPerSec = e.sampleRate;
    f.bitsPerSample = e.bitsPerSample;
    // For 16-bit mono at 11025 Hz this gives 22050 bytes a second and a blockAlign of 2.
    f.avgBytesPerSec = (e.bitsPerSample / 8) * e.sampleRate * e.channels;
    f.blockAlign = uint16_t((e.bitsPerSample / 8) * e.channels);
    s->sampleBytes = packItemSize(s->id);
    // Whole frames only; an item without one cannot be played.
    uint32_t sample = f.blockAlign ? s->sampleBytes - s->sampleBytes % f.blockAlign : 0;
    if (sample == 0) return false;
    uint32_t lead = 0;
    if (startTime != 0) {
        // The signed difference stays right when the tick counter wraps, and a start time already
        // past counts as 0 ms ahead.
        uint32_t ahead = std::min<uint32_t>(uint32_t(std::max<int32_t>(0, int32_t(startTime - getTickMs()))),
                                            kMaxStartDelayMs);
        // 1500 ms at 22050 bytes a second is 33075 bytes, made even as 33074. The 64-bit product
        // keeps high rates from overflowing near the 30000 ms cap.
        lead = uint32_t(uint64_t(ahead) * f.avgBytesPerSec / 1000) & ~1u;
        // The lead must be whole frames too, or the sample behind it would start in the middle of
        // one.
        lead -= lead % f.blockAlign;
    }
    uint32_t flags = plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_LOCSOFTWARE;
    if (e.variableFrequency) flags |= plat::DSBCAPS_CTRLFREQUENCY;
    // When a buffer with controls is refused, volume control is given up for all voices and a
    // plain buffer is tried. Only the failure of that second attempt is reported.
    if (plat::soundCreateBuffer(flags, lead + sample, &f, &v->buffer) != plat::DS_OK) {
        g_sound.volumeControlAvailable = false;
        check(plat::soundCreateBuffer(0, lead + sample, &f, &v->buffer));
    }
    uint8_t *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    check(plat::soundLock(v->buffer, 0, lead + sample, &p1, &n1, &p2, &n2));
    // The whole buffer is locked from offset 0, so it has to arrive as one piece. On false,
    // acquireVoice releases the buffer.
    if (!p1 || n1 < lead + sample) return false;
    seekPackItem(s->id);
    std::memset(p1, e.bitsPerSample == 8 ? 0x80 : 0, lead); // 8-bit samples are unsigned
    readPackBytes(p1 + lead, sample);
    check(plat::soundUnlock(v->buffer));
    return true;
}

// The next voice is fetched first because f may free v, and even s along with its last voice.
// Nothing here reads s after the loop has started.
template <class F> void forEachVoiceOf(Sound* s, F f) {
    for (SoundVoice *v = s->voices, *next; v; v = next) {
        next = v->next;
        f(v);
    }
}

} // namespace

void reportSoundError(plat::SoundResult result) {
    if (g_sound.soundErrorShown) return;
    // Set before shutDown, so that errors reported during the shutdown return at once.
    g_sound.soundErrorShown = true;
    std::string number;
    // The unsigned sum wraps: 0x8878001E plus 0x77880000 leaves 0x1E, shown as 30.
    formatNumber(number, 7, int32_t(uint32_t(result) + 0x77880000u), 20, false);
    shutDown(formatMessage("DirectSound Error #%s", number.c_str()).c_str());
}

void initSound() {
    if (g_sound.running || g_sound.soundFailed || soundVolumeSetting() == 0) return;
    g_soundList = nullptr;
    // A missing device is not fatal: the program runs on silently. Failures after this point go
    // through check.
    if (plat::soundCreateDevice() < 0) {
        g_sound.soundFailed = true;
        return;
    }
    g_sound.running = true;
    check(plat::soundSetCooperativeLevel(plat::DSSCL_EXCLUSIVE));
    check(plat::soundCreateBuffer(plat::DSBCAPS_PRIMARYBUFFER, 0, nullptr, &g_sound.primaryBuffer));
    plat::SoundFormat current;
    check(plat::soundGetFormat(g_sound.primaryBuffer, &current));
    plat::SoundFormat f; // PCM, mono, 11025 Hz, 16 bits
    check(plat::soundSetFormat(g_sound.primaryBuffer, f));
    // The looping primary buffer keeps the mixer running between sounds.
    check(plat::soundPlay(g_sound.primaryBuffer, plat::DSBPLAY_LOOPING));
}

void shutdownSound() {
    if (!g_sound.running) return;
    while (Sound* s = g_soundList) {
        // Uses unlinkVoice, not dropVoice, which would free the sound with its last voice before
        // unlinkSound below does. References are disregarded here.
        forEachVoiceOf(s, [](SoundVoice* v) {
            if (v->playing) {
                uint32_t status = 0;
                check(plat::soundGetStatus(v->buffer, &status));
                if (status & plat::DSBSTATUS_PLAYING) check(plat::soundStop(v->buffer));
                v->playing = 0;
            }
            plat::soundReleaseBuffer(v->buffer);
            unlinkVoice(v);
        });
        unlinkSound(s);
    }
    if (g_sound.primaryBuffer) {
        plat::soundStop(g_sound.primaryBuffer);
        plat::soundReleaseBuffer(g_sound.primaryBuffer);
        g_sound.primaryBuffer = 0;
    }
    plat::soundReleaseDevice();
    g_sound.running = false;
}

void setSoundVolumeSetting(int32_t volume) {
    // Must be stored first, since initSound and applyVoiceVolume both read the setting back.
    if (g_engineSettings) g_engineSettings->soundVolume = uint32_t(std::clamp(volume, 0, 100));
    if (volume <= 0) {
        shutdownSound();
        return;
    }
    initSound();
    // The -1 keeps each voice's own volume and only recomputes its attenuation under the new
    // setting.
    allVoicesCommand(kVoiceVolume, -1);
}

Sound* findSoundById(uint32_t id) {
    for (Sound* s = g_soundList; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

Sound* findSoundByName(const SoundEntry* entry) {
    if (Sound* s = findSoundById(packNameHashA(entry->name))) return s;
    return findSoundById(packNameHashB(entry->name));
}

// Tries the cheapest source first: an idle voice, then a duplicate of the newest voice's buffer,
// then a load from the pack. A delayed start always loads, because its silence is part of the
// buffer. Returns null when loading fails.
SoundVoice* acquireVoice(const SoundEntry* entry, uint32_t startTime) {
    Sound* s = findSoundByName(entry);
    if (!s) s = newSound(entry);
    if (startTime == 0) {
        for (SoundVoice* v = s->voices; v; v = v->next) {
            if (!v->playing && !v->delayed) {
                // A reused voice gets a new id, so a caller still holding the old one cannot alter
                // the new play.
                v->id = g_sound.nextVoiceId++;
                return v;
            }
        }
    }
    SoundVoice* v = newVoiceAtHead(s, startTime != 0);
    // The new voice is already at the head, so v->next is the previous newest one.
    if (v->next && startTime == 0 && plat::soundDuplicateBuffer(v->next->buffer, &v->buffer) == plat::DS_OK) {
        check(plat::soundStop(v->buffer));
        check(plat::soundSetCurrentPosition(v->buffer, 0));
        v->id = g_sound.nextVoiceId++;
        return v;
    }
    if (!loadVoiceBuffer(v, startTime)) {
        if (v->buffer) plat::soundReleaseBuffer(v->buffer);
        // Also removes the sound if this was its only voice, leaving no empty entry behind.
        dropVoice(v);
        return nullptr;
    }
    v->id = g_sound.nextVoiceId++;
    return v;
}

int32_t playSound(const SoundEntry* entry, int32_t loop, uint8_t volume, int32_t frequency,
                  uint32_t startTime) {
    if (g_soundSuppressCount != 0 && !loop) return -1;
    if (!g_sound.running || !entry) return -1;
    uint32_t now = getTickMs();
    // A start time that has passed means now, which also allows an idle voice to be reused.
    if (startTime != 0 && int32_t(startTime - now) < 0) startTime = 0;
    SoundVoice* v = acquireVoice(entry, startTime);
    if (!v) return -1;
    v->volume = volume;
    v->looping = loop != 0;
    // A reused buffer may still run at a rate set for its last play.
    uint32_t bufferRate = v->frequency ? v->frequency : entry->sampleRate;
    v->frequency = entry->sampleRate;
    uint32_t wanted = frequency == -1 ? entry->sampleRate : uint32_t(frequency);
    // If the last play ran at 8000 and the entry's 11025 is wanted, the rates differ and the
    // buffer is set back.
    if (wanted != bufferRate) {
        v->frequency = wanted;
        setFrequencyIgnoringRefusal(v->buffer, wanted);
    }
    applyVoiceVolume(v, -1);
    if (!loop) {
        // Length in ms at 22050 bytes a second. 44100 bytes give 2000, so the first check is due
        // after 1500 ms; lengths from 500 to 999 give 500. A check that comes too early is simply
        // repeated later.
        uint32_t x = v->sound->sampleBytes * 1000u / 22050u;
        uint32_t d = x - 500u >= 500u ? x - 500u : 500u;
        v->nextCheck = now + d;
    }
    // Delayed sounds are started at once as well, since the wait is silence in the buffer.
    check(plat::soundPlay(v->buffer, loop ? uint32_t(plat::DSBPLAY_LOOPING) : 0u));
    v->playing = 1;
    return int32_t(v->id);
}

void applyVoiceVolume(SoundVoice* voice, int32_t volume) {
    if (volume != -1) voice->volume = uint8_t(std::clamp(volume, 0, 100));
    // Voice volume takes off up to 30 dB and the setting up to 40 dB more. Volume 50 under setting
    // 75 gives -1500 - 1000 = -2500, or -25 dB.
    double a = double(int32_t(-(1 - voice->volume * 0.01) * 3000));
    int32_t att = int32_t(a - (1 - soundVolumeSetting() * 0.01) * 4000);
    att = std::clamp(att, -10000, 0);
    if (g_sound.volumeControlAvailable && att != voice->appliedVolume) {
        check(plat::soundSetVolume(voice->buffer, att));
        voice->appliedVolume = att;
    }
}

void applyVoiceFrequency(SoundVoice* voice, int32_t frequency) {
    if (frequency == -1 || uint32_t(frequency) == voice->frequency) return;
    voice->frequency = uint32_t(frequency);
    setFrequencyIgnoringRefusal(voice->buffer, uint32_t(frequency));
}

// May free the voice and its sound, so callers must not touch either afterwards. A zero
// keepReference also gives back one reference.
void stopAndReleaseVoice(SoundVoice* voice, int32_t keepReference) {
    if (voice->playing) {
        uint32_t status = 0;
        check(plat::soundGetStatus(voice->buffer, &status));
        if (status & plat::DSBSTATUS_PLAYING) check(plat::soundStop(voice->buffer));
        // Must be cleared before releaseVoiceIfIdle, which leaves playing voices alone.
        voice->playing = 0;
    }
    // Voices of playSound hold no reference: never count below none.
    if (!keepReference && voice->sound->refCount > 0) --voice->sound->refCount;
    releaseVoiceIfIdle(voice);
}

void releaseVoiceIfIdle(SoundVoice* voice) {
    if (voice->playing) return;
    Sound* s = voice->sound;
    // References keep just one idle voice as the cached sample; further idle voices are freed even
    // while the sound is referenced.
    bool only = s->voices == voice && !voice->next;
    if (only && s->refCount > 0) return;
    plat::soundReleaseBuffer(voice->buffer);
    dropVoice(voice);
}

// Expects the voices to be gone already, as it frees only the sound's own record.
void unlinkSound(Sound* sound) {
    if (sound->prev)
        sound->prev->next = sound->next;
    else
        g_soundList = sound->next;
    if (sound->next) sound->next->prev = sound->prev;
    delete sound;
}

void checkVoiceFinished(SoundVoice* voice) {
    // Looping voices never end by themselves, so they are not asked.
    if (!voice->playing || voice->looping || int32_t(voice->nextCheck - g_sound.lastSoundUpdate) >= 0) return;
    voice->nextCheck = g_sound.lastSoundUpdate + 1000;
    uint32_t status = 0;
    check(plat::soundGetStatus(voice->buffer, &status));
    // A natural end gives back no reference, hence the 1.
    if (!(status & plat::DSBSTATUS_PLAYING)) stopAndReleaseVoice(voice, 1);
}

// The argument is keepReference for a stop, the volume or the frequency for those two, and unused
// for a check. The voice may be gone after a stop or a check.
void voiceCommand(SoundVoice* voice, int32_t op, int32_t argument) {
    switch (op) {
    case kStopVoice:
        stopAndReleaseVoice(voice, argument);
        break;
    case kVoiceVolume:
        applyVoiceVolume(voice, argument);
        break;
    case kCheckVoice:
        checkVoiceFinished(voice);
        break;
    case kVoiceFrequency:
        applyVoiceFrequency(voice, argument);
        break;
    default:
        break;
    }
}

void allVoicesCommand(int32_t op, int32_t argument) {
    if (!g_sound.running) return;
    for (Sound *s = g_soundList, *next; s; s = next) {
        // Fetched early because the commands may free s with its last voice.
        next = s->next;
        forEachVoiceOf(s, [&](SoundVoice* v) { voiceCommand(v, op, argument); });
    }
}

// Returns straight after the command, which may have freed the voice and sound being walked. An
// unknown id does nothing.
void voiceCommandById(int32_t voiceId, int32_t op, int32_t argument) {
    if (!g_sound.running) return;
    for (Sound* s = g_soundList; s; s = s->next)
        for (SoundVoice* v = s->voices; v; v = v->next)
            if (v->id == uint32_t(voiceId)) return voiceCommand(v, op, argument);
}

void soundCommand(const SoundEntry* entry, int32_t op, int32_t argument) {
    if (!g_sound.running || !entry) return;
    if (Sound* s = findSoundByName(entry))
        forEachVoiceOf(s, [&](SoundVoice* v) { voiceCommand(v, op, argument); });
}

void stopSound(const SoundEntry* entry) {
    soundCommand(entry, kStopVoice, 1);
}
void stopVoice(int32_t voiceId) {
    voiceCommandById(voiceId, kStopVoice, 1);
}
void setVoiceVolume(int32_t voiceId, int32_t volume) {
    voiceCommandById(voiceId, kVoiceVolume, volume);
}
void setVoiceFrequency(int32_t voiceId, int32_t frequency) {
    voiceCommandById(voiceId, kVoiceFrequency, frequency);
}
void setSoundVolume(const SoundEntry* entry, int32_t volume) {
    soundCommand(entry, kVoiceVolume, volume);
}
void setSoundFrequency(const SoundEntry* entry, int32_t frequency) {
    soundCommand(entry, kVoiceFrequency, frequency);
}

// Loads an idle voice for a later play when the sound is absent; otherwise only the reference is
// added. A failed load adds none.
void preloadSound(const SoundEntry* entry, int32_t noReference, uint32_t startTime) {
    if (!g_sound.running || !entry) return;
    Sound* s = findSoundByName(entry);
    if (!s) {
        SoundVoice* v = acquireVoice(entry, startTime);
        if (!v) return;
        s = v->sound;
    }
    if (!noReference) ++s->refCount;
}

void acquireSound(const SoundEntry* entry) {
    preloadSound(entry, 0, 0);
}

void releaseSound(const SoundEntry* entry) {
    if (!g_sound.running || !entry) return;
    Sound* s = findSoundByName(entry);
    if (!s) return;
    if (s->refCount > 0) --s->refCount;
    // Voices still playing stay, and go once they end or are stopped.
    if (s->refCount == 0) forEachVoiceOf(s, [](SoundVoice* v) { releaseVoiceIfIdle(v); });
}

void updateSounds() {
    if (!g_sound.running) return;
    uint32_t now = getTickMs();
    // With the last pass at 1000, a call at 1400 returns and one at 1500 runs. The flag blocks a
    // nested pass.
    if (now - g_sound.lastSoundUpdate < kUpkeepMs || g_sound.updating) return;
    g_sound.updating = true;
    // Set before the pass, because checkVoiceFinished compares against it.
    g_sound.lastSoundUpdate = now;
    pushPackPosition();
    allVoicesCommand(kCheckVoice, 0);
    popPackPosition();
    g_sound.updating = false;
}

void resetSoundState() {
    while (Sound* s = g_soundList) {
        // Buffers are not released here; shutdownSound does that.
        forEachVoiceOf(s, [](SoundVoice* v) { unlinkVoice(v); });
        unlinkSound(s);
    }
    g_sound = SoundState{false, 0, false, false, 1, true, 0, false};
    g_soundSuppressCount = 0;
}
