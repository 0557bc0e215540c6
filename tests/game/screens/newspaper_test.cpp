// The newspaper window on the program's own start path: the kit's "paper.win", its pictures and
// fonts, the page drawn for a picture item and for one with a side column, the buttons, and the
// paper closing itself on the fake clock.
#include "app/game_files.h"
#include "economy/economy_calls.h"
#include "economy/news.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "game/game_fixture.h"
#include "screens/newspaper.h"
#include "support/screenshot.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PaperVisit {
    std::string shot;        // the screen while the paper was up, hashed
    std::string title, date; // the title and date controls' texts
    uint32_t openedAt = 0;   // fake-clock time of the first pass of its loop
    uint32_t closedAt = 0;
    std::vector<uint32_t> shown; // the item shown at each scripted step
};
PaperVisit* g_visit = nullptr;
std::vector<uint32_t> g_script; // controls released one after another, one per pass once the shot is taken

void advanceAndKeepAlive() {
    plat::advanceFakeTime(10);
    keepUiAlive();
}

void paperPass() {
    if (g_visit && newspaperWindow()) {
        if (!g_visit->openedAt) {
            g_visit->openedAt = plat::tickCount();
        } else if (g_visit->shot.empty()) {
            // The idle hook also runs as an update starts: the shot waits for a few passes of the loop.
            if (plat::tickCount() - g_visit->openedAt < 100) return advanceAndKeepAlive();
            g_visit->shot = screenshotHash(g_backBuffer, true);
            const auto text = [](uint16_t id) {
                const auto* c = dynamic_cast<const TextControl*>(newspaperWindow()->findControl(id));
                return c ? c->text : std::string("<none>");
            };
            g_visit->title = text(kPaperTitle);
            g_visit->date = text(kPaperDate);
            if (const char* folder = std::getenv("KDX_SHOTS"))
                writePcxScreenshot(
                    (std::string(folder) + "/paper-" + std::to_string(shownNewsItem()) + ".pcx").c_str(),
                    g_backBuffer, true, 0, 0, 1024, 768);
        } else if (UiEvent waiting{};
                   !g_script.empty() && (peekInputEvent(waiting), waiting.type == EV_NULL)) {
            UiEvent ev{};
            ev.type = EV_CONTROL_RELEASED;
            ev.p1 = g_script.front();
            g_script.erase(g_script.begin());
            pushInputEvent(ev);
            g_visit->shown.push_back(shownNewsItem());
        }
    }
    advanceAndKeepAlive();
}

class NewspaperTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        resetNewsState();
        resetNewspaperState();
        startAtSetUpScreen();
        ASSERT_TRUE(startScenarioFromMap("KITSMALL"));
        g_engineHooks.idle = paperPass;
    }
    void TearDown() override {
        g_visit = nullptr;
        g_script.clear();
        resetNewsState();
        resetNewspaperState();
        GameMainTest::TearDown();
    }
    // An item pinned to a known id, so the name plate and side column are the same at every run.
    static uint32_t addPinned(const char* headline, const char* body, int32_t kind, uint16_t pin) {
        const uint32_t id = addNewsItem(headline, body, kind);
        getNewsItem(id)->id = pin;
        return id;
    }
    static PaperVisit visit(uint32_t item) {
        PaperVisit v;
        g_visit = &v;
        v.closedAt = 0;
        openNewspaper(item);
        v.closedAt = plat::tickCount();
        g_visit = nullptr;
        return v;
    }
};

// Golden pages: a picture item (the picture right, the body left) and a plain one (the side column on
// the right for an odd id); each with its name plate, title by era, date and strips. A change here is a
// change in what the player sees.
TEST_F(NewspaperTest, PagesAreDrawnAsBeforeAndThePaperClosesItselfWhenTimed) {
    g_options->option451 = 1;
    const uint32_t picture =
        addPinned("Coal Line opens to the coast",
                  "The directors promise a train every hour and fares within reach of all.", 0, 4);
    const uint32_t plain =
        addPinned("Markets steady", "Shares in the railways held their price through the week.", -1, 7);
    const PaperVisit a = visit(picture);
    const PaperVisit b = visit(plain);
    EXPECT_EQ(a.shot, "7f781723b887a781");
    EXPECT_EQ(b.shot, "59161ed6275a0b7f");
    EXPECT_NE(a.shot, b.shot);
    // Timed: the paper closes itself a little after 6000 ms.
    EXPECT_GE(a.closedAt - a.openedAt, 5990u);
    EXPECT_LT(a.closedAt - a.openedAt, 6200u);
    EXPECT_EQ(newspaperWindow(), nullptr);
    EXPECT_EQ(getNewsItem(picture)->read, 1);
    EXPECT_EQ(+g_gameState.unreadNews, 0);
    // Untimed but in a game of two seats: nobody is held up either.
    g_options->option451 = 0;
    g_netPlayerCount = 2;
    const PaperVisit c = visit(plain);
    g_netPlayerCount = 0;
    EXPECT_GE(c.closedAt - c.openedAt, 5990u);
    EXPECT_LT(c.closedAt - c.openedAt, 6200u);
}

// Untimed, the paper stays until its close button; older and newer page by serial on the way.
TEST_F(NewspaperTest, ButtonsPageAndCloseTheUntimedPaper) {
    g_options->option451 = 0;
    const uint32_t first = addPinned("First", "", -1, 2), second = addPinned("Second", "", -1, 3);
    g_script = {kPaperOlder, kPaperNewer, kPaperClose};
    const PaperVisit v = visit(second);
    EXPECT_EQ(v.shown, (std::vector<uint32_t>{second, first, second}));
    EXPECT_TRUE(g_script.empty());
    EXPECT_EQ(newspaperWindow(), nullptr);
    EXPECT_EQ(getNewsItem(first)->read, 1);
}

// The title follows the era of the item's date; the date is the item's, or with the scenario's
// elapsed-time switch the time since the start (years as days of one year).
TEST_F(NewspaperTest, TitleByEraAndDateOrElapsedTime) {
    g_options->option451 = 0;
    const struct {
        uint16_t year;
        const char* title;
    } eras[] = {{1919, "The Railway Gazette"},  {1920, "The Morning Herald"},   {1969, "The Morning Herald"},
                {1970, "The Evening Standard"}, {1989, "The Evening Standard"}, {1990, "News Today"}};
    for (const auto& e : eras) {
        const uint32_t id = addPinned("Dated", "", -1, 2);
        GameDate d{};
        d.year = e.year, d.month = 3, d.day = 5;
        std::memcpy(&getNewsItem(id)->date, &d, 4);
        g_script = {kPaperClose};
        const PaperVisit v = visit(id);
        EXPECT_EQ(v.title, e.title) << e.year;
        EXPECT_EQ(v.date, "March 5, " + std::to_string(e.year));
    }
    g_scenario.elapsedTimeDate = 1;
    g_gameState.date.year = uint16_t(g_gameState.startDate.year + 2);
    g_script = {kPaperClose};
    EXPECT_EQ(visit(addPinned("Later", "", -1, 2)).date, "Jan 3");
}

} // namespace
