// The computer planners on a kit world as a new game opens it, with two hamlets added: a company made
// the planners' current company links the kit's two towns, buys trains for what waits at its stations,
// and the trains run; and the monthly turn does the same for a company no human chairs.
#include "app/game_files.h"
#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/route_planner.h"
#include "economy/train_planner.h"
#include "game/game_fixture.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <utility>

namespace {

class PlannerKitWorld : public GameMainTest {
  protected:
    static void runDays(int32_t days) {
        const uint64_t total = uint64_t(days) * kMinutesPerDay;
        for (uint64_t done = 0; done < total; done += 320)
            advanceGameClock(uint32_t(total - done < 320 ? total - done : 320));
    }
    // The planner links a pair only after three have passed its costing, and the kit's two towns make
    // one: two hamlets in the far corners give it the others.
    static void addHamlets() {
        for (const auto& [x, y] : {std::pair{54, 8}, std::pair{8, 54}}) {
            const uint32_t id = createCityAt(x, y);
            ASSERT_NE(id, 0u);
            getCity(id)->rawProduction = 1.0f;
        }
    }
    static int32_t companyStations(uint32_t company) {
        int32_t n = 0;
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            n += getStation(id)->owner == company && !getStation(id)->deleted ? 1 : 0;
        return n;
    }
};

TEST_F(PlannerKitWorld, ACompanyLinksTheTwoTownsAndItsTrainsRunAndEarn) {
    startUp();
    ASSERT_TRUE(startScenarioFromMap("KITTOWNS")) << g_worldFileError;
    g_commands.gameStarted = g_commands.clockStarted = true;
    addHamlets();
    const uint32_t company = createCompany(0, -1, "Two Towns Line", 5000000);
    ASSERT_NE(company, 0u);
    g_plannerCompanyId = company;
    ASSERT_EQ(chooseCityPair(0), 1);
    g_plannerCompanyId = 0;
    EXPECT_EQ(companyStations(company), 2);
    EXPECT_GT(getCompany(company)->singleTrackCells, 10);

    runDays(28); // the towns' passengers and mail gather at the new stations
    g_gameState.rules[12] = 1;
    g_plannerCompanyId = company;
    planComputerTrains();
    g_plannerCompanyId = 0;
    std::vector<uint32_t> trains;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
        if (uint32_t(getTrain(id)->owner) == company) trains.push_back(id);
    ASSERT_GE(trains.size(), 2u);

    runDays(4 * 28);
    uint32_t arrivals = 0;
    for (uint32_t id : trains) {
        const Train* train = getTrain(id);
        EXPECT_TRUE(train->onMap) << id;
        EXPECT_EQ(+train->stopCount, 2) << id;
        arrivals += train->stationAtArrival != 0 ? 1 : 0;
    }
    EXPECT_GT(arrivals, 0u) << "the trains reached their stations";
    EXPECT_GT(Company::currentYearLine(getCompany(company), 14), 0.0) << "and earned";
}

// The same under the monthly turn alone: a company no human chairs, with the scenario's planning rules
// on, links the towns in its first step and runs trains between them.
TEST_F(PlannerKitWorld, UnderTheMonthlyTurnACompanyNoHumanChairsLinksTheTownsAndRunsTrains) {
    startUp();
    ASSERT_TRUE(startScenarioFromMap("KITTOWNS")) << g_worldFileError;
    g_commands.gameStarted = g_commands.clockStarted = true;
    for (int rule : {12, 13, 14})
        g_gameState.rules[rule] = 1;
    addHamlets();
    const uint32_t company = createCompany(0, -1, "Two Towns Line", 5000000);
    ASSERT_NE(company, 0u);
    runDays(9 * 28);
    EXPECT_EQ(companyStations(company), 2);
    int32_t trains = 0;
    uint32_t arrivals = 0;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* train = getTrain(id);
        if (uint32_t(train->owner) != company) continue;
        ++trains;
        EXPECT_TRUE(train->onMap) << id;
        arrivals += train->stationAtArrival != 0 ? 1 : 0;
    }
    EXPECT_GE(trains, 2);
    EXPECT_GT(arrivals, 0u);
    EXPECT_GT(Company::currentYearLine(getCompany(company), 14), 0.0);
}

} // namespace
