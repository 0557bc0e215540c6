/*
 * Exercises the news list and the newspaper that pages through it: the cap on items, text limits,
 * dating, read marks and the paper's buttons. Items are added with addNewsItem and found again by
 * age, and reading one through openNewspaper or the paper itself clears its unread state. The
 * list, the unread flag and the shown item are global, so the fixture resets them around each
 * test.
 */
#include "economy/economy_calls.h"
#include "economy/news.h"
#include "economy_fixture.h"
#include "engine/ui_event.h"
#include "screens/newspaper.h"
#include "world/message_windows.h"
#include "world/world_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NewsTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        resetNewsState();
        // Without the screens: opening the paper only marks the item read.
        g_messageWindowHooks.openNewspaper = nullptr;
        resetNewspaperState();
    }
    void TearDown() override {
        resetNewsState();
        resetNewspaperState();
        EconomyTest::TearDown();
    }
};

// Items 0 to 51 are 52 in all, one over the cap, so adding the last pushes out the oldest and
// leaves Item 1 to Item 51.
TEST_F(NewsTest, TheListKeepsFiftyOneNewestFirstOut) {
    uint32_t first = 0;
    for (int i = 0; i < 52; ++i) {
        const uint32_t id = addNewsItem(("Item " + std::to_string(i)).c_str(), "", -1);
        if (i == 0) first = id;
    }
    EXPECT_EQ(recordCount(g_newsItemTable), kMaxNewsItems);
    // Checks the id itself: a caller still holding it must find it dead, not pointing at a newer
    // item.
    EXPECT_FALSE(isLiveRecord(g_newsItemTable, first));
    EXPECT_STREQ(getNewsItem(findOldestNewsItem(0))->headline, "Item 1");
    EXPECT_STREQ(getNewsItem(findNewestNewsItem())->headline, "Item 51");
}

TEST_F(NewsTest, ItemsAreCutAndDated) {
    setDate(1871, 4, 9, 13, 5);
    const std::string headline(200, 'h'), body(300, 'b');
    const NewsItem* n = getNewsItem(addNewsItem(headline.c_str(), body.c_str(), 3));
    EXPECT_EQ(std::string(n->headline), std::string(120, 'h'));
    EXPECT_EQ(std::string(n->body), std::string(240, 'b'));
    EXPECT_EQ(int16_t(n->kind), 3);
    EXPECT_LE(uint16_t(n->id), 10000);
    GameDate d{};
    // The item keeps its date as four packed bytes, which are copied into a GameDate to read the
    // fields.
    std::memcpy(&d, &n->date, 4);
    EXPECT_EQ(d.year, 1871);
    EXPECT_EQ(d.month, 4);
    EXPECT_EQ(d.day, 9);
    // The time is minutes since midnight: 13:05 is 785.
    EXPECT_EQ(uint16_t(n->time), 13 * 60 + 5);
}

// Paging walks serials; reading marks items and the unread flag follows what is left.
TEST_F(NewsTest, PagingAndReadMarks) {
    const uint32_t a = addNewsItem("A", "", -1), b = addNewsItem("B", "", -1), c = addNewsItem("C", "", -1);
    EXPECT_EQ(olderNewsItem(c), b);
    EXPECT_EQ(newerNewsItem(a), b);
    EXPECT_EQ(olderNewsItem(a), 0u);
    EXPECT_EQ(newerNewsItem(c), 0u);
    EXPECT_EQ(findOldestNewsItem(1), a);
    EXPECT_EQ(+g_gameState.unreadNews, 1);
    openNewspaper(a);
    EXPECT_EQ(getNewsItem(a)->read, 1);
    EXPECT_EQ(findOldestNewsItem(1), b);
    // The flag says whether anything is unread, not how much: it stays 1 with B and C left and
    // drops only after the last.
    EXPECT_EQ(+g_gameState.unreadNews, 1);
    openNewspaper(b);
    openNewspaper(c);
    EXPECT_EQ(findOldestNewsItem(1), 0u);
    EXPECT_EQ(+g_gameState.unreadNews, 0);
}

// The paper's buttons page by serial and say so at either end; the close button ends the paper.
TEST_F(NewsTest, ThePapersButtonsPageAndClose) {
    useTexts("384 \"No older\"\n385 \"No newer\"\n");
    std::vector<std::string> log;
    g_serviceCallLog = &log;
    const uint32_t a = addNewsItem("A", "", -1), b = addNewsItem("B", "", -1);
    showNewsItem(a);
    // Sends a button release to the paper and returns the event's type afterwards, because the
    // handler answers by rewriting the event: closing turns it into EV_END_MODAL.
    auto press = [](uint16_t control) {
        UiEvent ev{};
        ev.type = EV_CONTROL_RELEASED;
        ev.p1 = control;
        handleNewspaperEvent(&ev);
        return ev.type;
    };
    press(kPaperOlder);
    // At either end the paper stays on its item and puts up a message box instead.
    EXPECT_EQ(shownNewsItem(), a);
    press(kPaperNewer);
    EXPECT_EQ(shownNewsItem(), b);
    EXPECT_EQ(getNewsItem(b)->read, 1);
    press(kPaperNewer);
    EXPECT_EQ(shownNewsItem(), b);
    EXPECT_EQ(press(kPaperClose), EV_END_MODAL);
    // The log is a local vector, so the global pointer must be dropped before the test returns.
    g_serviceCallLog = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"addNewsItem A", "addNewsItem B", "showMessageBox No older",
                                             "showMessageBox No newer"}));
}

// News is each machine's own: items and the unread flag leave the world hash alone.
TEST_F(NewsTest, NewsStaysOutOfTheWorldHash) {
    const uint64_t before = computeWorldHash();
    addNewsItem("Local", "only", -1);
    // Were news hashed, machines in one game with different items would seem to have different
    // worlds.
    EXPECT_EQ(computeWorldHash(), before);
}

} // namespace
