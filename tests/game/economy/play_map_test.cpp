// The kit's KITPLAY as a new game opens it: what the map promises a new player (two towns on flat
// land, no company, a chairman with the money to found one, the first of November), and its one
// yearly event, which decides the scenario at the year's end only for a company that booked revenue.
#include "app/game_files.h"
#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "game/economy/condition_run.h"
#include "game/game_fixture.h"
#include "railway/city.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_file_load.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PlayMap : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startUp();
        // As kdx-sim starts a world it has read: the map's own chairman stays, in this machine's seat.
        ASSERT_TRUE(loadWorldFile("maps\\KITPLAY.MP2", false)) << g_worldFileError;
        startLoadedGame();
        ASSERT_EQ(getPlayerCount(), 1);
        g_localPlayerId = getRosterPlayer(0)->id;
    }
    static void runIntoJanuary() {
        for (int32_t step = 0; step < 80 * 1440 / 320 && g_gameState.date.month != 1; ++step)
            advanceGameClock(320);
    }
};

TEST_F(PlayMap, OffersTwoTownsOnFlatLandAndAChairmanWithFoundingMoney) {
    EXPECT_EQ(g_mapWidth, 64);
    EXPECT_EQ(g_mapHeight, 64);
    EXPECT_EQ(g_gameState.date.month, 11);
    EXPECT_EQ(g_gameState.date.day, 1);
    std::vector<const City*> towns;
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
        towns.push_back(getCity(id));
    ASSERT_EQ(towns.size(), 2u);
    const int32_t apart = std::abs(towns[0]->x - towns[1]->x) + std::abs(towns[0]->y - towns[1]->y);
    EXPECT_GE(apart, 12);
    EXPECT_LE(apart, 20);
    for (int32_t y = 0; y <= 64; ++y)
        for (int32_t x = 0; x <= 64; ++x)
            ASSERT_EQ(int32_t(cornerAt(x, y)->height), int32_t(cornerAt(0, 0)->height)) << x << "," << y;
    EXPECT_EQ(getCompanyCount(), 0);
    const Player* chairman = getRosterPlayer(0);
    EXPECT_TRUE(chairman->human);
    EXPECT_GE(chairman->cash, 1000000.0);
    EXPECT_EQ(std::string(g_scenario.name), "KITPLAY");
}

// Without revenue in the year the event holds back.
TEST_F(PlayMap, WithoutRevenueInTheYearTheYearsEndDecidesNothing) {
    const uint32_t chairman = uint32_t(getRosterPlayer(0)->id);
    const uint32_t company = createCompany(int32_t(chairman), -1, "Two Towns Line", 2000000);
    ASSERT_NE(company, 0u);
    runIntoJanuary();
    EXPECT_EQ(scenarioResult(), 0) << "nothing earned, nothing decided";
}

TEST_F(PlayMap, RevenueInTheYearWinsAtTheThirdLevel) {
    const uint32_t chairman = uint32_t(getRosterPlayer(0)->id);
    const uint32_t company = createCompany(int32_t(chairman), -1, "Two Towns Line", 2000000);
    ASSERT_NE(company, 0u);
    Company::bookIncome(getCompany(company), kPassengerRevenueLine, 5000.0);
    runIntoJanuary();
    ASSERT_EQ(g_gameState.date.month, 1);
    EXPECT_EQ(scenarioResult(), 3);
    EXPECT_NE(scenarioEndMessage().find("Two Towns Line"), std::string::npos) << scenarioEndMessage();
}

// The line a new player builds: track between the towns, a station at each end and a train bought
// with the default route, as the whole-game run builds it, sent on its way.
void buildTheTownsLine(uint32_t company) {
    LayTrackCommand track{};
    initGameCommand(&track, LayTrackCommand::kId, sizeof track);
    track.company = int8_t(company);
    track.x0 = 26, track.y0 = 36, track.x1 = 34, track.y1 = 35;
    track.startDir = track.endDir = -1;
    track.flags = 0x02 | (1 << 3);
    executeGameCommand(&track);
    for (const auto& [x, y] : {std::pair<int16_t, int16_t>{26, 36}, {34, 35}}) {
        PlaceBuildingCommand station{};
        initGameCommand(&station, PlaceBuildingCommand::kId, sizeof station);
        station.company = int8_t(company);
        station.x = x, station.y = y;
        station.buildingType = 12;
        station.artStyle = 0xFF;
        executeGameCommand(&station);
    }
    ASSERT_EQ(g_stationTable->count, 2u);
    BuyTrainCommand buy{};
    initGameCommand(&buy, BuyTrainCommand::kId, sizeof buy);
    buy.company = int8_t(company);
    buy.engineType = 6;
    executeGameCommand(&buy);
    ASSERT_EQ(g_trainTable->count, 1u);
    // Leaving the train's screen sends it on its way.
    ReleaseTrainCommand release{};
    initGameCommand(&release, ReleaseTrainCommand::kId, sizeof release);
    release.train = uint16_t(g_trainTable->firstId());
    executeGameCommand(&release);
}

// The first chairman's company, founded with the towns' line built and its train sent off.
uint32_t companyWithTheTownsLine() {
    const uint32_t chairman = uint32_t(getRosterPlayer(0)->id);
    const uint32_t company = createCompany(int32_t(chairman), -1, "Two Towns Line", 2000000);
    EXPECT_NE(company, 0u);
    buildTheTownsLine(company);
    return company;
}

// The towns' cargo on the line: its cars must take it, so the year's end finds revenue booked and
// decides the scenario.
TEST_F(PlayMap, ATrainOnTheDefaultRouteCarriesTheTownsCargoAndWins) {
    const uint32_t company = companyWithTheTownsLine();
    ASSERT_FALSE(HasFatalFailure());
    const Train* train = getTrain(g_trainTable->firstId());
    ASSERT_EQ(trainStops(train).size(), 2u);
    // A normal cargo set's default cars are passenger cars, whatever the year.
    for (const TrainRouteStop& stop : trainStops(train))
        EXPECT_EQ(+stop.cargo[0], 0) << "the default consist carries a kind the towns supply";
    runIntoJanuary();
    EXPECT_GT(int32_t(getTrain(g_trainTable->firstId())->lifetimeStatistics[0]), 0)
        << "the train earned nothing";
    EXPECT_EQ(scenarioResult(), 3);
}

// The loads a scenario counts into a territory and in the world are the world's own, kept at each
// delivery: the company that hauled them dissolved, as a failing company or a merged one is, the
// counts stay where they were.
TEST_F(PlayMap, ADissolvedCompanyLeavesTheLoadTotalsWhereTheyWere) {
    const uint32_t company = companyWithTheTownsLine();
    ASSERT_FALSE(HasFatalFailure());
    for (int32_t step = 0; step < 60 * 1440 / 320 && getCompany(company)->loads == 0; ++step)
        advanceGameClock(320);
    const int32_t delivered = getCompany(company)->loads;
    ASSERT_GT(delivered, 0) << "the line delivered nothing";
    ASSERT_EQ(g_gameState.date.year, g_gameState.startDate.year)
        << "this year's counts are still this year's";
    const uint32_t territory = getStation(g_stationTable->firstId())->territory;
    ASSERT_NE(territory, 0u);
    const std::string words[] = {"TerritoryLoadsHauledToLifetime", "TerritoryLoadsHauledToThisYear",
                                 "GameLoadsHauledLifetime", "GameLoadsHauledThisYear"};
    for (const std::string& word : words)
        EXPECT_EQ(runCondition(word, 0, 0, territory), std::to_string(delivered)) << word;
    Company::dissolve(getCompany(company), 0);
    ASSERT_EQ(getCompanyCount(), 0);
    for (const std::string& word : words)
        EXPECT_EQ(runCondition(word, 0, 0, territory), std::to_string(delivered)) << word << " after";
}

} // namespace
