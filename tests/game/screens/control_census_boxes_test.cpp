// The boxes and small windows a running game opens (the newspaper, the question of a train row's
// DELETE, the engine choice behind REPLACE, the station's build-and-buy window, the company book's
// dialogs, the new-engine notice, the tip of the day), each reached as a player reaches it and its
// controls clicked where they are drawn, one at a time inside the window's own loop; the effect of each
// is checked after. A control no click can work is listed with its reason.
#include "game/screens/control_census.h"

#include "detail_windows/build_buy.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_proposals.h"
#include "detail_windows/found_company.h"
#include "detail_windows/high_scores.h"
#include "detail_windows/territory_pages.h"
#include "detail_windows/train_buy.h"
#include "detail_windows/train_row.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "economy/news.h"
#include "economy/territory_rights.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/newspaper.h"
#include "screens/paper_ids.h"
#include "sim/calendar.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"

using namespace census;

TEST_F(BoxesControlCensus, EveryBoxControlAnswersAClick) {
    using namespace boxes_census;
    int32_t trains = 0, listTrain = 0, leadCar = 0, engine = -1, checkRow = -1, listRow = 0;
    std::vector<int32_t> classes;
    auto noteClass = note([&] {
        classes.push_back(trainBuyCarClass());
        return true;
    });
    auto noteEngine = note([&] {
        engine = g_trainBuy.selectedEngine;
        return engine >= 0;
    });
    auto onTrainList = [&] {
        screen(kTrainListScreen);
        trains = liveTrains();
        listTrain = firstListTrain();
    };
    // The first improvement the station is offered that changes no building (a building wants room).
    auto offeredRow = [&] {
        const Station* s = getStation(uint32_t(station));
        for (int32_t r : offeredImprovementRows(s))
            if (r != 1 && r != 2) return r;
        return -1;
    };
    auto improved = [&] {
        return checkRow >= 0 && (getStation(uint32_t(station))->improvements & (1u << checkRow));
    };
    float dividend = 0;
    std::vector<float> dividends;
    auto noteDividend = note([&] {
        dividends.push_back(g_companyDialogs.workingDividend);
        return true;
    });
    uint32_t logo = 0;
    std::string name;
    int32_t manager = -1, shownPlayer = 0;
    uint32_t failedAt = 0;
    int32_t companies = 0;
    const std::vector<BoxCase> cases = {
        // The train list's first row: its statistics go a year back and return, DELETE asks first.
        {"train list: a year further back",
         [&] {
             onTrainList();
             EXPECT_TRUE(press(kYearFurtherBack));
         },
         {},
         [] { return g_trainRow.statsYearOffset == 1; }},
        {"train list: a year towards now",
         [&] { EXPECT_TRUE(press(kYearTowardsNow)); },
         {},
         [] { return g_trainRow.statsYearOffset == 0; }},
        {"train list: DELETE answered No",
         [&] {
             onTrainList();
             EXPECT_TRUE(press(kRowDeleteBase));
         },
         {tap(kBoxSecondButton)},
         [&] { return said(356) && liveTrains() == trains && liveTrainById(listTrain); }},
        // REPLACE opens the engine choice: the car class is stepped up and down, then Cancel keeps the
        // engine.
        {"train list: REPLACE, classes, Cancel",
         [&] {
             onTrainList();
             classes.clear();
             leadCar = int32_t(leadCarType(listTrain));
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {noteClass, tap(kBuyClassUp), noteClass, tap(kBuyClassDown), noteClass, tap(kBuyCancel)},
         [&] {
             return classes.size() == 3 && classes[1] == std::min(classes[0] + 5, 100) &&
                    classes[2] == classes[0] && !trainBuyWindow() &&
                    int32_t(leadCarType(listTrain)) == leadCar;
         }},
        // A row chosen and BUY: the train's new engine is the row's.
        {"train list: REPLACE, a row, BUY",
         [&] {
             onTrainList();
             engine = -1;
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {clickRow(kBuyEngineList, 0), noteEngine, tap(kBuyButton)},
         [&] {
             return engine >= 0 && !trainBuyWindow() &&
                    leadCarType(listTrain) == uint32_t(g_engineTypes[size_t(engine)].engineCarRow);
         }},
        // The train screen's row: REPLACE's list answers a double click on a row, DELETE asks.
        {"train screen: REPLACE, a row double-clicked",
         [&] {
             screen(kTrainDetailScreen);
             engine = -1;
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {clickRow(kBuyEngineList, 1), noteEngine, clickRow(kBuyEngineList, 1)},
         [&] {
             return engine >= 0 && !trainBuyWindow() &&
                    leadCarType(g_selectedTrainId) == uint32_t(g_engineTypes[size_t(engine)].engineCarRow);
         }},
        {"train screen: DELETE answered No",
         [&] {
             screen(kTrainDetailScreen);
             trains = liveTrains();
             EXPECT_TRUE(press(kRowDeleteBase));
         },
         {tap(kBoxSecondButton)},
         [&] { return said(356) && liveTrains() == trains; }},
        {"train list: DELETE answered Yes",
         [&] {
             onTrainList();
             EXPECT_TRUE(press(kRowDeleteBase));
         },
         {tap(kBoxFirstButton)},
         [&] { return liveTrains() == trains - 1 && !liveTrainById(listTrain); }},
        // The chairman's screen: the chairmen stepped through, the book's pages turned, his own dialog left.
        {"player screen: next chairman",
         [&] {
             screen(kPlayerDetailScreen);
             shownPlayer = g_shownPlayerId;
             EXPECT_TRUE(press(kNextPlayerButton));
         },
         {},
         [&] { return g_shownPlayerId != shownPlayer && g_shownPlayerId > 0; }},
        {"player screen: previous chairman",
         [&] { EXPECT_TRUE(press(kPreviousPlayerButton)); },
         {},
         [&] { return g_shownPlayerId == shownPlayer; }},
        {"player screen: next pages",
         [&] { EXPECT_TRUE(press(kLinkPlayerNextPages)); },
         {},
         [] { return g_playerDetail.leftPage == 2; }},
        {"player screen: previous pages",
         [&] { EXPECT_TRUE(press(kLinkPlayerPreviousPages)); },
         {},
         [] { return g_playerDetail.leftPage == 0; }},
        {"player screen: edit, Cancel",
         [&] { EXPECT_TRUE(press(kLinkEditPlayer)); },
         {tap(kBoxSecondButton)},
         [] { return g_boxTexts.size() == 1 && !openMessageBox(); }},
        // The station's build-and-buy window: a row's check box ticks it, Cancel buys nothing; ticked and
        // BUY buys it; a double click on a row buys the row.
        {"build and buy: a check box, Cancel",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             ASSERT_GE(checkRow, 0);
             EXPECT_TRUE(press(kStationBuy));
         },
         {[&] { return clickIn(g_topWindow, uint32_t(kBuildBuyFirstCheck + checkRow)); },
          note([&] { return g_buildBuy.ticked[checkRow]; }), tap(kBuildBuyCancel)},
         [&] { return !improved() && g_buildBuy.choice == 0; }},
        {"build and buy: a check box, BUY",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             ASSERT_GE(checkRow, 0);
             EXPECT_TRUE(press(kStationBuy));
         },
         {[&] { return clickIn(g_topWindow, uint32_t(kBuildBuyFirstCheck + checkRow)); }, tap(kBuildBuyBuy)},
         improved},
        {"build and buy: a row double-clicked",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             const std::vector<int32_t> rows = offeredImprovementRows(getStation(uint32_t(station)));
             listRow = int32_t(std::find(rows.begin(), rows.end(), checkRow) - rows.begin());
             EXPECT_TRUE(press(kStationBuy));
         },
         {clickRow(kBuildBuyList, [&] { return listRow; }),
          note([&] { return g_buildBuy.preview == checkRow; }),
          clickRow(kBuildBuyList, [&] { return listRow; })},
         improved},
        // The company book's dialogs: the dividend stepped up and down, then OK sets it.
        {"dividend box",
         [&, open = bookLink(kLinkDividend)] {
             dividends.clear();
             dividend = own()->dividendPerShare;
             open();
         },
         {noteDividend, tap(kDividendUp), noteDividend, tap(kDividendUp), noteDividend, tap(kDividendDown),
          noteDividend, tap(kBoxSingleButton)},
         [&] {
             return dividends.size() == 4 && dividends[1] > dividends[0] && dividends[2] > dividends[1] &&
                    dividends[3] < dividends[2] && own()->dividendPerShare == dividends[3] &&
                    dividends[3] != dividend;
         }},
        {"manager box: hire",
         [&, open = bookLink(kLinkManager)] {
             manager = own()->managerCandidates[0];
             open();
         },
         {tap(kManagerHireFirst)},
         [&] { return manager >= 0 && own()->manager == manager; }},
        // The rename window: the logo stepped on, back and on again, a name typed, OK.
        {"rename window",
         [&, open = bookLink(kLinkRename)] {
             logo = own()->logo;
             name = own()->name;
             open();
         },
         {tap(kNextLogoButton), tap(kPreviousLogoButton), tap(kNextLogoButton),
          typed(kCompanyNameField, "KDX"), tap(kBoxFirstButton)},
         [&] {
             const std::string now = own()->name;
             return own()->logo != logo && now != name && now.size() >= 3 &&
                    now.compare(now.size() - 3, 3, "kdx") == 0;
         }},
        // The merger proposal's accept: the offer goes out, or the box says it is beyond the company's cash.
        {"merger proposal: accept",
         [&, open = bookLink(kLinkProposal)] {
             failedAt = own()->lastFailedMergerTime;
             companies = getCompanyCount();
             open();
         },
         {tap(kBoxFirstButton)},
         [&] {
             bool proposed = false;
             for (uint32_t id = g_companyProposalTable->firstId(); id;
                  id = g_companyProposalTable->nextId(id))
                 proposed = proposed || getCompanyProposal(id)->proposing == uint32_t(g_currentCompanyId);
             return said(kProposalTooDearText) || proposed || own()->lastFailedMergerTime != failedAt ||
                    getCompanyCount() < companies;
         }},
        // June brings the notices of the engines on offer not yet announced: the first box's OK closes it
        // (the others are left the same way).
        {"new-engine box",
         [&] {
             screen(kMainMapScreen);
             runClock([] { return g_gameState.date.month >= 6; });
         },
         {tap(kBoxSingleButton)},
         [] {
             return said(409) || std::any_of(g_boxTexts.begin(), g_boxTexts.end(), [](const std::string& t) {
                        return t.find(getText(409)) != std::string::npos;
                    });
         },
         nullptr,
         [] {
             const auto* t = openMessageBox()
                                 ? dynamic_cast<const TextControl*>(openMessageBox()->findControl(kBoxText))
                                 : nullptr;
             return t && t->text.find(getText(409)) != std::string::npos;
         }},
        // A news year's paper, brought by the clock in February of 1880: OLDER and NEWER say there is
        // none, CLOSE closes it.
        {"newspaper",
         [&] {
             screen(kMainMapScreen);
             setGameDate(GameDate{1880, 1, 28, 20, 0}, 20 * 60);
             runClock([] { return g_gameState.date.year == 1880 && g_gameState.date.month >= 2; });
         },
         {tap(kPaperOlder), tap(kBoxSingleButton), tap(kPaperNewer), tap(kBoxSingleButton), tap(kPaperClose)},
         [] {
             return said(384) && said(385) && !newspaperWindow() && findNewestNewsItem() != 0 &&
                    !g_gameState.unreadNews;
         },
         nullptr,
         [] { return newspaperWindow() != nullptr; }},
        {"arrival box",
         nullptr,
         {},
         nullptr,
         "a record delivery's box names the train in its field and has no button: Enter alone answers it"},
    };
    const int pressed = runBoxes(cases);
    std::printf("control census (in-game boxes): %d controls pressed (%zu inside the windows)\n", pressed,
                g_clicked.size());
}

// The pop-up a select click on an industry opens in the running game: BUY on one nobody owns buys it,
// SELL then sells it back, each by the trade command the press queues, as the owner and the cash show.
TEST_F(BoxesControlCensus, TheIndustryPopUpsTradeButtonsAnswerClicks) {
    using namespace boxes_census;
    constexpr uint32_t kPopupBuy = 129, kPopupSell = 130;
    screen(kMainMapScreen);
    ASSERT_EQ(g_mapTool.currentTool, ToolSelect);
    // An industry for sale that the company may buy and pay for, drawn where the select tool picks it.
    Company* company = own();
    const double cash = Company::balanceItem(company, kCashItem);
    uint32_t industry = g_buildingTable->firstId();
    for (; industry; industry = g_buildingTable->nextId(industry)) {
        const Building* b = getBuilding(industry);
        const uint32_t t = uint8_t(b->territory);
        if (!b->deleted && b->kind != 0 && kBuildingKinds[size_t(b->kind)].flag && b->owner == 0 &&
            t < uint32_t(kMaxTerritories) && (company->territories[t].access & 4) /* the right to buy */ &&
            Building::price(b, company->id) <= cash &&
            pickedAtMiddle({kPickBuilding, industry}, b->box[0], b->box[1]))
            break;
    }
    ASSERT_NE(industry, 0u) << "no industry for sale that the select tool picks";
    double before = 0;
    auto clickIndustry = [&] {
        screen(kMainMapScreen);
        const Building* b = getBuilding(industry);
        ASSERT_TRUE(pickedAtMiddle({kPickBuilding, industry}, b->box[0], b->box[1]));
        pass();
        before = Company::balanceItem(own(), kCashItem);
        ASSERT_TRUE(press(kMainMapSection));
    };
    const std::vector<BoxCase> cases = {
        {"industry pop-up: BUY",
         clickIndustry,
         {tap(kPopupBuy)},
         [&] {
             return getBuilding(industry)->owner == own()->id &&
                    Company::balanceItem(own(), kCashItem) < before;
         }},
        {"industry pop-up: SELL",
         clickIndustry,
         {tap(kPopupSell)},
         [&] {
             return getBuilding(industry)->owner == 0 && Company::balanceItem(own(), kCashItem) > before;
         }},
    };
    const int pressed = runBoxes(cases);
    EXPECT_EQ(g_clicked, (std::set<uint32_t>{kPopupBuy, kPopupSell}));
    std::printf("control census (industry pop-up): %d controls pressed\n", pressed);
}

TEST_F(TipBoxesControlCensus, TheHintBoxAnswersClicks) {
    using namespace boxes_census;
    constexpr uint32_t kHintsBox = 128;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    // Hints on, as a first start leaves them.
    ASSERT_TRUE(g_options && g_options->hintsOn);
    g_missed = false;
    g_ready = boxWith(kHintsBox);
    g_steps = {tap(kHintsBox), tap(kBoxSingleButton)};
    EXPECT_TRUE(stepsTaken(200)) << "the hint's box or a control of it was never reached";
    EXPECT_EQ(+g_options->hintsOn, 0u);
    EXPECT_FALSE(openMessageBox());
    std::printf("control census (in-game boxes: hint): %zu controls pressed\n", g_clicked.size());
    EXPECT_EQ(g_clicked.size(), 2u);
}

// One tip or hint a run: the player's hints off and tips on, as the options window sets them.
TEST_F(TipBoxesControlCensus, TheTipBoxAnswersClicks) {
    using namespace boxes_census;
    constexpr uint32_t kTipsBox = 127;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    g_options->hintsOn = 0;
    g_options->tipsOn = 1;
    g_missed = false;
    uint32_t counters[2] = {};
    g_ready = boxWith(kTipsBox);
    g_steps = {note([&] {
                   counters[0] = g_options->tipCounter;
                   return true;
               }),
               tap(kBoxSecondButton), note([&] {
                   counters[1] = g_options->tipCounter;
                   return true;
               }),
               tap(kTipsBox), tap(kBoxFirstButton)};
    startKitMapFromSetUpScreen();
    EXPECT_TRUE(stepsTaken(200)) << "the tip's box or a control of it was never reached";
    EXPECT_EQ(counters[1], counters[0] + 1) << "NEXT showed no other tip";
    EXPECT_EQ(+g_options->tipsOn, 0u);
    EXPECT_FALSE(openMessageBox());
    std::printf("control census (in-game boxes: tip): %zu controls pressed\n", g_clicked.size());
    EXPECT_EQ(g_clicked.size(), 3u);
}

// The random map's two sizes on the set-up screen: a click in the first slider's trough moves it and
// its figure, and the first button makes a map of that width.
TEST_F(TipBoxesControlCensus, TheTwoValueDialogAnswersClicks) {
    using namespace boxes_census;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    g_options->hintsOn = 0;
    constexpr uint32_t kFirstSizeBar = 35001, kFirstSizeFigure = 35003;
    ASSERT_TRUE(press(kSetupEditor));
    std::string sizes[2];
    auto figure = [] {
        const auto* t = g_topWindow
                            ? dynamic_cast<const TextControl*>(g_topWindow->findControl(kFirstSizeFigure))
                            : nullptr;
        return t ? t->text : std::string();
    };
    g_missed = false;
    g_ready = boxWith(kFirstSizeBar);
    g_steps = {note([&] {
                   sizes[0] = figure();
                   return true;
               }),
               tap(kFirstSizeBar), note([&] {
                   sizes[1] = figure();
                   return true;
               }),
               tap(kBoxFirstButton)};
    EXPECT_TRUE(press(kSetupRandomMap));
    EXPECT_TRUE(stepsTaken(50)) << "the two-value dialog or a control of it was never reached";
    EXPECT_FALSE(sizes[1].empty());
    EXPECT_NE(sizes[0], sizes[1]) << "the slider's click moved no figure";
    EXPECT_EQ(std::to_string(g_mapWidth), sizes[1]);
    std::printf("control census (in-game boxes: two values): %zu controls pressed\n", g_clicked.size());
}
