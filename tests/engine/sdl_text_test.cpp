// The SDL backend's keys under SDL's dummy video driver: events queued as SDL queues them, one pump.
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "engine/settings.h"
#include "engine/startup.h"
#include "platform/keys.h"
#include "support/engine_fixture.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Runs the engine on SDL's dummy driver, so no display is needed, and puts hand-made events into
// SDL's own queue.
class SdlKeys : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads this variable when its video starts, so it has to be set before the backend
        // and the engine come up.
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
        // The count guards against a startup that never completed. The engine shuts down while its
        // SDL backend is still in place.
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
        // The event holds a small fixed array, so t must be short.
        std::strcpy(e.text.text, t);
        SDL_PushEvent(&e);
    }
};

// Shift's own press used to take the letter's text from the queue, so the capital came twice.
TEST_F(SdlKeys, ShiftTypesNothingAndTheLetterAfterItTypesItsCapitalOnce) {
    SDL_PumpEvents();
    // Drops what startup left in SDL's queue; clearInputEvents does the same for the engine's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    clearInputEvents();
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_W, true);
    text("W");
    pumpWindowMessages();
    std::vector<UiEvent> got;
    // The comma pops first and tests second; EV_NULL marks the empty queue.
    for (UiEvent ev; popInputEvent(ev), ev.type != EV_NULL;)
        if (ev.type == EV_KEY_DOWN) got.push_back(ev);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].p2, uint32_t(plat::VK_SHIFT));
    // p3 carries the typed character, and Shift must leave it at 0 so that "W" stays with its own
    // key.
    EXPECT_EQ(got[0].p3, 0u);
    EXPECT_EQ(got[1].p2, uint32_t('W'));
    EXPECT_EQ(got[1].p3, uint32_t('W'));
}

} // namespace
