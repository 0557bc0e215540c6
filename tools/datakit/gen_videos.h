// The kit's videos: a minimal Smacker writer of our own (palette, solid, skipped and full 4 x 4
// blocks under balanced trees, uncompressed 16-bit sound) and a short scene per video name.
#pragma once
#include "datakit/kit.h"

#include <array>
#include <string>
#include <vector>

namespace kit {

struct SmackClip {
    uint32_t width = 0, height = 0; // multiples of 4
    uint32_t frameMs = 100;
    std::array<std::array<uint8_t, 3>, 256> palette{}; // 6-bit red, green, blue
    std::vector<std::vector<uint8_t>> frames;          // width x height palette indices each
    uint32_t soundRate = 0;                            // 0 = no sound track
    std::vector<int16_t> sound;                        // mono samples, spread over the frames
};

// The 8-bit level a decoder makes of a 6-bit palette level.
uint8_t smackLevel(uint8_t level6);
Bytes writeSmacker(const SmackClip& clip);

// The clip the kit makes for a video name, and its file path in the game folder.
SmackClip kitVideoClip(const std::string& name);
std::string kitVideoPath(const std::string& name);
// "data\videotxt.def": subtitles for the films.
Bytes kitVideoSubtitles();

} // namespace kit
