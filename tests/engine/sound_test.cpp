#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "support/engine_fixture.h"
#include "support/pack_image.h"
#include "support/sound_voices.h"

#include <string>
#include <vector>

namespace {

const SoundEntry* kButton = &soundTable[1]; // 16-bit 11025 Hz
const SoundEntry* kClock = &soundTable[5];  // 8-bit 22050 Hz
const SoundEntry* kChug = &soundTable[19];  // frequency control
const SoundEntry* kPage = &soundTable[12];

class Sounds : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetSoundState();
        initEngineSettings();
        plat::makeDir("data");
        // 0.1 s of samples each; the page sound's item is cut below one frame.
        std::string tenth(2205 * 2, '\x10');
        std::string pack = pk2Image({{kButton->name, tenth},
                                     {kClock->name, std::string(2205, '\x90')},
                                     {kChug->name, tenth},
                                     {kPage->name, "x"}});
        ASSERT_TRUE(plat::writeFile("data/sfx.pk2", pack.data(), pack.size()));
        openPackArchives();
        getTickMs();
        plat::advanceFakeTime(5000);
    }
    void TearDown() override {
        resetSoundState();
        EngineTest::TearDown();
    }
    void start() {
        initSound();
        ASSERT_TRUE(g_sound.running);
        plat::clearSoundCalls();
    }
    size_t calls(const char* op) { return plat::countSoundCalls(op); }
    std::vector<int64_t> args(const char* op) {
        std::vector<int64_t> out;
        for (const auto& c : plat::soundCalls())
            if (c.op == op) out.push_back(c.arg);
        return out;
    }
    static int64_t created(uint32_t flags, uint32_t bytes) { return (int64_t(flags) << 32) | bytes; }
    // The text of the fatal stop the call ends in.
    template <class F> std::string fatalText(F f) {
        try {
            f();
        } catch (const plat::ProcessExit&) {
            return plat::shownMessageBoxes().empty() ? "" : plat::shownMessageBoxes().back().text;
        }
        return "<no stop>";
    }
};

TEST_F(Sounds, StartSetsUpThePrimaryBuffer) {
    initSound();
    std::vector<std::string> ops;
    for (const auto& c : plat::soundCalls())
        ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"DirectSoundCreate", "SetCooperativeLevel", "CreateSoundBuffer",
                                             "GetFormat", "SetFormat", "Play"}));
    EXPECT_EQ(args("SetCooperativeLevel"), std::vector<int64_t>{3});
    EXPECT_EQ(args("CreateSoundBuffer"), std::vector<int64_t>{created(1, 0)});
    EXPECT_EQ(args("SetFormat"), std::vector<int64_t>{11025});
    EXPECT_EQ(args("Play"), std::vector<int64_t>{plat::DSBPLAY_LOOPING});
}

TEST_F(Sounds, WithoutADeviceEverythingIsSilentAndNotRetried) {
    plat::setHeadlessSoundDevice(false);
    initSound();
    EXPECT_TRUE(g_sound.soundFailed);
    plat::setHeadlessSoundDevice(true);
    EXPECT_EQ(playSound(kButton, 0, 100, -1, 0), -1);
    acquireSound(kButton);
    preloadSound(kChug, 0, 0);
    stopSound(kButton);
    stopVoice(1);
    setVoiceVolume(1, 50);
    setSoundFrequency(kChug, 9000);
    releaseSound(kButton);
    plat::advanceFakeTime(1000);
    updateSounds();
    initSound();
    setSoundVolumeSetting(80);
    shutdownSound();
    EXPECT_EQ(plat::soundCalls().size(), 1u); // the one failed DirectSoundCreate
    EXPECT_EQ(g_soundList, nullptr);
}

TEST_F(Sounds, SecondPlayDuplicatesAndAnIdleCachedVoiceIsReused) {
    start();
    acquireSound(kButton); // loads the sample into the cached first voice
    EXPECT_EQ(calls("Lock"), 1u);
    int a = playSound(kButton, 0, 100, -1, 0);
    int b = playSound(kButton, 0, 100, -1, 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(calls("Lock"), 1u); // read once
    EXPECT_EQ(calls("CreateSoundBuffer"), 1u);
    EXPECT_EQ(calls("DuplicateSoundBuffer"), 1u);
    EXPECT_EQ(voicesOf(kButton), 2u);

    // Both end; the upkeep releases the duplicate and keeps the referenced sound's own buffer.
    plat::advanceFakeTime(600);
    updateSounds();
    EXPECT_EQ(voicesOf(kButton), 1u);
    int c = playSound(kButton, 0, 100, -1, 0);
    EXPECT_GT(c, b);
    EXPECT_EQ(calls("CreateSoundBuffer") + calls("DuplicateSoundBuffer"), 2u);

    // Without a reference the last voice goes too, and the sample must be read again.
    releaseSound(kButton);
    plat::advanceFakeTime(600);
    updateSounds();
    EXPECT_EQ(findSoundByName(kButton), nullptr);
    EXPECT_EQ(plat::liveSoundBuffers(), 1u); // the primary buffer
    playSound(kButton, 0, 100, -1, 0);
    EXPECT_EQ(calls("Lock"), 2u);
}

TEST_F(Sounds, DelayedStartBeginsWithSilenceAndNeverSharesAVoice) {
    start();
    acquireSound(kButton);
    int idle = playSound(kButton, 0, 100, -1, 0);
    stopVoice(idle); // cached again, idle
    uint32_t now = getTickMs();
    int late = playSound(kButton, 0, 100, -1, now + 300);
    ASSERT_GT(late, 0);
    EXPECT_EQ(calls("DuplicateSoundBuffer"), 0u);
    // 300 ms at 22050 bytes a second is 6615 bytes, rounded down to 6614.
    EXPECT_EQ(args("CreateSoundBuffer").back(), created(0x88, 6614 + 4410));
    EXPECT_EQ(voicesOf(kButton), 2u);

    // Far ahead is capped at 30 s of lead-in; a start already past plays at once on the idle voice.
    playSound(kButton, 0, 100, -1, now + 0x7FFFFFF0u);
    EXPECT_EQ(args("CreateSoundBuffer").back(), created(0x88, 661500 + 4410));
    size_t made = calls("CreateSoundBuffer");
    EXPECT_GT(playSound(kButton, 0, 100, -1, now - 10), 0);
    EXPECT_EQ(calls("CreateSoundBuffer"), made);

    // An 8-bit lead-in is filled with its silent middle value.
    playSound(kClock, 0, 100, -1, now + 100);
    EXPECT_EQ(args("CreateSoundBuffer").back(), created(0x88, 2204 + 2205));
}

TEST_F(Sounds, SuppressCountBlocksOnlyOneShotSounds) {
    start();
    g_soundSuppressCount = 1;
    EXPECT_EQ(playSound(kButton, 0, 100, -1, 0), -1);
    EXPECT_GT(playSound(kChug, 1, 100, -1, 0), 0);
    g_soundSuppressCount = 0;
    EXPECT_GT(playSound(kButton, 0, 100, -1, 0), 0);
}

TEST_F(Sounds, AttenuationFollowsVolumeAndSetting) {
    start();
    struct Case {
        uint8_t volume;
        int32_t setting;
        int64_t expected;
    };
    for (Case c : {Case{50, 100, -1500}, Case{0, 100, -3000}, Case{70, 100, -899}, Case{100, 1, -3960},
                   Case{0, 1, -6960}, Case{50, 50, -3500}}) {
        SCOPED_TRACE(int(c.volume));
        setSoundVolumeSetting(c.setting);
        plat::clearSoundCalls();
        int v = playSound(kButton, 1, c.volume, -1, 0);
        ASSERT_EQ(args("SetVolume"), std::vector<int64_t>{c.expected});
        setVoiceVolume(v, c.volume); // same attenuation: no call
        EXPECT_EQ(calls("SetVolume"), 1u);
        stopSound(kButton);
    }
    // Full volume at full setting is the buffer's own level: nothing to set.
    setSoundVolumeSetting(100);
    plat::clearSoundCalls();
    playSound(kButton, 0, 100, -1, 0);
    EXPECT_EQ(calls("SetVolume"), 0u);
}

TEST_F(Sounds, RatesAreSetOnlyWhenTheyDifferAndRefusalsAreIgnored) {
    start();
    playSound(kButton, 0, 100, -1, 0);
    playSound(kButton, 0, 100, 11025, 0);
    EXPECT_EQ(calls("SetFrequency"), 0u);
    EXPECT_GT(playSound(kButton, 0, 100, 16000, 0), 0); // no frequency control: refused, ignored
    EXPECT_EQ(calls("SetFrequency"), 1u);

    int chug = playSound(kChug, 1, 100, 8000, 0);
    setVoiceFrequency(chug, 8000);
    setVoiceFrequency(chug, -1);
    setVoiceFrequency(chug, 14000);
    setSoundFrequency(kChug, 15000);
    EXPECT_EQ(args("SetFrequency"), (std::vector<int64_t>{16000, 8000, 14000, 15000}));
    // Stopped and started again at the table's rate, the cached buffer is set back.
    acquireSound(kChug);
    stopVoice(chug);
    playSound(kChug, 1, 100, -1, 0);
    EXPECT_EQ(args("SetFrequency").back(), 11025);
    EXPECT_EQ(plat::countSoundCalls("DirectSoundCreate"), 0u);
}

TEST_F(Sounds, StopsAndUnknownIdsAndVolumeSettingZero) {
    start();
    stopVoice(12345);
    stopSound(kChug);
    releaseSound(kChug);
    EXPECT_TRUE(plat::soundCalls().empty());

    int a = playSound(kButton, 1, 100, -1, 0);
    playSound(kButton, 1, 100, -1, 0);
    stopVoice(a);
    EXPECT_EQ(voicesOf(kButton), 1u);
    stopSound(kButton);
    EXPECT_EQ(findSoundByName(kButton), nullptr);

    playSound(kChug, 1, 100, -1, 0);
    acquireSound(kButton);
    setSoundVolumeSetting(0);
    EXPECT_FALSE(g_sound.running);
    EXPECT_EQ(g_soundList, nullptr);
    EXPECT_EQ(plat::liveSoundBuffers(), 0u);
    EXPECT_FALSE(plat::soundDeviceOpen());
    setSoundVolumeSetting(40);
    EXPECT_TRUE(g_sound.running);
    EXPECT_GT(playSound(kButton, 0, 100, -1, 0), 0);
}

TEST_F(Sounds, ASampleWithoutAWholeFrameIsRefused) {
    start();
    EXPECT_EQ(playSound(kPage, 0, 100, -1, 0), -1);
    EXPECT_EQ(findSoundByName(kPage), nullptr);
    EXPECT_EQ(plat::liveSoundBuffers(), 1u);
}

TEST_F(Sounds, DeviceFailuresStopTheGameOnce) {
    start();
    plat::failSoundCall("Play", int32_t(0x8878000A));
    EXPECT_EQ(fatalText([] { playSound(kButton, 0, 100, -1, 0); }), "DirectSound Error #10");
    plat::failSoundCall("Stop", int32_t(0x80004005));
    stopSound(kButton); // later failures are ignored
    EXPECT_EQ(plat::shownMessageBoxes().size(), 1u);
    // A first refused buffer is retried without controls; then no volume is set any more.
    resetEngineCoreState();
    plat::failSoundCall("CreateSoundBuffer", plat::DSERR_CONTROLUNAVAIL);
    EXPECT_GT(playSound(kChug, 0, 10, -1, 0), 0);
    EXPECT_EQ(args("CreateSoundBuffer").back(), created(0, 4410));
    EXPECT_FALSE(g_sound.volumeControlAvailable);
    EXPECT_EQ(calls("SetVolume"), 0u);
}

} // namespace
