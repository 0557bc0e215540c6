/*
 * Checks how events travel through the window stack and how modal loops begin and end. Control and
 * screen handlers share one convention: 0 means the event is consumed, 1 passes it on, and a
 * changed type makes a rewritten event. The routing tests record the order of calls in a shared
 * trace. The modal tests queue their input beforehand, then run the loop and compare its result.
 * The remaining tests cover stacking order, dynamic control ids, command keys and the counted
 * start and shutdown.
 */
#include "ui/ui_fixture.h"

#include "engine/hooks.h"
#include "engine/ui_settings.h"

namespace {

using WindowManager = UiTest;

// Shared by the hooks and the tracers, because the hooks are plain functions without a test
// object. A test that reads it clears it first.
std::vector<std::string> g_trace;

uint32_t traceDefault(UiEvent* ev) {
    g_trace.push_back("default " + std::to_string(ev->type));
    return 1;
}

// A control that names itself in the trace and answers by a fixed rule.
class Tracer : public ProbeControl {
  public:
    std::string name;
    // Zero turns this rule off, and the same goes for rewriteFrom.
    uint32_t consumeType;
    uint32_t rewriteFrom, rewriteTo;
    Tracer(uint16_t id, std::string n, uint32_t consume = 0, uint32_t from = 0, uint32_t to = 0)
        : ProbeControl(id), name(std::move(n)), consumeType(consume), rewriteFrom(from), rewriteTo(to) {}
    // Answers without calling the base class, so the inherited list of seen events stays empty and
    // the trace is the one record.
    uint32_t handleEvent(UiEvent* ev) override {
        g_trace.push_back(name + " " + std::to_string(ev->type));
        if (consumeType && ev->type == consumeType) return 0;
        if (rewriteFrom && ev->type == rewriteFrom) {
            ev->type = rewriteTo;
            return 1;
        }
        return 1;
    }
};

TEST_F(WindowManager, RoutingOrderAndRewrittenEventsStartAgain) {
    g_trace.clear();
    g_screenHooks.defaultEventHandler = traceDefault;
    Window low, high, captureHost;
    place(low, 0, 0, 100, 100);
    // Both windows have the same layer, so the later one lies on top and sees events first.
    place(high, 0, 0, 100, 100);
    auto* lowC = new Tracer(1, "low", 203);
    auto* highC = new Tracer(2, "high", 0, 50, 51);
    low.addControl(lowC);
    high.addControl(highC);
    // Not consumed anywhere: top window first, then the default handler.
    routeEventArgs(60, 0, 0, 0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"high 60", "low 60", "default 60"}));
    // A rewrite sends the event back to the start: the capture control sees it first.
    auto* cap = new Tracer(3, "capture", 0, 51, 203);
    // captureHost is never put on the stack, so this control can be reached through
    // g_captureControl alone.
    captureHost.addControl(cap);
    g_captureControl = cap;
    g_trace.clear();
    // Traced: capture passes 50, high turns it into 51, and routing starts again. Capture then
    // turns 51 into 203, which goes on to the windows without visiting capture a second time. Low
    // consumes 203, so the default handler is not called and the result is 0.
    EXPECT_EQ(routeEventArgs(50, 0, 0, 0), 0u);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"capture 50", "high 50", "capture 51", "high 203", "low 203"}));
    // The pointer is global and the control sits in a window local to this test, so it must not
    // stay set afterwards.
    g_captureControl = nullptr;
}

TEST_F(WindowManager, DispatchHandsUnconsumedEventsToTheScreenDispatcher) {
    g_trace.clear();
    g_screenHooks.defaultEventHandler = traceDefault;
    // Runs after the default handler has passed the event on. Changing 70 to 71 sends it through
    // the default handler again before this one consumes it.
    g_screenHooks.screenDispatcher = [](UiEvent* ev) -> uint32_t {
        g_trace.push_back("screen " + std::to_string(ev->type));
        if (ev->type == 70) {
            ev->type = 71; // rewritten: routed again from the top
            return 1;
        }
        return ev->type == 71 ? 0u : 1u;
    };
    UiEvent ev = makeEvent(70);
    EXPECT_EQ(dispatchInputEvent(&ev), 0u);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"default 70", "screen 70", "default 71", "screen 71"}));
}

TEST_F(WindowManager, EqualLayersStackInOrderOfArrival) {
    Window a, b, c, d;
    place(a, 0, 0, 1, 1, 1);
    place(b, 0, 0, 1, 1, 5);
    place(c, 0, 0, 1, 1, 1); // above a, below b
    place(d, 0, 0, 1, 1, 0);
    std::vector<Window*> order;
    // Walks upwards here and downwards after the close, so the links in both directions are
    // checked. Taking out c must join a and b again.
    for (Window* w = g_bottomWindow; w; w = w->above)
        order.push_back(w);
    EXPECT_EQ(order, (std::vector<Window*>{&d, &a, &c, &b}));
    closeWindow(&c);
    order.clear();
    for (Window* w = g_topWindow; w; w = w->below)
        order.push_back(w);
    EXPECT_EQ(order, (std::vector<Window*>{&b, &a, &d}));
}

TEST_F(WindowManager, DynamicIdsRunOutGracefully) {
    // The pool holds the 1000 ids from 60000 to 60999; when it is empty the answer is 0.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(allocDynamicControlId(), 60000 + i);
    EXPECT_EQ(allocDynamicControlId(), 0);
    freeDynamicControlId(60500);
    freeDynamicControlId(59999); // outside the pool: ignored
    freeDynamicControlId(61000);
    // Of the three freed ids just 60500 was in the pool, so one allocation succeeds and the next
    // gives 0 again.
    EXPECT_EQ(allocDynamicControlId(), 60500);
    EXPECT_EQ(allocDynamicControlId(), 0);
}

// The dialog callback of every modal window: turns the 202 of its button into 201.
uint32_t endOnActivation(UiEvent* ev) {
    if (ev->type == EV_CONTROL_ACTIVATED) {
        ev->type = EV_END_MODAL;
        // The result is 100 plus the control's id: control 5 ends the loop with 105. Zero results
        // therefore cannot be mistaken for a press.
        ev->p1 = 100 + ev->p1;
        return 0;
    }
    return 1;
}

void advanceClock() {
    plat::advanceFakeTime(10);
}

// The dialog is prepared but not placed, since runModalWindow() puts it on the stack. Its button
// covers the screen from (110, 110), 50 wide and 20 high, so a press at (115, 115) hits it.
class ModalLoop : public WindowManager {
  protected:
    Window dialog;
    void SetUp() override {
        WindowManager::SetUp();
        // Without a moving clock the time-out tests would never reach their limit.
        g_engineHooks.idle = advanceClock; // every pass of the loop takes 10 ms
        dialog.x = dialog.originX = 100;
        dialog.y = dialog.originY = 100;
        dialog.w = dialog.h = 200;
        dialog.addControl(new ProbeControl(5, 10, 10, 50, 20));
    }
};

TEST_F(ModalLoop, ButtonPressEndsTheLoopWithItsResult) {
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 300, 300));
    pushInputEvent(makeEvent(EV_LEFT_DOWN, 115, 115));
    EXPECT_EQ(runModalWindow(&dialog, endOnActivation, 0, 0, false, 0), 105u);
    // The nesting count must be back at zero once the loop has returned.
    EXPECT_EQ(g_modalDepth, 0);
    EXPECT_EQ(g_topWindow, &dialog); // the caller closes it
    closeWindow(&dialog);
    EXPECT_EQ(g_topWindow, nullptr);
}

TEST_F(ModalLoop, TimeOutEndsWithZeroUnlessTheUserActs) {
    plat::setFakeTime(0);
    EXPECT_EQ(runModalWindow(&dialog, endOnActivation, 0, 0, false, 3000), 0u);
    uint32_t elapsed = plat::tickCount();
    // With steps of 10 ms the loop ends soon after the limit is passed, and not at exactly 3000.
    EXPECT_GT(elapsed, 3000u);
    EXPECT_LT(elapsed, 3100u);
    closeWindow(&dialog);

    // A key press cancels the time-out; the dialog then stays until a handler ends it.
    plat::setFakeTime(0);
    pushInputEvent(makeEvent(EV_KEY_DOWN));
    // The press is pushed once the clock is past 10000, far beyond the 3000 ms limit, so a result
    // of 105 instead of 0 proves that the key cancelled the time-out.
    g_screenHooks.defaultEventHandler = [](UiEvent* ev) -> uint32_t {
        if (plat::tickCount() > 10000) pushInputEvent(makeEvent(EV_LEFT_DOWN, 115, 115));
        (void)ev;
        return 1;
    };
    // The button is added again after the close, so that the second run has one to press.
    dialog.addControl(new ProbeControl(5, 10, 10, 50, 20));
    EXPECT_EQ(runModalWindow(&dialog, endOnActivation, 0, 0, false, 3000), 105u);
    EXPECT_GT(plat::tickCount(), 10000u);
}

TEST_F(ModalLoop, RefreshSuspensionIsClearedInsideAndRestoredAfter) {
    g_refreshSuspended = 3;
    // Static, because a lambda used as a plain callback cannot capture locals. It is set on a
    // separate line because a static is initialised just once; -1 would show that the callback
    // never ran.
    static int32_t inside;
    inside = -1;
    pushInputEvent(makeEvent(EV_LEFT_DOWN, 115, 115));
    EXPECT_EQ(runModalWindow(
                  &dialog,
                  [](UiEvent* ev) -> uint32_t {
                      inside = g_refreshSuspended;
                      return endOnActivation(ev);
                  },
                  0, 0, false, 0),
              105u);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(g_refreshSuspended, 3);
}

TEST_F(ModalLoop, MenuCommandsTakeTheMainRoadAndOthersTheCallback) {
    static std::vector<uint32_t> dispatched, called;
    dispatched.clear();
    called.clear();
    g_screenHooks.screenDispatcher = [](UiEvent* ev) -> uint32_t {
        dispatched.push_back(uint32_t(ev->p2));
        return 0;
    };
    UiEvent menu = makeEvent(EV_MENU_COMMAND);
    menu.p2 = 42050;
    pushInputEvent(menu);
    pushInputEvent(makeEvent(EV_KEY_DOWN));
    // An end event taken straight from the queue stops the loop with its p1, 9, and does not reach
    // the callback.
    UiEvent end = makeEvent(EV_END_MODAL);
    end.p1 = 9;
    pushInputEvent(end);
    // The loop also runs without a window. The menu command goes to the screen dispatcher and the
    // key to the callback, neither to both.
    EXPECT_EQ(runModalWindow(
                  nullptr,
                  [](UiEvent* ev) -> uint32_t {
                      called.push_back(ev->type);
                      return 1;
                  },
                  0, 0, false, 0),
              9u);
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{42050}));
    EXPECT_EQ(called, (std::vector<uint32_t>{EV_KEY_DOWN}));
}

TEST_F(WindowManager, CommandKeysAreTakenBeforeRouting) {
    g_screenHooks.commandKeyHandler = [](UiEvent* ev) -> uint32_t {
        return ev->type == EV_KEY_DOWN && ev->p2 == 44 ? 0u : 1u;
    };
    UiEvent shot = makeEvent(EV_KEY_DOWN);
    shot.p2 = 44;
    pushInputEvent(shot);
    pushInputEvent(makeEvent(EV_KEY_UP));
    UiEvent ev;
    // The key press taken by the handler is dropped, so the first event delivered is the release.
    // The empty queue then gives EV_NULL.
    waitForEvent(&ev);
    EXPECT_EQ(ev.type, EV_KEY_UP);
    waitForEvent(&ev);
    EXPECT_EQ(ev.type, EV_NULL);
}

TEST_F(WindowManager, StartUpIsCountedAndShutDownClosesTheStack) {
    EXPECT_EQ(engineStartupCount(), 1);
    // The fixture already started the toolkit. This second start does not start the engine again
    // but is counted, so it takes two shutdowns to stop.
    initUi();
    EXPECT_EQ(engineStartupCount(), 1); // only the first start works
    Window w;
    place(w, 0, 0, 10, 10);
    w.addControl(new ProbeControl(1));
    shutdownUi();
    EXPECT_TRUE(g_uiStarted);
    EXPECT_EQ(g_engineHooks.shutdown, shutdownUi);
    // The last shutdown goes through the engine's hook and empties both the stack and the window's
    // controls. The fixture's tear-down calls shutdownUi() once more, so a call with nothing
    // started has to be harmless.
    g_engineHooks.shutdown();
    EXPECT_FALSE(g_uiStarted);
    EXPECT_EQ(g_topWindow, nullptr);
    EXPECT_EQ(w.firstControl, nullptr);
    EXPECT_EQ(g_uiSettings, nullptr);
    EXPECT_EQ(engineStartupCount(), 0);
}

} // namespace

namespace {
TEST_F(WindowManager, AWindowPutOnTheStackAgainMovesInsteadOfLooping) {
    Window a, b;
    place(a, 0, 0, 1, 1, 1);
    place(b, 0, 0, 1, 1, 1);
    addWindowToStack(&a, 2, true, 0);
    std::vector<Window*> order;
    // The size limit ends the walk if the links form a ring, so the test fails instead of hanging.
    for (Window* w = g_bottomWindow; w && order.size() < 5; w = w->above)
        order.push_back(w);
    EXPECT_EQ(order, (std::vector<Window*>{&b, &a}));
}
} // namespace
