#include "platform/keys.h"

#include <SDL.h>
#include <cstring>

namespace plat {

namespace {

struct KeyRow {
    int sdl;
    uint32_t vk, scan;
};

// Keys whose codes do not follow a run (letters and digits are computed below).
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 1},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 12},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 13},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 14},
    {SDL_SCANCODE_TAB, VK_TAB, 15},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 26},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 27},
    {SDL_SCANCODE_RETURN, VK_RETURN, 28},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 29},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 39},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 40},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 41},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 43},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 51},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 52},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 53},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, VK_MENU, 56},
    {SDL_SCANCODE_SPACE, VK_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 58},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 69},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 70},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 71},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 72},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 73},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 74},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 75},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 76},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 77},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 78},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 79},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 80},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 81},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 82},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 83},
    {SDL_SCANCODE_F11, VK_F1 + 10, 87},
    {SDL_SCANCODE_F12, VK_F12, 88},
    // Extended keys: Windows reports them without the E0 prefix in bits 16..23.
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 28},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 29},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 53},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 55},
    {SDL_SCANCODE_RALT, VK_MENU, 56},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 69},
    {SDL_SCANCODE_HOME, VK_HOME, 71},
    {SDL_SCANCODE_UP, VK_UP, 72},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 73},
    {SDL_SCANCODE_LEFT, VK_LEFT, 75},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 77},
    {SDL_SCANCODE_END, VK_END, 79},
    {SDL_SCANCODE_DOWN, VK_DOWN, 80},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 81},
    {SDL_SCANCODE_INSERT, VK_INSERT, 82},
    {SDL_SCANCODE_DELETE, VK_DELETE, 83},
};

// Set-1 scan codes of A..Z and of 1..9, 0.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

constexpr char kOemPlain[] = ";=,-./`[\\]'";
constexpr char kOemShifted[] = ":+<_>?~{|}\"";
constexpr uint32_t kOemKeys[] = {VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,
                                 VK_OEM_3, VK_OEM_4,    VK_OEM_5,     VK_OEM_6,     VK_OEM_7};

} // namespace

KeyCodes keyCodesForSdlScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return {uint32_t('A' + sc - SDL_SCANCODE_A), kLetterScan[sc - SDL_SCANCODE_A]};
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        int i = sc - SDL_SCANCODE_1; // 1..9 then 0
        return {uint32_t(i == 9 ? '0' : '1' + i), uint32_t(2 + i)};
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return {uint32_t(VK_F1 + sc - SDL_SCANCODE_F1), uint32_t(59 + sc - SDL_SCANCODE_F1)};
    for (const KeyRow& k : kKeys)
        if (k.sdl == sc) return {k.vk, k.scan};
    return {};
}

uint32_t scanCodeForVirtualKey(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') return kLetterScan[vk - 'A'];
    if (vk >= '1' && vk <= '9') return 2 + (vk - '1');
    if (vk == '0') return 11;
    if (vk >= VK_F1 && vk <= VK_F10) return 59 + (vk - VK_F1);
    for (const KeyRow& k : kKeys)
        if (k.vk == vk) return k.scan;
    return 0;
}

int toAsciiUs(uint32_t vk, const KeyboardState& st) {
    if (vk >= 'A' && vk <= 'Z') {
        if (st.ctrl) return int(vk - 'A' + 1);
        return (st.shift != st.capsLock) ? int(vk) : int(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        if (st.ctrl) return -1;
        return st.shift ? ")!@#$%^&*("[vk - '0'] : int(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return int('0' + vk - VK_NUMPAD0);
    for (size_t i = 0; i < sizeof kOemKeys / sizeof kOemKeys[0]; ++i) {
        if (kOemKeys[i] != vk) continue;
        if (st.ctrl) return vk == VK_OEM_4 ? 27 : vk == VK_OEM_5 ? 28 : vk == VK_OEM_6 ? 29 : -1;
        return st.shift ? kOemShifted[i] : kOemPlain[i];
    }
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return st.ctrl ? 10 : 13;
    case VK_BACK:
        return st.ctrl ? 127 : 8;
    case VK_TAB:
        return st.ctrl ? -1 : 9;
    case VK_ESCAPE:
        return 27;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return -1;
    }
}

int latin1FromUtf8(const char* t) {
    if (!t || !t[0]) return -1;
    auto b = reinterpret_cast<const unsigned char*>(t);
    if (b[0] < 0x80) return b[1] == 0 ? b[0] : -1;
    if ((b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80 && b[2] == 0) {
        int cp = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        return cp >= 0x80 && cp <= 0xFF ? cp : -1;
    }
    return -1;
}

} // namespace plat
