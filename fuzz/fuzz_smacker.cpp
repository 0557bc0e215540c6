// Smacker videos: any bytes opened and stepped to their end through the decoder.
#include "platform/platform.h"
#include "platform/video.h"

#include <vector>

// Opens the input as a video, gives the decoder a frame buffer when the size allows, and decodes
// at most 64 steps before closing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        plat::init(plat::Backend::Headless);
        return true;
    }();
    (void)ready;
    plat::SmackVideo* v = plat::smackOpenBytes(std::vector<uint8_t>(data, data + size), false);
    if (!v) return 0;
    const plat::SmackInfo& info = plat::smackInfo(v);
    std::vector<uint8_t> buffer;
    // The limit keeps the buffer to 16 MiB; a larger video is still stepped, but without one.
    if (info.width <= 4096 && info.height <= 4096) {
        buffer.resize(size_t(info.width) * info.height);
        plat::smackToBuffer(v, buffer.data(), info.width, info.width, info.height);
    }
    // The frame test stops the loop before it would advance past the last frame.
    for (int steps = 0; steps < 64 && plat::smackDoFrame(v) && info.frameNum + 1 < info.frames; ++steps)
        plat::smackNextFrame(v);
    plat::smackClose(v);
    return 0;
}
