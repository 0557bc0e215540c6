/*
 * Checks the video table, the making of a video section from a layout record, the subtitle parser
 * with its timing, and the handling of videos that cannot be opened. The subtitle functions are
 * free functions that share state between calls, so the fixture resets that state before and after
 * a test. Subtitle tests run in a fixed order: parse a text, look up or start a video by its table
 * number, tick, then read the current text.
 */
#include "platform/files.h"
#include "platform/video.h"
#include "ui/ui_fixture.h"
#include "ui/video_section.h"
#include "ui/win_layout.h"

#include <cstring>
#include <string>

namespace {

class VideoSection : public UiTest {
  protected:
    Window win;
    void SetUp() override {
        UiTest::SetUp();
        resetVideoSections();
        // Placed after the base set-up, which resets the window stack and would drop a window put
        // there earlier.
        place(win, 0, 0, 640, 480);
    }
    void TearDown() override {
        resetVideoSections();
        UiTest::TearDown();
    }
    void parse(const std::string& text) { parseVideoSubtitles(text.data(), text.size()); }
};

// Global because the section takes its completion callback as a plain function address, which can
// carry no test object.
int g_completions = 0;
void countCompletion() {
    ++g_completions;
}

TEST_F(VideoSection, TableRowsFollowTheirSeries) {
    struct Row {
        int number;
        const char* name;
        int flag2, flag3, flag4;
    };
    for (const Row& r : std::initializer_list<Row>{{1, "br_01", 1, 0, 1},
                                                   {11, "scenlose", 0, 0, 1},
                                                   {12, "intro_01", 0, 0, 1},
                                                   {30, "cv18", 0, 0, 1},
                                                   {49, "ca18", 1, 0, 0},
                                                   {62, "CASNORES", 1, 1, 0},
                                                   {82, "cvewin", 0, 0, 1},
                                                   {104, "cawait4", 1, 0, 0}}) {
        EXPECT_STREQ(videoRow(r.number).name, r.name);
        EXPECT_EQ(videoRow(r.number).flag2, r.flag2) << r.name;
        EXPECT_EQ(videoRow(r.number).flag3, r.flag3) << r.name;
        EXPECT_EQ(videoRow(r.number).flag4, r.flag4) << r.name;
    }
    EXPECT_STREQ(videoRow(kVideoCount).name, ""); // outside the table: the empty row
}

TEST_F(VideoSection, LayoutRecordGivesTheThreeFlags) {
    WinControlEntry entry;
    entry.typeBit = kSmackSectionControl;
    entry.common.id = 9;
    entry.common.typeBit = kSmackSectionControl;
    // Just bytes 57 and 65 are set, so a sound flag of 0 shows that the three flags are read from
    // separate places.
    entry.record.assign(69, 0);
    entry.record[57] = 1; // stretch
    entry.record[65] = 1; // holdLastFrame
    Control* c = createControlFromEntry(entry);
    auto* section = dynamic_cast<SmackSectionControl*>(c);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->stretch, 1u);
    EXPECT_EQ(section->sound, 0u);
    EXPECT_EQ(section->holdLastFrame, 1u);
    // The control was never added to a window, so the test deletes it itself.
    delete c;
}

TEST_F(VideoSection, SubtitleLinesShowFromFirstUpToLast) {
    parse(
        "INTRO_01 2\n1000 3000 Hello there\r\n3000 4000 x\nscenwin 1\n0 10 w\n[END]\ncv01 1\n0 9 ignored\n");
    ASSERT_EQ(subtitleVideoCount(), 2u);
    // Video 12 is "intro_01" in the table while the text says "INTRO_01": names match without
    // regard to case. Slots follow the order of the blocks, hence slot 0.
    int32_t slot = subtitleSlotOf(12);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(subtitleSlotOf(13), -1); // after [END]
    struct Case {
        int32_t t, line;
    };
    for (const Case& c : {Case{999, -1}, {1000, 0}, {2999, 0}, {3000, 1}, {3999, 1}, {4000, -1}})
        EXPECT_EQ(subtitleLineAt(slot, c.t), c.line) << c.t;
    // The character after the second number belongs to the text; the carriage return does not.
    subtitleStart(12);
    plat::setFakeTime(plat::tickCount() + 1500);
    subtitleTick(true);
    EXPECT_STREQ(currentSubtitleText(), " Hello there");
}

TEST_F(VideoSection, UnknownNamesLongTextsAndTooManyBlocksAreCut) {
    std::string text = "nosuch 2\nbr_01 1\n0 100 " + std::string(500, 'a') + "\n";
    for (int i = 0; i < 120; ++i)
        text += "br_02 1 0 5 b\n";
    text += "scenwin 1\n0 5 late\n";
    parse(text);
    // "nosuch", "2" are read as names until br_01; its overlong text is cut to 127 bytes.
    ASSERT_EQ(subtitleSlotOf(1), 0);
    subtitleStart(1);
    subtitleTick(true);
    ASSERT_NE(currentSubtitleText(), nullptr);
    EXPECT_EQ(std::strlen(currentSubtitleText()), size_t(kSubtitleTextBytes - 1));
    // Repeated names take a slot each: br_01 and the first 104 of the 120 br_02 blocks fill the
    // 105 places, and the later blocks are dropped.
    EXPECT_EQ(subtitleVideoCount(), 105u);
    EXPECT_EQ(subtitleSlotOf(10), -1);
    // A count larger than the lines present, and a file cut in the middle.
    parse("br_03 1000000000\n0 5 only\n7");
    // The huge count neither fails nor adds lines, and a count of 1 after the earlier 105 shows
    // that parsing replaces the old table.
    ASSERT_EQ(subtitleVideoCount(), 1u);
    EXPECT_EQ(subtitleLineAt(0, 3), 0);
}

TEST_F(VideoSection, MissingFileStillCallsBack) {
    plat::makeDir("anim");
    ControlRecord r;
    r.id = 40;
    r.typeBit = kSmackSectionControl;
    r.width = 320;
    r.height = 240;
    auto* section = new SmackSectionControl(&r);
    win.addControl(section);
    g_completions = 0;
    // Event 136 hands over the callback in p2 and event 151 the video number; both carry the
    // control's id, 40, in p1.
    UiEvent ev = makeEvent(136, 0, 0, 40, reinterpret_cast<uintptr_t>(&countCompletion));
    section->handleEvent(&ev);
    ev = makeEvent(151, 0, 0, 40, 12);
    EXPECT_EQ(section->handleEvent(&ev), 0u);
    EXPECT_EQ(g_completions, 1);
    EXPECT_EQ(section->video, nullptr);
    EXPECT_EQ(section->frameBuffer, nullptr);
    // A file that is not a video counts as missing.
    ASSERT_TRUE(plat::writeFile("ANIM\\intro_01.SMK", "not a video", 11));
    section->openVideo(12);
    // The callback stays registered after its first call, so a second failed opening reports
    // again.
    EXPECT_EQ(g_completions, 2);
    EXPECT_EQ(plat::liveSmackVideos(), 0u);
}

} // namespace
