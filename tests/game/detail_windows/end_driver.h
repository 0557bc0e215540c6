// The scenario end's windows answered as a player answers them: the result dialog with Return pressed
// and released at the window, the high-score table left with a key, once each is up. The windows met are
// recorded; a dialog that Return leaves open is recorded as such and closed with its OK pressed.
#pragma once
#include "detail_windows/year_end_ids.h"
#include "engine/input_queue.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "ui/control.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <string>
#include <vector>

namespace end_driver {

inline std::vector<std::string> g_windows;
inline constexpr const char* kDialogLeftOpen = "the result dialog left open by Return";
inline constexpr int32_t kPatience = 2000; // idle calls

inline void answerEndWindows() {
    static const Window* seen = nullptr;
    static int32_t waited = 0;
    Window* top = g_topWindow;
    const Control* done = top ? top->findControl(kWinLoseDone) : nullptr;
    const bool table = top && top->findControl(kHighScoreTable);
    if (!done && !table) seen = nullptr;
    if (!done && !table) return;
    if (top == seen) {
        // Return has had time enough to close it: the idle hook runs many times a pass (each window's
        // paint calls it), some 80 before the posted keys are read in a game started again.
        if (done && ++waited == kPatience) {
            g_windows.push_back(kDialogLeftOpen);
            const intptr_t at = plat::packPoint(done->screenX() + done->rec.width / 2,
                                                done->screenY() + done->rec.height / 2);
            plat::postMessage({plat::WM_MOUSEMOVE, 0, at, -1});
            plat::postMessage({plat::WM_LBUTTONDOWN, 1, at, -1});
            plat::postMessage({plat::WM_LBUTTONUP, 0, at, -1});
        }
        return;
    }
    seen = top;
    waited = 0;
    g_windows.push_back(done ? kWinLoseLayout : kHighScoreLayout);
    if (done) {
        const uint32_t scan = plat::scanCodeForVirtualKey(plat::VK_RETURN);
        plat::postMessage({plat::WM_KEYDOWN, plat::VK_RETURN, plat::keyParam(scan, false), -1});
        plat::postMessage({plat::WM_KEYUP, plat::VK_RETURN, plat::keyParam(scan, true), -1});
        return;
    }
    UiEvent e{};
    e.type = EV_KEY_DOWN;
    e.p2 = e.p3 = 32;
    pushInputEvent(e);
}

} // namespace end_driver
