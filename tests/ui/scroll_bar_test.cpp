#include "controls_fixture.h"
#include "ui/button.h"
#include "ui/scroll_bar.h"

namespace {

// Arrows 10 x 10, trough 10 x 100, thumb 10 x 10: travel 90 on a vertical bar.
class ScrollBars : public ControlsTest {
  protected:
    ScrollBarControl* bar(int32_t range, int32_t page, uint32_t horizontal = 0, uint32_t arrowKeys = 0) {
        writeBlockImages({{10, 10},
                          {10, 10},
                          {10, 10},
                          {10, 10},
                          {horizontal ? 100u : 10u, horizontal ? 10u : 100u},
                          {10, 10}});
        ScrollBarRecord r;
        r.common = common(kScrollBarControl, 30, 0, 0, 0, 0);
        r.common.imageSetName = "ctl.imb";
        r.range = range;
        r.page = page;
        r.horizontal = horizontal;
        r.arrowKeys = arrowKeys;
        ScrollBarControl* b = add(new ScrollBarControl(&r));
        updateScreen(); // paints: the thumb's place is known
        return b;
    }
};

TEST_F(ScrollBars, ATroughClickMovesOneLessThanAPage) {
    ScrollBarControl* b = bar(20, 5);
    EXPECT_EQ(b->rec.height, 120);
    UiEvent below = makeEvent(EV_LEFT_DOWN, 5, 80);
    EXPECT_EQ(b->handleEvent(&below), 0u);
    EXPECT_EQ(b->position, 4);
    EXPECT_EQ(sounds, std::vector<int>{kSoundScroll});
    UiEvent above = makeEvent(EV_LEFT_DOWN, 5, 12);
    updateScreen();
    b->handleEvent(&above);
    EXPECT_EQ(b->position, 0);
}

TEST_F(ScrollBars, ArrowsStepOnReleaseAndTakeTheArrowKeys) {
    for (uint32_t horizontal : {0u, 1u}) {
        win.destroyControls(false);
        ScrollBarControl* b = bar(5, 0, horizontal, 1);
        EXPECT_EQ(b->arrows[0]->hotKeys[0], horizontal ? 37 : 38);
        EXPECT_EQ(b->arrows[1]->hotKeys[0], horizontal ? 39 : 40);
        routeEventArgs(EV_KEY_DOWN, 0, horizontal ? 39 : 40, 0);
        UiEvent up = key(EV_KEY_UP, horizontal ? 39 : 40);
        routeEvent(&up);
        EXPECT_EQ(b->position, 1);
        routeEventArgs(EV_CONTROL_RELEASED, b->arrowIds[0], 0, 0); // not from the button itself
        EXPECT_EQ(b->position, 1);
    }
}

// A mouse click on an arrow, routed as the window routes it, steps the bar: the bar's own rectangle
// spans its arrows, yet the press is theirs.
TEST_F(ScrollBars, AClickOnAnArrowStepsTheBar) {
    for (uint32_t horizontal : {0u, 1u}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        win.destroyControls(false);
        ScrollBarControl* b = bar(5, 0, horizontal);
        for (int arrow : {1, 1, 0}) {
            const Control* a = b->arrows[arrow];
            const int32_t x = a->screenX() + a->rec.width / 2, y = a->screenY() + a->rec.height / 2;
            pushInputEvent(makeEvent(EV_LEFT_UP, x, y));
            UiEvent down = makeEvent(EV_LEFT_DOWN, x, y);
            routeEvent(&down);
        }
        EXPECT_EQ(b->position, 1);
    }
}

// A bar whose thumb fills its trough has nowhere to move it: a press on it keeps the position.
TEST_F(ScrollBars, APressWithoutTravelKeepsThePosition) {
    writeBlockImages({{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 100}, {10, 10}});
    ScrollBarRecord r;
    r.common = common(kScrollBarControl, 30, 0, 0, 0, 0);
    r.common.imageSetName = "ctl.imb";
    r.range = 7;
    r.horizontal = 1; // drawn from upright pieces: the trough is as wide as the thumb
    ScrollBarControl* b = add(new ScrollBarControl(&r));
    b->setPosition(4, false);
    updateScreen();
    ASSERT_LE(b->travel, 0);
    UiEvent down = makeEvent(EV_LEFT_DOWN, b->screenX() + b->thumbX + 5, 5);
    b->handleEvent(&down);
    EXPECT_EQ(b->position, 4);
}

TEST_F(ScrollBars, DraggingEndsOnReleaseOrWhenTheButtonIsUp) {
    ScrollBarControl* b = bar(10, 0);
    UiEvent down = makeEvent(EV_LEFT_DOWN, 5, 15);
    b->handleEvent(&down);
    ASSERT_TRUE(b->dragging);
    UiEvent move = makeEvent(EV_MOUSE_MOVE, 5, 60);
    move.p4 = 0x400; // the button held when the move came, though it is up by now
    EXPECT_EQ(b->handleEvent(&move), 0u);
    EXPECT_EQ(b->position, 5);
    move.p4 = 0;
    EXPECT_EQ(b->handleEvent(&move), 1u);
    EXPECT_FALSE(b->dragging);
    win.sendEvent(119, 30, 0, 0);
    EXPECT_EQ(b->position, -1); // until the next change
}

} // namespace
