/*
 * Checks how messages reach the player: timed texts and arrival reports that go straight to the
 * info panel and its list, and deferred messages that queue until the interface is free.
 * processPendingEvents ties the second kind together. One call announces new engine types if a
 * recheck is due, shows what is queued, and then walks month by month from the last walked date to
 * the world's date, which can bring reports, news and further announcements. The tests set both
 * dates by hand, run the call and read the log of the screens' calls. Many of the settings are
 * globals, so they are put back afterwards.
 */
#include "game/clock_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "economy/economy_records.h"
#include "screens/message_box.h"
#include "sim/new_world.h"
#include "ui/screen_update.h"
#include "world/message_windows.h"

class MessagesTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The time is faked before the tick base is reset, so the hold on a message runs out only
        // when a test advances the clock.
        plat::setFakeTime(50000);
        resetTickBase();
        getTickMs();
    }
    // Reads the entry's bytes as text ending in a zero, so it suits entries made by
    // postTimedMessage and not arrival reports, which share the list.
    static std::string entryText(int32_t i) {
        const auto& data = g_messageList.entries[i].data;
        return std::string(reinterpret_cast<const char*>(data.data()));
    }
};

// The last argument marks a message as important. Such a message holds the panel for 9000 ms:
// after 8999 an ordinary one is dropped, not kept for later, so the count goes from 1 to 2 and not
// to 3 once the hold is over.
TEST_F(MessagesTest, AnImportantMessageIsHeldForNineSeconds) {
    postTimedMessage("important", 0, 0, 0, 1);
    EXPECT_EQ(g_infoPanelMode, 2);
    plat::advanceFakeTime(8999);
    postTimedMessage("ignored", 0, 0, 0, 0);
    EXPECT_EQ(g_messageList.count, 1);
    EXPECT_STREQ(g_currentTextMessage.text, "important");
    plat::advanceFakeTime(1);
    postTimedMessage("after the hold", 0, 0, 0, 0);
    EXPECT_EQ(g_messageList.count, 2);
    EXPECT_STREQ(g_currentTextMessage.text, "after the hold");
    EXPECT_EQ(g_infoPanelMode, 7);
    // Another important one may always replace it.
    postTimedMessage("second", 0, 0, 0, 0);
    postTimedMessage("third", 0, 0, 0, 1);
    EXPECT_EQ(g_messageList.count, 4);
}

// The list holds ten with the newest at index 0. After "0" to "10" are posted, "0" has dropped
// out, "10" is at index 0 and "1" at index 9.
TEST_F(MessagesTest, TheEleventhMessageDropsTheOldestAndLongTextsAreCut) {
    for (int i = 0; i < 11; ++i)
        postTimedMessage(std::to_string(i).c_str(), 0, 0, 0, 0);
    EXPECT_EQ(g_messageList.count, 10);
    EXPECT_EQ(entryText(0), "10");
    EXPECT_EQ(entryText(9), "1");
    openMessageListEntry(9);
    EXPECT_EQ(g_messageList.shown, 9);
    EXPECT_STREQ(g_currentTextMessage.text, "1");
    openMessageListEntry(10); // out of range: nothing changes
    EXPECT_EQ(g_messageList.shown, 9);
    // The text shown is cut to 400 characters, without its ending zero.
    const std::string longText(500, 'x');
    postTimedMessage(longText.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(std::strlen(g_currentTextMessage.text), 400u);
    clearMessageHistory();
    EXPECT_EQ(g_messageList.count, 0);
    EXPECT_EQ(g_messageList.shown, -1);
}

TEST_F(MessagesTest, DeferredMessagesWaitForAFreeInterfaceAndKeepTheirOrder) {
    queueDeferredMessage("first", 0, 1, 2, 3, 4);
    // The type follows the text, then come the four values, so 7 is values[2].
    queueDeferredMessage("naming", 3, 5, 6, 7, ~0u);
    queueDeferredMessage("unknown type", 9, 0, 0, 0, 0);
    ASSERT_NE(firstDeferredMessage(), nullptr);
    EXPECT_STREQ(firstDeferredMessage()->text, "first");
    EXPECT_EQ(firstDeferredMessage()->next->values[2], 7u);
    // Without this hook the queue would not learn from the screens that the refresh is suspended.
    g_messageWindowHooks.interfaceBusy = screensHoldMessages;
    ++g_refreshSuspended;
    processPendingEvents();
    EXPECT_NE(firstDeferredMessage(), nullptr);
    --g_refreshSuspended;
    processPendingEvents();
    // One call empties the queue, the message of an unknown type included; it must not block those
    // behind it.
    EXPECT_EQ(firstDeferredMessage(), nullptr);
    g_messageWindowHooks.interfaceBusy = nullptr;
}

#include "editor/developer_commands.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/stream.h"
#include "railway/railway_records.h"
#include "screens/video_window.h"
#include "sim/world_file_load.h"
#include "ui/window_manager.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

// The screens' stand-ins write each call to a log; the walked date starts at the world's date.
class PendingEventsTest : public MessagesTest {
  protected:
    std::vector<std::string> log;
    OptionsRecord options{}; // the year-end report and coin-sound settings are the player's
    // The walked date and the world's date are set alike, so no month is walked until a test moves
    // one of them.
    void SetUp() override {
        MessagesTest::SetUp();
        g_serviceCallLog = &log;
        g_options = &options;
        g_scenario.startYear = 1830;
        g_scenario.noHistory = 0;
        std::memset(g_gameState.engineAnnounced, 0, sizeof g_gameState.engineAnnounced);
        walkedAt(1850, 3);
    }
    // The log and the options belong to this object, so the globals must let go of them before it
    // is destroyed. The busy flags are cleared here too, so a test that stops at a failed
    // assertion does not hold up the next one's messages.
    void TearDown() override {
        g_serviceCallLog = nullptr;
        g_options = nullptr;
        g_cursorBusy = false;
        g_screenMode = -1;
        g_modalDepth = 0;
        g_refreshSuspended = 0;
        MessagesTest::TearDown();
    }
    // Makes the given month both the world's date and the last one walked. A later setDate opens
    // the gap that processPendingEvents walks through.
    static void walkedAt(uint32_t year, uint32_t month) {
        setDate(year, month, 1, 0, 0);
        g_gameState.walkYear = uint16_t(year);
        g_gameState.walkMonth = uint16_t(month);
    }
    // The count depends on the world's date and the current company, so it has to be taken after
    // both are set.
    static int32_t availableEngineTypes() {
        int32_t n = 0;
        for (int32_t t = 0; t < kEngineTypes; ++t)
            n += isEngineTypeAvailable(t, uint32_t(g_currentCompanyId)) ? 1 : 0;
        return n;
    }
    // Counts only messages still waiting; the last one shown is kept outside this list.
    static int32_t queuedNodes() {
        int32_t n = 0;
        for (const DeferredMessage* m = firstDeferredMessage(); m; m = m->next)
            ++n;
        return n;
    }
    // Compares whole lines, so the expected text has to include the call's arguments.
    int32_t logged(const std::string& line) const {
        return int32_t(std::count(log.begin(), log.end(), line));
    }
};

TEST_F(PendingEventsTest, EachNodeTypeIsShownAndKeptOrFreed) {
    struct Case {
        uint32_t type, value;
        std::string shown; // empty: nothing shown
        bool kept;
    };
    // Type 3 is the one that is freed after its turn. Type 6 asks only when its value is the
    // current company, and type 9 is unknown; both are kept even when nothing is shown. Type 5
    // shows text 409 between line breaks and not the text it was queued with.
    const Case cases[] = {
        {0, 0, "showMessageBox t", true},
        {1, 7, "showBuildingInfo t", true},
        {2, 0, "showTimedMessage t", true},
        {3, 0, "", false},
        {4, 0, "showMessageBox t", true},
        {5, 0, std::string("showCarTypeInfo \n") + getText(409) + "\n", true},
        {6, uint32_t(g_currentCompanyId), std::string("askYesNo ") + getText(2900), true},
        {6, uint32_t(g_currentCompanyId) + 1, "", true},
        {9, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Forgets the message kept by the case before, which would otherwise still be there when a
        // freed type is checked for null.
        resetMessagesState();
        log.clear();
        queueDeferredMessage("t", c.type, c.value, 0, 0, 0);
        processPendingEvents();
        EXPECT_EQ(firstDeferredMessage(), nullptr);
        EXPECT_EQ(log, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
        const DeferredMessage* kept = lastShownDeferredMessage();
        if (c.kept) {
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->type, c.type);
        } else {
            EXPECT_EQ(kept, nullptr);
        }
    }
    // A freed node leaves the one kept before in place; a newly kept one replaces it.
    resetMessagesState();
    queueDeferredMessage("first", 0, 0, 0, 0, 0);
    queueDeferredMessage("named", 3, 0, 0, 0, 0);
    processPendingEvents();
    EXPECT_STREQ(lastShownDeferredMessage()->text, "first");
    queueDeferredMessage("second", 2, 0, 0, 0, 0);
    processPendingEvents();
    EXPECT_STREQ(lastShownDeferredMessage()->text, "second");
}

// The deferred list lives with the process, but a message naming a record of its world (a building, a
// train, a company) goes with that world: the next world would show its own record under that id. Text
// messages and engine announcements stay and are shown in the next world.
TEST_F(PendingEventsTest, AWorldsMessagesNamingItsRecordsGoWithIt) {
    queueDeferredMessage("kept", 0, 0, 0, 0, 0);
    processPendingEvents();
    ASSERT_NE(lastShownDeferredMessage(), nullptr);
    // Types 1 and 6 name building 1 and company 1 of this world, while type 4 is plain text and
    // must outlive the tables.
    queueDeferredMessage("first of its kind", 1, 1, ~0u, ~0u, ~0u);
    queueDeferredMessage("", 6, 1, 1, 0, 0);
    queueDeferredMessage("still news", 4, 0, 0, 0, 0);
    destroyWorldTables();
    ASSERT_NE(lastShownDeferredMessage(), nullptr) << "a text message names no record";
    createNewWorld(16, 12);
    // The new building gets id 1 again, so a type 1 message left over from the old world would
    // find a record to show.
    Building b{};
    b.id = 1;
    ASSERT_EQ(g_buildingTable->add(&b), 1u) << "the next world's building takes the id";
    g_currentCompanyId = 1;
    log.clear();
    processPendingEvents();
    EXPECT_EQ(std::count(log.begin(), log.end(), "showBuildingInfo first of its kind"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "showMessageBox still news"), 1);
    EXPECT_EQ(firstDeferredMessage(), nullptr);
    g_currentCompanyId = 0;
}

TEST_F(PendingEventsTest, NothingRunsWhileTheInterfaceIsBusy) {
    // One way for the interface to be busy: set(1) starts it and set(0) ends it.
    struct Busy {
        const char* what;
        std::function<void(int)> set;
    };
    const Busy states[] = {
        {"modal window", [](int on) { g_modalDepth = on; }},
        {"refresh suspended", [](int on) { g_refreshSuspended = on; }},
        {"cursor busy", [](int on) { g_cursorBusy = on; }},
        {"set-up screen", [](int on) { g_screenMode = on ? 11 : -1; }},
        {"campaign screen", [](int on) { g_screenMode = on ? 12 : -1; }},
        {"video playing", [](int on) { g_video.playing = uint32_t(on); }},
        {"drag and drop", [](int on) { g_keyBlockFlag = on != 0; }},
        {"display benchmark", [](int on) { g_developer.editorBusy = uint32_t(on); }},
    };
    // Besides the cursor, the screens say what holds the messages: the member their start-up fills.
    g_messageWindowHooks.interfaceBusy = screensHoldMessages;
    for (const Busy& b : states) {
        SCOPED_TRACE(b.what);
        // Gives each part of the call something to do: a year to walk, unread news, an engine
        // recheck and a queued message. While the interface is busy all four must stay as they
        // are, and the first free call must deal with the queue, the news and the walk.
        walkedAt(1850, 3);
        setDate(1851, 3, 1, 0, 0);
        g_gameState.unreadNews = 1;
        g_engineRecheck = true;
        queueDeferredMessage("held", 0, 0, 0, 0, 0);
        b.set(1);
        processPendingEvents();
        EXPECT_EQ(queuedNodes(), 1);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(g_engineRecheck);
        EXPECT_EQ(+g_gameState.unreadNews, 1);
        EXPECT_EQ(+g_gameState.walkYear, 1850);
        b.set(0);
        processPendingEvents();
        EXPECT_EQ(queuedNodes(), 0);
        EXPECT_EQ(+g_gameState.unreadNews, 0);
        EXPECT_EQ(+g_gameState.walkYear, 1851);
        EXPECT_EQ(+g_gameState.walkMonth, 3);
        // The free call has written its boxes and reports to the log, which the next state expects
        // to find empty.
        log.clear();
    }
    g_messageWindowHooks.interfaceBusy = nullptr;
}

TEST_F(PendingEventsTest, StepsRunInOrder) {
    // Engine types announced in step 1 are shown by step 2 of the same call; those announced by the
    // month walk (step 4) wait for the next call.
    walkedAt(1950, 5);
    const int32_t available = availableEngineTypes();
    ASSERT_GT(available, 0);
    g_engineRecheck = true;
    queueDeferredMessage("before", 0, 0, 0, 0, 0);
    processPendingEvents();
    EXPECT_FALSE(g_engineRecheck);
    // The recheck puts its announcements behind "before" in the queue, and the same call then
    // empties it: one text box first, then a box for each available type.
    ASSERT_EQ(int32_t(log.size()), 1 + available);
    EXPECT_EQ(log[0], "showMessageBox before");
    EXPECT_EQ(lastShownDeferredMessage()->type, 5u);
    EXPECT_EQ(queuedNodes(), 0);
    // Announced types are not announced again, in the walk or on a recheck.
    setDate(1950, 6, 1, 0, 0);
    // The walk into June and the recheck both look for new types here, so a type missing its
    // announced mark would be queued or shown again.
    g_engineRecheck = true;
    processPendingEvents();
    EXPECT_EQ(queuedNodes(), 0);
    // A fresh type found by the walk into month 6 is queued, not shown.
    std::memset(g_gameState.engineAnnounced, 0, sizeof g_gameState.engineAnnounced);
    walkedAt(1951, 5);
    setDate(1951, 6, 1, 0, 0);
    log.clear();
    processPendingEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queuedNodes(), availableEngineTypes());
    EXPECT_EQ(firstDeferredMessage()->type, 5u);
}

// Machines in step announce new engines each to its own company, and each only while no box is open
// there: one that holds a box open across June, or plays a company offered an engine the others are
// not, still hashes as the others do on every day.
TEST_F(PendingEventsTest, MachinesInStepHashAlikeWhateverEachAnnounces) {
    const uint32_t offered = addCompany(), other = addCompany();
    constexpr int32_t kDeanGoods = 17; // of 1883: in 1850 no company may buy it unless offered it
    getCompany(offered)->effects.p[127 + kDeanGoods] = 10;
    // Saved after the offer is made, so the machines all start from one world and differ only in
    // company and open box.
    ASSERT_TRUE(saveWorldFile("inStep", true));
    g_messageWindowHooks.interfaceBusy = screensHoldMessages;
    struct Machine {
        const char* what;
        uint32_t company;
        // The first month is included and the second is not: 4 and 9 hold the box open from April
        // to August, and 0 and 0 leave it closed.
        uint32_t boxFrom, boxTo; // a box is open from the first month to before the second
        bool announcedDeanGoods;
    };
    const Machine machines[] = {
        {"the offered company's machine, no box", offered, 0, 0, true},
        {"a box open from April to August", offered, 4, 9, true},
        {"the other company's machine", other, 0, 0, false},
    };
    std::vector<uint64_t> first;
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(loadWorldFile("inStep", true)) << g_worldFileError;
        g_currentCompanyId = int32_t(m.company);
        std::vector<uint64_t> days;
        // Runs a day at a time into November. The box is opened or closed by the month just
        // reached, and the hash is taken after the announcements, where a difference between
        // machines would show.
        while (g_gameState.date.year == 1850 && g_gameState.date.month < 11) {
            advanceGameClock(kMinutesPerDay);
            const uint32_t month = g_gameState.date.month;
            g_modalDepth = month >= m.boxFrom && month < m.boxTo ? 1 : 0;
            processPendingEvents();
            days.push_back(computeWorldHash());
        }
        g_modalDepth = 0;
        // The marks do differ between machines, so the equal hashes below also show that these
        // marks are left out of the hash.
        EXPECT_EQ(g_gameState.engineAnnounced[kDeanGoods], m.announcedDeanGoods ? 1 : 0);
        EXPECT_GT(logged(std::string("showCarTypeInfo \n") + getText(409) + "\n"), 0) << "the year's engines";
        log.clear();
        if (first.empty()) {
            // The first machine's days become the measure for the others; the comparison stops at
            // the first day that differs.
            first = days;
            continue;
        }
        ASSERT_EQ(days.size(), first.size());
        for (size_t d = 0; d < days.size(); ++d)
            ASSERT_EQ(days[d], first[d]) << "day " << d;
    }
    g_messageWindowHooks.interfaceBusy = nullptr;
    shutdownStreamTable();
}

TEST_F(PendingEventsTest, TheMonthWalkShowsAYearEndReportForEachJanuaryButTheStartYear) {
    struct Case {
        uint32_t startYear;
        int32_t setting, seats;
        int32_t reports;
    };
    // The walk from November 1850 to February 1852 passes two Januaries, which gives two reports.
    // A start year of 1851 takes away that year's. Setting 2 gives none, nor does setting 1 with
    // two seats.
    const Case cases[] = {{1830, 0, 0, 2}, {1851, 0, 0, 1}, {1830, 2, 0, 0}, {1830, 1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYear * 100 + c.setting * 10 + c.seats);
        log.clear();
        g_scenario.startYear = c.startYear;
        options.yearEndReport = uint8_t(c.setting);
        g_netPlayerCount = c.seats;
        walkedAt(1850, 11);
        setDate(1852, 2, 3, 10, 20);
        processPendingEvents();
        EXPECT_EQ(logged("showYearEndReport "), c.reports);
        EXPECT_EQ(+g_gameState.walkYear, 1852);
        EXPECT_EQ(+g_gameState.walkMonth, 2);
        // The walk also records the time of day in minutes, here 620, and the minute counter, so
        // it has fully caught up with the world.
        EXPECT_EQ(+g_gameState.walkTime, 10 * 60 + 20);
        EXPECT_EQ(+g_gameState.walkCounter, +g_gameState.minuteCounter);
    }
}

TEST_F(PendingEventsTest, NewsOfTheYearComesInFebruaryUnlessTheScenarioHasNoHistory) {
    const std::string news1840 = std::string("addNewsItem ") + getText(410);
    // The walk goes from January to March, so it enters February 1840 once.
    walkedAt(1840, 1);
    setDate(1840, 3, 1, 0, 0);
    processPendingEvents();
    EXPECT_EQ(logged(news1840), 1);
    // Walking on does not repeat it, and other years have none.
    log.clear();
    setDate(1841, 3, 1, 0, 0);
    processPendingEvents();
    EXPECT_EQ(logged(news1840), 0);

    log.clear();
    g_scenario.noHistory = 1;
    // Starts before 1840 again, so February and June are both walked, this time without history.
    walkedAt(1839, 12);
    setDate(1840, 7, 1, 0, 0);
    processPendingEvents();
    EXPECT_EQ(logged(news1840), 0);
    EXPECT_EQ(queuedNodes(), 0); // no month-6 announcement either
}

// September of an improvement's first year brings one box per such row, its name and description
// under the notice text; a game of several seats closes the box by itself.
TEST_F(PendingEventsTest, SeptemberAnnouncesTheStationImprovementsOfTheYear) {
    // The hook is given a lambda without captures, which can reach this vector only because it is
    // static. It outlives the test for the same reason, so each case clears it.
    static std::vector<std::pair<std::string, uint32_t>> boxes;
    g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t ms) { boxes.emplace_back(text, ms); };
    // A row's name is text 1043 plus the row and its description comes 33 texts later: row 3 has
    // 1046 and 1079, row 15 has 1058 and 1091.
    useTexts("67 \"New:\"\n1046 \"Telephone\"\n1079 \"Shorter waits\"\n1047 \"Telegraph\"\n"
             "1080 \"Until the telephone\"\n1058 \"Large Hotel\"\n1091 \"More custom\"\n");
    const std::map<int, std::string> notices = {{3, "New:\n\n\n{[C1]Telephone}\n\nShorter waits"},
                                                {4, "New:\n\n\n{[C1]Telegraph}\n\nUntil the telephone"},
                                                {15, "New:\n\n\n{[C1]Large Hotel}\n\nMore custom"}};
    struct Case {
        uint32_t year;
        int32_t seats;
        bool noHistory;
        std::vector<int> rows;
        uint32_t timeout;
    };
    // A box stays until it is closed when there are no seats or one, shown by a time of 0; with
    // two seats it closes after 5000 ms.
    const Case cases[] = {
        {1905, 0, false, {3}, 0},     // the telephone
        {1878, 2, false, {15}, 5000}, // the large hotel, two seats
        {1837, 1, false, {4}, 0},     // the telegraph, one seat
        {1851, 0, false, {}, 0},      // no row begins
        {1905, 0, true, {}, 0},       // no history
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        boxes.clear();
        g_netPlayerCount = c.seats;
        g_scenario.noHistory = c.noHistory;
        walkedAt(c.year, 8);
        // Months have 28 days, so this is the last minute of August, and the notice must not come
        // yet.
        setDate(c.year, 8, 28, 23, 59);
        processPendingEvents();
        EXPECT_TRUE(boxes.empty());
        setDate(c.year, 9, 1, 0, 0);
        processPendingEvents();
        std::vector<std::pair<std::string, uint32_t>> expected;
        for (int row : c.rows)
            expected.emplace_back(notices.at(row), c.timeout);
        EXPECT_EQ(boxes, expected);
        // The rest of the year adds none.
        boxes.clear();
        setDate(c.year, 12, 1, 0, 0);
        processPendingEvents();
        EXPECT_TRUE(boxes.empty());
    }
    // The other tests expect message boxes in the log, so the hook must not stay.
    g_messageWindowHooks.showMessageBox = nullptr;
    g_netPlayerCount = 0;
}

TEST_F(PendingEventsTest, AWorldThatNeverWalkedStartsAtItsDate) {
    setDate(1900, 7, 1, 0, 0);
    // A year and month of 0 mean no walk has been made. The walk then takes the world's date at
    // once and does not run through the years up to 1900.
    g_gameState.walkYear = 0;
    g_gameState.walkMonth = 0;
    processPendingEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(+g_gameState.walkYear, 1900);
    EXPECT_EQ(+g_gameState.walkMonth, 7);
    g_gameState.walkYear = 1899;
    // Month 40 is handled the same way. A real walk from 1899 would pass January 1900 and log a
    // year-end report, so the empty log shows that none was made.
    g_gameState.walkMonth = 40; // out of range, as a file might hold it
    processPendingEvents();
    EXPECT_TRUE(log.empty());
}

TEST_F(PendingEventsTest, AnArrivalReportJoinsTheListAndRingsItsCoins) {
    struct Case {
        uint32_t gross;
        float factor;
        int32_t deduction;
        int32_t setting;
        const char* coins;
    };
    // The coins follow the gross amount times the factor, less the deduction: 10 less 10 gives
    // none, and so does a loss. Setting 1 halves four coins to two and setting 2 silences them.
    // The count stops at 10, even for 4000000000 times 1e30, which is far beyond any 32-bit
    // number.
    const Case cases[] = {
        {100000, 1.0f, 0, 0, "4"},      {100000, 1.0f, 0, 1, "2"},        {100000, 1.0f, 0, 2, "0"},
        {10, 1.0f, 0, 0, "1"},          {10, 1.0f, 10, 0, "0"},           {100000, 1.0f, 150000, 0, "0"},
        {1000000000, 2.0f, 0, 0, "10"}, {4000000000u, 1e30f, 0, 0, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gross + c.deduction + c.setting);
        log.clear();
        options.coinSound = uint8_t(c.setting);
        ArrivalReport report{};
        report.grossAmount = c.gross;
        report.paymentFactor = c.factor;
        report.deduction = c.deduction;
        report.train = 12;
        postArrivalReport(report);
        EXPECT_EQ(log, std::vector<std::string>{std::string("playCashSound ") + c.coins});
        EXPECT_EQ(g_infoPanelMode, 6);
        // The current report is held as raw data, so it is read through a cast, and the braces
        // copy the field out before it is compared.
        EXPECT_EQ(uint32_t{reinterpret_cast<const ArrivalReport*>(g_currentArrivalReport)->train}, 12u);
    }
    // All eight reports are in the list: they come one after another without holding each other
    // off, and stay below its limit of ten.
    EXPECT_EQ(g_messageList.count, 8);
}

class TrainNamingTest : public PendingEventsTest {
  protected:
    uint32_t player = 0, train = 0, station = 0;
    // Sets the local player's record to 1000, the mark a delivery has to beat, and gives the
    // station the name the prompt will offer. The suffix counter starts at 0, which picks text
    // 3910; 4 picks 3914.
    void SetUp() override {
        PendingEventsTest::SetUp();
        player = addPlayer();
        g_localPlayerId = int32_t(player);
        getPlayer(player)->recordRevenue = 1000;
        train = addTrain(1);
        station = addStation(0, 3, 4);
        std::strcpy(getStation(station)->name, "Brook Halt");
        g_gameState.trainNameSuffix = 0;
        useTexts("68 \"Name it (%1)\"\n3910 \"Express\"\n3914 \"Rapido\"\n");
    }
    void TearDown() override {
        // The language style is a global, and the Italian order would otherwise reach later tests.
        g_languageStyle = 0;
        PendingEventsTest::TearDown();
    }
    // Builds a report for the fixture's train and station. The prompt is judged by the gross
    // amount and by whether anything was delivered.
    ArrivalReport report(int32_t revenue, bool delivered) const {
        ArrivalReport r{};
        r.grossAmount = uint32_t(revenue);
        r.train = train;
        r.stationId = station;
        r.delivered = delivered ? 2 : 0;
        return r;
    }
};

TEST_F(TrainNamingTest, ARecordDeliveryOfAnUnnamedTrainQueuesThePrompt) {
    struct Case {
        const char* what;
        int32_t revenue;
        const char* name;
        bool delivered;
        int32_t netPlayers;
        bool queued;
    };
    // With the record at 1000, 1005 is enough and 1004 is not. A name of one letter still counts
    // as unnamed. In a game of several seats the prompt is not queued.
    const Case cases[] = {
        {"record", 1005, "", true, 0, true},
        {"below the record + 5", 1004, "", true, 0, false},
        {"one-letter name", 1005, "X", true, 0, true},
        {"named", 1005, "XY", true, 0, false},
        {"nothing delivered", 1005, "", false, 0, false},
        {"many seats", 1005, "", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the queue, so the count below belongs to this case alone.
        resetMessagesState();
        std::strcpy(getTrain(train)->name, c.name);
        g_netPlayerCount = c.netPlayers;
        postArrivalReport(report(c.revenue, c.delivered));
        ASSERT_EQ(queuedNodes(), c.queued ? 1 : 0);
        if (c.queued) {
            const DeferredMessage* m = firstDeferredMessage();
            EXPECT_EQ(m->type, 3u);
            EXPECT_EQ(m->values[0], uint32_t(c.revenue));
            EXPECT_EQ(m->values[1], train);
            EXPECT_EQ(m->values[2], station);
        }
    }
    g_netPlayerCount = 0;
}

TEST_F(TrainNamingTest, ThePromptOffersThePlaceWithSuffixesInTurnAndTakesTheAnswer) {
    // The values are the revenue, the train and the station, in the order postArrivalReport queues
    // them.
    queueDeferredMessage("", 3, 1234, train, station, ~0u);
    processPendingEvents();
    const Train* t = getTrain(train);
    EXPECT_EQ(t->flags & kTrainSpecialName, kTrainSpecialName);
    // The counter at 0 gives "Express", which goes behind the station's name; the revenue becomes
    // the player's new record and is shown in the question as money.
    EXPECT_EQ(std::string(t->name), "Brook Halt Express");
    EXPECT_EQ(int32_t(getPlayer(player)->recordRevenue), 1234);
    EXPECT_EQ(lastShownDeferredMessage(), nullptr); // the node is freed
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "askYesNo Name it ($1,234)");

    // Italian puts the suffix first; the counter wraps after the fifth.
    g_languageStyle = 3;
    g_gameState.trainNameSuffix = 4;
    // Called directly, without the queue. The record takes the value given even when it is lower,
    // so it falls from 1234 to 50.
    askTrainName(50, train, station);
    EXPECT_EQ(std::string(t->name), "Rapido Brook Halt");
    EXPECT_EQ(uint32_t(g_gameState.trainNameSuffix), 0u);

    // A name longer than the field is cut to 30 characters; a train sold before the prompt is left.
    g_languageStyle = 0;
    // Without an ending zero, the read of the station's name must stop at the end of its field.
    std::memset(getStation(station)->name, 'N', sizeof Station::name); // unterminated, as a file may hold
    askTrainName(50, train, station);
    EXPECT_EQ(std::strlen(t->name), 30u);
    // The train's pointer must not be read after this. With the train gone nothing is asked, and
    // the record stays at 50 instead of taking the 60.
    g_trainTable->remove(train);
    log.clear();
    askTrainName(60, train, station);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(int32_t(getPlayer(player)->recordRevenue), 50);
}
