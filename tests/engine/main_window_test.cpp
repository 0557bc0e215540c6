/*
 * Runs the main window against the platform's headless display and checks how window messages
 * change the settings, the display and the input queue. Messages are posted and then pumped, so
 * they take the same route as in the running program. Settings must be in place before
 * engineStartup, which clamps and uses them. Shutting down ends in a ProcessExit exception, which
 * lets a test look at what is left afterwards.
 */
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "platform/dev_menu.h"
#include "platform/display.h"
#include "platform/process.h"
#include "platform/window.h"
#include "support/engine_fixture.h"

namespace {

using namespace plat;

class MainWindow : public EngineTest {
  protected:
    // The settings are created after the base fixture is ready and before start() writes to them.
    void SetUp() override {
        EngineTest::SetUp();
        initEngineSettings();
    }
    // The display mode has to be set before engineStartup, which opens the display with it.
    void start(uint32_t mode) {
        g_engineSettings->displayMode = mode;
        g_startupFinished = true;
        engineStartup();
    }
    void send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        // The -1 means that no character comes with the message.
        postMessage({message, wParam, lParam, -1});
        pumpWindowMessages();
    }
};

TEST_F(MainWindow, MovingStoresThePositionOnlyInAWindow) {
    start(0);
    send(WM_MOVE, 0, packPoint(200, 150));
    EXPECT_EQ(g_engineSettings->clientOriginX, 200u);
    EXPECT_EQ(g_engineSettings->clientOriginY, 150u);
    Rect r = windowRect();
    EXPECT_EQ(g_engineSettings->windowX, uint32_t(r.left));
    // The message carries the client area's origin, while windowX and windowY hold the outer
    // corner, so the title bar puts windowY above 150.
    EXPECT_LT(g_engineSettings->windowY, 150u); // the frame's corner, above the client area

    // A minimised window and a raised g_frameChangeGuard each block the update, so the origin
    // stays at 200.
    setHeadlessWindowState(WS_MINIMIZE);
    send(WM_MOVE, 0, packPoint(300, 300));
    setHeadlessWindowState(0);
    g_frameChangeGuard = 1;
    send(WM_MOVE, 0, packPoint(300, 300));
    g_frameChangeGuard = 0;
    EXPECT_EQ(g_engineSettings->clientOriginX, 200u);

    ASSERT_EQ(setDisplayModeNumber(1), 1);
    // The copy is taken after the switch to mode 1, so only the move message itself could cause a
    // difference.
    EngineSettings before = *g_engineSettings;
    send(WM_MOVE, 0, packPoint(40, 40));
    EXPECT_EQ(g_engineSettings->windowX, before.windowX);
    EXPECT_EQ(g_engineSettings->clientOriginX, before.clientOriginX);
}

TEST_F(MainWindow, OnlyRequestedSizesRebuildTheDisplay) {
    start(0);
    int creates = ddCallCount(DdCall::Create);
    send(WM_SIZE, 0, packPoint(800, 600)); // Windows' own idea: ignored
    EXPECT_EQ(g_displaySizeTable[0].width, 1024u);
    EXPECT_EQ(g_engineSettings->clientWidth, 1024u);
    EXPECT_EQ(ddCallCount(DdCall::Create), creates);

    // The requested size reaches the size table, the settings, the back buffer and the primary
    // surface, at the cost of exactly one new display object.
    resizeMainWindow(800, 600);
    EXPECT_EQ(g_displaySizeTable[0].width, 800u);
    EXPECT_EQ(g_engineSettings->clientHeight, 600u);
    EXPECT_EQ(g_backBuffer.width, 800u);
    EXPECT_EQ(primaryWidth(), 800);
    EXPECT_EQ(ddCallCount(DdCall::Create), creates + 1);
}

TEST_F(MainWindow, ClosingRunsTheShutDownChainAndExitsZero) {
    start(0);
    engineStartup(); // a second layer on top; the chain still releases everything
    // Static because a lambda without captures cannot reach a local variable, and set to zero
    // again in case the test runs more than once in a process.
    static int layerStops = 0;
    layerStops = 0;
    // The hook calls engineShutdown twice to match the two engineStartup calls, which brings the
    // start count back to 0.
    g_engineHooks.shutdown = [] {
        ++layerStops;
        engineShutdown();
        engineShutdown();
    };
    postMessage({WM_CLOSE, 0, 0, -1});
    try {
        pumpWindowMessages();
        FAIL() << "close returned";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(layerStops, 1);
    EXPECT_EQ(engineStartupCount(), 0);
    EXPECT_FALSE(windowExists());
    EXPECT_FALSE(ddExists());
    EXPECT_NE(readFile("kdx.LOG").find("ShutDown (No Message)"), std::string::npos);
}

TEST_F(MainWindow, MessagesBecomeEventsAndEngineActions) {
    static int cursorCalls = 0;
    // Counts only calls with the arguments 0 and 1, so other cursor changes do not disturb the
    // result.
    g_engineHooks.setCursorIfCurrent = [](int32_t c, int32_t f) { cursorCalls += c == 0 && f == 1; };
    start(0);
    EXPECT_EQ(mainWindowProc(WM_QUERYCANCELAUTOPLAY, 0, 0), 1);
    EXPECT_EQ(mainWindowProc(WM_ERASEBKGND, 0, 0), 1);

    send(WM_COMMAND, 0x0001A40F, 0); // the command id is the low word
    UiEvent e;
    popInputEvent(e);
    EXPECT_EQ(e.type, EV_MENU_COMMAND);
    EXPECT_EQ(e.p2, 0xA40Fu);

    g_inputModifiers = MOD_LEFT_BUTTON | MOD_CTRL;
    // Activation clears the button and Ctrl bits alike and sets the cursor once.
    send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(g_inputModifiers, 0u);
    EXPECT_EQ(cursorCalls, 1);

    send(WM_SYSCOMMAND, SC_MAXIMIZE2);
    EXPECT_EQ(g_engineSettings->displayMode, 1u);
    EXPECT_TRUE(ddFullScreen());
}

TEST_F(MainWindow, DeveloperMenuItemsTakeChecksAndGreying) {
    setDevMenuItems({{42016, "Memory Usage Monitor"}, {42023, "Show text rectangles"}});
    checkMenuItem(42016, 1);
    checkMenuItem(42023, uint32_t(-1)); // only a positive flag checks
    enableMenuItem(42023, 0);
    EXPECT_TRUE(findDevMenuItem(42016)->checked);
    EXPECT_FALSE(findDevMenuItem(42023)->checked);
    EXPECT_FALSE(findDevMenuItem(42023)->enabled);
    EXPECT_FALSE(chooseDevMenuRow(1)); // a greyed item sends nothing
    EXPECT_TRUE(chooseDevMenuRow(0));
    // The chosen row arrives as a posted message, so the event exists only after pumping.
    pumpWindowMessages();
    UiEvent e;
    popInputEvent(e);
    EXPECT_EQ(e.type, EV_MENU_COMMAND);
    EXPECT_EQ(e.p2, 42016u);
}

TEST_F(MainWindow, SettingsFromTheOptionsFileAreClampedBeforeUse) {
    EngineSettings& s = *g_engineSettings;
    s.displayMode = 9;
    s.colourKind = 5;
    s.windowX = uint32_t(-40000);
    s.windowY = 900000;
    s.clientWidth = 0;
    s.clientHeight = 100000;
    // Calls engineStartup directly, since start() would overwrite the out-of-range display mode.
    // The reference s is read again afterwards because the clamped values are written back into
    // the settings.
    engineStartup();
    EXPECT_LE(s.displayMode, 3u);
    EXPECT_LE(s.colourKind, 1u);
    EXPECT_EQ(int32_t(s.windowX), 0);
    EXPECT_LT(s.windowY, 1080u);
    EXPECT_GE(s.clientWidth, 64u);
    EXPECT_LE(s.clientHeight, 4096u);
}

} // namespace
