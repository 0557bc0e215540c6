// kdx-window-demo: opens the main window through the engine, shows a drawn test picture and prints
// every input event the queue hands out, so a person can check keys, clicks and the display modes.
// F10 opens the developer menu; its items switch the display mode and colour kind.
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/startup.h"
#include "engine/timing.h"
#include "platform/dev_menu.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A menu item's id is its base plus the mode or kind number, so 1002 means mode 2 and 1011 means
// kind 1; the two ranges must not overlap.
constexpr uint32_t kModeCommand = 1000, kKindCommand = 1010;

// Packs a colour for the kind in force: 3-3-2 bits when palettized, else 5-6-5, where green gains
// a sixth bit by repeating its top one (31 becomes 63). The frame's 31, 16, 0 gives 236 or 0xFC20.
uint32_t colour(uint32_t r, uint32_t g, uint32_t b) { // 5-bit components
    if (g_isPalettized) return (r * 7 / 31) << 5 | (g * 7 / 31) << 2 | (b * 3 / 31);
    return r << 11 | (g * 2 + (g >> 4)) << 5 | b;
}

// Pixels outside the buffer are dropped, so a mark clicked near an edge is clipped; negative
// values are tested before the casts, which would turn them into huge ones.
void put(int x, int y, uint32_t c) {
    if (!g_backBuffer.pixels || x < 0 || y < 0 || uint32_t(x) >= g_backBuffer.width ||
        uint32_t(y) >= g_backBuffer.height)
        return;
    size_t i = size_t(y) * g_backBuffer.width + size_t(x);
    // The cast makes the index count 16-bit pixels instead of bytes.
    if (g_backBuffer.isEightBit())
        g_backBuffer.pixels[i] = uint8_t(c);
    else
        reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[i] = uint16_t(c);
}

// Colour bars above, a grey ramp and a checker board below, a frame around the edge.
void drawPattern() {
    // Read afresh on each call, because a mode change can alter the size.
    int w = int(g_backBuffer.width), h = int(g_backBuffer.height);
    const uint32_t bars[8][3] = {{31, 31, 31}, {31, 31, 0}, {0, 31, 31}, {0, 31, 0},
                                 {31, 0, 31},  {31, 0, 0},  {0, 0, 31},  {0, 0, 0}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c;
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                c = colour(31, 16, 0);
            else if (y < h / 2)
                c = colour(bars[x * 8 / w][0], bars[x * 8 / w][1], bars[x * 8 / w][2]);
            else if (y < h * 3 / 4)
                c = colour(uint32_t(x * 31 / w), uint32_t(x * 31 / w), uint32_t(x * 31 / w));
            else
                c = ((x / 32 + y / 32) & 1) ? colour(31, 31, 31) : colour(4, 4, 8);
            put(x, y, c);
        }
}

void redraw() {
    drawPattern();
    presentRect(0, 0, int32_t(g_backBuffer.width), int32_t(g_backBuffer.height));
}

} // namespace

int main(int argc, char** argv) {
    plat::init(plat::Backend::Sdl);
    g_logLevel = 0;
    initEngineSettings();
    // Set after the settings are initialised and before the engine starts, so that it starts in
    // mode 0.
    g_engineSettings->displayMode = 0;
    g_startupFinished = true; // full-screen modes may be entered at once
    g_engineHooks.displayModeChanged = [] { std::puts("display mode changed"); };
    plat::setDevMenuItems({{kModeCommand + 0, "In a window"},
                           {kModeCommand + 1, "1024 x 768"},
                           {kModeCommand + 2, "800 x 600"},
                           {kModeCommand + 3, "640 x 480"},
                           {kKindCommand + 0, "16-bit"},
                           {kKindCommand + 1, "8-bit"}});
    engineStartup();
    redraw();
    std::printf("mode %u, %ux%u, %s; close the window to end%s\n", currentDisplayMode(), g_backBuffer.width,
                g_backBuffer.height, g_isPalettized ? "8-bit" : "16-bit", argc > 1 ? " (or wait)" : "");
    // The optional argument is in seconds; 0 or text that is not a number leaves no time limit.
    uint32_t endAt = argc > 1 ? uint32_t(std::atoi(argv[1])) * 1000u : 0;
    for (;;) {
        pumpWindowMessages();
        UiEvent e;
        popInputEvent(e);
        // An empty queue is the only place where the time limit is tested, and the short wait
        // keeps the loop from spinning.
        if (e.type == EV_NULL) {
            if (endAt && getTickMs() >= endAt) shutDown(nullptr);
            waitMs(5);
            continue;
        }
        std::printf("event %u  p2 %u  p3 %u  p4 0x%x  at %d,%d\n", e.type, unsigned(e.p2), unsigned(e.p3),
                    unsigned(e.p4), e.x, e.y);
        if (e.type == EV_MENU_COMMAND) {
            if (e.p2 >= kModeCommand && e.p2 <= kModeCommand + 3)
                setDisplayModeNumber(int32_t(e.p2 - kModeCommand));
            if (e.p2 >= kKindCommand && e.p2 <= kKindCommand + 1) setColourKind(int32_t(e.p2 - kKindCommand));
            // The marks follow the mode and kind now in force, not the item chosen, so a refused
            // switch leaves them right.
            for (uint32_t i = 0; i < 4; ++i)
                checkMenuItem(kModeCommand + i, i == currentDisplayMode());
            for (uint32_t i = 0; i < 2; ++i)
                checkMenuItem(kKindCommand + i, i == uint32_t(g_isPalettized));
            // The old picture may have the wrong size or pixel format after a switch.
            redraw();
        }
        // A click leaves a 9 by 9 mark, red for the left button and yellow for the right, and only
        // that square is presented.
        if (e.type == EV_LEFT_DOWN || e.type == EV_RIGHT_DOWN) {
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    put(e.x + dx, e.y + dy, colour(31, e.type == EV_LEFT_DOWN ? 0 : 31, 0));
            presentRect(e.x - 4, e.y - 4, 9, 9);
        }
    }
}
