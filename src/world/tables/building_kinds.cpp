// The building kinds. Given: growth weight 100 everywhere and the telling rows (houses, the coal
// mine on hills, grain on flat open land, logging in woods, the port by water, the late nuclear
// plant, landfill, uranium and aluminium). Authored: every other kind may stand on any land from
// 1800; a kind's loop is the sound-name row named after its code (none for farms, houses and town
// buildings); industries (every kind but stations, houses and town buildings) may be owned; the
// size weight follows the footprint (1 a house, 4 the largest works); the base demand is 100, more
// for town buildings and airports, 0 for the unused kinds 49 to 52.
#include "world/tables/fixed_tables.h"

namespace {
constexpr int kWater = 18;

constexpr BuildingKind kind(uint16_t firstYear, int8_t coverMin, int8_t coverMax, int8_t roughMin,
                            int8_t roughMax) {
    BuildingKind k{};
    k.growthWeight = 100;
    k.baseDemand = 100;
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

// Sound-name table rows by kind (0 none).
constexpr uint8_t kSound[kRegionRows] = {60,  65,  51, 64,  57,  52,  48,  50, 0,  46, 0,   0,  48, 70,
                                         56,  71,  53, 45,  0,   46,  59,  49, 43, 58, 54,  63, 68, 44,
                                         69,  0,   0,  61,  47,  67,  55,  62, 0,  66, 120, 0,  0,  0,
                                         119, 118, 0,  121, 122, 123, 123, 0,  0,  0,  0};
// Size weights by kind: 1 a house, 2 a small works, 3 a large one, 4 the farms, ports and largest works.
constexpr uint8_t kSize[kRegionRows] = {2, 4, 4, 2, 3, 2, 2, 3, 3, 3, 4, 4, 3, 3, 3, 3, 4, 3,
                                        1, 2, 3, 2, 3, 3, 4, 3, 2, 3, 4, 4, 4, 3, 4, 4, 3, 3,
                                        2, 3, 3, 2, 2, 2, 3, 2, 2, 4, 4, 4, 4, 1, 1, 1, 1};
} // namespace

constexpr std::array<BuildingKind, kRegionRows> kBuildingKinds = [] {
    std::array<BuildingKind, kRegionRows> t{};
    for (int i = 0; i < kRegionRows; ++i)
        t[i] = kind(1800, 0, 2, 0, 2);
    t[18] = kind(1800, 0, 2, 0, 1);
    t[9] = kind(1800, 0, 2, 1, 2);
    t[16] = kind(1800, 0, 1, 0, 0);
    t[21] = kind(1800, 1, 2, 0, 2);
    t[28] = kind(1800, 0, 2, 0, 1);
    t[28].terrain[kWater] = 1;
    t[24].firstYear = 1950;
    t[20].firstYear = 1950;
    t[37].firstYear = 1950;
    t[1].firstYear = 1910;
    for (int i = 0; i < kRegionRows; ++i) {
        t[i].sound = kSound[i];
        t[i].sizeWeight = kSize[i];
        t[i].flag = i != 0 && i != 18 && (i < 39 || i > 41) && i < 49 ? 1 : 0;
    }
    for (int i : {39, 40, 41})
        t[i].baseDemand = 150;
    for (int i : {47, 48})
        t[i].baseDemand = 300;
    for (int i = 49; i < kRegionRows; ++i)
        t[i].baseDemand = 0;
    return t;
}();
