// The program started in the kit's folder and, as a player gets there, on the main map screen of
// KITBENCH by the set-up screen: single player, a new game, start.
#pragma once
#include "game/game_fixture.h"
#include "engine/input_queue.h"
#include "platform/clock.h"
#include "world/world_tables.h"

// A left click at a screen point, as the window delivers it: a move there, the press, the release.
inline void postClick(int32_t x, int32_t y) {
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
