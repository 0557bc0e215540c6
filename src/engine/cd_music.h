// Background music from the CD's audio tracks: moods, fades between tracks, a recency rule so the
// same tracks do not come back at once, counted pauses and the music volume.
#pragma once
#include <cstdint>

// One row per CD track number.
struct CdTrack {
    uint8_t repeat;         // played again when it ends
    char name[15];          // at most 14 characters; rows with a name fade in after a switch
    int8_t mood;            // -1 = never chosen
    uint32_t playStamp;     // higher = played more recently
    uint32_t volumePercent; // the track's share of the music volume
};

constexpr int kCdTrackCount = 48;
constexpr int kMaxCdTrackRows = 40;
extern CdTrack g_cdTracks[kCdTrackCount];
// Rows in use: the disc's number of tracks + 1 once the device is open.
extern int32_t g_cdTrackRows;

// Set by the game: 0 = drive A:, -1 = no CD drive (no music at all).
extern int32_t g_cdDriveIndex;

struct CdMusicState {
    bool deviceOpen;
    bool deviceUnavailable; // opening failed: never tried again
    bool reportingError;
    int32_t currentTrack;   // -1 = none
    int32_t currentMood;    // -1 = none
    int32_t lastMood;       // last requested, -1 at first
    int32_t requestedTrack; // -2 = none
    uint32_t switchTime;    // 0 = no switch pending
    int32_t tickNesting;
    uint32_t lastTick;
    int32_t pauseCount;
    bool resumeWanted;
    uint32_t stampCounter;
    int32_t fadeFactor, fadePercent;
    bool mixerOpen;
    uint32_t savedMixerValue;
};
extern CdMusicState g_cdMusic;

void openCdAudio();
void closeCdAudio();
// -2 = keep or resume the current mood.
void setMusicMood(int32_t mood);
// Each argument -1 (or any negative) keeps its value; volume 0 closes the device.
void setMusicVolume(int32_t volume, int32_t fadeFactor, int32_t fadePercent);
// -1 stops; a track already playing is started again only when forced.
void playTrack(int32_t track, int32_t force);
// The main window's answer to "the track played to its end".
void playNextTrack();
// The music tick, run from the frame step and during long operations.
void updateMusicTransition();
void stopMusic();
void pauseMusic();
void resumeMusic();
void reportCdError(const char* command, uint32_t code);
// A track of the mood, avoiding the ones played last; -1 when the mood has no track.
int32_t chooseTrack(int32_t mood);

void resetCdMusicState();
