/*
 * Checks the CD music engine by the MCI command strings it sends, by the headless mixer's value
 * and by the shared state in g_cdMusic and g_cdTracks. A test opens the device, asks for a mood,
 * track or volume, and compares what was sent after a remembered mark. Mood changes on a playing
 * track need the fake clock to move and the transition update to run, while a first mood or a
 * direct play acts at once. The track table is filled by opening the device, so the number of
 * headless tracks has to be set before that call.
 */
#include "engine/cd_music.h"
#include "engine/main_window.h"
#include "platform/clock.h"
#include "platform/music.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

// Both ends of a test reset the music state, because it lives in globals that outlast the fixture
// object.
class CdMusic : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetCdMusicState();
        initEngineSettings(); // music volume 40
        plat::setHeadlessCdTracks(16);
        // The index counts drive letters from A, so 12 is the "M:" seen in the expected open
        // command.
        g_cdDriveIndex = 12;
        getTickMs();
        plat::advanceFakeTime(1000);
    }
    void TearDown() override {
        resetCdMusicState();
        EngineTest::TearDown();
    }
    // The start is clamped to the list's size, so a mark beyond the end gives an empty result
    // instead of an invalid iterator range.
    std::vector<std::string> commandsSince(size_t from) {
        const auto& all = plat::mciCommands();
        return {all.begin() + std::min(from, all.size()), all.end()};
    }
    // Runs one transition update per call however large the step, so a long wait is seen by the
    // engine as a single late tick.
    void tickAfter(uint32_t ms) {
        plat::advanceFakeTime(ms);
        updateMusicTransition();
    }
};

TEST_F(CdMusic, WithoutDriveNothingIsEverSent) {
    g_cdDriveIndex = -1;
    openCdAudio();
    setMusicMood(1);
    setMusicVolume(70, -1, -1);
    playTrack(3, 1);
    tickAfter(600);
    playNextTrack();
    pauseMusic();
    resumeMusic();
    stopMusic();
    closeCdAudio();
    EXPECT_TRUE(plat::mciCommands().empty());
    EXPECT_TRUE(g_cdMusic.deviceUnavailable);
}

TEST_F(CdMusic, OpenCountsRowsAndLastRowPlaysWithoutEnd) {
    plat::setHeadlessCdTracks(12);
    openCdAudio();
    ASSERT_TRUE(g_cdMusic.deviceOpen);
    EXPECT_EQ(plat::mciCommands(), (std::vector<std::string>{"open M: type cdaudio alias musicCD shareable ",
                                                             "set musicCD time format tmsf", "stop musicCD",
                                                             "status musicCD number of tracks"}));
    // Rows are indexed by track number and row 0 is no track, hence 13 rows for 12 tracks. Track 5
    // stops where track 6 begins, but track 12 has no successor to name, so its command carries no
    // "to" part.
    EXPECT_EQ(g_cdTrackRows, 13);
    size_t mark = plat::mciCommands().size();
    playTrack(5, 0);
    playTrack(5, 0); // already playing, not forced
    playTrack(12, 0);
    EXPECT_EQ(commandsSince(mark),
              (std::vector<std::string>{"play musicCD from 5 to 6 notify", "play musicCD from 12 notify"}));
    EXPECT_EQ(plat::playingCdTrack(), 12);
    // The mixer's CD line: 40 % music volume, 65 % for a mood-1 track.
    EXPECT_EQ(plat::cdMixerValue(), uint32_t(26 * 0.01 * 65535));
}

// The one recorded command is the failed open. Neither a volume change nor a second open adds
// another, although the drive has tracks by then.
TEST_F(CdMusic, FailedOpenIsNeverRetried) {
    plat::setHeadlessCdTracks(0);
    openCdAudio();
    EXPECT_TRUE(g_cdMusic.deviceUnavailable);
    plat::setHeadlessCdTracks(16);
    setMusicVolume(60, -1, -1);
    openCdAudio();
    EXPECT_EQ(plat::mciCommands().size(), 1u);
}

TEST_F(CdMusic, MoodWithoutTracksChoosesNone) {
    plat::setHeadlessCdTracks(1); // two rows, both never chosen
    openCdAudio();
    ASSERT_EQ(g_cdTrackRows, 2);
    ASSERT_TRUE(g_cdMusic.deviceOpen);
    EXPECT_EQ(chooseTrack(1), -1);
    size_t mark = plat::mciCommands().size();
    setMusicMood(1);
    // 600 ms is longer than the half-second fade, so a pending switch would have shown itself
    // here.
    tickAfter(600);
    EXPECT_TRUE(commandsSince(mark).empty());
    EXPECT_EQ(g_cdMusic.currentTrack, -1);
}

TEST_F(CdMusic, RecencyRuleLeavesTheTrackPlayedLongestAgo) {
    plat::setHeadlessCdTracks(5); // rows 3, 4, 5 are mood 1
    openCdAudio();
    struct Case {
        uint32_t s3, s4, s5;
        int expected;
    };
    // The stamps set on opening are overwritten, which makes the result certain: the smallest
    // stamp wins, for example 100 among 5000, 100 and 3000 picks row 4. The winner then takes the
    // counter's value and the counter moves on by 1000, so it becomes the most recent.
    for (Case c : {Case{5000, 100, 3000, 4}, Case{1, 2, 3, 3}, Case{900, 7000, 800, 5}}) {
        g_cdTracks[3].playStamp = c.s3;
        g_cdTracks[4].playStamp = c.s4;
        g_cdTracks[5].playStamp = c.s5;
        uint32_t counter = g_cdMusic.stampCounter;
        EXPECT_EQ(chooseTrack(1), c.expected);
        EXPECT_EQ(g_cdTracks[c.expected].playStamp, counter);
        EXPECT_EQ(g_cdMusic.stampCounter, counter + 1000);
    }
}

TEST_F(CdMusic, MoodSwitchFadesOutOverHalfASecondThenPlays) {
    openCdAudio();
    setMusicMood(0);
    // With nothing playing there is nothing to fade, so track 2 starts without a tick.
    ASSERT_EQ(g_cdMusic.currentTrack, 2);
    EXPECT_EQ(plat::cdMixerValue(), uint32_t(35 * 0.01 * 65535)); // 40 % x 88 %
    size_t mark = plat::mciCommands().size();
    setMusicMood(1);
    EXPECT_EQ(g_cdMusic.fadePercent, 100);
    std::vector<int> fades;
    for (int i = 0; i < 5; ++i) {
        tickAfter(100);
        fades.push_back(g_cdMusic.fadePercent);
    }
    // A fade loses 20 points per 100 ms. The fifth tick reaches 500 ms, where the old track is
    // stopped, the new one starts and the fade is back at 100.
    EXPECT_EQ(fades, (std::vector<int>{80, 60, 40, 20, 100}));
    int chosen = g_cdMusic.currentTrack;
    ASSERT_GE(chosen, 3);
    // Track 16 is the last one, so its play command has no end.
    std::string to = chosen == 16 ? "" : " to " + std::to_string(chosen + 1);
    EXPECT_EQ(commandsSince(mark),
              (std::vector<std::string>{"stop musicCD wait",
                                        "play musicCD from " + std::to_string(chosen) + to + " notify"}));
    EXPECT_EQ(g_cdMusic.switchTime, 0u);
    EXPECT_EQ(plat::cdMixerValue(), uint32_t(26 * 0.01 * 65535));
}

TEST_F(CdMusic, VolumeZeroClosesAndRaisingItResumesTheLastMood) {
    openCdAudio();
    uint32_t saved = g_cdMusic.savedMixerValue;
    setMusicMood(1);
    ASSERT_GE(g_cdMusic.currentTrack, 3);
    setMusicVolume(0, -1, -1);
    EXPECT_FALSE(g_cdMusic.deviceOpen);
    EXPECT_EQ(plat::cdMixerValue(), saved);
    EXPECT_EQ(plat::mciCommands().back(), "close musicCD");
    size_t mark = plat::mciCommands().size();
    setMusicVolume(50, -1, -1);
    ASSERT_TRUE(g_cdMusic.deviceOpen);
    auto sent = commandsSince(mark);
    // Four commands open the device, as in the opening test, and the fifth plays a track.
    ASSERT_EQ(sent.size(), 5u);
    // Opening stamps the rows afresh, so any track of the mood may come back.
    EXPECT_EQ(sent[4].rfind("play musicCD from ", 0), 0u);
    EXPECT_EQ(g_cdTracks[g_cdMusic.currentTrack].mood, 1);
}

TEST_F(CdMusic, TrackEndsRepeatOrDrawAndPauseHoldsTheMusic) {
    openCdAudio();
    setMusicMood(0);
    size_t mark = plat::mciCommands().size();
    playNextTrack(); // track 2 repeats
    EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{"play musicCD from 2 to 3 notify"}));
    setMusicMood(1);
    // One tick of 500 ms covers the whole fade, so the mood-1 track is already playing afterwards.
    tickAfter(500);
    int first = g_cdMusic.currentTrack;
    plat::endHeadlessTrack(); // reaches the main window as a notification
    pumpWindowMessages();
    EXPECT_NE(g_cdMusic.currentTrack, first);
    EXPECT_EQ(g_cdMusic.currentMood, 1);

    // Pauses are counted: two of them need two resumes, so the first resume leaves the music
    // silent. The volume change in between must not start it either.
    pauseMusic();
    pauseMusic();
    EXPECT_EQ(plat::playingCdTrack(), -1);
    setMusicMood(0); // ignored while paused
    setMusicVolume(60, -1, -1);
    resumeMusic();
    EXPECT_EQ(plat::playingCdTrack(), -1);
    resumeMusic();
    tickAfter(20);
    EXPECT_GE(plat::playingCdTrack(), 3);
}

// An error after a successful open differs from a failed open: the device is closed, yet it can be
// opened again later.
TEST_F(CdMusic, CommandErrorIsLoggedAndClosesTheDevice) {
    g_logLevel = 2;
    startLogFile();
    openCdAudio();
    plat::failMciCommand("play", plat::MCIERR_HARDWARE);
    playTrack(4, 0);
    EXPECT_FALSE(g_cdMusic.deviceOpen);
    EXPECT_EQ(g_cdMusic.currentTrack, -1);
    EXPECT_FALSE(plat::cdMixerOpen());
    EXPECT_EQ(plat::mciCommands().back(), "close musicCD");
    EXPECT_GT(readFile("kdx.LOG").size(), 20u);
    // Music stays off until the volume opens the device again.
    setMusicMood(1);
    // This is the volume already in force, so even an unchanged non-zero setting reopens the
    // closed device.
    setMusicVolume(40, -1, -1);
    EXPECT_TRUE(g_cdMusic.deviceOpen);
}

} // namespace
