#include "economy/economy_records.h"
#include "economy/managers.h"
#include "game/economy/economy_fixture.h"
#include "world/world_hash.h"

namespace {

class Managers : public EconomyTest {
  protected:
    void TearDown() override {
        g_mapEditorMode = false;
        EconomyTest::TearDown();
    }
    // Every manager employed (by a company id no record has) except the given ones.
    static void employAllBut(std::initializer_list<int32_t> free) {
        std::memset(g_gameState.managerOwners, 99, sizeof g_gameState.managerOwners);
        for (int32_t m : free)
            g_gameState.managerOwners[m] = 0;
    }
    // How many draws the pick took from the game stream, replayed from the seed it started with.
    static int32_t drawsOfPick(uint32_t company, int32_t& picked) {
        const int32_t seed = getRandomSeed();
        picked = Company::pickManagerCandidate(getCompany(company), -1);
        const int32_t after = getRandomSeed();
        setRandomSeed(seed);
        for (int32_t n = 0; n < 10000; ++n) {
            if (getRandomSeed() == after) return n;
            randomRange(0, 39);
        }
        return -1;
    }
};

TEST_F(Managers, HiringPaysHalfAYearsSalaryAndSwapsTheEffects) {
    const uint32_t id = foundCompany();
    Company* c = getCompany(id);
    Company::hireManager(c, 3, 1); // 21000: 11 -40, 10 -20, 9 -5
    EXPECT_EQ(+c->manager, 3);
    EXPECT_EQ(g_gameState.managerOwners[3], id);
    EXPECT_DOUBLE_EQ(+c->ledger[kSalariesLine], -10000.0); // 10500 rounded down to a thousand
    EXPECT_EQ(+c->effects.p[11], -40);
    EXPECT_EQ(+c->effects.p[9], -5);
    Company::hireManager(c, 2, 0); // 85000: 15 +25, 62 +10, 21 +5, 39 +50; no pay
    EXPECT_EQ(+c->manager, 2);
    EXPECT_EQ(g_gameState.managerOwners[3], 0);
    EXPECT_EQ(+c->effects.p[11], 0);
    EXPECT_EQ(+c->effects.p[39], 50);
    EXPECT_DOUBLE_EQ(+c->ledger[kSalariesLine], -10000.0);
    EXPECT_TRUE(balanced(c));
}

TEST_F(Managers, AnEmployedManagerCannotBeHiredAgain) {
    const uint32_t a = foundCompany(), b = foundCompany();
    Company::hireManager(getCompany(a), 7, 1);
    const uint64_t before = computeWorldHash();
    Company::hireManager(getCompany(a), 7, 1); // his own company
    Company::hireManager(getCompany(b), 7, 1); // another one
    Company::hireManager(getCompany(b), 40, 1);
    Company::hireManager(getCompany(b), -1, 1);
    EXPECT_EQ(computeWorldHash(), before);
    EXPECT_EQ(+getCompany(b)->manager, -1);
}

TEST_F(Managers, EffectsClampAndRepeatedHiringCanDriftAClampedPercentage) {
    const uint32_t id = foundCompany();
    Company* c = getCompany(id);
    c->effects.p[39] = 100;
    Company::applyManagerEffects(c, 2, 0); // +50
    EXPECT_EQ(+c->effects.p[39], 127);
    Company::applyManagerEffects(c, 2, 1);
    EXPECT_EQ(+c->effects.p[39], 77); // drifted from 100
    c->effects.p[9] = -120;
    Company::applyManagerEffects(c, 6, 0); // -40
    EXPECT_EQ(+c->effects.p[9], -127);
    Company::applyManagerEffects(c, -1, 0); // nobody: no effect
    EXPECT_EQ(+c->effects.p[9], -127);
}

TEST_F(Managers, HiringACandidateOfferedElsewhereDrawsThatCompanyANewOne) {
    const uint32_t a = foundCompany(), b = foundCompany();
    getCompany(b)->managerCandidates[0] = 12;
    getCompany(b)->managerCandidates[1] = 13;
    Company::hireManager(getCompany(a), 13, 1);
    EXPECT_EQ(+getCompany(b)->managerCandidates[0], 12);
    const int32_t fresh = getCompany(b)->managerCandidates[1];
    EXPECT_TRUE(fresh >= 0 && fresh < kManagerRows && fresh != 12 && fresh != 13) << fresh;
}

TEST_F(Managers, AYoungCompanyIsOfferedACheapFreeAvailableManager) {
    const uint32_t id = foundCompany();
    getCompany(id)->managerCandidates[0] = 1;
    g_gameState.managerWithheld[4] = 1;
    for (int i = 0; i < 50; ++i) {
        const int32_t m = Company::pickManagerCandidate(getCompany(id), -1);
        ASSERT_TRUE(m >= 0 && m < kManagerRows);
        EXPECT_NE(m, 1);
        EXPECT_NE(m, 4);
        EXPECT_LT(+kManagers[m].salary, 40000) << m;
    }
}

// Revenue of 10^13 puts every salary far below the band however wide it grows: only the band's end
// after 3000 rejected tries lets manager 7 in. Manager 1 fits the band of a young company but the
// scenario withholds him: only the availability test's end after 3500 lets him in.
TEST_F(Managers, TheBandEndsAfter3000TriesAndAvailabilityAfter3500) {
    const uint32_t rich = foundCompany();
    ageBy(rich, 1);
    getCompany(rich)->ledgerHistory[0][0] = 1e13;
    employAllBut({7});
    int32_t picked = -2;
    EXPECT_GE(drawsOfPick(rich, picked), 3000);
    EXPECT_EQ(picked, 7);

    const uint32_t young = foundCompany();
    employAllBut({1});
    g_gameState.managerWithheld[1] = 1;
    EXPECT_GE(drawsOfPick(young, picked), 3500);
    EXPECT_EQ(picked, 1);
}

TEST_F(Managers, WhenNobodyCanBeAcceptedThePickEndsWithNone) {
    const uint32_t id = foundCompany();
    employAllBut({});
    EXPECT_EQ(Company::pickManagerCandidate(getCompany(id), -1), -1);
    employAllBut({5}); // free, but already offered
    getCompany(id)->managerCandidates[1] = 5;
    EXPECT_EQ(Company::pickManagerCandidate(getCompany(id), 17), -1);
    g_mapEditorMode = true;
    EXPECT_EQ(Company::pickManagerCandidate(getCompany(id), -1), -1);
}

TEST_F(Managers, TheMapEditorWalksTheCastInTurn) {
    const uint32_t id = foundCompany();
    g_mapEditorMode = true;
    g_gameState.lastEditorManager = 0;
    employAllBut({3, 9});
    // Each pick goes on from the last one and is remembered.
    for (int i = 0; i < 3; ++i) {
        const int32_t m = Company::pickManagerCandidate(getCompany(id), -1);
        EXPECT_TRUE(m == 3 || m == 9) << m;
        EXPECT_EQ(+g_gameState.lastEditorManager, m);
    }
}

} // namespace
