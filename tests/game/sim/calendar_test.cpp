/*
 * Checks the game clock: dates convert to minute counts and back, and advancing the clock runs the
 * day, week, month and year passes in order. Most tests set a date, call advanceGameClock and
 * compare the minute counter, the date and the passes that a watch hook collected in g_passes. The
 * later ones set two net players and a release minute, which limits how far the clock may go, and
 * queue commands that must run at their own minute within a step.
 */
#include "game/clock_fixture.h"

#include <algorithm>
#include <cstring>

#include "engine/language.h"
#include "world/core_commands.h"

namespace {
std::vector<ClockPass> g_passes;
void recordPass(ClockPass pass) {
    g_passes.push_back(pass);
}
} // namespace

// Hooks recordPass into the simulation's watch after the base set-up, with the list emptied, so a
// test sees the passes of its own steps.
class CalendarTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        g_passes.clear();
        g_simWatch.clockPass = recordPass;
    }
};

// The calendar has 12 months of 28 days: a month is 28 * 1440 = 40320 minutes and a year 12 *
// 40320 = 483840. Months and days count from 1, so 15 July adds 6 whole months and 14 whole days,
// and 28 December 23:59 is one minute short of the next year.
TEST(CalendarDates, MinuteCountsRoundTrip) {
    struct Case {
        GameDate date;
        uint32_t minutes;
    } cases[] = {
        {{0, 1, 1, 0, 0}, 0},
        {{1830, 1, 1, 0, 0}, 1830u * 483840u},
        {{1830, 12, 28, 23, 59}, 1831u * 483840u - 1},
        {{1900, 7, 15, 12, 30}, 1900u * 483840u + 6 * 40320 + 14 * 1440 + 12 * 60 + 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameDateRecordToMinutes(c.date), c.minutes);
        GameDate back = minutesToGameDate(c.minutes);
        EXPECT_EQ(0, std::memcmp(&back, &c.date, sizeof back)) << c.minutes;
    }
    EXPECT_EQ(yearsToMinutes(2), 967680u);
    GameDate a{1830, 1, 1, 0, 0}, b{1830, 1, 2, 0, 1};
    // The result is signed, first date minus second: one day and one minute apart gives 1440 + 1 =
    // 1441, negative when the first is earlier.
    EXPECT_EQ(minutesBetweenDates(a, b), -1441);
    EXPECT_EQ(minutesBetweenDates(b, a), 1441);
}

TEST_F(CalendarTest, LastMinuteOfTheYearRunsEveryPassInOrder) {
    setDate(1850, 12, 28, 23, 59);
    const uint32_t m = g_gameState.minuteCounter;
    advanceGameClock(1);
    // The yearly pass is followed by a second weekly pass; an ordinary month end, such as 28 March
    // in DaysAreWalkedOneAtATime, has just the one before the monthly pass.
    const std::vector<ClockPass> expected = {ClockPass::DayChange, ClockPass::Weekly, ClockPass::Monthly,
                                             ClockPass::Yearly, ClockPass::Weekly};
    EXPECT_EQ(g_passes, expected);
    const GameDate d = g_gameState.date;
    EXPECT_EQ(d.year, 1851);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour * 60 + d.minute, 0);
    // The unary plus passes a copy of the counter instead of a reference to the field.
    EXPECT_EQ(+g_gameState.minuteCounter, m + 1);
    EXPECT_EQ(g_clockDepth, 0);
}

// The notice for 1910 needs no era flag, while those for 1900, 1960, 1877 and 1879 each depend on
// one, and 1879 accepts flag 3 or 4. noHistory suppresses the 1910 notice.
TEST_F(CalendarTest, EnteringAHistoricYearQueuesItsNotice) {
    struct Case {
        uint32_t year; // the year entered
        int era;       // the era flag set, -1 none
        bool noHistory;
        int text; // 0: no notice
    } cases[] = {
        {1910, -1, false, 417}, {1910, -1, true, 0}, {1900, 0, false, 419},  {1900, -1, false, 0},
        {1960, 1, false, 420},  {1960, 0, false, 0}, {1877, 2, false, 2630}, {1879, 3, false, 2851},
        {1879, 4, false, 2851}, {1879, 2, false, 0}, {1911, 0, false, 0},
    };
    // Each text spells its own number, so the queued message shows which one was chosen.
    useTexts("417 \"t417\"\n419 \"t419\"\n420 \"t420\"\n2630 \"t2630\"\n2851 \"t2851\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10 + c.era);
        resetMessagesState();
        std::memset(g_gameState.eraFlags, 0, sizeof g_gameState.eraFlags);
        if (c.era >= 0) g_gameState.eraFlags[c.era] = 1;
        g_scenario.noHistory = c.noHistory ? 1 : 0;
        // Starting at the last minute of the year before, a single minute enters the year under
        // test.
        setDate(c.year - 1, 12, 28, 23, 59);
        advanceGameClock(1);
        const DeferredMessage* node = firstDeferredMessage();
        if (c.text == 0) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->type, 0u);
            EXPECT_EQ(std::string(node->text), "t" + std::to_string(c.text));
            EXPECT_EQ(node->next, nullptr);
        }
    }
    g_scenario.noHistory = 0;
}

// Passes depend on midnights crossed, not on the length of the step: 1439 minutes from midnight
// cross none, 1440 cross one. From noon on the 6th, three days enter the 7th, 8th and 9th, and the
// weekly pass comes with the 8th.
TEST_F(CalendarTest, DaysAreWalkedOneAtATime) {
    struct Case {
        GameDate from;
        uint32_t minutes;
        std::vector<ClockPass> passes;
    } cases[] = {
        {{1850, 3, 4, 0, 0}, 1439, {}},
        {{1850, 3, 4, 0, 0}, 1440, {ClockPass::DayChange}},
        {{1850, 3, 6, 12, 0},
         3 * 1440,
         {ClockPass::DayChange, ClockPass::DayChange, ClockPass::Weekly, ClockPass::DayChange}},
        {{1850, 3, 28, 23, 0}, 120, {ClockPass::DayChange, ClockPass::Weekly, ClockPass::Monthly}},
    };
    for (const Case& c : cases) {
        setDate(c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute);
        const uint32_t start = g_gameState.minuteCounter;
        g_passes.clear();
        advanceGameClock(c.minutes);
        EXPECT_EQ(g_passes, c.passes) << int(c.from.day) << " + " << c.minutes;
        EXPECT_EQ(+g_gameState.minuteCounter, start + c.minutes);
        EXPECT_EQ(gameDateRecordToMinutes(g_gameState.date), start + c.minutes);
    }
}

// The 32-bit minute count of a date runs out in October 8876; the counter wraps with it as its field
// does, and the date goes on: one step across the wrap crosses its midnights one by one.
TEST_F(CalendarTest, TheDateGoesOnWhenTheMinuteCounterWraps) {
    // This start is minute 4294966980, 316 short of 2^32, so the step of 4320 minutes leaves the
    // counter at 4004 while the date reaches 3 November 23:00.
    setDate(8876, 10, 28, 23, 0);
    const uint32_t start = g_gameState.minuteCounter;
    ASSERT_GT(uint64_t(start) + 3 * 1440, uint64_t(UINT32_MAX)); // the step below wraps the counter
    g_passes.clear();
    advanceGameClock(3 * 1440);
    const GameDate d = g_gameState.date;
    EXPECT_EQ(d.year, 8876);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.day, 3);
    EXPECT_EQ(d.hour * 60 + d.minute, 23 * 60);
    EXPECT_EQ(+g_gameState.minuteCounter, uint32_t(start + 3 * 1440));
    EXPECT_EQ(std::count(g_passes.begin(), g_passes.end(), ClockPass::DayChange), 3);
    EXPECT_EQ(std::count(g_passes.begin(), g_passes.end(), ClockPass::Monthly), 1);
    EXPECT_EQ(g_clockDepth, 0);
}

namespace {
int32_t g_deepestPass;
// Keeps the greatest clock depth seen during a pass; 1 means the pass ran directly from the outer
// call.
void noteDepth(ClockPass pass) {
    recordPass(pass);
    g_deepestPass = std::max(g_deepestPass, g_clockDepth);
}
} // namespace

// One call walking many days, with a command due halfway: every day's passes run from the call itself,
// not from a call nested inside it, so no length of step deepens the stack (past the minute counter's
// wrap a nested walk once never ended).
TEST_F(CalendarTest, ALongStepWalksItsDaysWithoutNesting) {
    g_netPlayerCount = 2;
    setDate(1850, 3, 4, 12, 0);
    const uint32_t m = g_gameState.minuteCounter;
    // The release minute lies 100 days ahead, beyond the 40-day step, so it does not hold the
    // clock back.
    setCommandTimeOverride(m + 100 * 1440);
    auto c = command(ReseedRandomCommand::kId);
    // Due 20 days and 7 minutes in, so the command falls inside the walk and away from its ends.
    reinterpret_cast<GameCommand*>(c.data())->time = m + 20 * 1440 + 7;
    queueLocal(c);
    g_deepestPass = 0;
    g_simWatch.clockPass = noteDepth;
    advanceGameClock(40 * 1440);
    EXPECT_EQ(+g_gameState.minuteCounter, m + 40 * 1440);
    EXPECT_EQ(peekLocalCommand(), nullptr);
    EXPECT_EQ(std::count(g_passes.begin(), g_passes.end(), ClockPass::DayChange), 40);
    EXPECT_EQ(g_deepestPass, 1);
}

// With two net players the release minute is a ceiling: a step of 500 stops at m + 100, and a
// ceiling already passed does not turn the clock back.
TEST_F(CalendarTest, ManySeatsNeverPassTheReleaseMinute) {
    g_netPlayerCount = 2;
    setDate(1850, 3, 4, 10, 0);
    const uint32_t m = g_gameState.minuteCounter;
    setCommandTimeOverride(m + 100);
    advanceGameClock(500);
    EXPECT_EQ(+g_gameState.minuteCounter, m + 100);
    // A release minute behind the clock holds it still.
    setCommandTimeOverride(m + 50);
    advanceGameClock(10);
    EXPECT_EQ(+g_gameState.minuteCounter, m + 100);
}

namespace {
std::vector<uint32_t> g_executedAt;
void noteMinute(const GameCommand*) {
    g_executedAt.push_back(+g_gameState.minuteCounter);
}
} // namespace

// From 23:50 the first command is due exactly at midnight and the second at 00:15. Both must see
// their own minute on the counter, and the midnight shared with a command must still give one day
// pass, not two.
TEST_F(CalendarTest, QueuedCommandsRunAtTheirMinute) {
    g_netPlayerCount = 2;
    setDate(1850, 3, 4, 23, 50);
    const uint32_t m = g_gameState.minuteCounter;
    setCommandTimeOverride(m + 1000);
    g_executedAt.clear();
    g_simWatch.commandExecuted = noteMinute;
    for (uint32_t offset : {10u, 25u}) {
        auto c = command(ReseedRandomCommand::kId);
        reinterpret_cast<GameCommand*>(c.data())->time = m + offset;
        queueLocal(c);
    }
    advanceGameClock(30);
    EXPECT_EQ(g_executedAt, (std::vector<uint32_t>{m + 10, m + 25}));
    EXPECT_EQ(+g_gameState.minuteCounter, m + 30);
    EXPECT_EQ(g_passes, std::vector<ClockPass>{ClockPass::DayChange});
    EXPECT_EQ(peekLocalCommand(), nullptr);
}

// While the executing flag is set, a call to advance the clock leaves the counter untouched, so a
// command cannot move time under itself.
TEST_F(CalendarTest, NothingMovesWhileCommandsExecute) {
    setDate(1850, 3, 4, 10, 0);
    const uint32_t m = g_gameState.minuteCounter;
    g_commands.executing = true;
    advanceGameClock(100);
    EXPECT_EQ(+g_gameState.minuteCounter, m);
}
