// The chairmen's worth the year-end report shows, year after year, through the clock's own passes.
#include "economy_fixture.h"

#include "economy/players.h"
#include "world/records/blocks.h"

#include <cmath>

namespace {

using ChairmanWorth = EconomyTest;

// A player's worth in the report's row for him, `back` years before the report's year; NaN when the
// report does not rank him.
double reportedWorth(const YearEndReport& r, uint32_t player, int32_t back) {
    for (uint32_t k = 0; k < r.playerCount && k < 32; ++k)
        if (r.playerRanking[k] == player) return r.playerYears[k][back];
    return std::nan("");
}

// A railway three years old, 7,000 shares quoted above $100 at the year end, so its stock splits as the
// books close: its chairman's worth in the next year's chart is still the worth that year's table
// showed, and so is that of a chairman holding nothing that split.
TEST_F(ChairmanWorth, ASplitAtTheYearEndLeavesTheYearsWorthAsItsTableShowedIt) {
    const uint32_t holder = joinPlayer(true, 182000.0), other = joinPlayer(true, 95000.0);
    g_localPlayerId = int32_t(holder);
    const uint32_t id = foundCompany(7000, 40.0f, 400000.0, holder);
    const uint32_t flat = foundCompany(10000, 20.0f, 150000.0, other);
    ageBy(id, 3);
    ageBy(flat, 3);
    hold(holder, id, 3500);
    hold(other, flat, 4000);
    // Three good years behind it and a better one on its books.
    Company* c = getCompany(id);
    for (int row = 0; row < 3; ++row) {
        c->statisticsHistory[row][2] = 60.0 - 5 * row; // revenue per share
        c->statisticsHistory[row][3] = 16.0 - 2 * row; // earnings per share
        c->statisticsHistory[row][4] = 2.0;            // dividend per share
    }
    Company::bookIncome(c, kPassengerRevenueLine, 300000.0);
    Company::bookIncome(c, kFreightRevenueLine, 120000.0);
    Company::bookIncome(c, kRunningCostLine, -150000.0);
    setDate(1830, 12, 28, 23, 0);
    const double price = Company::sharePrice(getCompany(id), 0, 0);
    ASSERT_GT(price, 100.0) << "the stock splits at this year end";

    advanceGameClock(120); // over the year end
    ASSERT_EQ(+g_gameState.date.year, 1831u);
    ASSERT_GT(+getCompany(id)->sharesOutstanding, 7000) << "the stock split";
    const YearEndReport table = g_gameState.yearEndReport;
    ASSERT_EQ(+table.year, 1830u);
    advanceGameClock(336 * 1440); // through the next year to its year end
    ASSERT_EQ(+g_gameState.date.year, 1832u);
    const YearEndReport next = g_gameState.yearEndReport;
    ASSERT_EQ(+next.year, 1831u);
    for (uint32_t player : {holder, other}) {
        SCOPED_TRACE(player);
        const double shown = reportedWorth(table, player, 0);
        ASSERT_FALSE(std::isnan(shown));
        EXPECT_DOUBLE_EQ(reportedWorth(next, player, 1), shown) << "1830 in the 1831 chart";
        EXPECT_DOUBLE_EQ(Player::yearlyWorth(getPlayer(player), 1830, 2), shown);
    }
    g_localPlayerId = 0;
}

} // namespace
