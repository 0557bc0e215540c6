/*
 * Checks how a zone control drives other controls: repeated scroll steps while the mouse is over
 * it, an activation by hot key, and presses passed to a target. A test builds the zone and its
 * target with zone(), then moves the mouse, advances the fake clock and sends idle events, which
 * let due steps happen. The target records the calls that reach it.
 */
#include "controls_fixture.h"
#include "ui/zone.h"

namespace {

class StepTarget : public Control {
  public:
    std::vector<int32_t> counts;
    int32_t presses = 0;
    explicit StepTarget(const ControlRecord* r) : Control(r) {}
    void scrollStep(int32_t, int32_t, int32_t repeatCount) override { counts.push_back(repeatCount); }
    void zonePressed(int32_t, int32_t) override { ++presses; }
};

class Zones : public ControlsTest {
  protected:
    StepTarget* target = nullptr;
    // The zone has id 40 and the target id 50, which lies outside the zone. A hoverTarget of 77
    // names a control that does not exist.
    ZoneControl* zone(uint32_t delay, uint16_t hoverTarget = 50) {
        ControlRecord t = common(kPictureControl, 50, 300, 300, 10, 10);
        target = add(new StepTarget(&t));
        ZoneRecord r;
        r.common = common(kZoneControl, 40, 0, 0, 100, 100);
        r.initialDelay = delay;
        r.repeatInterval = 100;
        r.hoverTarget = hoverTarget;
        r.pressTarget = 50;
        r.hotKeys[0] = 'Z';
        return add(new ZoneControl(&r));
    }
    // Sets the cursor as well as the event, so both agree on the position. The cursor is in screen
    // coordinates, hence the added client origin.
    void moveTo(int x, int y) {
        int ox = 0, oy = 0;
        plat::clientOrigin(ox, oy);
        plat::setHeadlessCursorPos(ox + x, oy + y);
        routeEvent(&(ev = makeEvent(EV_MOUSE_MOVE, x, y)));
    }
    void idle() { routeEvent(&(ev = makeEvent(EV_NULL))); }
    UiEvent ev{};
};

TEST_F(Zones, StepsOnEnteringThenEveryIntervalAndRestartOnReEntry) {
    ZoneControl* z = zone(0);
    moveTo(50, 50);
    EXPECT_EQ(target->counts, std::vector<int32_t>{1});
    plat::advanceFakeTime(60);
    // At 60 ms of the 100 ms interval nothing is due; the further 40 ms bring the second step.
    idle();
    EXPECT_EQ(target->counts.size(), 1u);
    plat::advanceFakeTime(40);
    idle();
    EXPECT_EQ(target->counts, (std::vector<int32_t>{1, 2}));
    moveTo(200, 200);
    // Leaving clears the count, so entering again starts with step 1 rather than 3.
    EXPECT_EQ(z->repeatCount, 0u);
    moveTo(50, 50);
    EXPECT_EQ(target->counts.back(), 1);
}

TEST_F(Zones, AnInitialDelayHoldsTheFirstStepAndAMissingTargetStillCounts) {
    ZoneControl* z = zone(250, 77);
    moveTo(50, 50);
    EXPECT_EQ(z->repeatCount, 0u);
    plat::advanceFakeTime(250);
    idle();
    // The count reaches 1 after the 250 ms delay and 2 after another 100 ms, though no control
    // receives the steps.
    EXPECT_EQ(z->repeatCount, 1u);
    plat::advanceFakeTime(100);
    idle();
    EXPECT_EQ(z->repeatCount, 2u);
    EXPECT_TRUE(target->counts.empty());
}

TEST_F(Zones, HotKeysAnswer202WithoutSteppingAndPressesReachThePressTarget) {
    zone(0);
    UiEvent k = key(EV_KEY_DOWN, 'Z');
    routeEvent(&k);
    // The key event itself is rewritten into an activation carrying the zone's id, and neither
    // target call is made.
    EXPECT_EQ(k.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(k.p1, 40u);
    EXPECT_TRUE(target->counts.empty());
    EXPECT_EQ(target->presses, 0);
    UiEvent press = makeEvent(EV_LEFT_DOWN, 50, 50);
    win.handleEvent(&press);
    EXPECT_EQ(target->presses, 1);
}

} // namespace
