/*
 * Drives the CD-audio device with MCI command strings and sets its loudness through the mixer's CD
 * line. setMusicMood turns a mood into a requested track and a switch time; updateMusicTransition
 * then fades the old track out, changes tracks and fades the new one in. playNextTrack carries on
 * when a track ends by itself. The functions share g_cdMusic, and a reported command failure
 * closes the device and resets part of that state in the middle of the caller's work.
 */
#include "engine/cd_music.h"

#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "platform/music.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

CdTrack g_cdTracks[kCdTrackCount];
int32_t g_cdTrackRows = 18;
int32_t g_cdDriveIndex = -1;
CdMusicState g_cdMusic;

namespace {

constexpr uint32_t kFadeMs = 500;
constexpr uint32_t kTickMs = 15;

int32_t musicVolume() {
    return g_engineSettings ? int32_t(g_engineSettings->musicVolume) : 0;
}
// Lets playTrack tell a call from updateMusicTransition, whose running fade it must leave alone,
// from a direct call, which cancels a pending switch.
bool tickRunning() {
    return g_cdMusic.tickNesting > 0;
}

// Sends a command; a failure is reported (which closes the device) when asked.
bool send(const std::string& command, bool report, std::string* answer = nullptr) {
    uint32_t code = plat::mciSendString(command, answer);
    if (code != 0 && report) reportCdError(command.c_str(), code);
    return code == 0;
}

void closeMixer() {
    if (!g_cdMusic.mixerOpen) return;
    plat::setCdMixerValue(g_cdMusic.savedMixerValue);
    plat::closeCdMixer();
    g_cdMusic.mixerOpen = false;
}

// lastMood is kept, so setMusicVolume can start that mood's music again once the device reopens.
void resetAfterClose() {
    g_cdMusic.deviceOpen = false;
    g_cdMusic.currentTrack = -1;
    g_cdMusic.currentMood = -1;
    g_cdMusic.pauseCount = 0;
    closeMixer();
}

// The level the mixer's CD line gets: volume, fades and the playing track's share.
void applyMusicVolume() {
    if (!g_cdMusic.deviceOpen) return;
    // Three percentages multiply: factor 100, fade 50 and volume 80 give 40. A row with share 65
    // then gets 26, which reaches the mixer as 17039 of 65535.
    int32_t level = g_cdMusic.fadeFactor * g_cdMusic.fadePercent * musicVolume() / 10000;
    if (g_cdMusic.currentTrack >= 0)
        level = level * int32_t(g_cdTracks[g_cdMusic.currentTrack].volumePercent) / 100;
    level = std::clamp(level, 0, 100);
    if (g_cdMusic.mixerOpen) plat::setCdMixerValue(uint32_t(level * 0.01 * 65535));
}

void setFadePercent(int32_t percent) {
    g_cdMusic.fadePercent = percent;
    applyMusicVolume();
}

bool validRow(int32_t track) {
    return track >= 0 && track < g_cdTrackRows;
}

// The row of the mood played last, -1 when the mood has no row.
int32_t mostRecentTrack(int32_t mood) {
    int32_t best = -1;
    for (int32_t t = 0; t < g_cdTrackRows; ++t)
        if (g_cdTracks[t].mood == mood && (best < 0 || g_cdTracks[t].playStamp > g_cdTracks[best].playStamp))
            best = t;
    return best;
}

int32_t mostRecentOrChosen(int32_t mood) {
    int32_t t = mostRecentTrack(mood);
    return t >= 0 ? t : chooseTrack(mood);
}

void openMixer() {
    uint32_t current = 0;
    if (plat::openCdMixer(&current)) {
        g_cdMusic.mixerOpen = true;
        g_cdMusic.savedMixerValue = current;
    }
}

void setDefaultTracks() {
    // Rows beyond g_cdTrackRows are filled as well, since a disc may raise the count to as much as
    // 40.
    for (int t = 0; t < kCdTrackCount; ++t) {
        CdTrack& r = g_cdTracks[t];
        r = CdTrack{};
        if (t < 2) {
            r.mood = -1;
            r.volumePercent = 100;
        } else if (t == 2) {
            r.repeat = 1;
            r.mood = 0;
            r.volumePercent = 88;
        } else {
            r.mood = 1;
            r.volumePercent = 65;
        }
    }
    g_cdTrackRows = 18;
}

} // namespace

void openCdAudio() {
    if (g_cdMusic.deviceOpen || g_cdMusic.deviceUnavailable || musicVolume() == 0) return;
    if (g_cdDriveIndex < 0 || g_cdDriveIndex > 25) {
        g_cdMusic.deviceUnavailable = true;
        return;
    }
    // These stamps lie below stampCounter, which starts at 2000, so a track drawn from now on
    // ranks as more recent than the rest.
    for (CdTrack& r : g_cdTracks)
        r.playStamp = uint32_t(randomRangeUnseeded(0, 1000));
    char drive[2] = {char('A' + g_cdDriveIndex), 0};
    if (!send(formatMessage("open %1: type cdaudio alias musicCD shareable ", drive), false)) {
        g_cdMusic.deviceUnavailable = true;
        return;
    }
    send("set musicCD time format tmsf", true);
    g_cdMusic.deviceOpen = true;
    if (!send("stop musicCD", false)) {
        send("close musicCD", false);
        g_cdMusic.deviceOpen = false;
        g_cdMusic.deviceUnavailable = true;
        return;
    }
    std::string answer;
    if (send("status musicCD number of tracks", true, &answer)) {
        long tracks = std::strtol(answer.c_str(), nullptr, 10);
        // Row numbers equal track numbers and row 0 stands for no track, hence the + 1: 12 tracks
        // give 13 rows, and 39 or more give 40. With no tracks the report below also closes the
        // device.
        g_cdTrackRows = int32_t(std::clamp<long>(tracks, 0, kMaxCdTrackRows - 1) + 1);
        if (g_cdTrackRows < 2) reportCdError(getText(3316), 0);
    }
    // A failed status closes the device again; nothing is left to set up.
    if (!g_cdMusic.deviceOpen) return;
    openMixer();
    g_cdMusic.fadeFactor = g_cdMusic.fadePercent = 100;
    // Keeps all three values, sets the mixer level and starts the track of an earlier lastMood.
    // When setMusicVolume was the one that opened the device, this inner call has already done
    // that, so the outer one stops at openedHere.
    setMusicVolume(-1, -1, -1);
}

void closeCdAudio() {
    if (!g_cdMusic.deviceOpen) return;
    send("stop musicCD", false);
    send("close musicCD", false);
    resetAfterClose();
}

void setMusicVolume(int32_t volume, int32_t fadeFactor, int32_t fadePercent) {
    if (volume >= 0 && g_engineSettings) g_engineSettings->musicVolume = uint32_t(std::min(volume, 100));
    if (fadeFactor >= 0) g_cdMusic.fadeFactor = fadeFactor;
    if (fadePercent >= 0) g_cdMusic.fadePercent = fadePercent;
    bool openedHere = false;
    if (!g_cdMusic.deviceOpen && musicVolume() > 0) {
        openCdAudio();
        openedHere = g_cdMusic.deviceOpen;
    }
    if (!g_cdMusic.deviceOpen) return;
    if (musicVolume() == 0) {
        // If either command fails, reportCdError has already closed the device and reset the
        // state.
        if (send("stop musicCD", true) && send("close musicCD", true)) resetAfterClose();
        return;
    }
    applyMusicVolume();
    // A paused player stays silent until it is resumed.
    if (openedHere || g_cdMusic.lastMood < 0 || g_cdMusic.pauseCount > 0) return;
    int32_t t = mostRecentOrChosen(g_cdMusic.lastMood);
    if (t >= 0) playTrack(t, 0);
}

void playTrack(int32_t track, int32_t force) {
    if (!g_cdMusic.deviceOpen) return;
    if (track < 0) {
        if (g_cdMusic.currentTrack < 0) return;
        if (!send("stop musicCD wait", true)) return;
        g_cdMusic.currentTrack = -1;
        // Inside a tick the mood and switch fields belong to the transition; a direct stop clears
        // them and puts the fade back to full.
        if (!tickRunning()) {
            g_cdMusic.currentMood = -1;
            g_cdMusic.requestedTrack = -2;
            g_cdMusic.switchTime = 0;
            setFadePercent(100);
        }
        return;
    }
    if (!validRow(track) || (track == g_cdMusic.currentTrack && !force)) return;
    // In tmsf format a bare number is a track, so "from 5 to 6" plays track 5 and ends where 6
    // begins. The last row has no successor and plays to the end of the disc.
    std::string command = formatMessage("play musicCD from %s", std::to_string(track).c_str());
    if (track != g_cdTrackRows - 1) command += formatMessage(" to %s", std::to_string(track + 1).c_str());
    command += " notify";
    if (!send(command, true)) return;
    g_cdMusic.currentTrack = track;
    if (!tickRunning()) {
        g_cdMusic.requestedTrack = -2;
        g_cdMusic.switchTime = 0;
        setFadePercent(100);
    }
}

void stopMusic() {
    playTrack(-1, 0);
}

int32_t chooseTrack(int32_t mood) {
    int32_t rows = std::clamp(g_cdTrackRows, 0, kCdTrackCount);
    bool candidate[kCdTrackCount] = {};
    int32_t n = 0;
    for (int32_t t = 0; t < rows; ++t) {
        candidate[t] = g_cdTracks[t].mood == mood;
        n += candidate[t];
    }
    // A mood without a row has nothing to draw from.
    if (n == 0) return -1;
    // Up to three of the latest tracks are barred, but at least one candidate stays: 15 rows leave
    // 12 to draw from, 2 rows leave 1.
    int32_t k = std::clamp(n - 1, 0, 3);
    for (int32_t i = 0; i < k; ++i) {
        int32_t latest = -1;
        for (int32_t t = 0; t < rows; ++t)
            if (candidate[t] && (latest < 0 || g_cdTracks[t].playStamp > g_cdTracks[latest].playStamp))
                latest = t;
        candidate[latest] = false;
    }
    int32_t r = randomRangeUnseeded(0, n - k - 1);
    int32_t chosen = -1;
    for (int32_t t = 0; t < rows && chosen < 0; ++t)
        if (candidate[t] && r-- == 0) chosen = t;
    g_cdTracks[chosen].playStamp = g_cdMusic.stampCounter;
    g_cdMusic.stampCounter += 1000;
    return chosen;
}

// With no device open the mood is still stored in lastMood, and openCdAudio starts its music
// later. During a pause the request is dropped.
void setMusicMood(int32_t mood) {
    if (g_cdMusic.pauseCount > 0) return;
    if (mood == -2) {
        mood = g_cdMusic.currentMood >= 0 ? g_cdMusic.currentMood
               : g_cdMusic.lastMood >= 0  ? g_cdMusic.lastMood
                                          : 1;
    }
    if (mood == g_cdMusic.currentMood) return;
    int32_t t = mostRecentOrChosen(mood);
    if (t != g_cdMusic.requestedTrack) {
        g_cdMusic.requestedTrack = t;
        uint32_t now = getTickMs();
        // A playing track gets 500 ms to fade out first; from silence the switch is due at once.
        g_cdMusic.switchTime = g_cdMusic.currentTrack >= 0 ? now + kFadeMs : now;
        // 0 means "no switch pending".
        if (g_cdMusic.switchTime == 0) g_cdMusic.switchTime = 1;
        updateMusicTransition();
    }
    g_cdMusic.currentMood = mood;
    g_cdMusic.lastMood = mood;
}

void updateMusicTransition() {
    if (g_cdMusic.switchTime == 0) return;
    uint32_t now = getTickMs();
    if (now - g_cdMusic.lastTick < kTickMs) return;
    ++g_cdMusic.tickNesting;
    g_cdMusic.lastTick = now;
    // The signed difference stays right when the millisecond counter wraps. It falls from 500
    // through 0 into negative values: 250 left means 50 percent, and 100 past the switch means 20
    // percent on the way in.
    int32_t remaining = int32_t(g_cdMusic.switchTime - now);
    if (remaining > 0) {
        setFadePercent(remaining * 100 / int32_t(kFadeMs));
    } else {
        int32_t requested = g_cdMusic.requestedTrack;
        if (requested != -2 && requested != g_cdMusic.currentTrack && g_cdMusic.currentTrack >= 0)
            send("stop musicCD wait", true);
        if (remaining < -499 || requested == -1) {
            g_cdMusic.switchTime = 0;
            setFadePercent(100);
        } else if (validRow(requested) && std::strlen(g_cdTracks[requested].name) < 2) {
            g_cdMusic.switchTime = 0;
            setFadePercent(100);
        } else {
            setFadePercent(-remaining * 100 / int32_t(kFadeMs));
        }
        // Runs at most once per switch, because requestedTrack becomes -2 here; later ticks just
        // go on with the fade-in.
        if (requested != -2 && requested != g_cdMusic.currentTrack) {
            playTrack(requested, 0);
            g_cdMusic.requestedTrack = -2;
            // The new track's own share of the volume.
            applyMusicVolume();
        }
    }
    --g_cdMusic.tickNesting;
}

void playNextTrack() {
    if (g_cdMusic.switchTime != 0) return;
    int32_t current = g_cdMusic.currentTrack;
    if (validRow(current) && g_cdTracks[current].repeat) {
        playTrack(current, 1);
    } else if (g_cdMusic.currentMood >= 0) {
        int32_t mood = g_cdMusic.currentMood;
        int32_t t = chooseTrack(mood);
        if (t >= 0) playTrack(t, 0);
        g_cdMusic.currentMood = mood;
    } else {
        g_cdMusic.currentTrack = -1;
        g_cdMusic.currentMood = -1;
    }
}

void pauseMusic() {
    // Noted on the outermost pause alone, as an inner one finds the music already stopped: after
    // two pauses, the second resume restarts it.
    if (g_cdMusic.pauseCount == 0) g_cdMusic.resumeWanted = g_cdMusic.currentTrack >= 0;
    stopMusic();
    ++g_cdMusic.pauseCount;
}

void resumeMusic() {
    // The count must drop first, since setMusicMood ignores requests while it is above 0.
    if (g_cdMusic.pauseCount > 0) --g_cdMusic.pauseCount;
    if (g_cdMusic.pauseCount == 0 && g_cdMusic.resumeWanted) setMusicMood(g_cdMusic.lastMood);
}

void reportCdError(const char* command, uint32_t code) {
    if (g_cdMusic.reportingError) return;
    g_cdMusic.reportingError = true;
    std::string codeText = std::to_string(code);
    std::string errorText = plat::mciGetErrorString(code);
    logMessage(formatMessage(getText(2934), codeText.c_str(), errorText.c_str(), command ? command : ""));
    // These sends do not report, so a device that fails here too does not lead back into this
    // function.
    if (g_cdMusic.deviceOpen) {
        send("stop musicCD", false);
        send("close musicCD", false);
    }
    resetAfterClose();
    g_cdMusic.reportingError = false;
}

void resetCdMusicState() {
    setDefaultTracks();
    g_cdDriveIndex = -1;
    // Zeroing is not enough for the fields set below: 0 is a real mood and a valid row, so "none"
    // needs -1 or -2.
    g_cdMusic = CdMusicState{};
    g_cdMusic.currentTrack = -1;
    g_cdMusic.currentMood = -1;
    g_cdMusic.lastMood = -1;
    g_cdMusic.requestedTrack = -2;
    g_cdMusic.resumeWanted = true;
    g_cdMusic.stampCounter = 2000;
    g_cdMusic.fadeFactor = g_cdMusic.fadePercent = 100;
}

namespace {
// The rows as shipped, before any test or game code runs.
const bool g_tracksReady = (resetCdMusicState(), true);
} // namespace
