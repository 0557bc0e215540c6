// Keyboard codes as the game knows them: Windows virtual keys, set-1 scan codes, and the one
// Latin-1 character ToAscii would give on a US layout.
#pragma once
#include <cstdint>

namespace plat {

inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_NUMPAD0 = 0x60;
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F10 = 0x79;
inline constexpr uint32_t VK_F12 = 0x7B;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
inline constexpr uint32_t VK_OEM_1 = 0xBA;
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;
inline constexpr uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint32_t VK_OEM_2 = 0xBF;
inline constexpr uint32_t VK_OEM_3 = 0xC0;
inline constexpr uint32_t VK_OEM_4 = 0xDB;
inline constexpr uint32_t VK_OEM_5 = 0xDC;
inline constexpr uint32_t VK_OEM_6 = 0xDD;
inline constexpr uint32_t VK_OEM_7 = 0xDE;

// Set-1 scan codes of the four modifier keys the input queue watches.
inline constexpr uint32_t SCAN_CTRL = 29;
inline constexpr uint32_t SCAN_LEFT_SHIFT = 42;
inline constexpr uint32_t SCAN_RIGHT_SHIFT = 54;
inline constexpr uint32_t SCAN_ALT = 56;

struct KeyCodes {
    uint32_t virtualKey = 0; // 0: the key has no Windows code
    uint32_t scanCode = 0;   // set 1, without the extended prefix
};
// From an SDL scancode (passed as an int so no SDL header leaks out); the sdl backend holds it.
KeyCodes keyCodesForSdlScancode(int sdlScancode);
uint32_t scanCodeForVirtualKey(uint32_t virtualKey);

struct KeyboardState {
    bool shift = false, ctrl = false, alt = false, capsLock = false;
};
// The character ToAscii gives on a US layout, or -1 for none.
int toAsciiUs(uint32_t virtualKey, const KeyboardState& state);
// One code point of 0..255 in UTF-8 gives its Latin-1 byte; anything else -1.
int latin1FromUtf8(const char* text);

} // namespace plat
