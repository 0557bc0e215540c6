// The computer opponents on their own: the kit's KITRIVALS world (three computer chairmen, an idle human,
// no company) run headless for four game years as kdx-sim runs it. Three companies are founded and lay
// track and stations, buy trains and earn; prices move off their founding price; the year ends roll the
// histories; and every company's balance sheet sums to zero at every pass of the clock.
#include "datakit/worlds.h"
#include "economy/economy_records.h"
#include "game/economy/economy_fixture.h"
#include "railway/cargo_types.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "world/world_file.h"

#include <set>

namespace {

class MilestoneC : public EconomyTest {
  protected:
    static inline int unbalanced = 0;
    static void checkBooks(ClockPass) {
        for (int32_t n = 0; n < getCompanyCount(); ++n)
            if (const Company* c = getRosterCompany(n); c && !balanced(c)) ++unbalanced;
    }
    void TearDown() override {
        g_simWatch.clockPass = nullptr;
        EconomyTest::TearDown();
    }
};

TEST_F(MilestoneC, ThreeComputerCompaniesGrowFromNothingInFourYears) {
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(kit::buildRivalWorld(&file, &error)) << error;
    TempRoot root;
    ASSERT_TRUE(plat::writeFile("KITRIVALS.GM2", file.data(), file.size()));
    prepareCargoTypes();
    ASSERT_TRUE(loadWorldFile("KITRIVALS.GM2", false)) << g_worldFileError;
    ASSERT_EQ(getCompanyCount(), 0);
    ASSERT_EQ(getPlayerCount(), 4);
    g_commands.gameStarted = g_commands.clockStarted = true;

    unbalanced = 0;
    g_simWatch.clockPass = checkBooks;
    const uint32_t startYear = g_gameState.date.year;
    for (uint32_t day = 0; day < 4 * 336; ++day)
        advanceGameClock(kMinutesPerDay);
    g_simWatch.clockPass = nullptr;
    EXPECT_EQ(g_gameState.date.year, startYear + 4);
    EXPECT_EQ(unbalanced, 0);

    ASSERT_EQ(getCompanyCount(), 3);
    std::set<uint32_t> chairmen;
    for (int32_t n = 0; n < getCompanyCount(); ++n) {
        const Company* c = getRosterCompany(n);
        SCOPED_TRACE(c->name);
        const Player* chairman = getPlayer(c->controllingPlayer);
        ASSERT_NE(chairman, nullptr);
        EXPECT_EQ(+chairman->human, 0u);
        chairmen.insert(uint32_t{chairman->id});
        EXPECT_GT(+chairman->holdings[n], 0) << "he holds shares of his company";
        EXPECT_GE(+c->stationCount, 2u);
        EXPECT_GT(+c->trackCells, 0);
        EXPECT_GT(+c->trainCount, 0u);
        EXPECT_GT(Company::lifetimeLine(c, kRevenueCode), 0.0);
        EXPECT_NE(Company::storedSharePrice(c), +c->foundingSharePrice);
        // The last year closed into the history.
        EXPECT_GT(Company::pastYearLine(c, 0, kRevenueCode), 0.0);
        EXPECT_NE(+c->balanceHistory[0][kCashItem], 0.0);
    }
    EXPECT_EQ(chairmen.size(), 3u);
    const Player* human = getPlayer(uint32_t(g_localPlayerId));
    EXPECT_EQ(+human->company, 0u) << "the human stays idle";
    EXPECT_NE(+human->history[0].cash, 0.0) << "his worth is closed yearly too";
    destroyWorldTables();
}

} // namespace
