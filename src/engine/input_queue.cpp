/*
 * Turns window mouse and key messages into UiEvents and keeps them, oldest first, in a fixed array
 * until a consumer pops them. Each translator updates the shared modifier word before copying it
 * into p4, so a press already carries its own bit and a release no longer does. Mouse moves are
 * thinned twice: an exact repeat is dropped on arrival, and a run of moves is merged when popped.
 */
#include "engine/input_queue.h"

#include "engine/display.h"
#include "platform/keys.h"
#include "platform/window.h"

#include <cstring>

uint32_t g_inputModifiers = 0;

namespace {
UiEvent g_queue[kInputQueueSlots];
int g_count = 0;
// Raw message words of the last queued move, taken before panning and scaling. clearInputEvents
// leaves them alone, so the same position repeated after a clear still queues nothing.
uintptr_t g_lastMoveW = 0;
intptr_t g_lastMoveL = 0;
bool g_haveLastMove = false;

const UiEvent kNullEvent{};
} // namespace

void pushInputEvent(const UiEvent& e) {
    if (g_count == kInputQueueSlots)
        g_queue[kInputQueueSlots - 1] = e;
    else
        g_queue[g_count++] = e;
}

void pushUserEvent(uint32_t value) {
    UiEvent e{};
    e.type = EV_MENU_COMMAND;
    e.p2 = value;
    pushInputEvent(e);
}

void clearInputEvents() {
    g_count = 0;
}
int inputEventCount() {
    return g_count;
}

void popInputEvent(UiEvent& out) {
    // With move A, move B and a click waiting, the first pass takes A, sees B at the head and
    // repeats; B is returned because a click follows it. Order between moves and other events is
    // kept.
    do {
        if (g_count == 0) {
            out = kNullEvent;
            return;
        }
        out = g_queue[0];
        // g_count still includes the event just copied out, so g_count - 1 is the number that
        // shift down; for a single event that is zero bytes.
        std::memmove(&g_queue[0], &g_queue[1], sizeof(UiEvent) * size_t(g_count - 1));
        --g_count;
    } while (out.type == EV_MOUSE_MOVE && g_count > 0 && g_queue[0].type == EV_MOUSE_MOVE);
}

void peekInputEvent(UiEvent& out) {
    // Moves are not merged here, so a peeked move is the first of its run while the pop returns
    // the last.
    out = g_count ? g_queue[0] : kNullEvent;
}

bool translateMouseMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    using namespace plat;
    if (message == WM_MOUSEMOVE && g_haveLastMove && wParam == g_lastMoveW && lParam == g_lastMoveL)
        return true;
    UiEvent e{};
    // Signed: while the mouse is captured it may be left of or above the window.
    e.x = int16_t(lParam & 0xFFFF);
    e.y = int16_t((uint32_t(lParam) >> 16) & 0xFFFF);
    // The pan offset is added before shrinkScale, so it is scaled together with the cursor
    // position.
    if (panning()) {
        int32_t px, py;
        panOffsetFromCursor(px, py);
        e.x += px;
        e.y += py;
    }
    if (g_shrinkMode) {
        e.x = shrinkScale(e.x);
        e.y = shrinkScale(e.y);
    }
    // Names the button that caused the event, which the modifier bits cannot do on a release. With
    // nothing else held, left down gives 0x100 | 0x400 = 0x500 and left up gives 0x100.
    uint32_t button = 0;
    switch (message) {
    case WM_MOUSEMOVE:
        g_lastMoveW = wParam;
        g_lastMoveL = lParam;
        g_haveLastMove = true;
        e.type = EV_MOUSE_MOVE;
        break;
    case WM_LBUTTONDOWN:
        e.type = EV_LEFT_DOWN;
        button = 0x100;
        g_inputModifiers |= MOD_LEFT_BUTTON;
        setCapture();
        break;
    case WM_LBUTTONUP:
        e.type = EV_LEFT_UP;
        button = 0x100;
        g_inputModifiers &= ~MOD_LEFT_BUTTON;
        releaseCapture();
        break;
    case WM_RBUTTONDOWN:
        e.type = EV_RIGHT_DOWN;
        button = 0x200;
        g_inputModifiers |= MOD_RIGHT_BUTTON;
        setCapture();
        break;
    case WM_RBUTTONUP:
        e.type = EV_RIGHT_UP;
        button = 0x200;
        g_inputModifiers &= ~MOD_RIGHT_BUTTON;
        releaseCapture();
        break;
    default:
        return false;
    }
    e.p4 = button | g_inputModifiers;
    pushInputEvent(e);
    return true;
}

bool translateKeyMessage(uint32_t message, uintptr_t virtualKey, intptr_t lParam) {
    using namespace plat;
    if (message != WM_KEYDOWN && message != WM_KEYUP) return false;
    bool down = message == WM_KEYDOWN;
    UiEvent e{};
    e.type = down ? EV_KEY_DOWN : EV_KEY_UP;
    e.p2 = uint32_t(virtualKey);
    // Bits 16 to 23 of lParam hold the scan code. It tells left from right shift, which share one
    // virtual key.
    uint32_t scan = (uint32_t(lParam) >> 16) & 0xFF;
    int c = toAscii(uint32_t(virtualKey), scan);
    // A negative result means no character, and p3 stays 0.
    if (c >= 0) e.p3 = uint32_t(c & 0xFF);
    uint32_t bit = scan == SCAN_CTRL          ? MOD_CTRL
                   : scan == SCAN_LEFT_SHIFT  ? MOD_LEFT_SHIFT
                   : scan == SCAN_RIGHT_SHIFT ? MOD_RIGHT_SHIFT
                   : scan == SCAN_ALT         ? MOD_ALT
                                              : 0;
    if (down)
        g_inputModifiers |= bit;
    else
        g_inputModifiers &= ~bit;
    e.p4 = g_inputModifiers;
    pushInputEvent(e);
    return true;
}

void resetInputQueue() {
    g_count = 0;
    g_inputModifiers = 0;
    g_haveLastMove = false;
    g_lastMoveW = 0;
    g_lastMoveL = 0;
}
