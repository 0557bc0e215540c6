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
