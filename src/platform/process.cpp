/*
 * Keeps the cursor state itself (system shape, mask cursors by id, show count) and passes each
 * change on to the current process driver. The queries answer from this state without asking the
 * driver. Exit and memory size go straight through.
 */
#include "platform/process.h"

#include "platform/drivers.h"
#include "platform/process_driver.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace plat {

namespace {
SystemCursor g_cursor = SystemCursor::Arrow;

struct OwnCursor {
    MaskCursor source;
    void* native = nullptr;
    const ProcessDriver* maker = nullptr; // frees the native cursor
};
std::map<uint32_t, OwnCursor> g_ownCursors;
// Ids start at 1 because 0 means both a failed creation and no mask cursor shown. A reset does not
// rewind this, so an id from before it finds nothing.
uint32_t g_nextOwnCursor = 1;
uint32_t g_shownOwnCursor = 0;
int g_showCount = 0;

const ProcessDriver& driver() {
    return *drivers().process;
}

void freeNative(const OwnCursor& own) {
    if (own.native) own.maker->freeCursor(own.native);
}
} // namespace

void exitProcess(int code) {
    driver().exit(code);
    // Ends the process even if the driver's exit returns.
    std::abort();
}

uint64_t physicalMemoryBytes() {
    return driver().physicalMemory();
}

void showSystemCursor(SystemCursor c) {
    g_cursor = c;
    g_shownOwnCursor = 0;
    driver().setSystemCursor(c);
    driver().applyShowCount(g_showCount);
}

int showCursorCount(bool show) {
    // Not clamped: from 0, two hides give -2, and one show then gives -1.
    g_showCount += show ? 1 : -1;
    driver().applyShowCount(g_showCount);
    return g_showCount;
}

int cursorShowCount() {
    return g_showCount;
}

SystemCursor currentSystemCursor() {
    return g_cursor;
}

uint32_t createMaskCursor(const uint8_t mask[256], int hotX, int hotY) {
    OwnCursor own;
    std::memcpy(own.source.mask, mask, 256);
    own.source.hotX = hotX;
    own.source.hotY = hotY;
    own.maker = &driver();
    if (!driver().createCursor(mask, hotX, hotY, &own.native)) return 0;
    const uint32_t id = g_nextOwnCursor++;
    g_ownCursors[id] = own;
    return id;
}

void showMaskCursor(uint32_t cursor) {
    auto it = g_ownCursors.find(cursor);
    if (it == g_ownCursors.end()) return;
    g_shownOwnCursor = cursor;
    // The id already counts as shown here, even with no native cursor to set.
    if (!it->second.native) return;
    driver().setCursor(it->second.native);
    driver().applyShowCount(g_showCount);
}

void freeMaskCursor(uint32_t cursor) {
    auto it = g_ownCursors.find(cursor);
    if (it == g_ownCursors.end()) return;
    // Moves the driver off this cursor before its native handle is freed.
    if (g_shownOwnCursor == cursor) showSystemCursor(SystemCursor::Arrow);
    freeNative(it->second);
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
    driver().reset();
    g_cursor = SystemCursor::Arrow;
    // init has already switched drivers by now, so each cursor is freed by its maker, not by
    // driver().
    for (auto& [id, own] : g_ownCursors)
        freeNative(own);
    g_ownCursors.clear();
    g_shownOwnCursor = 0;
    g_showCount = 0;
}

} // namespace plat
