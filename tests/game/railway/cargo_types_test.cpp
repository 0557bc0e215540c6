#include <gtest/gtest.h>

#include "railway/cargo_types.h"

// Base prices rise by 1.4 and are cut (42000 x 1.4 falls just short of 58800); a second start-up
// pass works from the fixed rows again.
TEST(CargoTypes, StartUpRaisesBasePricesOnce) {
    for (int pass = 0; pass < 2; ++pass) {
        prepareCargoTypes();
        EXPECT_EQ(+g_cargoTypes[0].basePrice, 78400u);
        EXPECT_EQ(+g_cargoTypes[7].basePrice, 58799u);
        EXPECT_EQ(+g_cargoTypes[43].basePrice, 1400u);
        EXPECT_EQ(+g_cargoTypes[18].lifetimeMinutes, 1600u * 1440u);
    }
    EXPECT_TRUE(isCargoTypeRow(43));
    EXPECT_FALSE(isCargoTypeRow(44));
}
