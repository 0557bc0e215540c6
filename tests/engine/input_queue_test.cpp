/*
 * Drives the input queue directly and through the window message translators, then reads the
 * events back. Pushed or translated events wait in a fixed number of slots until they are popped,
 * and popping is also where runs of mouse moves are merged. The modifier bits live in the global
 * g_inputModifiers: translators update it and copy it into each event, so a message's result
 * depends on the messages before it. Tests that need a certain starting state set it first.
 */
#include "engine/input_queue.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "support/engine_fixture.h"

#include <vector>

namespace {

using InputQueue = EngineTest;
using namespace plat;

UiEvent move(int x, int y) {
    UiEvent e{};
    e.type = EV_MOUSE_MOVE;
    e.x = x;
    e.y = y;
    return e;
}

UiEvent numbered(uint32_t n) {
    UiEvent e{};
    e.type = EV_KEY_DOWN;
    e.p1 = n;
    return e;
}

// Empties the queue. The pop sits in the loop condition, and the loop ends because popping an
// empty queue yields EV_NULL; an EV_NULL event in the queue would end it early.
std::vector<UiEvent> drain() {
    std::vector<UiEvent> out;
    for (UiEvent e; popInputEvent(e), e.type != EV_NULL;)
        out.push_back(e);
    return out;
}

bool allZero(const UiEvent& e) {
    return !e.type && !e.p1 && !e.p2 && !e.p3 && !e.p4 && !e.x && !e.y && !e.target;
}

TEST_F(InputQueue, EmptyPopAndPeekGiveTheAllZeroNullEvent) {
    // The event is filled with other values first, so the check fails if an empty queue leaves the
    // caller's event untouched.
    UiEvent e = numbered(9);
    e.x = 3;
    popInputEvent(e);
    EXPECT_TRUE(allZero(e));
    e = numbered(9);
    peekInputEvent(e);
    EXPECT_TRUE(allZero(e));
}

TEST_F(InputQueue, LeadingMovesCollapseButSeparatedMovesAllArrive) {
    UiEvent down{};
    down.type = EV_LEFT_DOWN;
    for (const UiEvent& e : {move(1, 1), move(2, 2), down, move(3, 3), move(4, 4)})
        pushInputEvent(e);
    UiEvent peeked;
    peekInputEvent(peeked);
    EXPECT_EQ(peeked.x, 1); // peeking takes nothing and collapses nothing
    // The first pop drops 1, 1 in favour of 2, 2. The button event then keeps the two groups
    // apart, and once it is gone 3, 3 gives way to 4, 4, leaving three events out of five.
    auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].x, 2);
    EXPECT_EQ(got[1].type, EV_LEFT_DOWN);
    EXPECT_EQ(got[2].x, 4);
}

TEST_F(InputQueue, AFullQueueOverwritesItsNewestSlot) {
    // With 30 slots, number 31 replaces number 30, and the menu command then replaces 31. The
    // oldest 29 events stay untouched and in order.
    for (uint32_t n = 1; n <= 31; ++n)
        pushInputEvent(numbered(n));
    EXPECT_EQ(inputEventCount(), kInputQueueSlots);
    pushUserEvent(77); // a menu command obeys the same rule
    auto got = drain();
    ASSERT_EQ(got.size(), 30u);
    for (uint32_t i = 0; i < 29; ++i)
        EXPECT_EQ(got[i].p1, i + 1);
    EXPECT_EQ(got[29].type, EV_MENU_COMMAND);
    EXPECT_EQ(got[29].p2, 77u);
    pushInputEvent(numbered(5));
    clearInputEvents();
    EXPECT_EQ(inputEventCount(), 0);
}

TEST_F(InputQueue, MouseMessagesCarryButtonsModifiersAndCapture) {
    g_inputModifiers = MOD_CTRL;
    EXPECT_TRUE(translateMouseMessage(WM_RBUTTONDOWN, MK_RBUTTON, packPoint(5, 6)));
    EXPECT_TRUE(hasCapture());
    // The button bits come from the message's wParam, while Ctrl is carried over from
    // g_inputModifiers. The 0x100 or 0x200 in p4 tells which button changed, apart from the bits
    // for the buttons held.
    EXPECT_TRUE(translateMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, packPoint(7, 8)));
    EXPECT_TRUE(translateMouseMessage(WM_LBUTTONUP, MK_RBUTTON, packPoint(7, 8)));
    EXPECT_FALSE(hasCapture()); // any release lets go, as ReleaseCapture does
    // A double click is reported as not handled and queues nothing, hence three events below.
    EXPECT_FALSE(translateMouseMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, packPoint(7, 8)));
    auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, EV_RIGHT_DOWN);
    EXPECT_EQ(got[0].p4, 0x200u | MOD_RIGHT_BUTTON | MOD_CTRL);
    EXPECT_EQ(got[1].type, EV_LEFT_DOWN);
    EXPECT_EQ(got[1].p4, 0x100u | MOD_LEFT_BUTTON | MOD_RIGHT_BUTTON | MOD_CTRL);
    EXPECT_EQ(got[2].type, EV_LEFT_UP);
    EXPECT_EQ(got[2].p4, 0x100u | MOD_RIGHT_BUTTON | MOD_CTRL);
    EXPECT_EQ(g_inputModifiers, MOD_RIGHT_BUTTON | MOD_CTRL);
}

TEST_F(InputQueue, RepeatedMovesAreDroppedAndCapturedPositionsStaySigned) {
    EXPECT_TRUE(translateMouseMessage(WM_MOUSEMOVE, 0, packPoint(0, 0))); // the very first move counts
    // A repeated position still returns true, since the message was handled, but adds no event.
    EXPECT_TRUE(translateMouseMessage(WM_MOUSEMOVE, 0, packPoint(0, 0)));
    EXPECT_EQ(inputEventCount(), 1);
    EXPECT_TRUE(translateMouseMessage(WM_MOUSEMOVE, MK_LBUTTON, packPoint(-12, -3)));
    EXPECT_EQ(inputEventCount(), 2);
    UiEvent e;
    popInputEvent(e); // the two moves come out as the last
    EXPECT_EQ(e.x, -12);
    EXPECT_EQ(e.y, -3);
}

TEST_F(InputQueue, ShrinkScalesPositionsByOnePointTwoEight) {
    g_shrinkMode = true;
    translateMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, packPoint(100, 50));
    // 799 * 1.28 = 1022.72 becomes 1022, and -5 * 1.28 = -6.4 becomes -6; rounding down would give
    // -7.
    translateMouseMessage(WM_LBUTTONUP, 0, packPoint(799, -5));
    UiEvent e;
    popInputEvent(e);
    EXPECT_EQ(e.x, 128);
    EXPECT_EQ(e.y, 64);
    popInputEvent(e);
    EXPECT_EQ(e.x, 1022);
    EXPECT_EQ(e.y, -6); // toward zero
}

TEST_F(InputQueue, KeysCarryVirtualKeyCharacterAndModifierBits) {
    // The steps build on each other: Shift stays held from the first step until its release in the
    // sixth, so the steps between carry its bit. Their order therefore matters.
    struct Step {
        uint32_t message, vk;
        int character; // given by the message source; -1 = none
        uint32_t p3, p4;
    } steps[] = {
        {WM_KEYDOWN, VK_SHIFT, -1, 0, MOD_LEFT_SHIFT},
        {WM_KEYDOWN, 'A', 'A', 'A', MOD_LEFT_SHIFT},
        {WM_KEYDOWN, VK_CONTROL, -1, 0, MOD_LEFT_SHIFT | MOD_CTRL},
        {WM_KEYUP, VK_CONTROL, -1, 0, MOD_LEFT_SHIFT},
        {WM_KEYDOWN, 0xDE, 0xE9, 0xE9, MOD_LEFT_SHIFT}, // a Latin-1 letter keeps its byte
        {WM_KEYUP, VK_SHIFT, -1, 0, 0},
        {WM_KEYDOWN, VK_MENU, -1, 0, MOD_ALT},
        {WM_KEYUP, VK_MENU, -1, 0, 0},
    };
    for (const Step& s : steps) {
        WindowMessage m;
        m.message = s.message;
        m.wParam = s.vk;
        // The scan code in lParam is what tells the left Shift from the right one, as both arrive
        // as VK_SHIFT.
        m.lParam = keyParam(scanCodeForVirtualKey(s.vk), s.message == WM_KEYUP);
        m.character = s.character;
        // The character is not among the three values handed to translateKeyMessage, so the
        // message has to pass through the platform queue and be peeked first.
        postMessage(m);
        ASSERT_TRUE(peekMessage(m));
        ASSERT_TRUE(translateKeyMessage(m.message, m.wParam, m.lParam));
        UiEvent e;
        popInputEvent(e);
        EXPECT_EQ(e.type, s.message == WM_KEYDOWN ? EV_KEY_DOWN : EV_KEY_UP);
        EXPECT_EQ(e.p2, s.vk);
        EXPECT_EQ(e.p3, s.p3) << "vk " << s.vk;
        EXPECT_EQ(e.p4, s.p4) << "vk " << s.vk;
    }
    // A right Shift released that was never seen going down still clears its bit; other messages
    // are not keys.
    g_inputModifiers = MOD_RIGHT_SHIFT | MOD_CTRL;
    EXPECT_TRUE(translateKeyMessage(WM_KEYUP, VK_SHIFT, keyParam(SCAN_RIGHT_SHIFT, true)));
    EXPECT_EQ(g_inputModifiers, MOD_CTRL);
    EXPECT_FALSE(translateKeyMessage(0x0102u, 'a', 0));
}

} // namespace
