// A 48 x 48 world on 1 January 1900 with its cargo types, and the building type row of a five-letter
// code, for tests that place buildings by name.
#pragma once
#include <cstring>

#include "../world_fixture.h"
#include "railway/cargo_types.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "world/tables/fixed_tables.h"

inline int rowOf(const char* code) {
    for (int r = 0; r < kBuildingTypeRows; ++r)
        if (std::strcmp(kBuildingTypes[r].code, code) == 0) return r;
    return -1;
}

class RailwayWorldTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        createNewWorld(48, 48);
        prepareCargoTypes();
        setGameDate(GameDate{1900, 1, 1, 0, 0}, 0);
    }
};
