// CD music that only records its commands; the test sets the disc and ends tracks.
#include "platform/headless/headless_backend.h"
#include "platform/music.h"
#include "platform/music_driver.h"

#include <utility>

namespace plat {

namespace {
struct Failure {
    uint32_t code;
    int times;
};

std::vector<std::string> g_commands;
int g_headlessTracks = -1; // -1: the music folder decides, as in the sdl backend
std::vector<std::pair<std::string, Failure>> g_failures;

// Finds the first armed failure whose prefix starts the command and uses up one of its times.
// Armed as "play" with times 2, it fails two commands beginning with "play", then is erased, and a
// third gets 0.
uint32_t armedFailure(const std::string& command) {
    for (auto it = g_failures.begin(); it != g_failures.end(); ++it) {
        if (command.rfind(it->first, 0) != 0) continue;
        // Copied out first, since the erase below invalidates the iterator.
        uint32_t code = it->second.code;
        if (--it->second.times <= 0) g_failures.erase(it);
        return code;
    }
    return 0;
}

// The command is recorded before the failure check, so failed commands show up in the list too.
uint32_t enter(const std::string& command) {
    g_commands.push_back(command);
    return armedFailure(command);
}
int discTracks() {
    return g_headlessTracks;
}
bool openDevice() {
    return true;
}
void closeDevice() {}
uint32_t play(const std::string*) {
    return 0;
}
void halt() {}
// With no mixer to ask, the caller's last set value is handed back.
uint32_t mixerValue(uint32_t lastSet) {
    return lastSet;
}
void setMixerValue(uint32_t) {}

void reset() {
    g_commands.clear();
    g_headlessTracks = -1;
    g_failures.clear();
}
} // namespace

const std::vector<std::string>& mciCommands() {
    return g_commands;
}
void clearMciCommands() {
    // Armed failures stay in force; only reset drops them.
    g_commands.clear();
}
void setHeadlessCdTracks(int tracks) {
    g_headlessTracks = tracks;
}
void failMciCommand(const std::string& prefix, uint32_t code, int times) {
    // Added at the end, so of two matching prefixes the one armed earlier is used up first.
    g_failures.push_back({prefix, {code, times}});
}

const MusicDriver headless::kMusicDriver{enter, discTracks, openDevice,    closeDevice, play,
                                         halt,  mixerValue, setMixerValue, reset};

} // namespace plat
