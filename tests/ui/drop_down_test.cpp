#include "controls_fixture.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/scroll_bar.h"

namespace {

// The drop-down at (10, 10), 120 x 20: its closed box is 100 wide, so the button sits at x 110; the
// pop-up opens at y 30 with a 4-pixel top, 16-pixel rows and a 4-pixel bottom.
class DropDowns : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        writeBlockImages({{16, 16},
                          {16, 16},
                          {16, 16},
                          {16, 16},
                          {16, 40},
                          {16, 16}, // scroll bar
                          {100, 20},
                          {20, 20},
                          {20, 20}, // box, button
                          {120, 4},
                          {120, 16},
                          {120, 4}}); // pop-up frame
    }
    ListBoxControl* dropDown(int rows, int32_t visible = 3, const char* images = "ctl.imb") {
        ListBoxRecord r;
        r.common = common(kListBoxControl, 30, 10, 10, 120, 20);
        r.common.imageSetName = images;
        r.visibleRows = visible;
        r.rowsLeft = 4;
        r.rowWidth = 90;
        r.rowHeight = 20;
        r.dropDown = 1;
        ListBoxControl* l = add(new ListBoxControl(&r));
        for (int i = 0; i < rows; ++i) {
            std::string text = "row " + std::to_string(i);
            win.sendEvent(146, 30, reinterpret_cast<uintptr_t>(text.c_str()), uintptr_t(100 + i));
        }
        return l;
    }
    static UiEvent route(uint32_t type, int32_t x, int32_t y, uint32_t* result = nullptr) {
        UiEvent ev = makeEvent(type, x, y);
        uint32_t r = routeEvent(&ev);
        if (result) *result = r;
        return ev;
    }
    // The y of the middle of pop-up row slot i.
    static int32_t slotY(int i) { return 30 + 4 + 16 * i + 8; }
    int controlsOwnedBy(const Control* owner) {
        int n = 0;
        for (Control* c = win.firstControl; c; c = c->next)
            n += c->parent == owner;
        return n;
    }
    int controlCount() {
        int n = 0;
        for (Control* c = win.firstControl; c; c = c->next)
            ++n;
        return n;
    }
};

TEST_F(DropDowns, APopUpOpensCapturesInputAndSendsTheChosenRowFromTheDropDown) {
    ListBoxControl* l = dropDown(5);
    ASSERT_NE(l->dropButton, nullptr);
    EXPECT_EQ(l->dropButton->rec.x, 110);
    EXPECT_EQ(l->scrollBar, nullptr);
    const int before = controlCount();
    route(EV_LEFT_DOWN, 20, 15);
    ListBoxControl* p = l->popup;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g_captureControl, p);
    EXPECT_EQ((std::vector<int32_t>{p->rec.x, p->rec.y, p->rec.width, p->rec.height}),
              (std::vector<int32_t>{10, 30, 120, 3 * 16 + 8}));
    EXPECT_EQ(p->rowCount(), 5);
    EXPECT_EQ(p->selectedRow, 0);
    EXPECT_TRUE(p->scrollBarShown); // five rows, three slots
    int frames = 0;
    for (Control* c = win.firstControl; c; c = c->next)
        frames += c->parent == l && c->rec.typeBit == kPictureControl;
    EXPECT_EQ(frames, 5); // top, three row slots, bottom

    route(EV_MOUSE_MOVE, 40, slotY(2)); // hovering follows the pointer without a button held
    EXPECT_EQ(p->selectedRow, 2);
    uint32_t r = 1;
    route(EV_LEFT_DOWN, 40, slotY(1), &r);
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(p->selectedRow, 1);
    UiEvent chosen = route(EV_LEFT_UP, 40, slotY(1));
    EXPECT_EQ(chosen.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(chosen.p1, 30u);
    EXPECT_EQ(chosen.p2, 1u);
    EXPECT_EQ(chosen.p3, 101u);
    EXPECT_EQ(chosen.target, l);
    EXPECT_EQ(l->selectedRow, 1);
    EXPECT_EQ(l->popup, nullptr);
    EXPECT_EQ(g_captureControl, nullptr);
    EXPECT_EQ(controlCount(), before);
    EXPECT_EQ(controlsOwnedBy(l), 1); // the button alone
}

TEST_F(DropDowns, KeysMoveInThePopUpAndPressingTheBoxOrButtonAgainClosesWithoutAChoice) {
    ListBoxControl* l = dropDown(5);
    route(EV_LEFT_DOWN, 20, 15);
    ASSERT_NE(l->popup, nullptr);
    for (int i = 0; i < 3; ++i) {
        UiEvent down = key(EV_KEY_DOWN, 40);
        EXPECT_EQ(routeEvent(&down), 0u);
    }
    EXPECT_EQ(l->popup->selectedRow, 3);
    EXPECT_EQ(l->popup->topRow, 1);
    route(EV_LEFT_DOWN, 300, 300); // elsewhere: the pop-up stays
    route(EV_LEFT_UP, 300, 300);
    ASSERT_NE(l->popup, nullptr);
    uint32_t r = 1;
    route(EV_LEFT_DOWN, 20, 15, &r);
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(l->popup, nullptr);
    EXPECT_EQ(l->selectedRow, -1);
    EXPECT_EQ(g_captureControl, nullptr);

    // The button opens on its release over it, and closes the same way.
    for (bool opens : {true, false}) {
        pushInputEvent(makeEvent(EV_LEFT_UP, 115, 15));
        route(EV_LEFT_DOWN, 115, 15, &r);
        EXPECT_EQ(l->popup != nullptr, opens);
    }
    EXPECT_EQ(controlsOwnedBy(l), 1);
}

TEST_F(DropDowns, TheClosedBoxShowsItsImageAndTheChosenRow) {
    ListBoxControl* l = dropDown(3);
    updateScreen();
    const uint32_t box = backBufferPixel(60, 12);
    EXPECT_NE(box, 0u);
    win.sendEvent(102, 30, 2, 0);
    updateScreen();
    bool textDrawn = false;
    for (int y = 10; y < 30 && !textDrawn; ++y)
        for (int x = 14; x < 104 && !textDrawn; ++x)
            textDrawn = backBufferPixel(x, y) != box;
    EXPECT_TRUE(textDrawn);
    EXPECT_EQ(l->selectedRow, 2);
}

TEST_F(DropDowns, EmptyStaleAndZeroSizedDropDownsReadNothingOutsideTheirRows) {
    ListBoxControl* empty = dropDown(0);
    route(EV_LEFT_DOWN, 20, 15);
    EXPECT_EQ(empty->popup, nullptr); // no rows: it does not open
    pushInputEvent(makeEvent(EV_LEFT_UP, 115, 15));
    route(EV_LEFT_DOWN, 115, 15);
    EXPECT_EQ(empty->popup, nullptr);
    win.destroyControls(false);

    // Rows removed while the pop-up is open: a choice beyond them selects nothing.
    ListBoxControl* l = dropDown(5);
    route(EV_LEFT_DOWN, 20, 15);
    route(EV_MOUSE_MOVE, 40, slotY(2));
    for (int i = 0; i < 4; ++i)
        win.sendEvent(148, 30, 0, 0);
    UiEvent chosen = route(EV_LEFT_UP, 40, slotY(2));
    EXPECT_EQ(chosen.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(int32_t(chosen.p2), -1);
    EXPECT_EQ(int32_t(chosen.p3), -1);
    EXPECT_EQ(l->selectedRow, -1);
    win.destroyControls(false);

    // No visible rows, or no images to measure: the pop-up has no row slots to hit.
    for (bool withImages : {true, false}) {
        ListBoxControl* z = dropDown(4, withImages ? 0 : 3, withImages ? "ctl.imb" : nullptr);
        z->toggleDropDown();
        ASSERT_NE(z->popup, nullptr) << withImages;
        for (int32_t y : {20, 31, 40, 60}) {
            route(EV_MOUSE_MOVE, 40, y);
            route(EV_LEFT_DOWN, 40, y);
            UiEvent k = key(EV_KEY_DOWN, 40);
            routeEvent(&k);
        }
        updateScreen();
        win.destroyControls(false); // with the pop-up open
        EXPECT_EQ(g_captureControl, nullptr);
    }
    EXPECT_EQ(allocDynamicControlId(), kFirstDynamicId); // every child's id came back
}

} // namespace
