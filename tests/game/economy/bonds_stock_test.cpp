/*
 * Checks how a company's share and bond operations change its cash, ledger, bond table and share
 * count. The tests found companies through the economy fixture, call the `Company` functions
 * directly and compare the books with hand-worked figures, often ending with `balanced` to show
 * that both sides still agree. Bond repayment at maturity and stock splits are reached through
 * `openYear`, so those tests set a December date first. Sandbox mode, the session version hook,
 * the scenario's rules and the local player are globals that steer the results. Expected prices
 * are quoted before the trade, because trading moves the pressure that quotes depend on.
 */
#include "economy/bonds_stock.h"
#include "economy/economy_records.h"
#include "game/economy/economy_fixture.h"
#include "world/message_windows.h"

#include <cstdio>

namespace {

class BondsStock : public EconomyTest {
  protected:
    // The sandbox flag and the version hook are globals that outlive a test; left set, they would
    // lift the credit rating gate or select the older bankruptcy rule in whatever runs next.
    void TearDown() override {
        g_sandboxMode = false;
        g_netHooks.sessionMinimumVersion = nullptr;
        EconomyTest::TearDown();
    }
    // Writes bonds straight into the table, past `issueBond` and its rating gate, fee and limit of
    // twenty, so the caller must keep the count within the table. Debt is negative in the bonds
    // item: principals of 1000, 2000 and 3000 leave it at -6000, in step with the table.
    static void giveBonds(uint32_t company, std::initializer_list<int32_t> principals) {
        Company* c = getCompany(company);
        for (int32_t p : principals) {
            c->bonds[c->bondCount] = Bond{p, 1840, 0.07f};
            c->bondCount = c->bondCount + 1;
            Company::moveCash(c, kBondsItem, -p);
        }
    }
};

// Has the signature of the `sessionMinimumVersion` hook, and reports a session just below 9010,
// where bankruptcy leaves the share count alone.
int32_t version9009() {
    return 9009;
}

TEST_F(BondsStock, IssuingSharesSellsAt70PercentPressureAndBooksTheFee) {
    const uint32_t id = foundCompany(10000, 50.0f, 500000.0);
    Company* c = getCompany(id);
    // The quote takes 70% of the 1000 shares as selling pressure, hence -700, and whole currency
    // units only. It has to be read before the issue, which changes both the pressure and the
    // share count.
    const double price = std::trunc(Company::quoteSharePrice(c, -700));
    const double cash = c->balance[kCashItem];
    Company::issueShares(c, 1000, 0, 0);
    EXPECT_EQ(+c->sharesOutstanding, 11000);
    EXPECT_DOUBLE_EQ(+c->ledger[kFeesLine], -0.05 * price * 1000);
    EXPECT_DOUBLE_EQ(+c->balance[kCashItem], cash + price * 1000 - 0.05 * price * 1000);
    EXPECT_EQ(c->lastIssueDate.year, 1830);
    EXPECT_FLOAT_EQ(+c->tradingPressure, -700.0f); // the issue pressed the price as a sale
    EXPECT_TRUE(balanced(c));
    // A given price books no fee and keeps the issue date.
    c->lastIssueDate = makeGameDate(1800, 1, 1, 0, 0);
    Company::issueShares(c, 500, 1, 20);
    EXPECT_EQ(+c->sharesOutstanding, 11500);
    // The first issue brought in 1000 shares' worth less the 5% fee, which is 950 times the price;
    // the second adds 500 shares at the given 20, or 10000, with nothing deducted.
    EXPECT_DOUBLE_EQ(+c->balance[kCashItem], cash + price * 950 + 10000);
    EXPECT_EQ(c->lastIssueDate.year, 1800);
}

TEST_F(BondsStock, BuyingBackPaysThePriceAndTheTradeFeeAndZeroOnlyCommitsThePrice) {
    const uint32_t id = foundCompany(10000, 50.0f, 500000.0);
    Company* c = getCompany(id);
    // A price that no quote would be expected to give, so the buyback of zero shares visibly
    // replaces it.
    c->price = 1.0f;
    const double cash = c->balance[kCashItem];
    Company::buyBackShares(c, 0);
    EXPECT_EQ(+c->sharesOutstanding, 10000);
    EXPECT_DOUBLE_EQ(+c->balance[kCashItem], cash);
    EXPECT_FLOAT_EQ(+c->price, float(Company::quoteSharePrice(c, 0)));
    // Buying presses the price upward, so the 70% of 1000 shares enters with a plus sign, the
    // mirror of an issue. The 3% trade fee comes on top of the price, giving the factor 1.03
    // below.
    const double price = std::trunc(Company::quoteSharePrice(c, 700));
    Company::buyBackShares(c, 1000);
    EXPECT_EQ(+c->sharesOutstanding, 9000);
    EXPECT_NEAR(+c->balance[kCashItem], cash - price * 1000 * 1.03, 1e-3);
    EXPECT_NEAR(+c->ledger[kFeesLine], -price * 1000 * 0.03, 1e-3);
    EXPECT_TRUE(balanced(c));
    // One share above the 9000 left: the whole order is refused, not cut down to what exists.
    Company::buyBackShares(c, 9001); // more than exist
    EXPECT_EQ(+c->sharesOutstanding, 9000);
}

TEST_F(BondsStock, LotValuesSaturateInsteadOfWrapping) {
    EXPECT_EQ(saturatedLotValue(1000.9, 5000000), INT32_MAX);
    EXPECT_EQ(saturatedLotValue(-3.0, 1000000000), INT32_MIN);
    EXPECT_EQ(saturatedLotValue(61.5, 20000), 1220000);
}

TEST_F(BondsStock, BondsAreIssuedUpToTwentyAndGatedByTheRating) {
    const uint32_t id = foundCompany(10000, 50.0f, 500000.0);
    Company* c = getCompany(id);
    const float rating = float(std::trunc(Company::creditRating(c, 0)));
    const float rate = float(Company::newBondRate(c, 100000));
    struct Case {
        float minimum;
        bool sandbox, issued;
    } cases[] = {{rating, false, true}, {rating + 1.0f, false, false}, {rating + 1.0f, true, true}};
    // A rating equal to the minimum passes, one point short is refused, and sandbox mode lets the
    // same shortfall through. Two of the three attempts therefore leave a bond.
    for (const Case& k : cases) {
        g_gameState.minimumCreditRating = k.minimum;
        g_sandboxMode = k.sandbox;
        EXPECT_EQ(Company::issueBond(c, 100000, 5, 1), k.issued ? 1 : 0) << k.minimum << " " << k.sandbox;
    }
    EXPECT_EQ(+c->bondCount, 2);
    const Bond b = c->bonds[0];
    EXPECT_EQ(b.principal, 100000);
    EXPECT_EQ(b.maturityYear, 1835);
    EXPECT_FLOAT_EQ(b.rate, rate);
    EXPECT_DOUBLE_EQ(+c->balance[kBondsItem], -200000.0);
    // Two bonds of 100000 at a 2% issue fee, 2000 each.
    EXPECT_DOUBLE_EQ(+c->ledger[kFeesLine], -4000.0);
    // With the rating gate out of the way, only the table's limit can refuse. Eighteen more bonds
    // fill slots 2 to 19, and sandbox mode does not lift the limit.
    g_sandboxMode = true;
    for (int i = 2; i < 20; ++i)
        ASSERT_EQ(Company::issueBond(c, 1000, 1, 0), 1);
    EXPECT_EQ(Company::issueBond(c, 1000, 1, 0), 0); // the 21st
    EXPECT_EQ(+c->bondCount, 20);
    EXPECT_TRUE(balanced(c));
}

TEST_F(BondsStock, RepayingMovesTheTableDownAndFeesOnlyWhenAsked) {
    const uint32_t id = foundCompany();
    giveBonds(id, {1000, 2000, 3000});
    Company* c = getCompany(id);
    c->bonds[2].rate = 0.09f;
    c->bonds[1].rate = 0.09f;
    EXPECT_EQ(Company::highestRateBond(c), 1); // the first of equals
    const double cash = c->balance[kCashItem];
    // Removes the 2000 bond with a 2% fee of 40. The 3000 bond moves from slot 2 to slot 1 and the
    // vacated slot is cleared; the two calls after it must change nothing.
    Company::repayBond(c, 1, 1);
    Company::repayBond(c, 5, 1);  // outside the table
    Company::repayBond(c, -1, 1); // likewise
    EXPECT_EQ(+c->bondCount, 2);
    EXPECT_EQ(+c->bonds[1].principal, 3000);
    EXPECT_EQ(+c->bonds[2].principal, 0);
    EXPECT_DOUBLE_EQ(+c->balance[kCashItem], cash - 2000 - 40);
    EXPECT_DOUBLE_EQ(+c->balance[kBondsItem], -4000.0);
    // Slot 0 is repaid twice because the remaining bond moves down into it. The zero flag charges
    // no fee, so the ledger stays at -40, and an empty table has no highest rate, reported as -1.
    Company::repayBond(c, 0, 0);
    Company::repayBond(c, 0, 0);
    EXPECT_EQ(Company::highestRateBond(c), -1);
    EXPECT_DOUBLE_EQ(+c->ledger[kFeesLine], -40.0);
    EXPECT_TRUE(balanced(c));
}

TEST_F(BondsStock, ABondIsRepaidAtTheClosingOfTheYearBeforeItMatures) {
    g_sandboxMode = true;
    const uint32_t id = foundCompany();
    ASSERT_EQ(Company::issueBond(getCompany(id), 50000, 3, 1), 1); // 1830 + 3
    ASSERT_EQ(Company::issueBond(getCompany(id), 7000, 5, 1), 1);
    for (uint32_t year : {1830u, 1831u}) {
        setDate(year, 12, 28, 0, 0);
        Company::openYear(getCompany(id));
        EXPECT_EQ(+getCompany(id)->bondCount, 2) << year;
    }
    // The 50000 bond matures in 1833, so the closing of 1832 is the one that repays it; the 7000
    // bond, due in 1835, then moves into slot 0.
    setDate(1832, 12, 28, 0, 0);
    const double cash = getCompany(id)->balance[kCashItem];
    Company::openYear(getCompany(id));
    EXPECT_EQ(+getCompany(id)->bondCount, 1);
    EXPECT_EQ(+getCompany(id)->bonds[0].principal, 7000);
    EXPECT_DOUBLE_EQ(+getCompany(id)->balance[kCashItem], cash - 50000); // without a fee
}

// Positive cash is lost entirely, while an overdraft is halved like the debt. Shares grow by half,
// from 10000 to 15000, except in a session that admits versions before 9010.
TEST_F(BondsStock, BankruptcyHalvesTheDebtTakesTheCashAndWidensTheStock) {
    struct Case {
        double cash;
        std::initializer_list<int32_t> bonds;
        bool before9010;
        double cashAfter, bondsAfter;
        int32_t shares;
    } cases[] = {
        {500000, {1001, 3000}, false, 0, -2001, 15000},
        {-300000, {}, false, -150000, 0, 15000},
        {0, {7}, true, 0, -4, 10000},
    };
    for (const Case& k : cases) {
        g_netHooks.sessionMinimumVersion = k.before9010 ? version9009 : nullptr;
        const uint32_t id = foundCompany(10000, 50.0f, 0.0);
        giveBonds(id, k.bonds);
        Company* c = getCompany(id);
        // Books the difference to reach the case's cash figure, so the books still balance before
        // the bankruptcy; it follows `giveBonds` so that nothing booked there can shift the
        // figure.
        Company::moveCash(c, kCashItem, k.cash - c->balance[kCashItem]);
        const double bondsBefore = c->balance[kBondsItem];
        setDate(1834, 5, 28, 0, 0);
        Company::declareBankruptcy(c);
        EXPECT_DOUBLE_EQ(+c->balance[kCashItem], k.cashAfter) << k.cash;
        EXPECT_DOUBLE_EQ(+c->balance[kBondsItem], k.bondsAfter) << k.cash;
        EXPECT_EQ(+c->sharesOutstanding, k.shares) << k.cash;
        EXPECT_EQ(+c->bankruptcyYear, 1834);
        EXPECT_TRUE(balanced(c)) << k.cash;
        // Halves round down: 1001 becomes 500 and 3000 becomes 1500. The bonds item moves by their
        // sum, 2000, from -4001 to -2001. In the same way a single bond of 7 moves it by 3, to -4.
        if (k.bonds.size() == 2) {
            EXPECT_EQ(+c->bonds[0].principal, 500);
            EXPECT_EQ(+c->bonds[1].principal, 1500);
            EXPECT_DOUBLE_EQ(c->balance[kBondsItem] - bondsBefore, 2000.0); // not 2001
        }
        setDate(1830, 1, 28, 0, 0);
    }
    // A company out of play is left alone.
    const uint32_t gone = foundCompany();
    getCompany(gone)->active = 0;
    Company::declareBankruptcy(getCompany(gone));
    EXPECT_EQ(+getCompany(gone)->bankruptcyYear, 0);
}

// Value per share in the founding year is the book value per share, blended half and half with the
// founding price of 50: a book value of 248 per share quotes 149, one of 150 quotes 100.
TEST_F(BondsStock, AnExpensiveStockSplitsAtTheYearEndWithEverythingPerShareScaled) {
    setMonth(12);
    const uint32_t buyer = joinPlayer(true), seller = joinPlayer(false);
    const uint32_t id = foundCompany(10000, 50.0f, 2480000.0);
    // The control company: its quote of exactly 100 must not split, while the 149 of the other one
    // does.
    const uint32_t flat = foundCompany(10000, 50.0f, 1500000.0);
    hold(buyer, id, 3000);
    hold(seller, id, -1000);
    Company* c = getCompany(id);
    c->tradingPressure = 10.0f;
    c->dividendPerShare = 2.0f;
    c->dividendsPaidThisYear = 1.0f;
    // Filling every row with the same value makes the check on row 9 independent of how the year's
    // opening shifts the history.
    for (int row = 0; row < kHistoryYears; ++row)
        for (int s = 0; s < kCompanyStatistics; ++s)
            c->statisticsHistory[row][s] = 8.0;
    Company::openYear(c);
    // Two for one: share counts, short positions and trading pressure double, while the dividend
    // and the founding price halve.
    EXPECT_EQ(+c->sharesOutstanding, 20000);
    EXPECT_EQ(+getPlayer(buyer)->holdings[Company::activeSlot(c)], 6000);
    EXPECT_EQ(+getPlayer(seller)->holdings[Company::activeSlot(c)], -2000);
    EXPECT_FLOAT_EQ(+c->tradingPressure, 20.0f);
    EXPECT_FLOAT_EQ(+c->dividendPerShare, 1.0f);
    EXPECT_FLOAT_EQ(+c->dividendsPaidThisYear, 0.0f); // the closing of the books clears it before the split
    EXPECT_FLOAT_EQ(+c->foundingSharePrice, 25.0f);
    // Statistics 0 to 4 and 7 are per share and halve with the split; the others keep their value.
    for (int s = 0; s < kCompanyStatistics; ++s)
        EXPECT_DOUBLE_EQ(+c->statisticsHistory[9][s], (s <= 4 || s == 7) ? 4.0 : 8.0) << s;
    EXPECT_TRUE(balanced(c));

    Company* f = getCompany(flat);
    Company::openYear(f);
    EXPECT_FLOAT_EQ(+f->price, 100.0f);
    EXPECT_EQ(+f->sharesOutstanding, 10000);
}

TEST_F(BondsStock, HolderQueriesCountLiveLongAndShortHoldings) {
    const uint32_t human = joinPlayer(true), computer = joinPlayer(false), shorter = joinPlayer(true);
    const uint32_t retired = joinPlayer(true);
    const uint32_t id = foundCompany(100000, 50.0f, 0.0, human);
    hold(human, id, 20000);
    hold(computer, id, 40000);
    hold(shorter, id, -5000);
    hold(retired, id, 9999);
    // The retired player still holds 9999 shares, and none of the figures below may include them.
    getPlayer(retired)->active = 0;
    const Company* c = getCompany(id);
    EXPECT_EQ(Company::freeShares(c, 0), 15000);
    EXPECT_EQ(Company::freeShares(c, 1), 5000);
    // Only long holdings count here: 100000 - 20000 - 40000. Unheld shares also lose the size of
    // the short position, 5000, giving 35000.
    EXPECT_EQ(Company::publicShares(c), 40000);
    EXPECT_EQ(Company::unheldShares(c), 35000);
    EXPECT_EQ(Company::humanHeldShares(c), 20000);
    EXPECT_EQ(Company::shareholderCount(c, 0), 2);
    EXPECT_EQ(Company::shareholderCount(c, 1), 3);
    EXPECT_TRUE(Company::isHumanControlled(c));
    // Positions in the player table: 0 human, 1 computer, 2 shorter.
    struct Case {
        int32_t n, withShorts, position;
    } cases[] = {{1, 0, 1}, {2, 0, 0}, {3, 0, -1}, {3, 1, 2}, {4, 1, -1}, {0, 1, -1}};
    // Ranks start at 1 but the answers are table positions starting at 0. A rank of 0 or one
    // beyond the holders gives -1, and the short holder gets a rank, the last, only when shorts
    // are asked for.
    for (const Case& k : cases)
        EXPECT_EQ(Company::nthLargestShareholder(c, k.n, k.withShorts), k.position)
            << k.n << " " << k.withShorts;
    hold(computer, id, 20000); // equal holdings: the first in the table ranks first
    EXPECT_EQ(Company::nthLargestShareholder(c, 1, 0), 0);
    EXPECT_EQ(Company::nthLargestShareholder(c, 2, 0), 1);
    getCompany(id)->active = 0;
    EXPECT_EQ(Company::shareholderCount(c, 1), 0);
    EXPECT_EQ(Company::nthLargestShareholder(c, 1, 1), -1);
    getCompany(id)->controllingPlayer = computer;
    EXPECT_FALSE(Company::isHumanControlled(c));
}

} // namespace

namespace {

// The split is news for the local chairman playing alone, a status-line message for anyone else, and
// nothing while the scenario's rule 2 is off or its news is suppressed.
TEST_F(BondsStock, ASplitIsAnnouncedAsNewsOnlyToTheLocalChairmanPlayingAlone) {
    // Supplies the message template and the news headline, so the exact wording can be compared
    // below.
    useTexts("169 \"%1 splits %2 for 1\"\n524 \"SPLIT\"\n");
    const uint32_t chairman = joinPlayer(true);
    setMonth(12);
    struct Case {
        bool local, rule, newsOff;
        size_t news, messages;
    } cases[] = {{true, true, false, 1, 0},
                 {false, true, false, 0, 1},
                 {true, false, false, 0, 0},
                 {false, false, false, 0, 0},
                 {false, true, true, 0, 0}};
    for (const Case& k : cases) {
        // Each round needs a fresh company, since the split changes its shares; these founding
        // figures are the ones that quote 149.
        const uint32_t id = foundCompany(10000, 50.0f, 2480000.0, chairman);
        std::snprintf(getCompany(id)->name, sizeof getCompany(id)->name, "Split Co");
        g_localPlayerId = k.local ? int32_t(chairman) : 0;
        g_gameState.rules[2] = k.rule ? 1 : 0;
        g_scenario.economyMessagesOff[1] = k.newsOff ? 1 : 0;
        resetMessagesState();
        std::vector<std::string> log;
        // The log belongs to this round, so the global pointer to it is cleared before it goes out
        // of scope.
        g_serviceCallLog = &log;
        Company::openYear(getCompany(id));
        g_serviceCallLog = nullptr;
        // The switches govern only the announcement: the split itself happens in all five cases.
        EXPECT_EQ(+getCompany(id)->sharesOutstanding, 20000);
        EXPECT_EQ(size_t(std::count(log.begin(), log.end(), "addNewsItem SPLIT")), k.news)
            << k.local << k.rule << k.newsOff;
        EXPECT_EQ(size_t(g_messageList.count), k.messages) << k.local << k.rule << k.newsOff;
        if (k.messages) {
            TextMessage m{};
            std::memcpy(&m, g_messageList.entries[0].data.data(), sizeof m);
            EXPECT_STREQ(m.text, "Split Co splits 2 for 1");
        }
        // Takes this round's company out of play before the next one is founded.
        removeRosterCompany(id);
        getCompany(id)->active = 0;
    }
    // The fixture's own teardown above does not reset the local player, so the test does.
    g_localPlayerId = 0;
}

} // namespace
