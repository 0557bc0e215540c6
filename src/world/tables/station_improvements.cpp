// The station improvements: the game's own table, complete. Row i buys bit i of a station's mask.
#include "world/tables/fixed_tables.h"

namespace {
// The rows below use this to name other rows by position, so a row that moves must take its bit
// with it in every mask.
constexpr uint32_t bit(int n) {
    return 1u << n;
}
// Holds a place with no code, no price and enabled 0, so that later rows keep their numbers: the
// three after WATER keep HOTELL at row 15.
constexpr StationImprovementType kEmpty{{0}, 0, 1800, 9999, 0, 0};
} // namespace

// The exclusion is written on one side only: STATNA (row 0) names rows 1 and 2, STATNB names row 2
// and STATNC none. Likewise HOTELS (row 16) names HOTELL (row 15), which names nothing back.
constexpr StationImprovementType kStationImprovements[kStationImprovementRows] = {
    {"STATNA", 50000, 1800, 9999, 1, bit(1) | bit(2)},
    {"STATNB", 100000, 1800, 9999, 1, bit(2)},
    {"STATNC", 200000, 1800, 9999, 1, 0},
    {"TELEP", 80000, 1905, 9999, 1, 0},
    {"TELEGR", 40000, 1837, 1910, 1, bit(3)},
    {"RESTS", 50000, 1800, 9999, 1, bit(6)},
    {"RESTL", 100000, 1850, 9999, 1, 0},
    {"SALOO", 16000, 1800, 9999, 1, 0},
    {"POST", 35000, 1840, 9999, 1, 0},
    {"CUSTOM", 25000, 1800, 9999, 1, 0},
    {"SAND", 30000, 1800, 9999, 1, 0},
    {"WATER", 25000, 1800, 9999, 1, 0},
    kEmpty,
    kEmpty,
    kEmpty,
    {"HOTELL", 175000, 1878, 9999, 1, 0},
    {"HOTELS", 65000, 1800, 9999, 1, bit(15)},
    {"LIQUID", 50000, 1885, 9999, 1, 0},
    {"REFRIG", 50000, 1860, 9999, 1, 0},
    {"GRAIN", 35000, 1873, 9999, 1, 0},
    {"WAREH", 25000, 1800, 9999, 1, 0},
    {"ROUND", 120000, 1800, 9999, 1, 0},
    {"ENGIN", 25000, 9999, 9999, 0, 0},
    kEmpty,
    kEmpty,
    kEmpty,
    kEmpty,
    kEmpty,
    kEmpty,
    kEmpty,
};
