// The real window on X: these tests skip themselves unless an X display is reachable (ctest runs them
// inside a virtual X server).
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "support/engine_fixture.h"

#include <cstdlib>
#include <vector>

#include "x_display.h"

namespace {

// SetUp only prepares the settings; each test calls engineStartup itself.
class SdlWindow : public EngineTest {
  protected:
    // Tells TearDown whether the display was opened. It runs after a skipped SetUp too, and must
    // then leave SDL and the engine alone.
    bool x = false;
    void SetUp() override {
        EngineTest::SetUp();
        if (!(x = xOpenDisplay())) GTEST_SKIP() << "no X display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        plat::init(plat::Backend::Sdl);
        g_logLevel = 0;
        initEngineSettings();
        EngineSettings& s = *g_engineSettings;
        s.displayMode = 0;
        s.framedWindow = 0;
        s.windowX = 40;
        s.windowY = 30;
        s.clientWidth = 160;
        s.clientHeight = 120;
    }
    void TearDown() override {
        if (x) {
            if (engineStartupCount()) engineShutdown();
            xCloseDisplay();
            plat::init(plat::Backend::Headless);
            // The variable outlives the test, so it is put back to the dummy driver for later SDL
            // tests in the same process.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        EngineTest::TearDown();
    }
    // Screen colour (0xRRGGBB) at a client position.
    uint32_t screenPixel(int cx, int cy) {
        int ox, oy;
        // Asked for on each read, since the window need not be at the position requested in the
        // settings.
        plat::clientOrigin(ox, oy);
        return xScreenPixel(ox + cx, oy + cy);
    }
    void pumpFor(int ms) {
        // Counts turns, not time: the real wait depends on how long idleBriefly takes.
        for (int i = 0; i < ms; ++i) {
            pumpWindowMessages();
            plat::idleBriefly();
        }
    }
};

TEST_F(SdlWindow, ShowsThePresentedPatternOnTheScreen) {
    engineStartup();
    ASSERT_TRUE(g_displayReady);
    ASSERT_EQ(g_backBuffer.width, 160u);
    auto* px = reinterpret_cast<uint16_t*>(g_backBuffer.pixels);
    const uint16_t quad[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF}; // red, green, blue, white in 5-6-5
    // The lower half adds 2 and the right half 1, so (120, 30) is quad[1], green, and (40, 90) is
    // quad[2], blue. Indexing by y * 160 relies on the width asserted above.
    for (int y = 0; y < 120; ++y)
        for (int xx = 0; xx < 160; ++xx)
            px[y * 160 + xx] = quad[(y >= 60) * 2 + (xx >= 80)];
    const uint32_t want[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    bool seen = false;
    // The X server draws in its own time, so the picture is presented again and sampled at the
    // quarters' centres until it shows, for up to 40 tries.
    for (int tries = 0; tries < 40 && !seen; ++tries) {
        presentRect(0, 0, 160, 120);
        pumpFor(25);
        seen = screenPixel(40, 30) == want[0] && screenPixel(120, 30) == want[1] &&
               screenPixel(40, 90) == want[2] && screenPixel(120, 90) == want[3];
    }
    EXPECT_TRUE(seen) << std::hex << screenPixel(40, 30) << " " << screenPixel(120, 30) << " "
                      << screenPixel(40, 90) << " " << screenPixel(120, 90);
}

TEST_F(SdlWindow, KeysAndClicksReachTheQueueWithWindowsCodes) {
    engineStartup();
    presentRect(0, 0, 160, 120);
    pumpFor(200);
    // The pumping before this lets the window settle, so that its startup events are thrown away
    // here and not taken for the key.
    clearInputEvents();
    ASSERT_TRUE(xSendKey("q"));
    ASSERT_TRUE(xSendClick(30, 20));

    std::vector<UiEvent> got;
    // Five events are expected if the pointer's move is reported and four if not, so without a
    // move the loop runs through all its rounds.
    for (int i = 0; i < 100 && got.size() < 5; ++i) {
        pumpFor(10);
        for (UiEvent ev; popInputEvent(ev), ev.type != EV_NULL;)
            got.push_back(ev);
    }
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].type, EV_KEY_DOWN);
    EXPECT_EQ(got[0].p2, uint32_t('Q'));
    EXPECT_EQ(got[0].p3, uint32_t('q'));
    EXPECT_EQ(got[1].type, EV_KEY_UP);
    size_t i = 2;
    if (got[i].type == EV_MOUSE_MOVE) ++i;
    // Skipping the move shifts the index, so this makes sure that both button events exist before
    // they are read.
    ASSERT_LT(i + 1, got.size());
    EXPECT_EQ(got[i].type, EV_LEFT_DOWN);
    EXPECT_EQ(got[i].x, 30);
    EXPECT_EQ(got[i].y, 20);
    EXPECT_EQ(got[i].p4, 0x100u | MOD_LEFT_BUTTON);
    EXPECT_EQ(got[i + 1].type, EV_LEFT_UP);
}

} // namespace
