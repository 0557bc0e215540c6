#include "economy/economy_records.h"
#include "editor/developer_commands.h"
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/language.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "game/game_fixture.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/record_pictures.h"
#include "platform/dev_menu.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/game_start.h"
#include "sim/new_world.h"
#include "support/image_builder.h"
#include "support/pack_image.h"
#include "support/sound_voices.h"
#include "ui/control.h"
#include "ui/map_section_hooks.h"
#include "ui/window.h"
#include "world/core_commands.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/records/railway.h"
#include "world/view_marks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstring>

#include <string>

namespace {

class MainLoopTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startUp();
        g_startupFinished = true;
    }
    // Runs frames until one has taken a step, the clock standing at the given time.
    void frameAt(uint32_t advanceMs) {
        plat::advanceFakeTime(advanceMs);
        runGameFrame();
    }
};

TEST_F(MainLoopTest, AStallCountsAtMostOneSecondOrATenthWithoutAGame) {
    struct Case {
        uint32_t running;
        int32_t screen;
        int32_t elapsed;
    };
    for (const Case& c : {Case{1, -1, 1000}, Case{0, 11, 100}}) {
        resetMainLoopState();
        g_gameState.running = c.running;
        g_screenMode = c.screen;
        frameAt(300);
        EXPECT_EQ(+g_gameState.lastElapsed, 1); // the first step only starts the count
        const uint32_t total = g_gameState.totalElapsed;
        frameAt(5000);
        EXPECT_EQ(+g_gameState.lastElapsed, c.elapsed);
        EXPECT_EQ(+g_gameState.totalElapsed, total + uint32_t(c.elapsed));
        g_screenMode = -1;
    }
}

TEST_F(MainLoopTest, NoStepWithinATenthOfASecond) {
    g_gameState.running = 1;
    frameAt(300);
    frameAt(150);
    EXPECT_EQ(+g_gameState.lastElapsed, 150);
    frameAt(100); // not more than 100 ms: only a screen update
    EXPECT_EQ(+g_gameState.lastElapsed, 150);
    frameAt(1);
    EXPECT_EQ(+g_gameState.lastElapsed, 101);
}

TEST_F(MainLoopTest, AFramePumpHoldsTheClockOffForItsDelay) {
    createNewWorld(8, 8);    // running at speed 3
    g_options->option80 = 1; // keep running off the main map screen
    const uint32_t start = g_gameState.minuteCounter;
    frameAt(300);
    frameAt(150);
    const uint32_t minutes = g_gameState.minuteCounter;
    EXPECT_GT(minutes, start);
    pumpGameFrame(0); // no main map section to step: the next step is due 300 ms on, plus a tenth
    frameAt(150);
    frameAt(200);
    EXPECT_EQ(+g_gameState.minuteCounter, minutes);
    frameAt(150);
    EXPECT_GT(+g_gameState.minuteCounter, minutes);
}

// A command's change is marked, not drawn: the entrance track a new station lays has no picture while
// the command runs, and the next frame draws what the world marked.
TEST_F(MainLoopTest, ACommandsChangeShowsOnTheNextFrame) {
    createNewWorld(32, 32);
    prepareCargoTypes();
    setGameDate(GameDate{1900, 1, 1, 0, 0}, 0);
    Company record{};
    record.active = 1;
    const uint32_t company = g_companyTable->add(&record);
    getCompany(company)->id = company;
    getCompany(company)->balance[0] = 1e7;
    // Every right where the station stands, as on a map open to all: its track needs the track right.
    for (auto& block : getCompany(company)->territories)
        block.access = 0x0F;
    addRosterCompany(company);
    const PlaceBuildingCommand place =
        commandRecord(PlaceBuildingCommand{.company = int8_t(company),
                                           .x = 10,
                                           .y = 10,
                                           .buildingType = uint8_t(stationTypeRow(0, 0)),
                                           .artStyle = 0});
    executeGameCommand(&place);
    ASSERT_EQ(recordCount(g_stationTable), 1);
    const Building* b = getBuilding(getStation(g_stationTable->firstId())->building);
    const int32_t x = b->entranceX, y = b->entranceY;
    auto trackPictures = [&] {
        CellDrawNode nodes[16];
        int32_t found = 0;
        for (int32_t i = 0, n = cellDrawNodes(x, y, nodes, 16); i < n; ++i)
            found += nodeLayer(nodes[i]) == kTrackLayer || nodeLayer(nodes[i]) == kDoubleTrackLayer;
        return found;
    };
    ASSERT_NE(+cellAt(x, y)->trackPiece, 0) << "the station lays its entrance track";
    EXPECT_EQ(trackPictures(), 0) << "nothing is drawn while the command runs";
    frameAt(300);
    EXPECT_GT(trackPictures(), 0) << "the next frame draws it";
    EXPECT_FALSE(drainViewMarks().any()) << "the frame took every mark";
}

TEST_F(MainLoopTest, ABatchForcesTheNextFrameToStep) {
    createNewWorld(8, 8); // the main map screen, running at speed 3
    frameAt(300);
    frameAt(150);
    const uint32_t minutes = g_gameState.minuteCounter;
    frameAt(50); // within a tenth: no step
    EXPECT_EQ(+g_gameState.minuteCounter, minutes);
    const uint8_t heartbeat[12] = {}; // serial 0, no release time, no commands
    receiveCommandMessage(sizeof heartbeat, heartbeat);
    runGameFrame();
    EXPECT_EQ(+g_gameState.minuteCounter, minutes + msToGameMinutes(50));
}

struct Counter : Control {
    int* refreshes;
    Counter(const ControlRecord* r, int* n) : Control(r), refreshes(n) {}
    uint32_t handleEvent(UiEvent* ev) override {
        if (ev->type == 150 && ev->p1 == rec.id) ++*refreshes;
        return Control::handleEvent(ev);
    }
};

TEST_F(MainLoopTest, TheTrainScreenRefreshesItsThreeControlsEveryThreeSeconds) {
    int refreshes = 0;
    Window screen;
    for (uint16_t id : {703, 780, 717, 704}) {
        ControlRecord rec{};
        rec.id = id;
        screen.addControl(new Counter(&rec, &refreshes));
    }
    addWindowToStack(&screen, 0, true, 0);
    createNewWorld(8, 8);
    g_options->option80 = 1;
    g_screenMode = 3;
    for (int i = 0; i < 40; ++i) // 6 s in steps of 150 ms
        frameAt(150);
    EXPECT_EQ(refreshes, 6); // at 3 s and at 6 s, control 704 never
    g_screenMode = -1;
    closeWindow(&screen);
}

// The step draws again, on the main view, the cells of each building whose picture animates, with map
// drawing held meanwhile; not a building whose picture stands still, not at far detail, and not on
// another screen.
std::vector<std::vector<int32_t>> g_animatedDraws; // the cells asked for while drawing is held
TEST_F(MainLoopTest, TheStepRedrawsAnimatedBuildingsOnTheMainViewUnlessFar) {
    // Two kinds of building with pictures of their own, looked for before the kit's: the first's
    // picture steps through two pieces, the second's stands still.
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < kBuildingTypeRows && rows.size() < 2; ++r)
        if (kBuildingTypes[r].kind != 0 && kBuildingTypes[r].width == 1 && kBuildingTypes[r].depth == 1)
            rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u);
    std::vector<PackItem> items;
    for (int32_t rotation = 1; rotation <= 4; ++rotation)
        for (size_t k = 0; k < 2; ++k) {
            const PieceSource piece = plainPiece(4, 4, std::vector<uint8_t>(16, 7));
            const std::vector<uint8_t> order = k == 0 ? std::vector<uint8_t>{0, 1} : std::vector<uint8_t>{};
            const std::vector<uint8_t> set = encodeImageSet({singleFrameImage(
                k == 0 ? std::vector<PieceSource>{piece, piece} : std::vector<PieceSource>{piece}, order)});
            std::string name = buildingImageName(rows[k], 0, rotation, true);
            name[1] = 'n';
            items.push_back({name, std::string(set.begin(), set.end())});
        }
    const std::string pack = pk2Image(items);
    ASSERT_TRUE(plat::writeFile("data\\animated.pk2", pack.data(), pack.size()));
    openPackFile("data\\animated.pk2");
    g_options->option112 = 0; // pictures are not kept: the "bn" sets are looked for first
    createNewWorld(16, 16);   // the main map screen
    const uint32_t animated = createBuilding(4, 4, rows[0], 0, -1, 0, -1);
    ASSERT_NE(animated, 0u);
    ASSERT_NE(createBuilding(10, 10, rows[1], 0, -1, 0, -1), 0u);
    std::vector<int32_t> animatedBox;
    for (int32_t i = 0; i < 4; ++i) // the record is packed: one field at a time
        animatedBox.push_back(getBuilding(animated)->box[i]);

    const auto installed = g_mapViewHooks.draw;
    g_mapViewHooks.draw = [](MapViewRecord*, Bitmap*, int32_t, int32_t, int32_t left, int32_t top,
                             int32_t right, int32_t bottom) {
        if (g_animatedImageRefreshDepth > 0) g_animatedDraws.push_back({left, top, right, bottom});
    };
    const uint32_t depth = uint32_t(7 - mainViewZoom());
    struct Case {
        int32_t screen;
        uint32_t nearestFarDepth; // the far flag: the view's detail depth above it
        bool animated;
    };
    g_options->option80 = 1; // the clock's steps run on every screen
    for (const Case c : {Case{1, depth, true}, Case{1, depth - 1, false}, Case{3, depth, false}}) {
        g_screenMode = c.screen;
        g_options->detailLevels[0] = c.nearestFarDepth;
        g_animatedDraws.clear();
        frameAt(300);
        EXPECT_EQ(g_animatedDraws, c.animated ? std::vector<std::vector<int32_t>>{animatedBox}
                                              : std::vector<std::vector<int32_t>>{})
            << c.screen << " " << c.nearestFarDepth;
    }
    EXPECT_EQ(g_animatedImageRefreshDepth, 0);
    g_mapViewHooks.draw = installed;
    g_screenMode = -1;
}

// On the main map screen the side list's shown tab is refreshed once a second, the others never; the
// main map section is drawn in full 2 s after the view last moved, when the options ask for it.
TEST_F(MainLoopTest, TheMainScreenRefreshesItsShownListEverySecondAndTheMapAfterAScroll) {
    createNewWorld(8, 8);
    const uint16_t ids[] = {313, 317, 325, 321, 253};
    int refreshes[5] = {};
    Window screen; // over the main screen's own controls, so the refreshes reach these first
    for (int i = 0; i < 5; ++i) {
        ControlRecord rec{};
        rec.id = ids[i];
        screen.addControl(new Counter(&rec, &refreshes[i]));
    }
    addWindowToStack(&screen, 0, true, 0);
    g_screenMode = 1;
    g_listPanelTab = 1;
    for (int i = 0; i < 20 && refreshes[1] == 0; ++i)
        frameAt(150);
    ASSERT_EQ(refreshes[1], 1);
    const int first = refreshes[1];
    frameAt(450);
    frameAt(450);
    EXPECT_EQ(refreshes[1], first) << "not within the second";
    frameAt(150);
    EXPECT_EQ(refreshes[1], first + 1);
    EXPECT_EQ(refreshes[0] + refreshes[2] + refreshes[3], 0);

    for (const uint32_t fullAfterMove : {0u, 1u}) {
        g_options->detailLevels[10] = fullAfterMove;
        refreshes[4] = 0;
        g_lastViewMoveTime = getTickMs();
        for (int i = 0; i < 14; ++i) // 2.1 s
            frameAt(150);
        EXPECT_EQ(refreshes[4], int(fullAfterMove));
        EXPECT_EQ(g_lastViewMoveTime, 0u);
    }
    g_screenMode = -1;
    closeWindow(&screen);
}

TEST_F(MainLoopTest, ManySeatCatchUpFollowsTheLeadInSecondsOfPlay) {
    g_netPlayerCount = 2;
    g_gameState.speed = 3; // 3.2 minutes a millisecond: 3200 a second, 320 a step of 100 ms
    g_gameState.minuteCounter = 100000;
    // A release that came while this machine still reads the world moves nothing before its start.
    g_commands.clockStarted = false;
    setCommandTimeOverride(100000 + 35200);
    EXPECT_EQ(stepGameMinutes(100), 0u) << "before this machine's world has started";
    g_commands.clockStarted = true;
    // lead = R - M + m with m = 320; one second of play is 3200 minutes.
    struct Case {
        int32_t releaseAhead; // R - M
        uint32_t minutes;
    };
    const Case cases[] = {
        {6400 - 320, 320},    // 2 s of lead: the step's minutes
        {16000 - 320, 533},   // 5 s: 5/3 of them
        {35200 - 320, 34880}, // 11 s: straight to the release minute
        {0, 0},               // at the release minute: no further
        {-5, 0},              // a release minute behind the counter never turns into a step
    };
    for (const Case& c : cases) {
        setCommandTimeOverride(uint32_t(100000 + c.releaseAhead));
        EXPECT_EQ(stepGameMinutes(100), c.minutes) << c.releaseAhead;
    }
}

// Real time becomes game minutes as ms x the speed's single-precision factor x 3.2, truncated: 2.1f lies
// under 2.1, so speed 5 loses a minute where the exact product would be whole.
TEST_F(MainLoopTest, GameMinutesOfRealTimeFollowTheSingleFactors) {
    struct Case {
        uint32_t ms;
        uint8_t speed;
        uint32_t minutes;
    };
    const Case cases[] = {
        {1000, 3, 3200},
        {25, 5, 167},
        {2000, 5, 13439},
        {50, 5, 335},
        {24, 5, 161},
        {1, 10, 57},
        {3, 1, 2},
        {7, 4, 38},
        {1000, 0, 0},
        {0, 10, 0},
        {100, 2, 192},
        {100, 6, 960},
        {100, 7, 1600},
        {100, 8, 2560},
        {100, 9, 3840},
        {100, 200, 5760}, // a speed beyond 10 runs as 10
        {37282702, 10, 2147483635},
        {37282703, 10, 2147483647}, // held at the largest i32
        {4294967295u, 10, 2147483647},
    };
    for (const Case& c : cases) {
        g_gameState.speed = c.speed;
        EXPECT_EQ(msToGameMinutes(c.ms), c.minutes) << c.ms << " ms at speed " << int(c.speed);
    }
}

TEST_F(MainLoopTest, SpeedZeroInNetworkPlayJumpsToTheReleaseMinute) {
    g_gameState.minuteCounter = 5000;
    setCommandTimeOverride(5050);
    EXPECT_EQ(stepGameMinutes(100), 0u); // one seat: paused is paused
    g_netPlayerCount = 3;
    g_commands.clockStarted = true;
    EXPECT_EQ(stepGameMinutes(100), 50u);
}

TEST_F(MainLoopTest, TheClockStandsOnTheSetUpScreenAndBehindModalWindowsInASingleSeatGame) {
    g_gameState.speed = 3;
    EXPECT_EQ(stepGameMinutes(100), 320u);
    g_screenMode = 11;
    EXPECT_EQ(stepGameMinutes(100), 0u);
    g_screenMode = 1;
    ++g_modalDepth;
    EXPECT_EQ(stepGameMinutes(100, modalWindowStopsClock()), 0u);
    g_options->option80 = 1; // keep running
    EXPECT_EQ(stepGameMinutes(100, modalWindowStopsClock()), 320u);
    --g_modalDepth;
}

uint32_t releaseKey(uint32_t key, uint32_t type = EV_KEY_UP) {
    UiEvent ev{};
    ev.type = type;
    ev.p2 = key;
    return handleCommandKey(&ev);
}

constexpr uint32_t kF3 = 114, kF4 = 115, kF12 = 123;

// The display's modes as a driver offering only some of them reports them.
std::vector<plat::DisplayModeReport> modesOf(uint32_t bits) {
    std::vector<plat::DisplayModeReport> v;
    for (const plat::DisplayModeReport& m : plat::standardDisplayModes())
        if (m.bitCount == bits) v.push_back(m);
    return v;
}

TEST_F(MainLoopTest, DisplayKeysSwitchColourKindAndWindowOrRefuseWithTheirText) {
    struct Case {
        const char* what;
        int desktopWidth;     // a desktop no wider than 1024 offers no window
        uint32_t offeredBits; // 0: every full-screen mode in both kinds
        uint32_t startMode;   // display mode before the key
        uint32_t startKind;
        bool use800x600;
        uint32_t key;
        uint32_t mode, kind; // after the key
        int refusal;         // text of the message box, 0 = none
        int status;          // text on the status line, 0 = none
    };
    const Case cases[] = {
        {"16 to 8 bits", 1920, 0, 1, 0, false, kF3, 1, 1, 0, 2250},
        {"8 to 16 bits", 1920, 0, 1, 1, false, kF3, 1, 0, 0, 2248},
        {"no 8-bit mode", 1920, 16, 1, 0, false, kF3, 1, 0, 2249, 0},
        {"no 16-bit mode", 1920, 8, 1, 1, false, kF3, 1, 1, 2247, 0},
        {"full screen to window", 1920, 0, 1, 0, false, kF4, 0, 0, 0, 0},
        {"window to full screen", 1920, 0, 0, 0, false, kF4, 1, 0, 0, 0},
        {"window to 800 x 600", 1920, 0, 0, 0, true, kF4, 2, 0, 0, 0},
        {"no window offered", 1024, 0, 1, 0, false, kF4, 1, 0, 2252, 0},
        {"no full screen in this kind", 1920, 8, 0, 0, false, kF4, 0, 0, 2251, 0},
    };
    std::vector<std::string>& calls = g_boxTexts;
    g_engineHooks.idle = answerMessageBoxes;
    for (const Case& c : cases) {
        calls.clear();
        plat::setHeadlessDesktop(c.desktopWidth, 768, 16);
        plat::setHeadlessDisplayModes(c.offeredBits ? modesOf(c.offeredBits) : plat::standardDisplayModes());
        g_options->use800x600 = c.use800x600;
        g_engineSettings->displayMode = c.startMode;
        g_engineSettings->colourKind = c.startKind;
        g_isPalettized = c.startKind == 1;
        releaseDisplay();
        probeDesktop();
        chooseDisplayMode(true);
        ASSERT_EQ(currentDisplayMode(), c.startMode) << c.what;
        ASSERT_EQ(g_isPalettized, c.startKind == 1) << c.what;
        showTimedStatusText("", false, 0);

        EXPECT_EQ(releaseKey(c.key), 0u) << c.what;
        EXPECT_EQ(currentDisplayMode(), c.mode) << c.what;
        EXPECT_EQ(g_isPalettized, c.kind == 1) << c.what;
        EXPECT_EQ(g_displayReady, true) << c.what;
        const std::vector<std::string> refusal =
            c.refusal ? std::vector<std::string>{getText(c.refusal)} : std::vector<std::string>{};
        EXPECT_EQ(calls, refusal) << c.what;
        EXPECT_EQ(timedStatusText(), c.status ? getText(c.status) : "") << c.what;
    }
    g_engineHooks.idle = keepUiAlive;
}

TEST_F(MainLoopTest, CommandKeysActOnTheReleaseAndF12OnlyWhileLogging) {
    g_options->playOpeningVideo = 0; // the player skips it
    playOpeningVideo();              // opens the display
    EXPECT_EQ(releaseKey(kF3, EV_KEY_DOWN), 1u);
    EXPECT_EQ(releaseKey(kF12), 1u);
    EXPECT_EQ(releaseKey('A'), 1u);
    EXPECT_TRUE(plat::listFiles("", "kdx*.pcx").empty());
    EXPECT_EQ(releaseKey(44), 0u);
    g_logLevel = 2;
    EXPECT_EQ(releaseKey(kF12), 0u);
    EXPECT_EQ(plat::listFiles("", "kdx24_001.pcx").size(), 1u);
    EXPECT_EQ(plat::listFiles("", "kdx002.pcx").size(), 1u);
}

bool ticked(uint32_t id) {
    const plat::DevMenuItem* item = plat::findDevMenuItem(id);
    return item && item->checked;
}

std::vector<uint32_t> tickedIn(uint32_t first, uint32_t last) {
    std::vector<uint32_t> ids;
    for (uint32_t id = first; id <= last; ++id)
        if (ticked(id)) ids.push_back(id);
    return ids;
}

void setOptionWord(size_t offset, int32_t value) {
    std::memcpy(reinterpret_cast<uint8_t*>(g_options) + offset, &value, sizeof value);
}

TEST_F(MainLoopTest, DeveloperMenuMirrorsOutlineBitsRadioGroupsAndTheShownStation) {
    g_uiSettings->controlOutlineMask = 0x105; // button, picture and check box
    g_options->playOpeningVideo = 0;
    setOptionWord(44, -1); // the group's first item stands for -1
    g_options->simulatedLag = 3;
    g_options->simulatedPacketLoss = 2;
    g_options->simulatedThroughput = 99; // outside its group: nothing ticked, nothing else touched
    g_developer.testVariable1 = 7;
    plat::setDevMenuItemChecked(42391, true); // a stale tick
    syncDebugMenuChecks();

    EXPECT_TRUE(ticked(42001));
    EXPECT_EQ(tickedIn(42050, 42058), (std::vector<uint32_t>{42050, 42052, 42058}));
    EXPECT_EQ(tickedIn(42100, 42499), (std::vector<uint32_t>{42217, 42250, 42360, 42370, 42383, 42392}));
    EXPECT_FALSE(plat::findDevMenuItem(44300)->enabled); // only on the station detail screen
    EXPECT_FALSE(plat::findDevMenuItem(44400)->enabled);

    createNewWorld(8, 8);
    Station s{};
    s.improvements = (1u << 0) | (1u << 5);
    const uint32_t id = g_stationTable->add(&s);
    g_selectedStationId = int32_t(id);
    g_screenMode = 2;
    syncDebugMenuChecks();
    EXPECT_TRUE(plat::findDevMenuItem(44300)->enabled);
    EXPECT_TRUE(plat::findDevMenuItem(44332)->enabled);
    // Not shown on the screen: the record's mask, background and (its building gone) first art style.
    EXPECT_EQ(tickedIn(44300, 44405), (std::vector<uint32_t>{44310, 44315, 44380, 44400}));
    g_screenMode = -1;
}

} // namespace

namespace {

TEST_F(MainLoopTest, TheIdleHookKeepsTheSoundsUp) {
    const SoundEntry* bell = findSoundEntry("bella61m.raw");
    ASSERT_NE(bell, nullptr);
    ASSERT_GT(playSound(bell, 0, 70, -1, 0), 0);
    ASSERT_GT(playSound(bell, 0, 70, -1, 0), 0);
    ASSERT_EQ(voicesOf(bell), 2u);
    plat::advanceFakeTime(60000); // long past the end of both
    keepUiAlive();
    EXPECT_LT(voicesOf(bell), 2u);
}

TEST_F(MainLoopTest, ClockBellsRingOnTheirBeatOnceEachBehindAModalWindow) {
    const SoundEntry *bellA = findSoundEntry("bella61m.raw"), *bellB = findSoundEntry("bellb61m.raw");
    ASSERT_TRUE(bellA && bellB);
    Window clock;
    ControlRecord rec{};
    rec.id = 505;
    clock.addControl(new Control(&rec));
    addWindowToStack(&clock, 0, true, 0);
    ++g_modalDepth;
    struct Step {
        uint32_t tick;
        size_t a, b; // voices of each bell so far
    };
    const Step steps[] = {
        {14, 0, 0},  // the first look goes back ten ticks: none on the beat
        {15, 1, 0},  // 15 of 40: the first bell
        {15, 1, 0},  // the same tick again rings nothing
        {35, 1, 1},  // 35 of 40: the second bell
        {500, 1, 1}, // after a long gap only the present tick counts
        {515, 1, 2}, // 515 is 35 of 40
    };
    for (const Step& st : steps) {
        g_animationTick = st.tick;
        ringClockBells();
        EXPECT_EQ(voicesOf(bellA), st.a) << st.tick;
        EXPECT_EQ(voicesOf(bellB), st.b) << st.tick;
    }
    --g_modalDepth;
    g_animationTick = 0;
    closeWindow(&clock);
}

} // namespace
