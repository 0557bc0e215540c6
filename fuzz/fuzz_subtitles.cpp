// The subtitle file: any bytes parsed; every line's text must end inside its 128 bytes.
#include "ui/video_section.h"

#include <cstdlib>
#include <cstring>

// Parses the input into the shared subtitle state, looks up lines at times before, within and far
// past the start, then plays each number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseVideoSubtitles(reinterpret_cast<const char*>(data), size);
    if (subtitleVideoCount() > 105) std::abort();
    for (int32_t slot = 0; slot < int32_t(subtitleVideoCount()); ++slot)
        for (int32_t t : {-1, 0, 500, 1000, 100000}) {
            int32_t line = subtitleLineAt(slot, t);
            if (line < -1) std::abort();
        }
    // All 105 numbers are tried however many videos were parsed, so start also meets absent ones.
    for (int32_t n = 0; n < 105; ++n) {
        subtitleStart(n);
        subtitleTick(true);
        const char* text = currentSubtitleText();
        if (text && std::strlen(text) >= size_t(kSubtitleTextBytes)) std::abort();
    }
    subtitleStop();
    return 0;
}
