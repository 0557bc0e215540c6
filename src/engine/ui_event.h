// The one event record of the whole program: input, menu commands and control commands alike.
#pragma once
#include <cstddef>
#include <cstdint>

class Control;

// Event types. Mouse, key and menu events come from the input queue; the rest are made by the
// window toolkit.
inline constexpr uint32_t EV_NULL = 0;
inline constexpr uint32_t EV_MENU_COMMAND = 1; // p2 = command id
inline constexpr uint32_t EV_LEFT_DOWN = 2;
inline constexpr uint32_t EV_LEFT_UP = 3;
inline constexpr uint32_t EV_RIGHT_DOWN = 4;
inline constexpr uint32_t EV_RIGHT_UP = 5;
inline constexpr uint32_t EV_MOUSE_MOVE = 6;
inline constexpr uint32_t EV_KEY_DOWN = 7; // p2 = virtual key, p3 = character, p4 = modifier bits
inline constexpr uint32_t EV_KEY_UP = 8;
inline constexpr uint32_t EV_END_MODAL = 201;
inline constexpr uint32_t EV_CONTROL_ACTIVATED = 202;
inline constexpr uint32_t EV_CONTROL_RELEASED = 203;
inline constexpr uint32_t EV_LIST_ROW_AGAIN = 204;

// 32 bytes where pointers are 4. Control commands carry texts and routines in their parameters, so
// the parameters widen with the target on 64 bits; the record is never stored.
struct UiEvent {
    uint32_t type;
    uintptr_t p1, p2, p3, p4;
    int32_t x, y;
    Control* target;
};
static_assert(sizeof(void*) != 4 || (offsetof(UiEvent, x) == 20 && offsetof(UiEvent, y) == 24));
static_assert(sizeof(void*) != 4 || sizeof(UiEvent) == 32);

inline bool sameEvent(const UiEvent& a, const UiEvent& b) {
    return a.type == b.type && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3 && a.p4 == b.p4 && a.x == b.x &&
           a.y == b.y && a.target == b.target;
}
