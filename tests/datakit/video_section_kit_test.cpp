/*
 * Plays the kit's clips through the video section control and compares what reaches a 1024 x 768
 * back buffer of 16-bit pixels with the clip as the kit drew it. A test calls make() for the
 * window and section, openVideo() with a clip's table number, and then play(), which moves the
 * fake clock and steps the section. Video sections, windows, the back buffer, the clock and the
 * completion count are global, so the fixture sets them up anew for each test.
 */
#include "datakit/gen_videos.h"
#include "datakit/kit.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "ui/screen_update.h"
#include "ui/video_section.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A count and not a flag, so that a callback made twice for one clip is noticed.
int g_done = 0;
void done() {
    ++g_done;
}

// The kit's data folder (packs, clips, subtitles) and a section in a window at (x, y).
class VideoSectionKit : public EngineTest {
  protected:
    Window win;
    // Null until make() has run, so make() must come before play() and any use of the section.
    SmackSectionControl* section = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        resetVideoSections();
        initUi();
        g_backBuffer.init(Bitmap::kPlain, 1024, 768, false);
        g_refreshSuspended = 0;
        g_done = 0;
        // A fixed start makes every due time depend on the steps of play() alone.
        plat::setFakeTime(10000);
    }
    void TearDown() override {
        shutdownUi();
        resetWindowManagerState();
        g_backBuffer.freePixels();
        g_backBuffer.pixels = nullptr;
        resetVideoSections();
        EngineTest::TearDown();
    }
    // The window covers the whole back buffer from (0, 0), so the section's x and y are also
    // buffer coordinates. The options and the callback are set here, before a test opens a clip.
    void make(int16_t x, int16_t y, int16_t w, int16_t h, bool stretch = false, bool hold = false) {
        win.x = win.originX = 0;
        win.y = win.originY = 0;
        win.w = win.originW = win.layoutWidth = win.frameW = 1024;
        win.h = win.originH = win.layoutHeight = win.frameH = 768;
        addWindowToStack(&win, 1, true, 0);
        ControlRecord r;
        r.id = 77;
        r.typeBit = kSmackSectionControl;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        section = new SmackSectionControl(&r);
        section->stretch = stretch;
        section->holdLastFrame = hold;
        section->completion = &done;
        win.addControl(section);
    }
    // Advances the clock in 100 ms steps, stepping the section each time.
    void play(int steps) {
        for (int i = 0; i < steps; ++i) {
            plat::advanceFakeTime(100);
            section->advanceIfDue(1);
        }
    }
    // Assumes 16-bit pixels in rows of 1024, as SetUp() makes them, and does not check x or y.
    uint16_t pixel(int x, int y) { return reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[y * 1024 + x]; }
    // Repeats the colour path for one palette entry: the 8-bit level is cut to 5 bits (255 becomes
    // 31) and packed in the current pixel format.
    uint16_t native(const kit::SmackClip& clip, uint8_t index) {
        return uint16_t(packColor(kit::smackLevel(clip.palette[index][0]) / 8,
                                  kit::smackLevel(clip.palette[index][1]) / 8,
                                  kit::smackLevel(clip.palette[index][2]) / 8));
    }
};

TEST_F(VideoSectionKit, AClipPlaysOneToOneAndClosesWithTheCallback) {
    make(100, 50, 320, 240);
    section->openVideo(12); // intro_01
    ASSERT_NE(section->video, nullptr);
    section->paint();
    const kit::SmackClip clip = kit::kitVideoClip("intro_01");
    for (auto [x, y] : {std::pair{0, 0}, {160, 90}, {300, 10}, {319, 239}})
        ASSERT_EQ(pixel(100 + x, 50 + y), native(clip, clip.frames[0][size_t(y) * 320 + x])) << x << "," << y;
    // The clip's length in 100 ms steps and ten more: 40 frames of 100 ms would get 50 steps. The
    // spare steps cover the rounding down and would show a second callback.
    play(int(clip.frames.size() * clip.frameMs / 100) + 10);
    EXPECT_EQ(g_done, 1);
    EXPECT_EQ(section->video, nullptr);
    EXPECT_EQ(plat::liveSmackVideos(), 0u);
}

TEST_F(VideoSectionKit, ALoopingClipNeverCompletes) {
    make(0, 0, 320, 240);
    section->openVideo(62); // CASNORES
    play(100);
    EXPECT_EQ(g_done, 0);
    ASSERT_NE(section->video, nullptr);
    EXPECT_GE(plat::smackInfo(section->video).frameNum, 1u);
}

TEST_F(VideoSectionKit, AHeldClipStaysOpenAndTellsItsEndOnce) {
    make(0, 0, 320, 240, false, true);
    section->openVideo(1);
    play(30);
    EXPECT_EQ(g_done, 1);
    EXPECT_NE(section->video, nullptr);
    // Hiding the section is what releases a held clip: the state bit is cleared first, then
    // onStateChanged() acts on it.
    section->clearState(kStateShown);
    section->onStateChanged();
    EXPECT_EQ(section->video, nullptr);
}

TEST_F(VideoSectionKit, SubtitlesFollowTheClockWhileTheFilmPlays) {
    ASSERT_EQ(loadVideoSubtitles(), 1);
    make(0, 0, 320, 240);
    section->openVideo(31); // cvwin: 0-2500 and 2500-5000 ms
    EXPECT_EQ(currentSubtitleLine(), 0);
    ASSERT_NE(currentSubtitleText(), nullptr);
    EXPECT_STREQ(currentSubtitleText(), " The campaign's last chapter is won");
    EXPECT_TRUE(subtitleShowing());
    play(24); // 2400 ms
    EXPECT_EQ(currentSubtitleLine(), 0);
    play(1); // 2500 ms
    EXPECT_EQ(currentSubtitleLine(), 1);
    section->closeVideo();
    EXPECT_FALSE(subtitleShowing());
    section->openVideo(1); // br_01 has none
    EXPECT_EQ(currentSubtitleSlot(), -1);
}

TEST_F(VideoSectionKit, StretchingMapsTheLastSectionColumnInsideTheVideo) {
    make(0, 0, 640, 480, true);
    section->openVideo(12);
    section->paint();
    const kit::SmackClip clip = kit::kitVideoClip("intro_01");
    // Column 639 reads video column 318; row 479 reads video row 238.
    EXPECT_EQ(pixel(639, 479), native(clip, clip.frames[0][238 * 320 + 318]));
    EXPECT_EQ(pixel(0, 0), native(clip, clip.frames[0][0]));
}

TEST_F(VideoSectionKit, AFullWidthSectionInAWindowMarksWholeColumns) {
    make(0, 0, 640, 480); // 1:1, so the 320 x 240 picture fills only the upper part
    section->openVideo(12);
    section->paint();
    for (uint32_t mode : {1u, 0u}) {
        g_engineSettings->displayMode = mode;
        // Mode 0 can pass only when the partial rectangles of the mode 1 round are gone, so the
        // screen is updated before the step that is examined.
        updateScreen(true, false);
        play(1);
        ASSERT_FALSE(dirtyRects().empty());
        // Stays true only if every rectangle spans rows 0 to 479, both included; one that ends at
        // the picture's last row, 239, makes it false.
        bool allWhole = true;
        for (const ScreenRect& r : dirtyRects())
            allWhole = allWhole && r.top == 0 && r.bottom == 479;
        // Every frame reports its whole picture; only the window mode widens it to the section.
        EXPECT_EQ(allWhole, mode == 0) << "display mode " << mode;
    }
}

} // namespace
