// Smacker videos: our stand-in for the Smacker library, on FFmpeg's demuxer and decoder. A video is
// stepped frame by frame into an 8-bit buffer with its 256-colour palette; its sound track (when
// asked for and a sound device is open) plays through a sound buffer of the mixer. FFmpeg does not
// say which parts of a frame changed, so every frame reports the whole picture.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

struct SmackVideo; // opaque handle

// The handle's public fields, as the library exposed them.
struct SmackInfo {
    uint32_t width = 0, height = 0;
    uint32_t frames = 0;
    uint32_t frameNum = 0;     // the frame the next smackDoFrame decodes
    bool newPalette = false;   // the frame last decoded brought a palette
    uint8_t palette[768] = {}; // 8-bit red, green, blue
    uint32_t frameMs = 100;
};

// Opens a file (Windows-style path) or bytes; null when they hold no decodable Smacker video.
// `sound`: play the video's first sound track, when a sound device is open.
SmackVideo* smackOpen(std::string_view winPath, bool sound);
SmackVideo* smackOpenBytes(std::vector<uint8_t> bytes, bool sound);
void smackClose(SmackVideo* video);
const SmackInfo& smackInfo(const SmackVideo* video);

// Where decoded frames go: `pitch` bytes per row, `height` rows; smaller pictures are clipped.
void smackToBuffer(SmackVideo* video, uint8_t* pixels, uint32_t pitch, uint32_t width, uint32_t height);
// Decodes frame frameNum into the buffer. False when the data is damaged or ends early: the
// video is then at its last frame, so its player ends it.
bool smackDoFrame(SmackVideo* video);
void smackNextFrame(SmackVideo* video);
// Jumps so that the next frame decoded is `frame` (the frames before it are decoded unseen).
bool smackGoto(SmackVideo* video, uint32_t frame);
// 0 when the next frame is due on the clock, 1 while it is still to wait.
int smackWait(SmackVideo* video);
// The changed rectangle of the last frame: the whole picture, once per frame.
bool smackToBufferRect(SmackVideo* video, int32_t* left, int32_t* top, int32_t* width, int32_t* height);
// Whether the video's sound is playing (headless: the buffer exists and was started).
bool smackSoundPlaying(const SmackVideo* video);

size_t liveSmackVideos();

} // namespace plat
