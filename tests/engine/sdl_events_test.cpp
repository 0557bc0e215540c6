// The SDL backend's keys and pointer under SDL's dummy video driver: events queued as SDL queues them,
// one pump.
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "engine/settings.h"
#include "engine/startup.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_backend.h"
#include "support/engine_fixture.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class SdlEvents : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::init(plat::Backend::Sdl);
        g_logLevel = 0;
        initEngineSettings();
        g_engineSettings->displayMode = 0;
        g_engineSettings->clientWidth = 160;
        g_engineSettings->clientHeight = 120;
        engineStartup();
    }
    void TearDown() override {
        if (engineStartupCount()) engineShutdown();
        plat::init(plat::Backend::Headless);
        EngineTest::TearDown();
    }
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    static void text(const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strcpy(e.text.text, t);
        SDL_PushEvent(&e);
    }
};

// Shift's own press used to take the letter's text from the queue, so the capital came twice.
TEST_F(SdlEvents, ShiftTypesNothingAndTheLetterAfterItTypesItsCapitalOnce) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    clearInputEvents();
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_W, true);
    text("W");
    pumpWindowMessages();
    std::vector<UiEvent> got;
    for (UiEvent ev; popInputEvent(ev), ev.type != EV_NULL;)
        if (ev.type == EV_KEY_DOWN) got.push_back(ev);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].p2, uint32_t(plat::VK_SHIFT));
    EXPECT_EQ(got[0].p3, 0u);
    EXPECT_EQ(got[1].p2, uint32_t('W'));
    EXPECT_EQ(got[1].p3, uint32_t('W'));
}

// Full screen, the 640 x 480 picture a full-screen film plays on is scaled by 1.6 onto the dummy display's
// 1024 x 768. A click there (the pointer's move, the press and the release, queued together as a busy
// machine finds them) reaches the queue at the picture's point under the pointer: SDL's renderer maps
// each mouse event onto the picture as it is queued, and mapped a second time the press landed at 200,
// 150, up and left of where it was made.
TEST_F(SdlEvents, AClickOnTheScaledFullScreenPictureIsQueuedWhereItWasMade) {
    g_startupFinished = true;
    ASSERT_EQ(setDisplayModeNumber(3), 1);
    ASSERT_EQ(g_backBuffer.width, 640u);
    presentRect(0, 0, 640, 480);
    int w = 0, h = 0;
    SDL_GetWindowSize(plat::sdl::window(), &w, &h);
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    clearInputEvents();
    const Uint32 id = SDL_GetWindowID(plat::sdl::window());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = id;
    move.motion.x = 512;
    move.motion.y = 384;
    SDL_PushEvent(&move);
    for (bool down : {true, false}) {
        SDL_Event b{};
        b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        b.button.windowID = id;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = 512;
        b.button.y = 384;
        SDL_PushEvent(&b);
    }
    pumpWindowMessages();
    std::vector<UiEvent> got;
    for (UiEvent ev; popInputEvent(ev), ev.type != EV_NULL;)
        got.push_back(ev);
    ASSERT_EQ(got.size(), 3u);
    const uint32_t types[] = {EV_MOUSE_MOVE, EV_LEFT_DOWN, EV_LEFT_UP};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, types[i]);
        EXPECT_EQ(got[i].x, 320) << i;
        EXPECT_EQ(got[i].y, 240) << i;
    }
}

} // namespace
