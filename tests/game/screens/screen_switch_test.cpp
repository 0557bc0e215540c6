// The screen switch, the event routing and the status area, from the program's own start: the set-up
// screen first, then the kit's small map on the main screen.
#include "economy/economy_records.h"
#include "game/detail_windows/end_driver.h"
#include "game/game_fixture.h"

#include "app/game_files.h"
#include "app/main_loop.h"
#include "economy/event_effects.h"
#include "engine/bitmap.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_view.h"
#include "platform/clock.h"
#include "screens/event_routing.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "screens/screen_switch.h"
#include "screens/status_area.h"
#include "ui/control.h"
#include "ui/map_section.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/core_commands.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

class ScreenSwitchTest : public GameMainTest {
  protected:
    std::vector<std::string> log;
    void SetUp() override {
        GameMainTest::SetUp();
        g_calls.clear();
        startAtSetUpScreen();
        ASSERT_EQ(g_screenMode, kGameSetupScreen);
        ASSERT_TRUE(startScenarioFromMap("KITSMALL"));
        ASSERT_EQ(g_screenMode, kMainMapScreen);
        g_serviceCallLog = &log;
    }
    void TearDown() override {
        g_serviceCallLog = nullptr;
        g_worldScreenHooks = WorldScreenHooks{};
        GameMainTest::TearDown();
    }
    static uint32_t key(uint32_t code, uint32_t modifiers = 0) {
        UiEvent ev{};
        ev.type = EV_KEY_DOWN;
        ev.p2 = code;
        ev.p4 = modifiers;
        return handleGlobalKeys(&ev);
    }
    static Control* control(uint32_t id) { return findControlInAnyWindow(id); }
};

// The side list follows the screen left; details fall back to the first record; asking for the
// current screen changes nothing; the teardown leaves no screen.
TEST_F(ScreenSwitchTest, TheSwitchPointsTheSideListAndKeepsItsSelections) {
    g_worldScreenHooks.setListPanelTab = [](int32_t tab, bool) {
        g_calls.push_back("tab " + std::to_string(tab));
    };
    g_worldScreenHooks.selectListPanelRow = [](uint32_t id) {
        g_calls.push_back("row " + std::to_string(id));
    };
    g_worldScreenHooks.selectListPanelTrain = [](uint32_t id) {
        g_calls.push_back("train " + std::to_string(id));
    };
    ASSERT_EQ(g_playerTable->idAtPosition(0), 0) << "the kit's small map starts without players";
    Player player{};
    player.active = 1;
    const int32_t firstPlayer = int32_t(g_playerTable->add(&player));
    ASSERT_GT(firstPlayer, 0);
    ASSERT_EQ(g_stationTable->idAtPosition(0), 0) << "the kit's small map starts without stations";

    struct Case {
        int32_t from;
        const char* tab;
    } const cases[] = {{kStationListScreen, "tab 0"}, {kStationDetailScreen, "tab 0"},
                       {kTrainDetailScreen, "tab 1"}, {kCompanyDetailScreen, "tab 3"},
                       {kCompanyListScreen, "tab 3"}, {kPlayerListScreen, "tab 2"}};
    for (const Case& c : cases) {
        g_selectedStationId = 9999; // a station long gone
        g_selectedTrainId = 0;
        setScreenMode(c.from, 0);
        ASSERT_NE(screenWindow(c.from), nullptr) << c.from;
        g_calls.clear();
        setScreenMode(kMainMapScreen, 1);
        ASSERT_FALSE(g_calls.empty()) << c.from;
        EXPECT_EQ(g_calls.front(), c.tab) << "from " << c.from;
        EXPECT_EQ(screenWindow(c.from), nullptr) << "a detail window lives only while shown";
    }
    // Detail screens take the first record when none or a vanished one is remembered; an empty table
    // leaves 0, and special rows (negative) stay.
    g_shownPlayerId = 9999;
    setScreenMode(kPlayerDetailScreen, 0);
    EXPECT_EQ(g_shownPlayerId, firstPlayer);
    g_shownPlayerId = -2;
    setScreenMode(kPlayerListScreen, 0);
    EXPECT_EQ(g_shownPlayerId, -2);
    g_shownPlayerId = 0;
    setScreenMode(kPlayerDetailScreen, 0);
    EXPECT_EQ(g_shownPlayerId, firstPlayer);
    g_selectedStationId = 9999;
    setScreenMode(kStationListScreen, 0);
    EXPECT_EQ(g_selectedStationId, 0);

    // The current screen again: no palette, sound, fill or time of switch.
    const uint32_t switched = g_screenSwitch.switchTime;
    Window* w = screenWindow(kStationListScreen);
    plat::advanceFakeTime(500);
    setScreenMode(kStationListScreen, 1);
    EXPECT_EQ(g_screenSwitch.switchTime, switched);
    EXPECT_EQ(screenWindow(kStationListScreen), w);

    // The main window is kept while hidden; the world's teardown leaves no screen.
    setScreenMode(kMainMapScreen, 0);
    Window* main = screenWindow(kMainMapScreen);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->shown);
    destroyWorld();
    EXPECT_EQ(g_screenMode, kNoScreen);
    EXPECT_EQ(screenWindow(kMainMapScreen), main);
    EXPECT_FALSE(main->shown);
    EXPECT_EQ(sharedImageUses(34), 0) << "the set-up screen's image went with its window";
}

// The cache loads with the first holder and releases with the last; a count never goes below 0.
TEST_F(ScreenSwitchTest, ASharedImageStaysLoadedWhileAnyoneHoldsIt) {
    const int32_t kSpeedImage = 26; // statnsym.imb, which the kit writes and no screen here holds
    ASSERT_EQ(sharedImageUses(kSpeedImage), 0);
    acquireSharedImage(kSpeedImage);
    ImageSet* set = sharedImage(kSpeedImage);
    ASSERT_NE(set, nullptr);
    acquireSharedImage(kSpeedImage);
    releaseSharedImage(kSpeedImage);
    EXPECT_EQ(sharedImageUses(kSpeedImage), 1);
    EXPECT_EQ(sharedImage(kSpeedImage), set);
    releaseSharedImage(kSpeedImage);
    EXPECT_EQ(sharedImage(kSpeedImage), nullptr);
    releaseSharedImage(kSpeedImage);
    EXPECT_EQ(sharedImageUses(kSpeedImage), 0);
    acquireSharedImage(kSpeedImage);
    EXPECT_EQ(sharedImageUses(kSpeedImage), 1) << "an extra release must not be owed";
    releaseSharedImage(kSpeedImage);
    // Index 33 names nothing; indexes outside the table are ignored.
    acquireSharedImage(33);
    EXPECT_EQ(sharedImage(33), nullptr);
    releaseSharedImage(33);
    acquireSharedImage(58);
    EXPECT_EQ(sharedImageUses(58), 0);
}

std::vector<uint32_t> g_handled;
int32_t g_frames = 0;

// A null event runs one game frame and still reaches the screen; a decided scenario is ended once,
// before the screen sees anything, and never on the set-up screen.
TEST_F(ScreenSwitchTest, TheDispatcherRunsFramesAndEndsTheScenarioOnce) {
    g_handled.clear();
    g_frames = 0;
    const ScreenHooks kept = g_screenHooks;
    g_screenHooks.runGameFrame = [] { ++g_frames; };
    g_screenRoutines[kMainMapScreen].handler = [](UiEvent* e) {
        g_handled.push_back(e->type);
        return 1u;
    };
    UiEvent null{};
    dispatchScreenEvent(&null);
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_handled, std::vector<uint32_t>{EV_NULL});

    decideScenarioResult(2, "");
    g_handled.clear();
    const auto idle = g_engineHooks.idle;
    g_engineHooks.idle = [] {
        answerMessageBoxes();
        end_driver::answerEndWindows();
    };
    end_driver::g_windows.clear();
    EXPECT_EQ(dispatchScreenEvent(&null), 0u);
    EXPECT_TRUE(g_handled.empty()) << "the end comes first";
    EXPECT_GT(g_frames, 1) << "the game runs on behind the result dialog";
    EXPECT_EQ(end_driver::g_windows.front(), kWinLoseLayout);
    dispatchScreenEvent(&null);
    EXPECT_EQ(g_handled.size(), 1u) << "the end ran once";
    g_engineHooks.idle = idle;

    UiEvent menu{};
    menu.type = EV_MENU_COMMAND;
    menu.p2 = 42022;
    g_handled.clear();
    EXPECT_EQ(dispatchScreenEvent(&menu), 0u);
    EXPECT_TRUE(g_handled.empty()) << "menu commands go to the developer commands";
    g_screenHooks = kept;
}

// The global keys as one table: what each does on a game screen and on the set-up screen.
TEST_F(ScreenSwitchTest, GlobalKeysActOnGameScreensAndOnlyTabAndControlDOnSetUp) {
    g_gameState.speed = 3;
    EXPECT_EQ(key(kKeyPause), 0u);
    EXPECT_EQ(+g_gameState.speed, 0u);
    EXPECT_EQ(key(kKeyPause), 0u);
    EXPECT_EQ(+g_gameState.speed, 3u) << "Pause again restores the speed it stopped";
    EXPECT_EQ(key(kKeyPlus), 0u);
    EXPECT_EQ(key(kKeyPadPlus), 0u);
    EXPECT_EQ(+g_gameState.speed, 5u);
    EXPECT_EQ(key(kKeyMinus), 0u);
    EXPECT_EQ(key(kKeyPadMinus), 0u);
    EXPECT_EQ(+g_gameState.speed, 3u);

    // A message box that opens is read and answered with Enter.
    static std::vector<std::string> boxes;
    g_engineHooks.idle = [] {
        plat::advanceFakeTime(10);
        keepUiAlive();
        Window* box = openMessageBox();
        const auto* text = box ? dynamic_cast<const TextControl*>(box->findControl(kBoxText)) : nullptr;
        if (!text) return;
        if (boxes.empty() || boxes.back() != text->text) boxes.push_back(text->text);
        UiEvent waiting{};
        peekInputEvent(waiting);
        if (waiting.type != EV_NULL) return;
        for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP}) {
            UiEvent enter{};
            enter.type = type;
            enter.p2 = enter.p3 = 13;
            pushInputEvent(enter);
        }
    };
    // The map's start left notices pending: Ctrl+D shows them one by one, each a box answered as above.
    for (int i = 0; i < 1000 && firstDeferredMessage(); ++i)
        key(kKeyD, kControlKeyBit);
    ASSERT_EQ(firstDeferredMessage(), nullptr);
    struct Row {
        int32_t screen;
        uint32_t code, modifiers, result;
        const char* call; // the service call it makes, "" for none
        int32_t boxText;  // the text of the box it shows, 0 for none
    } const rows[] = {
        {kMainMapScreen, kKeyA, 0, 0, "", 389},
        {kMainMapScreen, kKeyN, 0, 0, "", 343}, // no news
        {kMainMapScreen, kKeyD, 0, 1, "", 0},
        {kMainMapScreen, kKeyD, kControlKeyBit, 0, "", 2246}, // nothing pending
        {kMainMapScreen, kKeyTab, 0, 0, "", 0},               // the chat entry (an Enter closes it)
        {kGameSetupScreen, kKeyPause, 0, 1, "", 0},
        {kGameSetupScreen, kKeyPlus, 0, 1, "", 0},
        {kGameSetupScreen, kKeyPadMinus, 0, 1, "", 0},
        {kGameSetupScreen, kKeyA, 0, 1, "", 0},
        {kGameSetupScreen, kKeyN, 0, 1, "", 0},
        {kGameSetupScreen, kKeyD, kControlKeyBit, 0, "", 2246},
        {kCampaignScreen, kKeyMinus, 0, 1, "", 0},
        {kCampaignScreen, kKeyD, kControlKeyBit, 0, "", 2246},
    };
    for (const Row& r : rows) {
        setScreenMode(r.screen, 0);
        const uint32_t speed = g_gameState.speed;
        log.clear();
        boxes.clear();
        if (r.code == kKeyTab) {
            UiEvent enter{};
            enter.type = EV_KEY_DOWN;
            enter.p2 = enter.p3 = 13;
            pushInputEvent(enter);
        }
        EXPECT_EQ(key(r.code, r.modifiers), r.result) << r.screen << " key " << r.code;
        EXPECT_EQ(+g_gameState.speed, speed);
        const std::string made = log.empty() ? "" : log.front().substr(0, log.front().find(' '));
        EXPECT_EQ(made, r.call) << r.screen << " key " << r.code;
        EXPECT_EQ(boxes,
                  r.boxText ? std::vector<std::string>{getText(r.boxText)} : std::vector<std::string>{})
            << r.screen << " key " << r.code;
    }
    // With an event pending, Ctrl+D shows that one and takes it off the list.
    setScreenMode(kMainMapScreen, 0);
    queueDeferredMessage("A train is waiting", 0, ~0u, ~0u, ~0u, ~0u);
    boxes.clear();
    EXPECT_EQ(key(kKeyD, kControlKeyBit), 0u);
    EXPECT_EQ(boxes, std::vector<std::string>{"A train is waiting"});
    g_engineHooks.idle = keepUiAlive;
    EXPECT_EQ(firstDeferredMessage(), nullptr);
}

// The map frame setting shapes the map section; the frame clears what it leaves free; the speed
// knob stands by the speed.
TEST_F(ScreenSwitchTest, TheFrameSizesTheMapAndTheKnobFollowsTheSpeed) {
    ASSERT_EQ(g_backBuffer.width, 1024u);
    g_options->mapFrame = 4;
    refreshStatusDisplays();
    const Control* map = control(kMainMapSection);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->rec.x, 193);
    EXPECT_EQ(map->rec.y, 80);
    EXPECT_EQ(map->rec.width, 638);
    EXPECT_EQ(map->rec.height, 338);
    EXPECT_EQ(findMainMapView()->width, 638);
    EXPECT_EQ(findMainMapView()->height, 338);

    // A setting a file put beyond the table counts as no frame.
    g_options->mapFrame = 9;
    refreshStatusDisplays();
    EXPECT_EQ(map->rec.width, 1024);
    EXPECT_EQ(map->rec.height, 508);

    struct Knob {
        uint32_t speed;
        bool editor, sandbox;
        int32_t y;
    } const knobs[] = {{0, false, false, 370 + 28},
                       {10, false, false, 370 + 2},
                       {0, true, false, 80 + 28},
                       {5, false, true, 222 + 15}};
    for (const Knob& k : knobs) {
        g_gameState.speed = k.speed;
        g_mapEditorMode = k.editor;
        g_sandboxMode = k.sandbox;
        layoutSpeedControls();
        EXPECT_EQ(control(kSpeedKnob)->rec.y, k.y) << k.speed;
        EXPECT_EQ(control(kSpeedSlider)->rec.y, speedSliderTop());
    }
    g_mapEditorMode = g_sandboxMode = false;
}

// The compass and its quarter-turn buttons show the main view's rotation and turn with it, whoever
// turns the view; outside the map editor the sandbox hides the money display (group 354).
TEST_F(ScreenSwitchTest, TheCompassTurnsWithTheViewAndTheSandboxHidesTheMoney) {
    MapView* view = findMainMapView();
    ASSERT_NE(view, nullptr);
    auto imageOf = [](uint32_t id) {
        const auto* p = dynamic_cast<const PictureControl*>(control(id));
        return p ? int32_t(p->image) : -1;
    };
    for (int turn = 0; turn < 5; ++turn) {
        const int32_t r = view->rotation & 3;
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(imageOf(kCompassFirst + i), int32_t(i) + 5 * r) << "control " << kCompassFirst + i;
        view->rotateBy(1);
    }
    // The quarter-turn buttons turn the view by 3, 2 and 1 quarters.
    struct Press {
        uint32_t id;
        int32_t quarters;
    } const presses[] = {{kTurnThreeButton, 3}, {kTurnTwoButton, 2}, {kTurnOneButton, 1}};
    for (const Press& p : presses) {
        const int32_t before = view->rotation & 3;
        UiEvent ev{};
        ev.type = EV_CONTROL_ACTIVATED;
        ev.p1 = p.id;
        dispatchScreenEvent(&ev);
        EXPECT_EQ(view->rotation & 3, (before + p.quarters) & 3) << p.id;
        EXPECT_EQ(imageOf(kCompassFirst), 5 * (view->rotation & 3));
    }

    ASSERT_NE(control(kMoneyDisplay), nullptr);
    EXPECT_TRUE(control(kMoneyDisplay)->isShown());
    g_sandboxMode = true;
    setScreenMode(kStationListScreen, 1);
    setScreenMode(kMainMapScreen, 1);
    EXPECT_FALSE(control(kMoneyDisplay)->isShown());
    g_mapEditorMode = true;
    setScreenMode(kStationListScreen, 1);
    setScreenMode(kMainMapScreen, 1);
    EXPECT_TRUE(control(kMoneyDisplay)->isShown());
    g_sandboxMode = g_mapEditorMode = false;
}

} // namespace
