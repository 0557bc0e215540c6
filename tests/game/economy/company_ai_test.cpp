// The computer opponents' monthly turn: the company step's timers and gates, the manager review, the
// finances (refinancing trial, bankruptcy, dividend) and the computer chairman's founding and investing.
#include "economy/company_ai.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "economy/route_planner.h"
#include "engine/format.h"
#include "game/economy/economy_fixture.h"
#include "railway/building.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "sim/new_world.h"
#include "world/tables/fixed_tables.h"
#include "world/world_hash.h"

#include <cstdio>
#include <cstring>

namespace {

// Puts the tests on a fresh 64 x 64 world with all rules switched off, so that a test names the
// rules its case depends on and the rest cannot interfere. Dates, players and companies come from
// EconomyTest; what is added here is the globals the computer step reads and the books it judges a
// company by.
class CompanyAi : public EconomyTest {
  protected:
    // The order matters: creating the world sets scenario values of its own, so the rules are
    // cleared and the finance setting lowered after it. Done earlier, the new world's values would
    // win.
    void SetUp() override {
        EconomyTest::SetUp();
        createNewWorld(64, 64);
        prepareCargoTypes();
        std::memset(g_gameState.rules, 0, sizeof g_gameState.rules);
        // The finances below are reckoned at finance setting 0; a new world holds 1.
        g_scenario.computerFinanceSetting = 0;
    }
    // These globals outlive the test object, so whatever a test leaves in them would reach the
    // next one. The finance setting goes back to 1, the value a new world holds, and not to the 0
    // used here.
    void TearDown() override {
        g_plannerCompanyId = 0;
        g_scenario.computerFinanceSetting = 1;
        g_scenario.computerOpponentsOff = false;
        EconomyTest::TearDown();
    }
    // Adds to the rules already on and switches none off, so a test can run a pass without rules
    // first and call this before a second pass over the same world.
    static void rulesOn(std::initializer_list<int> rules) {
        for (int r : rules)
            g_gameState.rules[r] = 1;
    }
    // A computer chairman of the profile and his company.
    uint32_t chairedCompany(int8_t profile, double capital = 100000.0) {
        // The chairman is a computer player, and his profile row is written before the company
        // exists. The company is also handed to him explicitly through controllingPlayer, the
        // field the monthly pass test sets to tell a human's company from a computer's.
        const uint32_t chairman = joinPlayer(false, 100000.0);
        getPlayer(chairman)->profile = profile;
        const uint32_t id = foundCompany(10000, 50.0f, capital, chairman);
        getCompany(id)->controllingPlayer = chairman;
        return id;
    }
    // Row 0 is last year, row 1 the year before. The whole row is cleared first because net income
    // is the sum over all ledger lines; with one line filled, that sum is exactly the amount
    // given.
    static void setNetIncome(uint32_t company, uint32_t row, double amount) {
        std::memset(getCompany(company)->ledgerHistory[row], 0, sizeof(double) * kLedgerLines);
        getCompany(company)->ledgerHistory[row][0] = amount;
    }
};

// Planning waits d days (180..360) x 2 without a chairman, x (300 - trait 5) x 0.005 with one.
TEST_F(CompanyAi, PlanningIntervalByTheChairmansPace) {
    // All three rules are needed before the planning timer is looked at; the next test leaves one
    // out.
    rulesOn({12, 13, 14});
    struct Case {
        int8_t profile; // -1: no chairman
        // With trait 5 at 200 the factor is (300 - 200) x 0.005 = 0.5, so 180..360 days become
        // 90..180. Without a chairman the factor is 2, which gives 360..720.
        uint32_t lowDays, highDays;
    } cases[] = {{-1, 360, 720}, {0, 180, 360}, {3, 90, 180}}; // profile 3 has trait 5 = 200
    for (const Case& k : cases) {
        const uint32_t id = k.profile < 0 ? foundCompany(10000, 50.0f, 100000.0) : chairedCompany(k.profile);
        uint32_t low = UINT32_MAX, high = 0;
        for (int run = 0; run < 40; ++run) {
            // One minute in the past makes the planning due on this call. It has to be set again
            // in each run, because the step has just moved it months ahead.
            getCompany(id)->nextPlanningTime = int32_t(g_gameState.minuteCounter - 1);
            aiCompanyStep(id); // no city to link: the step ends after setting the next time
            // The field holds a moment on the minute counter, so the current minute is taken off
            // to get the wait. The clock stands still during the runs, which keeps the 40 waits
            // comparable.
            const uint32_t wait = uint32_t(getCompany(id)->nextPlanningTime) - g_gameState.minuteCounter;
            low = std::min(low, wait), high = std::max(high, wait);
        }
        EXPECT_GE(low, k.lowDays * 1440) << int(k.profile);
        EXPECT_LE(high, k.highDays * 1440) << int(k.profile);
        // Bounds alone would also pass for a constant wait. Without a chairman the range is 360
        // days wide, so the shortest and longest of the 40 draws must lie more than 180 days, or
        // 259,200 minutes, apart.
        EXPECT_GT(high - low, (k.highDays - k.lowDays) * 1440 / 2) << "the wait is drawn over the range";
        EXPECT_EQ(g_plannerCompanyId, 0u) << "the current company is released on the early exit";
    }
}

// Rule 13 is the one left out. An overdue timer that keeps its old value shows that the planning
// branch was not entered, while the train planning stamp shows that the step itself ran on.
TEST_F(CompanyAi, PlanningNeedsAllThreeExpansionRules) {
    rulesOn({12, 14});
    const uint32_t id = foundCompany();
    getCompany(id)->nextPlanningTime = int32_t(g_gameState.minuteCounter - 1);
    aiCompanyStep(id);
    EXPECT_EQ(+getCompany(id)->nextPlanningTime, int32_t(g_gameState.minuteCounter - 1));
    EXPECT_EQ(+getCompany(id)->lastTrainPlanningTime, +g_gameState.minuteCounter)
        << "trains are planned anyway";
}

TEST_F(CompanyAi, ManagersAreReviewedOnlyInOddYearsOnceAYear) {
    const uint32_t id = foundCompany();
    ageBy(id, 2);
    // The company is old enough here, so the even year is what holds the review back: the review
    // year stays 0 and the manager stays -1, meaning none.
    aiCompanyStep(id); // 1830
    EXPECT_EQ(+getCompany(id)->managerReviewYear, 0u);
    EXPECT_EQ(+getCompany(id)->manager, -1);

    setDate(1831, 3, 28, 0, 0);
    aiCompanyStep(id);
    EXPECT_EQ(+getCompany(id)->managerReviewYear, 1831u);
    const int32_t hired = getCompany(id)->manager;
    ASSERT_GE(hired, 0) << "a company without a manager hires the best";
    // The hire is recorded on both sides, the manager's number in the company and the company's id
    // in the owner table. The two have to agree.
    EXPECT_EQ(g_gameState.managerOwners[hired], id);
    EXPECT_EQ(+getCompany(id)->ledger[kSalariesLine], 0.0) << "no signing payment";

    // Frees all managers and leaves the company without one, the same situation in which it hired
    // a moment ago. The review year is left at 1831, so that alone can stop a second hire.
    std::memset(g_gameState.managerOwners, 0, sizeof g_gameState.managerOwners);
    Company::applyManagerEffects(getCompany(id), hired, 1);
    getCompany(id)->manager = -1;
    aiCompanyStep(id);
    EXPECT_EQ(+getCompany(id)->manager, -1) << "reviewed already this year";
}

// Terms from last year's books; a gain counts three quarters, a cost a quarter more; nothing in the
// founding year.
TEST_F(CompanyAi, ManagerValueFromLastYearsBooks) {
    const uint32_t id = foundCompany();
    // The evaluation is passed only the manager's number and takes the company from this global,
    // so it has to be set before the first call. TearDown clears it.
    g_plannerCompanyId = id;
    Company* c = getCompany(id);
    c->ledgerHistory[0][0] = 100000.0; // revenue line 0
    c->ledgerHistory[0][5] = -40000.0; // track upkeep
    // The history row is already filled, so the zero comes from the company's age and not from
    // empty books.
    EXPECT_EQ(evaluateManagerForCompany(7), 0) << "founded this year";
    ageBy(id, 1);
    // Manager 7: effect 62 +10 -> 100000 x 10 % = 10000, counted 2500 + 5000.
    EXPECT_EQ(evaluateManagerForCompany(7), 7500);
    // Manager 38: effect 9 -25 with a young company's 300000 x 0.7 -> -52500 x 1.25; effect 12 -10 on
    // line 5 -> 4000 x 3/4.
    EXPECT_EQ(evaluateManagerForCompany(38), -65625 + 3000);
    // Manager 1: effect 15 -10 on revenue x 0.01 -> trunc(-100) x 1.25.
    EXPECT_EQ(evaluateManagerForCompany(1), -125);
}

TEST_F(CompanyAi, IndustriesAreConsideredFromMonthEightWithTwoStationsAtLevelTwo) {
    rulesOn({16});
    g_gameState.difficulty[6] = 2;
    // Takes the first building type that has a kind and whose kind carries flag 1; the loop stops
    // as soon as row is set. Searching the tables keeps the test free of a fixed row number.
    int32_t row = -1;
    for (int r = 0; r < kBuildingTypeRows && row < 0; ++r)
        if (kBuildingTypes[r].kind != 0 && kBuildingKinds[kBuildingTypes[r].kind].flag == 1) row = r;
    ASSERT_GE(row, 0);
    const uint32_t building = createBuilding(30, 30, row, 0, -1, 0, -1);
    ASSERT_NE(building, 0u);
    getBuilding(building)->rating = 150;
    getBuilding(building)->profit = 500;
    const uint32_t id = foundCompany(10000, 50.0f, 5.0e6);
    // Full access in each territory, so that the station count and the level are what decide the
    // cases below.
    for (CompanyTerritoryBlock& t : getCompany(id)->territories)
        t.access = 15;

    getCompany(id)->stationCount = 2;
    setMonth(7);
    aiCompanyStep(id);
    // Everything else is in place in month 7, so a time still at 0 shows that the month check
    // comes before the review is stamped.
    EXPECT_EQ(+getCompany(id)->lastIndustryReviewTime, 0u) << "no review before month 8";

    // Each of the first two cases misses one condition by one. The buying case has to come last,
    // since the building then belongs to the company and a later case could no longer show it
    // unbought.
    struct Case {
        uint32_t stations;
        uint8_t level;
        bool bought;
    } cases[] = {{1, 2, false}, {2, 1, false}, {2, 2, true}};
    setMonth(8);
    for (const Case& k : cases) {
        getCompany(id)->stationCount = k.stations;
        g_gameState.difficulty[6] = k.level;
        // Makes the review due again; the cases share one month, and the previous pass has just
        // stamped the time.
        getCompany(id)->lastIndustryReviewTime = 0;
        aiCompanyStep(id);
        // The purchase is queued as a command, so the owner does not change until the queue has
        // run.
        runQueuedCommands();
        // The time is stamped in the refused cases too: a company that fails the station or level
        // condition has still had its review.
        EXPECT_EQ(+getCompany(id)->lastIndustryReviewTime, +g_gameState.minuteCounter);
        EXPECT_EQ(getBuilding(building)->owner == id, k.bought) << k.stations << " " << int(k.level);
    }
}

TEST_F(CompanyAi, BankruptcyAtNetIncomeOfMinus20000ThreeYearsRunning) {
    rulesOn({3});
    useTexts("182 \"%1 is bankrupt\"\n");
    // The limit itself counts as failing: three years at -20,000 end in bankruptcy, while one
    // dollar better in each year does not.
    for (const double income : {-20000.0, -19999.0}) {
        const uint32_t id = foundCompany(10000, 50.0f, 0.0);
        ageBy(id, 3);
        // Founded without capital, the company now stands at 400,000 below zero in cash in both
        // cases, so the income is the one difference between them.
        Company::moveCash(getCompany(id), kCashItem, -400000.0);
        for (uint32_t row = 0; row < 3; ++row)
            setNetIncome(id, row, income);
        aiManageFinances(id);
        // Compares two truths, so the -19,999 case also proves that no bankruptcy year was
        // written.
        EXPECT_EQ(+getCompany(id)->bankruptcyYear == int32_t(g_gameState.date.year), income <= -20000.0)
            << income;
    }
}

// December: a = (3 this year + 2 last + the year before) / 6; d = a x 0.1 / shares with many public
// shares; below 0.1 nothing, else the mean of the new and the old figure cut to a tenth.
TEST_F(CompanyAi, DecemberDividendDecision) {
    rulesOn({8});
    setMonth(12);
    // An income of 5,000 over 10,000 shares gives d = 0.05, below the 0.1 limit, so even an old
    // dividend of 0.5 drops to nothing. An income of 100,000 gives d = 1.0, and the mean with the
    // old 0.2 is 0.6.
    struct Case {
        double income;
        float old;
        float expected;
    } cases[] = {{5000.0, 0.5f, 0.0f}, {60000.0, 0.5f, 0.6f}, {100000.0, 0.2f, 0.6f}};
    for (const Case& k : cases) {
        const uint32_t id = foundCompany(10000, 50.0f, 1.0e7);
        ageBy(id, 4);
        Company* c = getCompany(id);
        c->dividendPerShare = k.old;
        c->statisticsHistory[0][0] = 50.0; // last year's price: the ceiling stays clear
        for (uint32_t row = 0; row < 3; ++row)
            setNetIncome(id, row, k.income);
        // This year's books get the same income as the past rows, so the weighted mean equals it:
        // (3 + 2 + 1) x 60,000 / 6 = 60,000.
        c->ledger[0] = k.income;
        aiManageFinances(id);
        EXPECT_NEAR(+getCompany(id)->dividendPerShare, k.expected, 1e-6) << k.income;
        // The decision is marked as taken for the year even where it ends in no dividend.
        EXPECT_EQ(+getCompany(id)->dividendReviewYear, g_gameState.date.year);
    }
}

// No rule is switched on here, so the setting works on the dividend without rule 8, which the
// December decision needs.
TEST_F(CompanyAi, FinanceSettingCutsOrStopsTheDividend) {
    const uint32_t id = foundCompany();
    for (const auto& [setting, expected] : {std::pair{1, 0.33f}, std::pair{2, 0.0f}}) {
        g_scenario.computerFinanceSetting = uint8_t(setting);
        // Has to be restored for each setting, as the pass before has already cut it.
        getCompany(id)->dividendPerShare = 0.5f;
        aiManageFinances(id);
        EXPECT_NEAR(+getCompany(id)->dividendPerShare, expected, 1e-6);
    }
}

// Dear bonds are worth exchanging: the trial finds it on the live record and puts it back exactly;
// only with rules 6 and 7 are the bonds then repaid.
TEST_F(CompanyAi, RefinancingTrialLeavesTheWorldAsItWas) {
    // Lets the company issue bonds whatever its rating, for the setup below and for the
    // replacement bonds the trial considers.
    g_gameState.minimumCreditRating = 0.0f;
    const uint32_t id = foundCompany(10000, 50.0f, 3.0e6);
    ageBy(id, 5);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Company::issueBond(getCompany(id), 500000, 20, 0), 1);
    // The rate is overwritten after the issue to make the bonds dear: 20 % on three bonds of
    // 500,000 costs 300,000 a year.
    for (int i = 0; i < 3; ++i)
        getCompany(id)->bonds[i].rate = 0.2f;
    const uint64_t before = computeWorldHash();
    const int32_t seed = getRandomSeed();
    aiManageFinances(id);
    // The trial changes the live company and takes the changes back, so a field it forgot would
    // show up as a different hash. The random seed and the message switch are compared separately
    // for the same reason.
    EXPECT_EQ(computeWorldHash(), before);
    EXPECT_EQ(getRandomSeed(), seed);
    EXPECT_FALSE(g_suppressMessages);

    // The same company is taken through the finances again; as the first pass left the world
    // unchanged, the repayment can be put down to these two rules.
    rulesOn({6, 7});
    aiManageFinances(id);
    EXPECT_EQ(+getCompany(id)->bondCount, 0) << "all three dear bonds repaid";
}

TEST_F(CompanyAi, TheMonthlyPassStepsComputerCompaniesOnly) {
    const uint32_t human = joinPlayer(true);
    const uint32_t chaired = foundCompany(10000, 50.0f, 100000.0, human);
    getCompany(chaired)->controllingPlayer = human;
    const uint32_t computer = foundCompany();
    runCompanyAi();
    // A time still at 0 means that the step was not run for the human's company; the step stamps
    // it even when the expansion rules are off, as the planning test shows.
    EXPECT_EQ(+getCompany(chaired)->lastTrainPlanningTime, 0u);
    EXPECT_EQ(+getCompany(computer)->lastTrainPlanningTime, +g_gameState.minuteCounter);
    // The marker for a computer pass in progress has to be down again when the pass returns.
    EXPECT_EQ(g_worldOptions.computerPass, 0);

    getCompany(computer)->lastTrainPlanningTime = 0;
    // All three switches are assigned in each round, so exactly one is on at a time and each has
    // to stop the pass by itself.
    for (int off = 0; off < 3; ++off) {
        g_mapEditorMode = off == 0;
        g_sandboxMode = off == 1;
        g_scenario.computerOpponentsOff = off == 2;
        runCompanyAi();
        EXPECT_EQ(+getCompany(computer)->lastTrainPlanningTime, 0u) << off;
    }
    // The fixture's own TearDown resets the opponents switch but neither of these two modes, so
    // they are put back here.
    g_mapEditorMode = g_sandboxMode = false;
    g_scenario.computerOpponentsOff = 0;
}

// The function depends on the cash alone, so no world is set up. The capital is not a fixed share
// of the cash: 100,000 leads to ten times as much, 5,000,000 to less than itself, and 999 to none.
TEST(ComputerFounding, StartingCapitalFromTheChairmansCash) {
    struct Case {
        double cash;
        int32_t capital;
    } cases[] = {
        {100000.0, 1000000}, {1000000.0, 1500000}, {2000000.0, 2000000}, {5000000.0, 4000000}, {999.0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(computerStartingCapital(k.cash), k.capital) << k.cash;
}

class ComputerChairman : public CompanyAi {
  protected:
    uint32_t computerPlayer(double cash) {
        const uint32_t id = joinPlayer(false, cash);
        // Makes his turn due at once, so that runAi acts on the first call.
        getPlayer(id)->nextActionTime = 0;
        return id;
    }
};

TEST_F(ComputerChairman, FoundsACompanyWhereACityPairCanBeLinked) {
    rulesOn({0, 1, 21});
    addNorthernTowns();
    // Two equal cities 30 cells apart on one line give the planner a pair to link; the next test
    // has none and its chairman founds nothing.
    cityAt(16, 32, 40.0f);
    cityAt(46, 32, 40.0f);
    const uint32_t id = computerPlayer(1000000.0);
    setDate(1830, 2, 28, 0, 0);
    Player::runAi(getPlayer(id));
    const Player* p = getPlayer(id);
    ASSERT_NE(+p->company, 0u);
    const Company* c = getCompany(p->company);
    EXPECT_EQ(+c->controllingPlayer, id);
    EXPECT_EQ(+p->investorOnly, 0);
    EXPECT_EQ(+p->companiesFounded, 1u);
    // Holdings are indexed by the company's active slot, not by its id, so the slot has to be
    // looked up first.
    const int32_t held = p->holdings[Company::activeSlot(c)];
    EXPECT_GT(held, 0);
    EXPECT_EQ(held % 1000, 0);
    // He pays the founding price for each share he takes and nothing besides, so his cash can be
    // worked out exactly.
    EXPECT_EQ(+p->cash, 1000000.0 - held * double(c->foundingSharePrice));
    EXPECT_EQ(+c->lastTrainPlanningTime, +g_gameState.minuteCounter) << "the first step ran";

    const uint32_t again = p->company;
    Player::runAi(getPlayer(id));
    EXPECT_EQ(+getPlayer(id)->company, again) << "one company without rule 27";
}

TEST_F(ComputerChairman, StaysAnInvestorWhenCompaniesAboundOrNoPairIsFound) {
    rulesOn({1, 21});
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    setDate(1830, 2, 28, 0, 0);
    const uint32_t lone = computerPlayer(1000000.0);
    Player::runAi(getPlayer(lone));
    // 2,419,200 minutes are 1,680 days, five game years of 336 days.
    EXPECT_EQ(+getPlayer(lone)->nextActionTime, 2419200u) << "no city pair";
    EXPECT_EQ(+getPlayer(lone)->investorOnly, 1);

    for (int n = 0; n < 4; ++n)
        foundCompany();
    const uint32_t crowded = computerPlayer(1000000.0);
    Player::runAi(getPlayer(crowded));
    // 483,840 minutes are 336 days, one game year, against five when no pair was found. The
    // different figure tells the two refusals apart, since both leave him an investor.
    EXPECT_EQ(+getPlayer(crowded)->nextActionTime, 483840u) << "four companies press him to invest";
    EXPECT_EQ(+getPlayer(crowded)->investorOnly, 1);
    EXPECT_EQ(+getPlayer(crowded)->company, 0u);
}

TEST_F(ComputerChairman, InvestsInLotsOf1000UntilNothingScores) {
    rulesOn({0, 1});
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    // 10,000,000 in cash over 100,000 shares is 100 a share, against a price of 5, so buying
    // scores well from the start.
    const uint32_t company = foundCompany(100000, 5.0f, 1.0e7);
    const uint32_t id = computerPlayer(200000.0);
    getPlayer(id)->investorOnly = 1;
    ASSERT_TRUE(Player::aiInvest(getPlayer(id))) << "cash-rich company priced at 5";
    const int32_t held = getPlayer(id)->holdings[Company::activeSlot(getCompany(company))];
    EXPECT_GT(held, 0);
    EXPECT_EQ(held % 1000, 0);
    EXPECT_LT(+getPlayer(id)->cash, 200000.0);

    // The company is still the same bargain, so the false result comes from the rules and not from
    // a poor score.
    g_gameState.rules[1] = 0;
    g_gameState.rules[0] = 0;
    EXPECT_FALSE(Player::aiInvest(getPlayer(id))) << "no trading allowed";
}

// The investing scores against worked values, for the neutral profile (row 0), a bold one (row 12:
// margin, short and foreign traits 200) and a timid one (row 3: margin and short 25, foreign 100).
TEST(ComputerInvesting, ScoresAgainstWorkedValues) {
    // A purchase starts from value / price, 12 / 10 = 1.2. A sale starts from price / value, 13 /
    // 10 = 1.3, and the part above 0.9 is multiplied by m: for m = 1.4 that is 0.9 + 0.4 x 1.4 =
    // 1.46, and 1 + 0.6 x 0.46 = 1.276 is the score.
    const struct {
        bool buy;
        int row;
        InvestmentView view; // value, price, cash, stock share, holding, foreign
        double score;
    } cases[] = {
        {true, 0, {12.0, 10.0, 50000.0, 0.5, 0, false}, 1.2},
        {true, 0, {12.0, 10.0, 300000.0, 0.5, 0, false}, 3.6},  // x 3: cash over 100000 by the 0.00001
        {true, 0, {9.0, 10.0, 300000.0, 0.5, 0, false}, 0.9},   // at most 0.95: cash does not count
        {true, 12, {12.0, 10.0, 50000.0, 0.5, 0, true}, 1.4},   // foreign: 1 + 2 x 0.2
        {true, 12, {72.0, 60.0, 50000.0, 2.0, 0, false}, 1.1},  // margin 1.2, then / r = 2: 1.1
        {true, 3, {72.0, 60.0, 50000.0, 1.0, 0, false}, 1.025}, // margin: 1 + 0.125 x 0.2
        {true, 0, {12.0, 0.0, 50000.0, 0.5, 0, false}, 0.0},
        {false, 0, {10.0, 13.0, 0.0, 1.0, 5000, false}, 1.18},  // m = 1: 1 + 0.6 x 0.3
        {false, 0, {10.0, 13.0, 0.0, 1.2, 5000, false}, 1.276}, // m = 1.4: 0.9 + 0.4 x 1.4 = 1.46
        {false, 0, {10.0, 13.0, 0.0, 0.3, 5000, false}, 1.06},  // m at least 0.5
        {false, 0, {10.0, 9.0, 0.0, 2.0, 5000, false}, 0.94},   // at most 0.92: no m
        {false, 0, {10.0, 13.0, 0.0, 1.0, 1000, false}, 0.0},   // his own lot is not sold
        {false, 12, {10.0, 13.0, 0.0, 1.0, 0, true}, 1.3},      // a short sale, foreign: 1.3 twice
        {false, 3, {10.0, 13.0, 0.0, 1.0, 0, true}, 1.01875},   // 1.15, then 1 + 0.125 x 0.15
    };
    for (const auto& k : cases) {
        const ChairmanProfile& profile = kChairmanProfiles[k.row];
        const double s = k.buy ? computerBuyScore(k.view, profile) : computerSellScore(k.view, profile);
        EXPECT_NEAR(s, k.score, 1e-12) << (k.buy ? "buy" : "sell") << " row " << k.row << " value "
                                       << k.view.value << " price " << k.view.price;
    }
}

// A computer chairman's trades in the local player's company are reported to him with text 2324: the
// count traded and whether it was bought, sold, or sold while he himself is short.
TEST_F(ComputerChairman, TradesInTheLocalCompanyAreReported) {
    useTexts("2321 \"bought\"\n2322 \"sold short against you\"\n2323 \"sold\"\n"
             "2324 \"%1 %2 %3 shares of %4\"\n");
    const uint32_t local = joinPlayer(true);
    g_localPlayerId = int32_t(local);
    const uint32_t company = foundCompany(100000, 5.0f, 1.0e7, local);
    std::snprintf(getCompany(company)->name, sizeof getCompany(company)->name, "Home Lines");
    const uint32_t computer = computerPlayer(200000.0);
    std::snprintf(getPlayer(computer)->name, sizeof getPlayer(computer)->name, "Otto");
    // Copies the text message out of the first list entry. With an empty list the zeroed message
    // gives an empty string, so a missing report fails the comparison instead of reading past the
    // list.
    const auto lastMessage = [] {
        TextMessage m{};
        if (g_messageList.count > 0) std::memcpy(&m, g_messageList.entries[0].data.data(), sizeof m);
        return std::string(m.text);
    };
    // The sign of the count tells a purchase from a sale, and the text shows the count without it.
    // For a sale, the local player's own holding then picks the wording: 500 shares give text
    // 2323, -500 give 2322.
    const struct {
        int32_t traded, localHolding;
        const char* text;
    } cases[] = {{3000, 0, "Otto bought 3,000 shares of Home Lines"},
                 {-2000, 500, "Otto sold 2,000 shares of Home Lines"},
                 {-1000, -500, "Otto sold short against you 1,000 shares of Home Lines"}};
    for (const auto& k : cases) {
        // The list is emptied before each trade because lastMessage reads the first entry, which
        // would otherwise be left from the case before.
        resetMessagesState();
        hold(local, company, k.localHolding);
        reportComputerTrade(getPlayer(computer), getCompany(company), k.traded);
        EXPECT_EQ(lastMessage(), k.text);
    }
    // His turn sums what he traded there: a cash-rich company priced at 5 is bought lot by lot.
    resetMessagesState();
    hold(local, company, 0);
    rulesOn({0, 1});
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    ASSERT_TRUE(Player::aiInvest(getPlayer(computer)));
    // He held nothing here before the turn, so his holding now equals the number he traded and can
    // be compared with the count in the message.
    const int32_t held = getPlayer(computer)->holdings[Company::activeSlot(getCompany(company))];
    ASSERT_GT(held, 0);
    std::string count;
    formatNumber(count, 1, held, 20, false);
    EXPECT_EQ(lastMessage(), "Otto bought " + count + " shares of Home Lines");
    g_localPlayerId = 0;
}

} // namespace
