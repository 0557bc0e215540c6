// The scenario end's windows answered as a player answers them: the result dialog's button is
// released and the high-score table is left with a key, once each is up. The windows met are recorded.
#pragma once
#include "detail_windows/year_end_ids.h"
#include "engine/input_queue.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <string>
#include <vector>

namespace end_driver {

inline std::vector<std::string> g_windows;

inline void answerEndWindows() {
    static const Window* seen = nullptr;
    Window* top = g_topWindow;
    const bool dialog = top && top->findControl(kWinLoseDone),
               table = top && top->findControl(kHighScoreTable);
    if (!dialog && !table) seen = nullptr;
    if ((!dialog && !table) || top == seen) return;
    seen = top;
    g_windows.push_back(dialog ? kWinLoseLayout : kHighScoreLayout);
    UiEvent e{};
    e.type = dialog ? EV_CONTROL_RELEASED : EV_KEY_DOWN;
    if (dialog)
        e.p1 = kWinLoseDone;
    else
        e.p2 = e.p3 = 32;
    pushInputEvent(e);
}

} // namespace end_driver
