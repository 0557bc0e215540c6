#include "datakit/kit.h"
#include "engine/cd_music.h"
#include "engine/pack_archive.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "support/engine_fixture.h"

#include <cstdio>
#include <string>

namespace {

const kit::Output& kitOutput() {
    static const kit::Output out = kit::generateAll();
    return out;
}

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
        if (std::string(e.name).find_first_not_of(' ') == std::string::npos) continue;
        ++named;
        EXPECT_GT(playSound(&e, 0, 100, -1, 0), 0) << e.name;
        uint32_t bytes = findSoundByName(&e)->sampleBytes;
        EXPECT_EQ(bytes % (e.bitsPerSample / 8), 0u) << e.name;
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
        ASSERT_GT(wav->size(), 44u + 22050u * 2 * 5); // five seconds or more
        EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav->begin() + 8, wav->begin() + 16), "WAVEfmt ");
    }
    getTickMs();
    plat::advanceFakeTime(100);
    setMusicMood(0);
    EXPECT_EQ(g_cdMusic.currentTrack, 2);
    int t = chooseTrack(1);
    EXPECT_GE(t, 3);
    EXPECT_LE(t, 5);
}

} // namespace
