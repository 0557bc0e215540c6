/*
 * These tests drive the player operations of the economy through whole small scenarios: joining
 * and leaving, buying and selling shares, interest, the yearly worth history and margin calls.
 * Each test founds companies and players through the fixture, sets cash, holdings and rules
 * directly, calls one operation and reads the result back from the shared records. Holdings are
 * kept per company slot rather than per company id, so ids are translated before a trade or a
 * lookup. Expected money is mostly computed from a price quoted before the call, because a trade
 * itself moves the price.
 */
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/year_end.h"
#include "world/game_rules.h"
#include "world/world_hash.h"

#include "game/economy/economy_fixture.h"

#include <cmath>

namespace {

// Fixture with margin buying, short selling and outside trading all switched on, so a refusal in a
// test comes from the condition under test. The switches are set after the base SetUp, and the
// process-wide values changed here are put back before the base TearDown.
class Players : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        tradingSwitches(true);
    }
    void TearDown() override {
        g_sandboxMode = g_mapEditorMode = false;
        g_localPlayerId = 0;
        EconomyTest::TearDown();
    }
    // Sets the three difficulty entries together. They are separate from g_gameState.rules: with
    // the switches on, a cleared rule still refuses the trade, so both must allow it.
    static void tradingSwitches(bool on) {
        g_gameState.difficulty[kMarginBuyingSwitch] = g_gameState.difficulty[kShortSellingSwitch] =
            g_gameState.difficulty[kOutsideTradingSwitch] = on ? 1 : 0;
    }
    // Gives the index into a player's holdings for a company id. Passing the id itself to a trade
    // or permission call would address the wrong entry.
    static int32_t slotOf(uint32_t company) { return Company::activeSlot(getCompany(company)); }
    static int32_t held(uint32_t player, uint32_t company) {
        return getPlayer(player)->holdings[slotOf(company)];
    }
};

TEST_F(Players, CreatingAPlayerSetsTheDefaultsAndNamesAnUnnamedOne) {
    useTexts("20 \"Chairman\"\n");
    const uint32_t first = createPlayer(3, "Ada Quill", "A long story", 5);
    const uint32_t second = createPlayer(4, "", nullptr, 6);
    const uint32_t third = createPlayer(5, std::string(40, 'x').c_str(), std::string(300, 'b').c_str(), 7);
    ASSERT_EQ(first, 1u);
    const Player* a = getPlayer(first);
    const Player* b = getPlayer(second);
    EXPECT_STREQ(a->name, "Ada Quill");
    EXPECT_STREQ(b->name, "Chairman 2");
    // The 40-character name and 300-character biography given above are cut to 30 and 250
    // characters, not refused.
    EXPECT_EQ(std::string(getPlayer(third)->name).size(), 30u);
    EXPECT_EQ(std::string(getPlayer(third)->biography).size(), 250u);
    // The unary plus hands the macro a temporary value, so it does not bind a reference to the
    // record's own field.
    EXPECT_EQ(+a->human, 1u); // player 1 is the first human
    EXPECT_EQ(+b->human, 0u);
    EXPECT_EQ(+a->cash, 100000.0);
    EXPECT_EQ(+a->portrait, 3);
    EXPECT_EQ(+b->profile, 6);
    // Editor switches: the first two only once the roster held someone.
    EXPECT_EQ(a->editorFlags[0] + a->editorFlags[1], 0);
    EXPECT_EQ(b->editorFlags[0] + b->editorFlags[1], 2);
    EXPECT_EQ(a->editorFlags[2] + a->editorFlags[3], 2);
    // The first action falls on a day boundary (1440 minutes a day), between 60 and 450 days:
    // 86400 to 648000 on the minute counter. The test checks a range because it expects no exact
    // day.
    EXPECT_EQ(a->nextActionTime % 1440, 0u);
    EXPECT_GE(+a->nextActionTime, 60u * 1440);
    EXPECT_LE(+a->nextActionTime, 450u * 1440);
    EXPECT_EQ(getPlayerCount(), 3);
}

TEST_F(Players, RetiringAChairmanFreesHisCompanyAndHoldings) {
    const uint32_t p = joinPlayer(true);
    const uint32_t id = createCompany(int32_t(p), -1, "Retired Lines", 500000);
    getPlayer(p)->reputation = 30;
    hold(p, id, 4000);
    EXPECT_EQ(+getPlayer(p)->company, id);
    EXPECT_EQ(+getPlayer(p)->lastFoundingTime, +g_gameState.minuteCounter);
    // Removal clears the record but leaves it readable under the same id, which the checks below
    // rely on. The company survives without a chairman, so its slot can still be looked up.
    Player::remove(getPlayer(p));
    EXPECT_EQ(+getCompany(id)->controllingPlayer, 0u);
    EXPECT_EQ(+getPlayer(p)->company, 0u);
    EXPECT_EQ(+getPlayer(p)->active, 0u);
    EXPECT_EQ(held(p, id), 0);
    EXPECT_EQ(getPlayerCount(), 0);
    // A founder of this year leaves with the full tenure penalty.
    EXPECT_EQ(+getPlayer(p)->reputation, 30 - 70);
}

TEST_F(Players, FreeProfilesSkipThoseOfActivePlayers) {
    const uint32_t a = joinPlayer(true), b = joinPlayer(true);
    getPlayer(a)->profile = 6;
    getPlayer(b)->profile = 7;
    // The search steps away from the start and does not offer the start itself: 6 and 7 are taken,
    // so going up from 5 gives 8. The next line shows that 5 was free all along.
    EXPECT_EQ(pickFreeChairmanProfile(5, 1, 0), 8);
    EXPECT_EQ(pickFreeChairmanProfile(8, -1, 0), 5);
    EXPECT_EQ(pickFreeChairmanProfile(40, 1, 0), 0); // wraps
}

TEST_F(Players, LotsStepDownFromFourPercentOfTheHolding) {
    const uint32_t human = joinPlayer(true, 1.0e9), computer = joinPlayer(false, 1.0e9);
    const uint32_t id = foundCompany(400000, 50.0f, 1.0e7);
    const int32_t slot = slotOf(id);
    struct Case {
        int32_t holding;
        int32_t buying;
        int32_t lot;
    };
    // A human's lot is 4% of the holding's size, long or short, cut down to whole thousands and at
    // least 1000. So 100000 gives 4000, -60000 gives 2400 and then 2000, and 24999 gives 999.96
    // and then the minimum. A computer player gets 1000 whatever it holds.
    for (const Case& k : {Case{100000, 1, 4000}, Case{100000, 0, 4000}, Case{0, 1, 1000}, Case{0, 0, 1000},
                          Case{-60000, 1, 2000}, Case{24999, 1, 1000}, Case{50000, 0, 2000}}) {
        hold(human, id, k.holding);
        EXPECT_EQ(Player::largestAllowedTrade(getPlayer(human), slot, k.buying), k.lot) << k.holding;
        hold(computer, id, k.holding);
        EXPECT_EQ(Player::largestAllowedTrade(getPlayer(computer), slot, k.buying), 1000);
        // Clears the computer's position so that the next case measures the human's lot without
        // it.
        hold(computer, id, 0);
    }
    // Only 2000 affordable: the walk stops there.
    hold(human, id, 100000);
    getPlayer(human)->cash = 2500.0 * Company::quoteSharePrice(getCompany(id), 0);
    // With margin buying allowed, the 100000 shares held could serve as collateral and pay for
    // more than the cash does.
    g_gameState.rules[kMarginBuyingRule] = 0;
    EXPECT_EQ(Player::largestAllowedTrade(getPlayer(human), slot, 1), 2000);
}

TEST_F(Players, PermissionTestsForBuyingAndSelling) {
    const uint32_t p = joinPlayer(true, 1000.0), chair = joinPlayer(true);
    const uint32_t id = foundCompany(100000, 50.0f, 1.0e7, chair);
    const uint32_t cheap = foundCompany(100000, 1.0f, 100000.0);
    const uint32_t own = foundCompany(100000, 50.0f, 1.0e7, p);
    Player* player = getPlayer(p);
    const int32_t slot = slotOf(id);
    ASSERT_GE(Company::quoteSharePrice(getCompany(cheap), 0), 0.0);
    // The refusal to short this company further down proves the 5.0 floor only if its quote really
    // lies below it.
    ASSERT_LT(Company::quoteSharePrice(getCompany(cheap), 0), 5.0);

    // Covering a short is allowed whatever the cash.
    hold(p, id, -5000);
    player->cash = -1.0e9;
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 1000), 1);
    // Only 5000 shares are owed, so 6000 would close the short and open a holding of 1000. That is
    // no longer mere covering, and the huge debt refuses it.
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 6000), 0);
    hold(p, id, 0);

    player->cash = 1.0e6;
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 1000), 1);
    tradingSwitches(false); // only his own company then
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 1000), 0);
    EXPECT_EQ(Player::canBuyShares(player, slotOf(own), 0, 1000), 1);
    tradingSwitches(true);
    g_gameState.rules[kBuySharesRule] = 0;
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 1000), 0);
    g_gameState.rules[kBuySharesRule] = 1;

    // On margin: beyond the cash, within cash + collateral, only when asked and allowed.
    hold(p, own, 100000);
    const double price = Company::sharePrice(getCompany(id), 0, 0);
    player->cash = 500.0 * price;
    EXPECT_EQ(Player::canBuyShares(player, slot, 0, 1000), 0);
    EXPECT_EQ(Player::canBuyShares(player, slot, 1, 1000), 1);
    g_gameState.rules[kMarginBuyingRule] = 0;
    EXPECT_EQ(Player::canBuyShares(player, slot, 1, 1000), 0);
    g_gameState.rules[kMarginBuyingRule] = 1;

    // Short sales: never of his own company, nor below 5.0, nor without the permission.
    player->cash = 1.0e7;
    EXPECT_EQ(Player::canSellShares(player, slot, 1, 0, 1000), 1);
    EXPECT_EQ(Player::canSellShares(player, slot, 0, 0, 1000), 0);
    // He holds 100000, so selling 101000 would leave him 1000 short in his own company.
    EXPECT_EQ(Player::canSellShares(player, slotOf(own), 1, 0, 101000), 0);
    EXPECT_EQ(Player::canSellShares(player, slotOf(own), 1, 0, 100000), 1); // held: a plain sale
    EXPECT_EQ(Player::canSellShares(player, slotOf(cheap), 1, 0, 1000), 0);
    // This rule stops every sale, even of shares he holds, while the short-selling switch is still
    // on.
    g_gameState.rules[kSellSharesRule] = 0;
    EXPECT_EQ(Player::canSellShares(player, slotOf(own), 1, 0, 1000), 0);
}

TEST_F(Players, TradesMoveThePriceAndChargeTheFee) {
    const uint32_t p = joinPlayer(true, 1.0e7);
    const uint32_t id = foundCompany(100000, 50.0f, 1.0e7);
    Company* c = getCompany(id);
    const int32_t slot = slotOf(id);
    Player* player = getPlayer(p);

    // Quoted for the full 3000 before the purchase, since the order's size enters the price and
    // the trade then shifts it.
    const double buyPrice = Company::quoteSharePrice(c, 3000);
    Player::buyShares(player, slot, 3000, 0, 0);
    EXPECT_EQ(held(p, id), 3000);
    // The cost is cut to whole money twice: once before the fee is added and once after.
    EXPECT_DOUBLE_EQ(+player->cash, 1.0e7 - std::trunc(std::trunc(buyPrice * 3000) *
                                                       (1.0 + double(g_gameState.tradeFeeRate))));
    EXPECT_GT(+c->tradingPressure, 0.0f);

    const double cash = player->cash;
    // A sale is quoted with a negative count. Unlike in the purchase, the price per share is
    // truncated before it is multiplied.
    const double sellPrice = std::trunc(Company::quoteSharePrice(c, -2000));
    Player::sellShares(player, slot, 2000, 0);
    EXPECT_EQ(held(p, id), 1000);
    EXPECT_DOUBLE_EQ(+player->cash,
                     cash + std::trunc(sellPrice * 2000 * (1.0 - double(g_gameState.tradeFeeRate))));

    // Without the short permission a sale beyond the holding does nothing.
    const uint64_t before = computeWorldHash();
    Player::sellShares(player, slot, 5000, 0);
    // A negative count is ignored even with short selling permitted; it does not turn into a
    // purchase.
    Player::sellShares(player, slot, -1000, 1);
    EXPECT_EQ(computeWorldHash(), before);
    Player::sellShares(player, slot, 5000, 1);
    EXPECT_EQ(held(p, id), -4000);
}

TEST_F(Players, MonthlyInterestFollowsThePrimeRateLessFourPoints) {
    const uint32_t p = joinPlayer(true, -50000.0);
    g_gameState.baseRate = 0.06f;
    ASSERT_DOUBLE_EQ(getPrimeRate(0), 0.06);
    Player::payMonthlyInterest(getPlayer(p));
    // Debt is charged a twelfth of a year at 0.06 - 0.04: 50000 * 0.02 / 12 = 83.33, of which
    // whole money is taken.
    EXPECT_EQ(+getPlayer(p)->cash, -50000.0 - 83);
    getPlayer(p)->cash = 60000.0;
    Player::payMonthlyInterest(getPlayer(p));
    EXPECT_EQ(+getPlayer(p)->cash, 60099.0); // 0.06 - 0.04 falls just short of 0.02 in binary
    g_mapEditorMode = true;
    Player::payMonthlyInterest(getPlayer(p));
    EXPECT_EQ(+getPlayer(p)->cash, 60099.0);
}

TEST_F(Players, TheYearCloseRollsTheWorthHistory) {
    const uint32_t p = joinPlayer(true, 1000.0);
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6);
    hold(p, id, 100);
    Player* player = getPlayer(p);
    // Twelve closes overflow the ten-entry history. The newest year sits at index 0 and the oldest
    // at 9, so 1011 down to 1002 remain while 1000 and 1001 drop out.
    for (int year = 0; year < 12; ++year) {
        player->cash = 1000.0 + year;
        Player::closeYear(player);
    }
    const double price = Company::sharePrice(getCompany(id), 0, 0);
    EXPECT_EQ(+player->history[0].cash, 1011.0);
    EXPECT_EQ(+player->history[9].cash, 1002.0);
    EXPECT_DOUBLE_EQ(+player->history[0].holdingsValue, 100 * price);
    const uint32_t year = g_gameState.date.year;
    // A past year is looked up by its distance from the current date: one year back reads entry 0,
    // ten years back entry 9, and anything older gives 0. The current year is worked out from
    // present cash and holdings.
    EXPECT_EQ(Player::yearlyWorth(player, year - 1, 0), 1011.0);
    EXPECT_EQ(Player::yearlyWorth(player, year - 10, 0), 1002.0);
    EXPECT_EQ(Player::yearlyWorth(player, year - 11, 2), 0.0);
    EXPECT_DOUBLE_EQ(Player::yearlyWorth(player, year, 2), 1011.0 + 100 * price);
}

TEST_F(Players, WorthMeasuresRatingAndRanking) {
    const uint32_t p = joinPlayer(true, 1000.0), computer = joinPlayer(false);
    const uint32_t a = foundCompany(10000, 50.0f, 1.0e6), b = foundCompany(10000, 10.0f, 1.0e5);
    hold(p, a, 200);
    hold(p, b, -400);
    const Player* player = getPlayer(p);
    const double pa = Company::storedSharePrice(getCompany(a)), pb = Company::storedSharePrice(getCompany(b));
    // Shares held count at half their value, while shares owed count against the player at one and
    // a half times theirs.
    EXPECT_DOUBLE_EQ(Player::marginCollateral(player), 0.5 * 200 * pa - 1.5 * 400 * pb);
    EXPECT_DOUBLE_EQ(Player::portfolioValue(player, 1), 200 * pa - 400 * pb);
    EXPECT_EQ(Player::holdingCount(player, 0), 1);
    EXPECT_EQ(Player::holdingCount(player, 1), 2);
    EXPECT_EQ(Player::nthLargestHolding(player, 1, 1), slotOf(a));
    EXPECT_EQ(Player::nthLargestHolding(player, 2, 1), slotOf(b));
    // The last argument says whether short positions count. Without them there is only one
    // holding, so a second rank gives -1; ranks start at 1, and rank 0 gives 0 instead.
    EXPECT_EQ(Player::nthLargestHolding(player, 2, 0), -1);
    EXPECT_EQ(Player::nthLargestHolding(player, 0, 1), 0);
    EXPECT_EQ(Player::chairmanRating(getPlayer(computer)), 10.0);
    getPlayer(p)->reputation = 60;
    EXPECT_DOUBLE_EQ(Player::chairmanRating(player), 15.0); // 16 clamped
    getPlayer(p)->reputation = -300;
    // Ratings are held between 0.5 and 15, however extreme the reputation.
    EXPECT_DOUBLE_EQ(Player::chairmanRating(player), 0.5);
    EXPECT_EQ(Player::indexOf(player), 0);
    EXPECT_EQ(Player::indexOf(getPlayer(computer)), 1);
}

TEST_F(Players, AMarginCallWarnsOnceThenSellsOutAfterTheDeadline) {
    useTexts("1443 \"March\"\n2270 \"Cover by the end of %1\"\n2271 \"Sold %1 of %2\"\n");
    const uint32_t p = joinPlayer(true, 0.0);
    g_localPlayerId = int32_t(p);
    const uint32_t id = foundCompany(100000, 50.0f, 1.0e7);
    setMonth(2);
    hold(p, id, 10000);
    Player* player = getPlayer(p);
    const double price = Company::storedSharePrice(getCompany(id));
    // Half the value of the 10000 shares is the collateral, so cash plus collateral comes to
    // exactly -1000.
    player->cash = -0.5 * 10000 * price - 1000.0; // collateral short by 1000
    g_gameState.speed = 7;

    EXPECT_FALSE(Player::checkMarginCall(player));
    ASSERT_EQ(deferredCount(), 1);
    EXPECT_STREQ(firstDeferredMessage()->text, "Cover by the end of March");
    // The deadline runs from the last minute of 28 February for 40319 minutes, one minute less
    // than 28 days.
    const uint32_t deadline = gameDateToMinutes(g_gameState.date.year, 2, 28, 23, 59) + 40319;
    EXPECT_EQ(+player->marginDeadline, deadline);
    EXPECT_FALSE(Player::checkMarginCall(player)); // a second check before the deadline: no second word
    EXPECT_EQ(deferredCount(), 1);
    EXPECT_EQ(held(p, id), 10000);

    // Reaching the deadline exactly is enough to start the forced sale.
    g_gameState.minuteCounter = deadline;
    EXPECT_TRUE(Player::checkMarginCall(player));
    EXPECT_LT(held(p, id), 10000);
    EXPECT_GT(held(p, id), 0);
    // Selling stops once cash and collateral together are no longer negative. Each share sold
    // gives up half its value as collateral but brings in nearly its full price, so part of the
    // holding is enough.
    EXPECT_GE(player->cash + Player::marginCollateral(player), 0.0);
    EXPECT_EQ(+player->marginDeadline, 0u);

    // Covered: nothing more happens; a computer is sold out at once; nothing held, nothing sold.
    EXPECT_FALSE(Player::checkMarginCall(player));
    const uint32_t computer = joinPlayer(false, 0.0);
    hold(computer, id, 4000);
    // The stored price is read again because the forced sale above may have moved it. The
    // shortfall is only 10, so a single lot of 1000 settles it.
    getPlayer(computer)->cash = -0.5 * 4000 * Company::storedSharePrice(getCompany(id)) - 10.0;
    EXPECT_TRUE(Player::checkMarginCall(getPlayer(computer)));
    EXPECT_EQ(held(computer, id), 3000);
    // With no shares to sell, the check reports no action and leaves the debt as it is.
    const uint32_t broke = joinPlayer(false, -1.0e6);
    EXPECT_FALSE(Player::checkMarginCall(getPlayer(broke)));
    EXPECT_EQ(+getPlayer(broke)->cash, -1.0e6);
}

TEST_F(Players, AShortSqueezeCoversWhatTheMarketCannotLend) {
    const uint32_t a = joinPlayer(true, 1.0e8), b = joinPlayer(true, 1.0e8);
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6);
    hold(a, id, 8000);
    hold(b, id, -2500); // free shares: (10000 - 8000) / 2 - 2500 = -1500
    ASSERT_LT(Company::freeShares(getCompany(id), 0), 0);
    EXPECT_TRUE(Player::checkMarginCall(getPlayer(b)));
    // Covering goes in lots of 1000 until free shares are no longer negative. After one lot they
    // stand at 1000 - 1500 = -500, after two at 1000 - 500 = 500, which leaves 500 shares owed.
    // His large cash shows that this happens without any shortage of collateral.
    EXPECT_EQ(held(b, id), -500);
    EXPECT_GE(Company::freeShares(getCompany(id), 0), 0);
    EXPECT_LT(+getPlayer(b)->cash, 1.0e8);
}

TEST_F(Players, TheTradingSwitchesFollowTheDifficultyBitsAndTheEditor) {
    tradingSwitches(false);
    EXPECT_FALSE(allowMarginBuying() || allowShortSelling() || allowOutsideTrading());
    // The difficulty switches are still off here, so editor mode alone permits all three.
    g_mapEditorMode = true;
    EXPECT_TRUE(allowMarginBuying() && allowShortSelling() && allowOutsideTrading());
}

} // namespace
