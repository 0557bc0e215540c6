#include "platform/av_library.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace plat;

TEST(SmackVideos, WhatHoldsNoVideoDoesNotOpen) {
    init(Backend::Headless);
    TempRoot root;
    setFileRoot(root.path);
    std::vector<uint8_t> header = {'S', 'M', 'K', '2', 64, 0, 0, 0, 48, 0, 0, 0, 5, 0, 0, 0};
    const std::vector<std::vector<uint8_t>> cases = {
        {},                              // empty
        std::vector<uint8_t>(300, 0xA5), // not a video
        header,                          // header cut short
    };
    for (const auto& bytes : cases)
        EXPECT_EQ(smackOpenBytes(bytes, false), nullptr) << bytes.size();
    EXPECT_EQ(smackOpen("anim\\nothere.SMK", false), nullptr);
    ASSERT_TRUE(makeDir("anim"));
    ASSERT_TRUE(writeFile("anim\\junk.smk", cases[1].data(), cases[1].size()));
    EXPECT_EQ(smackOpen("ANIM\\JUNK.SMK", false), nullptr);
    EXPECT_EQ(liveSmackVideos(), 0u);
}

// A header whose frame size and type tables (5 bytes a frame, one more frame with the ring flag) cannot
// fit the file is refused before the decoder sees it: FFmpeg would first read every claimed frame's size.
TEST(SmackVideos, AFrameCountTheFileCannotHoldIsRefusedBeforeTheDecoder) {
    init(Backend::Headless);
    auto* av = const_cast<AvLibrary*>(avLibrary());
    ASSERT_NE(av, nullptr);
    static int opened;
    static int (*realOpen)(AVFormatContext**, const char*, const AVInputFormat*, AVDictionary**);
    realOpen = av->avformat_open_input;
    av->avformat_open_input = [](AVFormatContext** f, const char* url, const AVInputFormat* fmt,
                                 AVDictionary** options) { return ++opened, realOpen(f, url, fmt, options); };
    const auto header = [](uint32_t frames, uint32_t flags, size_t size) {
        std::vector<uint8_t> b(size, 0);
        const auto put = [&](size_t at, uint32_t v) {
            for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
                b[at + i] = uint8_t(v >> (8 * i));
        };
        b[0] = 'S', b[1] = 'M', b[2] = 'K', b[3] = '2';
        put(4, 64), put(8, 48), put(12, frames), put(16, 100), put(20, flags);
        return b;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        int decoderAsked;
    };
    const Case cases[] = {
        {header(16500000, 0, 88), 0}, // the damaged video: 16.5 million frames in 88 bytes
        {header(3, 0, 104 + 15), 1},  // the tables fit (the rest is missing: the decoder refuses it)
        {header(3, 0, 104 + 14), 0},  {header(3, 1, 104 + 15), 0}, // the ring frame's entry does not fit
        {header(3, 1, 104 + 20), 1},
    };
    for (const Case& c : cases) {
        opened = 0;
        EXPECT_EQ(smackOpenBytes(c.bytes, false), nullptr);
        EXPECT_EQ(opened, c.decoderAsked) << c.bytes.size();
    }
    av->avformat_open_input = realOpen;
    EXPECT_EQ(liveSmackVideos(), 0u);
}

// The system's FFmpeg is opened by name when the first video plays: every function the player calls
// must be found in it, and a library that is missing leaves the game without videos, not stopped.
TEST(SmackVideos, TheSystemsFfmpegOpensWithEveryFunctionAndAMissingOneLeavesNone) {
    const AvLibrary* av = avLibrary();
    ASSERT_NE(av, nullptr);
    for (void* fn : {(void*)av->av_log_set_level, (void*)av->av_read_frame, (void*)av->avcodec_receive_frame})
        EXPECT_NE(fn, nullptr);
    EXPECT_EQ(avLibrary(), av); // opened once
    EXPECT_EQ(openAvLibrary("libavutil.so.0-kdx-missing", "libavcodec.so", "libavformat.so"), nullptr);
    EXPECT_EQ(openAvLibrary("libavutil.so", "libavcodec.so", "libc.so.6"), nullptr); // no such functions
}

} // namespace
