// Every control a screen's handler acts on, pressed and released with the pointer at its centre as a
// player does (the platform's messages, the window manager, the screen's handler), with the effect the
// handler's case gives. A case no pointer can reach is listed with the reason; any other case whose
// control is missing, hidden, covered or answered by nothing fails.
#include "detail_windows/company_book.h"
#include "detail_windows/company_list.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/player_list.h"
#include "detail_windows/stock_screen.h"
#include "detail_windows/stop_cars.h"
#include "editor/scenario_settings.h"
#include "game/detail_windows/box_driver.h"
#include "mapview/map_tools.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/screen_switch.h"
#include "screens/side_list.h"
#include "ui/layouts/main_window.h"
#include "ui/layouts/scenario_window.h"
#include "ui/layouts/screen_frames.h"
#include "ui/layouts/station_screens.h"
#include "ui/layouts/stock_screen.h"
#include "ui/layouts/train_windows.h"
#include "ui/list_box.h"
#include "world/records/economy.h"

#include <cstdio>
#include <functional>

namespace {

// A window a click opened, seen and left with its Cancel button clicked; message boxes are answered.
bool g_settingsSeen = false;
void leaveOpenedWindows() {
    static const Window* left = nullptr;
    Window* w = scenarioSettings().settingsWindow;
    if (w && w != left && g_topWindow == w) {
        left = w;
        g_settingsSeen = true;
        if (Control* cancel = w->findControl(kSettingsCancel))
            postClick(cancel->screenX() + cancel->rec.width / 2, cancel->screenY() + cancel->rec.height / 2);
    }
    box_driver::driveBoxes();
}

class ControlCensus : public DrivenBoxTest {
  protected:
    struct Case {
        const char* where;
        uint32_t id;
        std::function<void()> open;   // brings the control on screen
        std::function<bool()> effect; // the handler's action ran
        const char* exempt = nullptr; // reached only by a key or by code: why
    };

    void SetUp() override {
        DrivenBoxTest::SetUp();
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
    static std::function<bool()> goesTo(int32_t mode) {
        return [mode] { return g_screenMode == mode; };
    }
    // A box or a screen: the stock screen says so in a box where the scenario forbids share trading.
    static std::function<bool()> goesToOrSays(int32_t mode) {
        return [mode] { return g_screenMode == mode || !g_boxTexts.empty(); };
    }
    // Presses and releases the pointer at the control's centre; false when no pointer reaches it.
    static bool press(uint32_t id) {
        Control* c = findControlInAnyWindow(id);
        if (!c || !c->isShown() || !c->isActive()) return false;
        const int32_t x = c->screenX() + c->rec.width / 2, y = c->screenY() + c->rec.height / 2;
        click(x, y);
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
            if (!press(c.id)) {
                ADD_FAILURE() << "no pointer reaches the control";
                continue;
            }
            ++pressed;
            EXPECT_TRUE(c.effect()) << "the click did nothing";
        }
        return pressed;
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
        // The set-up screen's actions come with the network's set-up work.
        {"set-up screen", 3152, nullptr, nullptr, "set-up actions pending"},
        {"set-up screen", 3153, nullptr, nullptr, "set-up actions pending"},
        {"set-up screen", 3157, nullptr, nullptr, "set-up actions pending"},
        {"set-up screen", 3229, nullptr, nullptr, "set-up actions pending"},
    };
    const int pressed = run(cases);
    std::printf("control census: %d controls pressed\n", pressed);
    EXPECT_GT(pressed, 0);
}

} // namespace
