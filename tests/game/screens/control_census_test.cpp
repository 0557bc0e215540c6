// Every control a screen's handler acts on, pressed and released with the pointer at its centre as a
// player does (the platform's messages, the window manager, the screen's handler), with the effect the
// handler's case gives. A case no pointer can reach is listed with the reason; any other case whose
// control is missing, hidden, covered or answered by nothing fails.
#include "economy/economy_records.h"
#include "game/screens/control_census.h"
#include "railway/railway_records.h"

using namespace census;

namespace {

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
         [] { return g_infoPanel.locked; }},
        {"info panel", kInfoLockButton, nullptr, [] { return !g_infoPanel.locked; }},
        // The info panel's small map brings the main view back to the station it shows.
        {"info panel", kInfoMap,
         [&] {
             findMainMapView()->scrollBy(1500, 900);
             pass();
             before = findMainMapView()->originX;
         },
         [&] { return findMainMapView()->originX != before; }},
        {"info panel", kMessageNextButton,
         [&] {
             screen(kMainMapScreen);
             selectMapTool(ToolTrack, false, 1, -1, -1, -1);
         },
         [] { return g_infoPanel.shownMode != 1; }},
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
        // The side list's other tabs and its screen button, the panel switch, the money display, the view's
        // turn and zoom buttons, the speed slider.
        {"side list", kCompanyTabButton, nullptr, [] { return g_listPanelTab == kCompanyTab; }},
        {"side list", kPlayerTabButton, nullptr, [] { return g_listPanelTab == kPlayerTab; }},
        {"main screen", kSidePanelButton,
         [&] {
             screen(kMainMapScreen);
             before = g_sideList.mainPanelMode;
         },
         [&] { return g_sideList.mainPanelMode != before; }},
        {"main screen", kSidePanelButton, [&] { before = g_sideList.mainPanelMode; },
         [&] { return g_sideList.mainPanelMode != before; }},
        {"main screen", kMoneyDisplay, [&] { before = g_statusArea.moneyDisplayMode; },
         [&] { return g_statusArea.moneyDisplayMode != before; }},
        {"main screen", kZoomMinusButton, [&] { before = findMainMapView()->zoom; },
         [&] { return findMainMapView()->zoom == before - 1; }},
        {"main screen", kZoomPlusButton, [&] { before = findMainMapView()->zoom; },
         [&] { return findMainMapView()->zoom == before + 1; }},
        {"main screen", kTurnPlusButton, [&] { before = findMainMapView()->rotation; },
         [&] { return findMainMapView()->rotation == (before + 1) % 4; }},
        {"main screen", kTurnMinusButton, [&] { before = findMainMapView()->rotation; },
         [&] { return findMainMapView()->rotation == (before + 3) % 4; }},
        {"main screen", kSpeedSlider, [&] { before = g_gameState.speed; },
         [&] { return g_gameState.speed != before; }},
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
        // A click in a volume slider's trough puts its thumb there (the volume saved at nothing, the thumb
        // at the trough's start).
        {"options window: sound volume", kOptionsButton,
         [open = inOptions(kOptSound, [] { return g_engineSettings->soundVolume; })] {
             g_engineSettings->soundVolume = 0;
             open();
         },
         changedAndClosed([] { return g_engineSettings->soundVolume; })},
        {"options window: music volume", kOptionsButton,
         [open = inOptions(kOptMusic, [] { return g_engineSettings->musicVolume; })] {
             g_engineSettings->musicVolume = 0;
             open();
         },
         changedAndClosed([] { return g_engineSettings->musicVolume; })},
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
        // The book's tabs, and the territory tab's map views.
        {"company book", kBookFirstTab + 3, on(kCompanyDetailScreen), bookTab(3)},
        {"company book", kLinkFirstView + 1, nullptr, [] { return g_companyBook.territoryView == 1; }},
        {"company book", kLinkFirstView + 2, nullptr, [] { return g_companyBook.territoryView == 2; }},
        {"company book", kLinkFirstView, nullptr, [] { return g_companyBook.territoryView == 0; }},
        {"company book", kBookFirstTab + 1, nullptr, bookTab(1)},
        {"company book", kBookFirstTab + 2, nullptr, bookTab(2)},
        {"company book", kBookFirstTab + 4, nullptr, bookTab(4)},
        {"company book", kBookFirstTab, nullptr, bookTab(0)},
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
        // A double click on a list's first row opens that record's screen.
        {"station list", kStationListRows, firstRowOn(kStationListScreen, kStationListRows),
         [&] { return g_screenMode == kStationDetailScreen && g_selectedStationId == rowData; }, nullptr,
         secondClick(kStationListRows)},
        {"train list", kTrainRows, firstRowOn(kTrainListScreen, kTrainRows),
         [&] { return g_screenMode == kTrainDetailScreen && g_selectedTrainId == rowData; }, nullptr,
         secondClick(kTrainRows)},
        {"company list", kCompanyListRows, firstRowOn(kCompanyListScreen, kCompanyListRows),
         goesTo(kCompanyDetailScreen), nullptr, secondClick(kCompanyListRows)},
        {"player list", kPlayerListRows, firstRowOn(kPlayerListScreen, kPlayerListRows),
         goesTo(kPlayerDetailScreen), nullptr, secondClick(kPlayerListRows)},
        // The file window's quit, its question answered No by a click: the game goes on.
        {"file window: quit", kFileButton, inTop(kMainMapScreen, {kFileOptionsQuit, kBoxSecondButton}),
         [] {
             return g_topClicks.empty() && g_topMissed == 0 && said(358) && g_screenMode == kMainMapScreen &&
                    !isShuttingDown();
         }},
        // The stock screen.
        {"stock screen", kStockCompanyViewButton, on(kStockScreen), [] { return g_stock.view == 2; }},
        {"stock screen", kStockOverviewButton, nullptr, [] { return g_stock.view == 1; }},
        // The overview's first row: its buy and sell links trade a share (the money moves once the command
        // has
        // run), its detail link shows that company; then a series box of the company view.
        {"stock screen", kStockBuyLinks,
         [&] {
             screen(kStockScreen);
             if (g_stock.view != 1) press(kStockOverviewButton);
             cash = getLocalPlayer()->cash;
         },
         [&] { return getLocalPlayer()->cash < cash; }},
        // The links are rebuilt from the holdings' mark when the next frame drains it.
        {"stock screen", kStockSellLinks,
         [&] {
             for (int i = 0; i < 20 && !findControlInAnyWindow(kStockSellLinks); ++i)
                 pass(1);
             cash = getLocalPlayer()->cash;
         },
         [&] { return getLocalPlayer()->cash > cash; }},
        // The second chairman's portrait: the overview shows his money and holdings (the first is the
        // player's).
        {"stock screen", kStockPortraits + 1, [&] { before = g_stock.chosenPlayer; },
         [&] { return g_stock.chosenPlayer != before && g_stock.chosenPlayer >= 0; }},
        {"stock screen", kStockDetailLinks, nullptr, [] { return g_stock.view == 2 && g_stock.page == 0; }},
        {"stock screen", kStockSeriesBoxes, [&] { before = g_stock.seriesShown[0]; },
         [&] { return g_stock.seriesShown[0] == 1 - before; }},
        {"stock screen", kStockCompanyButton, on(kStockScreen), goesTo(kCompanyDetailScreen)},
        {"stock screen", kStockPlayerButton, on(kStockScreen), goesTo(kPlayerDetailScreen)},
        {"stock screen", kStockBack, on(kStockScreen), goesTo(kMainMapScreen)},
        // Last, as it leaves the game: the file window's start screen, its question answered Yes by a click.
        {"file window: start screen", kFileButton,
         inTop(kMainMapScreen, {kFileOptionsStartScreen, kBoxFirstButton}),
         [] { return g_topMissed == 0 && said(357) && g_screenMode == kGameSetupScreen; }},
    };
    const int pressed = run(cases);
    std::printf("control census: %d controls pressed\n", pressed);
    EXPECT_GT(pressed, 0);
}

// The set-up screen's controls, before any game: the connection is the test's, which records what the
// screen asked of it and keeps the roster a real one keeps (the own seat once a session is open); every
// window a press opens (a box, the high scores, the credits, the file chooser) is recorded and left as a
// player leaves it.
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

// The session the fake connection opens: this machine's seat first in its roster, a peer's after it.
void seatPlayers(int32_t seats) {
    g_netSessionOpen = 1;
    g_netPlayerRows.assign(size_t(seats), NetPlayerRow{});
    for (int32_t i = 0; i < seats; ++i) {
        g_netPlayerRows[size_t(i)].playerId = uint32_t(i + 1);
        std::strcpy(g_netPlayerRows[size_t(i)].name, i ? "PEER" : "RAILER");
    }
    g_netPlayerCount = seats;
    g_ownNetPlayerId = 1;
    // The seats changed: the set-up screen shows them again, as the session's roster tells it.
    if (g_setupHooks.marksChanged) g_setupHooks.marksChanged();
}

void leaveWindows() {
    static const Window* left = nullptr;
    static int32_t chooserState = 0;
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (g_modalDepth == 0 || !g_topWindow) {
        left = nullptr;
        chooserState = 0;
        return;
    }
    // The file chooser runs inside the set-up window itself: each state it opens in is one opening.
    const Control* cancel = findControlInAnyWindow(kChooserCancel);
    if (!openMessageBox() && cancel && cancel->isShown() && setupState() != chooserState) {
        chooserState = setupState();
        g_opened.push_back("chooser " + std::to_string(chooserState));
        clickShown(kChooserCancel);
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
        // HOST's name box is taken with the name it offers: cancelled, nothing would be hosted.
        if (text && text->text == getText(517)) {
            clickShown(kBoxFirstButton);
            return;
        }
        if (!clickShown(kBoxSecondButton)) clickShown(kBoxSingleButton);
    } else if (creditsPageCount() > 0) {
        g_opened.push_back("credits");
        pressKey(plat::VK_ESCAPE);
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
            // AUTO HOST's session is the one a peer's AUTO JOIN is waiting for.
            seatPlayers(std::string(name) == "KDX_Host" ? 2 : 1);
            return true;
        };
        g_setupSessionCalls.refreshSessionList = [] {
            g_asked.push_back("refresh");
            return true;
        };
        g_setupSessionCalls.sessionCount = [] { return int32_t(1); };
        g_setupSessionCalls.sessionRow = [](int32_t) { return static_cast<const NetSessionRow*>(&g_listed); };
        g_setupSessionCalls.joinNetSession = [](int32_t id) {
            g_asked.push_back("join " + std::to_string(id));
            seatPlayers(2);
            return true;
        };
    }
    void TearDown() override {
        g_setupSessionCalls = SetupSessionCalls{};
        g_netSessionOpen = 0;
        g_netPlayerRows.clear();
        g_netPlayerCount = 0;
        g_ownNetPlayerId = 0;
        ControlCensusBase::TearDown();
    }
    // The screen as a player brings it there: the toggle button pressed down, released first when it
    // was left down.
    static void downOnly(uint32_t button) {
        if (isDownNow(button)) EXPECT_TRUE(press(button)) << "no pointer reaches " << button;
        EXPECT_TRUE(press(button)) << "no pointer reaches " << button;
    }
    static bool asked(const std::string& call) {
        const auto& a = setup_census::g_asked;
        return std::find(a.begin(), a.end(), call) != a.end();
    }
    static bool opened(const std::string& what) {
        const auto& o = setup_census::g_opened;
        return std::find(o.begin(), o.end(), what) != o.end();
    }
    // A box whose words begin with the text's.
    static bool said(int32_t text) {
        const std::string words = std::string("box ") + getText(text);
        for (const std::string& o : setup_census::g_opened)
            if (o.compare(0, words.size(), words) == 0) return true;
        return false;
    }
    // A slider's thumb clicked by its first arrow to the trough's start, away from the centre.
    static void towardsStart(uint32_t bar) {
        const auto* b = dynamic_cast<const ScrollBarControl*>(findControlInAnyWindow(bar));
        ASSERT_TRUE(b && b->arrows[0]);
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(press(b->arrows[0]->rec.id));
    }
    static bool isDownNow(uint32_t id) {
        const Control* c = findControlInAnyWindow(id);
        return c && (c->state & kStateHighlighted);
    }
    static int32_t rows(uint32_t list) {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
        return l ? l->rowCount() : -1;
    }
};

TEST_F(SetupControlCensus, EveryHandledControlAnswersAClick) {
    using namespace setup_census;
    // Each panel as a player reaches it from the start panel: the first time by its buttons, afterwards
    // with the screen opened afresh where a press left it.
    auto fresh = [] {
        g_opened.clear();
        g_asked.clear();
        g_netSessionOpen = 0;
        g_netPlayerRows.clear();
        g_netPlayerCount = 0;
        if (g_screenMode != kGameSetupScreen) showStartScreen();
        pass();
        for (uint32_t id : {kSetupSinglePlayer, kSetupNetwork, kSetupEditor, kSetupCampaign})
            if (isDownNow(id)) press(id);
        if (setupState() != 1) showStartScreen();
        pass();
    };
    // A panel reached from another by its toggle button.
    auto after = [](std::function<void()> first, uint32_t button) {
        return [first, button] {
            first();
            downOnly(button);
        };
    };
    const auto single = after(fresh, kSetupSinglePlayer);
    const auto newGame = after(single, kSetupNewGame);
    const auto options = after(newGame, kSetupOptionsButton);
    const auto network = after(fresh, kSetupNetwork);
    auto connected = [network] {
        network();
        downOnly(kSetupTcpIp);
        g_asked.clear();
    };
    auto inSession = [connected] {
        connected();
        press(kSetupHostSession);
        g_asked.clear();
        g_opened.clear();
    };
    const auto editor = after(fresh, kSetupEditor);
    const auto campaign = after(fresh, kSetupCampaign);
    const auto campaignOne = after(campaign, kSetupCampaignOne);
    auto state = [](int32_t s) {
        return [s] { return g_screenMode == kGameSetupScreen && setupState() == s; };
    };
    int32_t before = 0;
    auto gameType = [](uint8_t t) { return [t] { return g_gameSetup.gameType == t; }; };
    const std::vector<Case> cases = {
        // The start panel.
        {"start panel", kSetupHighScores, fresh, [] { return opened("high scores"); }},
        {"start panel", kSetupCredits, fresh, [] { return opened("credits"); }},
        {"start panel", kSetupEditPlayer, fresh, [] { return opened("player dialog"); }},
        {"start panel", kSetupPlayerName, fresh,
         [] { return g_options && std::string(g_options->playerName) == "Playerrailer"; }, nullptr,
         [] { typeLine("RAILER"); }},
        {"start panel", kSetupSinglePlayer, fresh, state(2)},
        {"start panel", kSetupSinglePlayer, nullptr, state(1)},
        {"start panel", kSetupEditor, fresh, state(11)},
        {"start panel", kSetupCampaign, fresh, [] { return setupState() == 17 || setupState() == 18; }},
        {"start panel", kSetupNetwork, fresh, state(5)},
        // Single player.
        {"single player", kSetupCampaignGame, single,
         [] { return opened("campaign games") || opened("chooser 16") ? setupState() == 2 : false; }},
        {"single player", kSetupSavedGame, single, [] { return opened("chooser 4") && setupState() == 3; }},
        {"single player", kSetupNewGame, single, state(3)},
        // A new game.
        {"new game", kSetupChooseMap, newGame, [] { return opened("chooser 14") && setupState() == 3; }},
        {"new game", kSetupComputerMore,
         [&] {
             newGame();
             before = g_gameSetup.computerPlayers;
         },
         [&] { return g_gameSetup.computerPlayers == before + 1 || said(379); }},
        {"new game", kSetupComputerFewer, [&] { before = g_gameSetup.computerPlayers; },
         [&] { return g_gameSetup.computerPlayers == before - 1 || said(380); }},
        {"new game", kSetupFirstTypeButton + 2, newGame, gameType(2)},
        {"new game", kSetupFirstTypeButton + 3, nullptr, gameType(3)},
        {"new game", kSetupFirstTypeButton + 1, nullptr, gameType(1)},
        {"new game", kSetupFirstTypeButton + 4, nullptr, gameType(4)},
        {"new game", kSetupFirstTypeButton, nullptr, gameType(0)},
        {"new game", kSetupPlayerList, nullptr, [] { return said(376); }, nullptr,
         secondClick(kSetupPlayerList)},
        {"new game", kSetupLeaveGame, newGame, state(2)},
        {"new game", kSetupOptionsButton, newGame, state(15)},
        // The options of a new game: the custom type's rows, the flag, the percentages, OK and Cancel.
        {"options", kSetupFirstOptionA + 2,
         [options] {
             options();
             downOnly(kSetupFirstTypeButton + 4);
         },
         [] { return setupOptionA() == 2; }},
        {"options", kSetupFirstOptionA, nullptr, [] { return setupOptionA() == 0; }},
        {"options", kSetupFirstOptionA + 1, nullptr, [] { return setupOptionA() == 1; }},
        {"options", kSetupFirstOptionB + 2, nullptr, [] { return setupOptionB() == 2; }},
        {"options", kSetupFirstOptionB, nullptr, [] { return setupOptionB() == 0; }},
        {"options", kSetupFirstOptionB + 1, nullptr, [] { return setupOptionB() == 1; }},
        {"options", kSetupOptionFlag, [&] { before = g_gameSetup.difficulty & 0x40; },
         [&] { return (g_gameSetup.difficulty & 0x40) != before; }},
        // A click in a percentage's trough beside its thumb moves the thumb there.
        {"options", kSetupPercent1,
         [&] {
             towardsStart(kSetupPercent1);
             before = g_gameSetup.percentages[0];
         },
         [&] { return g_gameSetup.percentages[0] > before; }},
        {"options", kSetupPercent2,
         [&] {
             towardsStart(kSetupPercent2);
             before = g_gameSetup.percentages[1];
         },
         [&] { return g_gameSetup.percentages[1] > before; }},
        {"options", kSetupOptionsOk, nullptr,
         [] { return setupState() == 3 && !isDownNow(kSetupOptionsButton); }},
        {"options", kSetupOptionsCancel,
         [&] {
             downOnly(kSetupOptionsButton);
             before = g_gameSetup.difficulty & 0x40;
             press(kSetupOptionFlag);
         },
         [&] { return setupState() == 3 && (g_gameSetup.difficulty & 0x40) == before; }},
        // The network panel and a connection's.
        {"network", kSetupNetworkHelp, network, [] { return said(376); }},
        {"network", kSetupAutoHost, network, [] { return asked("host KDX_Host") && setupState() == 7; }},
        {"network", kSetupAutoJoin, network, [] { return asked("join 7") && setupState() == 7; }},
        {"network", kSetupTcpIp, network, [] { return asked("open 2 ") && setupState() == 6; }},
        {"network", kSetupAddressEdit, [] { g_asked.clear(); }, [] { return asked("open 2 hostb"); }, nullptr,
         [] { typeLine("HOSTB"); }},
        {"network", kSetupTcpIp, nullptr, [] { return setupState() == 5; }},
        {"network", kSetupIpx, network, [] { return asked("open 3 ") && setupState() == 6; }},
        {"network", kSetupModem, network, [] { return asked("open 4 ") && setupState() == 6; }},
        {"network", kSetupSerial, network, [] { return asked("open 5 ") && setupState() == 6; }},
        {"connection", kSetupRefreshSessions, connected,
         [] { return asked("refresh") && rows(kSetupSessionList) == 1; }},
        {"connection", kSetupJoinSession, connected, [] { return asked("join 7") && setupState() == 7; }},
        {"connection", kSetupHostSession, connected,
         [] { return g_options && asked(std::string("host ") + g_options->text412) && setupState() == 7; }},
        {"connection", kSetupSessionList, connected, [] { return asked("join 7") && setupState() == 7; },
         nullptr, secondClick(kSetupSessionList)},
        // A session: the own seat's row, the chat, the choices, the options, the way back.
        {"session", kSetupFirstPlayerRow, inSession,
         [] {
             return said(2213) || said(2212) ||
                    !g_netPlayerRows.empty() && (g_netPlayerRows[0].flags & kNetReady);
         }},
        {"session", kSetupChatEdit, [&] { before = rows(kSetupChatList); },
         [&] { return rows(kSetupChatList) == before + 1; }, nullptr, [] { typeLine("ALL ABOARD"); }},
        {"session", kSetupChatSend, nullptr, nullptr,
         "the chat edit's own Enter or Tab sends and clears its line: no click finds one left to send"},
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
        {"session", kSetupLeaveGame, inSession, state(5)},
        // The map editor: both open a window of their own, left as a player leaves it.
        {"map editor", kSetupEditMap, editor, [] { return opened("chooser 13") && setupState() == 11; }},
        {"map editor", kSetupRandomMap, editor,
         [] { return !g_opened.empty() && g_opened.front().rfind("box ", 0) == 0; }},
        // The campaigns: each set chosen, then each entry, which opens the campaign screen.
        {"campaign", kSetupCampaignOne, campaign, [] { return isDownNow(kSetupCampaignOne); }},
        {"campaign", kSetupCampaignOther, campaign, [] { return isDownNow(kSetupCampaignOther); }},
        {"campaign", kSetupCampaignEntry, campaignOne, [] { return g_screenMode == kCampaignScreen; }},
        {"campaign", kSetupCampaignEntry + 1, campaignOne, [] { return g_screenMode == kCampaignScreen; }},
        {"campaign", kSetupCampaignEntry + 2, campaignOne, [] { return g_screenMode == kCampaignScreen; }},
        {"campaign", kSetupCampaignFirstStep, campaignOne, [] { return g_screenMode == kCampaignScreen; }},
        // Last: the game starts.
        {"new game", kSetupStart, newGame, [] { return g_screenMode == kMainMapScreen; }},
    };
    const int pressed = run(cases);
    std::printf("control census (set-up screen): %d controls pressed\n", pressed);
    EXPECT_EQ(pressed,
              int(std::count_if(cases.begin(), cases.end(), [](const Case& c) { return !c.exempt; })));
}

// EXIT ends the program there and then, with the code of a normal end.
TEST_F(SetupControlCensus, ExitEndsTheProgram) {
    int code = -1;
    try {
        press(kSetupExit);
    } catch (const plat::ProcessExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(isShuttingDown());
}

} // namespace

TEST_F(EditorControlCensus, EveryHandledControlAnswersAClick) {
    using namespace editor_census;
    int32_t before = 0;
    int32_t pageShown = -1;
    auto campaignKind = [] { return int32_t(g_scenario.previewKind); };
    auto recordPage = [&] {
        pageShown = scenarioSettings().page;
        return true;
    };
    // The page list's second row, where the list stands.
    auto secondPage = [] {
        const auto* l = settings()
                            ? dynamic_cast<const ListBoxControl*>(settings()->findControl(kSettingsPageList))
                            : nullptr;
        if (!l || l->rowCount() < 2 || !l->isShown()) return false;
        const auto [x, y] = listRowCentre(*l, l->topRow + 1);
        postClick(x, y);
        g_clicked.insert(kSettingsPageList);
        return true;
    };
    auto nameEndsWith = [](const char* tail) {
        return [tail] {
            const std::string name(g_scenario.name, strnlen(g_scenario.name, sizeof g_scenario.name));
            return name.size() >= std::strlen(tail) &&
                   name.compare(name.size() - std::strlen(tail), std::string::npos, tail) == 0;
        };
    };
    const std::vector<Case> cases = {
        {"scenario settings: name", kScenarioButton,
         inSettings({typedInto(kSettingsName, "KDX"), clickStep(kSettingsOk)}),
         closedAnd(nameEndsWith("kdx"))},
        {"scenario settings: campaign box", kScenarioButton,
         inSettings({clickStep(kCampaignBoxId), clickStep(kSettingsOk)}, [&] { before = campaignKind(); }),
         closedAnd([&] { return campaignKind() != before; })},
        {"scenario settings: cancel", kScenarioButton,
         inSettings({clickStep(kCampaignBoxId), clickStep(kSettingsCancel)},
                    [&] { before = campaignKind(); }),
         closedAnd([&] { return campaignKind() == before; })},
        // The territory tool's list: a double click on its first row opens the territory settings box, which
        // its OK button closes.
        {"territory settings: OK", kTerritoryList,
         inSettings({clickStep(kBoxFirstButton)}, [] { ASSERT_TRUE(press(kTerritoryButton)); }),
         [] {
             return g_steps.empty() && !g_missed && g_clicked.count(kBoxFirstButton) &&
                    !territorySettings().window;
         },
         nullptr, secondClick(kTerritoryList)},
        {"scenario settings: page list", kScenarioButton,
         inSettings({secondPage, recordPage, clickStep(kSettingsOk)}, [&] { pageShown = -1; }),
         closedAnd([&] { return pageShown > 0; })},
    };
    const int pressed = run(cases);
    std::printf("control census (map editor): %d presses, %zu controls clicked in the windows\n", pressed,
                g_clicked.size());
    EXPECT_EQ(pressed, int(cases.size()));
    EXPECT_EQ(g_clicked.size(), 6u);
}

// A world a year in, reached by the game's own clock on the main loop: the boxes the year brings are
// answered by clicks on their buttons (a train's name by Enter), and the year-end book the new year
// opens is walked by its tabs and left by its close button, each clicked where it is drawn.
namespace year_in {

struct Step {
    uint32_t id;
    int32_t chapter; // the chapter the click shows; -1: the book closed
};
std::vector<Step> g_script;
std::vector<int32_t> g_seen; // the chapter found before each click, and after the last (-1: closed)
bool g_bookOpened = false;
uint32_t g_missed = 0;

void clickCentre(const Control* c) {
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
}

void drive() {
    plat::advanceFakeTime(10);
    keepUiAlive();
    static const Window* answered = nullptr;
    static int idleCalls = 0;
    Window* top = g_modalDepth > 0 ? g_topWindow : nullptr;
    if (!top) {
        answered = nullptr;
        return;
    }
    ++idleCalls;
    if (top == g_yearEndBook.window) {
        g_bookOpened = true;
        if (idleCalls < 50 || g_script.empty() || g_missed) return;
        idleCalls = 0;
        g_seen.push_back(g_yearEndBook.chapter);
        const Control* c = top->findControl(uint16_t(g_script.front().id));
        if (!c || !c->isShown() || !c->isActive()) {
            g_missed = g_script.front().id;
            c = top->findControl(kYearEndClose);
        }
        g_script.erase(g_script.begin());
        if (c) clickCentre(c);
        return;
    }
    Window* box = openMessageBox();
    // The same box is answered again when the first answer did not close it (its place may be
    // taken by the next box at the same address).
    if (box != top || (box == answered && idleCalls < 300)) return;
    answered = box;
    idleCalls = 0;
    if (box->findControl(kBoxEditField)) {
        census::pressKey(plat::VK_RETURN);
        return;
    }
    for (uint32_t id : {kBoxFirstButton, kBoxSingleButton})
        if (const Control* c = box->findControl(uint16_t(id)); c && c->isShown()) return clickCentre(c);
}

} // namespace year_in

TEST_F(ControlCensus, AYearInTheBookAnswersItsTabsAndClose) {
    using namespace year_in;
    const std::vector<Step> script = {{kYearEndTabButtons + 3, 4},
                                      {kYearEndTabButtons, 1},
                                      {kYearEndTabButtons + 1, 2},
                                      {kYearEndTabButtons + 2, 3},
                                      {kYearEndClose, -1}};
    g_script = script;
    g_seen.clear();
    g_bookOpened = false;
    g_missed = 0;
    g_engineHooks.idle = drive;
    const uint32_t startYear = g_gameState.date.year;
    // The game at its fastest, as the player's keys set it.
    for (int i = 0; i < 10; ++i)
        census::pressKey(plat::VK_ADD);
    pass(12);
    for (int i = 0; i < 200 && !(g_bookOpened && !g_yearEndBook.window && g_script.empty()); ++i) {
        plat::advanceFakeTime(1000);
        pass(1);
    }
    EXPECT_TRUE(g_bookOpened) << "the new year opened no book";
    EXPECT_GT(g_gameState.date.year, startYear);
    EXPECT_EQ(g_missed, 0u);
    EXPECT_TRUE(g_script.empty());
    g_seen.push_back(g_yearEndBook.window ? g_yearEndBook.chapter : -1);
    std::vector<int32_t> expected = {0}; // the cover, before the first click
    for (const Step& s : script)
        expected.push_back(s.chapter);
    EXPECT_EQ(g_seen, expected);
    std::printf("control census (a year in): %zu controls pressed in the year-end book\n", script.size());
}
