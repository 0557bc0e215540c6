// The tutorial as a player meets it: the kit's tutorial map chosen for a new single-player game on the
// set-up screen, the opening once per installation until the developer menu resets the tutorial, and
// the hints the clock and the player's doing bring up.
#include "economy/economy_records.h"
#include "game/screens/developer_menu.h"
#include "game/screens/main_screen_fixture.h"
#include "game/screens/setup_chooser.h"

#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_view.h"
#include "mapview/tool_overlay.h"
#include "platform/window.h"
#include "screens/main_screen.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "screens/side_list.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "world/event_records.h"
#include "world/map_grid.h"
#include "world/messages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The kit's tutorial map, as the set-up screen's chooser lists it.
constexpr const char* kTutorialMap = "KITCOURSE";

// A step run inside the file chooser's loop once it is up; true once it has done its part.
std::function<bool()> g_inChooser;

// The idle hook: the chooser's step while one waits, else every box answered with Enter.
void idleStep() {
    if (g_inChooser && g_modalDepth > 0) {
        plat::advanceFakeTime(10);
        keepUiAlive();
        if (g_inChooser()) g_inChooser = nullptr;
        return;
    }
    answerMessageBoxes();
}

std::pair<int32_t, int32_t> centreOf(uint32_t id) {
    const Control* c = screenWindow(kGameSetupScreen)->findControl(id);
    return {c->rec.x + c->rec.width / 2, c->rec.y + c->rec.height / 2};
}

} // namespace

class Tutorial : public MainScreenTest {
  protected:
    void TearDown() override {
        g_inChooser = nullptr;
        MainScreenTest::TearDown();
    }
    // The set-up screen's hints, which come up by its clock, answered; single player, a new game, the
    // tutorial's map chosen, start: the main map screen.
    static void startTutorialGame() {
        g_engineHooks.idle = idleStep;
        plat::advanceFakeTime(4000);
        pass();
        click(770, 710);
        click(620, 488);
        g_inChooser = [] { return clickSetupChooserRow(kTutorialMap); };
        const auto [x, y] = centreOf(kSetupChooseMap);
        click(x, y);
        ASSERT_EQ(std::string(g_gameSetup.name), kTutorialMap);
        g_boxTexts.clear();
        click(930, 630);
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
        ASSERT_EQ(g_mapWidth, 300);
        ASSERT_EQ(getPlayerCount(), 2);
        ASSERT_EQ(g_gameState.date.year, 1870);
    }
    // The map's opening: the message of its event of trigger kind 6.
    static std::string openingText() {
        for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id))
            if (getEvent(id)->trigger == 6) return eventTexts(id).messages[0];
        return {};
    }
    static int64_t boxesShown(const std::string& text) {
        return std::count_if(g_boxTexts.begin(), g_boxTexts.end(),
                             [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    static bool boxShown(int32_t text) { return boxesShown(std::string(getText(uint32_t(text)))) > 0; }
    // Idles until every waiting game message has been shown.
    static void shownAll() {
        pass();
        for (int i = 0; i < 20 && firstDeferredMessage(); ++i)
            pass();
        ASSERT_EQ(firstDeferredMessage(), nullptr);
    }
};

// The opening runs in the first tutorial game of an installation, with hint 1 after it; after the program
// is shut down and started again in the same folder, a new tutorial game goes without them, until the
// developer menu's "Reset the tutorial": the next tutorial game opens as the first did.
TEST_F(Tutorial, TheOpeningRunsOncePerInstallationUntilTheTutorialIsReset) {
    struct Game {
        const char* what;
        bool reset; // "Reset the tutorial" chosen from the developer menu in the game before
        bool opens;
    };
    const Game games[] = {{"the installation's first tutorial game", false, true},
                          {"a new tutorial game after the program started again", false, false},
                          {"a new tutorial game after the reset", true, true}};
    for (const Game& game : games) {
        SCOPED_TRACE(game.what);
        if (&game != games) {
            if (game.reset) ASSERT_TRUE(chooseDeveloperItem(44100)) << "Reset the tutorial";
            shutdownGame();
        }
        startAtSetUpScreen();
        EXPECT_EQ(g_options->tutorialStarted, game.opens ? 0 : 1)
            << "the tutorial-started flag the options file keeps";
        startTutorialGame();
        shownAll();
        const std::string opening = openingText();
        ASSERT_FALSE(opening.empty()) << "the map's opening, an event of trigger kind 6";
        EXPECT_EQ(g_options->tutorialStarted, 1);
        EXPECT_EQ(g_gameState.tutorial, game.opens ? 1 : 0) << "the game's tutorial flag";
        // Every new game from a map runs its events of trigger kind 6 once; the tutorial's start again.
        EXPECT_EQ(boxesShown(opening), game.opens ? 2 : 1) << "the opening's events of trigger kind 6";
        EXPECT_EQ(boxShown(2421), game.opens) << "hint 1";
    }
}

// Each step of the tutorial game, in order, and the hint it brings up: the clock's (the first idle,
// 30 s, 10 s with the select tool, 600 s for the late-tutorial flag) and the player's (a company founded
// from the company tab's row, track dragged out with the track tool, cash run down).
TEST_F(Tutorial, HintsComeUpByTheClockAndThePlayersDoing) {
    startAtSetUpScreen();
    startTutorialGame();
    ASSERT_EQ(g_gameState.tutorial, 1);
    struct Step {
        const char* what;
        std::function<void()> doing;
        std::vector<int32_t> hints;
    };
    const Step steps[] = {
        {"the opening and the idles after it", [] {}, {1}},
        {"30 s later", [] { plat::advanceFakeTime(30000); }, {2}},
        {"a company founded from the company tab",
         [] {
             const Control* tab = findControlInAnyWindow(kCompanyTabButton);
             ASSERT_NE(tab, nullptr);
             click(tab->screenX() + tab->rec.width / 2, tab->screenY() + tab->rec.height / 2);
             const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kCompanyList));
             ASSERT_NE(list, nullptr);
             const int32_t row = list->findRow(kFoundCompanyRow);
             ASSERT_GE(row, 0) << "the found-company row";
             for (int i = 0; i < 2; ++i)
                 click(list->screenX() + 100, list->screenY() + 20 + row * 54);
             pass();
             ASSERT_NE(getCurrentCompany(), nullptr) << "founded";
         },
         {3, 4}},
        {"10 s with the select tool", [] { plat::advanceFakeTime(10000); }, {6}},
        {"track laid with the track tool",
         [] {
             const Control* button = findControlInAnyWindow(kTrackButton);
             ASSERT_NE(button, nullptr);
             click(button->screenX() + button->rec.width / 2, button->screenY() + button->rec.height / 2);
             ASSERT_EQ(g_mapTool.currentTool, ToolTrack);
             // A drag along ten cells of the flat map's middle, as the pointer makes it.
             const Control* section = findControlInAnyWindow(kMainMapSection);
             const MapView* view = findMainMapView();
             ASSERT_TRUE(section && view);
             const auto at = [&](int32_t x, int32_t y) {
                 int32_t wx = 0, wy = 0;
                 cellPointToWorldPixel(view, x, y, 32, 32, &wx, &wy);
                 const int32_t shift = 7 - view->zoom;
                 return std::pair{section->screenX() + (wx >> shift) - view->originX,
                                  section->screenY() + (wy >> shift) - view->originY};
             };
             const auto [x0, y0] = at(150, 145);
             const auto [x1, y1] = at(150, 155);
             for (auto [message, buttons, x, y] :
                  {std::tuple{plat::WM_MOUSEMOVE, 0, x0, y0}, std::tuple{plat::WM_LBUTTONDOWN, 1, x0, y0},
                   std::tuple{plat::WM_MOUSEMOVE, 1, x1, y1}, std::tuple{plat::WM_LBUTTONUP, 0, x1, y1}}) {
                 plat::setHeadlessCursorPos(x, y);
                 plat::postMessage({message, uintptr_t(buttons), plat::packPoint(x, y), -1});
                 pass();
             }
             ASSERT_GT(getCurrentCompany()->trackCells, 5) << "laid";
         },
         {5}},
        {"the company's cash run down",
         [] {
             plat::advanceFakeTime(10000);
             getCurrentCompany()->balance[0] = 150000;
         },
         {14}},
    };
    // The boxes since the last step's: the start's first.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.doing();
        pass();
        for (int32_t hint : s.hints) {
            EXPECT_TRUE(boxShown(2420 + hint)) << "hint " << hint;
            EXPECT_EQ(g_options->tutorialProgress[hint], 1) << "hint " << hint;
        }
        const auto hintBoxes = std::count_if(g_boxTexts.begin(), g_boxTexts.end(), [](const std::string& t) {
            return t.find(getText(2410)) != std::string::npos;
        });
        EXPECT_EQ(size_t(hintBoxes), s.hints.size()) << "no other hint";
        g_boxTexts.clear();
    }
    EXPECT_EQ(g_options->lateTutorial, 0);
    plat::advanceFakeTime(600000);
    pass();
    EXPECT_EQ(g_options->lateTutorial, 1) << "600 s after the hint clock started";
}
