/*
 * Checks a company's books from two sides. A long random run draws operations from one table and
 * tests after each that the balance sheet still sums to zero; the other tests compare single
 * movements, readers and statistics with figures worked by hand. The sum holds because assets are
 * positive and bonds and equity negative, so money coming in raises cash and lowers equity by the
 * same amount. The worked tests write the ledger, balance and history arrays directly and read
 * them back through Company's functions, where history row 0 is last year.
 */
#include "economy/economy_records.h"
#include "game/economy/economy_fixture.h"

#include <functional>
#include <random>

namespace {

using Books = EconomyTest;

// Every operation that moves a company's money, with random arguments. Operations built later join
// this one table, so the invariant is checked over all of them together.
struct MoneyOperation {
    // Printed with the step number when the balance breaks, so the failing operation can be found
    // without replaying the run.
    const char* name;
    // Takes the company's id and looks the record up at each use, so no pointer is held from one
    // operation to the next.
    std::function<void(uint32_t company, std::mt19937& rng)> apply;
};

// Covers both signs, so income, costs, purchases and write-offs all occur and cash can fall far
// below zero.
double amount(std::mt19937& rng) {
    return std::uniform_real_distribution<double>(-2e6, 2e6)(rng);
}
// Gives 0 to n - 1. n must be at least 1: for 0 the upper bound would wrap round to the largest
// uint32_t.
uint32_t below(std::mt19937& rng, uint32_t n) {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng);
}

const std::vector<MoneyOperation>& moneyOperations() {
    // Built on the first call and shared afterwards, as the run below asks for the table twice in
    // every step.
    static const std::vector<MoneyOperation> ops = {
        {"moveCash",
         [](uint32_t c, std::mt19937& r) {
             // Draws from all eight balance items, cash and equity included.
             Company::moveCash(getCompany(c), BalanceItem(below(r, 8)), amount(r));
         }},
        {"bookIncome",
         [](uint32_t c, std::mt19937& r) {
             Company::bookIncome(getCompany(c), LedgerLine(below(r, 13)), amount(r));
         }},
        {"bookToAccount",
         [](uint32_t c, std::mt19937& r) {
             // Items 1 to 5 are the assets other than cash. The movement is booked against equity
             // and a ledger line, with no cash changing hands.
             Company::bookToAccount(getCompany(c), BalanceItem(1 + below(r, 5)), amount(r),
                                    LedgerLine(below(r, 13)));
         }},
        {"monthlyUpdate",
         [](uint32_t c, std::mt19937& r) {
             // A dividend from 0 to 3.99 a share, so months with and without a payment are both
             // met.
             getCompany(c)->dividendPerShare = float(below(r, 400)) * 0.01f;
             // The date may jump backwards as well as forwards between steps. The minute counter
             // is worked out from it straight away, so that the two clocks agree when the update
             // reads them.
             g_gameState.date = makeGameDate(1830 + below(r, 3), 1 + below(r, 12), 28, 0, 0);
             g_gameState.minuteCounter = gameDateRecordToMinutes(g_gameState.date);
             Company::monthlyUpdate(getCompany(c));
         }},
        {"sharePrice",
         [](uint32_t c, std::mt19937& r) {
             // Prices the stock for a trade of up to 10,000 shares in either direction.
             Company::sharePrice(getCompany(c), int32_t(below(r, 20001)) - 10000, 1);
         }},
        {"issueShares",
         [](uint32_t c, std::mt19937& r) {
             Company::issueShares(getCompany(c), int32_t(below(r, 5000)), int32_t(below(r, 2)),
                                  int32_t(below(r, 200)));
         }},
        {"buyBackShares",
         [](uint32_t c, std::mt19937& r) { Company::buyBackShares(getCompany(c), int32_t(below(r, 3000))); }},
        {"issueBond",
         [](uint32_t c, std::mt19937& r) {
             Company::issueBond(getCompany(c), int32_t(below(r, 500000)), 1 + int32_t(below(r, 30)),
                                int32_t(below(r, 2)));
         }},
        {"repayBond",
         [](uint32_t c, std::mt19937& r) {
             // Runs from -1 to 20, so numbers with no bond behind them are tried as well and must
             // leave the sheet balanced.
             Company::repayBond(getCompany(c), int32_t(below(r, 22)) - 1, int32_t(below(r, 2)));
         }},
        {"declareBankruptcy", [](uint32_t c, std::mt19937&) { Company::declareBankruptcy(getCompany(c)); }},
        {"openYear", [](uint32_t c, std::mt19937&) { Company::openYear(getCompany(c)); }},
        {"hireManager",
         [](uint32_t c, std::mt19937& r) {
             // Gives -1 to 39, where -1 stands for no manager. The owner entry is touched only for
             // a real number, since -1 would index before the table.
             const int32_t m = int32_t(below(r, 41)) - 1;
             if (m >= 0 && below(r, 2)) g_gameState.managerOwners[m] = 0; // let him go again
             Company::hireManager(getCompany(c), m, 1);
         }},
        // The invariant test's two players are ids 1 and 2.
        {"shareTrade",
         [](uint32_t c, std::mt19937& r) {
             Player* p = getPlayer(1 + below(r, 2));
             // The slot is looked up at each trade, as the players' holdings are kept by slot and
             // not by company id.
             const int32_t slot = Company::activeSlot(getCompany(c));
             const int32_t count = int32_t(below(r, 3000));
             if (below(r, 2))
                 Player::buyShares(p, slot, count, int32_t(below(r, 2)), int32_t(below(r, 2)));
             else
                 Player::sellShares(p, slot, count, int32_t(below(r, 2)));
         }},
        {"marginCall",
         [](uint32_t, std::mt19937& r) { Player::checkMarginCall(getPlayer(1 + below(r, 2))); }},
        {"closeYear", [](uint32_t c, std::mt19937&) { Company::closeYear(getCompany(c)); }},
        {"grantTerritoryRights",
         [](uint32_t c, std::mt19937& r) {
             // Territories 1 to 3, access 0 to 15 and a price of 0 to 199,000 in whole thousands.
             Company::grantTerritoryRightsDirect(getCompany(c), 1 + below(r, 3), int32_t(below(r, 16)),
                                                 int32_t(below(r, 200)) * 1000);
         }},
        {"changeChairman",
         [](uint32_t c, std::mt19937& r) { Company::setControllingPlayer(getCompany(c), below(r, 3)); }},
    };
    return ops;
}

TEST_F(Books, EveryMoneyOperationKeepsTheBalanceSheetSummingToZero) {
    const uint32_t buyer = joinPlayer(true), shortSeller = joinPlayer(false);
    const uint32_t company = foundCompany(10000, 50.0f, 1000000.0, buyer);
    // One player is long and the other short from the start, so trades and margin calls meet both
    // kinds of holding early in the run.
    hold(buyer, company, 6000);
    hold(shortSeller, company, -2000);
    // The bond is written into the record without a booking, which leaves the sheet's zero sum
    // alone and gives repayBond a bond to find from the first step.
    getCompany(company)->bondCount = 1;
    getCompany(company)->bonds[0] = {200000, 1840, 0.07f};
    g_gameState.minimumCreditRating = 0.0f; // bonds at any rating
    // A fixed seed makes a failure come back at the same step. Adding an operation to the table
    // changes the draws, and with them the whole sequence.
    std::mt19937 rng(20261212);
    for (int step = 0; step < 4000; ++step) {
        const MoneyOperation& op = moneyOperations()[below(rng, uint32_t(moneyOperations().size()))];
        op.apply(company, rng);
        // Checked after each step and not at the end, so the message names the operation that
        // broke the sum. The assertion stops the run there, as later steps would start from a
        // sheet already wrong.
        ASSERT_TRUE(balanced(getCompany(company))) << op.name << " at step " << step;
    }
}

TEST_F(Books, EachMovementBooksItsCounterEntryAndMakesTheValueStale) {
    struct Case {
        const char* name;
        std::function<void(Company*)> apply;
        int32_t item; // the item moved besides cash and equity
        // The expected changes, not the resulting amounts. The three add up to zero in each case,
        // which is the balance rule itself; a new bond, for example, is 500 in cash against -500
        // in bonds.
        double cash, equity, other;
        int32_t line; // the ledger line booked, -1 none
        double booked;
    };
    // Where a movement touches only cash and equity, the item is track with an expected change of
    // 0, so the case also checks that an uninvolved item stays still.
    const Case cases[] = {
        {"money in", [](Company* c) { Company::moveCash(c, kCashItem, 100); }, kTrackItem, 100, -100, 0, -1,
         0},
        {"cash into track", [](Company* c) { Company::moveCash(c, kTrackItem, 100); }, kTrackItem, -100, 0,
         100, -1, 0},
        {"a bond", [](Company* c) { Company::moveCash(c, kBondsItem, -500); }, kBondsItem, 500, 0, -500, -1,
         0},
        {"revenue", [](Company* c) { Company::bookIncome(c, kStationRevenueLine, 50); }, kTrackItem, 50, -50,
         0, kStationRevenueLine, 50},
        {"an expense", [](Company* c) { Company::bookIncome(c, kOverheadLine, -70); }, kTrackItem, -70, 70, 0,
         kOverheadLine, -70},
        {"a write-off", [](Company* c) { Company::bookToAccount(c, kTrainsItem, -30, kTrackUpkeepLine); },
         kTrainsItem, 0, 30, -30, kTrackUpkeepLine, -30},
        {"a book gain", [](Company* c) { Company::bookToAccount(c, kIndustriesItem, 40, kIndustryLine); },
         kIndustriesItem, 0, -40, 40, kIndustryLine, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Company* c = getCompany(foundCompany());
        // Fills the cached value, so the time is no longer 0 and the check at the end can see the
        // movement clear it. Without this call the check would prove nothing.
        Company::valuePerShare(c);
        ASSERT_NE(+c->valueCacheTime, 0u);
        const Company before = *c;
        k.apply(c);
        EXPECT_DOUBLE_EQ(+c->balance[kCashItem] - before.balance[kCashItem], k.cash);
        EXPECT_DOUBLE_EQ(+c->balance[kEquityItem] - before.balance[kEquityItem], k.equity);
        EXPECT_DOUBLE_EQ(+c->balance[k.item] - before.balance[k.item], k.other);
        // Goes through all the lines, so an amount booked to a second line by mistake is caught
        // too. The lifetime figures equal this year's because the company is new.
        for (int32_t line = 0; line < kLedgerLines; ++line) {
            EXPECT_DOUBLE_EQ(+c->ledger[line], line == k.line ? k.booked : 0.0) << line;
            EXPECT_DOUBLE_EQ(+c->lifetimeLedger[line], +c->ledger[line]) << line;
        }
        EXPECT_TRUE(balanced(c));
        EXPECT_EQ(+c->valueCacheTime, 0u);
    }
    Company* c = getCompany(foundCompany());
    const Company before = *c;
    // Codes 8 and 13 are sums to the readers, total assets and net income, but no place to book
    // to. Both calls must leave the record unchanged to the byte.
    Company::moveCash(c, BalanceItem(8), 100);   // no such item
    Company::bookIncome(c, LedgerLine(13), 100); // a sum code is no line to book to
    EXPECT_EQ(std::memcmp(c, &before, sizeof before), 0);
}

TEST_F(Books, ReadersTakeLineNumbersSumCodesAndTheLifetimeYear) {
    Company* c = getCompany(foundCompany(10000, 50.0f, 0.0));
    for (int32_t i = 0; i < kLedgerLines; ++i) {
        c->ledger[i] = i + 1;                   // this year: 1..13
        c->ledgerHistory[0][i] = 100 * (i + 1); // last year
        c->ledgerHistory[1][i] = -1;
        c->lifetimeLedger[i] = 1000;
    }
    // The first six items are the assets and add up to 210. Bonds of -70 leave a book value of
    // 140, which equity mirrors as -140.
    const double balance[kBalanceItems] = {10, 20, 30, 40, 50, 60, -70, -140};
    for (int i = 0; i < kBalanceItems; ++i) {
        c->balance[i] = balance[i];
        // Row 1 is two years back and holds a tenth of each item, so a reader that took the wrong
        // year would be off by a factor of ten.
        c->balanceHistory[1][i] = balance[i] / 10;
    }
    const uint32_t y = g_gameState.date.year;
    struct Case {
        const char* what;
        double got, expected;
    };
    const Case cases[] = {
        {"line 3", Company::currentYearLine(c, 3), 4},
        {"net income", Company::currentYearLine(c, 13), 91},
        {"revenue", Company::currentYearLine(c, 14), 15},
        {"expenses", Company::currentYearLine(c, 15), 76},
        {"any code above 14", Company::currentYearLine(c, 40), 76},
        {"a negative line", Company::currentYearLine(c, -1), 0},
        {"last year's revenue", Company::ledgerLineForYear(c, y - 1, 14), 1500},
        {"two years back", Company::pastYearLine(c, 1, 13), -13},
        {"beyond the history", Company::ledgerLineForYear(c, y - 11, 13), 0},
        {"a future year", Company::ledgerLineForYear(c, y + 1, 2), 0},
        {"lifetime", Company::ledgerLineForYear(c, 9001, 13), 13000},
        {"lifetime line", Company::lifetimeLine(c, 0), 1000},
        {"sum of expenses", Company::sumCurrentLines(c, 5, 12), 76},
        {"an empty range", Company::sumPastLines(c, 0, 3, 2), 0},
        {"a range past the end", Company::sumLifetimeLines(c, 12, 40), 1000},
        {"cash", Company::balanceItem(c, 0), 10},
        {"total assets", Company::balanceItem(c, 8), 210},
        {"book value", Company::balanceItem(c, 9), 140},
        {"book value, any code", Company::balanceItem(c, 30), 140},
        {"this year's items", Company::balanceItemForYear(c, y, 8), 210},
        {"a past book value", Company::balanceItemForYear(c, y - 2, 9), 14},
        {"a past item", Company::balanceItemForYear(c, y - 2, 6), -7},
        {"history row", double(Company::historyRow(y - 3)), 2},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(k.got, k.expected) << k.what;
}

TEST_F(Books, StatisticsPerShareAndFromTheCounters) {
    const uint32_t id = foundCompany(10000, 50.0f, 1000000.0);
    Company* c = getCompany(id);
    c->singleTrackCells = 7;
    c->doubleTrackCells = 3;
    c->carDistanceThisYear = 1;
    c->carDistanceSpeedThisYear = 45;
    c->chairmanRating = 41;
    c->statisticsHistory[0][4] = 0.75;
    const uint32_t y = g_gameState.date.year;
    // 1,000,000 of capital over 10,000 shares.
    EXPECT_DOUBLE_EQ(Company::statistic(c, 1), 100.0);
    EXPECT_DOUBLE_EQ(Company::statistic(c, 10), 130.0);
    EXPECT_DOUBLE_EQ(Company::statistic(c, 11), 45.0); // a car-distance below 2 divides by 1
    c->carDistanceThisYear = 10;
    // 45 / 10 gives 4 and not 4.5.
    EXPECT_DOUBLE_EQ(Company::statistic(c, 11), 4.0); // whole-number division
    EXPECT_DOUBLE_EQ(Company::statistic(c, 12), 41.0);
    // A code with no statistic behind it gives -1.
    EXPECT_DOUBLE_EQ(Company::statistic(c, 14), -1.0);
    EXPECT_DOUBLE_EQ(Company::statisticForYear(c, y - 1, 4), 0.75);
    c->sharesOutstanding = 0; // never priced, never divided by
    EXPECT_DOUBLE_EQ(Company::statistic(c, 1), 0.0);
    EXPECT_DOUBLE_EQ(Company::statistic(c, 0), 0.0);
    struct Level {
        int32_t rating;
        uint32_t level;
    };
    // The level stays within 0 to 12 however far the rating goes: -100 gives 0 and 500 gives 12.
    for (const Level& k : {Level{-100, 0}, Level{-59, 0}, Level{0, 6}, Level{50, 12}, Level{500, 12}}) {
        c->chairmanRating = k.rating;
        EXPECT_EQ(Company::chairmanRatingLevel(c), k.level) << k.rating;
    }
    std::string text;
    c->statisticsHistory[0][5] = 0.125;
    Company::formatStatistic(c, text, y - 1, 5);
    EXPECT_EQ(text, "12.5%");
    // The string still holds 12.5% from the call before, so the empty result shows that the old
    // text is replaced and not added to.
    Company::formatStatistic(c, text, y - 1, 6);
    EXPECT_EQ(text, "");
}

TEST_F(Books, AnAnnualisedLineReachesTheBookedValueOnTheLastDayOfTheYear) {
    const uint32_t young = foundCompany(), old = foundCompany();
    ageBy(old, 3);
    for (uint32_t id : {young, old}) {
        getCompany(id)->ledger[0] = 60000;
        getCompany(id)->ledgerHistory[0][0] = 100000;
        getCompany(id)->ledgerHistory[0][3] = 8000;
    }
    // On day 28 of month 12 the whole year has gone, so the booked amount stands as it is and last
    // year no longer counts, even for the old company.
    setMonth(12, 28);
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(young), 0), 60000);
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(old), 0), 60000);
    setMonth(6, 28); // half the year has gone
    // A company in its founding year has no past to lean on, so the booked amount is scaled up:
    // 60,000 / 0.5.
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(young), 0), 120000);
    // An older company blends the booked amount with last year's by the part of the year gone,
    // here 30,000 + 50,000 = 80,000.
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(old), 0), 0.5 * 60000 + 0.5 * 100000);
    // Revenue expects this year's share of last year's industry result.
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(old), 14), 0.5 * (60000 + 0.5 * 8000) + 0.5 * 108000);
    // One day is far less than a twentieth of the year, so the divisor is held at 0.05 and the
    // result is 1,200,000. Dividing by the true fraction would blow a single day's bookings up
    // many times further.
    setMonth(1, 1); // at least a twentieth of the year counts
    EXPECT_DOUBLE_EQ(Company::annualisedLine(getCompany(young), 0), 60000 / 0.05);
}

TEST_F(Books, GrowthRateWeighsTheYearsSinceFounding) {
    const uint32_t id = foundCompany(10000, 10.0f, 1000000.0);
    // Two years of age make rows 0 and 1 count, row 1 being the founding year. The 999 in row 2
    // would upset the result plainly if it were read.
    ageBy(id, 2);
    setMonth(6);
    Company* c = getCompany(id);
    c->statisticsHistory[0][0] = 15; // last year's closing price
    c->statisticsHistory[0][7] = 1;  // and its dividends paid
    c->statisticsHistory[1][0] = 12; // the founding year's
    c->dividendsPaidThisYear = 0.5f;
    c->statisticsHistory[2][0] = 999; // before founding: not counted
    const double m = 0.5, q = Company::statistic(c, 0);
    // A year's return is the price change plus the dividends, over the price at its start: (15 -
    // 12 + 1) / 12 for last year. The founding year starts from the founding price of 10, so it
    // gives 0.2.
    const double r0 = (q - 15 + 0.5) / 15, r1 = (15 - 12 + 1) / 12.0, r2 = (12 - 10) / 10.0;
    // The weights fall by one a year, 5, 4, 3. With half the year gone, this year's return is
    // doubled to a full year's rate, but its weight is halved to 2.5, so it cannot dominate early
    // in the year.
    const double expected = (r0 / m * 5 * m + r1 * 4 + r2 * 3) / (5 * m + 4 + 3);
    EXPECT_NEAR(Company::statistic(c, 5), expected, 1e-12);
    c->active = 0;
    EXPECT_DOUBLE_EQ(Company::statistic(c, 5), 0.0);
}

} // namespace
