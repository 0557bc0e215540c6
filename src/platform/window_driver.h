// The main window's backend calls (platform/drivers.h). The front keeps what the program asked of
// the window (position, size, style, state); the headless backend answers from that record, and
// so does every backend while no window exists.
#pragma once
#include "platform/window.h"

namespace plat {

struct WindowDriver {
    bool (*create)(const std::string& title, int x, int y, int w, int h, uint32_t style);
    void (*destroy)();
    void (*applyStyle)(uint32_t style);
    uint32_t (*minMaxBits)();
    void (*setClientSize)(int w, int h);
    void (*show)();
    Rect (*windowRect)();
    void (*clientOrigin)(int& x, int& y);
    void (*clientSize)(int& w, int& h);
    // One waiting message of the backend's own; false when none is waiting.
    bool (*poll)(WindowMessage& out);
    // Sees every message the program takes from the queue.
    void (*taken)(const WindowMessage& message);
    void (*setCapture)(bool on);
    void (*cursorPos)(int& x, int& y);
};

// The window as recorded.
uint32_t recordedMinMaxBits();
Rect recordedWindowRect();
void recordedClientOrigin(int& x, int& y);
void recordedClientSize(int& w, int& h);
void recordedCursorPos(int& x, int& y);
// Moves the recorded window so its client area starts here.
void moveRecordedClient(int x, int y);

} // namespace plat
