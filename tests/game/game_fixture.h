// The program's start-up on the headless backend, in a game folder written by the data kit.
#pragma once
#include "app/game_main.h"
#include "app/main_loop.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/options.h"
#include "engine/tile_raster.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "support/engine_fixture.h"
#include "support/game_reset.h"
#include "support/kit_folder.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_create.h"

// The message boxes a test meets on the program's path: each box's text is recorded once and the box
// answered with Enter (the help box with the right button's release), the clock moving 10 ms a pass.
inline std::vector<std::string> g_boxTexts;
inline void answerMessageBoxes() {
    static const Window* answered = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) answered = nullptr;
    if (!box || box == answered) return;
    answered = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_boxTexts.push_back(text ? text->text : "");
    for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP, EV_RIGHT_UP}) {
        UiEvent ev{};
        ev.type = type;
        ev.p2 = ev.p3 = 13;
        pushInputEvent(ev);
    }
}

class GameMainTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGame();
    }
    void TearDown() override {
        while (g_gameStartCount > 0)
            shutdownGame();
        resetGame();
        EngineTest::TearDown();
    }
    static void resetGame() {
        resetGameState();
        g_netPlayerCount = 0;
        g_logLevel = 0;
        g_boxTexts.clear();
    }
    void writeKit() { ASSERT_TRUE(writeKitFolder(root.path)); }
    // initGame in the kit's folder with this command line.
    void startUp(const char* commandLine = "") {
        writeKit();
        copyCommandLine(commandLine);
        initGame();
    }
    // The program started and on its set-up screen, the opening behind it and one pass of the loop run,
    // as a player finds it.
    // The player has turned the tip of the day off: the main map's first idle event would open it
    // (the tip's own tests turn it on). The opening video is off too: it waits for a clock that only
    // the video window's own tests move.
    void startAtSetUpScreen() {
        startUp();
        if (g_options) g_options->tipsOn = 0;
        if (g_options) g_options->playOpeningVideo = 0;
        showFirstScreen();
        g_refreshSuspended = 0;
        g_startupFinished = true;
        playOpeningVideo();
        runMainLoopPass();
    }
};
