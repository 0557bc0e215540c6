/*
 * Writes the kit's data folder into the fixture's root and plays its sounds and music through the
 * engine's own sound and CD code, so the generated files are checked as the game reads them. The
 * fixture prepares folder, settings and pack archives; a test then starts the device it needs, and
 * teardown closes both. The landscape loop test needs no engine: it takes the raw samples from the
 * packs in memory and measures them.
 */
#include "datakit/kit.h"
#include "engine/cd_music.h"
#include "engine/pack_archive.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

class SoundKit : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(kit::writeDataFolder(kitOutput(), root.path, &error)) << error;
        resetSoundState();
        resetCdMusicState();
        initEngineSettings();
        openPackArchives();
    }
    void TearDown() override {
        // Sound and CD audio are shut down before the resets, while the state that describes them
        // is still in place.
        shutdownSound();
        closeCdAudio();
        resetSoundState();
        resetCdMusicState();
        EngineTest::TearDown();
    }
};

TEST_F(SoundKit, EverySoundOfTheTablePlaysFromTheKit) {
    initSound();
    ASSERT_TRUE(g_sound.running);
    int named = 0;
    for (const SoundEntry& e : soundTable) {
        // Rows with an empty or all-blank name hold no sound; they are neither played nor counted.
        if (std::string(e.name).find_first_not_of(' ') == std::string::npos) continue;
        ++named;
        EXPECT_GT(playSound(&e, 0, 100, -1, 0), 0) << e.name;
        uint32_t bytes = findSoundByName(&e)->sampleBytes;
        EXPECT_EQ(bytes % (e.bitsPerSample / 8), 0u) << e.name;
        // For 16-bit sound at 11025 Hz the floor is 11025 * 2 / 20 = 1102 bytes.
        EXPECT_GE(bytes, uint32_t(e.sampleRate) * (e.bitsPerSample / 8) / 20) << e.name; // 50 ms at least
    }
    EXPECT_EQ(named, 123);
    // The 8-bit clip is unsigned: silence at 128.
    const auto& clock = kitOutput().packs().at(kit::kMainPack).at(soundTable[5].name);
    EXPECT_EQ(clock.front(), 128);
    double sum = 0;
    for (uint8_t b : clock)
        sum += b;
    EXPECT_NEAR(sum / clock.size(), 128.0, 2.0);
}

TEST_F(SoundKit, MusicFolderHoldsTracksOfBothMoods) {
    g_cdDriveIndex = plat::findCdDrive();
    ASSERT_EQ(g_cdDriveIndex, 12);
    openCdAudio();
    ASSERT_TRUE(g_cdMusic.deviceOpen);
    EXPECT_EQ(g_cdTrackRows, 6);
    for (int t = 2; t <= 5; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "music\\track%02d.wav", t);
        auto wav = plat::readWholeFile(name);
        ASSERT_TRUE(wav) << name;
        // 220500 bytes of samples after a 44-byte header, so the file must be larger than 220544
        // bytes.
        ASSERT_GT(wav->size(), 44u + 22050u * 2 * 5); // five seconds or more
        EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav->begin() + 8, wav->begin() + 16), "WAVEfmt ");
    }
    getTickMs();
    plat::advanceFakeTime(100);
    setMusicMood(0);
    EXPECT_EQ(g_cdMusic.currentTrack, 2);
    // Mood 0 is tied to track 2, but mood 1 may pick any of 3 to 5, so only the range is checked.
    int t = chooseTrack(1);
    EXPECT_GE(t, 3);
    EXPECT_LE(t, 5);
}

} // namespace

namespace {
// The landscape loops restart without a click and do not sound alike: each has its own rate of zero
// crossings or of swells.
TEST(LandscapeLoops, JoinCleanlyAndSoundApart) {
    const auto& items = kitOutput().packs().at(kit::kMainPack);
    struct Look {
        // Both are rates per second, so loops of different lengths can be compared.
        double crossings, swells;
    };
    std::vector<Look> looks;
    for (const char* name :
         {"birds61m.raw", "waves61m.raw", "swamp61m.raw", "river61m.raw", "blizz61m.raw", "jungL61m.raw"}) {
        const auto& bytes = items.at(name);
        std::vector<double> v(bytes.size() / 2);
        // Two little-endian bytes make one signed sample scaled to -1 up to just under 1: bytes 00
        // 80 give -32768, hence -1.0.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = double(int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8))) / 32768.0;
        // The step from the last sample to the first is no larger than the loop's usual steps.
        double largest = 0;
        for (size_t i = 1; i < v.size(); ++i)
            largest = std::max(largest, std::abs(v[i] - v[i - 1]));
        EXPECT_LE(std::abs(v.front() - v.back()), largest) << name;
        double crossings = 0;
        for (size_t i = 1; i < v.size(); ++i)
            crossings += (v[i] >= 0) != (v[i - 1] >= 0);
        // Swells: how often the loudness over 10 ms windows rises through its mean.
        std::vector<double> loud;
        // At 11025 Hz 110 samples last 9.98 ms; a shorter rest at the end is left out.
        for (size_t i = 0; i + 110 <= v.size(); i += 110) {
            double e = 0;
            for (size_t k = i; k < i + 110; ++k)
                e += v[k] * v[k];
            loud.push_back(e);
        }
        const double mean = std::accumulate(loud.begin(), loud.end(), 0.0) / double(loud.size());
        double swells = 0;
        // Only upward passes count, so one swell is counted once and not again as it fades.
        for (size_t i = 1; i < loud.size(); ++i)
            swells += loud[i - 1] < mean && loud[i] >= mean;
        const double seconds = double(v.size()) / 11025.0;
        looks.push_back({crossings / seconds, swells / seconds});
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // The margin is 15% of the larger rate: 1000 against 840 differs (160 > 150), 1000
            // against 860 does not (140).
            const bool crossingsDiffer = std::abs(looks[a].crossings - looks[b].crossings) >
                                         0.15 * std::max(looks[a].crossings, looks[b].crossings);
            const bool swellsDiffer = std::abs(looks[a].swells - looks[b].swells) >= 0.9;
            EXPECT_TRUE(crossingsDiffer || swellsDiffer) << a << " and " << b;
        }
}
} // namespace
