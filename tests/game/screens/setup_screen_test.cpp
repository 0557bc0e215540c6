// The set-up screen as a player meets it: its panels by state, the single-player road to the map, and a
// session's start and leaving.
#include "economy/economy_records.h"
#include "game/screens/main_screen_fixture.h"
#include "game/screens/setup_chooser.h"

#include "app/game_files.h"
#include "detail_windows/found_company.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/setup_protocol.h"
#include "screens/car_type_popup.h"
#include "screens/file_windows_ids.h"
#include "screens/newspaper.h"
#include "screens/paper_ids.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "screens/two_value_dialog.h"
#include "sim/calendar.h"
#include "sim/world_file_load.h"
#include "sim/world_loads.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/scroll_bar.h"
#include "ui/window_manager.h"
#include "world/event_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

bool yes() {
    return true;
}
uint32_t hostId() {
    return 1;
}

// Boxes answered with Escape (the second button, 103), their texts recorded.
void cancelMessageBoxes() {
    static const Window* answered = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) answered = nullptr;
    if (!box || box == answered) return;
    answered = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_boxTexts.push_back(text ? text->text : "");
    for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP}) {
        UiEvent ev{};
        ev.type = type;
        ev.p2 = ev.p3 = 27;
        pushInputEvent(ev);
    }
}

} // namespace

class SetupScreenTest : public MainScreenTest {
  protected:
    void TearDown() override {
        g_netHooks.isHost = nullptr;
        g_netHooks.hostPlayerId = nullptr;
        g_netPlayerRows.clear();
        g_netPlayerCount = 0;
        g_netSessionOpen = 0;
        g_ownNetPlayerId = 0;
        MainScreenTest::TearDown();
    }
    static bool shown(uint32_t id) {
        const Window* w = screenWindow(kGameSetupScreen);
        const Control* c = w ? w->findControl(id) : nullptr;
        return c && c->isShown();
    }
    static std::vector<uint32_t> shownPanels() {
        std::vector<uint32_t> v;
        for (uint32_t p = kSetupFirstPanel; p <= kSetupLastPanel; ++p)
            if (shown(p)) v.push_back(p);
        return v;
    }
    static void twoSeats() {
        g_netPlayerRows.clear();
        for (uint32_t id : {1u, 2u}) {
            NetPlayerRow r{};
            r.playerId = id;
            r.flags = kNetFileReported | kNetHasFile; // both have the map: nothing to send at the start
            g_netPlayerRows.push_back(r);
        }
        g_netPlayerCount = 2;
        g_netSessionOpen = 1;
        g_ownNetPlayerId = 1;
        g_netHooks.isHost = yes;
        g_netHooks.hostPlayerId = hostId;
    }
    static bool boxShown(int32_t text) {
        return std::find(g_boxTexts.begin(), g_boxTexts.end(), getText(text)) != g_boxTexts.end();
    }
};

TEST_F(SetupScreenTest, EachStateShowsItsPanels) {
    startAtSetUpScreen();
    const std::vector<std::pair<int32_t, std::vector<uint32_t>>> cases = {
        {1, {3100}},
        {2, {3100, 3101}},
        {3, {3100, 3101, 3118, 3122}},
        {5, {3100, 3102}},
        {11, {3100, 3103}},
        {14, {3100, 3101, 3105, 3118, 3122}},
        {15, {3100, 3101, 3118, 3120, 3121, 3122}},
        {17, {3100, 3101, 3125, 3126}},
    };
    for (const auto& [state, panels] : cases) {
        setSetupState(state);
        EXPECT_EQ(shownPanels(), panels) << "state " << state;
        EXPECT_EQ(setupState(), state);
    }
}

TEST_F(SetupScreenTest, SinglePlayerNewGameStartsAtOnceOnTheMap) {
    startAtSetUpScreen();
    click(820, 710); // single player
    EXPECT_EQ(setupState(), 2);
    click(620, 488); // new game
    EXPECT_EQ(setupState(), 3);
    EXPECT_TRUE(shown(kSetupStart));
    click(930, 630); // start
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_TRUE(g_commands.gameRunning);
    EXPECT_GT(g_currentCompanyId, 0) << "the player sits in his slot's company";
}

TEST_F(SetupScreenTest, TypesAndOptionsGoThroughTheirCommands) {
    startAtSetUpScreen();
    click(820, 710);
    click(620, 488);
    click(30 + 2 * 96 + 45, 265); // game type 2
    EXPECT_EQ(g_gameSetup.gameType, 2);
    EXPECT_EQ(g_gameSetup.percentages[0], 3);
    EXPECT_EQ(g_gameSetup.percentages[1], 7);
    const auto* p2 =
        dynamic_cast<const TextControl*>(screenWindow(kGameSetupScreen)->findControl(kSetupPercent2Text));
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->text, "+10%");
    const auto* difficulty =
        dynamic_cast<const TextControl*>(screenWindow(kGameSetupScreen)->findControl(kSetupDifficulty));
    ASSERT_NE(difficulty, nullptr);
    EXPECT_NE(difficulty->text.find('.'), std::string::npos) << difficulty->text;
}

TEST_F(SetupScreenTest, TwoSeatsStartOnlyWhenBothAreReady) {
    startAtSetUpScreen();
    g_engineHooks.idle = answerMessageBoxes;
    twoSeats();
    setSetupState(7);
    click(930, 630);
    EXPECT_TRUE(boxShown(2216));
    EXPECT_EQ(g_screenMode, kGameSetupScreen);
    g_boxTexts.clear();
    sendReadyToggle(1);
    SetupReadyCommand ready{};
    ready.playerId = 2;
    const auto other = commandRecord(ready);
    queueOutgoingCommand(2, &other, sizeof other);
    EXPECT_TRUE(everyRowReady());
    click(930, 630);
    EXPECT_FALSE(boxShown(2216));
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
}

TEST_F(SetupScreenTest, LeavingASessionAsksAndTheSecondAnswerStays) {
    startAtSetUpScreen();
    g_engineHooks.idle = cancelMessageBoxes;
    twoSeats();
    setSetupState(7);
    click(770, 630); // back
    const std::string asked = formatMessage(getText(187), "1");
    EXPECT_NE(std::find(g_boxTexts.begin(), g_boxTexts.end(), asked), g_boxTexts.end());
    EXPECT_EQ(setupState(), 7) << "answer 103 keeps the session";
    g_engineHooks.idle = answerMessageBoxes;
    click(770, 630);
    EXPECT_EQ(setupState(), 5);
}

namespace {

const ListBoxControl* setupList(uint32_t id) {
    const Window* w = screenWindow(kGameSetupScreen);
    return w ? dynamic_cast<const ListBoxControl*>(w->findControl(id)) : nullptr;
}

void activate(uint32_t id) {
    UiEvent ev{};
    ev.type = EV_CONTROL_ACTIVATED;
    ev.p1 = id;
    gameSetupWindowHandler(&ev);
}

void idleEvent() {
    UiEvent ev{};
    ev.type = EV_NULL;
    gameSetupWindowHandler(&ev);
}

} // namespace

// The first visit of the network panel says text 3319 once per installation: the options keep it.
TEST_F(SetupScreenTest, TheNetworkNoticeComesOnceAndTheOptionsKeepIt) {
    startAtSetUpScreen();
    g_engineHooks.idle = answerMessageBoxes;
    ASSERT_EQ(g_options->byte579, 0);
    click(955, 710); // network, down
    EXPECT_TRUE(boxShown(3319));
    EXPECT_EQ(g_options->byte579, 1);
    g_boxTexts.clear();
    click(955, 710); // up
    click(955, 710); // down again
    EXPECT_FALSE(boxShown(3319));
    EXPECT_EQ(setupState(), 5);
}

// Alone the player's row stands first and every computer row names its chairman; a chat line shows
// with the player's name, cut at 900 characters.
// Each seated chairman takes the names and portrait of his slot's profile, the names the set-up list
// showed for the computers.
TEST_F(SetupScreenTest, AStartedGameNamesEveryChairmanByHisSlotsProfile) {
    startAtSetUpScreen();
    click(820, 710);
    click(620, 488);
    const ListBoxControl* list = setupList(kSetupPlayerList);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> computerRows(list->rowTexts.begin() + 1, list->rowTexts.end());
    ASSERT_FALSE(computerRows.empty());
    click(930, 630);
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    std::vector<std::string> computers;
    for (int32_t n = 0; n < getPlayerCount(); ++n) {
        const Player* p = getRosterPlayer(n);
        const uint8_t profile = g_gameSetup.slots[n][0];
        ASSERT_LT(profile, kChairmanProfileRows) << n;
        const ChairmanProfile& row = kChairmanProfiles[profile];
        EXPECT_FALSE(std::string(getText(row.nameText)).empty()) << n;
        EXPECT_STREQ(p->name, getText(row.nameText)) << n;
        EXPECT_STREQ(p->biography, getText(row.biographyText)) << n;
        EXPECT_EQ(+p->portrait, +row.portrait) << n;
        if (!p->human) computers.push_back(p->name);
    }
    std::sort(computers.begin(), computers.end());
    std::vector<std::string> shown = computerRows;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(computers, shown);
}

TEST_F(SetupScreenTest, RowsNameTheChairmenAndChatLinesShowInTheList) {
    startAtSetUpScreen();
    click(820, 710);
    click(620, 488);
    const ListBoxControl* players = setupList(kSetupPlayerList);
    ASSERT_NE(players, nullptr);
    ASSERT_EQ(players->rowCount(), 1 + g_gameSetup.computerPlayers);
    ASSERT_GT(g_gameSetup.computerPlayers, 0);
    EXPECT_EQ(players->rowTexts[0], g_options->playerName);
    for (int32_t i = 1; i < players->rowCount(); ++i)
        EXPECT_NE(players->rowTexts[size_t(i)], getText(2700)) << "computer row " << i;

    setSetupState(7);
    Window* w = screenWindow(kGameSetupScreen);
    w->sendEvent(CMD_SET_TEXT, kSetupChatEdit, reinterpret_cast<uintptr_t>("hello"), 0);
    activate(kSetupChatSend);
    const ListBoxControl* chat = setupList(kSetupChatList);
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->rowCount(), 1);
    EXPECT_EQ(chat->rowTexts.back(), std::string("{[HJL]") + g_options->playerName + ":  hello}");
    const auto* edit = dynamic_cast<const TextControl*>(w->findControl(kSetupChatEdit));
    EXPECT_TRUE(edit && edit->text.empty()) << "the edit is cleared";
    activate(kSetupChatSend);
    EXPECT_EQ(chat->rowCount(), 1) << "an empty line is not sent";
    // A peer's line reaches the list too, cut at 900 characters.
    NetMachine machine;
    g_netDispatchHooks.chatLine(machine, 0, std::string(950, 'a').c_str());
    ASSERT_EQ(chat->rowCount(), 2);
    EXPECT_EQ(chat->rowTexts.back(),
              std::string("{[HJL]") + g_options->playerName + ":  " + std::string(900, 'a') + "}");
}

// A lobby of two seats and three computer chairmen in each state of the session's panel: every row the
// player list shows stands whole and clear of the controls drawn over the list (the chooser slid over
// it hides its rows whole); the rows beyond those that fit are reached with the list's scroll bar.
TEST_F(SetupScreenTest, ALobbysRowsStandClearOfThePanelsControls) {
    startAtSetUpScreen();
    twoSeats();
    g_gameSetup.computerPlayers = 3;
    refreshSetupScreen();
    const ListBoxControl* players = setupList(kSetupPlayerList);
    ASSERT_NE(players, nullptr);
    ASSERT_EQ(players->rowCount(), 5);
    const auto rectOf = [](const Control* c) {
        return std::array{c->screenX(), c->screenY(), int32_t(c->rec.width), int32_t(c->rec.height)};
    };
    const auto overlap = [](const std::array<int32_t, 4>& a, const std::array<int32_t, 4>& b) {
        return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    };
    const auto holds = [](const std::array<int32_t, 4>& a, const std::array<int32_t, 4>& b) {
        return a[0] <= b[0] && a[1] <= b[1] && b[0] + b[2] <= a[0] + a[2] && b[1] + b[3] <= a[1] + a[3];
    };
    const ListBoxRecord& cfg = players->cfg;
    for (const int32_t state : {7, 8, 9, 10}) {
        SCOPED_TRACE("state " + std::to_string(state));
        setSetupState(state);
        ASSERT_TRUE(players->isShown());
        // What is drawn after the list, over it: all but its own scroll bar and its rows' zones.
        std::vector<const Control*> over;
        for (const Control* c = players->next; c; c = c->next)
            if (c->isShown() && c->parent != players &&
                !(c->rec.id >= kSetupFirstPlayerRow && c->rec.id <= kSetupLastPlayerRow))
                over.push_back(c);
        for (int32_t i = 0; i < cfg.visibleRows; ++i) {
            const std::array<int32_t, 4> row{players->screenX() + cfg.rowsLeft,
                                             players->screenY() + cfg.rowsTop +
                                                 i * (cfg.rowHeight + cfg.rowGap),
                                             cfg.rowWidth, cfg.rowHeight};
            const bool hidden = std::any_of(over.begin(), over.end(), [&](const Control* c) {
                const auto* p = dynamic_cast<const PictureControl*>(c);
                return p && p->fillMode != 0 && holds(rectOf(c), row);
            });
            if (hidden) continue;
            for (const Control* c : over)
                if (overlap(rectOf(c), row))
                    ADD_FAILURE() << "row " << i + 1 << " lies under control " << c->rec.id << " of panel "
                                  << c->rec.group;
        }
        const ScrollBarControl* bar = players->scrollBar;
        ASSERT_TRUE(bar && bar->isShown()) << "five rows overflow the list";
        EXPECT_TRUE(holds(rectOf(players), rectOf(bar))) << "the scroll bar stands within its list";
    }
}

// A lobby start is taken on the first idle event, once: the session opens and is hosted under the
// lobby's name, and the screen shows the session.
TEST_F(SetupScreenTest, ALobbyStartHostsOnTheFirstIdleEventOnce) {
    startUp();
    static int asked = 0;
    static std::string hosted;
    asked = 0;
    hosted.clear();
    g_setupSessionCalls.lobbyStart = [](bool* join, std::string* name) {
        ++asked;
        *join = false;
        *name = "Lobby game";
        return true;
    };
    g_setupSessionCalls.openNetSession = [](int32_t, const char*) {
        g_netSessionOpen = 1;
        return true;
    };
    g_setupSessionCalls.hostNetSession = [](const char* name) {
        hosted = name;
        return true;
    };
    g_setupSessionCalls.isSessionHost = [] { return !hosted.empty(); };
    g_setupSessionCalls.refreshSessionList = nullptr;
    // The program's own road to its set-up screen, whose first idle event takes the lobby start.
    showStartScreen();
    g_refreshSuspended = 0;
    g_startupFinished = true;
    g_options->playOpeningVideo = 0; // the player skips it
    playOpeningVideo();
    runMainLoopPass();
    idleEvent();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(hosted, "Lobby game");
    EXPECT_EQ(setupState(), 7);
    EXPECT_TRUE(shown(3114)) << "the TCP/IP connection's mark";
}

namespace {

// A step run inside the modal loop the set-up screen opens (the file chooser), once it is up.
// The step answers true once it has done its part.
std::function<bool()> g_inModal;
// A loop that outlives its step (the clicks went elsewhere) is cancelled, and the test fails.
void modalStep() {
    static int32_t idleInLoop = 0;
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (g_modalDepth == 0) idleInLoop = 0;
    if (g_inModal && g_modalDepth > 0 && g_inModal()) g_inModal = nullptr;
    if (!g_inModal && g_modalDepth > 0 && ++idleInLoop == 500) {
        ADD_FAILURE() << "the loop did not end on its own";
        pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
    }
}

// The centre of a control of the set-up screen as it stands.
std::pair<int32_t, int32_t> centreOf(uint32_t id) {
    const Control* c = screenWindow(kGameSetupScreen)->findControl(id);
    return {c->rec.x + c->rec.width / 2, c->rec.y + c->rec.height / 2};
}

} // namespace

// The map editor's new map from a fresh start, the size dialog confirmed as it opens: with no world
// yet the dialog starts at its floor, and the editor opens on a map of that size.
TEST_F(SetupScreenTest, TheEditorsNewMapOpensTheEditorOnTheChosenSize) {
    startAtSetUpScreen();
    ASSERT_EQ(g_mapWidth, 0) << "no world before the first game";
    g_engineHooks.idle = answerMessageBoxes; // Enter: the first button, a plain new map
    click(528, 710);                         // map editor
    EXPECT_EQ(setupState(), 11);
    const auto [x, y] = centreOf(kSetupRandomMap);
    click(x, y);
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_TRUE(g_mapEditorMode);
    EXPECT_EQ(g_mapWidth, kTwoValueFloor);
    EXPECT_EQ(g_mapHeight, kTwoValueFloor);
}

// A map made in the editor plays as the kit's maps do: the editor's first player is its own, the map
// keeps him, and the game started from it alone is his: he founds a company, and an event that speaks
// of him shows him its message at its date.
TEST_F(SetupScreenTest, AMapMadeInTheEditorIsPlayedByItsOwnChairman) {
    startAtSetUpScreen();
    g_engineHooks.idle = answerMessageBoxes;
    click(528, 710); // map editor
    const auto [nx, ny] = centreOf(kSetupRandomMap);
    click(nx, ny);
    ASSERT_TRUE(g_mapEditorMode);
    ASSERT_EQ(recordCount(g_playerTable), 1);
    EXPECT_EQ(g_localPlayerId, int32_t(getRosterPlayer(0)->id)) << "the editor plays as its first player";
    // An event of the scenario (as the editor's New button stores one): at the month's first pass, a
    // message for each chairman who runs a company.
    EventRecord record{};
    EventTexts texts;
    EventRecord::init(&record, &texts);
    std::string error;
    ASSERT_TRUE(EventRecord::compile(&record, &texts, "PlayerControlsAnyCompany", error)) << error;
    record.trigger = 3;
    texts.messages[0] = "Your line is open";
    const uint32_t event = g_eventTable->add(nullptr);
    ASSERT_NE(event, 0u);
    EventRecord::copyFrom(getEvent(event), &eventTexts(event), &record, &texts);
    EventRecord::destroy(&record, &texts);
    // Named as the scenario settings' name field names it: the chooser lists maps by that name.
    copyStringN(g_scenario.name, "Made Valley", sizeof g_scenario.name - 1);
    ASSERT_TRUE(saveMap("MADE"));

    showStartScreen();
    pass();
    g_engineHooks.idle = modalStep;
    click(820, 710); // single player
    click(620, 488); // new game
    g_inModal = [] { return clickSetupChooserRow("Made Valley"); };
    const auto [cx, cy] = centreOf(kSetupChooseMap);
    click(cx, cy);
    ASSERT_EQ(std::string(g_gameSetup.name), "Made Valley");
    ASSERT_EQ(g_setupLocalFileName, "MADE");
    g_engineHooks.idle = answerMessageBoxes;
    click(930, 630); // start
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    ASSERT_FALSE(g_mapEditorMode);
    const Player* me = getLocalPlayer();
    ASSERT_NE(me, nullptr) << "the game has no own chairman";
    EXPECT_TRUE(me->human);

    g_boxTexts.clear();
    EXPECT_EQ(openFoundCompanyWindow(nullptr), 1u) << (g_boxTexts.empty() ? "" : g_boxTexts.back());
    pass();
    ASSERT_TRUE(isLiveRecord(g_companyTable, me->company));
    EXPECT_EQ(+getCompany(me->company)->controllingPlayer, +me->id);
    EXPECT_EQ(g_currentCompanyId, int32_t(me->company)) << "the screen shows his company";

    g_boxTexts.clear();
    advanceGameClock(29 * 1440);
    pass();
    EXPECT_NE(std::find(g_boxTexts.begin(), g_boxTexts.end(), "Your line is open"), g_boxTexts.end());
}

namespace {

// The engines whose box ("A new engine is available!") the player was shown, by the car row shown.
std::vector<int32_t> g_engineBoxes;
// The chooser's step while there is one; a newspaper closed with its button; boxes answered with Enter,
// each engine's box noted.
void engineBoxStep() {
    if (g_inModal) return modalStep();
    static const Window* closedPaper = nullptr;
    if (const Window* paper = newspaperWindow(); paper && paper != closedPaper) {
        closedPaper = paper;
        const Control* close = paper->findControl(kPaperClose);
        postClick(close->screenX() + close->rec.width / 2, close->screenY() + close->rec.height / 2);
    }
    const size_t seen = g_boxTexts.size();
    answerMessageBoxes();
    if (g_boxTexts.size() > seen && carTypePopupState().popupForm)
        g_engineBoxes.push_back(carTypePopupState().row);
}

std::vector<int32_t> enginesOnSale() {
    std::vector<int32_t> types;
    for (int32_t t = 0; t < kEngineTypes; ++t)
        if (isEngineTypeAvailable(t, uint32_t(std::max(g_currentCompanyId, 0)))) types.push_back(t);
    return types;
}

// The program's frames with the clock a week on before each, until June has passed; then the car rows
// of the engines on sale now that were not in the list given.
std::vector<int32_t> walkThroughJune(const std::vector<int32_t>& onSaleBefore) {
    const uint16_t year = g_gameState.date.year;
    while (g_gameState.date.year == year && g_gameState.date.month <= 6) {
        advanceGameClock(7 * kMinutesPerDay);
        runMainLoopPass();
    }
    runMainLoopPass();
    std::vector<int32_t> rows;
    for (int32_t t : enginesOnSale())
        if (std::find(onSaleBefore.begin(), onSaleBefore.end(), t) == onSaleBefore.end())
            rows.push_back(g_engineTypes[size_t(t)].engineCarRow);
    return rows;
}

} // namespace

// June brings a box for each engine new to the date, and none for one long on sale. Kit maps opened in
// the map editor (KITCOMMON of 1860, KITTOWNS of 1850): the clock's June shows only the engines of that
// June. KITTOWNS saved from the editor and played alone from 1830: its first June announces the engines
// of 1830, though the editor's clock had passed a June in which they were on sale. And each of the
// kit's saved games holds every engine on sale at its date as announced, as a game run to it does.
TEST_F(SetupScreenTest, JuneAnnouncesOnlyTheEnginesNewToTheDate) {
    startAtSetUpScreen();
    g_engineHooks.idle = engineBoxStep;
    std::vector<int32_t> onSaleInTheEditor;
    for (const char* map : {"KITCOMMON", "KITTOWNS"}) {
        SCOPED_TRACE(map);
        g_engineBoxes.clear();
        showStartScreen();
        pass();
        click(528, 710); // map editor
        g_inModal = [map] { return clickSetupChooserRow(map); };
        const auto [ex, ey] = centreOf(kSetupEditMap);
        click(ex, ey);
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
        ASSERT_TRUE(g_mapEditorMode);
        ASSERT_EQ(std::string(g_scenario.name), map);
        const std::vector<int32_t> atOpening = enginesOnSale();
        ASSERT_FALSE(atOpening.empty());
        const std::vector<int32_t> newInJune = walkThroughJune(atOpening);
        EXPECT_EQ(g_engineBoxes, newInJune);
        onSaleInTheEditor = enginesOnSale();
    }

    // Saved from the editor under a name of its own, then chosen for a new game from 1830.
    copyStringN(g_scenario.name, "Early Towns", sizeof g_scenario.name - 1);
    ASSERT_TRUE(saveMap("EARLYTOWNS"));
    showStartScreen();
    pass();
    click(820, 710); // single player
    click(620, 488); // new game
    g_inModal = [] { return clickSetupChooserRow("Early Towns", 1830); };
    const auto [cx, cy] = centreOf(kSetupChooseMap);
    click(cx, cy);
    ASSERT_EQ(std::string(g_gameSetup.name), "Early Towns");
    click(930, 630); // start
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    ASSERT_FALSE(g_mapEditorMode);
    ASSERT_EQ(g_gameState.date.year, 1830);
    const std::vector<int32_t> atStart = enginesOnSale();
    g_engineBoxes.clear();
    const std::vector<int32_t> later = walkThroughJune(atStart);
    EXPECT_TRUE(std::any_of(later.begin(), later.end(), [&](int32_t car) {
        return std::any_of(onSaleInTheEditor.begin(), onSaleInTheEditor.end(),
                           [car](int32_t t) { return g_engineTypes[size_t(t)].engineCarRow == car; });
    })) << "an engine of 1830 still on sale when the map was saved";
    EXPECT_EQ(g_engineBoxes, later);

    for (const char* game : {"KITCOAL", "KITRIVALS"}) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(loadWorldFile(folderFileName("games", game, ".GM2").c_str(), false));
        const std::vector<int32_t> onSale = enginesOnSale();
        ASSERT_FALSE(onSale.empty());
        for (int32_t t : onSale)
            EXPECT_EQ(g_gameState.engineAnnounced[t], 1) << "engine type " << t;
    }
}

// A map chosen in the screen's chooser becomes the new game's: its name heads the panel.
TEST_F(SetupScreenTest, AMapChosenInTheChooserHeadsTheNewGamePanel) {
    startAtSetUpScreen();
    g_engineHooks.idle = modalStep;
    click(820, 710);
    click(620, 488);
    ASSERT_EQ(setupState(), 3);
    const auto* title =
        dynamic_cast<const TextControl*>(screenWindow(kGameSetupScreen)->findControl(kSetupDescription));
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text.rfind("KITBENCH", 0), 0u) << title->text;
    g_inModal = [] { return clickSetupChooserRow("KITTERR"); };
    const auto [x, y] = centreOf(kSetupChooseMap);
    click(x, y);
    EXPECT_EQ(setupState(), 3);
    EXPECT_EQ(std::string(g_gameSetup.name), "KITTERR");
    EXPECT_EQ(title->text.rfind("KITTERR", 0), 0u) << title->text;
}

// The chooser opens on its map's own start year, which OK hands to the new game: the year shown for
// another map, looked at and cancelled, is not carried over. A year the player stepped on a map stays
// with that map when the chooser opens on it again.
TEST_F(SetupScreenTest, TheChooserOpensOnItsMapsOwnStartYear) {
    startAtSetUpScreen();
    g_options->hintsOn = 0; // the player's choice: the screen's hint would come while he looks
    g_engineHooks.idle = modalStep;
    click(820, 710); // single player
    click(620, 488); // new game
    const auto* year =
        dynamic_cast<const TextControl*>(screenWindow(kGameSetupScreen)->findControl(kChooserStartYear));
    ASSERT_NE(year, nullptr);
    const auto [x, y] = centreOf(kSetupChooseMap);
    // The map the chooser opens on, and a map of another year, clicked, then CANCEL.
    static int32_t own, other;
    static std::string otherName;
    own = other = 0;
    otherName.clear();
    g_inModal = [] {
        if (otherName.empty()) {
            if (!g_fileChooser.listBuilt || g_fileChooser.filling > 0 || g_fileChooser.selected < 0)
                return false;
            own = int32_t(g_fileChooser.entries[size_t(g_fileChooser.selected)].header.startYear);
            for (const FileListEntry& e : g_fileChooser.entries)
                if (int32_t(e.header.startYear) != own) {
                    otherName = e.header.name;
                    other = int32_t(e.header.startYear);
                    break;
                }
            if (otherName.empty()) {
                ADD_FAILURE() << "every map starts in " << own;
                pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
                return true;
            }
        }
        return clickSetupChooserRow(otherName.c_str(), 0, kChooserCancel);
    };
    click(x, y);
    ASSERT_EQ(year->text, std::to_string(other));

    g_inModal = [] { return clickSetupChooserRow(nullptr); };
    click(x, y);
    EXPECT_EQ(year->text, std::to_string(own));
    EXPECT_EQ(g_gameSetup.startYear, own);

    g_inModal = [] { return clickSetupChooserRow(nullptr, own + 5, kChooserCancel); };
    click(x, y);
    g_inModal = [] { return clickSetupChooserRow(nullptr); };
    click(x, y);
    EXPECT_EQ(year->text, std::to_string(own + 5));
    EXPECT_EQ(g_gameSetup.startYear, own + 5);
}

// Alone the chooser slides over the new game's panel: it covers what lies there, so nothing of that
// panel under it is drawn after its backdrop, and the backdrop is opaque.
TEST_F(SetupScreenTest, TheChooserCoversTheNewGamePanelItSlidesOver) {
    startAtSetUpScreen();
    click(820, 710);
    click(620, 488);
    setSetupState(14);
    const Window* w = screenWindow(kGameSetupScreen);
    const auto* backdrop = dynamic_cast<const PictureControl*>(w->findControl(kSetupScenarioPanel));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->fillMode, 1u) << "a tiled picture covers what lies behind";
    const ControlRecord& p = backdrop->rec;
    bool behind = true;
    for (const Control* c = w->firstControl; c; c = c->next) {
        if (c == backdrop) {
            behind = false;
            continue;
        }
        const ControlRecord& r = c->rec;
        const bool overlaps =
            r.x < p.x + p.width && p.x < r.x + r.width && r.y < p.y + p.height && p.y < r.y + r.height;
        if (!behind && overlaps && c->isShown() && r.group != kSetupScenarioPanel)
            ADD_FAILURE() << "control " << r.id << " of panel " << r.group << " is drawn over the chooser";
    }
    // What stays in view: the panel's title above the chooser and the chooser's start year.
    const Control* title = w->findControl(kSetupDescription);
    EXPECT_LE(title->rec.y + title->rec.height, p.y);
    EXPECT_TRUE(shown(kChooserYearUp));
}

// The options' percentage slider moved with the mouse: its right arrow takes one step up, and its thumb
// dragged to the trough's start reaches the lowest value. Each move reaches the game set-up.
TEST_F(SetupScreenTest, APercentageSliderFollowsItsArrowAndADragOfItsThumb) {
    startAtSetUpScreen();
    click(820, 710);
    click(620, 488);
    click(615, 630); // options, beside BACK and START
    ASSERT_EQ(setupState(), 15);
    auto* bar = dynamic_cast<ScrollBarControl*>(screenWindow(kGameSetupScreen)->findControl(kSetupPercent1));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isShown());
    const uint8_t start = g_gameSetup.percentages[0];
    ASSERT_LT(start, 9);
    const int32_t thumbAt = bar->thumbX;
    const Control* right = bar->arrows[1];
    click(right->screenX() + right->rec.width / 2, right->screenY() + right->rec.height / 2);
    EXPECT_EQ(g_gameSetup.percentages[0], start + 1);
    EXPECT_GT(bar->thumbX, thumbAt) << "the thumb shows the new value";
    const int32_t x = bar->screenX() + bar->thumbX + bar->thumbWidth / 2,
                  y = bar->screenY() + bar->thumbY + bar->thumbHeight / 2;
    const int32_t end = bar->screenX() + bar->troughStartX;
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_MOUSEMOVE, 1, plat::packPoint(end, y), -1});
    plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(end, y), -1});
    pass();
    EXPECT_EQ(g_gameSetup.percentages[0], 1);
}
