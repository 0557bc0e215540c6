// The main window on SDL: SDL events become the window messages the game's window procedure reads.
#include "platform/dev_menu.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_driver.h"

#include <SDL.h>
#include <algorithm>

namespace plat::sdl {

namespace {
SDL_Window* g_window = nullptr;
bool g_fullScreen = false;
int g_modeWidth = 0, g_modeHeight = 0;
int g_windowedX = 0, g_windowedY = 0; // where the window stood before full screen

KeyboardState sdlKeyboardState() {
    SDL_Keymod m = SDL_GetModState();
    KeyboardState s;
    s.shift = m & KMOD_SHIFT;
    s.ctrl = m & KMOD_CTRL;
    s.alt = m & KMOD_ALT;
    s.capsLock = m & KMOD_CAPS;
    return s;
}

// The window's pixels to the picture's: the renderer scales the picture in full screen.
void toClient(int& x, int& y) {
    SDL_Renderer* r = g_window ? SDL_GetRenderer(g_window) : nullptr;
    if (!g_fullScreen || !r) return;
    float lx, ly;
    SDL_RenderWindowToLogical(r, x, y, &lx, &ly);
    x = int(lx < 0 ? lx - 1 : lx); // keep positions left of the picture negative
    y = int(ly < 0 ? ly - 1 : ly);
}

bool menuKey(const SDL_KeyboardEvent& k) {
    if (k.keysym.scancode == SDL_SCANCODE_F10) {
        if (k.type == SDL_KEYDOWN && !k.repeat) setDevMenuOpen(!devMenuOpen());
        presentPrimary({});
        return true;
    }
    if (!devMenuOpen()) return false;
    if (k.type == SDL_KEYDOWN) {
        switch (k.keysym.scancode) {
        case SDL_SCANCODE_UP:
            moveDevMenuSelection(-1);
            break;
        case SDL_SCANCODE_DOWN:
            moveDevMenuSelection(1);
            break;
        case SDL_SCANCODE_RETURN:
            chooseDevMenuRow(devMenuSelection());
            break;
        case SDL_SCANCODE_ESCAPE:
            setDevMenuOpen(false);
            break;
        default:
            break;
        }
        presentPrimary({});
    }
    return true;
}

bool keyMessage(const SDL_KeyboardEvent& k, WindowMessage& out) {
    KeyCodes c = keyCodesForSdlScancode(k.keysym.scancode);
    if (!c.virtualKey) return false;
    bool down = k.type == SDL_KEYDOWN;
    out.message = down ? WM_KEYDOWN : WM_KEYUP;
    out.wParam = c.virtualKey;
    out.lParam = keyParam(c.scanCode, !down);
    out.character = toAsciiUs(c.virtualKey, sdlKeyboardState());
    // The text SDL makes of this key press follows it in the queue: one key event carries both. A key
    // that types nothing (Shift, say) leaves the text to the key pressed after it.
    SDL_Event text;
    if (down && out.character >= 0 &&
        SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
        out.character = latin1FromUtf8(text.text.text);
    return true;
}

uint32_t buttonBits(uint32_t sdlState) {
    return (sdlState & SDL_BUTTON_LMASK ? MK_LBUTTON : 0) | (sdlState & SDL_BUTTON_RMASK ? MK_RBUTTON : 0);
}

bool mouseMessage(const SDL_Event& e, WindowMessage& out) {
    int x, y;
    if (e.type == SDL_MOUSEMOTION) {
        x = e.motion.x;
        y = e.motion.y;
        out.message = WM_MOUSEMOVE;
        out.wParam = buttonBits(e.motion.state);
    } else {
        const SDL_MouseButtonEvent& b = e.button;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        x = b.x;
        y = b.y;
        if (b.button == SDL_BUTTON_LEFT)
            out.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (b.button == SDL_BUTTON_RIGHT)
            out.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else
            return false;
        out.wParam = buttonBits(SDL_GetMouseState(nullptr, nullptr));
        if (devMenuOpen()) {
            if (down && b.button == SDL_BUTTON_LEFT) {
                if (!chooseDevMenuRow(devMenuRowAt(x, y))) setDevMenuOpen(false);
            }
            presentPrimary({});
            return false;
        }
    }
    // The renderer has already put the event's position on the picture (its logical size): mapped
    // again, a press on the scaled full-screen picture landed up and left of where it was made.
    out.lParam = packPoint(x, y);
    return true;
}

bool windowMessage(const SDL_WindowEvent& w, WindowMessage& out) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out.message = WM_CLOSE;
        return true;
    case SDL_WINDOWEVENT_MOVED: {
        int x, y;
        clientOrigin(x, y);
        out.message = WM_MOVE;
        out.lParam = packPoint(x, y);
        return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (g_fullScreen) return false;
        out.message = WM_SIZE;
        out.lParam = packPoint(w.data1, w.data2);
        return true;
    case SDL_WINDOWEVENT_EXPOSED: {
        int cw, ch;
        clientSize(cw, ch);
        invalidateRect({0, 0, cw, ch});
        out.message = WM_PAINT;
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.message = WM_ACTIVATEAPP;
        out.wParam = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The game answers a maximise with its own full-screen mode, never a maximised window.
        SDL_RestoreWindow(g_window);
        out.message = WM_SYSCOMMAND;
        out.wParam = SC_MAXIMIZE;
        return true;
    default:
        return false;
    }
}

} // namespace

bool createWindow(const std::string& title, int x, int y, int w, int h, uint32_t style) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    uint32_t flags = SDL_WINDOW_HIDDEN | ((style & WS_CAPTION) == WS_CAPTION ? 0 : SDL_WINDOW_BORDERLESS);
    g_window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!g_window) return false;
    // A renderer made later may make the window anew where it was created, undoing any move since.
    ensureRenderer();
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_StartTextInput();
    return true;
}

void destroyWindow() {
    releaseRenderer();
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    g_fullScreen = false;
}

SDL_Window* window() {
    return g_window;
}

void applyStyle(uint32_t style) {
    if (!g_window) return;
    SDL_SetWindowBordered(g_window,
                          (style & WS_CAPTION) == WS_CAPTION && !g_fullScreen ? SDL_TRUE : SDL_FALSE);
    if (style & WS_VISIBLE) SDL_ShowWindow(g_window);
}

uint32_t minMaxBits() {
    uint32_t f = g_window ? SDL_GetWindowFlags(g_window) : 0;
    return (f & SDL_WINDOW_MINIMIZED ? WS_MINIMIZE : 0) | (f & SDL_WINDOW_MAXIMIZED ? WS_MAXIMIZE : 0);
}

void setClientSize(int w, int h) {
    if (g_window && !g_fullScreen) SDL_SetWindowSize(g_window, w, h);
}

void show() {
    if (g_window) SDL_ShowWindow(g_window);
}

Rect windowRect() {
    int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    if (g_window) {
        SDL_GetWindowPosition(g_window, &x, &y);
        SDL_GetWindowSize(g_window, &w, &h);
        SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right);
    }
    return {x - left, y - top, x + w + right, y + h + bottom};
}

void clientOrigin(int& x, int& y) {
    x = y = 0;
    if (g_window && !g_fullScreen) SDL_GetWindowPosition(g_window, &x, &y);
}

void clientSize(int& w, int& h) {
    if (g_fullScreen) {
        w = g_modeWidth;
        h = g_modeHeight;
        return;
    }
    w = h = 0;
    if (g_window) SDL_GetWindowSize(g_window, &w, &h);
}

bool pollMessage(WindowMessage& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out = WindowMessage{};
        switch (e.type) {
        case SDL_QUIT:
            out.message = WM_CLOSE;
            return true;
        case SDL_WINDOWEVENT:
            if (windowMessage(e.window, out)) return true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!menuKey(e.key) && keyMessage(e.key, out)) return true;
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (mouseMessage(e, out)) return true;
            break;
        default:
            break; // text without a key press, wheel, and the rest have no message
        }
    }
    return false;
}

void setCapture(bool on) {
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void cursorPos(int& x, int& y) {
    if (scriptedPointer(x, y)) {
        int ox, oy;
        clientOrigin(ox, oy);
        x += ox;
        y += oy;
        return;
    }
    if (g_fullScreen) {
        SDL_GetMouseState(&x, &y);
        toClient(x, y);
        return;
    }
    SDL_GetGlobalMouseState(&x, &y);
}

// The window covers its display by its own geometry as well as by the full-screen state: without a
// window manager (a bare X server) nobody acts on the state, and SDL would take the window for
// desktop-sized while it keeps its old size, showing one corner of the scaled picture.
void enterFullScreen(int w, int h) {
    g_modeWidth = w;
    g_modeHeight = h;
    if (g_fullScreen) return;
    g_fullScreen = true;
    if (!g_window) return;
    SDL_GetWindowPosition(g_window, &g_windowedX, &g_windowedY);
    SDL_Rect b;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(g_window), 0), &b) == 0) {
        SDL_SetWindowBordered(g_window, SDL_FALSE);
        SDL_SetWindowPosition(g_window, b.x, b.y);
        SDL_SetWindowSize(g_window, b.w, b.h);
    }
    SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void leaveFullScreen() {
    if (!g_fullScreen) return;
    g_fullScreen = false;
    if (!g_window) return;
    SDL_SetWindowFullscreen(g_window, 0);
    SDL_SetWindowPosition(g_window, g_windowedX, g_windowedY);
}

namespace {
// A script's keys and presses meet the menu overlay as the real ones do: F10 opens and closes it, and
// while it is open the arrows, Enter, Escape and a press choose in it and reach nothing else.
bool menuTakesScripted(const WindowMessage& m) {
    const bool key = m.message == WM_KEYDOWN || m.message == WM_KEYUP;
    if (key && m.wParam == VK_F10) {
        if (m.message == WM_KEYDOWN) setDevMenuOpen(!devMenuOpen());
        presentPrimary({});
        return true;
    }
    if (!devMenuOpen()) return false;
    if (m.message == WM_KEYDOWN) {
        if (m.wParam == VK_UP) moveDevMenuSelection(-1);
        if (m.wParam == VK_DOWN) moveDevMenuSelection(1);
        if (m.wParam == VK_RETURN) chooseDevMenuRow(devMenuSelection());
        if (m.wParam == VK_ESCAPE) setDevMenuOpen(false);
    } else if (m.message == WM_LBUTTONDOWN) {
        const int x = int(int16_t(m.lParam & 0xFFFF)), y = int(int16_t((m.lParam >> 16) & 0xFFFF));
        if (!chooseDevMenuRow(devMenuRowAt(x, y))) setDevMenuOpen(false);
    } else if (!key && m.message != WM_LBUTTONUP && m.message != WM_RBUTTONDOWN &&
               m.message != WM_RBUTTONUP) {
        return false;
    }
    presentPrimary({});
    return true;
}

// A test's input script plays into the real window before its own events.
bool pollScripted(WindowMessage& out) {
    while (pollWithScript(out, pollMessage))
        if (!menuTakesScripted(out)) return true;
    return false;
}
void taken(const WindowMessage&) {}
} // namespace

const WindowDriver kWindowDriver{createWindow, destroyWindow, applyStyle,   minMaxBits, setClientSize,
                                 show,         windowRect,    clientOrigin, clientSize, pollScripted,
                                 taken,        setCapture,    cursorPos};

} // namespace plat::sdl
