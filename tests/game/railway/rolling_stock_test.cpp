/*
 * Checks the rolling stock tables in two states: the fixed rows as they stand, and the world's
 * tables after the fixture has linked engine types to car rows. The fixed-row tests need no world.
 * The others run on the fixture, and those that ask for a cargo's car set the year in g_gameState
 * first. Many checks tie one field to another, so a changed row can break a rule as well as a
 * literal value.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

#include "../world_fixture.h"
#include "world/production_table.h"
#include "world/rolling_stock.h"

// A world's start links every engine type to its own engine row and, for all but the tank engine,
// its tender row, and both rows take the type's years.
TEST_F(WorldTest, EachEngineTypeGetsItsEngineAndTenderRows) {
    // insert().second is false for a row already taken, so two types that share an engine row fail
    // below.
    std::set<int> engineRows;
    int tenders = 0;
    for (int t = 0; t < kEngineTypes; ++t) {
        const EngineType& e = g_engineTypes[t];
        const CarType& engine = g_carTypes[e.engineCarRow];
        EXPECT_EQ(engine.kind, kCarKindEngine) << t;
        EXPECT_EQ(engine.engineType, t) << t;
        // Unary plus hands the macro a promoted copy of the value instead of a reference to the
        // field.
        EXPECT_EQ(+engine.firstYear, +e.firstYear) << t;
        EXPECT_EQ(+engine.lastYear, +e.lastYear) << t;
        EXPECT_TRUE(engineRows.insert(e.engineCarRow).second) << t;
        // Sums engine and tender, since a type's weight must equal both loaded weights together.
        uint32_t weight = engine.loadedWeight;
        if (e.hasTender) {
            const CarType& tender = g_carTypes[e.tenderCarRow];
            EXPECT_EQ(tender.kind, kCarKindTender) << t;
            EXPECT_EQ(tender.engineType, t) << t;
            EXPECT_EQ(+tender.firstYear, +e.firstYear) << t;
            weight += tender.loadedWeight;
            ++tenders;
        }
        EXPECT_EQ(+e.weight, weight) << t;
        // Power kind 0 goes with a tender in every type but svulc. Comparing the two conditions
        // works both ways: a missing tender fails, and so does an extra one.
        EXPECT_EQ(e.hasTender != 0, e.powerKind == 0 && std::strcmp(engine.code, "svulc") != 0) << t;
    }
    EXPECT_EQ(tenders, 32);
}

// Three types have two engine rows (the F3's A and B units, the E.656, the Ae 8/14): 69 rows, 66 types.
TEST(CarTypes, KindsFollowTheCodesAndEngineRowsCoverEveryType) {
    int engineRows = 0;
    std::set<int> types;
    for (int r = 0; r < kCarTypeRows; ++r) {
        const CarType& c = kCarTypes[r];
        const char first = static_cast<char>(std::tolower(c.code[0]));
        // The first letter of a code, in either case, decides the kind: t is a tender, f a car,
        // and the rest are engines.
        const uint8_t kind = first == 't' ? kCarKindTender : first == 'f' ? kCarKindCar : kCarKindEngine;
        EXPECT_EQ(c.kind, kind) << c.code;
        EXPECT_EQ(std::strlen(c.code), 5u) << r;
        EXPECT_EQ(+c.yearBound, 9999) << c.code;
        if (kind == kCarKindCar) {
            EXPECT_EQ(c.engineType, -1) << c.code;
            EXPECT_TRUE(c.cargo < kCargoTypeRows || c.cargo == kCargoDining || c.cargo == kCargoCaboose)
                << c.code;
            EXPECT_LE(+c.emptyWeight, +c.loadedWeight) << c.code;
        } else {
            ASSERT_TRUE(isEngineTypeRow(c.engineType)) << c.code;
            EXPECT_EQ(c.cargo, kCargoNone) << c.code;
            EXPECT_EQ(c.emitter, first == 's') << c.code;
        }
        if (kind == kCarKindEngine) {
            ++engineRows;
            types.insert(c.engineType);
        }
        // 0xFFFF stands in the image index of tenders and of no other row.
        EXPECT_EQ(+c.imageIndex == 0xFFFF, kind == kCarKindTender) << c.code;
    }
    EXPECT_EQ(engineRows, 69);
    EXPECT_EQ(types.size(), 66u);
    EXPECT_STREQ(kCarTypes[0].code, "sroc_");
    EXPECT_STREQ(kCarTypes[174].code, "euro_");
}

TEST(EngineTypes, RowsHoldTheirRanges) {
    for (int t = 0; t < kEngineTypes; ++t) {
        const EngineType& e = kEngineTypeRows[t];
        EXPECT_EQ(e.available, 1) << t;
        EXPECT_GE(+e.reliability, 1u) << t;
        EXPECT_LE(+e.reliability, 9u) << t;
        EXPECT_LE(e.powerKind, 2) << t;
        EXPECT_GE(e.runningSound, 19) << t;
        EXPECT_LE(e.runningSound, 24) << t;
        EXPECT_GE(e.whistleSound, 25) << t;
        EXPECT_LE(e.whistleSound, 33) << t;
        EXPECT_LT(+e.firstYear, +e.lastYear) << t;
        EXPECT_GT(+e.topSpeed, 0u) << t;
        EXPECT_EQ(+e.emissionInterval > 0, e.powerKind == 0) << t;
    }
    EXPECT_EQ(+kEngineTypeRows[0].firstYear, 1955);
}

TEST_F(WorldTest, FindEngineModelTakesTheCarOfTheYear) {
    const struct {
        int cargo;
        uint16_t year;
        const char* code;
    } cases[] = {{18, 1830, "fcoal"}, {18, 1960, "fCOA2"},           {0, 1830, "FPAS0"}, {0, 2000, "fpas4"},
                 {1, 1950, "fmal3"},  {kCargoDining, 1900, "fdin2"}, {6, 1850, "FSTEL"}, {17, 1960, "fhazd"},
                 {29, 1950, "FBAUX"}, {kCargoCaboose, 1850, "fcab1"}};
    for (const auto& c : cases) {
        // The lookup takes no year argument, so the date must be set first: cargo 18 gives fcoal
        // in 1830 and fCOA2 in 1960.
        g_gameState.date.year = c.year;
        EXPECT_STREQ(g_carTypes[findEngineModel(c.cargo)].code, c.code) << c.cargo << " " << c.year;
    }
    // An unknown cargo yields row 0, which is also the index of a real row, so the index alone
    // does not show a miss.
    EXPECT_EQ(findEngineModel(99), 0);
}

// Every cargo some building produces has a car in every year a game can reach.
TEST_F(WorldTest, EveryProducedCargoHasACarInEveryYear) {
    std::set<int> produced;
    for (const auto& era : kProductionTable)
        for (const ProductionEntry& entry : era)
            for (const ProductionSlot& slot : entry.slots)
                if (slot.outputCargo < kCargoTypeRows) produced.insert(slot.outputCargo);
    for (int c : produced)
        for (uint16_t year = 1800; year <= 2100; ++year) {
            g_gameState.date.year = year;
            const int row = findEngineModel(c);
            ASSERT_EQ(g_carTypes[row].cargo, c) << c << " in " << year;
        }
}
