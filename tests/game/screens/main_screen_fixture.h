// The program started in the kit's folder and, as a player gets there, on the main map screen of
// KITBENCH by the set-up screen: single player, a new game, start.
#pragma once
#include "engine/display.h"
#include "engine/input_queue.h"
#include "game/game_fixture.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "ui/control.h"
#include "ui/list_box.h"
#include "ui/window_manager.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <tuple>
#include <utility>

// Where in the window a player points to reach a point of the picture. At 800 x 600 the picture is
// shown shrunk, or panned by the pointer's own place (the pointer is put there, as a real one would be);
// otherwise the window shows it as it is.
inline std::pair<int32_t, int32_t> pointedAt(int32_t x, int32_t y) {
    const auto first = [](int32_t to, int32_t end, auto reaches) {
        int32_t c = 0;
        while (c < end - 1 && reaches(c) < to)
            ++c;
        return c;
    };
    if (g_shrinkMode) return {first(x, 800, shrinkScale), first(y, 600, shrinkScale)};
    if (!panning()) return {x, y};
    int ox = 0, oy = 0;
    plat::clientOrigin(ox, oy);
    // The picture's point under the pointer put at a place of the window.
    const auto under = [ox, oy](int32_t cx, int32_t cy) {
        plat::setHeadlessCursorPos(ox + cx, oy + cy);
        int32_t px = 0, py = 0;
        panOffsetFromCursor(px, py);
        return std::pair{cx + px, cy + py};
    };
    const int32_t cx = first(x, 800, [&](int32_t c) { return under(c, 0).first; });
    const int32_t cy = first(y, 600, [&](int32_t c) { return under(cx, c).second; });
    under(cx, cy);
    return {cx, cy};
}

// A left click at a screen point, as the window delivers it: a move there, the press, the release.
inline void postClick(int32_t x, int32_t y) {
    std::tie(x, y) = pointedAt(x, y);
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(x, y), -1});
}

class MainScreenTest : public GameMainTest {
  protected:
    static void pass(int32_t n = 3) {
        for (int32_t i = 0; i < n; ++i)
            runMainLoopPass();
    }
    static void click(int32_t x, int32_t y) {
        postClick(x, y);
        pass();
    }
    // A click on the middle of a control of any open window.
    static void clickControl(uint16_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    // A click on row `row` of a side list, counted from the first row shown; twice is the double click
    // that opens it.
    static void clickShownRow(uint16_t list, int32_t row, int32_t times) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        ASSERT_NE(l, nullptr);
        for (int32_t i = 0; i < times; ++i)
            click(l->screenX() + 100, l->screenY() + 20 + row * 54);
    }
    // Some days of play, so that the trains have left their stations, then the minus key down to the
    // pause.
    static void playThenPause() {
        for (int i = 0; i < 8; ++i) {
            plat::advanceFakeTime(1000);
            pass(1);
        }
        for (int i = 0; i < 12 && g_gameState.speed != 0; ++i) {
            UiEvent e{};
            e.type = EV_KEY_DOWN;
            e.p2 = e.p3 = plat::VK_SUBTRACT;
            pushInputEvent(e);
            pass();
        }
    }
    void openKitMap() {
        startAtSetUpScreen();
        startKitMapFromSetUpScreen();
    }
    static void startKitMapFromSetUpScreen() {
        click(770, 710); // single player
        click(620, 488); // a new game on the first kit map
        click(930, 630); // start
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    }
    // Typed keys as the keyboard queues them: the key's code in p2, its character in p3.
    static void type(const std::string& text, bool enter = true) {
        for (char c : text) {
            UiEvent e{};
            e.type = EV_KEY_DOWN;
            e.p2 = uint32_t(std::toupper(static_cast<unsigned char>(c)));
            e.p3 = uint8_t(c);
            pushInputEvent(e);
        }
        if (enter) {
            UiEvent e{};
            e.type = EV_KEY_DOWN;
            e.p2 = e.p3 = 13;
            pushInputEvent(e);
        }
    }
};
