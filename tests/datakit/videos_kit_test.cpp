/*
 * Sends the kit's clips through its video writer and the platform's decoder and compares the
 * decoded frames and palette with what was drawn. The shared helper shows the order of calls:
 * open, set the target buffer, decode a frame and step on until the end, then close. The later
 * tests make these calls themselves to check seeking, timing by the fake clock and damaged data.
 * Each test first initialises the headless platform.
 */
#include "datakit/gen_videos.h"
#include "datakit/kit.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "support/kit_folder.h"
#include "ui/video_section.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes every frame; each must match the clip the kit drew, palette included.
void expectDecodesToClip(const kit::Bytes& file, const kit::SmackClip& clip, const std::string& name) {
    plat::SmackVideo* v = plat::smackOpenBytes(file, true);
    ASSERT_NE(v, nullptr) << name;
    // A live view of the decoder: frameNum, newPalette and the palette change under this reference
    // as the loop runs.
    const plat::SmackInfo& info = plat::smackInfo(v);
    ASSERT_EQ(info.width, clip.width) << name;
    ASSERT_EQ(info.height, clip.height) << name;
    ASSERT_EQ(info.frames, clip.frames.size()) << name;
    EXPECT_EQ(info.frameMs, clip.frameMs) << name;
    // The filler makes a pixel that the first frame fails to write show up as a difference, unless
    // the clip has 0xEE there.
    std::vector<uint8_t> buffer(size_t(clip.width) * clip.height, 0xEE);
    plat::smackToBuffer(v, buffer.data(), clip.width, clip.width, clip.height);
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        ASSERT_EQ(info.frameNum, f);
        ASSERT_TRUE(plat::smackDoFrame(v)) << name << " frame " << f;
        // The buffer is not cleared between frames, since blocks a frame skips must keep the
        // pixels of the one before.
        ASSERT_EQ(buffer, clip.frames[f]) << name << " frame " << f;
        if (f == 0) {
            EXPECT_TRUE(info.newPalette);
            for (int i = 0; i < 256; ++i)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(info.palette[i * 3 + k], kit::smackLevel(clip.palette[i][k]))
                        << name << " colour " << i;
        }
        plat::smackNextFrame(v);
    }
    EXPECT_EQ(plat::smackSoundPlaying(v), clip.soundRate != 0) << name;
    plat::smackClose(v);
}

TEST(VideoKit, EveryVideoOfTheTableIsAClipThatDecodesToWhatWasDrawn) {
    plat::init(plat::Backend::Headless);
    // The device must exist before clips open, as the helper expects those with a sound rate to be
    // playing.
    ASSERT_EQ(plat::soundCreateDevice(), plat::DS_OK);
    std::set<std::string> names;
    for (int n = 1; n < kVideoCount; ++n)
        names.insert(videoRow(n).name);
    // The set drops duplicates, so this size proves that no two rows share a name.
    EXPECT_EQ(names.size(), size_t(kVideoCount - 1));
    for (const std::string& name : names) {
        auto it = kitOutput().files().find(kit::kitVideoPath(name));
        ASSERT_NE(it, kitOutput().files().end()) << name;
        expectDecodesToClip(it->second, kit::kitVideoClip(name), name);
    }
    EXPECT_EQ(plat::liveSmackVideos(), 0u);
    plat::init(plat::Backend::Headless);
}

TEST(VideoKit, WriterHandlesOneColourAndManyColourPictures) {
    plat::init(plat::Backend::Headless);
    kit::SmackClip clip;
    clip.width = 16;
    clip.height = 8;
    // The mask keeps each channel within 0 to 63: entry 70 becomes 6, 42, 57.
    for (int i = 0; i < 256; ++i)
        clip.palette[i] = {uint8_t(i & 63), uint8_t((i * 7) & 63), uint8_t(63 - (i & 63))};
    clip.frames.push_back(std::vector<uint8_t>(128, 9)); // one fill, no full blocks
    std::vector<uint8_t> noisy(128);
    // 37 is odd, so the 128 values stay distinct after wrapping to a byte; i = 7 gives 270, stored
    // as 14.
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = uint8_t(i * 37 + 11);
    clip.frames.push_back(noisy); // every block full, every pair distinct
    clip.frames.push_back(noisy); // all skipped
    expectDecodesToClip(kit::writeSmacker(clip), clip, "synthetic");
    plat::init(plat::Backend::Headless);
}

TEST(VideoKit, GotoReplaysFromTheFrameAndWaitFollowsTheClock) {
    plat::init(plat::Backend::Headless);
    plat::setFakeTime(5000);
    kit::SmackClip clip = kit::kitVideoClip("cv01");
    plat::SmackVideo* v = plat::smackOpenBytes(kit::writeSmacker(clip), false);
    ASSERT_NE(v, nullptr);
    std::vector<uint8_t> buffer(size_t(clip.width) * clip.height);
    plat::smackToBuffer(v, buffer.data(), clip.width, clip.width, clip.height);
    EXPECT_EQ(plat::smackWait(v), 0);
    // Four frames are decoded without moving the clock, so the decoder runs ahead and frame 4 is
    // not due yet.
    for (int f = 0; f < 4; ++f) {
        ASSERT_TRUE(plat::smackDoFrame(v));
        plat::smackNextFrame(v);
    }
    const uint32_t due = 5000 + 4 * clip.frameMs; // frame 4's time
    EXPECT_EQ(plat::smackWait(v), 1);
    // One millisecond early must still wait; the exact time must not.
    plat::setFakeTime(due - 1);
    EXPECT_EQ(plat::smackWait(v), 1);
    plat::setFakeTime(due);
    EXPECT_EQ(plat::smackWait(v), 0);
    ASSERT_TRUE(plat::smackGoto(v, 1));
    EXPECT_EQ(plat::smackInfo(v).frameNum, 1u);
    ASSERT_TRUE(plat::smackDoFrame(v));
    // The buffer last held frame 3, so this match shows that going back does not leave later
    // pixels behind.
    EXPECT_EQ(buffer, clip.frames[1]);
    int32_t l, t, w, h;
    ASSERT_TRUE(plat::smackToBufferRect(v, &l, &t, &w, &h));
    EXPECT_EQ(std::vector<int32_t>({l, t, w, h}), std::vector<int32_t>({0, 0, 320, 240}));
    // The first call used up the changed area, so without a new frame there is nothing to report.
    EXPECT_FALSE(plat::smackToBufferRect(v, &l, &t, &w, &h));
    plat::smackClose(v);
}

// Damaged data never reads out of bounds: the video opens or not, and ends at the damage.
TEST(VideoKit, DamagedClipsEndCleanly) {
    plat::init(plat::Backend::Headless);
    const kit::Bytes good = kit::writeSmacker(kit::kitVideoClip("br_01"));
    std::vector<kit::Bytes> damaged;
    // 104 bytes is the fixed Smacker header, so the shortest cut keeps that and nothing else.
    for (size_t cut : {size_t(104), good.size() / 3, good.size() * 2 / 3, good.size() - 5})
        damaged.emplace_back(good.begin(), good.begin() + long(cut));
    // A fixed seed damages the same bytes in every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 20; ++round) {
        kit::Bytes b = good;
        for (int k = 0; k < 40; ++k) {
            state = state * 1103515245u + 12345u;
            // The header is spared, so the picture size stays true. The mask is odd and thus never
            // zero, so each XOR changes its byte.
            b[104 + (state >> 8) % (b.size() - 104)] ^= uint8_t(state >> 24 | 1);
        }
        damaged.push_back(std::move(b));
    }
    for (const auto& bytes : damaged) {
        plat::SmackVideo* v = plat::smackOpenBytes(bytes, false);
        // Refusing to open damaged data is an accepted result.
        if (!v) continue;
        std::vector<uint8_t> buffer(320 * 240);
        plat::smackToBuffer(v, buffer.data(), 320, 320, 240);
        int steps = 0;
        // The limit stops the test from hanging on a clip that never reaches its end.
        while (steps < 100) {
            bool ok = plat::smackDoFrame(v);
            ++steps;
            if (!ok || plat::smackInfo(v).frameNum + 1 >= plat::smackInfo(v).frames) break;
            plat::smackNextFrame(v);
        }
        EXPECT_LE(steps, 10);
        // Holds after a failed decode too: the position must then be the last frame, so a caller
        // that looks for the end finds it.
        EXPECT_EQ(plat::smackInfo(v).frameNum + 1, plat::smackInfo(v).frames);
        plat::smackClose(v);
    }
    EXPECT_EQ(plat::liveSmackVideos(), 0u);
}

} // namespace
