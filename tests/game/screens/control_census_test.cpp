// Every control a screen's handler acts on, pressed and released with the pointer at its centre as a
// player does (the platform's messages, the window manager, the screen's handler), with the effect the
// handler's case gives. A case no pointer can reach is listed with the reason; any other case whose
// control is missing, hidden, covered or answered by nothing fails.
#include "detail_windows/company_book.h"
#include "detail_windows/company_list.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/player_edit_dialog.h"
#include "detail_windows/player_list.h"
#include "detail_windows/stock_screen.h"
#include "detail_windows/stop_cars.h"
#include "editor/scenario_settings.h"
#include "engine/options.h"
#include "game/detail_windows/box_driver.h"
#include "mapview/map_tools.h"
#include "net/setup_protocol.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/options_window.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/side_list.h"
#include "ui/layouts/file_windows.h"
#include "ui/layouts/main_window.h"
#include "ui/layouts/options_window.h"
#include "ui/layouts/scenario_window.h"
#include "ui/layouts/screen_frames.h"
#include "ui/layouts/setup_window.h"
#include "ui/layouts/station_screens.h"
#include "ui/layouts/stock_screen.h"
#include "ui/layouts/train_windows.h"
#include "ui/layouts/year_end.h"
#include "ui/list_box.h"
#include "world/net_records.h"
#include "world/net_session.h"
#include "world/records/economy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// A window a click opened, seen and left with its Cancel button clicked; message boxes are answered.
bool g_settingsSeen = false;
std::vector<uint32_t> g_optionsClicks;
constexpr uint32_t kTabRow = 0x10000; // + n: the options window's tab row n
uint32_t g_optionsMissed = 0;
void leaveOpenedWindows() {
    static const Window* left = nullptr;
    Window* w = scenarioSettings().settingsWindow;
    if (w && w != left && g_topWindow == w) {
        left = w;
        g_settingsSeen = true;
        if (Control* cancel = w->findControl(kSettingsCancel))
            postClick(cancel->screenX() + cancel->rec.width / 2, cancel->screenY() + cancel->rec.height / 2);
    }
    // The clicks a case makes inside the options window's own loop, one each 50 idle calls (the last
    // click's messages all taken) while the window is on top; a control no pointer reaches is noted and the
    // window closed.
    static int sincePosted = 0;
    if (Window* o = optionsWindow();
        o && g_topWindow == o && !g_optionsClicks.empty() && ++sincePosted > 50) {
        sincePosted = 0;
        const uint32_t id = g_optionsClicks.front();
        g_optionsClicks.erase(g_optionsClicks.begin());
        if (id >= kTabRow) {
            // A row of the tab list: the page it names.
            if (const auto* tabs = dynamic_cast<const ListBoxControl*>(o->findControl(kOptTabs))) {
                const ListBoxRecord& r = tabs->cfg;
                postClick(tabs->screenX() + r.rowsLeft + r.rowWidth / 2,
                          tabs->screenY() + r.rowsTop + int32_t(id - kTabRow) * (r.rowHeight + r.rowGap) +
                              r.rowHeight / 2);
            }
            box_driver::driveBoxes();
            return;
        }
        Control* c = o->findControl(id);
        if (!c || !c->isShown() || !c->isActive()) {
            g_optionsMissed = id;
            g_optionsClicks.clear();
            c = o->findControl(kOptClose);
        }
        if (c) postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    box_driver::driveBoxes();
}

// The census's table and its presses; each screen's census starts where its controls are.
class ControlCensusBase : public DrivenBoxTest {
  protected:
    struct Case {
        const char* where;
        uint32_t id;
        std::function<void()> open;   // brings the control on screen
        std::function<bool()> effect; // the handler's action ran
        const char* exempt = nullptr; // reached only by a key or by code: why
        std::function<void()> then{}; // what the player does next, before the screen answers (typing)
    };

    // Presses and releases the pointer at the control's centre; false when no pointer reaches it.
    static bool press(uint32_t id, const std::function<void()>& then = nullptr) {
        Control* c = findControlInAnyWindow(id);
        if (!c || !c->isShown() || !c->isActive()) return false;
        const int32_t x = c->screenX() + c->rec.width / 2, y = c->screenY() + c->rec.height / 2;
        postClick(x, y);
        if (then) then();
        pass();
        return true;
    }

    // Runs the census: every case pressed, its effect checked; returns the number pressed.
    int run(const std::vector<Case>& cases) {
        int pressed = 0;
        for (const Case& c : cases) {
            if (c.exempt) continue;
            SCOPED_TRACE(std::string(c.where) + " control " + std::to_string(c.id));
            if (c.open) c.open();
            g_boxTexts.clear();
            if (!press(c.id, c.then)) {
                ADD_FAILURE() << "no pointer reaches the control";
                continue;
            }
            ++pressed;
            EXPECT_TRUE(c.effect()) << "the click did nothing";
        }
        return pressed;
    }
};

class ControlCensus : public ControlCensusBase {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(openDriven());
        g_engineHooks.idle = leaveOpenedWindows;
        // The player takes the chair of the company the screens show, as founding or a take-over seats him.
        ASSERT_NE(getCurrentCompany(), nullptr);
        Company::setControllingPlayer(getCurrentCompany(), uint32_t(g_localPlayerId));
        g_shownCompanyId = g_currentCompanyId;
        g_shownPlayerId = g_localPlayerId;
        station = ownStation();
        train = ownTrain();
        ASSERT_GT(station, 0);
        ASSERT_GT(train, 0);
    }
    static int32_t ownStation() {
        for (uint32_t id = 1; id < g_stationTable->capacity; ++id)
            if (isLiveRecord(g_stationTable, id) && getStation(id)->owner == uint32_t(g_currentCompanyId))
                return int32_t(id);
        return 0;
    }
    static int32_t ownTrain() {
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            if (isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId)
                return int32_t(id);
        return 0;
    }
    void screen(int32_t mode) {
        g_selectedStationId = station;
        g_selectedTrainId = train;
        if (g_screenMode != mode) setScreenMode(mode, 1);
        pass();
    }
    std::function<void()> on(int32_t mode) {
        return [this, mode] { screen(mode); };
    }
    // The options window opened on the main screen, the control clicked in it, the window closed; the
    // value the control sets is taken before.
    std::function<void()> inOptions(uint32_t id, std::function<uint32_t()> value, int32_t tab = 0) {
        return [this, id, value, tab] {
            screen(kMainMapScreen);
            g_optionsMissed = 0;
            g_optionsClicks = {kTabRow + uint32_t(tab), id, kOptClose};
            before = int32_t(value());
        };
    }
    std::function<bool()> changedAndClosed(std::function<uint32_t()> value) {
        return
            [this, value] { return !optionsWindow() && g_optionsMissed == 0 && int32_t(value()) != before; };
    }
    static std::function<bool()> goesTo(int32_t mode) {
        return [mode] { return g_screenMode == mode; };
    }
    // A box or a screen: the stock screen says so in a box where the scenario forbids share trading.
    static std::function<bool()> goesToOrSays(int32_t mode) {
        return [mode] { return g_screenMode == mode || !g_boxTexts.empty(); };
    }
    int32_t station = 0, train = 0;
    int32_t before = 0;
};

TEST_F(ControlCensus, EveryHandledControlAnswersAClick) {
    auto inEdit = [] { return g_stopEdit.editMode; };
    auto runSetting = [this] { return int32_t(getTrain(uint32_t(train))->runSetting); };
    const std::vector<Case> cases = {
        // The main screen: the info panel's lock and next-message buttons, the train tab's row buttons.
        {"info panel", kInfoLockButton,
         [&] {
             screen(kMainMapScreen);
             selectListPanelStation(station);
         },
         [] { return g_infoPanelLocked; }},
        {"info panel", kInfoLockButton, nullptr, [] { return !g_infoPanelLocked; }},
        {"info panel", kMessageNextButton,
         [&] {
             screen(kMainMapScreen);
             selectMapTool(ToolTrack, false, 1, -1, -1, -1);
         },
         [] { return g_infoPanelShownMode != 1; }},
        {"side list", kTrainTabButton,
         [&] {
             selectMapTool(ToolSelect, false, -1, -1, -1, -1);
             screen(kMainMapScreen);
         },
         [] { return g_listPanelTab == 1; }},
        {"side list", kRunSettingButtonBase,
         [&] {
             auto* list = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kTrainList));
             ASSERT_NE(list, nullptr);
             ASSERT_GT(list->rowCount(), 0);
             train = list->rowData(0);
             before = runSetting();
         },
         [&] { return runSetting() == (before + 1) % 4; }},
        {"side list", kStationTabButton, nullptr, [] { return g_listPanelTab == 0; }},
        // The scenario settings, shown in a game.
        {"toolbar", kScenarioButton,
         [&] {
             screen(kMainMapScreen);
             g_settingsSeen = false;
         },
         [] { return g_settingsSeen && !scenarioSettings().settingsWindow; }},
        // The options window from the main screen: a tab, a control of its page, then its close button.
        {"options window: tips", kOptionsButton,
         inOptions(
             kOptOption455, [] { return +g_options->tipsOn; }, 2),
         changedAndClosed([] { return +g_options->tipsOn; })},
        {"options window: hints again", kOptionsButton,
         inOptions(
             kOptHintsAgain, [] { return +g_options->tutorialFlag; }, 2),
         changedAndClosed([] { return +g_options->tutorialFlag; })},
        {"options window: opening video", kOptionsButton,
         inOptions(kOptOpeningVideo, [] { return +g_options->playOpeningVideo; }),
         changedAndClosed([] { return +g_options->playOpeningVideo; })},
        {"options window: close", kOptionsButton, inOptions(kOptClose, [] { return 0; }),
         [] { return !optionsWindow() && g_optionsMissed == 0; }},
        // The station screen.
        {"station screen", kStationTrainButton, on(kStationDetailScreen), goesTo(kTrainDetailScreen)},
        {"station screen", kStationCompanyButton, on(kStationDetailScreen), goesTo(kCompanyDetailScreen)},
        {"station screen", kStationPlayerButton, on(kStationDetailScreen), goesTo(kPlayerDetailScreen)},
        {"station screen", kStationMainButton, on(kStationDetailScreen), goesTo(kMainMapScreen)},
        {"station screen", kStationListButton, on(kStationDetailScreen), goesTo(kStationListScreen)},
        // The train screen, its car editing among them.
        {"train screen", kToStationDetail, on(kTrainDetailScreen), goesTo(kStationDetailScreen)},
        {"train screen", kToCompanyDetail, on(kTrainDetailScreen), goesTo(kCompanyDetailScreen)},
        {"train screen", kToPlayerDetail, on(kTrainDetailScreen), goesTo(kPlayerDetailScreen)},
        {"train screen", kTrainDetailBack, on(kTrainDetailScreen), goesTo(kMainMapScreen)},
        {"train screen", kToTrainList, on(kTrainDetailScreen), goesTo(kTrainListScreen)},
        {"train screen", kEnterEdit, on(kTrainDetailScreen), inEdit},
        {"train screen", kLeaveEdit, nullptr, [&] { return !inEdit(); }},
        // The company book.
        {"company book", kBookNextPages,
         [&] {
             screen(kCompanyDetailScreen);
             before = g_companyBook.page;
         },
         [&] { return g_companyBook.page == before + 2; }},
        {"company book", kBookPreviousPages, [&] { before = g_companyBook.page; },
         [&] { return g_companyBook.page == before - 2; }},
        {"company book", kBookPlayerButton, on(kCompanyDetailScreen), goesTo(kPlayerDetailScreen)},
        {"company book", kBookChairmanButton, on(kCompanyDetailScreen), goesTo(kPlayerDetailScreen)},
        {"company book", kBookStockButton, on(kCompanyDetailScreen), goesToOrSays(kStockScreen)},
        {"company book", kBookStationButton, on(kCompanyDetailScreen), goesTo(kStationDetailScreen)},
        {"company book", kBookTrainButton, on(kCompanyDetailScreen), goesTo(kTrainDetailScreen)},
        {"company book", kBookMainMapButton, on(kCompanyDetailScreen), goesTo(kMainMapScreen)},
        {"company book", kBookCompanyListButton, on(kCompanyDetailScreen), goesTo(kCompanyListScreen)},
        // The chairman's screen.
        {"player screen", kPlayerCompanyButton, on(kPlayerDetailScreen), goesTo(kCompanyDetailScreen)},
        {"player screen", kPlayerChairmanCompanyButton, on(kPlayerDetailScreen),
         goesTo(kCompanyDetailScreen)},
        {"player screen", kPlayerStockButton, on(kPlayerDetailScreen), goesToOrSays(kStockScreen)},
        {"player screen", kPlayerStationButton, on(kPlayerDetailScreen), goesTo(kStationDetailScreen)},
        {"player screen", kPlayerTrainButton, on(kPlayerDetailScreen), goesTo(kTrainDetailScreen)},
        {"player screen", kPlayerMainMapButton, on(kPlayerDetailScreen), goesTo(kMainMapScreen)},
        {"player screen", kPlayerListButton, on(kPlayerDetailScreen), goesTo(kPlayerListScreen)},
        // The four lists.
        {"station list", kStationListTrains, on(kStationListScreen), goesTo(kTrainListScreen)},
        {"station list", kStationListCompanies, on(kStationListScreen), goesTo(kCompanyListScreen)},
        {"station list", kStationListPlayers, on(kStationListScreen), goesTo(kPlayerListScreen)},
        {"station list", kStationListMain, on(kStationListScreen), goesTo(kMainMapScreen)},
        {"station list", kStationListDetail, on(kStationListScreen), goesTo(kStationDetailScreen)},
        {"train list", kToStationList, on(kTrainListScreen), goesTo(kStationListScreen)},
        {"train list", kToCompanyList, on(kTrainListScreen), goesTo(kCompanyListScreen)},
        {"train list", kToPlayerList, on(kTrainListScreen), goesTo(kPlayerListScreen)},
        {"train list", kTrainListBack, on(kTrainListScreen), goesTo(kMainMapScreen)},
        {"train list", kToTrainDetail, on(kTrainListScreen), goesTo(kTrainDetailScreen)},
        {"company list", kCompanyListStations, on(kCompanyListScreen), goesTo(kStationListScreen)},
        {"company list", kCompanyListTrains, on(kCompanyListScreen), goesTo(kTrainListScreen)},
        {"company list", kCompanyListPlayers, on(kCompanyListScreen), goesTo(kPlayerListScreen)},
        {"company list", kCompanyListMainMap, on(kCompanyListScreen), goesTo(kMainMapScreen)},
        {"company list", kCompanyListDetail, on(kCompanyListScreen), goesTo(kCompanyDetailScreen)},
        {"player list", kPlayerListStations, on(kPlayerListScreen), goesTo(kStationListScreen)},
        {"player list", kPlayerListTrains, on(kPlayerListScreen), goesTo(kTrainListScreen)},
        {"player list", kPlayerListCompanies, on(kPlayerListScreen), goesTo(kCompanyListScreen)},
        {"player list", kPlayerListMainMap, on(kPlayerListScreen), goesTo(kMainMapScreen)},
        {"player list", kPlayerListDetail, on(kPlayerListScreen), goesTo(kPlayerDetailScreen)},
        // The stock screen.
        {"stock screen", kStockCompanyViewButton, on(kStockScreen), [] { return g_stock.view == 2; }},
        {"stock screen", kStockOverviewButton, nullptr, [] { return g_stock.view == 1; }},
        {"stock screen", kStockCompanyButton, on(kStockScreen), goesTo(kCompanyDetailScreen)},
        {"stock screen", kStockPlayerButton, on(kStockScreen), goesTo(kPlayerDetailScreen)},
        {"stock screen", kStockBack, on(kStockScreen), goesTo(kMainMapScreen)},
    };
    const int pressed = run(cases);
    std::printf("control census: %d controls pressed\n", pressed);
    EXPECT_GT(pressed, 0);
}

// The set-up screen's controls, before any game: the connection is the test's, which records what the
// screen asked of it; every window a press opens (a box, the high scores, the chooser) is recorded and
// left as a player leaves it.
namespace setup_census {

std::vector<std::string> g_asked;  // the connection's calls, "open 2 <address>", "host <name>", "join <id>"
std::vector<std::string> g_opened; // the windows the presses opened, by what they show
NetSessionRow g_listed{};

bool clickShown(uint32_t id) {
    Control* c = findControlInAnyWindow(id);
    if (!c || !c->isShown()) return false;
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    return true;
}

void pressKey(uint32_t vk) {
    const uint32_t scan = plat::scanCodeForVirtualKey(vk);
    plat::postMessage({plat::WM_KEYDOWN, vk, plat::keyParam(scan, false), -1});
    plat::postMessage({plat::WM_KEYUP, vk, plat::keyParam(scan, true), -1});
}

// Typed into the edit the click opened, then Enter.
void typeLine(const std::string& text) {
    for (char ch : text)
        pressKey(uint32_t(ch));
    pressKey(plat::VK_RETURN);
}

void leaveWindows() {
    static const Window* left = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (g_modalDepth == 0 || !g_topWindow) {
        left = nullptr;
        return;
    }
    if (g_topWindow == left) return;
    left = g_topWindow;
    if (g_topWindow->findControl(kHighScoreTable)) {
        g_opened.push_back("high scores");
        pressKey(plat::VK_ESCAPE);
    } else if (openMessageBox()) {
        const auto* text = dynamic_cast<const TextControl*>(openMessageBox()->findControl(kBoxText));
        g_opened.push_back("box " + (text ? text->text : std::string()));
        // The player dialog's own buttons make it the one with the portrait arrows.
        if (openMessageBox()->findControl(kNextPortraitButton)) g_opened.back() = "player dialog";
        if (!clickShown(kBoxSecondButton)) clickShown(kBoxSingleButton);
    } else if (setupState() == 16) {
        g_opened.push_back("campaign games");
        clickShown(kChooserCancel);
    } else {
        g_opened.push_back("other");
        pressKey(plat::VK_ESCAPE);
    }
}

} // namespace setup_census

class SetupControlCensus : public ControlCensusBase {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        startAtSetUpScreen();
        g_engineHooks.idle = setup_census::leaveWindows;
        using namespace setup_census;
        g_asked.clear();
        g_opened.clear();
        g_listed = NetSessionRow{};
        g_listed.sessionId = 7;
        std::strcpy(g_listed.name, "KDX_Host");
        g_setupSessionCalls.openNetSession = [](int32_t type, const char* address) {
            g_asked.push_back("open " + std::to_string(type) + " " + address);
            g_netSessionOpen = 1;
            return true;
        };
        g_setupSessionCalls.hostNetSession = [](const char* name) {
            g_asked.push_back(std::string("host ") + name);
            return true;
        };
        g_setupSessionCalls.refreshSessionList = [] { return true; };
        g_setupSessionCalls.sessionCount = [] { return int32_t(1); };
        g_setupSessionCalls.sessionRow = [](int32_t) { return static_cast<const NetSessionRow*>(&g_listed); };
        g_setupSessionCalls.joinNetSession = [](int32_t id) {
            g_asked.push_back("join " + std::to_string(id));
            return true;
        };
    }
    void TearDown() override {
        g_setupSessionCalls = SetupSessionCalls{};
        g_netSessionOpen = 0;
        ControlCensusBase::TearDown();
    }
    // The screen as a player brings it there: the bottom button of its panel pressed, when not yet down.
    static void downOnly(uint32_t button) {
        if (const Control* b = findControlInAnyWindow(button); b && !(b->state & kStateHighlighted)) {
            EXPECT_TRUE(press(button)) << "no pointer reaches " << button;
        }
    }
    static bool asked(const std::string& call) {
        const auto& a = setup_census::g_asked;
        return std::find(a.begin(), a.end(), call) != a.end();
    }
    static bool opened(const std::string& what) {
        const auto& o = setup_census::g_opened;
        return std::find(o.begin(), o.end(), what) != o.end();
    }
};

TEST_F(SetupControlCensus, EveryHandledControlAnswersAClick) {
    using namespace setup_census;
    auto network = [] {
        g_netSessionOpen = 0;
        g_asked.clear();
        downOnly(kSetupNetwork);
    };
    const std::vector<Case> cases = {
        {"set-up screen", kSetupHighScores, nullptr, [] { return opened("high scores"); }},
        {"set-up screen", kSetupEditPlayer, nullptr, [] { return opened("player dialog"); }},
        {"set-up screen", kSetupPlayerName, nullptr,
         [] { return g_options && std::string(g_options->playerName) == "Playerrailer"; }, nullptr,
         [] { typeLine("RAILER"); }},
        {"single player", kSetupCampaignGame,
         [] {
             g_opened.clear();
             downOnly(kSetupSinglePlayer);
         },
         [] { return opened("campaign games") && setupState() == 2; }},
        {"network", kSetupAutoHost, network, [] { return asked("host KDX_Host") && setupState() == 7; }},
        {"network", kSetupAutoJoin, network, [] { return asked("join 7") && setupState() == 7; }},
        {"network", kSetupTcpIp, network, [] { return asked("open 2 ") && setupState() == 6; }},
        {"network", kSetupAddressEdit, [] { g_asked.clear(); }, [] { return asked("open 2 hostb"); }, nullptr,
         [] { typeLine("HOSTB"); }},
        {"network", kSetupTcpIp, nullptr, [] { return setupState() == 5; }},
        {"network", kSetupIpx, network, [] { return asked("open 3 ") && setupState() == 6; }},
        {"network", kSetupModem, network, [] { return asked("open 4 ") && setupState() == 6; }},
        {"network", kSetupSerial, network, [] { return asked("open 5 ") && setupState() == 6; }},
        // A session's options, and back to the session by OK or Cancel.
        {"session", kSetupOptionsButton,
         [=] {
             network();
             EXPECT_TRUE(press(kSetupTcpIp));
             EXPECT_TRUE(press(kSetupAutoJoin));
         },
         [] { return setupState() == 10; }},
        {"session options", kSetupOptionsOk, nullptr, [] { return setupState() == 7; }},
        {"session options", kSetupOptionsCancel, [] { EXPECT_TRUE(press(kSetupOptionsButton)); },
         [] { return setupState() == 7; }},
    };
    const int pressed = run(cases);
    std::printf("control census (set-up screen): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed, int(cases.size()));
}

} // namespace
