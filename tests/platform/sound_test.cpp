/*
 * Checks sound buffers, the software mixer and CD music commands against a headless backend, where
 * time moves only through advanceFakeTime or by mixing. Buffer tests fill a buffer with a
 * generated sine, play it, and compare byte positions or the mixed samples with values worked out
 * from the rate. The mixer test measures loudness and pitch by RMS and zero crossings. The CD
 * tests send command strings, end tracks by hand and read the window queue for the notification.
 */
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "support/temp_dir.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using namespace plat;

// Gives each buffer test a headless device and a file root of its own. The fatal assertion in
// SetUp keeps a test body from running when the device cannot be created.
class SoundBuffers : public ::testing::Test {
  protected:
    TempRoot root;
    void SetUp() override {
        init(Backend::Headless);
        setFileRoot(root.path);
        ASSERT_EQ(soundCreateDevice(), DS_OK);
    }
    void TearDown() override { init(Backend::Headless); }

    // One second of a sine at `hz`, 16-bit mono 11025 Hz unless told otherwise.
    SoundBufferId makeTone(double hz, uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY,
                           uint16_t bits = 16, uint32_t rate = 11025) {
        SoundFormat f;
        f.bitsPerSample = bits;
        f.blockAlign = bits / 8;
        f.samplesPerSec = rate;
        // One block is one mono sample, so a second takes rate * blockAlign bytes: 22050 for 16
        // bits at 11025 Hz.
        f.avgBytesPerSec = rate * f.blockAlign;
        SoundBufferId id = 0;
        EXPECT_EQ(soundCreateBuffer(flags, rate * f.blockAlign, &f, &id), DS_OK);
        uint8_t *p1, *p2;
        uint32_t n1, n2;
        // The lock starts at 0 and spans the whole buffer without wrapping, so the samples can all
        // be written through p1 and p2 is ignored.
        EXPECT_EQ(soundLock(id, 0, rate * f.blockAlign, &p1, &n1, &p2, &n2), DS_OK);
        for (uint32_t i = 0; i < rate; ++i) {
            double v = std::sin(2 * std::numbers::pi * hz * i / rate);
            if (bits == 8) {
                // 8-bit samples are unsigned around 128, so this tone runs from 28 to 228.
                p1[i] = uint8_t(128 + std::lrint(v * 100));
            } else {
                int16_t s = int16_t(std::lrint(v * 12000));
                // 16-bit samples are stored low byte first.
                p1[2 * i] = uint8_t(s & 0xFF);
                p1[2 * i + 1] = uint8_t((s >> 8) & 0xFF);
            }
        }
        EXPECT_EQ(soundUnlock(id), DS_OK);
        return id;
    }
    // The position is in bytes, not frames; with 16-bit mono, frame 5512 is byte 11024.
    uint32_t position(SoundBufferId id) {
        uint32_t p = 0;
        EXPECT_EQ(soundGetCurrentPosition(id, &p), DS_OK);
        return p;
    }
    uint32_t status(SoundBufferId id) {
        uint32_t s = 0;
        EXPECT_EQ(soundGetStatus(id, &s), DS_OK);
        return s;
    }
};

TEST_F(SoundBuffers, VoicesAdvanceOnTheClockAndFollowALiveRateChange) {
    SoundBufferId a = makeTone(440);
    ASSERT_EQ(soundPlay(a, 0), DS_OK);
    advanceFakeTime(500);
    EXPECT_EQ(position(a), 11024u); // 5512.5 frames, whole frames only
    ASSERT_EQ(soundSetFrequency(a, 22050), DS_OK);
    // At the new rate 200 ms is 4410 frames, which takes the voice from 5512.5 to 9922.5 of 11025,
    // so it is still playing. The next 60 ms add 1323 and pass the end.
    advanceFakeTime(200);
    EXPECT_EQ(status(a), uint32_t(DSBSTATUS_PLAYING));
    advanceFakeTime(60);
    EXPECT_EQ(status(a), 0u); // ran out: stopped and rewound
    EXPECT_EQ(position(a), 0u);

    ASSERT_EQ(soundPlay(a, DSBPLAY_LOOPING), DS_OK);
    // 1.25 s is 27562.5 frames; less two full loops of 11025 that leaves 5512.5, or byte 11024 in
    // whole frames.
    advanceFakeTime(1000 + 250); // 22050 Hz: 1.25 s of a 0.5 s loop
    EXPECT_EQ(status(a), uint32_t(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    EXPECT_EQ(position(a), 11024u);
}

TEST_F(SoundBuffers, DuplicatesShareSamplesButNotPositionVolumeOrRate) {
    SoundBufferId a = makeTone(440);
    ASSERT_EQ(soundSetVolume(a, -600), DS_OK);
    ASSERT_EQ(soundPlay(a, 0), DS_OK);
    advanceFakeTime(100);
    SoundBufferId b = 0;
    ASSERT_EQ(soundDuplicateBuffer(a, &b), DS_OK);
    EXPECT_EQ(position(b), 0u);
    EXPECT_EQ(status(b), 0u);
    ASSERT_EQ(soundSetFrequency(b, 5000), DS_OK);
    ASSERT_EQ(soundPlay(b, 0), DS_OK);
    // The original has now played 200 ms at 11025 Hz: 2205 frames, 4410 bytes. The duplicate has
    // played 100 ms at 5000 Hz: 500 frames, 1000 bytes.
    advanceFakeTime(100);
    EXPECT_EQ(position(a), 4410u);
    EXPECT_EQ(position(b), 1000u);

    // Writing through the duplicate changes what the original plays: one set of samples.
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    // The buffer is 22050 bytes long, so 20 bytes from 22040 wrap: 10 up to the end through p1 and
    // 10 from the start through p2. Filling p2 therefore overwrites the first five frames.
    ASSERT_EQ(soundLock(b, 22040, 20, &p1, &n1, &p2, &n2), DS_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 10u);
    std::memset(p2, 0x7F, n2);
    ASSERT_EQ(soundUnlock(b), DS_OK);
    ASSERT_EQ(soundStop(a), DS_OK);
    ASSERT_EQ(soundStop(b), DS_OK);
    // Stopping keeps the position, so the original must be rewound to reach the overwritten
    // frames. Its volume must also go back from -600 to 0 for the sample to come out unchanged.
    ASSERT_EQ(soundSetCurrentPosition(a, 0), DS_OK);
    ASSERT_EQ(soundSetVolume(a, 0), DS_OK);
    ASSERT_EQ(soundPlay(a, 0), DS_OK);
    std::vector<int16_t> out(4, 0);
    // Mixing at the buffer's own rate of 11025 Hz avoids resampling, so the first output sample
    // can be compared exactly. Two stereo frames fill the four elements.
    mixSoundBuffers(out.data(), 2, 11025, 2);
    EXPECT_EQ(out[0], 0x7F7F); // first frame of the original, at full volume
    EXPECT_EQ(soundReleaseBuffer(a), DS_OK);
    EXPECT_EQ(position(b), 1000u); // the duplicate outlives its source
}

TEST_F(SoundBuffers, ControlsAndArgumentsAreChecked) {
    // Created with no control flags, so even values that are in range are refused.
    SoundBufferId plain = makeTone(440, 0);
    EXPECT_EQ(soundSetFrequency(plain, 8000), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(soundSetVolume(plain, -100), DSERR_CONTROLUNAVAIL);
    SoundBufferId full = makeTone(440);
    // The values sit one step outside the limits: 100 to 100000 Hz for frequency, -10000 to 0
    // hundredths of a decibel for volume.
    EXPECT_EQ(soundSetFrequency(full, 99), DSERR_INVALIDPARAM);
    EXPECT_EQ(soundSetFrequency(full, 100001), DSERR_INVALIDPARAM);
    EXPECT_EQ(soundSetVolume(full, 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(soundSetVolume(full, -10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(soundPlay(9999, 0), DSERR_INVALIDPARAM);
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    // One byte more than the 22050 the buffer holds.
    EXPECT_EQ(soundLock(full, 0, 22051, &p1, &n1, &p2, &n2), DSERR_INVALIDPARAM);
    SoundFormat odd;
    odd.blockAlign = 3;
    SoundBufferId id;
    EXPECT_EQ(soundCreateBuffer(0, 300, &odd, &id), DSERR_INVALIDPARAM);
    // id was left uninitialised, so this also shows that a failed create writes 0 to it.
    EXPECT_EQ(id, 0u);
}

TEST_F(SoundBuffers, DeviceCanBeMissingAndCallsCanFail) {
    // SetUp has already created a device; it has to go before creation can be tried without one.
    soundReleaseDevice();
    setHeadlessSoundDevice(false);
    EXPECT_LT(soundCreateDevice(), 0);
    setHeadlessSoundDevice(true);
    ASSERT_EQ(soundCreateDevice(), DS_OK);
    SoundBufferId a = makeTone(440);
    // The last argument is the number of calls to fail: the first Play gets the error and leaves
    // the buffer stopped, the second works. Both are counted below.
    failSoundCall("Play", DSERR_GENERIC, 1);
    EXPECT_EQ(soundPlay(a, 0), DSERR_GENERIC);
    EXPECT_EQ(status(a), 0u);
    EXPECT_EQ(soundPlay(a, 0), DS_OK);
    EXPECT_EQ(countSoundCalls("Play"), 2u);
}

// The mix as it would reach the speakers: written to a WAV file and measured.
void writeWav(const std::string& name, const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> f;
    // WAV fields are little-endian, so both helpers append the low byte first, whatever the host's
    // byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    uint32_t data = uint32_t(samples.size() * 2);
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, hence 36 plus
    // the samples.
    u32(36 + data);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 176400 and 4 for 16-bit stereo at 44100 Hz.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (int16_t s : samples)
        u16(uint16_t(s));
    ASSERT_TRUE(writeFile(name, f.data(), f.size()));
}

// Loudness and pitch of a mix, both taken from the left channel.
struct Heard {
    double rms;
    int crossings; // upward zero crossings of the left channel
};
// Steps one frame at a time over interleaved samples, so only the left channel is read. The input
// must hold at least one frame, because the sum is divided by the frame count.
Heard listen(const std::vector<int16_t>& s, int channels) {
    double sum = 0;
    int crossings = 0;
    for (size_t i = 0; i < s.size(); i += channels) {
        sum += double(s[i]) * s[i];
        // The first frame has no predecessor, so a tone that starts at zero is not counted there.
        // Counting only upward crossings gives one per cycle.
        if (i >= size_t(channels) && s[i - channels] < 0 && s[i] >= 0) ++crossings;
    }
    return {std::sqrt(sum / (s.size() / channels)), crossings};
}

TEST_F(SoundBuffers, MixerResamplesAttenuatesAndIsAudibleInAWavFile) {
    constexpr int rate = 44100, channels = 2, frames = rate / 2;
    SoundBufferId tone = makeTone(440);
    SoundBufferId click = makeTone(1000, DSBCAPS_CTRLVOLUME, 8, 22050);
    ASSERT_EQ(soundPlay(tone, 0), DS_OK);
    std::vector<int16_t> out(size_t(frames) * channels, 0);
    // Mixing itself moves the voice on: this uses up half of the one-second tone, and the next mix
    // continues from there.
    mixSoundBuffers(out.data(), frames, rate, channels);
    writeWav("mix.wav", out, rate, channels);
    ASSERT_TRUE(fileExists("mix.wav"));
    Heard loud = listen(out, channels);
    // A sine's RMS is its peak over the square root of 2, about 8485 here. 440 Hz for half a
    // second gives 220 crossings.
    EXPECT_NEAR(loud.rms, 12000 / std::sqrt(2.0), 300);
    EXPECT_NEAR(loud.crossings, 220, 2);

    // The rest of the tone an octave up (a live rate change) at -20 dB.
    ASSERT_EQ(soundSetFrequency(tone, 22050), DS_OK);
    ASSERT_EQ(soundSetVolume(tone, -2000), DS_OK);
    std::vector<int16_t> quiet(size_t(frames / 2) * channels, 0);
    // The remaining half of the tone lasts 0.25 s at double rate, and 880 Hz over 0.25 s is 220
    // crossings again. -2000 is -20 dB, a tenth of the amplitude.
    mixSoundBuffers(quiet.data(), frames / 2, rate, channels);
    Heard q = listen(quiet, channels);
    EXPECT_NEAR(q.rms, loud.rms / 10, 40);
    EXPECT_NEAR(q.crossings, 220, 2);
    EXPECT_EQ(status(tone), 0u); // played to its end during the mix

    // An 8-bit clip at another rate mixes in the same way.
    ASSERT_EQ(soundPlay(click, 0), DS_OK);
    // Cleared so that the first mix cannot count in this measurement; the tone has ended, so only
    // the click is heard.
    std::fill(out.begin(), out.end(), int16_t(0));
    mixSoundBuffers(out.data(), frames, rate, channels);
    Heard c = listen(out, channels);
    EXPECT_NEAR(c.crossings, 500, 2);
    // The 8-bit peak of 100 is scaled by 256 to 25600 in 16 bits, an RMS of about 18102.
    EXPECT_NEAR(c.rms, 100 * 256 / std::sqrt(2.0), 300);
}

// Whether the end of a track was posted to the window queue (other messages are dropped).
bool trackEndPosted() {
    bool posted = false;
    // Runs until the queue is empty even after a match, so a leftover message cannot satisfy a
    // later check.
    for (WindowMessage m; peekMessage(m);)
        posted |= m.message == MM_MCINOTIFY && m.wParam == MCI_NOTIFY_SUCCESSFUL;
    return posted;
}

TEST(CdAudio, TrackFilesInTheMusicFolderMakeTheDisc) {
    init(Backend::Headless);
    TempRoot root;
    EXPECT_EQ(findCdDrive(), -1);
    ASSERT_TRUE(makeDir("Music"));
    for (const char* name : {"track02.ogg", "TRACK03.WAV", "track05.flac", "track09.txt", "trackxx.ogg",
                             "track1.ogg", "track012.mp3"})
        ASSERT_TRUE(writeFile(std::string("Music/") + name, "x", 1));
    // Drives count from A as 0, so 12 is the M: used in the open command.
    EXPECT_EQ(findCdDrive(), 12);
    std::string answer;
    ASSERT_EQ(mciSendString("open M: type cdaudio alias musicCD shareable"), 0u);
    EXPECT_EQ(mciSendString("status musicCD number of tracks", &answer), 0u);
    EXPECT_EQ(answer, "5");
    init(Backend::Headless);
}

TEST(CdAudio, CommandStringsDriveTheDisc) {
    init(Backend::Headless);
    TempRoot root;
    std::string answer;
    EXPECT_EQ(mciSendString("open M: type cdaudio alias musicCD shareable", &answer),
              MCIERR_DEVICE_NOT_READY);
    setHeadlessCdTracks(6);
    // The alias does not exist until an open succeeds.
    EXPECT_EQ(mciSendString("play musicCD from 2 notify"), MCIERR_INVALID_DEVICE_NAME);
    ASSERT_EQ(mciSendString("open M: type cdaudio alias musicCD shareable"), 0u);
    EXPECT_EQ(mciSendString("open M: type cdaudio alias musicCD shareable"), MCIERR_DEVICE_OPEN);
    EXPECT_EQ(mciSendString("set musicCD time format tmsf"), 0u);
    EXPECT_EQ(mciSendString("status musicCD number of tracks", &answer), 0u);
    EXPECT_EQ(answer, "6");
    EXPECT_EQ(mciSendString("play musicCD from 7 notify"), MCIERR_OUTOFRANGE);
    EXPECT_EQ(mciSendString("jump musicCD"), MCIERR_UNRECOGNIZED_COMMAND);

    // Only a track that plays to its end with "notify" reports it, once.
    ASSERT_EQ(mciSendString("play musicCD from 3 to 4 notify"), 0u);
    EXPECT_EQ(playingCdTrack(), 3);
    ASSERT_EQ(mciSendString("stop musicCD wait"), 0u);
    // The track was stopped, so nothing is left to end and no notification may appear, although
    // the play asked for one.
    endHeadlessTrack();
    EXPECT_FALSE(trackEndPosted());
    ASSERT_EQ(mciSendString("play musicCD from 2 to 3"), 0u);
    endHeadlessTrack();
    EXPECT_FALSE(trackEndPosted());
    ASSERT_EQ(mciSendString("play musicCD from 6 notify"), 0u);
    endHeadlessTrack();
    EXPECT_TRUE(trackEndPosted());
    // Ending again with nothing playing must not post a second notification.
    endHeadlessTrack();
    EXPECT_FALSE(trackEndPosted());

    failMciCommand("stop", MCIERR_HARDWARE);
    EXPECT_EQ(mciSendString("stop musicCD"), MCIERR_HARDWARE);
    EXPECT_FALSE(mciGetErrorString(MCIERR_HARDWARE).empty());
    EXPECT_EQ(mciSendString("close musicCD"), 0u);
    EXPECT_EQ(mciSendString("stop musicCD"), MCIERR_INVALID_DEVICE_NAME);
    // Commands that failed are recorded too, so adding or removing any mciSendString call above
    // changes this count.
    EXPECT_EQ(mciCommands().size(), 15u);
}

} // namespace
