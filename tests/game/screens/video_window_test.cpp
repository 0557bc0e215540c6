// The video playback window on the program's start path: a windowed video over the set-up screen,
// full-screen videos in a window and in a full-screen display (played out or skipped), the opening
// video, and rows that name no video.
#include "game/game_fixture.h"

#include "engine/color.h"
#include "engine/display.h"
#include "engine/pixel_format.h"
#include "platform/display.h"
#include "platform/video.h"
#include "screens/video_window.h"
#include "screens/video_window_ids.h"
#include "ui/video_section.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The film's frame k as the kit's file holds it: palette indices and the 8-bit palette.
struct Frame {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t palette[768] = {};
};
Frame decodedFrame(int32_t entry, uint32_t k) {
    Frame f;
    plat::SmackVideo* v = plat::smackOpen(std::string(".\\anim\\") + videoRow(entry).name + ".SMK", false);
    if (!v) return f;
    f.width = plat::smackInfo(v).width;
    f.height = plat::smackInfo(v).height;
    f.pixels.assign(size_t(f.width) * f.height, 0);
    plat::smackToBuffer(v, f.pixels.data(), f.width, f.width, f.height);
    for (uint32_t i = 0; i <= k; ++i) {
        plat::smackDoFrame(v);
        if (i < k) plat::smackNextFrame(v);
    }
    std::memcpy(f.palette, plat::smackInfo(v).palette, 768);
    plat::smackClose(v);
    return f;
}

// How many pixels of the section's rectangle on screen differ from frame k, converted through the
// video's palette and scaled to the section (the row and column each pixel samples); the first one off.
// A subtitle line showing is drawn over the film: its box is left out.
int64_t pixelsOffFrame(const Control& section, int32_t entry, uint32_t k, std::string& first) {
    const Frame f = decodedFrame(entry, k);
    if (f.pixels.empty()) return -1;
    const int32_t sx = section.screenX(), sy = section.screenY(), w = section.rec.width,
                  h = section.rec.height;
    const bool scaled = int32_t(f.width) != w || int32_t(f.height) != h;
    const plat::PaletteEntry* shown = plat::currentPalette();
    const bool subtitled = subtitleShowing();
    const SubtitleBox box = subtitleBox();
    int64_t off = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (subtitled && sx + x >= box.x && sx + x < box.x + box.width && sy + y >= box.y &&
                sy + y < box.y + box.height)
                continue;
            const uint32_t row = scaled ? uint32_t(int64_t(y) * (f.height - 1) / h) : uint32_t(y);
            const uint32_t col = scaled ? uint32_t(int64_t(x) * (f.width - 1) / w) : uint32_t(x);
            const uint8_t index = f.pixels[size_t(row) * f.width + col];
            const uint8_t* rgb = f.palette + index * 3;
            const uint32_t pixel = plat::primaryPixel(sx + x, sy + y);
            bool same;
            if (plat::primaryBytesPerPixel() == 1) // the display's palette is the video's
                same = shown && shown[pixel].red == rgb[0] && shown[pixel].green == rgb[1] &&
                       shown[pixel].blue == rgb[2];
            else
                same = pixel == packColor(rgb[0] / 8, rgb[1] / 8, rgb[2] / 8);
            if (!same && !off++)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + " index " +
                        std::to_string(index) + " shown " + std::to_string(pixel);
        }
    return off;
}

// The narrator's film in its small window over the running screen, and the campaign's closing film in
// a full-screen display: while each plays, the section's rectangle on screen comes to be the film's
// frame, converted through its palette and scaled to the section, for two frames.
TEST_F(VideoWindowTest, TheSectionShowsTheFilmsFrames) {
    static std::map<uint32_t, int64_t> fewestOff;
    static std::map<uint32_t, std::string> firstOff;
    static int32_t entryPlaying;
    s_onPass = [](int) {
        Window* w = videoWindow();
        auto* s = w ? dynamic_cast<SmackSectionControl*>(w->findControl(kVideoWindowSection)) : nullptr;
        if (!s || !s->video || plat::smackInfo(s->video).frameNum == 0) return;
        const uint32_t k = plat::smackInfo(s->video).frameNum - 1; // the frame last decoded
        if ((k != 2 && k != 5) || (fewestOff.count(k) && fewestOff[k] == 0)) return;
        std::string first;
        const int64_t off = pixelsOffFrame(*s, entryPlaying, k, first);
        if (!fewestOff.count(k) || off < fewestOff[k]) fewestOff[k] = off, firstOff[k] = first;
    };
    for (const int32_t entry : {83, 82}) {
        SCOPED_TRACE(entry);
        fewestOff.clear();
        firstOff.clear();
        entryPlaying = entry;
        if (entry == 82) fullScreen(0);
        ASSERT_EQ(playVideo(entry, nullptr), 1);
        for (int passes = 0; g_video.playing && passes < 400; ++passes)
            runMainLoopPass();
        EXPECT_EQ(g_video.playing, 0u);
        for (const uint32_t k : {2u, 5u})
            EXPECT_TRUE(fewestOff.count(k) && fewestOff[k] == 0)
                << "frame " << k << ": " << fewestOff[k] << " off, first " << firstOff[k];
    }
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
