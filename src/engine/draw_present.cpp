// Presenting a rectangle of the back buffer.
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/geometry.h"
#include "engine/main_window.h"
#include "engine/timing.h"

#include <algorithm>

namespace {
// The window is shown after the first present, not before it.
bool g_shownOnce = false;

} // namespace

void presentRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    uint32_t start = getTickMs();
    int64_t left = x, top = y, w = width, h = height;
    bool moved = false;
    if (g_shrinkMode) {
        // Scales by 25/32 and widens the result so that rounding leaves no edge stale: x 100 with
        // width 10 becomes left 77 and width 10, around the exact 78.1 to 85.9.
        left = std::max<int64_t>(floorDiv(int64_t(x) * 25, 32) - 1, 0);
        top = std::max<int64_t>(floorDiv(int64_t(y) * 25, 32) - 1, 0);
        w = floorDiv(int64_t(width) * 25, 32) + 3;
        h = floorDiv(int64_t(height) * 25, 32) + 3;
        moved = true;
    } else if (panning()) {
        int32_t px = 0, py = 0;
        panOffsetFromCursor(px, py);
        left = std::max<int64_t>(int64_t(x) - px, 0);
        top = std::max<int64_t>(int64_t(y) - py, 0);
        moved = true;
    }
    if (moved) {
        // A moved rectangle is cut to the 1024 x 768 area; an unmoved one is passed on as given.
        w = std::min<int64_t>(w, 1024 - left);
        h = std::min<int64_t>(h, 768 - top);
    }
    invalidateAndUpdateMainWindow(int32_t(left), int32_t(top), int32_t(left + w), int32_t(top + h));
    g_presentTimeTotal += getTickMs() - start;
    ++g_presentCount;
    if (!g_shownOnce) {
        g_shownOnce = true;
        showMainWindow();
    }
}

void resetPresentState() {
    g_shownOnce = false;
}
