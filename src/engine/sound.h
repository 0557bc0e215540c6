// Sound effects: short PCM samples from the packs, played as voices on the platform's sound buffers.
// A second voice of a playing sound duplicates its buffer instead of reading the sample again, an
// idle voice is reused, and an upkeep every 500 ms releases the voices that have finished.
#pragma once
#include "platform/sound.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One row of the sound table.
struct SoundEntry {
    char name[13]; // pack item name; an unused row holds 12 blanks
    uint8_t channels;
    uint8_t bitsPerSample;
    uint16_t sampleRate;
    uint8_t variableFrequency; // buffers get frequency control
};
#pragma pack(pop)
static_assert(sizeof(SoundEntry) == 18);
static_assert(offsetof(SoundEntry, sampleRate) == 15);

constexpr int kSoundTableRows = 125;
extern const SoundEntry soundTable[kSoundTableRows];
// The table row of a sample file name, matched without case; null when none.
const SoundEntry* findSoundEntry(const char* fileName);

struct SoundVoice;

// A loaded sample.
struct Sound {
    uint32_t id; // pack name hash of the entry's name (A when a pack holds it, else B)
    uint16_t refCount;
    uint32_t sampleBytes;
    SoundEntry entry;
    SoundVoice* voices; // most recent first
    Sound* prev;
    Sound* next;
};

// One platform buffer playing (or cached for) a sound.
struct SoundVoice {
    uint32_t id;
    plat::SoundBufferId buffer;
    int32_t appliedVolume; // attenuation last given to the buffer, hundredths of a dB
    uint8_t volume;        // 0..100
    uint32_t frequency;
    uint8_t looping, playing, delayed;
    uint32_t nextCheck; // from then on the upkeep asks whether the voice has finished
    SoundVoice* prev;
    SoundVoice* next;
    Sound* sound;
};

struct SoundState {
    bool running; // the device and its primary buffer are up
    plat::SoundBufferId primaryBuffer;
    bool soundFailed; // the device could not be started: never tried again
    bool soundErrorShown;
    uint32_t nextVoiceId;
    bool volumeControlAvailable;
    uint32_t lastSoundUpdate;
    bool updating;
};
extern SoundState g_sound;
extern Sound* g_soundList;
// Raised around programmatic control updates: while non-zero only looping sounds start.
extern int32_t g_soundSuppressCount;

// Voice operations of voiceCommand and friends.
enum SoundOp : int32_t { kStopVoice = 0, kVoiceVolume = 1, kCheckVoice = 2, kVoiceFrequency = 4 };

void initSound();
void shutdownSound();
void setSoundVolumeSetting(int32_t volume);
void updateSounds();
// frequency -1 = the entry's rate; startTime 0 = now. Answers the voice id, or -1.
int32_t playSound(const SoundEntry* entry, int32_t loop, uint8_t volume, int32_t frequency,
                  uint32_t startTime);
void stopSound(const SoundEntry* entry);
void stopVoice(int32_t voiceId);
void setVoiceVolume(int32_t voiceId, int32_t volume);
void setVoiceFrequency(int32_t voiceId, int32_t frequency);
void setSoundVolume(const SoundEntry* entry, int32_t volume);
void setSoundFrequency(const SoundEntry* entry, int32_t frequency);
void acquireSound(const SoundEntry* entry);
void preloadSound(const SoundEntry* entry, int32_t noReference, uint32_t startTime);
void releaseSound(const SoundEntry* entry);
void voiceCommand(SoundVoice* voice, int32_t op, int32_t argument);
void allVoicesCommand(int32_t op, int32_t argument);
void voiceCommandById(int32_t voiceId, int32_t op, int32_t argument);
void soundCommand(const SoundEntry* entry, int32_t op, int32_t argument);

Sound* findSoundById(uint32_t id);
Sound* findSoundByName(const SoundEntry* entry);
SoundVoice* acquireVoice(const SoundEntry* entry, uint32_t startTime);
void stopAndReleaseVoice(SoundVoice* voice, int32_t keepReference);
void releaseVoiceIfIdle(SoundVoice* voice);
void unlinkSound(Sound* sound);
void applyVoiceVolume(SoundVoice* voice, int32_t volume);
void applyVoiceFrequency(SoundVoice* voice, int32_t frequency);
void checkVoiceFinished(SoundVoice* voice);
void reportSoundError(plat::SoundResult result);

// Frees every record without touching the device (tests only run in-process).
void resetSoundState();
