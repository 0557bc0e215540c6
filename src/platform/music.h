// CD audio: our stand-in for the MCI command strings and the mixer's CD line. The "disc" is the
// music folder: its files track02.ogg, track03.wav, ... (any of .ogg .wav .flac .mp3 .opus,
// name case ignored) are the audio tracks, the highest number being the number of tracks. The sdl
// backend plays them through SDL2_mixer; the headless backend records the commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum : uint32_t {
    MCIERR_BASE = 256,
    MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1,
    MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3,
    MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5,
    MCIERR_HARDWARE = MCIERR_BASE + 6,
    MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7,
    MCIERR_DEVICE_OPEN = MCIERR_BASE + 9,
    MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19,
    MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20,
    MCIERR_OUTOFRANGE = MCIERR_BASE + 26,
};

// The command strings the game sends ("open M: type cdaudio alias musicCD shareable", "set musicCD
// time format tmsf", "status musicCD number of tracks", "play musicCD from 3 to 4 notify", "stop
// musicCD wait", "close musicCD"). 0 on success, else an MCI error code; `answer` gets the reply.
uint32_t mciSendString(const std::string& command, std::string* answer = nullptr);
std::string mciGetErrorString(uint32_t code);

// A track played with "notify" that reaches its end on its own posts MM_MCINOTIFY with
// MCI_NOTIFY_SUCCESSFUL to the main window's queue (from the audio thread); a stop or a new play
// before the end posts nothing.

// The CD line of the mixer: values 0..65535. Opening reads the current value.
bool openCdMixer(uint32_t* current);
bool setCdMixerValue(uint32_t value);
void closeCdMixer();

// The drive index of the "disc" for the game's CD drive search: 12 (M:) when the music folder holds
// a track, else -1 (no CD drive).
int32_t findCdDrive();

// Where the tracks are looked for (default "music", relative to the file root).
void setMusicFolder(const std::string& winDir);

// Headless: the disc's number of tracks (0 = no disc: open fails; -1, the default = the music
// folder's), failing commands, the end of the playing track, and what was sent.
const std::vector<std::string>& mciCommands();
void clearMciCommands();
void setHeadlessCdTracks(int tracks);
// The next `times` commands starting with `prefix` fail with `code`.
void failMciCommand(const std::string& prefix, uint32_t code, int times = 1);
void endHeadlessTrack();
int playingCdTrack(); // -1 = none
uint32_t cdMixerValue();
bool cdMixerOpen();

void resetMusic();

} // namespace plat
