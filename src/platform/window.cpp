/*
 * Keeps one record of the main window and routes each request either to the backend driver or to
 * that record. Geometry, cursor and minimise or maximise queries ask the driver while the window
 * exists and the record otherwise; the recorded functions give a backend the same answers. Input
 * arrives through peekMessage, which empties the posted queue before polling the driver and
 * updates the keyboard state that toAscii later reads. Paint requests gather in the record until
 * updateWindow sends WM_PAINT. The mutex guards the posted queue alone, so the record has no
 * protection between threads.
 */
#include "platform/window.h"

#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/keys.h"
#include "platform/window_driver.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace plat {

namespace {

struct WindowState {
    bool exists = false;
    WindowProc proc = nullptr;
    uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Rect invalid;
    bool hasInvalid = false;
    bool capture = false;
    int cursorX = 0, cursorY = 0;
    uint32_t minMax = 0;
    int paints = 0;
    KeyboardState keys;
    WindowMessage lastKey;
};
WindowState g_win;
std::deque<WindowMessage> g_posted; // posted messages, taken before the backend's own
std::mutex g_postedLock;

const WindowDriver& driver() {
    return *drivers().window;
}

// A recorded window without a frame has none; a framed one has this caption height and border.
constexpr int kCaption = 22, kBorder = 3;

// WS_CAPTION is two bits, and both must be set: a style with just one of them counts as frameless.
bool framed() {
    return (g_win.style & WS_CAPTION) == WS_CAPTION;
}

// What ToAscii answers depends on the modifier keys seen so far.
void trackKey(WindowMessage& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_KEYUP) return;
    bool down = m.message == WM_KEYDOWN;
    switch (m.wParam) {
    case VK_SHIFT:
        g_win.keys.shift = down;
        break;
    case VK_CONTROL:
        g_win.keys.ctrl = down;
        break;
    case VK_MENU:
        g_win.keys.alt = down;
        break;
    case VK_CAPITAL:
        if (down) g_win.keys.capsLock = !g_win.keys.capsLock;
        break;
    default:
        break;
    }
    // Runs after the modifier update, so the character reflects this key's own effect. A character
    // the message already carries is kept.
    if (m.character < 0) m.character = toAsciiUs(uint32_t(m.wParam), g_win.keys);
    g_win.lastKey = m;
}

} // namespace

// The record is filled before the driver runs, but exists is set only once creation succeeds, and
// before WM_CREATE, so the handler can already use the window. Starting from a fresh record drops
// old capture, key state and pending paint; posted messages stay queued.
bool createWindow(const std::string& title, int x, int y, int w, int h, uint32_t style, WindowProc proc) {
    g_win = WindowState{};
    g_win.proc = proc;
    g_win.style = style;
    g_win.x = x;
    g_win.y = y;
    g_win.width = w;
    g_win.height = h;
    if (!driver().create(title, x, y, w, h, style)) return false;
    g_win.exists = true;
    sendMessage(WM_CREATE, 0, 0);
    return true;
}

void destroyWindow() {
    if (!g_win.exists) return;
    driver().destroy();
    g_win.exists = false;
    // From here sendMessage returns 0 without calling anything.
    g_win.proc = nullptr;
}

bool windowExists() {
    return g_win.exists;
}

void setWindowStyle(uint32_t style) {
    g_win.style = style;
    if (g_win.exists) driver().applyStyle(style);
}

uint32_t windowStyle() {
    uint32_t mm = g_win.exists ? driver().minMaxBits() : recordedMinMaxBits();
    // The state bits come from the driver or the record, never from the stored style, which may
    // hold stale ones.
    return (g_win.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | mm;
}

void setClientSize(int w, int h) {
    if (!g_win.exists) return;
    g_win.width = w;
    g_win.height = h;
    driver().setClientSize(w, h);
    sendMessage(WM_SIZE, 0, packPoint(w, h));
}

void showWindow() {
    g_win.style |= WS_VISIBLE;
    if (g_win.exists) driver().show();
}

Rect windowRect() {
    return g_win.exists ? driver().windowRect() : recordedWindowRect();
}

void clientOrigin(int& x, int& y) {
    if (g_win.exists) return driver().clientOrigin(x, y);
    recordedClientOrigin(x, y);
}

void clientSize(int& w, int& h) {
    if (g_win.exists) return driver().clientSize(w, h);
    recordedClientSize(w, h);
}

uint32_t recordedMinMaxBits() {
    return g_win.minMax;
}

// A framed 640 by 480 client with its window at 100,50 gives right 100 + 640 + 6 = 746 and bottom
// 50 + 480 + 6 + 22 = 558.
Rect recordedWindowRect() {
    int b = framed() ? kBorder : 0, c = framed() ? kCaption : 0;
    return {g_win.x, g_win.y, g_win.x + g_win.width + 2 * b, g_win.y + g_win.height + 2 * b + c};
}

void recordedClientOrigin(int& x, int& y) {
    // A full-screen mode covers the screen from its corner.
    if (ddFullScreen()) {
        x = y = 0;
        return;
    }
    x = g_win.x + (framed() ? kBorder : 0);
    y = g_win.y + (framed() ? kBorder + kCaption : 0);
}

void recordedClientSize(int& w, int& h) {
    if (ddFullScreen()) return ddModeSize(w, h);
    w = g_win.width;
    h = g_win.height;
}

bool peekMessage(WindowMessage& out) {
    bool got = false;
    {
        // The lock ends with this block, so the driver calls below may post messages without
        // deadlocking.
        std::lock_guard<std::mutex> lock(g_postedLock);
        if (!g_posted.empty()) {
            out = g_posted.front();
            g_posted.pop_front();
            got = true;
        }
    }
    if (!got && g_win.exists) got = driver().poll(out);
    if (!got) return false;
    driver().taken(out);
    trackKey(out);
    return true;
}

// Inverse of recordedClientOrigin outside full screen: a framed client at 103,75 puts the window
// at 100,50.
void moveRecordedClient(int x, int y) {
    g_win.x = x - (framed() ? kBorder : 0);
    g_win.y = y - (framed() ? kBorder + kCaption : 0);
}

void postMessage(const WindowMessage& m) {
    std::lock_guard<std::mutex> lock(g_postedLock);
    g_posted.push_back(m);
}

intptr_t sendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return g_win.proc ? g_win.proc(message, wParam, lParam) : 0;
}

void invalidateRect(const Rect& r) {
    // Empty or inverted rectangles are dropped, as they would otherwise stretch the union.
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (!g_win.hasInvalid) {
        g_win.invalid = r;
        g_win.hasInvalid = true;
        return;
    }
    Rect& u = g_win.invalid;
    // The bounding box may cover untouched area: 0,0,10,10 joined with 20,5,30,15 gives 0,0,30,15.
    u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
         std::max(u.bottom, r.bottom)};
}

void updateWindow() {
    if (!g_win.exists || !g_win.hasInvalid) return;
    sendMessage(WM_PAINT, 0, 0);
    g_win.hasInvalid = false; // a paint handler that never called beginPaint still validates
}

Rect beginPaint() {
    ++g_win.paints;
    Rect r = g_win.hasInvalid ? g_win.invalid : Rect{};
    g_win.hasInvalid = false;
    return r;
}

int toAscii(uint32_t vk, uint32_t scanCode) {
    const WindowMessage& k = g_win.lastKey;
    // Bits 16 to 23 of lParam hold the scan code, so 0x001E0001 matches 0x1E. Key and scan code
    // must both match the last key taken; otherwise the current modifiers decide.
    if (k.message && k.wParam == vk && ((uint32_t(k.lParam) >> 16) & 0xFF) == scanCode) return k.character;
    return toAsciiUs(vk, g_win.keys);
}

void setCapture() {
    g_win.capture = true;
    if (g_win.exists) driver().setCapture(true);
}

void releaseCapture() {
    g_win.capture = false;
    if (g_win.exists) driver().setCapture(false);
}

bool hasCapture() {
    return g_win.capture;
}

void cursorPos(int& x, int& y) {
    if (g_win.exists) return driver().cursorPos(x, y);
    recordedCursorPos(x, y);
}

void recordedCursorPos(int& x, int& y) {
    x = g_win.cursorX;
    y = g_win.cursorY;
}

void setHeadlessCursorPos(int x, int y) {
    g_win.cursorX = x;
    g_win.cursorY = y;
}
void setHeadlessWindowState(uint32_t minMaxBits) {
    g_win.minMax = minMaxBits & (WS_MINIMIZE | WS_MAXIMIZE);
}
int paintCount() {
    return g_win.paints;
}

void resetWindow() {
    if (g_win.exists) driver().destroy();
    g_win = WindowState{};
    std::lock_guard<std::mutex> lock(g_postedLock);
    g_posted.clear();
}

} // namespace plat
