// The developer menu's commands on the program's own path: KITBENCH started from the set-up screen, each
// item chosen from the menu overlay as the player chooses it, so that the command travels the input
// queue and the screen dispatcher.
#include "editor/developer_commands.h"

#include "detail_windows/station_detail.h"
#include "detail_windows/station_list.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/ui_settings.h"
#include "game/screens/developer_menu.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "mapview/map_view.h"
#include "platform/files.h"
#include "railway/railway_records.h"
#include "ui/map_section.h"
#include "world/message_windows.h"
#include "world/world_hash.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the text of each message box raised in a test. It sits at namespace scope because the
// lambda that fills it captures nothing.
std::vector<std::string> g_said;

// Runs each test on the opened kit map with message boxes recorded instead of shown. Commands
// reach the program in two ways: chooseDeveloperItem goes through the menu and returns false for a
// greyed item, while handleDeveloperMenuCommand hands an id straight to the handler, which is how
// the tests reach greyed items and ids with no item.
class DeveloperCommandsTest : public MainScreenTest {
  protected:
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        // The hooks are saved before the recorder replaces one of them, so TearDown can put the
        // whole set back for the next test.
        savedBoxes = g_messageWindowHooks;
        g_said.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_said.push_back(text); };
    }
    void TearDown() override {
        g_messageWindowHooks = savedBoxes;
        MainScreenTest::TearDown();
    }
    // The file's existence is the sign of a save, so a check means something only if
    // forgetOptionsFile ran before the command. A file left by an earlier save would pass as a new
    // one.
    static bool optionsSaved() { return plat::fileExists(kOptionsFileName); }
    static void forgetOptionsFile() { plat::removeFile(kOptionsFileName); }
    // Copies the three settings records end to end into one buffer, so a single comparison notices
    // a change to any byte of them. The test variables in g_developer are not among these bytes.
    static std::vector<uint8_t> settingsBytes() {
        std::vector<uint8_t> b(sizeof(OptionsRecord) + sizeof(UiSettings) + sizeof(EngineSettings));
        std::memcpy(b.data(), g_options, sizeof(OptionsRecord));
        std::memcpy(b.data() + sizeof(OptionsRecord), g_uiSettings, sizeof(UiSettings));
        std::memcpy(b.data() + sizeof(OptionsRecord) + sizeof(UiSettings), g_engineSettings,
                    sizeof(EngineSettings));
        return b;
    }
    // Swaps the recorded messages out and leaves the list empty, so each call returns what was
    // said since the call before.
    static std::vector<std::string> said() {
        std::vector<std::string> out;
        out.swap(g_said);
        return out;
    }
};

// Reads the four bytes at offset 44 of the options record as a signed number. Copying them with
// memcpy avoids any demand on alignment or on the type stored there.
int32_t optionWord44() {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(g_options) + 44, sizeof v);
    return v;
}

// ---- Switches ----

TEST_F(DeveloperCommandsTest, ListedSwitchesSetTheirWordAndSaveUnlistedOnesChangeAndSaveNothing) {
    struct Case {
        uint32_t id;
        bool (*holds)();
    };
    // Within a group the value follows the id: 42380, 42383 and 42385 set the lag to 0, 3 and 5.
    // The word at offset 44 is shifted by one, so 42360 gives -1 and 42366 gives 5.
    const Case cases[] = {
        {42217, [] { return g_developer.testVariable1 == 7; }}, // "Value 7" of test variable 1
        {42269, [] { return g_developer.testVariable2 == 19; }},
        {42380, [] { return g_options->simulatedLag == 0; }},
        {42383, [] { return g_options->simulatedLag == 3; }},
        {42385, [] { return g_options->simulatedLag == 5; }},
        {42396, [] { return g_options->simulatedPacketLoss == 6; }},
        {42404, [] { return g_options->simulatedThroughput == 4; }},
        {42360, [] { return optionWord44() == -1; }},
        {42366, [] { return optionWord44() == 5; }},
        {42373, [] { return g_options->bridgeAvailability == 3; }},
        {42008, [] { return g_uiSettings->controlOutlineMask == 0; }},
        {42009, [] { return g_uiSettings->controlOutlineMask == 65535; }},
        {42010, [] { return g_uiSettings->videoStatistics == 1; }},
        {42016, [] { return g_engineSettings->memoryUsageMonitor == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Removed before every case, so that the file found afterwards was written by this command
        // and not by the case before.
        forgetOptionsFile();
        ASSERT_TRUE(chooseDeveloperItem(c.id));
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(optionsSaved());
    }

    // 42025 only saves.
    std::vector<uint8_t> before = settingsBytes();
    forgetOptionsFile();
    handleDeveloperMenuCommand(42025);
    EXPECT_TRUE(optionsSaved());
    // The snapshot was taken after the switches above had done their work. It stays the reference
    // for the loop below too, since none of those ids may change a byte.
    EXPECT_EQ(settingsBytes(), before);

    // Ids past a group's last item, and gaps of the table: nothing changed, nothing saved. The
    // screen is still redrawn whole.
    for (uint32_t id : {42013u, 42029u, 42100u, 42230u, 42367u, 42374u, 42386u, 42397u, 42405u, 42998u}) {
        SCOPED_TRACE(id);
        forgetOptionsFile();
        // Emptied first, so the full-screen rectangle found below must come from this command. Its
        // last two coordinates are inclusive, hence the width and height less one.
        clearDirtyRects();
        handleDeveloperMenuCommand(id);
        EXPECT_FALSE(optionsSaved());
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_TRUE(
            isRectInDirtyList(0, 0, int32_t(g_backBuffer.width) - 1, int32_t(g_backBuffer.height) - 1));
    }
}

TEST_F(DeveloperCommandsTest, ControlKindsFlipAloneAndTheMenuTicksFollow) {
    // Starts with bits 0 and 8 set. Item 42051 flips bit 1, giving 0x103 and then 0x101 again,
    // while the tick of 42058 shows that bit 8 was left alone.
    g_uiSettings->controlOutlineMask = 0x101;
    ASSERT_TRUE(chooseDeveloperItem(42051)); // "Text         "
    EXPECT_EQ(g_uiSettings->controlOutlineMask, 0x103u);
    EXPECT_TRUE(plat::findDevMenuItem(42051)->checked);
    ASSERT_TRUE(chooseDeveloperItem(42051));
    EXPECT_EQ(g_uiSettings->controlOutlineMask, 0x101u);
    EXPECT_FALSE(plat::findDevMenuItem(42051)->checked);
    EXPECT_TRUE(plat::findDevMenuItem(42058)->checked);
    ASSERT_TRUE(chooseDeveloperItem(42005)); // a switch flips back on the second choice
    EXPECT_EQ(g_uiSettings->outlinePresented, 1u);
    ASSERT_TRUE(chooseDeveloperItem(42005));
    EXPECT_EQ(g_uiSettings->outlinePresented, 0u);
}

TEST_F(DeveloperCommandsTest, LowBitDepthMasksKeepGreenABitShortAndRedrawTheScreen) {
    ASSERT_EQ(g_engineSettings->pixelFormatOverride, 0u);
    struct Case {
        uint32_t id;
        uint32_t red, green, blue; // the 5-bit components each channel keeps
    };
    // Each mask keeps the top bits of a 5-bit component: 0x10 keeps one, 0x1C three, 0x1E four and
    // 0x1F all five. In the last two rows green keeps one bit fewer than red and blue.
    const Case cases[] = {
        {44200, 0x10, 0x10, 0x10},
        {44202, 0x1C, 0x1C, 0x1C},
        {44203, 0x1E, 0x1C, 0x1E},
        {44204, 0x1F, 0x1E, 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Takes the whole back buffer as bytes, anew for each case, so every format is compared
        // with the picture the previous one left.
        const std::string before = std::string(reinterpret_cast<const char*>(g_backBuffer.pixels),
                                               g_backBuffer.stride() * g_backBuffer.height);
        ASSERT_TRUE(chooseDeveloperItem(c.id));
        EXPECT_EQ(g_redShift.mask, c.red);
        EXPECT_EQ(g_greenShift.mask, c.green);
        EXPECT_EQ(g_blueShift.mask, c.blue);
        const std::string after = std::string(reinterpret_cast<const char*>(g_backBuffer.pixels),
                                              g_backBuffer.stride() * g_backBuffer.height);
        EXPECT_NE(after, before) << "the screen is drawn again in the new format";
    }
    // The format left by the last case, 44204: green 0x1E shifted up five bits is 0x03C0, beside
    // full red 0x7C00 and full blue 0x001F.
    EXPECT_EQ(g_pixelFormat, pixelFormatCode(0x7C00, 0x03C0, 0x001F));
}

TEST_F(DeveloperCommandsTest, TutorialResetClearsEveryHintAndSaves) {
    // Every field the reset must change starts at the opposite value, so a reset that did nothing
    // would fail. The hints switch starts at 1 and must still be 1 afterwards, because the reset
    // leaves it alone.
    g_options->tutorialFlag = 0;
    std::memset(g_options->tutorialProgress, 1, sizeof g_options->tutorialProgress);
    g_options->tutorialStarted = 1;
    g_options->hintsOn = 1;
    forgetOptionsFile();
    ASSERT_TRUE(chooseDeveloperItem(44100));
    EXPECT_EQ(uint32_t(g_options->tutorialFlag), 1u);
    for (uint8_t shown : g_options->tutorialProgress)
        EXPECT_EQ(shown, 0);
    EXPECT_EQ(g_options->tutorialStarted, 0);
    EXPECT_EQ(g_options->hintsOn, 1);
    EXPECT_TRUE(optionsSaved());
}

TEST_F(DeveloperCommandsTest, DisplayBenchmarkShowsItsLabelAndTimePerPass) {
    const MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    // Read before the run, because this benchmark scrolls the real view and has to bring it back
    // to the same origin.
    const int32_t x = view->originX, y = view->originY;
    runDisplayBenchmark(2);
    EXPECT_EQ(cornerText(), "Change X/Y and Blit - 0.0 ");
    EXPECT_EQ(view->originX, x) << "20 steps of one pixel back and forth";
    EXPECT_EQ(view->originY, y);
    runDisplayBenchmark(1);
    EXPECT_EQ(cornerText(), "Redraw Screen - No Blit - 0.0 ");
}

// ---- Multi-screen shot ----

struct PcxHeader {
    bool ok = false;
    int32_t width = 0, height = 0, planes = 0;
};

// Reads just the 128-byte PCX header; a missing file, a shorter one or a wrong first byte returns
// with ok still false. The corners are little-endian words and inclusive, so a left edge of 0 and
// a right edge of 639 give a width of 640.
PcxHeader readPcx(const std::string& name) {
    PcxHeader h;
    const auto bytes = plat::readWholeFile(name);
    if (!bytes || bytes->size() < 128 || (*bytes)[0] != 10) return h;
    const auto u16 = [&](size_t at) { return int32_t((*bytes)[at] | ((*bytes)[at + 1] << 8)); };
    h.ok = true;
    h.width = u16(8) - u16(4) + 1;
    h.height = u16(10) - u16(6) + 1;
    h.planes = (*bytes)[65];
    return h;
}

std::vector<std::string> shotFiles() {
    return plat::listFiles("", "kdx24_*.pcx");
}

TEST_F(DeveloperCommandsTest, TwoByFourShotIsOnePictureOfTheSectionsAndTheViewEndsWhereItBegan) {
    MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    const int32_t w = view->width, h = view->height, x = view->originX, y = view->originY;
    ASSERT_GT(w, 0);
    // Shots may already be there, so the new picture is found as the one name in the second
    // listing that is not in the first.
    const std::vector<std::string> before = shotFiles();
    ASSERT_TRUE(chooseDeveloperItem(44002));
    std::vector<std::string> after = shotFiles();
    ASSERT_EQ(after.size(), before.size() + 1);
    std::string name;
    for (const std::string& f : after)
        if (std::find(before.begin(), before.end(), f) == before.end()) name = f;
    const PcxHeader pcx = readPcx(name);
    ASSERT_TRUE(pcx.ok) << name;
    EXPECT_EQ(pcx.width, 2 * w);
    EXPECT_EQ(pcx.height, 4 * h);
    EXPECT_EQ(pcx.planes, 3);
    EXPECT_EQ(view->originX, x);
    EXPECT_EQ(view->originY, y);
    EXPECT_TRUE(said().empty());
    // The shot counter is the one the full-screen shots use: the next shot takes the next number.
    const int number = std::atoi(name.c_str() + name.find('_') + 1);
    // The number is read from the digits after the underscore, so a shot numbered 7 makes the test
    // expect this full-screen one under "008".
    ASSERT_TRUE(chooseDeveloperItem(44001));
    char next[8];
    std::snprintf(next, sizeof next, "%03d", number + 1);
    EXPECT_TRUE(plat::fileExists(formatMessage(getText(10), next)));
}

TEST_F(DeveloperCommandsTest, MultiShotRefusalsWriteNothingAndLeaveTheView) {
    MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    const int32_t x = view->originX, y = view->originY;
    const size_t files = shotFiles().size();

    // An allocator that returns null stands in for running out of memory. No message is expected
    // here: the exact list compared after the next refusal would show an extra one.
    g_developer.multiShotAlloc = [](size_t) -> void* { return nullptr; };
    ASSERT_TRUE(chooseDeveloperItem(44003));
    EXPECT_EQ(shotFiles().size(), files);
    EXPECT_EQ(view->originX, x);
    EXPECT_EQ(view->originY, y);
    g_developer.multiShotAlloc = std::malloc;

    // The flag is set just around a direct call. Choosing the item from the menu could draw the
    // screen while the flag is wrong for the real pixel format.
    g_isPalettized = true; // read first, before anything is drawn
    saveMultiScreenShot(2, 4);
    g_isPalettized = false;
    EXPECT_EQ(said(), std::vector<std::string>{getText(344)});
    EXPECT_EQ(shotFiles().size(), files);

    // The menu item can still be chosen on the train list, so this refusal comes from the command
    // itself. The message list was emptied by the check above and holds this one text.
    setScreenMode(kTrainListScreen, 1);
    ASSERT_TRUE(chooseDeveloperItem(44002));
    EXPECT_EQ(said(), std::vector<std::string>{getText(367)});
    EXPECT_EQ(shotFiles().size(), files);
}

// ---- Station aids and the lockstep rule ----

class StationAidsTest : public DeveloperCommandsTest {
  protected:
    // The base class opens the map first, since the station list is read from it. The first of the
    // company's stations serves the tests, and the seat count is kept because one test changes it.
    void SetUp() override {
        DeveloperCommandsTest::SetUp();
        const std::vector<int32_t> own = stationListRows(uint32_t(g_currentCompanyId));
        ASSERT_FALSE(own.empty()) << "the kit's map gives the company a station";
        station = own[0];
        seats = g_netPlayerCount;
    }
    void TearDown() override {
        g_netPlayerCount = seats;
        DeveloperCommandsTest::TearDown();
    }
    // The station is selected before the screen is switched, and the check confirms that the
    // screen took that station, on which the later mask checks depend.
    void showStation() {
        g_selectedStationId = station;
        setScreenMode(kStationDetailScreen, 1);
        ASSERT_EQ(shownStationId(), uint32_t(station));
    }
    int32_t station = 0, seats = 0;
};

TEST_F(StationAidsTest, AidsActOnlyOnTheStationScreenAndOnlyOnItsPicture) {
    // Off the station screen the aids are greyed, and a command that comes anyway does nothing.
    EXPECT_FALSE(chooseDeveloperItem(44300));
    handleDeveloperMenuCommand(44300);
    handleDeveloperMenuCommand(44402);
    EXPECT_EQ(shownStationId(), 0u);

    showStation();
    // Both are taken after the screen is open, so that whatever opening it does is not counted
    // against the aids.
    const uint32_t shared = getStation(uint32_t(station))->improvements;
    const uint64_t hash = computeWorldHash();
    ASSERT_TRUE(chooseDeveloperItem(44300)); // "Add all buildings"
    for (int n : {3, 7, 9, 20, 22})
        EXPECT_TRUE((shownStationMask() >> n) & 1) << n;
    // The building items count from 44310, so 44317 flips bit 7 of the shown mask. The first
    // choice clears it because all buildings were just added, and the second sets it again.
    ASSERT_TRUE(chooseDeveloperItem(44317)); // "Saloon": owned now, so removed
    EXPECT_FALSE((shownStationMask() >> 7) & 1);
    EXPECT_FALSE(plat::findDevMenuItem(44317)->checked);
    ASSERT_TRUE(chooseDeveloperItem(44317));
    EXPECT_TRUE(plat::findDevMenuItem(44317)->checked);
    ASSERT_TRUE(chooseDeveloperItem(44383)); // "Landscape 4"
    EXPECT_EQ(shownStationBackground(), 3);
    EXPECT_TRUE(plat::findDevMenuItem(44383)->checked);
    ASSERT_TRUE(chooseDeveloperItem(44402)); // "Mission Revival"
    EXPECT_EQ(shownStationArtStyle(), 2);
    EXPECT_TRUE(plat::findDevMenuItem(44402)->checked);
    EXPECT_FALSE(plat::findDevMenuItem(44400)->checked);
    ASSERT_TRUE(chooseDeveloperItem(44301)); // "Remove all buildings"
    // Looks at bits 0 to 21 except 12, 13 and 14, which may stay set after the removal, as may bit
    // 22 and above.
    EXPECT_EQ(shownStationMask() & 0x3FFFFFu & ~((1u << 12) | (1u << 13) | (1u << 14)), 0u);
    // The world never saw any of it.
    EXPECT_EQ(getStation(uint32_t(station))->improvements, shared);
    EXPECT_EQ(computeWorldHash(), hash);
}

TEST_F(StationAidsTest, WithTwoSeatsTheEditorSwitchAndTheAidsAreGreyedAndDoNothing) {
    showStation();
    const uint32_t mask = shownStationMask();
    g_netPlayerCount = 2;
    // The menu's enabled states are brought up to date by this call, so it has to follow each
    // change of the seat count that the checks look at.
    syncDebugMenuChecks();
    EXPECT_FALSE(plat::findDevMenuItem(42006)->enabled);
    EXPECT_FALSE(plat::findDevMenuItem(44300)->enabled);
    EXPECT_FALSE(plat::findDevMenuItem(44405)->enabled);
    EXPECT_FALSE(chooseDeveloperItem(44300));
    forgetOptionsFile();
    for (uint32_t id : {44300u, 44301u, 44310u, 44385u, 44405u, 42006u})
        handleDeveloperMenuCommand(id);
    // The picture must still match what it showed before the commands: the mask as recorded above,
    // the background and style as the station itself gives them.
    EXPECT_EQ(shownStationMask(), mask);
    EXPECT_EQ(shownStationBackground(), stationBackgroundOf(uint32_t(station)));
    EXPECT_EQ(shownStationArtStyle(), stationArtStyleOf(uint32_t(station)));
    EXPECT_FALSE(g_mapEditorMode);
    EXPECT_FALSE(optionsSaved()) << "a refused switch saves nothing";
    // This machine's own switches stay.
    EXPECT_TRUE(plat::findDevMenuItem(42005)->enabled);
    ASSERT_TRUE(chooseDeveloperItem(42217));
    EXPECT_EQ(g_developer.testVariable1, 7u);
    g_netPlayerCount = seats;
    syncDebugMenuChecks();
    EXPECT_TRUE(plat::findDevMenuItem(42006)->enabled);
}

TEST_F(DeveloperCommandsTest, TheEditorSwitchGoesBothWaysAndSaves) {
    forgetOptionsFile();
    ASSERT_TRUE(chooseDeveloperItem(42006));
    EXPECT_TRUE(g_mapEditorMode);
    EXPECT_TRUE(optionsSaved());
    // The options file from the first choice is still there, so this second choice is checked by
    // the mode alone.
    ASSERT_TRUE(chooseDeveloperItem(42006));
    EXPECT_FALSE(g_mapEditorMode);
}

} // namespace
