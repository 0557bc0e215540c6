/*
 * Translates keyboard input: virtual keys to set-1 scan codes, virtual keys with modifier state to
 * US-layout characters, and a short UTF-8 text to one Latin-1 byte. The functions work only from
 * constant tables and their arguments, so they keep no state and can be called in any order. A
 * miss is 0 for a scan code and -1 for a character.
 */
#include "platform/keys.h"

#include <cstring>

namespace plat {

namespace {

// Set-1 scan codes of the keys whose codes do not follow a run (letters, digits and F1..F10 are
// computed below). Where two keys share a virtual key, the first (left) one is listed.
struct KeyRow {
    uint32_t vk, scan;
};
// Searched by virtual key only. Scan codes repeat, as 53 does for VK_OEM_2 and VK_DIVIDE, so the
// table cannot be read backwards to one key.
constexpr KeyRow kKeys[] = {
    {VK_ESCAPE, 1},
    {VK_OEM_MINUS, 12},
    {VK_OEM_PLUS, 13},
    {VK_BACK, 14},
    {VK_TAB, 15},
    {VK_OEM_4, 26},
    {VK_OEM_6, 27},
    {VK_RETURN, 28},
    {VK_CONTROL, 29},
    {VK_OEM_1, 39},
    {VK_OEM_7, 40},
    {VK_OEM_3, 41},
    {VK_SHIFT, 42},
    {VK_OEM_5, 43},
    {VK_OEM_COMMA, 51},
    {VK_OEM_PERIOD, 52},
    {VK_OEM_2, 53},
    {VK_MULTIPLY, 55},
    {VK_MENU, 56},
    {VK_SPACE, 57},
    {VK_CAPITAL, 58},
    {VK_NUMLOCK, 69},
    {VK_SCROLL, 70},
    {VK_NUMPAD0 + 7, 71},
    {VK_NUMPAD0 + 8, 72},
    {VK_NUMPAD0 + 9, 73},
    {VK_SUBTRACT, 74},
    {VK_NUMPAD0 + 4, 75},
    {VK_NUMPAD0 + 5, 76},
    {VK_NUMPAD0 + 6, 77},
    {VK_ADD, 78},
    {VK_NUMPAD0 + 1, 79},
    {VK_NUMPAD0 + 2, 80},
    {VK_NUMPAD0 + 3, 81},
    {VK_NUMPAD0, 82},
    {VK_DECIMAL, 83},
    {VK_F1 + 10, 87},
    {VK_F12, 88},
    // Extended keys: Windows reports them without the E0 prefix in bits 16..23.
    {VK_DIVIDE, 53},
    {VK_SNAPSHOT, 55},
    {VK_PAUSE, 69},
    {VK_HOME, 71},
    {VK_UP, 72},
    {VK_PRIOR, 73},
    {VK_LEFT, 75},
    {VK_RIGHT, 77},
    {VK_END, 79},
    {VK_DOWN, 80},
    {VK_NEXT, 81},
    {VK_INSERT, 82},
    {VK_DELETE, 83},
};

// Set-1 scan codes of A..Z and of 1..9, 0.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Three parallel arrays: entry i of each belongs to the same key, so they must change together.
// Index 3 is '-', '_' and VK_OEM_MINUS.
constexpr char kOemPlain[] = ";=,-./`[\\]'";
constexpr char kOemShifted[] = ":+<_>?~{|}\"";
constexpr uint32_t kOemKeys[] = {VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,
                                 VK_OEM_3, VK_OEM_4,    VK_OEM_5,     VK_OEM_6,     VK_OEM_7};

} // namespace

uint32_t scanCodeForVirtualKey(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') return kLetterScan[vk - 'A'];
    // '1' gives 2 and '9' gives 10; '0' comes after '9' in scan order, so it has its own line.
    if (vk >= '1' && vk <= '9') return 2 + (vk - '1');
    if (vk == '0') return 11;
    if (vk >= VK_F1 && vk <= VK_F10) return 59 + (vk - VK_F1);
    for (const KeyRow& k : kKeys)
        if (k.vk == vk) return k.scan;
    return 0;
}

int toAsciiUs(uint32_t vk, const KeyboardState& st) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift and Caps Lock: Ctrl+C gives 3.
        if (st.ctrl) return int(vk - 'A' + 1);
        // Shift and Caps Lock together cancel out and give the small letter.
        return (st.shift != st.capsLock) ? int(vk) : int(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        if (st.ctrl) return -1;
        // Indexed by the digit, so Shift+2 gives '@'; Caps Lock plays no part.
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
    // The tests run left to right, so b[2] is read only once b[1] is known not to be the
    // terminator.
    if ((b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80 && b[2] == 0) {
        int cp = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        // C3 A9 gives 3 * 64 + 41 = 233. The lower bound refuses overlong forms such as C1 81,
        // which would decode to 65.
        return cp >= 0x80 && cp <= 0xFF ? cp : -1;
    }
    return -1;
}

} // namespace plat
