#include "platform/process.h"

#include "platform/platform.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

namespace plat {

namespace {
uint64_t g_headlessMemory = UINT64_C(256) << 20;
SystemCursor g_cursor = SystemCursor::Arrow;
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

void setHeadlessPhysicalMemory(uint64_t bytes) { g_headlessMemory = bytes; }

void showSystemCursor(SystemCursor c) {
    g_cursor = c;
    if (isHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    static SDL_Cursor* cursors[3] = {};
    int i = int(c);
    if (!cursors[i]) {
        SDL_SystemCursor id = c == SystemCursor::Arrow         ? SDL_SYSTEM_CURSOR_ARROW
                              : c == SystemCursor::AppStarting ? SDL_SYSTEM_CURSOR_WAITARROW
                                                               : SDL_SYSTEM_CURSOR_WAIT;
        cursors[i] = SDL_CreateSystemCursor(id);
    }
    if (cursors[i]) SDL_SetCursor(cursors[i]);
    SDL_ShowCursor(SDL_ENABLE);
}

SystemCursor currentSystemCursor() { return g_cursor; }

void resetProcess() {
    g_headlessMemory = UINT64_C(256) << 20;
    g_cursor = SystemCursor::Arrow;
}

} // namespace plat
