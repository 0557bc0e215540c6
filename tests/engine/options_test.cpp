/*
 * Checks how the options load, save and fall back to defaults, with a fixed timer in place of a
 * real speed measurement so that ratings repeat exactly. Most tests load once to get a valid file,
 * change its bytes by offset, write it back and load again. The file is a 4-byte magic followed by
 * the options record at 4, the UI settings at 615, the tile raster settings at 639 and the engine
 * settings at 647. All four records live in globals, so state has to be reset between a save and a
 * load that is meant to prove something.
 */
#include "engine/options.h"
#include "engine/tile_raster_settings.h"
#include "engine/ui_settings.h"
#include "platform/process.h"
#include "support/engine_fixture.h"

#include <cstring>

namespace {

// Milliseconds the fixed timer reports. 65 gives rating 300 and preset 4, which several tests
// expect as the fresh values; a test changes it to pose as a faster or slower machine.
uint32_t g_passMs = 65;
uint32_t fixedPass() {
    return g_passMs;
}

class Options : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes before the timer is installed, and tests that reset in the middle
        // install the timer again before they load.
        resetOptionsState();
        g_passMs = 65;
        g_cpuPassTimer = fixedPass;
        // These entries supply the default player name, text161 and text412 that a first run puts
        // in the record.
        std::string lng = "51 \"Chairman\"\n52 \"A short biography\"\n53 \"Session\"\n";
        plat::writeFile("default2.lng", lng.data(), lng.size());
        loadLanguageTables();
    }
    void TearDown() override {
        resetOptionsState();
        EngineTest::TearDown();
    }
    std::string fileBytes() { return readFile(kOptionsFileName); }
    void writeBytes(const std::string& b) {
        ASSERT_TRUE(plat::writeFile(kOptionsFileName, b.data(), b.size()));
    }
    // The type of v decides how many bytes change, so callers name it when the field is not an
    // int. Copying bytes also works at unaligned offsets such as 615; the caller keeps at + sizeof
    // v inside the string.
    template <class T> void poke(std::string& file, size_t at, T v) {
        std::memcpy(file.data() + at, &v, sizeof v);
    }
};

// The expected ratings are 19500 / ms rounded down, with 0 ms counted as 1: 19500 / 163 gives 119
// and 19500 / 162 gives 120. That pair also pins the step from preset 2 to preset 3.
TEST(OptionsRating, RatingAndPresetFromTheBestPass) {
    struct Case {
        uint32_t ms, rating, preset;
    } cases[] = {{65, 300, 4},  {279, 69, 1},  {0, 19500, 5}, {1, 19500, 5},
                 {163, 119, 2}, {162, 120, 3}, {89, 219, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(speedRatingForPassMs(c.ms), c.rating) << c.ms;
        EXPECT_EQ(detailPresetForRating(c.rating), c.preset) << c.ms;
    }
}

TEST_F(Options, FirstRunWritesMachineDefaults) {
    // This is 28361128 bytes, a little under 28 MB, and still counts as enough memory. The next
    // test uses 27 MB, 28311552 bytes, which does not, so the two tests hold the limit between
    // them.
    plat::setHeadlessPhysicalMemory((uint64_t(28) << 20) - 999000);
    loadOptionsFileWithDefaults();
    std::string file = fileBytes();
    ASSERT_EQ(file.size(), kOptionsFileSize);
    uint32_t magic;
    std::memcpy(&magic, file.data(), 4);
    EXPECT_EQ(magic, kOptionsMagic);
    const OptionsRecord& o = *g_options;
    EXPECT_EQ(o.valid, 1u);
    EXPECT_EQ(o.detailPreset, 4u);
    const uint32_t preset4[12] = {3, 3, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5};
    EXPECT_EQ(std::memcmp(o.detailLevels, preset4, sizeof preset4), 0);
    EXPECT_EQ(o.speedRating, 300u);
    EXPECT_EQ(o.enoughMemory, 1u);
    EXPECT_EQ(o.option112, 1u);
    EXPECT_STREQ(o.playerName, "Chairman");
    EXPECT_STREQ(o.text161, "A short biography");
    EXPECT_STREQ(o.text412, "Session");
    // Only the range is checked here, 1 to 40 inclusive, not a particular portrait.
    EXPECT_GE(o.portrait, 1);
    EXPECT_LE(o.portrait, 40);
    EXPECT_EQ(int32_t(o.option467), -1);
    EXPECT_EQ(o.playOpeningVideo, 1u);
    // The file holds the four records in order.
    EXPECT_EQ(std::memcmp(file.data() + 4, g_options, 611), 0);
    // Each record starts where the one before it ends: 4 + 611 = 615, 615 + 24 = 639, 639 + 8 =
    // 647.
    EXPECT_EQ(std::memcmp(file.data() + 615, g_uiSettings, 24), 0);
    EXPECT_EQ(std::memcmp(file.data() + 639, g_tileRasterSettings, 8), 0);
    EXPECT_EQ(std::memcmp(file.data() + 647, g_engineSettings, 72), 0);
}

TEST_F(Options, SlowMachineBelowRating180AndLittleMemory) {
    plat::setHeadlessPhysicalMemory(uint64_t(27) << 20);
    // 108 ms rates 19500 / 108 = 180 and is not slow; 109 ms rates 178 and is. The flag therefore
    // starts just below 180.
    for (auto [ms, slow] : {std::pair{108u, 0u}, {109u, 1u}}) {
        g_passMs = ms;
        applyMachineDefaults();
        EXPECT_EQ(g_options->slowMachine, slow) << g_options->speedRating;
    }
    EXPECT_EQ(g_options->enoughMemory, 0u);
}

TEST_F(Options, FileRoundTripsByteForByteAndClearsTheOneStartFlag) {
    loadOptionsFileWithDefaults();
    std::string file = fileBytes();
    // Offsets are written as the start of the record plus the field's place in it, so a changed
    // record layout has to be followed here by hand.
    poke<uint32_t>(file, 4 + 120, 1);      // one-start flag
    poke<uint32_t>(file, 4 + 447, 3);      // simulated lag
    poke<uint8_t>(file, 4 + 580, 1);       // use 800x600
    poke<uint32_t>(file, 615 + 20, 1);     // software cursor
    poke<uint32_t>(file, 647 + 4 * 12, 7); // music volume
    writeBytes(file);
    freeEngineSettings();
    resetOptionsState();
    g_cpuPassTimer = fixedPass;
    // 1000 ms would rate 19 instead of the stored 300, and the byte comparison at the end would
    // then fail.
    g_passMs = 1000; // a re-measurement would change the rating
    loadOptionsFileWithDefaults();
    EXPECT_EQ(g_options->oneStartFlag, 0u);
    EXPECT_EQ(uint32_t(g_options->simulatedLag), 3u);
    EXPECT_EQ(g_uiSettings->softwareCursor, 1u);
    EXPECT_EQ(g_engineSettings->musicVolume, 7u);
    saveOptionsFile();
    // Loading clears the one-start flag, so the saved file must equal the edited one except for
    // this word.
    poke<uint32_t>(file, 4 + 120, 0);
    EXPECT_EQ(fileBytes(), file);
}

// The choices the screens and the world keep in the record: a fresh start gives each its default,
// and a value set by name comes back by name after a save and a load.
TEST_F(Options, ScreenAndWorldChoicesStartAtTheirDefaultsAndSurviveTheFile) {
    // One row per option. The captureless lambdas turn into plain function pointers, and the cast
    // in the setter fits the value to the field's own width, so fields of different sizes share
    // one table.
    struct Field {
        const char* name;
        uint32_t fresh, stored;
        void (*set)(OptionsRecord&, uint32_t);
        uint32_t (*get)(const OptionsRecord&);
    };
    // clang-format off
#define FIELD(f, fresh, stored)                                                                      \
    Field {                                                                                          \
        #f, fresh, stored, [](OptionsRecord& o, uint32_t v) { o.f = decltype(o.f)(v); },              \
            [](const OptionsRecord& o) { return uint32_t(o.f); }                                     \
    }
    // Fresh and stored differ in each row; with equal values a field that was never saved would
    // pass unnoticed. ~0u is how a field holding -1 reads through the unsigned getter.
    const Field fields[] = {
        FIELD(option451, 0, 1),         FIELD(tipsOn, 1, 0),           FIELD(tipCounter, 0, 17),
        FIELD(option467, ~0u, 5),       FIELD(hintsOn, 1, 0),          FIELD(yearEndReport, 0, 2),
        FIELD(coinSound, 0, 1),         FIELD(mapFrame, 0, 4),         FIELD(firstMapDisplay, 0, 1),
        FIELD(secondMapDisplay, 0, 1),  FIELD(centreOnSelection, 1, 0), FIELD(territoryOverlay, 0, 1),
        FIELD(quietCash, 0, 1),         FIELD(tutorialStarted, 0, 1),  FIELD(lateTutorial, 0, 1),
        FIELD(byte579, 0, 1),           FIELD(economyNewsAlone, 0, 1), FIELD(reportFrequency, 0, 3),
        FIELD(forcedEra, 0, 2),         FIELD(allImprovements, 0, 1),  FIELD(computerInvestment, 0, 1),
    };
#undef FIELD
    // clang-format on
    loadOptionsFileWithDefaults();
    for (const Field& f : fields) {
        EXPECT_EQ(f.get(*g_options), f.fresh) << f.name;
        f.set(*g_options, f.stored);
    }
    EXPECT_STREQ(g_options->text471, "");
    std::strcpy(g_options->text471, "Harbour Line");
    saveOptionsFile();
    // Wiping the records here means the values checked below can only have come from the file.
    resetOptionsState();
    g_cpuPassTimer = fixedPass;
    loadOptionsFileWithDefaults();
    for (const Field& f : fields)
        EXPECT_EQ(f.get(*g_options), f.stored) << f.name;
    EXPECT_STREQ(g_options->text471, "Harbour Line");
}

TEST_F(Options, ForeignOrShortFilesAndInvalidRecords) {
    loadOptionsFileWithDefaults();
    std::string good = fileBytes();

    std::string foreign = good;
    poke<uint32_t>(foreign, 0, 9071);
    // With a wrong magic the file's contents are ignored: this 5 must not show up, the rating is
    // measured again as 300, and the file is rewritten with the right magic.
    poke<uint32_t>(foreign, 4 + 532, 5); // speed rating
    writeBytes(foreign);
    loadOptionsFileWithDefaults();
    EXPECT_EQ(g_options->speedRating, 300u);
    EXPECT_EQ(fileBytes().substr(0, 4), good.substr(0, 4));

    // Short: the records it does not reach keep their reset values.
    writeBytes(good.substr(0, 4 + 611 + 10));
    // The file now ends 10 bytes into the UI settings, so the tile raster and engine settings get
    // nothing from it.
    loadOptionsFileWithDefaults();
    EXPECT_EQ(g_options->valid, 1u);
    EXPECT_EQ(g_tileRasterSettings->version, 1u);
    EXPECT_EQ(g_engineSettings->clientWidth, 1024u);

    // Not valid: everything reset and the file left alone.
    std::string invalid = good;
    poke<uint32_t>(invalid, 4, 0);
    // The changed volume shows whether anything is taken from a file whose options record is
    // invalid: the result must be the reset value 100, not 3. The later save must not overwrite
    // the file either, since valid is still 0.
    poke<uint32_t>(invalid, 647 + 4 * 13, 3); // sound volume
    writeBytes(invalid);
    loadOptionsFileWithDefaults();
    EXPECT_EQ(g_options->valid, 0u);
    EXPECT_EQ(g_engineSettings->soundVolume, 100u);
    saveOptionsFile();
    EXPECT_EQ(fileBytes(), invalid);
}

TEST_F(Options, LoadedTextsEndInTheirFieldsAndValuesStayInRange) {
    loadOptionsFileWithDefaults();
    std::string file = fileBytes();
    // The four fills leave no terminator in their fields. Loading has to end each text in the
    // field's last byte, so 31, 251, 32 and 31 bytes become lengths 30, 250, 31 and 30.
    std::memset(file.data() + 4 + 128, 'A', 31);
    std::memset(file.data() + 4 + 161, 'B', 251);
    std::memset(file.data() + 4 + 412, 'C', 32);
    std::memset(file.data() + 4 + 471, 'D', 31);
    // From here on each value is out of range and goes back to a default instead of the nearest
    // bound: music volume 101 becomes 40 and the huge client width becomes 1024.
    poke<uint8_t>(file, 4 + 159, 0);               // portrait
    poke<uint32_t>(file, 4 + 540, 99);             // simulated packet loss
    poke<uint32_t>(file, 647 + 4 * 6, 9);          // display mode
    poke<uint32_t>(file, 647 + 4 * 7, 2);          // colour kind
    poke<uint32_t>(file, 647 + 4 * 4, 0x7FFFFFFF); // client width
    poke<uint32_t>(file, 647 + 4 * 14, 5);         // pixel format override
    poke<uint32_t>(file, 647 + 4 * 12, 101);       // music volume
    writeBytes(file);
    loadOptionsFileWithDefaults();
    const OptionsRecord& o = *g_options;
    EXPECT_EQ(std::strlen(o.playerName), 30u);
    EXPECT_EQ(std::strlen(o.text161), 250u);
    EXPECT_EQ(std::strlen(o.text412), 31u);
    EXPECT_EQ(std::strlen(o.text471), 30u);
    EXPECT_EQ(o.portrait, 1);
    EXPECT_EQ(o.simulatedPacketLoss, 0u);
    const EngineSettings& e = *g_engineSettings;
    EXPECT_EQ(e.displayMode, 1u);
    EXPECT_EQ(e.colourKind, 0u);
    EXPECT_EQ(e.clientWidth, 1024u);
    EXPECT_EQ(e.pixelFormatOverride, 0u);
    EXPECT_EQ(e.musicVolume, 40u) << "the default, as for a new installation";
}

TEST_F(Options, PresetsOutsideOneToFiveOnlyRecordTheLevel) {
    // Static so that the hook, a lambda without captures, can reach them. The counter is set to
    // zero by hand because statics outlive a single run of the test.
    static int redraws;
    static bool statusChanged;
    redraws = 0;
    g_engineHooks.detailPresetApplied = [](bool changed) {
        ++redraws;
        statusChanged = changed;
    };
    loadOptionsFileWithDefaults();
    // A marker value: levels 0 and 6 must leave it at 7, while preset 1 replaces it with 0.
    g_options->detailLevels[8] = 7; // detail word 10
    for (uint32_t level : {0u, 6u}) {
        applyDetailPreset(level);
        EXPECT_EQ(g_options->detailPreset, level);
        EXPECT_EQ(g_options->detailLevels[8], 7u);
        EXPECT_FALSE(statusChanged);
    }
    applyDetailPreset(1);
    EXPECT_EQ(g_options->detailLevels[0], 2u);
    EXPECT_EQ(g_options->detailLevels[8], 0u);
    EXPECT_TRUE(statusChanged);
    // The hook also runs for the levels outside the range, with false as its argument: one call
    // from the load, two from the loop and one for preset 1.
    EXPECT_EQ(redraws, 4); // the first load applied preset 4
}

TEST_F(Options, NothingIsSavedWhileARecordIsMissingOrInvalid) {
    loadOptionsFileWithDefaults();
    plat::removeFile(kOptionsFileName);
    // The file was removed first, so its existence at the end would reveal a save. This save is
    // blocked by an invalid record, the next one by a record that has been freed.
    g_engineSettings->valid = 0;
    saveOptionsFile();
    freeTileRasterSettings();
    g_engineSettings->valid = 1;
    saveOptionsFile();
    EXPECT_FALSE(plat::fileExists(kOptionsFileName));
}

} // namespace
