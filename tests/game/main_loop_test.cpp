#include "core/calendar.h"
#include "engine/sound.h"
#include "game_fixture.h"

#include <string>

namespace {

class MainLoopTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startUp();
        g_startupFinished = true;
    }
    // Runs frames until one has taken a step, the clock standing at the given time.
    void frameAt(uint32_t advanceMs) {
        plat::advanceFakeTime(advanceMs);
        runGameFrame();
    }
};

TEST_F(MainLoopTest, AStallCountsAtMostOneSecondOrATenthWithoutAGame) {
    struct Case {
        uint32_t running;
        int32_t screen;
        int32_t elapsed;
    };
    for (const Case& c : {Case{1, -1, 1000}, Case{0, 11, 100}}) {
        resetMainLoopState();
        g_gameState.running = c.running;
        g_screenMode = c.screen;
        frameAt(300);
        EXPECT_EQ(g_gameState.lastElapsed, 1); // the first step only starts the count
        const uint32_t total = g_gameState.totalElapsed;
        frameAt(5000);
        EXPECT_EQ(g_gameState.lastElapsed, c.elapsed);
        EXPECT_EQ(g_gameState.totalElapsed, total + uint32_t(c.elapsed));
        g_screenMode = -1;
    }
}

TEST_F(MainLoopTest, NoStepWithinATenthOfASecond) {
    g_gameState.running = 1;
    frameAt(300);
    frameAt(150);
    EXPECT_EQ(g_gameState.lastElapsed, 150);
    frameAt(100); // not more than 100 ms: only a screen update
    EXPECT_EQ(g_gameState.lastElapsed, 150);
    frameAt(1);
    EXPECT_EQ(g_gameState.lastElapsed, 101);
}

TEST_F(MainLoopTest, ManySeatCatchUpFollowsTheLeadInSecondsOfPlay) {
    g_netPlayerCount = 2;
    g_gameState.speed = 3; // 3.2 minutes a millisecond: 3200 a second, 320 a step of 100 ms
    g_gameState.minuteCounter = 100000;
    // lead = R - M + m with m = 320; one second of play is 3200 minutes.
    struct Case {
        int32_t releaseAhead; // R - M
        uint32_t minutes;
    };
    const Case cases[] = {
        {6400 - 320, 320},    // 2 s of lead: the step's minutes
        {16000 - 320, 533},   // 5 s: 5/3 of them
        {35200 - 320, 34880}, // 11 s: straight to the release minute
        {0, 0},               // at the release minute: no further
        {-5, 0},              // a release minute behind the counter never turns into a step
    };
    for (const Case& c : cases) {
        setCommandTimeOverride(uint32_t(100000 + c.releaseAhead));
        EXPECT_EQ(stepGameMinutes(100), c.minutes) << c.releaseAhead;
    }
}

TEST_F(MainLoopTest, SpeedZeroInNetworkPlayJumpsToTheReleaseMinute) {
    g_gameState.minuteCounter = 5000;
    setCommandTimeOverride(5050);
    EXPECT_EQ(stepGameMinutes(100), 0u); // one seat: paused is paused
    g_netPlayerCount = 3;
    EXPECT_EQ(stepGameMinutes(100), 50u);
}

TEST_F(MainLoopTest, TheClockStandsOnTheSetUpScreenAndBehindModalWindowsInASingleSeatGame) {
    g_gameState.speed = 3;
    EXPECT_EQ(stepGameMinutes(100), 320u);
    g_screenMode = 11;
    EXPECT_EQ(stepGameMinutes(100), 0u);
    g_screenMode = 1;
    ++g_modalDepth;
    EXPECT_EQ(stepGameMinutes(100), 0u);
    g_options->option80 = 1; // keep running
    EXPECT_EQ(stepGameMinutes(100), 320u);
    --g_modalDepth;
}

} // namespace

namespace {

size_t voicesOf(const SoundEntry* e) {
    size_t n = 0;
    if (Sound* s = findSoundByName(e))
        for (SoundVoice* v = s->voices; v; v = v->next)
            ++n;
    return n;
}

TEST_F(MainLoopTest, TheIdleHookKeepsTheSoundsUp) {
    const SoundEntry* bell = nullptr;
    for (const SoundEntry& e : soundTable)
        if (std::string(e.name) == "bella61m.raw") bell = &e;
    ASSERT_NE(bell, nullptr);
    ASSERT_GT(playSound(bell, 0, 70, -1, 0), 0);
    ASSERT_GT(playSound(bell, 0, 70, -1, 0), 0);
    ASSERT_EQ(voicesOf(bell), 2u);
    plat::advanceFakeTime(60000); // long past the end of both
    keepUiAlive();
    EXPECT_LT(voicesOf(bell), 2u);
}

} // namespace
