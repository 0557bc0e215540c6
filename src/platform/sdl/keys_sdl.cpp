// SDL's physical keys as the game knows them.
#include "platform/keys.h"

#include <SDL.h>

namespace plat {

namespace {
// Keys outside the letter, digit and F1..F10 runs; the scan code is the virtual key's own unless
// given (the right-hand key of a pair that shares one).
struct SdlKeyRow {
    int sdl;
    // A scan of 0 means none is given, and codesOf then looks it up from vk.
    uint32_t vk, scan;
};
// Each SDL key appears once, so the order of rows does not matter. Several rows may share a
// virtual key: keypad Enter gives the same codes as Return, and right Ctrl the same as left Ctrl.
// Only right Shift carries a scan code of its own, which is what tells it from left Shift.
constexpr SdlKeyRow kSdlKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0},
    {SDL_SCANCODE_TAB, VK_TAB, 0},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, SCAN_RIGHT_SHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDL_SCANCODE_LALT, VK_MENU, 0},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0},
    {SDL_SCANCODE_F12, VK_F12, 0},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0},
    {SDL_SCANCODE_RALT, VK_MENU, 0},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0},
    {SDL_SCANCODE_HOME, VK_HOME, 0},
    {SDL_SCANCODE_UP, VK_UP, 0},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0},
    {SDL_SCANCODE_END, VK_END, 0},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0},
};

// Pairs a virtual key with its scan code. VK_SHIFT alone gets the code scanCodeForVirtualKey
// finds; VK_SHIFT with SCAN_RIGHT_SHIFT keeps the one given.
KeyCodes codesOf(uint32_t vk, uint32_t scan = 0) {
    return {vk, scan ? scan : scanCodeForVirtualKey(vk)};
}
} // namespace

// Tries the three consecutive runs by arithmetic first, then searches the table for the rest.
KeyCodes keyCodesForSdlScancode(int sc) {
    // Letter virtual keys equal the capital ASCII letters, and SDL numbers its letters in the same
    // order: SDL_SCANCODE_C is two past A, giving 'C'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return codesOf(uint32_t('A' + sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        // SDL puts 0 after 9, while in ASCII '0' comes before '1'. So i = 0 gives '1' and i = 8
        // gives '9', but i = 9 needs its own case, as '1' + 9 would be ':'.
        int i = sc - SDL_SCANCODE_1; // 1..9 then 0
        return codesOf(uint32_t(i == 9 ? '0' : '1' + i));
    }
    // Both sides count upwards from F1, so F3 becomes VK_F1 + 2. F11 and F12 are found in the
    // table instead.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return codesOf(uint32_t(VK_F1 + sc - SDL_SCANCODE_F1));
    for (const SdlKeyRow& k : kSdlKeys)
        if (k.sdl == sc) return codesOf(k.vk, k.scan);
    // A key with no row gives empty codes; keyMessage in window_sdl.cpp makes no message when the
    // virtual key is 0.
    return {};
}

} // namespace plat
