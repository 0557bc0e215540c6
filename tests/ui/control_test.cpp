/*
 * Drives the behaviour that controls share, mostly through a window placed at (100, 50), so a
 * screen point minus that origin gives the place within the window. Mouse events go to the
 * window's handleEvent or through routeEvent, numbered commands through sendEvent for one window
 * or routeEventArgs where they should pass from window to window. The outcome is read from the
 * return value, from the event as the control rewrote it, and from globals such as
 * g_pressedControl and g_hoveredControl.
 */
#include "ui/ui_fixture.h"

namespace {

class ControlBase : public UiTest {
  protected:
    Window win;
    void SetUp() override {
        UiTest::SetUp();
        place(win, 100, 50, 400, 300);
    }
    ProbeControl* add(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, int8_t layer = 0,
                      uint16_t group = 0) {
        auto* c = new ProbeControl(id, x, y, w, h, layer, group);
        win.addControl(c);
        return c;
    }
};

TEST_F(ControlBase, PressBecomesActivationUnlessAPressCallbackTakesIt) {
    ProbeControl* c = add(5, 10, 10, 20, 20);
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 115, 65);
    EXPECT_EQ(win.handleEvent(&ev), 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(ev.p1, 5u);
    EXPECT_EQ(ev.target, c);
    EXPECT_EQ(g_pressedControl, c);
    // The point (0, 0) lies outside the control, yet the release still goes to it: what counts is
    // that it was pressed, not where the mouse is now.
    ev = makeEvent(EV_LEFT_UP, 0, 0);
    win.handleEvent(&ev);
    EXPECT_EQ(ev.type, EV_CONTROL_RELEASED);
    EXPECT_EQ(g_pressedControl, nullptr);
    // A release over a control that was not pressed produces nothing.
    ev = makeEvent(EV_LEFT_UP, 115, 65);
    win.handleEvent(&ev);
    EXPECT_EQ(ev.type, EV_LEFT_UP);

    static int32_t pressX, pressY;
    // The callback travels as an integer, so it must be a plain function pointer: the + converts
    // the lambda, which therefore captures nothing and writes to statics.
    win.sendEvent(138, 5, reinterpret_cast<uintptr_t>(+[](uint32_t, int32_t x, int32_t y) {
                      pressX = x;
                      pressY = y;
                  }),
                  0);
    ev = makeEvent(EV_LEFT_DOWN, 113, 64);
    EXPECT_EQ(win.handleEvent(&ev), 0u);
    EXPECT_EQ(ev.type, EV_LEFT_DOWN);
    // The callback gets the place within the control: 113 - 100 - 10 = 3 across and 64 - 50 - 10 =
    // 4 down.
    EXPECT_EQ(pressX, 3);
    EXPECT_EQ(pressY, 4);
    EXPECT_FALSE(c->state & kStatePressed);
}

TEST_F(ControlBase, MouseMoveIsClaimedByTheTopmostHitAndTheOtherLeaves) {
    ProbeControl* below = add(1, 0, 0, 50, 50, 0);
    ProbeControl* over = add(2, 20, 20, 50, 50, 1);
    // Within the window this is (5, 5), inside the lower control but short of the upper one, which
    // starts at (20, 20).
    UiEvent ev = makeEvent(EV_MOUSE_MOVE, 105, 55);
    EXPECT_EQ(routeEvent(&ev), 1u);
    EXPECT_EQ(g_hoveredControl, below);
    ev = makeEvent(EV_MOUSE_MOVE, 130, 80); // in both
    routeEvent(&ev);
    EXPECT_EQ(g_hoveredControl, over);
    EXPECT_TRUE(over->state & kStateInside);
    EXPECT_FALSE(below->state & kStateInside);
    ev = makeEvent(EV_MOUSE_MOVE, 400, 300); // in neither
    routeEvent(&ev);
    EXPECT_EQ(g_hoveredControl, nullptr);
    EXPECT_FALSE(over->state & kStateInside);
}

TEST_F(ControlBase, GroupCommandsReachEveryControlAndLaterWindows) {
    ProbeControl* a = add(1, 0, 0, 5, 5, 0, 7);
    ProbeControl* b = add(2, 10, 0, 5, 5, 0, 7);
    ProbeControl* other = add(3, 20, 0, 5, 5, 0, 8);
    Window lower;
    place(lower, 0, 0, 10, 10, 0);
    auto* c = new ProbeControl(4, 30, 0, 5, 5, 0, 7);
    lower.addControl(c);
    // The -2 passes through an unsigned argument and is read back as signed. The result 1 means
    // the command was not used up, so it also reaches the control in the other window.
    EXPECT_EQ(routeEventArgs(158, 7, 3, uintptr_t(-2)), 1u);
    for (ProbeControl* p : {a, b, c})
        EXPECT_EQ(p->rec.y, -2);
    EXPECT_EQ(a->rec.x, 3);
    EXPECT_EQ(other->rec.x, 20);
    // Enable bits of a group: clearing the visible bit hides the group.
    routeEventArgs(144, 7, kEnableVisible, 0);
    EXPECT_FALSE(a->isShown());
    EXPECT_TRUE(other->isShown());
    routeEventArgs(111, 7, kEnableVisible, 0);
    EXPECT_TRUE(a->isShown());
}

TEST_F(ControlBase, GroupIdsTakenAwayAndGivenBack) {
    ProbeControl* c = add(12, 0, 0, 5, 5, 0, 3);
    EXPECT_EQ(win.sendEvent(145, 12, kStateActive, 0), 0u);
    EXPECT_FALSE(c->isActive());
    win.sendEvent(156, 3, 0, 0);
    // While the ids of group 3 are taken away, a command for id 12 finds no taker: it returns 1
    // and the control stays inactive.
    EXPECT_EQ(win.sendEvent(101, 12, kStateActive, 0), 1u);
    EXPECT_FALSE(c->isActive());
    // Moving by the initial id still works while the id is away.
    win.sendEvent(159, 12, 4, 6);
    EXPECT_EQ(c->rec.x, 4);
    win.sendEvent(157, 3, 0, 0);
    EXPECT_EQ(win.sendEvent(101, 12, kStateActive, 0), 0u);
    EXPECT_TRUE(c->isActive());
}

TEST_F(ControlBase, GeometryTextsAndOptionsByCommand) {
    ProbeControl* c = add(9, 0, 0, 5, 5);
    struct Case {
        uint32_t type;
        uintptr_t p2, p3;
        uint32_t result;
    } cases[] = {{104, 11, 0, 0},  {105, 12, 0, 0}, {106, 13, 0, 0},   {107, 14, 0, 0},  {115, 21, 22, 0},
                 {123, 31, 32, 0}, {103, 6, 0, 0},  {161, 0x30, 0, 1}, {160, 0x10, 0, 1}};
    // The order of the table counts: 115 and 123 each set a pair of values after 104 to 107 set
    // them one at a time, so the checks below see 21, 22, 31 and 32, not 11 to 14.
    for (const Case& k : cases)
        EXPECT_EQ(win.sendEvent(k.type, 9, k.p2, k.p3), k.result) << k.type;
    EXPECT_EQ(c->rec.x, 21);
    EXPECT_EQ(c->rec.y, 22);
    EXPECT_EQ(c->rec.width, 31);
    EXPECT_EQ(c->rec.height, 32);
    EXPECT_EQ(c->rec.style, 6);
    EXPECT_EQ(c->rec.options, 0x10u);
    EXPECT_EQ(win.sendEvent(104, 10, 99, 0), 1u); // another id: passed on
    EXPECT_EQ(c->rec.x, 21);

    std::string help = "Help me";
    EXPECT_EQ(win.sendEvent(112, 9, reinterpret_cast<uintptr_t>(help.c_str()), 0), 0u);
    help = "changed";
    EXPECT_EQ(c->helpText, "Help me"); // an owned copy
    EXPECT_EQ(win.sendEvent(125, 9, 0, 0), 1u);
    EXPECT_EQ(c->helpText, "");
}

TEST_F(ControlBase, SameImageSetNameInOtherCaseDoesNothing) {
    ProbeControl* c = add(9, 0, 0, 5, 5);
    c->imageSetName = "Buttons.IMB"; // no pack holds it: loading it would be a fatal stop
    EXPECT_EQ(win.sendEvent(122, 9, reinterpret_cast<uintptr_t>("buttons.imb"), 0), 1u);
    EXPECT_EQ(*c->imageSetName, "Buttons.IMB");
    win.sendEvent(122, 9, 0, 0); // null and a name differ
    EXPECT_FALSE(c->imageSetName);
    win.sendEvent(122, 9, 0, 0);
    EXPECT_FALSE(c->imageSetName);
}

TEST_F(ControlBase, EqualLayersKeepOrderAndHigherLayersPaintLast) {
    ProbeControl* a = add(1, 0, 0, 5, 5, 2);
    ProbeControl* b = add(2, 0, 0, 5, 5, -1);
    ProbeControl* c = add(3, 0, 0, 5, 5, 2);
    ProbeControl* d = add(4, 0, 0, 5, 5, 0);
    std::vector<Control*> order;
    for (Control* k = win.firstControl; k; k = k->next)
        order.push_back(k);
    // The layers run -1, 0, 2, 2; of the two on layer 2, the one added first stays ahead.
    EXPECT_EQ(order, (std::vector<Control*>{b, d, a, c}));
    EXPECT_EQ(win.lastControl, c);
}

TEST_F(ControlBase, RemoveControlsByIdRangeAndParent) {
    ProbeControl* five = add(5, 0, 0, 5, 5);
    add(6, 0, 0, 5, 5);
    add(9, 0, 0, 5, 5);
    ControlRecord childRec = *ProbeControl::makeRecord(7, 0, 0, 5, 5, 0, 0);
    childRec.parent = five;
    win.addControl(new Control(&childRec));
    win.removeControls(6, kRemoveFirstOnly, nullptr);
    EXPECT_EQ(win.findControl(6), nullptr);
    EXPECT_NE(win.findControl(9), nullptr);
    // Both ends of the range are included, so 5 and 9 go, while 7 lies between them and is passed
    // over because it has a parent.
    win.removeControls(5, 9, nullptr);
    EXPECT_EQ(win.findControl(5), nullptr);
    EXPECT_EQ(win.findControl(9), nullptr);
    ASSERT_NE(win.findControl(7), nullptr); // a child is its maker's to remove
    win.destroyControls(false);             // and never outlives the window's controls
    EXPECT_EQ(win.firstControl, nullptr);
}

TEST_F(ControlBase, HiddenWindowOrParentHidesAndDisablesTheControl) {
    ProbeControl* maker = add(1, 0, 0, 50, 50);
    ControlRecord childRec = *ProbeControl::makeRecord(2, 0, 0, 5, 5, 1, 0);
    childRec.parent = maker;
    auto* child = new Control(&childRec);
    win.addControl(child);
    EXPECT_TRUE(child->isShown());
    maker->clearState(kStateShown);
    EXPECT_FALSE(child->isShown());
    EXPECT_FALSE(child->acceptsPress());
    // The maker is shown again first, so that the next check depends on the window alone.
    maker->setState(kStateShown);
    win.setShown(false);
    EXPECT_FALSE(child->isShown());
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 101, 51);
    win.handleEvent(&ev);
    EXPECT_EQ(ev.type, EV_LEFT_DOWN);
}

TEST_F(ControlBase, RightPressAsksTheGameHookThenTheDefaultHook) {
    ProbeControl* c = add(4, 0, 0, 20, 20);
    c->helpTopic = "topic";
    static std::string asked;
    // For id 4 this hook returns 0, so the request goes on to the default hook with the control's
    // topic.
    g_screenHooks.controlHelp = [](int32_t, int32_t, uint32_t id, int32_t) -> int32_t { return id == 253; };
    g_screenHooks.defaultHelp = [](int32_t, int32_t, const char* topic) -> int32_t {
        asked = topic;
        return 1;
    };
    UiEvent ev = makeEvent(EV_RIGHT_DOWN, 105, 55);
    EXPECT_EQ(win.handleEvent(&ev), 0u);
    EXPECT_EQ(asked, "topic");
    // The hooks are global and would otherwise still be set for the tests that follow.
    g_screenHooks.controlHelp = nullptr;
    g_screenHooks.defaultHelp = nullptr;
}

TEST_F(ControlBase, HoverShowsTheHelpTextAndLeavingClearsIt) {
    ProbeControl* c = add(4, 0, 0, 20, 20);
    c->helpText = "Build a station";
    UiEvent ev = makeEvent(EV_MOUSE_MOVE, 105, 55);
    routeEvent(&ev);
    ASSERT_NE(heldHelpMessage(), nullptr);
    EXPECT_EQ(*heldHelpMessage(), "Build a station");
    ev = makeEvent(EV_MOUSE_MOVE, 300, 300);
    routeEvent(&ev);
    // Leaving empties the message but does not take it away: there is still a string to read.
    EXPECT_EQ(*heldHelpMessage(), "");
}

TEST_F(ControlBase, DraggingAMovableWindowByItsPicture) {
    win.movable = 1;
    ControlRecord pr = *ProbeControl::makeRecord(3, 0, 0, 400, 20, 0, 0);
    pr.typeBit = kPictureControl;
    pr.options = kOptNoPress;
    auto* picture = new Control(&pr);
    win.addControl(picture);
    // The moves and the release are queued before the press, because handleEvent runs the whole
    // drag from the queue before it returns.
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 200, 100));
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, -50, -50)); // the mouse is held to the screen
    pushInputEvent(makeEvent(EV_LEFT_UP, -50, -50));
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 110, 55);
    ev.target = picture;
    EXPECT_EQ(win.handleEvent(&ev), 0u);
    // The mouse goes from (110, 55) to (0, 0), where it is held, a shift of -110 and -55: 100 -
    // 110 = -10 and 50 - 55 = -5.
    EXPECT_EQ(win.x, -10);
    EXPECT_EQ(win.y, -5);
    EXPECT_EQ(win.originX, -10);
    EXPECT_EQ(win.w, 400);
}

} // namespace

namespace {

// A button-kind control that draws only its left half: only there is it hit.
class HalfButton : public Control {
  public:
    explicit HalfButton(const ControlRecord* r) : Control(r) {}
    void paint() override {
        // On the screen the control spans x 100 to 119, of which 100 to 109 are painted.
        fillRect(&g_backBuffer, screenX(), screenY(), rec.width / 2, rec.height, 0x1234, false, 0, 0, 0, 0);
    }
};

TEST_F(ControlBase, PixelExactHitTestLeavesTheScreenAsItWas) {
    ControlRecord r = *ProbeControl::makeRecord(8, 0, 0, 20, 10, 0, 0);
    r.typeBit = kButtonControl;
    auto* b = new HalfButton(&r);
    win.addControl(b);
    // A pixel already on the screen under the unpainted half must not count as part of the
    // control, and must still be there afterwards.
    setBackBufferPixel(115, 55, 0x0F0F);
    EXPECT_TRUE(b->hitTest(105, 55, true));
    EXPECT_FALSE(b->hitTest(115, 55, true));
    EXPECT_EQ(backBufferPixel(115, 55), 0x0F0Fu);
    // The hit test paints the control to find out what it covers; 0 here instead of 0x1234 shows
    // that the painted pixels were put back.
    EXPECT_EQ(backBufferPixel(105, 55), 0u);
    EXPECT_FALSE(g_clipToDrawRect);
    EXPECT_EQ(g_hitTestDepth, 0);
    // With this option the rectangle alone decides, so the unpainted half is hit too.
    b->rec.options |= kOptNoPixelHitTest;
    EXPECT_TRUE(b->hitTest(115, 55, true));
}

} // namespace
