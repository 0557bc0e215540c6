#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

TEST(InputScript, KeysBecomePressAndReleaseAndOddLinesAreIgnored) {
    const auto script =
        plat::parseInputScript("1500 key 44\nnonsense\n20 key 300\n-5 close\n99999999999 close\n"
                               "3000 close\n2000 key x\n");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].atMs, 1500u);
    EXPECT_EQ(script[0].message.message, plat::WM_KEYDOWN);
    EXPECT_EQ(script[0].message.wParam, 44u);
    EXPECT_EQ((uint32_t(script[0].message.lParam) >> 16) & 0xFF, plat::scanCodeForVirtualKey(44));
    EXPECT_EQ(script[1].message.message, plat::WM_KEYUP);
    EXPECT_EQ(script[2].atMs, 3000u);
    EXPECT_EQ(script[2].message.message, plat::WM_CLOSE);
}

// A release alone: one message, its scan code marked released; an odd key or a modifier makes none.
TEST(InputScript, AKeyUpIsTheReleaseAlone) {
    const auto script =
        plat::parseInputScript("100 keyup 44\n200 keyup 0\n300 keyup 44 ctrl\n400 keyup 999\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].atMs, 100u);
    EXPECT_EQ(script[0].message.message, plat::WM_KEYUP);
    EXPECT_EQ(script[0].message.wParam, 44u);
    EXPECT_EQ((uint32_t(script[0].message.lParam) >> 16) & 0xFF, plat::scanCodeForVirtualKey(44));
}

TEST(InputScript, AChordHoldsControlOrShiftAroundTheKey) {
    const auto script = plat::parseInputScript("100 key 76 ctrl\n200 key 76 alt\n300 key 116 shift\n");
    const uint32_t expected[][2] = {{plat::WM_KEYDOWN, plat::VK_CONTROL},
                                    {plat::WM_KEYDOWN, 76},
                                    {plat::WM_KEYUP, 76},
                                    {plat::WM_KEYUP, plat::VK_CONTROL},
                                    {plat::WM_KEYDOWN, plat::VK_SHIFT},
                                    {plat::WM_KEYDOWN, 116},
                                    {plat::WM_KEYUP, 116},
                                    {plat::WM_KEYUP, plat::VK_SHIFT}};
    ASSERT_EQ(script.size(), 8u); // an unknown modifier makes no line
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(script[i].message.message, expected[i][0]) << i;
        EXPECT_EQ(script[i].message.wParam, expected[i][1]) << i;
    }
}

TEST(InputScript, AClickIsAMoveAPressAndARelease) {
    const auto script = plat::parseInputScript("100 click 770 710\n200 click 5\n300 click 9999 1\n");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].message.message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(script[1].message.message, plat::WM_LBUTTONDOWN);
    EXPECT_EQ(script[2].message.message, plat::WM_LBUTTONUP);
    EXPECT_EQ(script[2].message.lParam, plat::packPoint(770, 710));
}

TEST(InputScript, AMoveIsThePointerAlone) {
    const auto script = plat::parseInputScript("100 move 300 200\n200 move 7\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].message.message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(script[0].message.lParam, plat::packPoint(300, 200));
}

TEST(InputScript, ADragIsAPressMovesAndARelease) {
    const auto script = plat::parseInputScript("100 down 10 20\n150 move 30 20\n200 up 40 20\n250 up 5\n");
    ASSERT_EQ(script.size(), 5u);
    const uint32_t kinds[5] = {plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_MOUSEMOVE,
                               plat::WM_MOUSEMOVE, plat::WM_LBUTTONUP};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(script[i].message.message, kinds[i]) << i;
    EXPECT_EQ(script[1].message.lParam, plat::packPoint(10, 20));
    EXPECT_EQ(script[4].atMs, 200u);
    EXPECT_EQ(script[4].message.lParam, plat::packPoint(40, 20));
}

TEST(InputScript, TheRightButtonPressesAndReleasesWhereItMoved) {
    const auto script = plat::parseInputScript("100 rdown 10 20\n300 rup 12 22\n400 rdown 5\n");
    ASSERT_EQ(script.size(), 4u);
    const uint32_t kinds[4] = {plat::WM_MOUSEMOVE, plat::WM_RBUTTONDOWN, plat::WM_MOUSEMOVE,
                               plat::WM_RBUTTONUP};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(script[i].message.message, kinds[i]) << i;
    EXPECT_EQ(script[1].message.lParam, plat::packPoint(10, 20));
    EXPECT_EQ(script[3].atMs, 300u);
    EXPECT_EQ(script[3].message.lParam, plat::packPoint(12, 22));
}

// Typed text: each character a press and a release of its key, capitals inside Shift, signs dropped,
// a character every 50 ms (all at once, a long text overflowed the game's input queue).
TEST(InputScript, TextIsTypedKeyByKey) {
    const auto script = plat::parseInputScript("100 text Ab 7-\n200 text\n");
    struct Step {
        uint32_t message, key, atMs;
    };
    const Step expected[] = {{plat::WM_KEYDOWN, plat::VK_SHIFT, 100},
                             {plat::WM_KEYDOWN, 'A', 100},
                             {plat::WM_KEYUP, 'A', 100},
                             {plat::WM_KEYUP, plat::VK_SHIFT, 100},
                             {plat::WM_KEYDOWN, 'B', 150},
                             {plat::WM_KEYUP, 'B', 150},
                             {plat::WM_KEYDOWN, ' ', 200},
                             {plat::WM_KEYUP, ' ', 200},
                             {plat::WM_KEYDOWN, '7', 250},
                             {plat::WM_KEYUP, '7', 250}};
    ASSERT_EQ(script.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(script[i].atMs, expected[i].atMs) << i;
        EXPECT_EQ(script[i].message.message, expected[i].message) << i;
        EXPECT_EQ(script[i].message.wParam, expected[i].key) << i;
        EXPECT_EQ((uint32_t(script[i].message.lParam) >> 16) & 0xFF,
                  plat::scanCodeForVirtualKey(expected[i].key));
    }
}

TEST(InputScript, ClockWaitAndMarkLinesAndTheirOddForms) {
    const auto script =
        plat::parseInputScript("clock 10\nclock 0\nclock x\nwait shown\nwait file /t/a\nwait file\n"
                               "wait\n500 mark /t/b\n600 mark\n");
    using K = plat::ScriptStep;
    ASSERT_EQ(script.size(), 4u);
    EXPECT_EQ(script[0].kind, K::Clock);
    EXPECT_EQ(script[0].atMs, 10u);
    EXPECT_EQ(script[1].kind, K::WaitShown);
    EXPECT_EQ(script[2].kind, K::WaitFile);
    EXPECT_EQ(script[2].file, "/t/a");
    EXPECT_EQ(script[3].kind, K::Mark);
    EXPECT_EQ(script[3].atMs, 500u);
    EXPECT_EQ(script[3].file, "/t/b");
}

} // namespace

namespace {

// The real window's queue, as the script's poll sees it.
std::vector<plat::WindowMessage> g_realQueue;
bool pollReal(plat::WindowMessage& out) {
    if (g_realQueue.empty()) return false;
    out = g_realQueue.front();
    g_realQueue.erase(g_realQueue.begin());
    return true;
}

// A script run as the real backend runs it, from the platform's own start.
class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override { g_realQueue.clear(); }
    void TearDown() override { plat::init(plat::Backend::Headless); }
    // Polls until a message comes (at most `limit` polls); the number of empty polls before it.
    static int pollsUntilMessage(plat::WindowMessage& out, int limit = 1000) {
        for (int n = 0; n < limit; ++n)
            if (plat::pollWithScript(out, pollReal)) return n;
        return -1;
    }
};

// With a pinned clock, time is the count of empty polls and idle waits, whatever the wall clock does.
TEST_F(ScriptRun, APinnedClockMovesPerEmptyPollAndPerIdle) {
    plat::loadInputScript("clock 10\n35 key 44\n");
    const uint32_t start = plat::tickCount();
    plat::idleBriefly();
    EXPECT_EQ(plat::tickCount(), start + 1);
    plat::WindowMessage m;
    // The base is taken at the first poll: 35 ms later is the fourth empty poll's step.
    EXPECT_EQ(pollsUntilMessage(m), 4);
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
    EXPECT_EQ(plat::tickCount(), start + 41);
    // A real message that comes does not move the clock.
    g_realQueue.push_back({plat::WM_PAINT, 0, 0, -1});
    ASSERT_TRUE(plat::pollWithScript(m, pollReal)); // the key's release
    ASSERT_TRUE(plat::pollWithScript(m, pollReal));
    EXPECT_EQ(m.message, plat::WM_PAINT);
    EXPECT_EQ(plat::tickCount(), start + 41);
}

// A runner's handshake: the mark tells it the lines before have been delivered; the clock stands still
// while the script waits for its answer, and the lines after count from the answer.
TEST_F(ScriptRun, AWaitHoldsTheClockUntilItsFileAndTheLinesAfterCountFromThere) {
    TempRoot root;
    const std::string shot = root.host("shot"), answer = root.host("captured");
    plat::loadInputScript("clock 10\n20 mark " + shot + "\nwait file " + answer + "\n30 close\n");
    plat::WindowMessage m;
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(plat::pollWithScript(m, pollReal));
    EXPECT_TRUE(std::filesystem::exists(shot));
    const uint32_t held = plat::tickCount();
    for (int n = 0; n < 50; ++n) {
        EXPECT_FALSE(plat::pollWithScript(m, pollReal));
        plat::idleBriefly();
    }
    EXPECT_EQ(plat::tickCount(), held);
    std::ofstream(answer).put('\n');
    EXPECT_EQ(pollsUntilMessage(m), 3);
    EXPECT_EQ(m.message, plat::WM_CLOSE);
    EXPECT_EQ(plat::tickCount(), held + 30);
}

// A loop plays its lines again, each pass counting from its start and the clock running on, until a
// pass ends with its file there; the lines after count from there. Its odd forms are dropped: an
// "until" without "repeat" or without a file, a "repeat" never closed (its lines play once).
TEST_F(ScriptRun, ALoopRepeatsItsLinesWithTheClockRunningUntilItsFile) {
    TempRoot root;
    const std::string answer = root.host("caught-up");
    using K = plat::ScriptStep;
    const auto odd = plat::parseInputScript("until file /t/a\nrepeat\n10 key 13\nuntil file\n20 close\n"
                                            "repeat\n30 close\n");
    ASSERT_EQ(odd.size(), 4u);
    for (const K& step : odd)
        EXPECT_EQ(step.kind, K::Message);
    plat::loadInputScript("clock 10\nrepeat\n20 key 13\nuntil file " + answer + "\n30 close\n");
    plat::WindowMessage m;
    const uint32_t start = plat::tickCount();
    for (int pass = 1; pass <= 3; ++pass) {
        EXPECT_EQ(pollsUntilMessage(m), 2) << pass;
        EXPECT_EQ(m.message, plat::WM_KEYDOWN);
        ASSERT_TRUE(plat::pollWithScript(m, pollReal));
        EXPECT_EQ(m.message, plat::WM_KEYUP);
    }
    EXPECT_EQ(plat::tickCount(), start + 60);
    std::ofstream(answer).put('\n');
    const uint32_t ended = plat::tickCount();
    EXPECT_EQ(pollsUntilMessage(m), 3);
    EXPECT_EQ(m.message, plat::WM_CLOSE);
    EXPECT_EQ(plat::tickCount(), ended + 30);
}

// "wait shown" holds until the window has been exposed (a paint from the real window).
TEST_F(ScriptRun, WaitShownHoldsUntilTheWindowIsExposed) {
    plat::loadInputScript("clock 5\nwait shown\n0 key 13\n");
    plat::WindowMessage m;
    for (int n = 0; n < 20; ++n)
        EXPECT_FALSE(plat::pollWithScript(m, pollReal));
    g_realQueue.push_back({plat::WM_PAINT, 0, 0, -1});
    ASSERT_TRUE(plat::pollWithScript(m, pollReal));
    EXPECT_EQ(m.message, plat::WM_PAINT);
    ASSERT_TRUE(plat::pollWithScript(m, pollReal));
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
}

// The script owns the pointer: the real pointer's messages never reach the program, and the pointer
// reads where the script put it.
TEST_F(ScriptRun, TheScriptOwnsThePointer) {
    plat::loadInputScript("0 move 300 200\n");
    int x = -1, y = -1;
    EXPECT_FALSE(plat::scriptedPointer(x, y));
    g_realQueue = {{plat::WM_MOUSEMOVE, 0, plat::packPoint(5, 5), -1},
                   {plat::WM_LBUTTONDOWN, 1, plat::packPoint(5, 5), -1},
                   {plat::WM_KEYDOWN, 65, 0, -1}};
    plat::WindowMessage m;
    ASSERT_TRUE(plat::pollWithScript(m, pollReal));
    EXPECT_EQ(m.message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(m.lParam, plat::packPoint(300, 200));
    ASSERT_TRUE(plat::scriptedPointer(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    ASSERT_TRUE(plat::pollWithScript(m, pollReal));
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
    EXPECT_FALSE(plat::pollWithScript(m, pollReal));
}

} // namespace
