/*
 * Checks the chain from a company's books to its market figures: value per share, the share price
 * built on it, the credit rating and the bond rate. The tests found companies through the fixture
 * and then write ages, history rows and effect sums straight into the record, so no simulated
 * years have to run. The value is cached, so a test that changes an input after a first reading
 * must move money or advance the minute before it sees the change. Quotations must leave the
 * stored pressure alone, while a committed trade stores both the new pressure and the price.
 */
#include "economy/economy_records.h"
#include "game/economy/economy_fixture.h"
#include "world/world_hash.h"

#include <cfloat>

namespace {

using SharePrice = EconomyTest;

// Book value is 1000000 / 10000 = 100 a share. The two factors of 1.1 come from the economy level
// and from the effect sum of 10, giving about 121. The second company has only 0.01 a share behind
// it, which shows the floors of 1 for the value and 0.5 for the fundamental value.
TEST_F(SharePrice, AFoundingYearIsValuedAtItsBookValuePerShareAlone) {
    g_gameState.interestLevel = 3; // economy factor 1.1
    const uint32_t id = foundCompany(10000, 50.0f, 1000000.0);
    Company* c = getCompany(id);
    c->effects.p[30] = 10;
    Company::bookIncome(c, kPassengerRevenueLine, 300000); // revenue and earnings carry no weight yet
    Company::bookIncome(c, kOverheadLine, -300000);
    setMonth(9);
    EXPECT_NEAR(Company::valuePerShare(c), 100.0 * 1.1 * double(1.1f), 1e-9);
    EXPECT_FLOAT_EQ(+c->fundamentalValue, float(100.0 * 2.1 * 0.5));
    const uint32_t poor = foundCompany(10000, 1.0f, 100.0);
    EXPECT_DOUBLE_EQ(Company::valuePerShare(getCompany(poor)), 1.0);
    EXPECT_FLOAT_EQ(+getCompany(poor)->fundamentalValue, 0.5f);
}

TEST_F(SharePrice, TheValueIsCachedForTheGameMinuteUntilMoneyMoves) {
    Company* c = getCompany(foundCompany());
    const double first = Company::valuePerShare(c);
    c->balance[kEquityItem] *= 2; // not a money movement: the cache stands
    EXPECT_EQ(Company::valuePerShare(c), first);
    EXPECT_EQ(Company::quoteValuePerShare(c), first);
    // Even a movement of 0.0 drops the cached value, so the doubled equity shows up within the
    // same minute.
    Company::moveCash(c, kCashItem, 0.0);
    EXPECT_NEAR(Company::valuePerShare(c), 2 * first, 1e-9);
    c->balance[kEquityItem] /= 2;
    ++g_gameState.minuteCounter;
    EXPECT_NEAR(Company::valuePerShare(c), first, 1e-9);
}

TEST_F(SharePrice, SoftLimitsHalveTheMultiplierTowardsItsBounds) {
    struct Case {
        double r, expected;
    };
    // The cases sit on both sides of each bound: -0.29 still gives 0.3025 while -0.31 is held at
    // 0.3, and 25 gives 5.9625 while 26 is held at 6.
    for (const Case& k :
         {Case{1.0, 1.0}, Case{0.5, 0.55}, Case{0.2, 0.425}, Case{8.0, 3.675}, Case{-0.29, 0.3025},
          Case{-0.31, 0.3}, Case{-5.0, 0.3}, Case{25.0, 5.9625}, Case{26.0, 6.0}, Case{100.0, 6.0}})
        EXPECT_NEAR(share_price::softLimit(k.r), k.expected, 1e-12) << k.r;
}

TEST_F(SharePrice, TradingMovesThePressureByTheLotLessAFifthAtMost) {
    Company* c = getCompany(foundCompany(10000));
    c->tradingPressure = 1000.0f;
    const double quote = Company::sharePrice(c, 5000, 0);
    EXPECT_EQ(+c->tradingPressure, 1000.0f); // a quotation commits nothing
    EXPECT_EQ(quote, Company::sharePrice(c, 5000, 1));
    EXPECT_FLOAT_EQ(+c->tradingPressure, 0.8f * 1000 + 5000); // f clamped to a fifth
    EXPECT_EQ(double(+c->price), quote);
    EXPECT_EQ(quote, std::trunc(quote));
    // The commit above left 5800, so the pressure is reset. A lot of 2000 is exactly a fifth of
    // the 10000 shares and takes off the same 200 as the lot of 5000 did.
    c->tradingPressure = 1000.0f;
    Company::sharePrice(c, 2000, 1);
    EXPECT_FLOAT_EQ(+c->tradingPressure, 0.8f * 1000 + 2000);
    // Buying pressure lifts the price above a quotation, selling pressure lowers it.
    EXPECT_GT(Company::sharePrice(c, 1000, 0), Company::sharePrice(c, 0, 0));
    // Pressure now stands at 2800. Even with a full fifth taken off, a lot of 1000 leaves 2240 +
    // 1000 = 3240, while -6000 leaves -3760.
    EXPECT_LT(Company::sharePrice(c, -6000, 0), Company::sharePrice(c, 0, 0));
}

TEST_F(SharePrice, AYoungCompanysPriceBlendsTowardsItsFoundingPrice) {
    Company* c = getCompany(foundCompany(10000, 50.0f, 1000000.0)); // worth 100 a share
    const double value = Company::valuePerShare(c);
    // The founding price of 50 starts with half the weight and loses one point in a hundred per
    // month of 40320 minutes. At a value of 100 the price is 75 now and 80 ten months on; adding
    // 0.5 before truncating rounds to the nearest whole.
    EXPECT_EQ(Company::sharePrice(c, 0, 0), std::trunc((50 * 50.0 + 50 * value) * 0.01 + 0.5));
    g_gameState.minuteCounter += 10 * 40320; // ten months on
    EXPECT_EQ(Company::sharePrice(c, 0, 0), std::trunc((40 * 50.0 + 60 * value) * 0.01 + 0.5));
}

// Mature, book value above a million, no bonds: coverage and debt both score 10.
TEST_F(SharePrice, CreditRatingRoundsClampsAndAddsTheEffectSum) {
    g_gameState.interestLevel = 4; // economy factor 1.2: rating 12 before the bankruptcy
    const uint32_t id = foundCompany(10000, 50.0f, 2000000.0);
    ageBy(id, 20);
    Company* c = getCompany(id);
    c->bankruptcyYear = int32_t(g_gameState.date.year) - 13; // 13 x 12 x 0.0666 = 10.39
    struct Case {
        int16_t effect;
        double expected;
    };
    // An effect of -3 gives 7, not 9, so it is added to the 10.39 left by the bankruptcy and not
    // to the 12 before it. The other cases reach the bounds of 0 and 10.
    for (const Case& k : {Case{0, 10}, Case{-3, 7}, Case{-20, 0}, Case{5, 10}}) {
        c->effects.p[31] = k.effect;
        EXPECT_EQ(Company::creditRating(c, 0), k.expected) << k.effect;
    }
    c->effects.p[31] = 0;
    EXPECT_EQ(Company::newBondRate(c, 0), getPrimeRate(id));
    EXPECT_LT(Company::creditRating(c, 1500000), 10.0); // heavy new debt
}

TEST_F(SharePrice, NoBondsAndPositiveCashCoverAnyEarnings) {
    const uint32_t id = foundCompany(10000, 50.0f, 2000000.0);
    ageBy(id, 20);
    Company* c = getCompany(id);
    for (double net : {300000.0, -300000.0}) {
        for (int row = 0; row < kHistoryYears; ++row)
            c->ledgerHistory[row][0] = net;
        EXPECT_EQ(share_price::yearlyInterestCharge(c, 0), 0.0);
        EXPECT_EQ(Company::creditRating(c, 0), 10.0) << net;
    }
    // The bond list and the balance item are separate records, so both are set to the same 500000
    // of debt.
    Company::moveCash(c, kBondsItem, -500000);
    c->bondCount = 1;
    c->bonds[0] = {500000, 1850, 0.08f};
    EXPECT_NEAR(Company::averageBondRate(c), 0.08, 1e-6);
    // The proposed 100000 is added to the 500000 outstanding and charged at the average rate:
    // 600000 x 0.08 = 48000, returned as a negative amount.
    EXPECT_NEAR(share_price::yearlyInterestCharge(c, 100000), -0.08 * 600000, 1e-2);
    // The history still holds the -300000 of the loop's last pass.
    EXPECT_LT(Company::creditRating(c, 0), 10.0); // losses no longer cover the interest
}

TEST_F(SharePrice, ScoresFollowTheirBands) {
    struct Case {
        double x, coverage, debt;
    };
    for (const Case& k :
         {Case{-1, 0, 10}, Case{0, 0, 10}, Case{0.5, 3, 7}, Case{1.5, 6, 0}, Case{3, 8, 0},
          Case{0.2, 1.8, 9.2}, Case{0.3, 2.2, 8.6}, Case{0.6, 3.4, 5.8}, Case{0.9, 4.6, 1.6}}) {
        EXPECT_NEAR(share_price::coverageScore(k.x), k.coverage, 1e-12) << k.x;
        EXPECT_NEAR(share_price::debtScore(k.x), k.debt, 1e-12) << k.x;
    }
    EXPECT_EQ(share_price::coverageScore(5), 10);
    EXPECT_TRUE(share_price::dividendHeldUp(1.0, 1.0));
    EXPECT_FALSE(share_price::dividendHeldUp(0.9, 1.0));
    // Equal dividends count as held up, but two years without any do not.
    EXPECT_FALSE(share_price::dividendHeldUp(0.0, 0.0));
}

TEST_F(SharePrice, SteadyDividendsRaiseAMatureCompanysValue) {
    const uint32_t steady = foundCompany(10000, 50.0f, 100000.0),
                   erratic = foundCompany(10000, 50.0f, 100000.0);
    for (uint32_t id : {steady, erratic}) {
        ageBy(id, 12);
        for (int row = 0; row < 10; ++row)
            getCompany(id)->statisticsHistory[row][4] = id == steady ? 0.1 : (row % 2 ? 0.15 : 0.05);
    }
    // Same mean dividend, but only the steady one passes every year-on-year test.
    EXPECT_GT(Company::valuePerShare(getCompany(steady)), Company::valuePerShare(getCompany(erratic)));
}

TEST_F(SharePrice, AWindowsQuotationLeavesTheWorldUnchanged) {
    Company* c = getCompany(foundCompany());
    // With a pressure other than zero, a quotation that committed its lot by mistake would alter
    // the hash.
    c->tradingPressure = 500.0f;
    const uint64_t before = computeWorldHash();
    const double quote = Company::quoteSharePrice(c, 1000);
    for (int32_t s = 0; s < kCompanyStatistics; ++s)
        Company::statistic(c, s);
    EXPECT_EQ(computeWorldHash(), before);
    EXPECT_EQ(Company::sharePrice(c, 1000, 0), quote); // the synchronised form gives the same figure
    EXPECT_NE(computeWorldHash(), before);             // and keeps the value cache
}

TEST_F(SharePrice, GuardsKeepEveryStoredFigureANumber) {
    Company* c = getCompany(foundCompany());
    const double normal = Company::sharePrice(c, 3000, 0);
    g_gameState.marketStability = 0.0f; // read as the default 100
    EXPECT_EQ(Company::sharePrice(c, 3000, 0), normal);
    // A NaN would otherwise carry through each later update of the pressure, so one committed
    // trade has to replace it with a number.
    c->tradingPressure = std::nanf("");
    Company::sharePrice(c, 100, 1);
    EXPECT_FALSE(std::isnan(+c->tradingPressure));
    EXPECT_FALSE(std::isnan(+c->price));
    // Figures per share divide by this count; with no shares they must come out as 0, not as
    // infinity or NaN.
    c->sharesOutstanding = 0;
    EXPECT_EQ(Company::sharePrice(c, 100, 1), 0.0);
    EXPECT_EQ(Company::maxDividendPerShare(c), 0.0);
    EXPECT_EQ(storedFloat(1e300), FLT_MAX);
    EXPECT_EQ(storedFloat(std::nan("")), 0.0f);
    c->active = 0;
    EXPECT_EQ(Company::valuePerShare(c), 0.0);
    EXPECT_EQ(Company::creditRating(c, 0), 0.0);
    EXPECT_EQ(Company::cashInterestRate(c), 0.0);
}

} // namespace
