// The screens around the game, pressed and released with the pointer at each control's centre as a
// player does: the file window and its chooser, the options window's pages, the scenario's end and the
// high-score table, the set-up screen's chooser, credits, opening video and session choices, and the
// campaign screen. Windows with loops of their own are driven from the idle hook, one step each 50 idle
// calls; a step whose control no pointer reaches is noted and the window left.
#include "game/screens/control_census.h"

#include "detail_windows/high_scores.h"
#include "detail_windows/scenario_end.h"
#include "economy/event_effects.h"
#include "engine/display.h"
#include "engine/ui_settings.h"
#include "platform/files.h"
#include "screens/campaign_ids.h"
#include "screens/campaign_screen.h"
#include "screens/chat.h"
#include "screens/credits_ids.h"
#include "screens/file_chooser.h"
#include "screens/file_options.h"
#include "screens/main_screen.h"
#include "screens/video_window.h"
#include "screens/video_window_ids.h"

using namespace census;

namespace {
namespace screens_census {

std::vector<std::function<bool()>> g_steps; // each posts one click or line; false: no pointer reaches it
uint32_t g_missed = 0;                      // the step that found nothing to click (its number, from 1)
int g_stepsTaken = 0;
bool g_forced = false; // a window no step closed was left by Escape
std::vector<std::string> g_said;

Control* reachable(uint32_t id) {
    Control* c = g_topWindow ? g_topWindow->findControl(id) : nullptr;
    if (!c) c = findControlInAnyWindow(id);
    return c && c->isShown() && c->isActive() ? c : nullptr;
}
void clickCentre(const Control* c) {
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
}
std::function<bool()> clickOn(uint32_t id) {
    return [id] {
        const Control* c = reachable(id);
        if (c) clickCentre(c);
        return c != nullptr;
    };
}
// The field clicked and the line typed into it at once: the field's edit takes keys in a loop of its own.
std::function<bool()> typedInto(uint32_t id, const std::string& line) {
    return [id, line] {
        if (!clickOn(id)()) return false;
        typeLine(line);
        return true;
    };
}
// A step taken only where the condition does not hold yet.
std::function<bool()> unless(std::function<bool()> holds, std::function<bool()> step) {
    return [holds, step] { return holds() || step(); };
}
// A row of a list clicked, and clicked again while the first click still counts (a pop-up's row once).
bool clickRow(const ListBoxControl* l, int32_t row, bool twice) {
    if (!l || !l->isShown() || row >= l->rowCount()) return false;
    const auto [x, y] = listRowCentre(*l, l->topRow + row);
    postClick(x, y);
    if (twice) postClick(x, y);
    return true;
}
std::function<bool()> rowOf(uint32_t list, int32_t row, bool twice = true) {
    return [list, row, twice] {
        return clickRow(dynamic_cast<const ListBoxControl*>(reachable(list)), row, twice);
    };
}
// A row of the pop-up a drop-down opened.
std::function<bool()> popupRow(uint32_t dropDown, int32_t row) {
    return [dropDown, row] {
        const auto* d = dynamic_cast<const ListBoxControl*>(reachable(dropDown));
        return d && clickRow(d->popup, row, false);
    };
}
// The chooser's row of the file whose name holds this (lower case), clicked twice.
std::function<bool()> fileRow(const std::string& part, bool twice = true) {
    return [part, twice] {
        const std::vector<FileListEntry>& e = fileChooserEntries();
        for (size_t i = 0; i < e.size(); ++i) {
            std::string name = e[i].fileName;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (name.find(part) != std::string::npos) return rowOf(kChooserList, int32_t(i), twice)();
        }
        return false;
    };
}

void drive() {
    static int since = 0, idleInWindow = 0;
    static BoxWatch boxes;
    static bool answered = false;
    if (std::string text; boxes.newBox(text)) {
        g_said.push_back(text);
        answered = false;
    }
    // A box met on the way is accepted by a click on its first (or only) button, once.
    if (Window* box = openMessageBox(); box && box == g_topWindow && !g_steps.empty()) {
        plat::advanceFakeTime(10);
        keepUiAlive();
        if (answered || ++since <= 50) return;
        since = 0;
        answered = true;
        if (!clickOn(kBoxFirstButton)()) clickOn(kBoxSingleButton)();
        return;
    }
    if (g_steps.empty() || g_modalDepth == 0 || !g_topWindow) {
        since = 0;
        // A window no step is left for (and no box, which is answered) is left by Escape in the end.
        if (g_modalDepth > 0 && g_steps.empty() && !openMessageBox() && g_topWindow != optionsWindow() &&
            g_topClicks.empty() && g_optionsClicks.empty() && ++idleInWindow > 3000) {
            idleInWindow = 0;
            g_forced = true;
            pressKey(plat::VK_ESCAPE);
        }
        leaveOpenedWindows();
        return;
    }
    idleInWindow = 0;
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (++since <= 50) return;
    since = 0;
    const std::function<bool()> step = g_steps.front();
    g_steps.erase(g_steps.begin());
    ++g_stepsTaken;
    if (!step()) {
        g_missed = uint32_t(g_stepsTaken);
        g_steps.clear();
        for (uint32_t out : {uint32_t(kBoxSecondButton), uint32_t(kBoxSingleButton), uint32_t(kChooserCancel),
                             uint32_t(kOptClose), uint32_t(kFileOptionsClose)})
            if (clickOn(out)()) return;
        pressKey(plat::VK_ESCAPE);
    }
}

void reset() {
    g_steps.clear();
    g_missed = 0;
    g_stepsTaken = 0;
    g_forced = false;
    g_said.clear();
}
// The steps a case takes inside the windows its press opens.
std::function<void()> steps(std::vector<std::function<bool()>> s, std::function<void()> first = nullptr) {
    return [s, first] {
        if (first) first();
        reset();
        g_steps = s;
    };
}
// Every step taken, each found its control, and no window was left by force.
bool clean() {
    return g_steps.empty() && g_missed == 0 && !g_forced;
}
bool saidText(int text) {
    const std::string words = getText(text);
    return std::any_of(g_said.begin(), g_said.end(),
                       [&](const std::string& t) { return t.compare(0, words.size(), words) == 0; });
}

// The game's file hooks, each call counted on its way to the program's own.
int g_loads = 0, g_restarts = 0;
bool (*g_load)(const char*, int32_t) = nullptr;
bool (*g_restart)(const char*) = nullptr;
bool g_counting = false;
void countFileHooks() {
    g_counting = true;
    g_loads = g_restarts = 0;
    g_load = g_gameFileHooks.loadGame;
    g_restart = g_gameFileHooks.startScenarioFromMap;
    g_gameFileHooks.loadGame = [](const char* name, int32_t flag) {
        ++g_loads;
        return g_load && g_load(name, flag);
    };
    g_gameFileHooks.startScenarioFromMap = [](const char* name) {
        ++g_restarts;
        return g_restart && g_restart(name);
    };
}
void restoreFileHooks() {
    if (!g_counting) return;
    g_counting = false;
    g_gameFileHooks.loadGame = g_load;
    g_gameFileHooks.startScenarioFromMap = g_restart;
    g_load = nullptr;
    g_restart = nullptr;
}

// The saved games in games\.
std::vector<std::string> savedGames() {
    return plat::listFiles("games", "*.GM2");
}
bool savedGameNamed(const std::string& tail) {
    for (std::string name : savedGames()) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (name.find(tail) != std::string::npos) return true;
    }
    return false;
}

} // namespace screens_census

using namespace screens_census;

class ScreensCensus : public ControlCensus {
  protected:
    void SetUp() override {
        ControlCensus::SetUp();
        reset();
        g_engineHooks.idle = drive;
        countFileHooks();
    }
    void TearDown() override {
        reset();
        restoreFileHooks();
        ControlCensus::TearDown();
    }
    // The main screen, then these steps inside the window the press opens.
    std::function<void()> inWindow(std::vector<std::function<bool()>> s,
                                   std::function<void()> first = nullptr) {
        return steps(s, [this, first] {
            screen(kMainMapScreen);
            if (first) first();
        });
    }
    // The options window on a tab, the control clicked (or these steps taken), the window closed.
    std::function<void()> option(int32_t tab, std::vector<std::function<bool()>> s,
                                 std::function<void()> first = nullptr) {
        std::vector<std::function<bool()>> all = {rowOf(kOptTabs, tab, false)};
        all.insert(all.end(), s.begin(), s.end());
        all.push_back(clickOn(kOptClose));
        return inWindow(all, first);
    }
    std::function<void()> option(int32_t tab, uint32_t id, std::function<void()> first = nullptr) {
        return option(tab, std::vector<std::function<bool()>>{clickOn(id)}, first);
    }
    static std::function<bool()> closedAnd(std::function<bool()> effect) {
        return [effect] { return clean() && !optionsWindow() && g_modalDepth == 0 && effect(); };
    }
};

TEST_F(ScreensCensus, TheFileAndOptionsWindowsAnswerClicks) {
    OptionsRecord& o = *g_options;
    int32_t before = 0;
    const auto keep = [&](std::function<int32_t()> value) { return [&before, value] { before = value(); }; };
    const auto changed = [&](std::function<int32_t()> value) {
        return closedAnd([&before, value] { return value() != before; });
    };
    auto palettized = [] { return int32_t(g_isPalettized); };
    auto mode = [] { return int32_t(currentDisplayMode()); };
    auto fullScreen = [] { return currentDisplayMode() != 0; };
    auto use800x600 = [&] { return int32_t(o.use800x600); };
    auto pan = [&] { return int32_t(o.panIn800x600); };
    std::vector<Case> cases = {
        // The file window: a game saved under a typed name with OK, loaded again by a double click on
        // the chooser's row, the window closed, the tutorial's opening run again.
        {"file window: save", kFileButton,
         inWindow({clickOn(kFileOptionsSave), typedInto(kChooserName, "CENSUS"), clickOn(kChooserConfirm)}),
         [] { return clean() && savedGameNamed("census"); }},
        {"file window: load", kFileButton, inWindow({clickOn(kFileOptionsLoad), fileRow("census")}),
         [] { return clean() && g_loads == 1 && g_screenMode == kMainMapScreen; }},
        {"file window: close", kFileButton, inWindow({clickOn(kFileOptionsClose)}),
         [] { return clean() && g_modalDepth == 0 && g_screenMode == kMainMapScreen; }},
        {"file window: tutorial", kFileButton,
         inWindow({clickOn(kFileOptionsTutorial)}, [] { g_gameState.tutorial = 0; }),
         [] { return clean() && g_gameState.tutorial == 1; }},
        // The options window's first page.
        {"options: 16-bit colour", kOptionsButton, option(0, kOptColour16, keep(palettized)),
         closedAnd([] { return !g_isPalettized || saidText(390); })},
        {"options: 256 colours", kOptionsButton, option(0, kOptColour8, keep(palettized)),
         closedAnd([] { return g_isPalettized || saidText(391); })},
        {"options: display format 5-5-5", kOptionsButton, option(0, kOptPixelFormatFirst + 1),
         closedAnd([] { return g_engineSettings->pixelFormatOverride == 1; })},
        {"options: display format 5-6-5", kOptionsButton, option(0, kOptPixelFormatFirst + 2),
         closedAnd([] { return g_engineSettings->pixelFormatOverride == 2; })},
        {"options: display format", kOptionsButton, option(0, kOptPixelFormatFirst),
         closedAnd([] { return g_engineSettings->pixelFormatOverride == 0; })},
        {"options: smooth scrolling", kOptionsButton,
         option(0, kOptOption60, keep([&] { return int32_t(o.devSwitch42002); })),
         changed([&] { return int32_t(o.devSwitch42002); })},
        {"options: game cursor", kOptionsButton,
         option(0, kOptGameCursor, keep([] { return int32_t(g_uiSettings->softwareCursor); })),
         changed([] { return int32_t(g_uiSettings->softwareCursor); })},
        // 800 x 600 is offered in full screen only, its panning only at 800 x 600: each is clicked there, the
        // game put there first by the window's own boxes where it is not.
        {"options: 800 x 600", kOptionsButton,
         option(0, {unless(fullScreen, clickOn(kOptFullScreen)), clickOn(kOptHighResolution)},
                keep(use800x600)),
         closedAnd([&] { return use800x600() != before && mode() == (use800x600() ? 2 : 1); })},
        {"options: panning", kOptionsButton,
         option(0,
                {unless(fullScreen, clickOn(kOptFullScreen)), unless(use800x600, clickOn(kOptHighResolution)),
                 clickOn(kOptHighResolutionPan)},
                keep(pan)),
         closedAnd([&] { return pan() != before && mode() == 2 && panning() == (pan() != 0); })},
        // Last of the display's, as it leaves the game in a window for the cases after it.
        {"options: full screen", kOptionsButton, option(0, kOptFullScreen, keep(mode)),
         closedAnd([&] { return mode() != before || saidText(392); })},
        // The second page: a preset by a double click on its row, the coast pair, the three levels.
        {"options: preset", kOptionsButton, option(1, {rowOf(kOptPreset, 2)}),
         closedAnd([&] { return o.detailPreset == 2; })},
        {"options: plain coast", kOptionsButton, option(1, kOptCoastOff),
         closedAnd([&] { return o.enoughMemory == 0; })},
        {"options: detailed coast", kOptionsButton, option(1, kOptCoastOn),
         closedAnd([&] { return o.enoughMemory == 1; })},
        {"options: low", kOptionsButton, option(1, kOptOption88First + 2),
         closedAnd([&] { return o.option88 == 0; })},
        {"options: medium", kOptionsButton, option(1, kOptOption88First + 1),
         closedAnd([&] { return o.option88 == 1; })},
        {"options: high", kOptionsButton, option(1, kOptOption88First),
         closedAnd([&] { return o.option88 == 2; })},
        // The third page.
        {"options: show all track", kOptionsButton,
         option(2, kOptOption80, keep([&] { return int32_t(o.option80); })),
         changed([&] { return int32_t(o.option80); })},
        {"options: messages close", kOptionsButton,
         option(2, kOptOption451, keep([&] { return int32_t(o.option451); })),
         changed([&] { return int32_t(o.option451); })},
        {"options: hard", kOptionsButton, option(2, kOptOption548First + 2),
         closedAnd([&] { return o.option548 == 2; })},
        {"options: easy", kOptionsButton, option(2, kOptOption548First),
         closedAnd([&] { return o.option548 == 0; })},
        {"options: normal", kOptionsButton, option(2, kOptOption548First + 1),
         closedAnd([&] { return o.option548 == 1; })},
        {"options: demolish", kOptionsButton,
         option(2, kOptOption576, keep([&] { return int32_t(o.demolishOnFailure); })),
         changed([&] { return int32_t(o.demolishOnFailure); })},
        {"options: drop-down", kOptionsButton,
         option(2, {clickOn(kOptOption572), popupRow(kOptOption572, 3)}),
         closedAnd([&] { return o.option572 == 3; })},
        {"options: fourth page", kOptionsButton, nullptr, nullptr,
         "34973 to 34975 stand on page 34906, which the tab list (three rows) never shows"},
        {"options: apply", kOptSpare, nullptr, nullptr, "the window disables its second button on opening"},
        // Last, as it starts the world afresh: the file window's restart.
        {"file window: restart", kFileButton, inWindow({clickOn(kFileOptionsRestart)}),
         [] { return clean() && g_restarts == 1 && g_screenMode == kMainMapScreen; }},
    };
    // The speed and detail sliders, each a step along by its arrow.
    const auto nudge = [](uint32_t id) {
        return [id] {
            const auto* bar = dynamic_cast<const ScrollBarControl*>(reachable(id));
            if (!bar || !bar->arrows[0] || !bar->arrows[1]) return false;
            clickCentre(bar->arrows[bar->position + 1 < bar->range ? 1 : 0]);
            return true;
        };
    };
    std::vector<Case> sliders = {
        {"options: speed slider", kOptionsButton,
         option(0, {nudge(kOptSpeed)}, keep([] { return int32_t(g_gameState.speed); })),
         changed([] { return int32_t(g_gameState.speed); })}};
    constexpr std::pair<uint32_t, int> kDetail[] = {{34915, 0}, {34917, 1}, {34919, 5},
                                                    {34921, 6}, {34923, 4}, {34925, 3},
                                                    {34927, 7}, {34929, 2}, {34931, 8}};
    for (const auto& [id, index] : kDetail) {
        const int i = index;
        sliders.push_back({"options: detail slider", kOptionsButton,
                           option(1, {nudge(id)}, keep([&o, i] { return int32_t(o.detailLevels[i]); })),
                           changed([&o, i] { return int32_t(o.detailLevels[i]); })});
    }
    cases.insert(cases.end() - 1, sliders.begin(), sliders.end());
    const int pressed = run(cases);
    std::printf("control census (screens: file and options windows): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed,
              int(std::count_if(cases.begin(), cases.end(), [](const Case& c) { return !c.exempt; })));
}

// The set-up screen and what it opens: the chooser's year and second buttons, the high scores, the
// credits, the opening video and the campaign screen.
class SetupScreensCensus : public ControlCensusBase {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        startAtSetUpScreen();
        g_options->hintsOn = 0; // the player has seen them
        reset();
        g_engineHooks.idle = drive;
    }
    void TearDown() override {
        reset();
        ControlCensusBase::TearDown();
    }
    static bool isDownNow(uint32_t id) {
        const Control* c = findControlInAnyWindow(id);
        return c && (c->state & kStateHighlighted);
    }
    // The toggle button pressed down, released first when it was left down.
    static void downOnly(uint32_t button) {
        if (isDownNow(button)) {
            EXPECT_TRUE(press(button)) << "no pointer reaches " << button;
        }
        EXPECT_TRUE(press(button)) << "no pointer reaches " << button;
    }
    // The start panel as a player finds it, then the panels these toggle buttons lead to.
    static std::function<void()> from(std::vector<uint32_t> buttons, std::function<void()> then = nullptr) {
        return [buttons, then] {
            if (g_screenMode != kGameSetupScreen) showStartScreen();
            pass();
            for (uint32_t id : {kSetupSinglePlayer, kSetupNetwork, kSetupEditor, kSetupCampaign})
                if (isDownNow(id)) press(id);
            if (setupState() != 1) showStartScreen();
            pass();
            for (uint32_t id : buttons)
                downOnly(id);
            if (then) then();
        };
    }
};

TEST_F(SetupScreensCensus, TheSetUpScreensWindowsAnswerClicks) {
    int32_t before = 0, up = 0, down = 0;
    float skipFrom = 0, skipTo = 0;
    const auto newGame = from({kSetupSinglePlayer, kSetupNewGame});
    const std::vector<Case> cases = {
        // The map chooser's start year, a step up and down, then left.
        {"set-up chooser: year up and down", kSetupChooseMap,
         [&, newGame] {
             newGame();
             steps({[&] {
                        before = g_fileChooser.setupStartYear;
                        return clickOn(kChooserYearUp)();
                    },
                    [&] {
                        up = g_fileChooser.setupStartYear;
                        return clickOn(kChooserYearDown)();
                    },
                    [&] {
                        down = g_fileChooser.setupStartYear;
                        return clickOn(kChooserCancel)();
                    }})();
         },
         [&] {
             return clean() && (up == before + 5 || saidText(2347)) && (down == up - 5 || saidText(2348));
         }},
        // OK takes the map with the year stepped; CANCEL leaves the year as it was.
        {"set-up chooser: OK", kSetupChooseMap,
         [&, newGame] {
             newGame();
             steps({[&] {
                        before = g_fileChooser.setupStartYear;
                        return clickOn(kChooserYearDown)();
                    },
                    clickOn(kChooserConfirm)})();
         },
         [&] { return clean() && g_gameSetup.startYear == before - 5 && setupState() == 3; }},
        {"set-up chooser: cancel", kSetupChooseMap,
         [&, newGame] {
             newGame();
             before = g_gameSetup.startYear;
             steps({clickOn(kChooserYearDown), clickOn(kChooserCancel)})();
         },
         [&] { return clean() && g_gameSetup.startYear == before && setupState() == 3; }},
        // The high-score table closes at a click on it.
        {"high scores", kSetupHighScores,
         [f = from({})] {
             f();
             steps({clickOn(kHighScoreTable)})();
         },
         [] { return clean() && g_modalDepth == 0; }},
        // A click on the credits skips 600 pixels of them; Escape ends them.
        {"credits: skip", kSetupCredits,
         [&, f = from({})] {
             f();
             steps({[&] {
                        skipFrom = creditsPosition();
                        return clickOn(kCreditsPage)();
                    },
                    [&] {
                        skipTo = creditsPosition();
                        pressKey(plat::VK_ESCAPE);
                        return true;
                    }})();
         },
         [&] {
             // The video the credits started plays on over the screen to its end.
             for (int i = 0; i < 100 && isVideoPlaying(); ++i) {
                 plat::advanceFakeTime(100);
                 pass(1);
             }
             return clean() && skipTo - skipFrom >= 600 && g_modalDepth == 0 && !isVideoPlaying();
         }},
    };
    const int pressed = run(cases);
    std::printf("control census (screens: set-up windows): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed, int(cases.size()));
}

// The campaign screen, entered from the set-up screen's first campaign's first entry: a row shown, a
// choice ticked, the view scrolled both ways, a glass pane broken, the way back, and a scenario started
// by a double click on its row and by the panel's start line.
TEST_F(SetupScreensCensus, TheCampaignScreenAnswersClicks) {
    int32_t before = 0;
    const auto enter =
        from({kSetupCampaign, kSetupCampaignOne}, [] { ASSERT_TRUE(press(kSetupCampaignEntry)); });
    const auto scrolled = [](int32_t to) {
        for (int i = 0; i < 20 && campaignScroll() < to; ++i)
            EXPECT_TRUE(press(kCampaignScrollRight));
    };
    // The zone clicked again while the first click still counts.
    const auto again = [](uint32_t zone) {
        return [zone] {
            if (const Control* c = findControlInAnyWindow(zone)) clickCentre(c);
        };
    };
    const std::vector<Case> cases = {
        {"campaign screen: row", kCampaignRowZone + 1, enter, [] { return campaignShownRow(0) == 1; }},
        {"campaign screen: choice", kCampaignChoiceBox + 3 * 2, nullptr,
         [] { return campaignPanelChoice(0) == 2; }},
        {"campaign screen: choice", kCampaignChoiceBox + 3, nullptr,
         [] { return campaignPanelChoice(0) == 1; }},
        {"campaign screen: scroll right", kCampaignScrollRight, [&] { before = campaignScroll(); },
         [&] { return campaignScroll() > before; }},
        {"campaign screen: scroll left", kCampaignScrollLeft, [&] { before = campaignScroll(); },
         [&] { return campaignScroll() < before; }},
        // The panes stand beside the third panel.
        {"campaign screen: pane", kCampaignPaneZone + 4,
         [&] {
             from({kSetupCampaign, kSetupCampaignOther}, [] { ASSERT_TRUE(press(kSetupCampaignEntry)); })();
             scrolled(1100);
         },
         [] { return g_gameOptions.brokenPanes[4] == 1; }},
        {"campaign screen: back", kCampaignBackZone + 1, nullptr,
         [] { return g_screenMode == kGameSetupScreen && setupState() == 1; }},
        {"campaign screen: double click", kCampaignRowZone + 2, enter,
         [] { return g_screenMode == kMainMapScreen; }, nullptr, again(kCampaignRowZone + 2)},
        {"campaign screen: start", kCampaignStartZone, enter, [] { return g_screenMode == kMainMapScreen; }},
    };
    const int pressed = run(cases);
    std::printf("control census (screens: campaign screen): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed, int(cases.size()));
}

// The opening video, played out and then skipped by a click on it: the click ends its loop at once.
TEST_F(SetupScreensCensus, AClickEndsTheOpeningVideo) {
    g_options->playOpeningVideo = 1;
    uint32_t start = getTickMs();
    playOpeningVideo();
    const uint32_t whole = getTickMs() - start;
    EXPECT_EQ(g_video.playing, 0u);
    g_options->playOpeningVideo = 1;
    bool playing = false;
    uint32_t clickAt = 0;
    steps({[&] {
        playing = g_video.playing != 0 && !videoFinished();
        clickAt = getTickMs();
        return clickOn(kVideoWindowSection)();
    }})();
    start = getTickMs();
    playOpeningVideo();
    const uint32_t skipped = getTickMs() - start;
    EXPECT_TRUE(clean());
    EXPECT_TRUE(playing);
    EXPECT_EQ(g_video.playing, 0u);
    // Clicked with a good part of it still to play, it ended at once.
    EXPECT_GT(whole, clickAt - start + 300);
    EXPECT_LT(skipped + 200, whole);
    std::printf("control census (screens: opening video): 1 control pressed (%u of %u ms played)\n", skipped,
                whole);
}

// A scenario won by the lone player's phrase, typed into the chat window the Tab key opens: the result
// dialog closes at its OK, the player keeps playing, and the high-score table the result entered
// closes at a click on it.
TEST_F(ScreensCensus, AWonScenarioEndsByClicksOnItsDialogAndTheTable) {
    screen(kMainMapScreen);
    steps({clickOn(kWinLoseDone), clickOn(kHighScoreTable)})();
    std::string phrase = getText(2722);
    std::transform(phrase.begin(), phrase.end(), phrase.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    pressKey(plat::VK_TAB);
    typeLine(phrase);
    const auto ended = [] { return g_gameState.scenarioEnded && !scenarioEndDue(); };
    for (int i = 0; i < 20 && !(ended() && g_steps.empty()); ++i)
        pass(1);
    pass();
    EXPECT_TRUE(ended()) << "the phrase decided nothing";
    EXPECT_EQ(scenarioResult(), 3);
    EXPECT_TRUE(clean()) << "step " << g_missed << " found nothing to click";
    EXPECT_TRUE(saidText(2207)) << "no question whether to keep playing";
    EXPECT_EQ(g_modalDepth, 0);
    EXPECT_EQ(g_screenMode, kMainMapScreen);
    std::printf(
        "control census (screens: scenario end): %d controls pressed; exempt: the chat window, which the "
        "Tab key opens with its line in edit\n",
        g_stepsTaken);
}

// The fake connection of a session: this machine's seat alone in its roster.
void seatAlone() {
    g_netSessionOpen = 1;
    g_netPlayerRows.assign(1, NetPlayerRow{});
    g_netPlayerRows[0].playerId = 1;
    std::strcpy(g_netPlayerRows[0].name, "RAILER");
    g_netPlayerCount = 1;
    g_ownNetPlayerId = 1;
    if (g_setupHooks.marksChanged) g_setupHooks.marksChanged();
}

class SessionChoiceCensus : public ScreensCensus {
  protected:
    void TearDown() override {
        g_setupSessionCalls = SetupSessionCalls{};
        g_netSessionOpen = 0;
        g_netPlayerRows.clear();
        g_netPlayerCount = 0;
        g_ownNetPlayerId = 0;
        ScreensCensus::TearDown();
    }
};

// The set-up screen's session choices: a game saved from the file window under a typed name, the
// start screen taken from the same window, a session hosted, and each choice pressed: a kind of file
// other than the one chosen opens the chooser on that kind, whose row and OK choose it.
TEST_F(SessionChoiceCensus, TheSessionChoicesOpenTheChooserOnTheirKind) {
    screen(kMainMapScreen);
    steps({clickOn(kFileOptionsSave), typedInto(kChooserName, "CENSUS"), clickOn(kChooserConfirm)})();
    ASSERT_TRUE(press(kFileButton));
    ASSERT_TRUE(clean() && savedGameNamed("census"));
    steps({clickOn(kFileOptionsStartScreen)})();
    ASSERT_TRUE(press(kFileButton));
    ASSERT_EQ(g_screenMode, kGameSetupScreen);
    g_setupSessionCalls.openNetSession = [](int32_t, const char*) {
        g_netSessionOpen = 1;
        return true;
    };
    g_setupSessionCalls.hostNetSession = [](const char*) {
        seatAlone();
        return true;
    };
    for (uint32_t id : {kSetupNetwork, kSetupTcpIp, kSetupHostSession})
        ASSERT_TRUE(press(id)) << id;
    ASSERT_EQ(setupState(), 7);
    std::vector<int32_t> states; // the set-up state each chooser opened in
    const auto choose = [&](bool take) {
        return steps({[&] {
                          states.push_back(setupState());
                          return rowOf(kChooserList, 0, false)();
                      },
                      clickOn(take ? kChooserConfirm : kChooserCancel)},
                     [&] { states.clear(); });
    };
    const auto opened = [&](int32_t state, bool saved) {
        return [&, state, saved] {
            // The choice is taken on the screen's next idle event.
            for (int i = 0; i < 10 && !g_steps.empty(); ++i)
                pass(1);
            return clean() && states == std::vector<int32_t>{state} &&
                   (g_gameSetup.savedGame != 0) == saved && setupState() == 7;
        };
    };
    const std::vector<Case> cases = {
        {"session", kSetupFirstChoice + 1, choose(true), opened(9, true)},
        {"session", kSetupFirstChoice, choose(true), opened(8, false)},
        {"session", kSetupFirstChoice + 3, choose(true), opened(9, true)},
        {"session", kSetupFirstChoice + 2, choose(false), opened(8, true)},
    };
    const int pressed = run(cases);
    std::printf("control census (screens: session choices): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed, int(cases.size()));
}

} // namespace
