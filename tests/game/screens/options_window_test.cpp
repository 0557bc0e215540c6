// The options window opened from the main map's button 214: the sliders, the hint re-arming, the
// 800 x 600 pair's refusal, the options file written after each change, and the controls only English
// and German have.
#include "game/screens/main_screen_fixture.h"

#include "engine/language.h"
#include "engine/resource_cache.h"
#include "engine/tile_raster_state.h"
#include "mapview/main_window_ids.h"
#include "mapview/terrain_graphics.h"
#include "screens/options_window.h"
#include "screens/options_window_ids.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/scroll_bar.h"
#include "world/message_windows.h"
#include "world/terrain_tables.h"

#include <functional>
#include <memory>

namespace {

class OptionsWindowTest : public MainScreenTest {
  protected:
    static inline std::vector<std::function<void()>> s_steps;
    static inline std::vector<std::string> s_messages;
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        s_steps.clear();
        s_messages.clear();
        savedBoxes = g_messageWindowHooks;
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { s_messages.push_back(text); };
        // Each pass of the window's loop with nothing waiting runs the next step; then the window closes.
        // The screen updates inside the window's own work reach the hook too (the refresh is held then).
        g_engineHooks.idle = [] {
            UiEvent waiting{};
            peekInputEvent(waiting);
            if (!optionsWindow() || waiting.type != EV_NULL || g_refreshSuspended > 0) return;
            if (s_steps.empty()) return release(kOptClose, EV_CONTROL_RELEASED);
            auto step = s_steps.front();
            s_steps.erase(s_steps.begin());
            step();
        };
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        g_messageWindowHooks = savedBoxes;
        g_languageStyle = 0;
        MainScreenTest::TearDown();
    }
    // p2: for an activation, the state a check box reports with it.
    static void release(uint32_t control, uint32_t type, uintptr_t p2 = 0) {
        UiEvent ev{};
        ev.type = type;
        ev.p1 = control;
        ev.p2 = p2;
        pushInputEvent(ev);
    }
    // A check box or radio button ticked on and its activation handed to the window's handler, as a
    // click on it does.
    static void click(uint32_t id) {
        optionsWindow()->sendEvent(CMD_SET_TICKED, id, 1, 0);
        UiEvent ev{};
        ev.type = EV_CONTROL_ACTIVATED;
        ev.p1 = id;
        ev.p2 = 1;
        optionsWindowHandler(&ev);
    }
    static void slide(uint32_t id, int32_t position) {
        auto* bar = dynamic_cast<ScrollBarControl*>(optionsWindow()->findControl(id));
        ASSERT_NE(bar, nullptr) << id;
        bar->setPosition(position, false);
    }
    static Control* control(uint32_t id) { return optionsWindow()->findControl(id); }
    // A step that holds the steps after it until the condition holds, for at most some hundred passes:
    // the window's own paints run steps too, before the input they wait for has been handled.
    static std::function<void()> until(std::function<bool()> holds,
                                       std::shared_ptr<int> tries = std::make_shared<int>(300)) {
        return [=] {
            if (!holds() && --*tries > 0) s_steps.insert(s_steps.begin(), until(holds, tries));
        };
    }
    // Opens the window the way the player does, with the main map's button, and runs the steps.
    static void run(std::vector<std::function<void()>> steps) {
        s_steps = std::move(steps);
        UiEvent ev{};
        ev.type = EV_CONTROL_RELEASED;
        ev.p1 = kOptionsButton;
        pushInputEvent(ev);
        for (int i = 0; i < 5 && !s_steps.empty(); ++i)
            pass(1);
        EXPECT_TRUE(s_steps.empty()) << "the window ran the steps";
        EXPECT_EQ(optionsWindow(), nullptr) << "closed";
    }
    static std::string optionsFile() {
        auto d = plat::readWholeFile(kOptionsFileName);
        return d ? std::string(d->begin(), d->end()) : std::string();
    }
};

// A detail slider moved at preset 3 makes the preset custom (0), stores its own level and keeps the
// others; the file on disk changes with it.
TEST_F(OptionsWindowTest, ADetailSliderMakesThePresetCustomAndKeepsTheRest) {
    applyDetailPreset(3);
    saveOptionsFile();
    const std::string before = optionsFile();
    uint32_t levels[12];
    std::copy(std::begin(g_options->detailLevels), std::end(g_options->detailLevels), levels);
    const uint32_t wanted = levels[5] == 1 ? 4 : 1; // 34919 edits the word at byte 28
    run({[=] { slide(34919, int32_t(wanted) + 1); }});
    EXPECT_EQ(g_options->detailPreset, 0u);
    levels[5] = wanted;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g_options->detailLevels[i], levels[i]) << "word " << i;
    EXPECT_NE(optionsFile(), before);
}

// A detail slider moved with the mouse as a player does, on the page the tab list shows: its left
// arrow takes one step down, and its thumb dragged to the trough's far end reaches the highest level.
TEST_F(OptionsWindowTest, ADetailSliderFollowsItsArrowAndADragOfItsThumb) {
    applyDetailPreset(3);
    static uint32_t start, afterArrow, afterDrag;
    static int32_t thumbAt;
    start = g_options->detailLevels[5]; // 34919's word
    afterArrow = afterDrag = 99;
    ASSERT_GT(start, 0u);
    static const auto bar = [] { return dynamic_cast<ScrollBarControl*>(control(34919)); };
    static const auto post = [](uint32_t message, uintptr_t w, int32_t x, int32_t y) {
        plat::postMessage({message, w, plat::packPoint(x, y), -1});
    };
    static const auto clickAt = [](int32_t x, int32_t y) {
        post(plat::WM_MOUSEMOVE, 0, x, y);
        post(plat::WM_LBUTTONDOWN, 1, x, y);
        post(plat::WM_LBUTTONUP, 0, x, y);
    };
    run({[] {
             // The second row of the tab list: its detail page.
             const Control* tabs = control(kOptTabs);
             clickAt(tabs->screenX() + 40, tabs->screenY() + 4 + 18 + 4 + 9);
         },
         until([] { return bar()->isShown(); }),
         [] {
             thumbAt = bar()->thumbX;
             const Control* left = bar()->arrows[0];
             clickAt(left->screenX() + left->rec.width / 2, left->screenY() + left->rec.height / 2);
         },
         // The thumb is drawn where the new level puts it: there the drag takes it.
         until([] { return g_options->detailLevels[5] != start && bar()->thumbX < thumbAt; }),
         [] { afterArrow = g_options->detailLevels[5]; },
         [] {
             ScrollBarControl* b = bar();
             const int32_t x = b->screenX() + b->thumbX + b->thumbWidth / 2,
                           y = b->screenY() + b->thumbY + b->thumbHeight / 2;
             const int32_t end = b->screenX() + b->troughEndX - 1;
             post(plat::WM_MOUSEMOVE, 0, x, y);
             post(plat::WM_LBUTTONDOWN, 1, x, y);
             post(plat::WM_MOUSEMOVE, 1, end, y);
             post(plat::WM_LBUTTONUP, 0, end, y);
         },
         until([] { return g_options->detailLevels[5] != afterArrow; }),
         [] { afterDrag = g_options->detailLevels[5]; }});
    EXPECT_EQ(afterArrow, start - 1) << "one step down";
    EXPECT_EQ(afterDrag, 5u) << "the far end";
    EXPECT_EQ(g_options->detailPreset, 0u);
}

// The speed slider spans the speed command's 0 to 10; each end reaches the game through the command,
// which the window's game frames run.
TEST_F(OptionsWindowTest, TheSpeedSliderReachesBothEnds) {
    static int32_t seen[2];
    seen[0] = seen[1] = -1;
    const auto wait = [] { plat::advanceFakeTime(50); };
    run({[] { slide(kOptSpeed, 10); }, wait, wait, [] { seen[0] = int32_t(g_gameState.speed); },
         [] { slide(kOptSpeed, 0); }, wait, wait, [] { seen[1] = int32_t(g_gameState.speed); }});
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[1], 0);
}

// 34970 re-arms every one-time hint.
TEST_F(OptionsWindowTest, HintsComeBack) {
    std::fill(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress), uint8_t(1));
    run({[] { click(kOptHintsAgain); }});
    for (uint8_t b : g_options->tutorialProgress)
        EXPECT_EQ(b, 0);
}

// Panning at 800 x 600 is refused while the 800 x 600 switch is off: the message, and the box clear.
TEST_F(OptionsWindowTest, PanningWithoutTheHighResolutionIsRefused) {
    g_options->use800x600 = 0;
    static uint32_t shown = 99;
    run({[] {
             optionsWindow()->sendEvent(CMD_SET_TICKED, kOptHighResolutionPan, 1, 0);
             release(kOptHighResolutionPan, EV_CONTROL_ACTIVATED, 1);
         },
         [] { shown = dynamic_cast<CheckBoxControl*>(control(kOptHighResolutionPan))->ticked; }});
    EXPECT_EQ(s_messages, std::vector<std::string>{getText(3431)});
    EXPECT_EQ(shown, 0u);
    EXPECT_EQ(g_options->panIn800x600, 0);
}

// French, Italian and Spanish have no room for the five extra controls, and nothing moves.
TEST_F(OptionsWindowTest, OnlyEnglishAndGermanHaveTheExtraControls) {
    struct Seen {
        bool extras;
        int32_t videoY;
    };
    static Seen seen;
    for (int32_t language : {0, 1, 2, 3, 4}) {
        g_languageStyle = language;
        seen = {};
        run({[] {
            seen.extras = true;
            for (uint32_t id : {34981u, 34982u, 34983u, 34986u, 34987u})
                seen.extras = seen.extras && control(id);
            if (!seen.extras) {
                for (uint32_t id : {34981u, 34982u, 34983u, 34986u, 34987u}) {
                    EXPECT_EQ(control(id), nullptr) << id;
                }
            }
            seen.videoY = control(kOptOpeningVideo)->rec.y;
        }});
        EXPECT_EQ(seen.extras, language <= 1) << language;
        EXPECT_EQ(seen.videoY, language <= 1 ? 326 - 30 : 326) << language;
    }
}

// The coast pair: byte 56 and its copy at 112 follow the radio chosen, and the coast sets are reloaded
// at once, the plain coast without its beach. The choice is the window's first event, so the values
// written again then must not undo it.
TEST_F(OptionsWindowTest, TheCoastPairSetsItsBytesAndReloadsTheCoast) {
    g_options->enoughMemory = g_options->option112 = 1;
    for (const uint32_t radio : {uint32_t(kOptCoastOff), uint32_t(kOptCoastOn)}) {
        const bool detail = radio == kOptCoastOn;
        SCOPED_TRACE(detail ? "detailed" : "plain");
        run({[=] {
            optionsWindow()->sendEvent(CMD_SET_TICKED, radio, 1, 0);
            release(radio, EV_CONTROL_ACTIVATED, 1);
        }});
        EXPECT_EQ(g_options->enoughMemory, detail ? 1u : 0u);
        EXPECT_EQ(g_options->option112, detail ? 1u : 0u);
        ImageSet* river = loadImageSet(riverSetName(detail));
        ImageSet* ocean = loadImageSet(oceanSetName(detail));
        EXPECT_EQ(g_terrainImageSets[kRiverSet], river);
        EXPECT_EQ(g_terrainImageSets[kOceanSet], ocean);
        releaseResource(river);
        releaseResource(ocean);
        EXPECT_EQ(g_terrainImageSets[kBeachSet] != nullptr, detail);
        EXPECT_EQ(g_tileRasterState.layerImages[kBeachSet], g_terrainImageSets[kBeachSet])
            << "drawn from the new sets";
    }
}

} // namespace
