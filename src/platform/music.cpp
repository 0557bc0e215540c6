/*
 * Interprets a small set of MCI text commands for one CD device whose state lives in the globals
 * below, and leaves the sound itself to the backend's MusicDriver. A command first passes the
 * driver's enter, then is lowercased and split into words; apart from open, it must name the alias
 * that open stored. Open settles the track count, play turns a track number into a file and arms
 * the end notice, and musicTrackFinished turns a natural end into one posted message. The mixer
 * functions keep separate state and work without an open device.
 */
#include "platform/music.h"

#include "platform/drivers.h"
#include "platform/files.h"
#include "platform/music_driver.h"
#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <sstream>

namespace plat {

namespace {

std::string g_folder = "music";
bool g_open = false;
std::string g_alias;
int g_tracks = 0;
int g_playing = -1;
std::map<int, std::string> g_trackFiles; // track number -> file name in the folder
// Armed by a play with notify and cleared by a halt; atomic because the backend may report an end
// from the audio thread.
std::atomic<bool> g_expectEnd{false};

bool g_mixerOpen = false;
uint32_t g_mixerValue = 0xC000;

const MusicDriver& driver() {
    return *drivers().music;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The flag is cleared before the driver halts, since the halt itself may call musicTrackFinished,
// which would then announce a track that was stopped.
void haltTrack() {
    g_expectEnd = false;
    driver().halt();
    g_playing = -1;
}

// The disc: the highest track number among the folder's track files.
int scanFolder() {
    g_trackFiles.clear();
    static const char* const kExtensions[] = {"ogg", "wav", "flac", "mp3", "opus"};
    for (const std::string& name : listFiles(g_folder, "track*.*")) {
        std::string n = lower(name);
        // The dot must sit at index 7 with the digits at 5 and 6: track02.ogg gives 0 * 10 + 2 =
        // 2, while track2.ogg has its dot at 6 and is skipped.
        size_t dot = n.rfind('.');
        if (dot != 7 || !std::isdigit(static_cast<unsigned char>(n[5])) ||
            !std::isdigit(static_cast<unsigned char>(n[6])))
            continue;
        std::string ext = n.substr(dot + 1);
        if (std::none_of(std::begin(kExtensions), std::end(kExtensions),
                         [&](const char* e) { return ext == e; }))
            continue;
        int track = (n[5] - '0') * 10 + (n[6] - '0');
        // emplace keeps the first file listed for a number, so a second one with another extension
        // is ignored; track00 is left out.
        if (track > 0) g_trackFiles.emplace(track, name);
    }
    // Gaps count as tracks: with files for 2 and 5 only, the disc has 5, and play hands the driver
    // a null path for 3.
    return g_trackFiles.empty() ? 0 : g_trackFiles.rbegin()->first;
}

int discTracks() {
    int tracks = driver().discTracks();
    return tracks >= 0 ? tracks : scanFolder();
}

uint32_t openDevice(const std::vector<std::string>& w) {
    // open <drive>: type cdaudio alias <name> [shareable]
    if (w.size() < 4 || w[2] != "type" || w[3] != "cdaudio") return MCIERR_UNRECOGNIZED_KEYWORD;
    if (g_open) return MCIERR_DEVICE_OPEN;
    auto aliasAt = std::find(w.begin(), w.end(), "alias");
    if (aliasAt == w.end() || aliasAt + 1 == w.end()) return MCIERR_UNRECOGNIZED_KEYWORD;
    int tracks = discTracks();
    if (tracks <= 0) return MCIERR_DEVICE_NOT_READY;
    if (!driver().openDevice()) return MCIERR_HARDWARE;
    // The device's state is set only after the driver has opened, so a failed open leaves it
    // closed.
    g_tracks = tracks;
    g_alias = *(aliasAt + 1);
    g_open = true;
    return 0;
}

void closeDevice() {
    haltTrack();
    driver().closeDevice();
    g_open = false;
    g_alias.clear();
}

bool parseNumber(const std::string& s, int* out) {
    // Three digits at most keep stoi from overflowing; a sign or letter is refused and *out stays
    // untouched.
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
    *out = std::stoi(s);
    return true;
}

uint32_t play(const std::vector<std::string>& w) {
    // play <alias> from <track> [to <track>] [notify]
    int from = 0;
    if (w.size() < 4 || w[2] != "from" || !parseNumber(w[3], &from)) return MCIERR_UNRECOGNIZED_KEYWORD;
    bool notify = std::find(w.begin(), w.end(), "notify") != w.end();
    // Tested before the halt, so a track out of range leaves the current one playing.
    if (from < 1 || from > g_tracks) return MCIERR_OUTOFRANGE;
    haltTrack();
    auto file = g_trackFiles.find(from);
    std::string path =
        file == g_trackFiles.end() ? std::string() : resolvePath(g_folder + "/" + file->second);
    // Armed before the driver starts, because the end may be reported from the audio thread before
    // play returns.
    g_expectEnd = notify;
    if (uint32_t error = driver().play(path.empty() ? nullptr : &path)) {
        g_expectEnd = false;
        return error;
    }
    g_playing = from;
    return 0;
}

} // namespace

// Runs on the audio thread, and also inside a halt: only an end we still expect counts.
void musicTrackFinished() {
    // exchange reads and clears in one step, so two calls for the same end post one notice.
    if (g_expectEnd.exchange(false)) postMessage({MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0});
}

uint32_t mciSendString(const std::string& command, std::string* answer) {
    if (answer) answer->clear();
    if (uint32_t code = driver().enter(command)) return code;
    std::vector<std::string> w;
    std::istringstream in(lower(command));
    for (std::string t; in >> t;)
        w.push_back(t);
    if (w.size() < 2) return MCIERR_UNRECOGNIZED_COMMAND;
    if (w[0] == "open") return openDevice(w);
    if (!g_open || w[1] != g_alias) return MCIERR_INVALID_DEVICE_NAME;
    if (w[0] == "close") {
        closeDevice();
        return 0;
    }
    if (w[0] == "stop") {
        haltTrack();
        return 0;
    }
    if (w[0] == "set") {
        bool timeFormat = w.size() == 5 && w[2] == "time" && w[3] == "format";
        return timeFormat ? 0u : uint32_t(MCIERR_UNRECOGNIZED_KEYWORD);
    }
    if (w[0] == "status") {
        if (w.size() != 5 || w[2] != "number" || w[3] != "of" || w[4] != "tracks")
            return MCIERR_UNRECOGNIZED_KEYWORD;
        if (answer) *answer = std::to_string(g_tracks);
        return 0;
    }
    if (w[0] == "play") return play(w);
    return MCIERR_UNRECOGNIZED_COMMAND;
}

std::string mciGetErrorString(uint32_t code) {
    switch (code) {
    case MCIERR_INVALID_DEVICE_ID:
        return "Invalid device ID.";
    case MCIERR_UNRECOGNIZED_KEYWORD:
        return "The driver cannot recognize the specified command parameter.";
    case MCIERR_UNRECOGNIZED_COMMAND:
        return "The driver cannot recognize the specified command.";
    case MCIERR_HARDWARE:
        return "There is a problem with your media device.";
    case MCIERR_INVALID_DEVICE_NAME:
        return "The specified device is not open or is not recognized by MCI.";
    case MCIERR_DEVICE_OPEN:
        return "The device name is already being used as an alias by this application.";
    case MCIERR_FILE_NOT_FOUND:
        return "Cannot find the specified file.";
    case MCIERR_DEVICE_NOT_READY:
        return "The device is not ready.";
    case MCIERR_OUTOFRANGE:
        return "The specified parameter is out of range for the specified command.";
    default:
        return "Unknown error.";
    }
}

bool openCdMixer(uint32_t* current) {
    g_mixerValue = driver().mixerValue(g_mixerValue);
    g_mixerOpen = true;
    *current = g_mixerValue;
    return true;
}

bool setCdMixerValue(uint32_t value) {
    if (!g_mixerOpen) return false;
    // Clamped before it is stored and sent: 70000 becomes 65535.
    g_mixerValue = std::min<uint32_t>(value, 65535);
    driver().setMixerValue(g_mixerValue);
    return true;
}

void closeCdMixer() {
    g_mixerOpen = false;
}

int32_t findCdDrive() {
    return discTracks() > 0 ? 'M' - 'A' : -1;
}

void setMusicFolder(const std::string& winDir) {
    g_folder = winDir;
}

void endHeadlessTrack() {
    if (g_playing < 0) return;
    // Cleared first, so a second call returns early; whether a message follows depends on the
    // notify flag.
    g_playing = -1;
    musicTrackFinished();
}
int playingCdTrack() {
    return g_playing;
}
uint32_t cdMixerValue() {
    return g_mixerValue;
}
bool cdMixerOpen() {
    return g_mixerOpen;
}

void resetMusic() {
    // closeDevice also resets g_alias and g_playing, which without an open device already hold
    // their defaults.
    if (g_open) closeDevice();
    g_folder = "music";
    g_tracks = 0;
    g_trackFiles.clear();
    g_mixerOpen = false;
    g_mixerValue = 0xC000;
    driver().reset();
}

} // namespace plat
