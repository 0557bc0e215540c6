// The kit's scenario with events, started as a player starts a map: its events fire at the start and
// in the month's pass, act on the world, and land in the newspaper, which shows each unread item.
#include "app/game_files.h"
#include "datakit/kit_event_map.h"
#include "economy/economy_calls.h"
#include "economy/news.h"
#include "engine/hooks.h"
#include "game/game_fixture.h"
#include "screens/newspaper.h"
#include "sim/calendar.h"
#include "world/message_windows.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_shown; // the headline of each item the paper showed, in order

// The first building of each kind the start put up waits in a box before the paper: the player
// answers each with Enter.
void readEachPage() {
    if (newspaperWindow() && (g_shown.empty() || g_shown.back() != getNewsItem(shownNewsItem())->headline))
        g_shown.push_back(getNewsItem(shownNewsItem())->headline);
    answerMessageBoxes();
}

std::vector<std::string> headlinesBySerial() {
    std::vector<const NewsItem*> items;
    for (uint32_t id = g_newsItemTable->firstId(); id; id = g_newsItemTable->nextId(id))
        items.push_back(getNewsItem(id));
    std::sort(items.begin(), items.end(),
              [](const NewsItem* a, const NewsItem* b) { return a->serial < b->serial; });
    std::vector<std::string> out;
    for (const NewsItem* n : items)
        out.push_back(n->headline);
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

class KitEventMapTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        resetNewsState();
        resetNewspaperState();
        g_shown.clear();
        startAtSetUpScreen();
    }
    void TearDown() override {
        resetNewsState();
        resetNewspaperState();
        GameMainTest::TearDown();
    }
};

TEST_F(KitEventMapTest, EventsFireActAndLandInTheNewspaper) {
    ASSERT_TRUE(startScenarioFromMap(kit::kKitEventMap));
    // The start: the greeting (kind 6) and the start event (kind 2), which acts.
    std::vector<std::string> news = headlinesBySerial();
    EXPECT_TRUE(has(news, "Welcome to the valley"));
    EXPECT_TRUE(has(news, "Track upkeep rises"));
    EXPECT_EQ(g_gameState.effects.p[kit::kKitEventStartEffect], 5);
    EXPECT_EQ(g_gameState.effects.p[kit::kKitEventMonthEffect], 0);

    // The month's pass: kind 4 first, then kind 3; the start event has fired and stays quiet.
    advanceGameClock(29 * 1440);
    news = headlinesBySerial();
    EXPECT_TRUE(has(news, "Bridges cost more"));
    EXPECT_TRUE(has(news, "Engines cost more"));
    EXPECT_EQ(std::count(news.begin(), news.end(), "Track upkeep rises"), 1);
    EXPECT_EQ(g_gameState.effects.p[kit::kKitEventStartEffect], 5);
    EXPECT_EQ(g_gameState.effects.p[kit::kKitEventMonthFirstEffect], 7);
    EXPECT_EQ(g_gameState.effects.p[kit::kKitEventMonthEffect], 10);
    const auto at = [&](const char* s) { return std::find(news.begin(), news.end(), s) - news.begin(); };
    EXPECT_LT(at("Bridges cost more"), at("Engines cost more"));

    // The frame's pending events open the paper at each unread item in turn; timed, each page closes
    // itself.
    g_options->option451 = 1;
    g_engineHooks.idle = readEachPage;
    processPendingEvents();
    EXPECT_EQ(g_shown, news);
    EXPECT_EQ(+g_gameState.unreadNews, 0);
    EXPECT_EQ(findOldestNewsItem(1), 0u);
}

} // namespace
