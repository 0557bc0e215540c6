// The real process: exit, the machine's memory, and SDL's cursors (once SDL's video is up).
#include "platform/process_driver.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

namespace plat {

void maskToSdlPlanes(const uint8_t mask[256], uint8_t data[128], uint8_t opaque[128]) {
    // Eight pixels at a time: AND 0xF0 with XOR 0xCC gives data 0xC3 and opaque 0x0F, which is,
    // from the left, two pixels each of inverted, transparent, white and black.
    for (int i = 0; i < 128; ++i) {
        const uint8_t andBits = mask[i], xorBits = mask[128 + i];
        // Black (both clear) and inverted (both set) are SDL's data bit; AND clear means drawn.
        data[i] = uint8_t(~(andBits ^ xorBits));
        opaque[i] = uint8_t(~andBits);
    }
}

namespace sdl {

namespace {
bool videoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO);
}

void endProcess(int code) {
    std::exit(code);
}

uint64_t physicalMemory() {
    // sysconf gives -1 for a value it cannot tell, and the result is then 0. Both factors are
    // widened before multiplying so that the product is a 64-bit one.
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return (pages > 0 && size > 0) ? uint64_t(pages) * uint64_t(size) : 0;
}

// A count of 0 still shows the cursor and -1 hides it. Before SDL's video is up the call does
// nothing.
void applyShowCount(int count) {
    if (videoUp()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void setSystemCursor(SystemCursor c) {
    if (!videoUp()) return;
    // Each shape is made on first use and kept for later calls. The enum's value is the index, so
    // a new SystemCursor needs a larger array and a case below.
    static SDL_Cursor* cursors[3] = {};
    int i = int(c);
    if (!cursors[i]) {
        SDL_SystemCursor id = c == SystemCursor::Arrow         ? SDL_SYSTEM_CURSOR_ARROW
                              : c == SystemCursor::AppStarting ? SDL_SYSTEM_CURSOR_WAITARROW
                                                               : SDL_SYSTEM_CURSOR_WAIT;
        cursors[i] = SDL_CreateSystemCursor(id);
    }
    // A shape SDL could not make leaves the present cursor alone, and its empty slot is tried
    // again next time.
    if (cursors[i]) SDL_SetCursor(cursors[i]);
}

bool createCursor(const uint8_t mask[256], int hotX, int hotY, void** native) {
    *native = nullptr;
    // No video is not a failure: the caller gets true with a null native cursor.
    if (!videoUp()) return true;
    uint8_t data[128], opaque[128];
    maskToSdlPlanes(mask, data, opaque);
    *native = SDL_CreateCursor(data, opaque, 32, 32, hotX, hotY);
    return *native != nullptr;
}

// SDL takes null as a request to redraw the present cursor, not to change it.
void setCursor(void* native) {
    SDL_SetCursor(static_cast<SDL_Cursor*>(native));
}
void freeCursor(void* native) {
    SDL_FreeCursor(static_cast<SDL_Cursor*>(native));
}
void reset() {}
} // namespace

const ProcessDriver kProcessDriver{endProcess,   physicalMemory, applyShowCount, setSystemCursor,
                                   createCursor, setCursor,      freeCursor,     reset};

} // namespace sdl
} // namespace plat
