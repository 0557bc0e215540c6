/*
 * Checks what rights in a territory cost, who holds them by default, how they are bought and how
 * hauled loads are counted. Goodwill drives the price: a company's standing gives a multiplier on
 * the territory's base price, and traffic decides how much each territory weighs in that standing.
 * A purchase travels as a command record, which is first screened for its form and then judged by
 * the executor against the current world. Rights are numbered from 0 in price queries and setting
 * arrays but are bits in access masks, so right 1 is mask 2. World hashes taken before and after
 * show that a refused request changed nothing.
 */
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/territory_rights.h"
#include "railway/railway_calls.h"
#include "railway/territory.h"
#include "sim/command_table.h"
#include "world/world_hash.h"

#include "game/economy/economy_fixture.h"
#include "railway/railway_records.h"

#include <cmath>

namespace {

// Adds short builders for territories and purchase records to the economy fixture, and puts back
// the globals that its tests set.
class TerritoryRights : public EconomyTest {
  protected:
    // Sandbox mode and the local player are globals that outlive a test. Left set, sandbox mode
    // would grant all rights in the set-up of a later test's companies.
    void TearDown() override {
        g_sandboxMode = false;
        g_localPlayerId = 0;
        EconomyTest::TearDown();
    }
    // A goodwill setting of 0 stands for the default: company set-up turns it into a base of 5000,
    // whereas a setting of 3000 gives 1000.
    static uint32_t territory(uint16_t goodwillSetting = 0) {
        const uint32_t id = createTerritory();
        getTerritory(id)->counters[kTerritoryGoodwillCounter] = goodwillSetting;
        return id;
    }
    // Builds the record as raw bytes, the form in which the peer check and the executor take it.
    // Nothing is validated here, so tests can also produce records that must be refused. Company
    // and territory are cut to 8 bits, so ids above 255 would wrap.
    static std::vector<uint8_t> buy(uint32_t company, uint32_t t, uint8_t mask, uint32_t price) {
        BuyTerritoryRightsCommand c{};
        initGameCommand(&c, BuyTerritoryRightsCommand::kId, sizeof c);
        c.company = uint8_t(company);
        c.territory = uint8_t(t);
        c.access = mask;
        c.price = price;
        return recordBytes(c);
    }
};

TEST_F(TerritoryRights, PricesFollowGoodwillAndRoundDownToThousands) {
    struct Case {
        int32_t goodwill;
        double m;
    };
    for (const Case& k : {Case{10000, 0.25}, Case{0, 4.75}, Case{5000, 1.0}, Case{15000, 0.0}})
        EXPECT_NEAR(territoryRightsMultiplier(k.goodwill), k.m, 1e-12) << k.goodwill;
    const uint32_t t = territory();
    // The base price is held in thousands, so 7 means 7000.
    getTerritory(t)->settings[0] = 7;
    const uint32_t id = foundCompany();
    getCompany(id)->baseGoodwill = 10000;
    // With a single territory the company's base goodwill is used unchanged. The prices below
    // depend on that, hence the assertion that stops the test.
    ASSERT_EQ(Company::territoryGoodwill(getCompany(id), t), 10000);
    EXPECT_EQ(territoryRightsPrice(id, t, 0), 1000u); // 7000 x 0.25 = 1750
    getCompany(id)->baseGoodwill = 0;
    EXPECT_EQ(territoryRightsPrice(id, t, 0), 33000u); // 7000 x 4.75 = 33250
    // Rights run from 0 to 3, so 4 names none and costs 0, as does a territory that does not
    // exist.
    EXPECT_EQ(territoryRightsPrice(id, t, 4), 0u);
    EXPECT_EQ(territoryRightsPrice(id, 40, 0), 0u);
}

TEST_F(TerritoryRights, GoodwillWeighsTerritoriesByTheirTraffic) {
    const uint32_t a = territory();
    const uint32_t id = foundCompany();
    Company* c = getCompany(id);
    c->baseGoodwill = 6000;
    c->territories[a].goodwillBase = 2000;
    // One territory: its goodwill is the company's.
    EXPECT_EQ(Company::territoryGoodwill(c, a), Company::territoryGoodwill(c, 0));
    EXPECT_EQ(Company::territoryGoodwill(c, 0), 6000); // no traffic: the base goodwill
    const uint32_t b = territory();
    c->territories[b].goodwillBase = 8000;
    c->territories[a].loadsInThisYear = 30;
    // Track counts a sixteenth of a load per cell: 160 cells weigh 10 against the 30 loads of the
    // other territory.
    c->territories[b].trackCells = 160; // weight 10
    // S / W = (2000 x 30 + 8000 x 10) / 40 = 3500; g = (3500 + 6000) / 2 = 4750.
    EXPECT_EQ(Company::territoryGoodwill(c, 0), 4750);
    // A territory's goodwill is the mean of its own base and the company's figure, here 3375.
    EXPECT_EQ(Company::territoryGoodwill(c, a), (2000 + 4750) / 2);
    c->effects.p[40] = 100; // doubled, then held to 10000
    c->baseGoodwill = 10000;
    // With each base at 10000 the weighted figure is 10000 too, so the doubling gives 20000 and
    // the upper limit must act.
    c->territories[a].goodwillBase = c->territories[b].goodwillBase = 10000;
    EXPECT_EQ(Company::territoryGoodwill(c, 0), 10000);
}

TEST_F(TerritoryRights, SetUpGivesTheDefaultRightsAndKeepsTheTrackCount) {
    const uint32_t open = territory(3000), single = territory(), closed = territory();
    getTerritory(single)->sellsRightsSingly = 1;
    // Where rights are sold singly, each default flag stands for its own right; clearing 1 and 3
    // leaves bits 1 and 4. Where they are sold as a bundle, flag 0 decides for all of them, as the
    // closed territory shows.
    getTerritory(single)->access[1] = 0;
    getTerritory(single)->access[3] = 0;
    getTerritory(closed)->access[0] = 0;
    const uint32_t id = foundCompany();
    Company* c = getCompany(id);
    // These stale values tell apart what set-up keeps and what it resets: the track count
    // describes track already laid and must survive, while the load counter and the base goodwill
    // start afresh.
    c->territories[open].trackCells = 12;
    c->territories[open].loadsIn = 99;
    c->baseGoodwill = 77;
    Company::initTerritoryAccess(c);
    EXPECT_EQ(+c->territories[open].access, kAllRights);
    EXPECT_EQ(+c->territories[single].access, 1 | 4);
    EXPECT_EQ(+c->territories[closed].access, 0);
    EXPECT_EQ(+c->territories[open].goodwillBase, 1000);
    EXPECT_EQ(+c->territories[single].goodwillBase, 5000);
    EXPECT_EQ(+c->territories[open].trackCells, 12);
    EXPECT_EQ(+c->territories[open].loadsIn, 0);
    EXPECT_EQ(+c->baseGoodwill, 5000);
    EXPECT_EQ(+c->trainRightsEverywhere, 0);
    EXPECT_EQ(+c->trackRightsEverywhere, 0);
    // A second set-up of the same company shows that sandbox mode overrides even a territory
    // closed by default.
    g_sandboxMode = true;
    Company::initTerritoryAccess(c);
    EXPECT_EQ(+c->territories[closed].access, kAllRights);
    EXPECT_EQ(+c->trainRightsEverywhere, 1);
}

TEST_F(TerritoryRights, HauledLoadsAreBookedAtBothEnds) {
    const uint32_t from = territory(), to = territory();
    const uint32_t id = foundCompany();
    Company* c = getCompany(id);
    const uint8_t cargo[] = {3, 3, 7};
    // The list has one cargo per load, two of cargo 3 and one of cargo 7. The distance is also
    // booked multiplied by the speed, 120 x 40 = 4800.
    Company::recordLoadsHauled(c, 3, 120, 40, from, to, cargo);
    EXPECT_EQ(+c->loadsThisYear, 3);
    EXPECT_EQ(+c->carDistance, 120);
    EXPECT_EQ(+c->carDistanceSpeedThisYear, 4800);
    EXPECT_EQ(+c->territories[to].loadsIn, 3);
    EXPECT_EQ(+c->territories[to].loadsFrom[from], 3);
    EXPECT_EQ(+c->territories[to].loadsInByCargo[3], 2);
    EXPECT_EQ(+c->territories[to].loadsInByCargoThisYear[7], 1);
    EXPECT_EQ(+c->territories[from].loadsOutThisYear, 3);
    EXPECT_EQ(+c->territories[from].loadsTo[to], 3);
    EXPECT_EQ(+c->territories[from].loadsOutByCargo[7], 1);
    EXPECT_EQ(+getTerritory(to)->counters[kTerritoryLoadsThisYear], 3);
    // Counters wrap at 16 bits.
    c->territories[to].loadsIn = 65535;
    // 65535 + 2 = 65537, which leaves 1 in 16 bits. The call also shows that origin 0 and an empty
    // cargo list are accepted.
    Company::recordLoadsHauled(c, 2, 10, 10, 0, to, {});
    EXPECT_EQ(+c->territories[to].loadsIn, 1);
}

TEST_F(TerritoryRights, CommandFortyTwoRecomputesThePriceAndSellsOnlyWhatIsMissing) {
    const uint32_t t = territory();
    getTerritory(t)->sellsRightsSingly = 1;
    getTerritory(t)->settingFlags[1] = 0;
    getTerritory(t)->settings[0] = 20;
    getTerritory(t)->settings[1] = 30;
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6);
    Company* c = getCompany(id);
    c->territories[t].access = 0;
    // The price is read before the purchase, while the right is still missing, so it can be
    // compared with what the executor charges.
    const uint32_t price = territoryRightsPrice(id, t, 0);
    ASSERT_GT(price, 0u);
    const double cash = c->balance[kCashItem];
    executeGameCommand(buy(id, t, 1, 1).data()); // the record's price is not believed
    EXPECT_EQ(+c->territories[t].access, 1);
    EXPECT_EQ(+c->balance[kCashItem], cash - price);
    // The price moves from cash to an asset item, so the balance sheet still balances after the
    // purchase.
    EXPECT_EQ(+c->balance[kTerritoryRightsItem], double(price));
    EXPECT_TRUE(balanced(c));
    EXPECT_EQ(countPurchasableTerritoryRights(id, t), 0u); // the track right is not for sale
    getTerritory(t)->settingFlags[1] = 1;
    EXPECT_EQ(countPurchasableTerritoryRights(id, t), 1u);

    const uint32_t closed = foundCompany();
    getCompany(closed)->active = 0;
    c = getCompany(id); // the table may have moved
    // Two stages of refusal are told apart. The peer check sees just the record, so it turns away
    // masks and territory numbers that could not be right in any world. Whether a right is already
    // held, a territory exists or a company is active depends on the world, so those records pass
    // the check and the executor has to ignore them.
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        bool peerMayNotSend;
    } cases[] = {
        {"held already", buy(id, t, 1, 0), false},
        {"the bundle where rights are sold singly", buy(id, t, 15, 0), false},
        {"two rights at once", buy(id, t, 3, 0), true},
        {"no right", buy(id, t, 0, 0), true},
        {"territory 0", buy(id, 0, 2, 0), true},
        {"territory 32", buy(id, 32, 2, 0), true},
        {"territory 255", buy(id, 255, 2, 0), true},
        {"no such territory", buy(id, 9, 2, 0), false},
        {"closed company", buy(closed, t, 2, 0), false},
        {"no company", buy(0, t, 2, 0), false},
    };
    for (const Case& k : cases) {
        const CommandRow* row = findCommandRow(BuyTerritoryRightsCommand::kId);
        EXPECT_EQ(row->acceptFromPeer(k.record.data()), !k.peerMayNotSend) << k.what;
        const uint64_t before = computeWorldHash();
        executeGameCommand(k.record.data());
        EXPECT_EQ(computeWorldHash(), before) << k.what;
    }
    // After all the refusals a valid record still works: the track right, put on sale above, joins
    // the right already held, 1 + 2 = 3.
    executeGameCommand(buy(id, t, 2, 0).data());
    EXPECT_EQ(+c->territories[t].access, 3);
}

TEST_F(TerritoryRights, AHumanShortOfCashIsToldAndNothingIsSent) {
    useTexts("2287 \"Costs %1, you have %2\"\n");
    const uint32_t t = territory();
    const uint32_t chairman = joinPlayer(true);
    g_localPlayerId = int32_t(chairman);
    const uint32_t id = foundCompany(10000, 50.0f, 1000.0, chairman);
    getCompany(id)->territories[t].access = 0;
    const uint64_t before = computeWorldHash();
    // The company has a human chairman who is the local player, so lack of cash stops the request
    // before any command is issued.
    EXPECT_EQ(Company::requestBuyTerritoryRights(getCompany(id), t, 0), 0);
    EXPECT_EQ(computeWorldHash(), before);
    // A computer company may run into overdraft.
    const uint32_t computer = foundCompany(10000, 50.0f, 1000.0);
    getCompany(computer)->territories[t].access = 0;
    // The request names right 0, but this territory sells its rights as a bundle, so all of them
    // arrive.
    EXPECT_EQ(Company::requestBuyTerritoryRights(getCompany(computer), t, 0), 1);
    EXPECT_EQ(+getCompany(computer)->territories[t].access, kAllRights);
    EXPECT_LT(+getCompany(computer)->balance[kCashItem], 0.0);
}

TEST_F(TerritoryRights, AccessTextNamesAtMostFiveTerritoriesAndNoneWhenNothingLacks) {
    useTexts("2714 \"%1 may use \"\n2715 \" and %1\"\n2716 \", %1 and more\"\n2717 \", %1.\"\n"
             "2718 \"one place\"\n2719 \"several places\"\n");
    // Seven territories are two more than the text will name, so the last case has to cut the list
    // short.
    uint32_t ids[7];
    for (uint32_t& id : ids) {
        id = territory();
        std::snprintf(getTerritory(id)->name, 31, "T%u", id);
    }
    const uint32_t us = foundCompany(), them = foundCompany();
    std::strcpy(getCompany(them)->name, "Rival");
    for (uint32_t id : ids) {
        getCompany(us)->territories[id].access = kAllRights;
        getCompany(them)->territories[id].access = kAllRights;
    }
    // The old content shows that the text is replaced even when there is nothing to report.
    std::string text = "left over";
    Company::describeTerritoryAccess(getCompany(us), them, text);
    EXPECT_EQ(text, "") << "nothing they hold that we lack";
    getCompany(us)->territories[ids[2]].access = 0;
    Company::describeTerritoryAccess(getCompany(us), them, text);
    EXPECT_EQ(text, "Rival may use T" + std::to_string(ids[2]) + ", one place.");
    // Holding one right of several still counts as lacking access, so this territory joins the
    // list.
    getCompany(us)->territories[ids[4]].access = 1;
    Company::describeTerritoryAccess(getCompany(us), them, text);
    EXPECT_EQ(text, "Rival may use T" + std::to_string(ids[2]) + " and T" + std::to_string(ids[4]) +
                        ", several places.");
    for (uint32_t id : ids)
        getCompany(us)->territories[id].access = 0;
    Company::describeTerritoryAccess(getCompany(us), them, text);
    // Names are expected in the order in which the territories were created.
    auto named = [&](int i) { return "T" + std::to_string(ids[i]); };
    const std::string t =
        named(0) + ", " + named(1) + ", " + named(2) + ", " + named(3) + ", " + named(4) + " and more";
    EXPECT_EQ(text, "Rival may use " + t + ", several places.");
}

} // namespace
