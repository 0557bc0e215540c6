/*
 * Checks how a button turns raw mouse and key events into activation and release events, judged by
 * the return value, the rewritten event, the sounds and the state bits. A plain button pressed by
 * the mouse reads the input queue itself until the left button comes up, so those tests queue the
 * drag and the release before handing over the press. A toggle and a hot key take press and
 * release as two separate calls.
 */
#include "controls_fixture.h"
#include "ui/button.h"

namespace {

class Buttons : public ControlsTest {
  protected:
    ButtonControl* button(bool toggle = false, uint32_t options = kOptNoPixelHitTest) {
        ButtonRecord r;
        r.common = common(kButtonControl, 7, 10, 10, 50, 20);
        r.common.options = options;
        r.isToggle = toggle;
        r.hotKeys[1] = 'B';
        return add(new ButtonControl(&r));
    }
};

TEST_F(Buttons, DraggingOffAndBackThenReleasingInsideSendsOne203) {
    ButtonControl* b = button();
    // Moves in a row come out of the queue as their last; a key between keeps them apart (and is dropped).
    for (auto [x, y] : {std::pair{300, 300}, {20, 20}}) {
        pushInputEvent(makeEvent(EV_MOUSE_MOVE, x, y));
        pushInputEvent(key(EV_KEY_DOWN, 'Q'));
    }
    pushInputEvent(makeEvent(EV_LEFT_UP, 20, 20));
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 20, 20);
    EXPECT_EQ(b->handleEvent(&ev), 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_RELEASED);
    EXPECT_EQ(ev.p1, 7u);
    EXPECT_EQ(ev.target, b);
    // The sounds follow each crossing of the edge: down on the press, up on leaving for (300,
    // 300), down again on coming back to (20, 20), up on the release.
    EXPECT_EQ(sounds, (std::vector<int>{kSoundButtonDown, kSoundButtonUp, kSoundButtonDown, kSoundButtonUp}));
    EXPECT_FALSE(b->state & kStatePressed);
    EXPECT_EQ(inputEventCount(), 0);
}

TEST_F(Buttons, ReleasingOutsideSendsNothing) {
    ButtonControl* b = button();
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 300, 300));
    pushInputEvent(makeEvent(EV_LEFT_UP, 300, 300));
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 20, 20);
    // The press is over but no click is reported: 0 comes back, with the raw EV_LEFT_UP left in
    // the event.
    EXPECT_EQ(b->handleEvent(&ev), 0u);
    EXPECT_EQ(ev.type, EV_LEFT_UP);
    EXPECT_EQ(sounds, (std::vector<int>{kSoundButtonDown, kSoundButtonUp}));
}

TEST_F(Buttons, AToggleFlipsItsHighlightOnEachCompletedClick) {
    ButtonControl* b = button(true);
    for (bool on : {true, false}) {
        UiEvent down = makeEvent(EV_LEFT_DOWN, 20, 20);
        EXPECT_EQ(b->handleEvent(&down), 0u); // the 202 stays with the button
        EXPECT_EQ(down.type, EV_CONTROL_ACTIVATED);
        UiEvent up = makeEvent(EV_LEFT_UP, 20, 20);
        EXPECT_EQ(b->handleEvent(&up), 1u);
        EXPECT_EQ(up.type, EV_CONTROL_RELEASED);
        EXPECT_EQ(bool(b->state & kStateHighlighted), on);
    }
}

TEST_F(Buttons, HotKeysPressAndReleaseAndSilentButtonsPlayNothing) {
    for (uint32_t options : {uint32_t(kOptNoPixelHitTest), uint32_t(kOptNoPixelHitTest | kOptSilent)}) {
        sounds.clear();
        win.destroyControls(false);
        ButtonControl* b = button(false, options);
        UiEvent down = key(EV_KEY_DOWN, 'B');
        EXPECT_EQ(b->handleEvent(&down), 1u);
        EXPECT_EQ(down.type, EV_CONTROL_ACTIVATED);
        // A key that is not its hot key also returns 1, but with the type untouched, so the return
        // value alone does not tell whether the button acted.
        UiEvent other = key(EV_KEY_DOWN, 'C');
        EXPECT_EQ(b->handleEvent(&other), 1u);
        EXPECT_EQ(other.type, EV_KEY_DOWN);
        UiEvent up = key(EV_KEY_UP, 'B');
        EXPECT_EQ(b->handleEvent(&up), 1u);
        EXPECT_EQ(up.type, EV_CONTROL_RELEASED);
        EXPECT_EQ(sounds.size(), (options & kOptSilent) ? 0u : 2u);
    }
}

TEST_F(Buttons, RecordShiftsOfZeroMeanTwoAndAFifthHotKeyIsNotStored) {
    ButtonRecord r;
    r.common = common(kButtonControl, 8, 0, 0, 10, 10);
    r.pressShiftX = -1;
    r.caption = "Go";
    ButtonControl* b = add(new ButtonControl(&r));
    EXPECT_EQ(b->pressShiftY, 2);
    EXPECT_EQ(b->pressShiftX, -1);
    for (int k = 1; k <= 5; ++k)
        win.sendEvent(152, 8, uintptr_t(k), 0);
    // The keys fill the slots from index 0, so key 4 sits in slot 3 and the fifth does not
    // displace it.
    EXPECT_EQ(b->hotKeys[3], 4);
    UiEvent caption = makeEvent(124, 0, 0, 8, reinterpret_cast<uintptr_t>("Stop"));
    EXPECT_EQ(b->handleEvent(&caption), 1u); // still offered to later controls
    EXPECT_EQ(*b->caption, "Stop");
}

} // namespace
