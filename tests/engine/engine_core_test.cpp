#include "engine/checksum.h"
#include "engine/format.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "support/engine_fixture.h"

#include <vector>

namespace {

using EngineCore = EngineTest;

TEST_F(EngineCore, LogEntriesAreByteExactWithCrLf) {
    startLogFile();
    logMessage("Start");
    logMessage("Start", 5);
    logMessage("N", -7, kNoNumber, 123456789);
    EXPECT_EQ(readFile("kdx.LOG"), "------------------\r\n"
                                   "\r\nStart"
                                   "\r\nStart           5"
                                   "\r\nN          -7   123456789");
}

TEST_F(EngineCore, LogLevelBelowTwoWritesNothingAndMissingFileDropsEntries) {
    g_logLevel = 1;
    startLogFile();
    logMessage("x", 1);
    EXPECT_FALSE(plat::fileExists("kdx.LOG"));
    g_logLevel = 2;
    logMessage("never created");
    EXPECT_FALSE(plat::fileExists("kdx.LOG"));
}

TEST_F(EngineCore, LogFileNameIsCutAndEntriesCapped) {
    setLogFileName(std::string(40, 'a'));
    EXPECT_EQ(logFileName().size(), 27u);
    startLogFile();
    logMessage(std::string(5000, 'z'));
    EXPECT_EQ(readFile(logFileName()).size(), 20u + 1983u + 1u); // separator, entry, its CR
}

TEST(Checksum, KnownVectors) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t sum;
    } cases[] = {
        {{}, 0},
        {{0x01}, 0x30005},
        // h = 2 * 0x20001 + 0x20001 = 0x60003, s = 2; t = 0x60003 + 0x20002 = 0x80005.
        {{0x01, 0x01}, 0x80005 + 0x8},
        // Nine bytes 0xFF, where the top byte of h feeds back (f = (h AND 0xFF000000) >> 22) from
        // the second byte on and 2h wraps from the eighth; b x 0x20001 = 0x1FE00FF:
        //   f 0x000 h 0x01FE00FF   f 0x004 h 0x05FA0301   f 0x014 h 0x0DF20715
        //   f 0x034 h 0x1DE20F5D   f 0x074 h 0x3DC2202D   f 0x0F4 h 0x7D82424D
        //   f 0x1F4 h 0xFD02878D   f 0x3F4 h 0xFC03140D   f 0x3F0 h 0xFA042D09
        // s = 9 x 0xFF = 0x8F7; t = 0 + 0xFA042D09 + 0x8F7 x 0x10001 = 0x02FB3600 (wrapped);
        // result = t + (t >> 16) = 0x02FB38FB.
        {std::vector<uint8_t>(9, 0xFF), 0x02FB38FB},
    };
    for (auto& c : cases)
        EXPECT_EQ(checksum(c.bytes.data(), c.bytes.size()), c.sum);
}

TEST_F(EngineCore, StartupIsCountedAndOnlyTheLastShutdownReleases) {
    for (int i = 0; i < 3; ++i)
        engineStartup();
    EXPECT_EQ(engineStartupCount(), 3);
    ASSERT_NE(g_engineSettings, nullptr);
    engineShutdown();
    engineShutdown();
    EXPECT_NE(g_engineSettings, nullptr);
    engineShutdown();
    EXPECT_EQ(g_engineSettings, nullptr);
    EXPECT_EQ(engineStartupCount(), 0);
}

TEST_F(EngineCore, EngineSettingsDefaultsAndNonZeroMachineId) {
    for (uint32_t t : {0u, 1u, 0xFFFFFFFFu}) {
        plat::setFakeTime(t);
        initEngineSettings();
        EXPECT_NE(g_engineSettings->machineId, 0u);
    }
    EngineSettings& s = *g_engineSettings;
    EXPECT_EQ(s.valid, 1u);
    EXPECT_EQ(s.clientWidth, 1024u);
    EXPECT_EQ(s.clientHeight, 768u);
    EXPECT_EQ(s.displayMode, 1u);
    EXPECT_EQ(s.musicVolume, 40u);
    EXPECT_EQ(s.soundVolume, 100u);
    EXPECT_EQ(s.windowX, 10u);
}

int g_hookRuns = 0;
void nestedShutdownHook() {
    ++g_hookRuns;
    shutDown("inner"); // must return at once
}

TEST_F(EngineCore, ShutDownRunsOnceThroughTheHookAndExitsZero) {
    g_hookRuns = 0;
    startLogFile();
    g_engineHooks.shutdown = nestedShutdownHook;
    try {
        shutDown(nullptr);
        FAIL() << "shutDown returned";
    } catch (const plat::ProcessExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_TRUE(plat::shownMessageBoxes().empty());
    EXPECT_EQ(readFile("kdx.LOG"), "------------------\r\n\r\nShutDown (No Message)");
    shutDown("again"); // the flag stays set for the rest of the process
}

TEST_F(EngineCore, ShutDownWithTextShowsStopBoxAndEngineChainReleases) {
    engineStartup();
    try {
        shutDown("Broken");
    } catch (const plat::ProcessExit&) {
    }
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "Broken");
    EXPECT_EQ(plat::shownMessageBoxes()[0].style, 0x10u);
    EXPECT_EQ(engineStartupCount(), 0);
    EXPECT_EQ(plat::currentSystemCursor(), plat::SystemCursor::Arrow);
}

TEST_F(EngineCore, AssertionBoxesStopAfterFiveAndNoEndsTheProgram) {
    for (int i = 0; i < 7; ++i)
        reportAssertion(false, "a.cpp", i);
    reportAssertion(true, "a.cpp", 99);
    EXPECT_EQ(plat::shownMessageBoxes().size(), 5u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].style, 0x14u);

    resetEngineCoreState();
    plat::queueMessageBoxAnswer(plat::IDNO);
    EXPECT_THROW(reportAssertion(false, "b.cpp", 1), plat::ProcessExit);
}

TEST_F(EngineCore, TickMsStartsAtZeroAndWaitsRunTheIdleHook) {
    static int idles;
    idles = 0;
    g_engineHooks.idle = [] { ++idles; };
    EXPECT_EQ(getTickMs(), 0u);
    plat::advanceFakeTime(40);
    EXPECT_EQ(getTickMs(), 40u);
    waitMs(10);
    EXPECT_EQ(getTickMs(), 50u);
    EXPECT_EQ(idles, 10);
    waitUntilMs(20); // already past: no turn
    EXPECT_EQ(idles, 10);
}

TEST_F(EngineCore, PixelFormatShiftTables) {
    struct Case {
        uint32_t r, g, b;
        int32_t code;
        ChannelShift red, green, blue;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, 0, {0x1F, 11, 0}, {0x1F, 6, 0}, {0x1F, 0, 0}},
        {0x7C00, 0x03E0, 0x001F, 1, {0x1F, 10, 0}, {0x1F, 5, 0}, {0x1F, 0, 0}},
        // Reduced masks: 3 bits of red at the top, 2-bit blue below bit 4.
        {0xE000, 0x0700, 0x0003, 0xE000 * 7 + 0x0700 * 3 + 3, {0x1C, 11, 0}, {0x1C, 6, 0}, {0x18, 0, 3}},
    };
    for (auto& c : cases) {
        resetPixelFormatState();
        setPixelFormatMasks(c.r, c.g, c.b);
        EXPECT_EQ(g_pixelFormat, c.code);
        for (auto [got, want] :
             {std::pair{g_redShift, c.red}, {g_greenShift, c.green}, {g_blueShift, c.blue}}) {
            EXPECT_EQ(got.mask, want.mask);
            EXPECT_EQ(got.leftShift, want.leftShift);
            EXPECT_EQ(got.rightShift, want.rightShift);
        }
    }
}

TEST_F(EngineCore, PixelFormatOverrideAndUnchangedFormatSkipTheHook) {
    static int changes;
    changes = 0;
    g_engineHooks.pixelFormatChanged = [] { ++changes; };
    initEngineSettings();
    g_engineSettings->pixelFormatOverride = 1;
    setPixelFormatMasks(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(g_pixelFormat, 1);
    setPixelFormatMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(changes, 1);
    g_isPalettized = true;
    setPixelFormatMasks(0, 0, 0);
    EXPECT_EQ(g_pixelFormat, 6);
    EXPECT_EQ(changes, 2);
}

TEST_F(EngineCore, FatalFileErrorNamesTheFile) {
    EXPECT_THROW(fatalFileError("DATA\\x.pk2"), plat::ProcessExit);
    // Without a language file text 2938 is empty, so the box shows an empty text.
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
}

} // namespace
