/*
 * Closes and reopens a company's books at the turn of a year and checks what that does to scores,
 * histories, shareholder votes and failing companies; mergers, dissolutions, industry trades and
 * railway names are tested as well. Most cases found companies through the fixture, set the few
 * record fields a rule reads, run the step and compare the records afterwards. The step for a
 * whole year closes its companies, opens them again and then moves the date on, so what it stamps
 * carries the old year. Messages, map marks and the local player are global state, which the cases
 * set up before the step that reads them.
 */
#include "economy/bonds_stock.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/year_end.h"
#include "engine/options.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/mark_drain.h"
#include "mapview/track_pictures.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "sim/new_world.h"
#include "world/messages.h"
#include "world/world_hash.h"

#include "game/economy/economy_fixture.h"
#include "railway/railway_records.h"

#include <array>
#include <cmath>

namespace {

class YearEnd : public EconomyTest {
  protected:
    void TearDown() override {
        g_sandboxMode = false;
        g_localPlayerId = 0;
        EconomyTest::TearDown();
    }
    // The yearly pass's two company steps, then the calendar moves to the next year.
    static void yearEnd(std::initializer_list<uint32_t> companies) {
        // Both steps run in December of the ending year. The companies are closed in one loop and
        // opened in a second, so none starts its new year while another still has to close. The
        // date moves last: a year noted during the pass is one less than the current year once
        // this returns.
        setMonth(12);
        for (uint32_t id : companies)
            Company::closeYear(getCompany(id));
        for (uint32_t id : companies)
            Company::openYear(getCompany(id));
        setDate(g_gameState.date.year + 1, 1, 28, 0, 0);
    }
};

TEST_F(YearEnd, ChangesAreCompressedAndClampedAndTheSalaryFollowsTheRating) {
    struct Change {
        double p, q;
        float x;
    };
    // Falls stay linear: from 10 to 2 is -0.8. Rises are compressed by a square root: from 10 to
    // 30 is a change of 2 and gives 1.4142, while from 1 to 10 is a change of 9, whose root 3 is
    // cut to 2.
    for (const Change& c : {Change{2, 10, -0.8f}, Change{10, 1, 2.0f}, Change{10, 10, 0.0f},
                            Change{30, 10, 1.4142135f}, Change{0, 10, -1.0f}})
        EXPECT_FLOAT_EQ(yearEndChange(c.p, c.q), c.x) << c.p << " from " << c.q;
    struct Salary {
        int32_t old, rating;
        double revenue;
        int32_t level, salary;
    };
    // With rating and revenue at 0, each step up in level takes 2000 off: 11000, 9000, 7000 from
    // an old salary of 10000. The 1000 row shows the pay staying at 1000 despite a rating of -100,
    // and the last row shows that negative revenue gives the same 7000 as none.
    for (const Salary& s :
         {Salary{10000, 0, 0, 2, 7000}, Salary{10000, 0, 0, 1, 9000}, Salary{10000, 0, 0, 0, 11000},
          Salary{1000, -100, 0, 2, 1000}, Salary{10000, 0, -5.0e6, 2, 7000}})
        EXPECT_EQ(reviewedChairmanSalary(s.old, s.rating, s.revenue, s.level), s.salary)
            << s.old << " " << s.rating;
    // A positive score below a price of 10 is scaled by the price.
    EXPECT_DOUBLE_EQ(yearScore(1.0, 1.0, 5.0), std::sqrt(50.0) * 7.07 * 1.8 * 0.5);
    // A negative score is not scaled by the price, so the factor 0.5 is absent here. The root
    // arguments 50 and 5 fit weights of 20 on the first change and 30 on the second: 20 + 30 = 50,
    // and -20 + 15 = -5, with the sign put back after the root.
    EXPECT_DOUBLE_EQ(yearScore(-1.0, 0.5, 5.0), -(std::sqrt(5.0) * 7.07) * 1.8);
}

TEST_F(YearEnd, AFoundingYearIsScoredAgainstTheFoundingPriceWithHalfTheWeight) {
    const uint32_t chairman = joinPlayer(true);
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6, chairman);
    Company* c = getCompany(id);
    setMonth(12);
    // The statistics are read in December and before the close, so that the expectation starts
    // from the same figures as closeYear does.
    const double p = Company::statistic(c, 0);
    double e = Company::statistic(c, 3);
    if (e == 0.0) e = 0.01;
    // Earnings are measured against 2. Zero earnings become 0.01, so g is -0.995, its change from
    // 1 is -0.995 and half of that, -0.4975, enters the score. A loss gives g = -1, hence a change
    // of -1 whatever its size.
    const double g = e > 0.0 ? e / 2.0 - 1.0 : -1.0;
    const double s = yearScore(yearEndChange(p, 50.0), yearEndChange(g + 1.0, 1.0) * 0.5, p);
    Company::closeYear(c);
    // The company's rating takes half of what the player's reputation takes: a score of -40 would
    // give -9 and -18. Truncation is toward zero for either sign. The unary plus passes the
    // field's value, so the macro binds its reference to a temporary and not to the record's
    // member.
    EXPECT_EQ(+c->chairmanRating, int32_t(std::trunc(0.45 * 0.5 * s)));
    EXPECT_EQ(+getPlayer(chairman)->reputation, int32_t(std::trunc(0.45 * s)));
    EXPECT_FLOAT_EQ(+c->revenueFactor, 1.0f); // a company of age 0 stays at 1
}

TEST_F(YearEnd, AThreeYearRunRollsEveryHistory) {
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6);
    Company* c = getCompany(id);
    c->territories[4].loadsInThisYear = 9;
    c->territories[4].loadsIn = 12;
    c->territories[4].loadsOutByCargoThisYear[3] = 2;
    for (int year = 1; year <= 3; ++year) {
        // Income grows by 3e7 a year, so that each history row holds a different amount and a row
        // shifted to the wrong place shows up.
        Company::bookIncome(c, kPassengerRevenueLine, 3.0e7 * year);
        c->loadsThisYear = 5;
        c->dividendsPaidThisYear = 1.5f;
        yearEnd({id});
    }
    // Row 0 is the year closed last: 9e7, then 6e7, then 3e7. Row 3 is still empty after three
    // closes.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(+c->ledgerHistory[row][0], 3.0e7 * (3 - row)) << row;
    EXPECT_EQ(+c->ledgerHistory[3][0], 0.0);
    EXPECT_EQ(+c->ledger[0], 0.0);
    // The balance sheet is copied into the history but carries on, unlike the ledger, which starts
    // the new year at 0.
    EXPECT_EQ(+c->balanceHistory[0][kCashItem], +c->balance[kCashItem]);
    EXPECT_GT(+c->balanceHistory[0][kCashItem], +c->balanceHistory[2][kCashItem]);
    EXPECT_NE(+c->statisticsHistory[2][0], 0.0);
    EXPECT_EQ(+c->statisticsHistory[3][0], 0.0);
    // Only the counters of the current year are cleared; the running total loadsIn keeps its 12.
    EXPECT_EQ(+c->territories[4].loadsInThisYear, 0);
    EXPECT_EQ(+c->territories[4].loadsIn, 12);
    EXPECT_EQ(+c->territories[4].loadsOutByCargoThisYear[3], 0);
    EXPECT_EQ(+c->loadsThisYear, 0);
    EXPECT_EQ(+c->dividendsPaidThisYear, 0.0f);
    // Overhead over three counted years: (9e7 + 6e7) / 3 = 5e7, f = sqrt(500) compressed twice.
    double f = std::sqrt(500.0);
    // The excess over 10 is halved, then the excess over 15: 22.36 becomes 16.18 and then 15.59.
    // Taken as a percentage of 5e7, that is an overhead of about 7.8 million.
    f = (f - 10.0) * 0.5 + 10.0;
    f = (f - 15.0) * 0.5 + 15.0;
    EXPECT_EQ(+c->overhead, int32_t(std::trunc(f * 5.0e7 * 0.01)));
    EXPECT_TRUE(balanced(c));
}

TEST_F(YearEnd, ShareholdersWarnThenVoteOutAFailingChairman) {
    useTexts("2275 \"%1 voted out of %2\"\n2276 \"OUT!\"\n2277 \"Shareholders are restless\"\n");
    const uint32_t chairman = joinPlayer(true);
    g_localPlayerId = int32_t(chairman);
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e6, chairman);
    getCompany(id)->chairmanSince = uint16_t(g_gameState.date.year - 5);
    getCompany(id)->controllingPlayer = chairman;
    ageBy(id, 5);
    // Three bad years are written straight into the history rows, which spares the test from
    // running them.
    for (int row = 0; row < 3; ++row) {
        getCompany(id)->statisticsHistory[row][12] = -50.0;
        getCompany(id)->statisticsHistory[row][3] = 0.0;
    }
    getCompany(id)->chairmanRating = -300;
    yearEnd({id});
    EXPECT_EQ(+getCompany(id)->controllingPlayer, chairman);
    EXPECT_EQ(deferredCount(), 1);
    // The pass has already moved the calendar on, so the year that was closed is the current one
    // minus 1.
    EXPECT_EQ(+getCompany(id)->lastWarningYear, g_gameState.date.year - 1);
    // The close writes the rating anew, so it is set back to -300 to make the second year as poor
    // as the first. Only this second pass, with a warning already given, removes the chairman.
    getCompany(id)->chairmanRating = -300;
    yearEnd({id});
    EXPECT_EQ(+getCompany(id)->controllingPlayer, 0u);
    EXPECT_EQ(+getPlayer(chairman)->company, 0u);
}

TEST_F(YearEnd, ThreeFailingYearsInARowDissolveTheCompany) {
    useTexts("2278 \"Close to ruin\"\n2279 \"%1 is gone\"\n2280 \"FAILED!\"\n");
    const uint32_t chairman = joinPlayer(true);
    g_localPlayerId = int32_t(chairman);
    const uint32_t id = foundCompany(10000, 1.0f, 10000.0, chairman);
    const uint32_t other = foundCompany();
    g_gameState.rules[kTakeOverRule] = 0; // no vote-out warnings in between
    Company::moveCash(getCompany(id), kCashItem, -1.0e6);
    for (int year = 1; year <= 3; ++year) {
        EXPECT_EQ(+getCompany(id)->active, 1u) << year;
        Company::bookIncome(getCompany(id), kOverheadLine, -50000.0);
        // Checked before the year's own close: the one warning comes from the close of year 2, so
        // it is first seen in round 3. The first failing year passes without a message.
        EXPECT_EQ(deferredCount(), year == 3 ? 1 : 0);
        yearEnd({id, other});
    }
    EXPECT_EQ(deferredCount(), 1);
    EXPECT_EQ(+getCompany(id)->active, 0u);
    EXPECT_EQ(getCompanyCount(), 1);
    EXPECT_EQ(+getPlayer(chairman)->company, 0u);
    EXPECT_EQ(+getCompany(other)->active, 1u);
}

// Both year-end warnings reach the local chairman unless messages are suppressed (as while a computer
// company tries its refinancing); the scenario's economy-news switches do not silence them.
TEST_F(YearEnd, TheYearEndWarningsAreSilencedOnlyBySuppressedMessages) {
    useTexts("2277 \"Shareholders are restless\"\n2278 \"Close to ruin\"\n");
    const struct {
        bool newsOff, suppressed;
        int warnings;
    } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 0}};
    for (const auto& k : cases) {
        // The vote warning: a poor chairman of five bad years, most shares in public hands.
        resetMessagesState();
        g_gameState.rules[kTakeOverRule] = 1;
        const uint32_t voter = joinPlayer(true);
        g_localPlayerId = int32_t(voter);
        const uint32_t voted = foundCompany(10000, 50.0f, 1.0e6, voter);
        getCompany(voted)->chairmanSince = uint16_t(g_gameState.date.year - 5);
        ageBy(voted, 5);
        for (int row = 0; row < 3; ++row) {
            getCompany(voted)->statisticsHistory[row][12] = -50.0;
            getCompany(voted)->statisticsHistory[row][3] = 0.0;
        }
        getCompany(voted)->chairmanRating = -300;
        g_scenario.economyMessagesOff[0] = k.newsOff ? 1 : 0;
        g_suppressMessages = k.suppressed;
        yearEnd({voted});
        EXPECT_EQ(deferredCount(), k.warnings) << "vote " << k.newsOff << k.suppressed;

        // The failure warning: a second failing year in a row.
        resetMessagesState();
        g_gameState.rules[kTakeOverRule] = 0;
        // The second half needs its own chairman, and the local player moves to him, because the
        // warnings are meant for the chairman who sits at this machine.
        const uint32_t owner = joinPlayer(true);
        g_localPlayerId = int32_t(owner);
        const uint32_t failing = foundCompany(10000, 1.0f, 10000.0, owner);
        Company::moveCash(getCompany(failing), kCashItem, -1.0e6);
        Company::bookIncome(getCompany(failing), kOverheadLine, -50000.0);
        yearEnd({failing});
        EXPECT_EQ(deferredCount(), 0);
        Company::bookIncome(getCompany(failing), kOverheadLine, -50000.0);
        g_suppressMessages = k.suppressed;
        yearEnd({failing});
        EXPECT_EQ(deferredCount(), k.warnings) << "failure " << k.newsOff << k.suppressed;
        g_suppressMessages = false;
    }
}

// With the options record dimming other companies' track, a merger rebuilds the map's track drawing,
// so the track taken over is drawn as the buyer's own; without the switch the drawing is left alone.
TEST_F(YearEnd, AMergerRedrawsTheTakenTrackWhenForeignTrackIsDimmed) {
    OptionsRecord options{};
    OptionsRecord* const saved = g_options;
    g_options = &options;
    installMarkDrain(); // as the map view does when it starts: the merger's marks are drawn at the frame
    // Light offset of the track drawn in cell (5, 5). The -99 for a cell without track matches
    // neither expected value, so missing track fails the test too.
    const auto tint = [] {
        CellDrawNode nodes[8];
        const int32_t n = cellDrawNodes(5, 5, nodes, 8);
        for (int32_t i = 0; i < n; ++i)
            if (nodeLayer(nodes[i]) == kTrackLayer) return int32_t(nodes[i].lightDelta);
        return -99;
    };
    for (const bool dim : {false, true}) {
        options.dimForeignTrack = dim ? 1 : 0;
        const uint32_t buyer = foundCompany(10000, 50.0f, 1.0e7);
        const uint32_t target = foundCompany(5000, 20.0f, 1.0e5);
        MapCell::addTrackPiece(cellAt(5, 5), 0x11, 0, false, target, true);
        g_currentCompanyId = int32_t(buyer);
        refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        // The offset is -8 in both rounds, so the switch does not decide this redraw. It decides
        // only whether the merger starts another one.
        ASSERT_EQ(tint(), -8) << "another company's track is dimmed";
        Company::absorbCompany(getCompany(buyer), target, 20);
        drawWorldMarks();
        // Without the rebuild the old picture stays at -8, although the piece has changed owner by
        // then.
        EXPECT_EQ(tint(), dim ? 0 : -8) << dim;
        MapCell::setTrackMask(cellAt(5, 5), 0, 0, true);
    }
    g_currentCompanyId = 0;
    g_options = saved;
}

TEST_F(YearEnd, AMergerPaysTheHoldersTakesThePropertyAndLosesBondsPastTwenty) {
    const uint32_t longHolder = joinPlayer(true, 0.0), shortHolder = joinPlayer(false, 0.0);
    const uint32_t buyer = foundCompany(10000, 50.0f, 1.0e7);
    const uint32_t target = foundCompany(5000, 20.0f, 1.0e5);
    const uint32_t third = foundCompany(1000, 10.0f, 1.0e5);
    hold(longHolder, target, 3000);
    hold(shortHolder, target, -1000);
    hold(longHolder, third, 700);
    Company* a = getCompany(buyer);
    Company* b = getCompany(target);
    // B's slots 0 to 6 are written twice, since i % 8 wraps: they end as 2008 to 2014, and slot 7
    // keeps 2007. A has room for five more after its 15, so its slots 15 to 19 take 2008 to 2012,
    // and 2013, 2014 and 2007 are dropped.
    for (int i = 0; i < 15; ++i) {
        a->bonds[i] = Bond{1000, 1850, 0.05f};
        b->bonds[i % 8] = Bond{2000 + i, 1860, 0.06f};
    }
    a->bondCount = 15;
    b->bondCount = 8;
    const uint32_t station = addStation(target, 3, 3);
    const uint32_t train = addTrain(1);
    getTrain(train)->owner = int32_t(target);
    MapCell::addTrackPiece(cellAt(5, 5), 0x11, 0, false, target, true);
    const double cash = a->balance[kCashItem];

    Company::absorbCompany(a, target, 20);
    EXPECT_EQ(+getPlayer(longHolder)->cash, 60000.0);
    EXPECT_EQ(+getPlayer(shortHolder)->cash, -20000.0);
    // The buyer pays for all 5000 shares, not just those the players hold, and receives the
    // target's cash. With these figures the two amounts are both 100000 and cancel out.
    EXPECT_EQ(+a->balance[kCashItem], cash - 5000 * 20.0 + 1.0e5);
    EXPECT_EQ(+a->bondCount, 20);
    EXPECT_EQ(+a->bonds[19].principal, 2012); // B's fifth bond; its last three are lost
    EXPECT_EQ(+getStation(station)->owner, buyer);
    EXPECT_EQ(+getTrain(train)->owner, int32_t(buyer));
    EXPECT_EQ(+getTrackPiece(cellAt(5, 5)->trackPiece)->owner, buyer);
    EXPECT_EQ(+b->active, 0u);
    EXPECT_EQ(getCompanyCount(), 2);
    EXPECT_TRUE(balanced(a));
    // The third company's column moved down with its place in the roster.
    EXPECT_EQ(Company::activeSlot(getCompany(third)), 1);
    // Holdings are indexed by roster slot, not by company id. The 700 shares move from column 2 to
    // column 1, over the 3000 of the absorbed company, and column 2 must be emptied or the same
    // shares would stand there twice.
    EXPECT_EQ(+getPlayer(longHolder)->holdings[1], 700);
    EXPECT_EQ(+getPlayer(longHolder)->holdings[2], 0);
}

TEST_F(YearEnd, DissolvingLeavesOrRemovesThePropertyOnTheMap) {
    createNewWorld(48, 48);
    prepareCargoTypes();
    for (int demolish = 0; demolish < 2; ++demolish) {
        const uint32_t id = foundCompany();
        const uint32_t building = createBuilding(2, 2, stationTypeRow(0, 0), 0, int32_t(id), 0, -1);
        ASSERT_NE(building, 0u);
        // The station's id is taken now, because the building may be deleted by the time it is
        // needed.
        const uint32_t station = getBuilding(building)->station;
        MapCell::addTrackPiece(cellAt(9, 9), 0x11, 0, false, id, true);
        const uint32_t train = addTrain(1);
        getTrain(train)->owner = int32_t(id);
        Company::dissolve(getCompany(id), demolish);
        // Trains go in both rounds; only buildings, stations and track can stay behind without an
        // owner.
        EXPECT_FALSE(isLiveRecord(g_trainTable, train));
        EXPECT_EQ(+getCompany(id)->active, 0u);
        if (demolish) {
            EXPECT_TRUE(getBuilding(building)->deleted);
            EXPECT_FALSE(isLiveRecord(g_stationTable, station));
            EXPECT_EQ(+cellAt(9, 9)->trackPiece, 0);
        } else {
            EXPECT_EQ(+getStation(station)->owner, 0u);
            EXPECT_EQ(+getBuilding(building)->owner, 0);
            ASSERT_NE(+cellAt(9, 9)->trackPiece, 0);
            EXPECT_EQ(+getTrackPiece(cellAt(9, 9)->trackPiece)->owner, 0);
            // The next round builds on the same cells, so what was left standing is cleared by
            // hand.
            Building::demolish(getBuilding(building), 0);
            MapCell::setTrackMask(cellAt(9, 9), 0, 0, true);
        }
    }
}

TEST_F(YearEnd, IndustriesAreBoughtAndSoldAtHalfTheirPrice) {
    createNewWorld(48, 48);
    prepareCargoTypes();
    const uint32_t id = foundCompany(10000, 50.0f, 1.0e7);
    int32_t row = -1;
    for (int r = 0; r < kBuildingTypeRows && row < 0; ++r)
        if (kBuildingTypes[r].kind != 0) row = r;
    const uint32_t building = createBuilding(4, 4, row, 0, -1, 0, -1);
    ASSERT_NE(building, 0u);
    Company* c = getCompany(id);
    // The price is asked before the purchase, while the building still has no owner, and serves
    // for both the purchase and the sale.
    const int32_t price = Building::price(getBuilding(building), id);
    const double cash = c->balance[kCashItem];
    Company::executeIndustryTrade(c, building, 1);
    EXPECT_EQ(+getBuilding(building)->owner, id);
    EXPECT_EQ(+c->balance[kCashItem], cash - price);
    EXPECT_EQ(+c->balance[kIndustriesItem], double(price));
    Company::executeIndustryTrade(c, building, 1); // owned: nothing
    EXPECT_EQ(+c->balance[kCashItem], cash - price);
    Company::executeIndustryTrade(c, building, 0);
    EXPECT_EQ(+getBuilding(building)->owner, 0);
    // The halving is done in integers and the odd unit goes to the seller: a price of 101 loses 50
    // and returns 51.
    EXPECT_EQ(+c->balance[kCashItem], cash - price + price - price / 2);
    EXPECT_TRUE(balanced(c));

    // Each trade marks the building's footprint widened by two cells for the map to redraw.
    const Building* b = getBuilding(building);
    installMarkDrain();
    for (const int32_t buy : {1, 0}) {
        // The boxes are emptied before each trade, so a set box can only come from that trade. The
        // building is unowned at this point, hence the order buy, then sell.
        for (DirtyBox* box : {&g_rotationBox[0], &g_rotationBox[1], &g_rotationBox[2], &g_rotationBox[3]})
            *box = DirtyBox{};
        Company::executeIndustryTrade(c, building, buy);
        drawWorldMarks(); // the frame draws what the trade marked
        for (const DirtyBox& box : g_rotationBox) {
            ASSERT_TRUE(box.set) << buy;
            EXPECT_EQ((std::array<int32_t, 4>{box.x0, box.y0, box.x1, box.y1}),
                      (std::array<int32_t, 4>{b->box[0] - 2, b->box[1] - 2, b->box[2] + 2, b->box[3] + 2}))
                << buy;
        }
    }

    // Through the requests and command 45: the buy-buildings right is needed, then the sale is free.
    const uint32_t t = uint32_t(uint8_t(getBuilding(building)->territory));
    c->territories[t].access = 0;
    EXPECT_EQ(Company::requestBuyIndustry(c, building), 0u);
    EXPECT_EQ(+getBuilding(building)->owner, 0);
    c->territories[t].access = 4;
    EXPECT_EQ(Company::requestBuyIndustry(c, building), 1u);
    EXPECT_EQ(+getBuilding(building)->owner, id);
    EXPECT_EQ(Company::requestSellIndustry(c, building), 1u);
    EXPECT_EQ(+getBuilding(building)->owner, 0);
}

TEST_F(YearEnd, NamesComeFromTheLargerCityAndFallBackWhenTooLong) {
    useTexts("2281 \"%1 Eastern\"\n2282 \"%1 Western\"\n2283 \"%1 Southern\"\n2284 \"%1 Northern\"\n"
             "2285 \"%1 Railroad\"\n2286 \"%1 Lines\"\n");
    City big{}, small{}, longName{};
    std::strcpy(big.name, "Brightwater");
    big.size = 3;
    big.x = 5;
    big.y = 5;
    std::strcpy(small.name, "Ashby");
    small.size = 1;
    small.x = 5;
    small.y = 11;
    std::strcpy(longName.name, "Abcdefghijklmnopqrstu");
    longName.size = 0;
    longName.x = 5;
    longName.y = 5;
    const uint32_t a = add(g_cityTable, big), b = add(g_cityTable, small), c = add(g_cityTable, longName);
    std::string name;
    int pairs = 0, others = 0;
    for (int i = 0; i < 40; ++i) {
        // The smaller city is passed first, yet the larger one leads the name, so size decides and
        // not argument order. Ashby lies at the same x with a larger y, which makes the direction
        // Southern. The return value is the length plus one.
        const uint32_t n = makeNameFromTwoCities(name, b, a);
        EXPECT_EQ(n, name.size() + 1);
        if (name == "Brightwater & Ashby")
            ++pairs;
        else {
            EXPECT_TRUE(name == "Brightwater Southern") << name;
            ++others;
        }
        // "Brightwater & " and the 21 letters of the other name make 35 characters, over the limit
        // of 30, so the pair form cannot be used and the name is built from the larger city alone.
        makeNameFromTwoCities(name, a, c);
        EXPECT_LE(name.size(), 30u);
        EXPECT_NE(name.find("Brightwater"), std::string::npos) << name;
    }
    // The form is picked anew on each call, so both must turn up within the 40 rounds.
    EXPECT_GT(pairs, 0);
    EXPECT_GT(others, 0);
}

} // namespace
