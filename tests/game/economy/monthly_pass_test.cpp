/*
 * Checks a company's monthly books against worked figures: upkeep, overhead, interest and salaries
 * each month, with dividends and bond interest added in months divisible by three. The tests set a
 * founded company's cash, effects, holdings or bonds directly, run Company::monthlyUpdate and
 * compare ledger lines, prices and the players' cash. Ledger lines add up from pass to pass, so a
 * test over several months compares totals or differences. The month must be set before the pass,
 * as it decides whether the quarterly payments fall due. The last test enters through
 * runMonthlyUpdate instead, which has to reach the companies itself.
 */
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "game/economy/economy_fixture.h"

namespace {

using MonthlyPass = EconomyTest;

TEST_F(MonthlyPass, OneMonthBooksUpkeepOverheadInterestAndSalariesOnce) {
    const uint32_t chairman = joinPlayer(true);
    const uint32_t id = foundCompany(10000, 50.0f, 1000000.0, chairman);
    Company* c = getCompany(id);
    // Turns 100000 of the million into track, leaving 900000 in cash; the track then costs 500 a
    // month in upkeep.
    Company::moveCash(c, kTrackItem, 100000);
    c->manager = 1;
    c->tradingPressure = 1000.0f;
    c->effects.p[15] = 50; // overhead x 1.5
    Company::monthlyUpdate(c);
    const double cashRate = getPrimeRate(id) - 0.04;
    EXPECT_DOUBLE_EQ(+c->ledger[5], -500.0);
    EXPECT_DOUBLE_EQ(+c->ledger[10], -750.0);
    // Interest is earned on what upkeep and overhead leave, 900000 - 500 - 750 = 898750, so those
    // two must be booked first.
    EXPECT_NEAR(+c->ledger[9], cashRate * (900000.0 - 500 - 750) / 12.0, 1e-6);
    EXPECT_NEAR(+c->ledger[11], -10000 / 12.0 - kManagers[1].salary / 12.0, 1e-9);
    // The company books the exact 10000 / 12 = 833.33, but the chairman receives whole dollars
    // only.
    EXPECT_DOUBLE_EQ(+getPlayer(chairman)->cash, 100000.0 + 833);
    // One pass takes a tenth off the pressure.
    EXPECT_FLOAT_EQ(+c->tradingPressure, 900.0f);
    EXPECT_EQ(+c->computerFactor, 0.0f); // a human chairman
    EXPECT_EQ(+c->lastMonthPrice, +c->price);
    EXPECT_EQ(double(+c->price), Company::quoteSharePrice(c, 0));
    EXPECT_TRUE(balanced(c));
    // The remaining lines must stay untouched, so a charge booked to the wrong line shows up here.
    for (int32_t line : {0, 1, 2, 3, 4, 6, 7, 8, 12})
        EXPECT_EQ(+c->ledger[line], 0.0) << line;
}

TEST_F(MonthlyPass, WithoutAHumanChairmanTheComputerFactorFollowsTheHumanHoldings) {
    const uint32_t human = joinPlayer(true), computer = joinPlayer(false);
    const uint32_t id = foundCompany(9999, 50.0f, 1000000.0, computer);
    hold(human, id, 5000);
    hold(computer, id, 4000);
    getCompany(id)->computerFactor = 1.0f;
    Company::monthlyUpdate(getCompany(id));
    // Old factor x 0.92 plus 0.04 x (2 - the humans' share): 0.92 + 0.04 x 1.5 = 0.98. The divisor
    // is one more than the 9999 shares founded with, and the computer's own 4000 do not count.
    EXPECT_FLOAT_EQ(+getCompany(id)->computerFactor, float(0.92 + 0.04 * (2.0 - 5000 / 10000.0)));
}

TEST_F(MonthlyPass, TwelvePassesPayTheDividendQuarterlyAndShortSellersPayIt) {
    const uint32_t longHolder = joinPlayer(true), shortSeller = joinPlayer(true);
    const uint32_t id = foundCompany(10000, 50.0f, 2000000.0);
    hold(longHolder, id, 4000);
    hold(shortSeller, id, -1000);
    Company* c = getCompany(id);
    c->dividendPerShare = 1.0f;
    Company::moveCash(c, kTrackItem, 100000);
    // A negative amount brings cash in against the bonds item. The bond record below is filled by
    // hand to match, so the balance sheet still sums to zero.
    Company::moveCash(c, kBondsItem, -100000);
    c->bondCount = 1;
    c->bonds[0] = {100000, 1850, 0.06f};
    double interestBefore = 0.0;
    for (uint32_t month = 1; month <= 12; ++month) {
        setMonth(month);
        const double longCash = getPlayer(longHolder)->cash, shortCash = getPlayer(shortSeller)->cash;
        const float paid = c->dividendsPaidThisYear;
        // Taken before the pass, since the expected interest starts from this cash less 500 upkeep
        // and 500 overhead.
        const double cash = c->balance[kCashItem];
        Company::monthlyUpdate(c);
        const bool quarter = month % 3 == 0;
        // A quarter of the yearly 1.0 on 4000 shares is 1000; the short seller's -1000 shares make
        // the same sum a charge of 250.
        EXPECT_EQ(+getPlayer(longHolder)->cash - longCash, quarter ? 1000.0 : 0.0) << month;
        EXPECT_EQ(+getPlayer(shortSeller)->cash - shortCash, quarter ? -250.0 : 0.0) << month;
        EXPECT_FLOAT_EQ(+c->dividendsPaidThisYear - paid, quarter ? 0.25f : 0.0f) << month;
        // Interest on the cash left after upkeep and overhead; once a quarter the bonds' 6 % / 4 too.
        const double expected =
            (getPrimeRate(id) - 0.04) * (cash - 1000.0) / 12.0 + (quarter ? -1500.0 : 0.0);
        EXPECT_NEAR(+c->ledger[9] - interestBefore, expected, 1e-3) << month;
        interestBefore = c->ledger[9];
        EXPECT_EQ(+c->lastMonthPrice, +c->price) << month;
        EXPECT_TRUE(balanced(c)) << month;
    }
    EXPECT_DOUBLE_EQ(+c->ledger[10], -6000.0);
    EXPECT_DOUBLE_EQ(+c->ledger[5], -6000.0);
    EXPECT_NEAR(+c->ledger[11], -10000.0, 1e-6); // no manager: the chairman's salary alone
    EXPECT_NEAR(+c->dividendsPaidThisYear, 1.0f, 1e-6);
}

TEST_F(MonthlyPass, AnUnaffordableDividendIsCutOrSuspendedAndOnlyTheLocalChairmanIsTold) {
    useTexts("2274 \"suspended\"\n2713 \"cut to %1\"\n");
    struct Case {
        const char* name;
        double capital;
        float dividend;
        bool local;
        float expected; // < 0: the limit itself
        const char* message;
    };
    const Case cases[] = {
        {"affordable", 1000000, 1.0f, true, 1.0f, nullptr},
        {"overdraft beyond a fifth of the book value", 1000, 1.0f, true, 0.0f, "suspended"},
        {"suspended elsewhere", 1000, 1.0f, false, 0.0f, nullptr},
        {"above the limit", 1000000, 10.0f, true, -1.0f, "cut to $3.12"},
        {"cut elsewhere", 1000000, 10.0f, false, -1.0f, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the previous case's message, so the first one found below belongs to this case.
        resetMessagesState();
        const uint32_t chairman = joinPlayer(true);
        g_localPlayerId = k.local ? int32_t(chairman) : 0;
        const uint32_t id = foundCompany(10000, 50.0f, k.capital, chairman);
        getCompany(id)->dividendPerShare = k.dividend;
        setMonth(3);
        Company::monthlyUpdate(getCompany(id));
        // The limit at founding: 5 % of the capital at the founding price, per share, x 1.25.
        const float limit = float(10000 * 50.0 * 0.05 / 10001 * 1.25);
        // For the cut cases the limit is 25000 / 10001 x 1.25 = 3.1247, which the message shows as
        // $3.12.
        EXPECT_FLOAT_EQ(+getCompany(id)->dividendPerShare, k.expected < 0 ? limit : k.expected);
        const DeferredMessage* m = firstDeferredMessage();
        if (!k.message) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->text, k.message);
        // One notice per pass, not one for each holder or step.
        EXPECT_EQ(m->next, nullptr);
    }
    g_localPlayerId = 0;
}

TEST_F(MonthlyPass, GuardsAgainstNoManagerHugeHoldingsAndInactiveCompanies) {
    const uint32_t whale = joinPlayer(false, 0.0);
    const uint32_t id = foundCompany(10000, 1000.0f, 1e12);
    // 2000000000 x 50 x 0.25 is 25 billion, far past INT32_MAX. The whale joined with no cash, so
    // his balance is the payment alone.
    hold(whale, id, 2000000000);
    Company* c = getCompany(id);
    c->dividendPerShare = 50.0f; // within the limit of a company founded at 1000 a share
    c->manager = -1;
    setMonth(3);
    Company::monthlyUpdate(c);
    EXPECT_EQ(+getPlayer(whale)->cash, double(INT32_MAX)); // holding x dividend x 0.25 saturates
    EXPECT_NEAR(+c->ledger[11], -10000 / 12.0, 1e-9);      // no manager, no salary
    const Company before = *c;
    c->active = 0;
    Company::monthlyUpdate(c);
    // Active again before the editor pass, so that only the editor mode can stop it and the byte
    // comparison sees the flag as it was.
    c->active = 1;
    g_mapEditorMode = true;
    Company::monthlyUpdate(c);
    g_mapEditorMode = false;
    EXPECT_EQ(std::memcmp(c, &before, sizeof before), 0);
}

TEST_F(MonthlyPass, TheWorldsMonthlyPassRunsEveryCompanysBooks) {
    const uint32_t a = foundCompany(), b = foundCompany(20000, 20.0f, 500000.0);
    for (int month = 1; month <= 11; ++month) {
        runMonthlyUpdate();
        setMonth(month + 1);
    }
    for (uint32_t id : {a, b}) {
        // Eleven passes of 500 each, the same for both companies although their shares and capital
        // differ.
        EXPECT_DOUBLE_EQ(+getCompany(id)->ledger[10], -5500.0) << id;
        EXPECT_EQ(+getCompany(id)->lastMonthPrice, +getCompany(id)->price) << id;
        EXPECT_TRUE(balanced(getCompany(id)));
    }
}

} // namespace
