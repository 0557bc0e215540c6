// The main window and its messages: our stand-in for the window class, the window procedure's
// message numbers, the message queue, mouse capture and the keyboard state.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Window messages, numbered as the game's window procedure expects them.
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_QUERYNEWPALETTE = 0x030F;
inline constexpr uint32_t WM_PALETTECHANGED = 0x0311;
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;
// The registered "QueryCancelAutoPlay" message.
inline constexpr uint32_t WM_QUERYCANCELAUTOPLAY = 0xC0F0;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_MAXIMIZE2 = 0xF032;
inline constexpr uint32_t MCI_NOTIFY_SUCCESSFUL = 1;
// Mouse-message button bits (first parameter).
inline constexpr uint32_t MK_LBUTTON = 0x1;
inline constexpr uint32_t MK_RBUTTON = 0x2;
// Window style bits.
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
// Clip siblings, caption, system menu, minimise and maximise boxes.
inline constexpr uint32_t WS_FRAMED = 0x04CB0000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;

// Packs a mouse position as the second parameter of a mouse message: x low, y high, 16 bits each.
constexpr intptr_t packPoint(int x, int y) {
    return intptr_t(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}
// Second parameter of a key message: repeat count 1, the set-1 scan code in bits 16..23.
constexpr intptr_t keyParam(uint32_t scanCode, bool up) {
    return intptr_t(1u | ((scanCode & 0xFF) << 16) | (up ? 0xC0000000u : 0u));
}

struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    // Key messages: the character ToAscii gives for this key in the keyboard state of the moment,
    // or -1 when it gives none.
    int character = -1;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

// Creates the one main window, hidden, with the given client size at the given screen position.
// Messages sent during creation and by the calls below go to proc at once, as Windows does.
bool createWindow(const std::string& title, int x, int y, int clientWidth, int clientHeight, uint32_t style,
                  WindowProc proc);
void destroyWindow();
bool windowExists();
// Headless: the next windows cannot be made (a test of a program's start without a window).
void setHeadlessWindowCreationFails(bool fails);

void setWindowStyle(uint32_t style);
uint32_t windowStyle(); // includes WS_MINIMIZE / WS_MAXIMIZE while the window is so
// Gives the window this client size; sends WM_SIZE before returning.
void setClientSize(int width, int height);
void showWindow();
Rect windowRect();                 // screen rectangle of the whole window
void clientOrigin(int& x, int& y); // screen position of the client area's top-left corner
void clientSize(int& width, int& height);

// Messages: the sdl backend turns SDL events into them; tests post them to the headless queue.
bool peekMessage(WindowMessage& out);
// Queues a message for the next peek. Safe from any thread.
void postMessage(const WindowMessage& message);
// Sends a message to the window procedure now.
intptr_t sendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Painting: invalidated rectangles gather into one; updateWindow sends WM_PAINT when any is waiting,
// and the paint handler takes the rectangle with beginPaint.
void invalidateRect(const Rect& r);
void updateWindow();
Rect beginPaint();

// The ToAscii stand-in: the character of the key message being handled, or what a US layout gives
// for the key in the keyboard state of the moment; -1 for none.
int toAscii(uint32_t virtualKey, uint32_t scanCode);

void setCapture();
void releaseCapture();
bool hasCapture();
// Cursor position on the screen.
void cursorPos(int& x, int& y);

// Headless: the cursor position the next pan reads, and the window state.
void setHeadlessCursorPos(int x, int y);
void setHeadlessWindowState(uint32_t minMaxBits);
int paintCount();

void resetWindow();

} // namespace plat
