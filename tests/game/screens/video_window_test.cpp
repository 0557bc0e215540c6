// The video playback window on the program's start path: a windowed video over the set-up screen,
// full-screen videos in a window and in a full-screen display (played out or skipped), the opening
// video, and rows that name no video.
#include "game/game_fixture.h"

#include "engine/display.h"
#include "engine/pixel_format.h"
#include "screens/video_window.h"
#include "screens/video_window_ids.h"

#include <functional>

namespace {

class VideoWindowTest : public GameMainTest {
  protected:
    static inline int s_passes = 0;
    static inline std::function<void(int)> s_onPass;
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        g_options->hintsOn = 0; // the player has seen them
        s_passes = 0;
        s_onPass = nullptr;
        // The clock moves 50 ms a pass of any loop, so the clips play on; the set-up screen's hints are
        // answered.
        g_engineHooks.idle = [] {
            plat::advanceFakeTime(40);
            answerMessageBoxes();
            if (s_onPass) s_onPass(++s_passes);
        };
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        s_onPass = nullptr;
        GameMainTest::TearDown();
    }
    static void pressKey() {
        UiEvent ev{};
        ev.type = EV_KEY_DOWN;
        ev.p2 = ev.p3 = 32;
        pushInputEvent(ev);
    }
    // Into a full-screen display of the given colour kind.
    static void fullScreen(uint32_t kind) {
        g_engineSettings->displayMode = 1;
        g_engineSettings->colourKind = kind;
        g_isPalettized = kind == 1;
        releaseDisplay();
        probeDesktop();
        chooseDisplayMode(true);
        ASSERT_EQ(currentDisplayMode(), 1u);
        ASSERT_EQ(currentColourKind(), kind);
    }
};

// A windowed video plays over the running set-up screen at layer 1; a second video is refused while it
// plays; the window stays until the first event after the video's end and then closes.
TEST_F(VideoWindowTest, AWindowedVideoClosesOnTheFirstEventAfterItsEnd) {
    ASSERT_EQ(playVideo(1, nullptr), 1);
    Window* w = videoWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->layer, 1);
    EXPECT_EQ(g_video.playing, 1u);
    EXPECT_EQ(currentVideoEntry(), 1);
    EXPECT_EQ(playVideo(2, nullptr), 0);
    EXPECT_EQ(currentVideoEntry(), 1);
    EXPECT_EQ(videoWindow(), w);

    int passes = 0;
    while (!videoFinished() && passes++ < 100) {
        plat::advanceFakeTime(100);
        runMainLoopPass();
        if (videoFinished()) break;
        ASSERT_NE(videoWindow(), nullptr) << "closed before its end";
    }
    ASSERT_TRUE(videoFinished());
    runMainLoopPass();
    EXPECT_EQ(videoWindow(), nullptr);
    EXPECT_EQ(g_video.playing, 0u);
    EXPECT_EQ(currentVideoEntry(), -1);
}

// A full-screen video in a full-screen display runs at 640 x 480 in 8-bit colour; skipped with a key it
// gives the display its mode and colour kind back, and the after-call runs while the video's display
// still stands. In windowed display the same film plays out in the framed layout with no switch.
TEST_F(VideoWindowTest, AFullScreenVideoSwitchesTheDisplayAndRestoresIt) {
    fullScreen(0);
    static uint32_t modeDuring, kindDuring;
    static int afterCalls;
    static bool playedOut;
    modeDuring = kindDuring = 99;
    afterCalls = 0;
    playedOut = true;
    s_onPass = [](int pass) {
        if (pass == 3) pressKey();
    };
    EXPECT_EQ(playVideo(13,
                        [] {
                            ++afterCalls;
                            modeDuring = currentDisplayMode();
                            kindDuring = currentColourKind();
                            playedOut = videoFinished();
                            EXPECT_NE(videoWindow(), nullptr) << "called before the window closes";
                        }),
              1);
    EXPECT_EQ(afterCalls, 1);
    EXPECT_EQ(modeDuring, 3u);
    EXPECT_EQ(kindDuring, 1u);
    EXPECT_FALSE(playedOut) << "the key ended it";
    EXPECT_EQ(currentDisplayMode(), 1u);
    EXPECT_EQ(currentColourKind(), 0u);
    EXPECT_EQ(videoWindow(), nullptr);
    EXPECT_EQ(g_video.playing, 0u);
    EXPECT_EQ(currentVideoEntry(), -1);

    // Windowed display: the framed layout, played to its end without a key.
    g_engineSettings->displayMode = 0;
    releaseDisplay();
    probeDesktop();
    chooseDisplayMode(true);
    s_passes = 0;
    static const char* layoutSeen;
    layoutSeen = nullptr;
    s_onPass = [](int) {
        if (Window* w = videoWindow(); w && w->findControl(kVideoWindowSection))
            layoutSeen =
                w->findControl(kVideoWindowSection)->rec.width == 640 && w->w == 1024 ? "framed" : "other";
    };
    EXPECT_EQ(playVideo(13, nullptr), 1);
    EXPECT_STREQ(layoutSeen, "framed");
    EXPECT_GT(s_passes, 5) << "played on";
    EXPECT_EQ(currentDisplayMode(), 0u);
    EXPECT_EQ(g_video.playing, 0u);
}

// The opening video plays at start when the options ask for it, and the options keep asking.
TEST_F(VideoWindowTest, TheOpeningVideoPlaysAtStart) {
    static int seen;
    seen = 0;
    s_onPass = [](int) {
        if (currentVideoEntry() == 12 && g_video.playing) ++seen;
    };
    g_options->playOpeningVideo = 1;
    playOpeningVideo();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(g_options->playOpeningVideo, 1u);
    EXPECT_EQ(g_video.playing, 0u);
}

// Rows outside the table and the empty row play nothing: no window, nothing held, the after-call runs.
TEST_F(VideoWindowTest, RowsWithoutAVideoPlayNothing) {
    static int afterCalls;
    for (int32_t entry : {-1, 0, 105, 1000}) {
        afterCalls = 0;
        EXPECT_EQ(playVideo(entry, [] { ++afterCalls; }), 1) << entry;
        EXPECT_EQ(afterCalls, 1) << entry;
        EXPECT_EQ(videoWindow(), nullptr) << entry;
        EXPECT_EQ(g_video.playing, 0u) << entry;
        EXPECT_FALSE(videoExists(entry)) << entry;
    }
    EXPECT_TRUE(videoExists(12));
}

} // namespace
