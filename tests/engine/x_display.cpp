/*
 * Keeps one connection to the X server and uses it to read a screen pixel and to send made-up key
 * and mouse events to the window SDL opened. xOpenDisplay has to succeed before the rest: until
 * then the pixel read gives 0xDEAD and the senders return false. A build without KDX_HAVE_X11 gets
 * stubs: opening and sending return false, and a pixel reads as 0.
 */
#include "x_display.h"

#ifdef KDX_HAVE_X11
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>

namespace {
::Display* g_x = nullptr;

::Window mainWindow() {
    SDL_SysWMinfo info;
    // SDL fills the record only when the caller has put its SDL version in first.
    SDL_VERSION(&info.version);
    SDL_Window* w = plat::sdl::window();
    return w && SDL_GetWindowWMInfo(w, &info) ? info.info.x11.window : 0;
}

XEvent baseEvent(int type, ::Window w) {
    XEvent e{};
    e.xany.type = type;
    e.xany.display = g_x;
    e.xany.window = w;
    return e;
}
} // namespace

bool xOpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    g_x = XOpenDisplay(name);
    return g_x != nullptr;
}

void xCloseDisplay() {
    if (g_x) XCloseDisplay(g_x);
    g_x = nullptr;
}

uint32_t xScreenPixel(int x, int y) {
    if (!g_x) return 0xDEAD;
    XImage* img = XGetImage(g_x, DefaultRootWindow(g_x), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xDEAD;
    uint32_t v = uint32_t(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return v;
}

bool xSendKey(const char* keysym) {
    ::Window w = mainWindow();
    if (!g_x || !w) return false;
    XEvent e = baseEvent(KeyPress, w);
    e.xkey.root = DefaultRootWindow(g_x);
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(g_x, XStringToKeysym(keysym));
    XSendEvent(g_x, w, True, KeyPressMask, &e);
    // The same event serves as the release: the keycode stays, and just the type and mask change.
    e.xkey.type = KeyRelease;
    XSendEvent(g_x, w, True, KeyReleaseMask, &e);
    XFlush(g_x);
    return true;
}

bool xSendClick(int x, int y) {
    ::Window w = mainWindow();
    if (!g_x || !w) return false;
    XEvent m = baseEvent(MotionNotify, w);
    m.xmotion.root = DefaultRootWindow(g_x);
    m.xmotion.same_screen = True;
    m.xmotion.x = x;
    m.xmotion.y = y;
    XSendEvent(g_x, w, True, PointerMotionMask, &m);
    XEvent b = baseEvent(ButtonPress, w);
    b.xbutton.root = DefaultRootWindow(g_x);
    b.xbutton.same_screen = True;
    b.xbutton.button = Button1;
    b.xbutton.x = x;
    b.xbutton.y = y;
    XSendEvent(g_x, w, True, ButtonPressMask, &b);
    b.xbutton.type = ButtonRelease;
    // State holds the buttons as they were just before the event, so a release still names button
    // 1.
    b.xbutton.state = Button1Mask;
    XSendEvent(g_x, w, True, ButtonReleaseMask, &b);
    XFlush(g_x);
    return true;
}

#else

bool xOpenDisplay() {
    return false;
}
void xCloseDisplay() {}
uint32_t xScreenPixel(int, int) {
    return 0;
}
bool xSendKey(const char*) {
    return false;
}
bool xSendClick(int, int) {
    return false;
}

#endif
