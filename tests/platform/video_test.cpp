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

} // namespace
