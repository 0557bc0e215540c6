// The two-value dialog over a loaded map: it starts from the map's size, and a slider at its first
// position gives the floor of 50.
#include "screens/two_value_dialog.h"

#include "app/game_files.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "game/game_fixture.h"
#include "screens/message_box.h"
#include "ui/control_commands.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/map_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Step waiting for the next open message box; null when there is nothing to do.
std::function<void(Window*)> g_onOpen;

// Runs as the engine's idle hook, which is how a test acts while askTwoValues is still waiting for
// its answer. The step is moved out and cleared before it is called, so it acts once even if later
// passes find the same box open.
void dialogPass() {
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (Window* w = openMessageBox(); w && g_onOpen) {
        auto step = std::move(g_onOpen);
        g_onOpen = nullptr;
        step(w);
    }
}

void pressKey(uint32_t vk) {
    UiEvent ev{};
    ev.type = EV_KEY_DOWN;
    ev.p2 = vk;
    pushInputEvent(ev);
    ev.type = EV_KEY_UP;
    pushInputEvent(ev);
}

std::string valueText(Window* w, uint32_t id) {
    const auto* t = dynamic_cast<const TextControl*>(w->findControl(id));
    return t ? t->text : "<none>";
}

class TwoValueDialogTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        ASSERT_TRUE(startScenarioFromMap("KITSMALL"));
        g_engineHooks.idle = dialogPass;
    }
    void TearDown() override {
        // The steps capture a test's locals by reference, so none may stay set after the test.
        g_onOpen = nullptr;
        GameMainTest::TearDown();
    }
};

TEST_F(TwoValueDialogTest, StartsFromTheMapSizeAndASliderAtZeroGivesTheFloor) {
    // On a map no wider than the floor, the untouched first value could not be told from a floored
    // one.
    ASSERT_GT(g_mapWidth, kTwoValueFloor);
    std::string shown[2];
    g_onOpen = [&](Window* w) {
        shown[0] = valueText(w, 35003);
        shown[1] = valueText(w, 35004);
        pressKey('Y');
    };
    int32_t first = 0, second = 0;
    EXPECT_EQ(askTwoValues(&first, &second), 102);
    EXPECT_EQ(first, g_mapWidth);
    EXPECT_EQ(second, g_mapHeight);
    EXPECT_EQ(shown[0], std::to_string(g_mapWidth));
    EXPECT_EQ(shown[1], std::to_string(g_mapHeight));

    g_onOpen = [&](Window* w) {
        auto* bar = dynamic_cast<ScrollBarControl*>(w->findControl(35002));
        ASSERT_NE(bar, nullptr);
        bar->setPosition(0, false);
        shown[1] = valueText(w, 35004);
        pressKey('N');
    };
    // Answering N returns 103, yet the slider's value is still handed back.
    EXPECT_EQ(askTwoValues(&first, &second), 103);
    EXPECT_EQ(first, g_mapWidth);
    EXPECT_EQ(second, kTwoValueFloor);
    EXPECT_EQ(shown[1], "50");
}

} // namespace
