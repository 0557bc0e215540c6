/*
 * Checks how companies are founded and how their records answer later queries: capital and shares,
 * names, logos, managers and chairmen, then the restart of dates and the walks over trains,
 * stations and bonds. Much of the outcome comes from global game state, so tests set up manager
 * owners, players, texts or logos before they found a company. They then read the company record
 * directly, and retire companies where many foundings in a row would fill the roster.
 */
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/founding.h"
#include "economy/managers.h"
#include "game/economy/economy_fixture.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"

#include <string>

namespace {

class Founding : public EconomyTest {
  protected:
    // Puts the arguments in the order the tests vary them. Money -1 asks for the default capital
    // of 500000, a null name for the next default name, logo -1 for a free logo, and player 0
    // means no founding player, whereas -1 means the local one.
    static uint32_t found(int32_t money, const char* name = "Rail", int32_t logo = -1, int32_t player = 0) {
        return createCompany(player, logo, name, money);
    }
    // The company leaves the roster and play, as dissolution leaves it.
    static void retire(uint32_t id) {
        // Both steps matter: the first frees the roster place, the second frees the logo. The
        // record itself can still be fetched by id afterwards.
        removeRosterCompany(id);
        getCompany(id)->active = 0;
    }
};

TEST_F(Founding, StartCapitalBuysSharesAtAPriceHalvedBelow100) {
    // The price starts as the whole part of money / 10000 and is halved, doubling the shares,
    // until it is below 100. For 1234567 that is 123, then 61.5 with 20000 shares; cash counts
    // only the whole 61, so 61 * 20000 = 1220000. INT32_MAX starts at 214748 and takes 12
    // halvings, giving 10000 * 4096 shares. Below 10000 the price stays at 1 and the shares shrink
    // instead, so 5000 buys 5000.
    struct Case {
        int32_t money;
        float price;
        int32_t shares;
        double cash;
    } cases[] = {{-1, 50.0f, 10000, 500000},
                 {500000, 50.0f, 10000, 500000},
                 {3000000, 75.0f, 40000, 3000000},
                 {1234567, 61.5f, 20000, 1220000},
                 {5000, 1.0f, 5000, 5000},
                 {0, 1.0f, 0, 0},
                 {INT32_MAX, 52.4287109f, 40960000, 2129920000.0}};
    for (const Case& k : cases) {
        const uint32_t id = found(k.money);
        ASSERT_NE(id, 0u) << k.money;
        const Company* c = getCompany(id);
        // The unary plus yields a temporary, because the macros take their arguments by reference
        // and would otherwise bind to the record's field itself.
        EXPECT_FLOAT_EQ(+c->foundingSharePrice, k.price) << k.money;
        EXPECT_EQ(+c->sharesOutstanding, k.shares) << k.money;
        EXPECT_DOUBLE_EQ(+c->balance[kCashItem], k.cash) << k.money;
        EXPECT_TRUE(balanced(c)) << k.money;
        retire(id);
    }
    std::memset(g_gameState.managerOwners, 99,
                sizeof g_gameState.managerOwners); // no manager's effect on the value
    const Company* c = getCompany(found(3000000));
    EXPECT_FLOAT_EQ(+c->lastMonthPrice, 300.0f); // before halving
    EXPECT_FLOAT_EQ(+c->price, 75.0f);           // committed: the book value per share
}

TEST_F(Founding, DefaultsAManagerAndTwoCandidates) {
    const uint32_t id = found(-1, nullptr);
    const Company* c = getCompany(id);
    EXPECT_EQ(Company::activeSlot(c), 0);
    EXPECT_EQ(+c->active, 1u);
    EXPECT_EQ(+c->chairmanSalary, 10000);
    EXPECT_EQ(+c->overhead, 6000);
    EXPECT_FLOAT_EQ(+c->dividendPerShare, 0.5f);
    EXPECT_EQ(+c->value348, 15u);
    EXPECT_EQ(c->lastIssueDate.year, 1800);
    EXPECT_EQ(+c->foundingYear, 1830);
    EXPECT_EQ(+c->networkBox[0], 9999);
    EXPECT_EQ(+c->networkBox[3], -1);
    EXPECT_EQ(+c->firstPlanDone, 1);
    EXPECT_FLOAT_EQ(+c->computerFactor, 1.0f); // no founding player
    // One minute in the past, so planning is already due.
    EXPECT_EQ(+c->nextPlanningTime, int32_t(g_gameState.minuteCounter) - 1);
    const int32_t m = c->manager, a = c->managerCandidates[0], b = c->managerCandidates[1];
    ASSERT_TRUE(m >= 0 && m < kManagerRows);
    EXPECT_EQ(g_gameState.managerOwners[m], id);
    EXPECT_TRUE(a >= 0 && b >= 0 && a != b && a != m && b != m) << a << " " << b;
    EXPECT_DOUBLE_EQ(+c->ledger[kSalariesLine], 0.0); // hired without a signing cost
    EXPECT_EQ(+c->trackRightsEverywhere, 1);
}

TEST_F(Founding, AFoundingPlayerBecomesChairmanAndAComputerOneWaitsToPlan) {
    const uint32_t human = joinPlayer(true), computer = joinPlayer(false);
    const Company* h = getCompany(found(-1, "H", -1, int32_t(human)));
    EXPECT_EQ(+h->controllingPlayer, human);
    EXPECT_FLOAT_EQ(+h->computerFactor, 0.0f);
    EXPECT_EQ(+h->firstPlanDone, 1);
    const Company* c = getCompany(found(-1, "C", -1, int32_t(computer)));
    EXPECT_EQ(+c->controllingPlayer, computer);
    // Only the computer player's company still has its first plan ahead; the human's and the
    // ownerless one start with it marked done.
    EXPECT_EQ(+c->firstPlanDone, 0);
    g_localPlayerId = int32_t(human);
    EXPECT_EQ(+getCompany(found(-1, "L", -1, -1))->controllingPlayer, human); // -1: the local player
    g_localPlayerId = 0;
    EXPECT_EQ(+getCompany(found(-1, "N", -1, -1))->controllingPlayer, 0u);
}

TEST_F(Founding, WithEveryManagerTakenTheCompanyIsFoundedWithoutOne) {
    // Any nonzero owner marks a manager as taken, so filling the bytes with 99 leaves nobody to
    // hire.
    std::memset(g_gameState.managerOwners, 99, sizeof g_gameState.managerOwners);
    const uint32_t id = found(-1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(+getCompany(id)->manager, -1);
    EXPECT_EQ(+getCompany(id)->managerCandidates[0], -1);
    EXPECT_EQ(+getCompany(id)->managerCandidates[1], -1);
    setMonth(3);
    Company::monthlyUpdate(getCompany(id)); // no salary for nobody
    EXPECT_TRUE(balanced(getCompany(id)));
}

TEST_F(Founding, TheRosterTakesNoThirtySeventhCompany) {
    for (int n = 0; n < kRosterSize; ++n)
        ASSERT_NE(found(-1), 0u) << n;
    const int32_t records = recordCount(g_companyTable);
    EXPECT_EQ(found(-1), 0u);
    // The refusal must not leave a stray record behind in the company table.
    EXPECT_EQ(recordCount(g_companyTable), records);
    EXPECT_EQ(getCompanyCount(), kRosterSize);
}

TEST_F(Founding, DefaultNamesComeInTurnAndTheFortyFirstGetsTheFirstAgain) {
    std::string lng;
    for (int n = 0; n < kDefaultNames; ++n)
        lng += std::to_string(kFirstDefaultNameText + n) + " \"Line " + std::to_string(n) + "\"\n";
    useTexts(lng);
    std::vector<std::string> names;
    for (int n = 0; n < 41; ++n) {
        const uint32_t id = found(-1, nullptr);
        names.push_back(getCompany(id)->name);
        // Without this the roster would be full after 36 companies and the 41st name could not be
        // reached. The name is copied first.
        retire(id);
    }
    EXPECT_EQ(names[0], "Line 0");
    EXPECT_EQ(names[39], "Line 39");
    EXPECT_EQ(names[40], "Line 0");
    // A given name is cut to the record's 29 characters and ends there.
    const uint32_t id = found(-1, "An exceedingly long railway company name");
    EXPECT_EQ(std::string(getCompany(id)->name),
              std::string("An exceedingly long railway company name").substr(0, 29));
}

TEST_F(Founding, LogosAreChosenAmongTheFreeOnes) {
    // Logos 1..39 held in play, 40 only by a founding preview, 0 by a company out of play.
    for (uint8_t logo = 0; logo <= 40; ++logo) {
        // These 41 records exceed the roster's 36 places, so they have to stay off it for the
        // foundings below to succeed.
        const uint32_t id = addCompany();
        getCompany(id)->logo = logo;
        getCompany(id)->foundingPreview = logo == 40;
        getCompany(id)->active = logo != 0;
    }
    EXPECT_EQ(countFreeCompanyLogos(), 2);
    EXPECT_EQ(freeCompanyLogoAt(1), 0u);
    EXPECT_EQ(freeCompanyLogoAt(2), 40u);
    // Positions count from 1, and a position past the end gives 0, the same as a free logo 0. Only
    // the count tells the two apart.
    EXPECT_EQ(freeCompanyLogoAt(3), 0u);
    // The new record counts with logo 0 while it picks, so 40 is the one left.
    const uint32_t first = found(-1);
    EXPECT_EQ(+getCompany(first)->logo, 40);
    EXPECT_EQ(countFreeCompanyLogos(), 1);
    const uint32_t second = found(-1);
    EXPECT_EQ(+getCompany(second)->logo, 0);              // every logo taken
    EXPECT_EQ(+getCompany(found(-1, "X", 17))->logo, 17); // a given logo stands
    EXPECT_EQ(+getCompany(found(-1, "X", 99))->logo, 0);  // one outside the set does not
}

TEST_F(Founding, ANewDateRestartsTheCompanysDates) {
    const uint32_t id = found(-1);
    Company* c = getCompany(id);
    Company::bookIncome(c, kStationRevenueLine, 5000.0);
    // These fields are moved off their restart values so that a skipped one shows; loadsThisYear
    // is the one that has to survive.
    c->bankruptcyYear = 1830;
    c->loads = 40;
    c->loadsThisYear = 4;
    c->tradingPressure = 300.0f;
    setGameDate(makeGameDate(1850, 3, 1, 0, 0), 0);
    EXPECT_EQ(+c->foundingYear, 1850);
    EXPECT_EQ(+c->chairmanSince, 1850);
    EXPECT_EQ(+c->foundingTime, int32_t(g_gameState.minuteCounter));
    EXPECT_EQ(+c->bankruptcyYear, 0);
    EXPECT_EQ(+c->loads, 0);
    EXPECT_EQ(+c->loadsThisYear, 4);
    EXPECT_DOUBLE_EQ(+c->ledger[2], 0.0);
    EXPECT_FLOAT_EQ(+c->tradingPressure, 0.0f);
    EXPECT_FLOAT_EQ(+c->foundingSharePrice, +c->price);
    const int64_t wait = int64_t(c->nextPlanningTime) - g_gameState.minuteCounter;
    // A whole number of days from 30 to 90, at 1440 minutes a day.
    EXPECT_TRUE(wait >= 30 * 1440 && wait <= 90 * 1440 && wait % 1440 == 0) << wait;
    EXPECT_EQ(Company::initDates(c), 0u);
}

TEST_F(Founding, TrainAndStationWalksWrapAndSkipRemovedStations) {
    const uint32_t id = foundCompany(), other = foundCompany();
    const uint32_t t1 = addTrain(1), foreign = addTrain(1), t2 = addTrain(1);
    getTrain(t1)->owner = int32_t(id);
    getTrain(t2)->owner = int32_t(id);
    getTrain(foreign)->owner = int32_t(other);
    Company* c = getCompany(id);
    c->trainCount = 2;
    EXPECT_EQ(Company::nextTrain(c, t1), int32_t(t2));
    EXPECT_EQ(Company::nextTrain(c, t2), int32_t(t1));
    EXPECT_EQ(Company::prevTrain(c, t1), int32_t(t2));
    EXPECT_EQ(Company::nextTrain(c, 0), int32_t(t1)); // from no train: the first
    getTrain(t2)->owner = int32_t(other);
    // trainCount still says 2 here, so coming back to t1 means no other train was found and gives
    // 0. With a count of 1 the same walk gives t1 itself.
    EXPECT_EQ(Company::nextTrain(c, t1), 0); // back round without another
    c->trainCount = 1;
    EXPECT_EQ(Company::nextTrain(c, t1), int32_t(t1)); // the one train
    EXPECT_EQ(Company::prevTrain(c, foreign), int32_t(t1));

    const uint32_t s1 = addStation(id, 1, 1), gone = addStation(id, 2, 2), s2 = addStation(id, 3, 3);
    addStation(other, 4, 4);
    getStation(gone)->deleted = 1;
    // The count includes the removed station, yet the walks pass over it: the second station is s2
    // and there is no third.
    c->stationCount = 3;
    EXPECT_EQ(Company::nthStation(c, 2), int32_t(s2));
    EXPECT_EQ(Company::nthStation(c, 3), 0);
    EXPECT_EQ(Company::nextStation(c, s1), int32_t(s2));
    EXPECT_EQ(Company::prevStation(c, s1), int32_t(s2));
    getStation(s2)->group = 4;
    c->mainGroup = 4;
    EXPECT_EQ(Company::nthStationOfGroup(c, 1), int32_t(s2));
    // Running out of stations gives -1 here, unlike the 0 from nthStation. The group searched is
    // the company's mainGroup.
    EXPECT_EQ(Company::nthStationOfGroup(c, 2), -1);
}

TEST_F(Founding, BondYearsToMaturityAreWeightedByPrincipal) {
    Company* c = getCompany(foundCompany());
    EXPECT_DOUBLE_EQ(Company::averageBondYearsToMaturity(c), 0.0);
    c->bonds[0] = Bond{100, 1832, 0.05f};
    c->bonds[1] = Bond{300, 1836, 0.05f};
    c->bondCount = 2;
    // From 1830 the bonds have 2 and 6 years left: (100 * 2 + 300 * 6) / 400 = 5, where a plain
    // mean would give 4. Without bonds the result is 0, not a division by zero.
    EXPECT_DOUBLE_EQ(Company::averageBondYearsToMaturity(c), 5.0);
}

} // namespace
