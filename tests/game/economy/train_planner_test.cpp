// The train planner's figures: the fill ratio and want of a cargo, the car limits by year, the
// number of trains aimed for, and the engine chosen for a computer train.
#include "economy/route_planner.h"
#include "economy/train_planner.h"
#include "game/economy/economy_fixture.h"
#include "railway/rolling_stock.h"

namespace {

TEST(TrainPlannerFigures, FillRatioAndWant) {
    EXPECT_FLOAT_EQ(fillRatioFor(3.0f, 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(fillRatioFor(1.0f, 4.0f), 0.5f) << "at least 0.5";
    EXPECT_FLOAT_EQ(fillRatioFor(9.0f, 4.0f), 2.25f);
    EXPECT_FLOAT_EQ(fillRatioFor(5.0f, 0.0f), 0.0f) << "nothing expected";
    EXPECT_FLOAT_EQ(fillRatioFor(5.0f, -1.0f), 0.0f);
    // want = (fillRatio - assigned / expected) x expected
    EXPECT_FLOAT_EQ(cargoWant(1.0f, 2.0f, 8.0f), 6.0f);
    EXPECT_FLOAT_EQ(cargoWant(0.5f, 8.0f, 8.0f), -4.0f);
    EXPECT_FLOAT_EQ(cargoWant(1.0f, 0.0f, 0.0f), 0.0f);
}

TEST(TrainPlannerFigures, CarLimitsByYear) {
    struct Case {
        int32_t year, cars;
    } cases[] = {{1600, 2}, {1834, 2}, {1835, 3}, {1849, 3}, {1850, 4}, {2050, 4}};
    for (const Case& k : cases) EXPECT_EQ(aiCarLimitForYear(k.year), k.cars) << k.year;
}

TEST(TrainPlannerFigures, TargetTrainCount) {
    // own 18, shared 0: T = 18, X = min(4, track 30 / 10 = 3) = 3; 1860: 3 x 220 / 210 + 0.5 = 3.64.
    EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, 1860, 1), 3);
    EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, 1860, 5), 5) << "at least the station count";
    EXPECT_EQ(aiTargetTrainCount(0.0f, 0.0f, 0, 0, 1860, 0), 2) << "at least 2";
    // T = min(1.15 x 100, 100 + 5) = 105; X = 21.4; past 2100 the year counts as 2100.
    EXPECT_EQ(aiTargetTrainCount(100.0f, 5.0f, 1000, 0, 2200, 0), 10);
    // Years at or before 1650 neither divide by zero nor make the count negative.
    for (int32_t year : {1650, 1600, 0, -5})
        EXPECT_EQ(aiTargetTrainCount(18.0f, 0.0f, 10, 10, year, 1), 660) << year;
}

class EngineChoice : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        for (int32_t t = 0; t < kEngineTypes; ++t) {
            g_gameState.engineEnabled[t] = 0;
            g_carTypes[g_engineTypes[t].engineCarRow].firstYear = 3000;
        }
    }
    void TearDown() override {
        g_plannerCompanyId = 0;
        EconomyTest::TearDown();
    }
    // An engine the company may buy from 1820 on.
    static void offer(int32_t t, uint8_t powerKind, uint32_t speed, uint32_t power, bool buyable = true) {
        EngineType& e = g_engineTypes[t];
        e.powerKind = powerKind;
        e.topSpeed = speed;
        e.power = power;
        e.available = 1;
        g_gameState.engineEnabled[t] = buyable ? 1 : 0;
        g_carTypes[e.engineCarRow].firstYear = 1820;
        g_carTypes[e.engineCarRow].lastYear = 1900;
    }
};

TEST_F(EngineChoice, PassesPreferBuyableThenNonElectricThenAnyInItsYears) {
    EXPECT_EQ(chooseEngineType(1), 0) << "nothing in its years";
    offer(5, 2, 1000, 1000); // electric, fastest
    offer(7, 0, 50, 10);
    offer(9, 1, 40, 1000);
    offer(11, 0, 5000, 5000, false); // not for sale
    // Pass 0 leaves out electric engines; the class rule scores by speed, else speed x power.
    EXPECT_EQ(chooseEngineType(1), 7);
    EXPECT_EQ(chooseEngineType(0), 9);
    g_gameState.engineEnabled[7] = g_gameState.engineEnabled[9] = 0;
    EXPECT_EQ(chooseEngineType(1), 5) << "pass 1 takes the electric engine";
    g_gameState.engineEnabled[5] = 0;
    EXPECT_EQ(chooseEngineType(1), 11) << "pass 2: any engine whose years hold this one";
    g_carTypes[g_engineTypes[11].engineCarRow].firstYear = 1830;
    EXPECT_EQ(chooseEngineType(1), 5) << "pass 2 needs the year after the first";
}

TEST_F(EngineChoice, TheCompanysEffectDecidesWhatItMayBuy) {
    offer(7, 0, 50, 10);
    offer(9, 0, 40, 10, false);
    const uint32_t company = foundCompany();
    g_plannerCompanyId = company;
    getCompany(company)->effects.p[127 + 7] = -1;
    getCompany(company)->effects.p[127 + 9] = 1;
    EXPECT_EQ(chooseEngineType(1), 9);
}

} // namespace
