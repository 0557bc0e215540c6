#include "platform/process.h"

#include "platform/platform.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

namespace plat {

namespace {
uint64_t g_headlessMemory = UINT64_C(256) << 20;
SystemCursor g_cursor = SystemCursor::Arrow;

struct OwnCursor {
    MaskCursor source;
    SDL_Cursor* sdl = nullptr;
};
std::map<uint32_t, OwnCursor> g_ownCursors;
uint32_t g_nextOwnCursor = 1;
uint32_t g_shownOwnCursor = 0;
int g_showCount = 0;

bool sdlVideoUp() {
    return !isHeadless() && SDL_WasInit(SDL_INIT_VIDEO);
}

void applyShowCount() {
    if (sdlVideoUp()) SDL_ShowCursor(g_showCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

void exitProcess(int code) {
    if (isHeadless()) throw ProcessExit{code};
    std::exit(code);
}

uint64_t physicalMemoryBytes() {
    if (isHeadless()) return g_headlessMemory;
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return (pages > 0 && size > 0) ? uint64_t(pages) * uint64_t(size) : 0;
}

void setHeadlessPhysicalMemory(uint64_t bytes) {
    g_headlessMemory = bytes;
}

void showSystemCursor(SystemCursor c) {
    g_cursor = c;
    g_shownOwnCursor = 0;
    if (!sdlVideoUp()) return;
    static SDL_Cursor* cursors[3] = {};
    int i = int(c);
    if (!cursors[i]) {
        SDL_SystemCursor id = c == SystemCursor::Arrow         ? SDL_SYSTEM_CURSOR_ARROW
                              : c == SystemCursor::AppStarting ? SDL_SYSTEM_CURSOR_WAITARROW
                                                               : SDL_SYSTEM_CURSOR_WAIT;
        cursors[i] = SDL_CreateSystemCursor(id);
    }
    if (cursors[i]) SDL_SetCursor(cursors[i]);
    applyShowCount();
}

int showCursorCount(bool show) {
    g_showCount += show ? 1 : -1;
    applyShowCount();
    return g_showCount;
}

int cursorShowCount() {
    return g_showCount;
}

SystemCursor currentSystemCursor() {
    return g_cursor;
}

void maskToSdlPlanes(const uint8_t mask[256], uint8_t data[128], uint8_t opaque[128]) {
    for (int i = 0; i < 128; ++i) {
        const uint8_t andBits = mask[i], xorBits = mask[128 + i];
        // Black (both clear) and inverted (both set) are SDL's data bit; AND clear means drawn.
        data[i] = uint8_t(~(andBits ^ xorBits));
        opaque[i] = uint8_t(~andBits);
    }
}

uint32_t createMaskCursor(const uint8_t mask[256], int hotX, int hotY) {
    OwnCursor own;
    std::memcpy(own.source.mask, mask, 256);
    own.source.hotX = hotX;
    own.source.hotY = hotY;
    if (sdlVideoUp()) {
        uint8_t data[128], opaque[128];
        maskToSdlPlanes(mask, data, opaque);
        own.sdl = SDL_CreateCursor(data, opaque, 32, 32, hotX, hotY);
        if (!own.sdl) return 0;
    }
    const uint32_t id = g_nextOwnCursor++;
    g_ownCursors[id] = own;
    return id;
}

void showMaskCursor(uint32_t cursor) {
    auto it = g_ownCursors.find(cursor);
    if (it == g_ownCursors.end()) return;
    g_shownOwnCursor = cursor;
    if (!it->second.sdl) return;
    SDL_SetCursor(it->second.sdl);
    applyShowCount();
}

void freeMaskCursor(uint32_t cursor) {
    auto it = g_ownCursors.find(cursor);
    if (it == g_ownCursors.end()) return;
    if (g_shownOwnCursor == cursor) showSystemCursor(SystemCursor::Arrow);
    if (it->second.sdl) SDL_FreeCursor(it->second.sdl);
    g_ownCursors.erase(it);
}

uint32_t currentMaskCursor() {
    return g_shownOwnCursor;
}

const MaskCursor* maskCursorSource(uint32_t cursor) {
    auto it = g_ownCursors.find(cursor);
    return it == g_ownCursors.end() ? nullptr : &it->second.source;
}

void resetProcess() {
    g_headlessMemory = UINT64_C(256) << 20;
    g_cursor = SystemCursor::Arrow;
    for (auto& [id, own] : g_ownCursors)
        if (own.sdl) SDL_FreeCursor(own.sdl);
    g_ownCursors.clear();
    g_shownOwnCursor = 0;
    g_showCount = 0;
}

} // namespace plat
