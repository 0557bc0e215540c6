// The building kinds. Authored: only a few rows are described, and those rows follow the description
// (houses, the coal mine on hills, grain on flat open land, logging in woods, the port by water, the
// late nuclear plant, landfill, uranium and aluminium). Every other kind may stand on any land from 1800.
#include "core/tables/fixed_tables.h"

namespace {
constexpr int kWater = 18;

constexpr BuildingKind kind(uint16_t firstYear, int8_t coverMin, int8_t coverMax, int8_t roughMin,
                            int8_t roughMax) {
    BuildingKind k{};
    k.growthWeight = 100;
    k.sizeWeight = 2;
    k.firstYear = firstYear;
    k.coverMin = coverMin;
    k.coverMax = coverMax;
    k.roughMin = roughMin;
    k.roughMax = roughMax;
    for (int t = 0; t < 19; ++t)
        k.terrain[t] = t == kWater ? 0 : 1;
    return k;
}
} // namespace

constexpr std::array<BuildingKind, kRegionRows> kBuildingKinds = [] {
    std::array<BuildingKind, kRegionRows> t{};
    for (int i = 0; i < kRegionRows; ++i)
        t[i] = kind(1800, 0, 2, 0, 2);
    t[18] = kind(1800, 0, 2, 0, 1);
    t[18].sizeWeight = 1;
    t[9] = kind(1800, 0, 2, 1, 2);
    t[16] = kind(1800, 0, 1, 0, 0);
    t[21] = kind(1800, 1, 2, 0, 2);
    t[28] = kind(1800, 0, 2, 0, 1);
    t[28].terrain[kWater] = 1;
    t[24].firstYear = 1950;
    t[20].firstYear = 1950;
    t[37].firstYear = 1950;
    t[1].firstYear = 1910;
    return t;
}();
