/*
 * Clicks check boxes and compares their ticks, both in radio groups, where ticking one clears the
 * others, and for a box of group 0, which toggles on its own. Clicks go straight to the control's
 * handleEvent; the helper keeps the return value in a field because it hands back the rewritten
 * event.
 */
#include "controls_fixture.h"
#include "ui/check_box.h"

namespace {

class CheckBoxes : public ControlsTest {
  protected:
    CheckBoxControl* box(uint16_t id, int16_t x, uint32_t group, uint32_t ticked = 0) {
        CheckBoxRecord r;
        r.common = common(kCheckBoxControl, id, x, 10, 20, 20);
        r.radioGroup = group;
        r.ticked = ticked;
        return add(new CheckBoxControl(&r));
    }
    UiEvent click(Control* c) {
        UiEvent ev = makeEvent(EV_LEFT_DOWN, c->rec.x + 5, 15);
        last = c->handleEvent(&ev);
        return ev;
    }
    uint32_t last = 0;
};

TEST_F(CheckBoxes, RadioGroupTicksOneAndUntickAllClearsThem) {
    CheckBoxControl* a = box(1, 10, 2, 1);
    CheckBoxControl* b = box(2, 40, 2);
    CheckBoxControl* c = box(3, 70, 2, 1);
    // Both a and c start ticked, since building a box does not clear its group; the click on b
    // does, giving 0, 1, 0.
    UiEvent ev = click(b);
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(ev.p2, 1u);
    EXPECT_EQ((std::vector<uint32_t>{a->ticked, b->ticked, c->ticked}), (std::vector<uint32_t>{0, 1, 0}));
    UiEvent again = click(b);
    // Clicking the ticked box of a group changes nothing: 0 comes back and the event is still a
    // raw press.
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(again.type, EV_LEFT_DOWN);
    EXPECT_EQ(b->ticked, 1u);
    win.sendEvent(121, 2, 0, 0);
    EXPECT_EQ((std::vector<uint32_t>{a->ticked, b->ticked, c->ticked}), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(CheckBoxes, AnIndependentBoxTogglesAndGroupsStayInTheirWindow) {
    CheckBoxControl* a = box(1, 10, 0);
    for (uint32_t expect : {1u, 0u, 1u}) {
        UiEvent ev = click(a);
        EXPECT_EQ(ev.p2, expect);
    }
    Window other;
    place(other, 300, 300, 100, 100);
    CheckBoxRecord r;
    r.common = common(kCheckBoxControl, 5, 10, 10, 20, 20);
    r.radioGroup = 4;
    r.ticked = 1;
    auto* far = new CheckBoxControl(&r);
    other.addControl(far);
    CheckBoxControl* near = box(6, 40, 4);
    click(near);
    EXPECT_EQ(far->ticked, 1u);
    // This window is a local of the test, so it is emptied and closed before it goes out of scope.
    other.destroyControls(false);
    closeWindow(&other);
}

} // namespace
