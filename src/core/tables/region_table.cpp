// The region table: one row per building kind in each of the two region sets. Authored: only the
// shape is given. In the normal set a kind's one industry entry makes cargo kind (kind mod 36) from
// 1800 on, houses (kind 18) make passengers and mail; in the alternative set every
// kind makes one of the alternative cargo kinds 36..42.
#include "core/tables/fixed_tables.h"

namespace {
constexpr uint8_t kNone = 127;

constexpr IndustryEntry entry(uint16_t kind, uint8_t cargo0, uint8_t cargo1, int32_t firstYear) {
    IndustryEntry e{};
    e.value = kind;
    e.flag = cargo1 == kNone ? 1 : 0;
    e.cargo[0] = cargo0;
    e.cargo[1] = cargo1;
    e.firstYear = firstYear;
    e.lastYear = 9999;
    e.slot[0] = e.slot[1] = kNone;
    e.rate[0] = 2.0f;
    e.rate[1] = cargo1 == kNone ? 0.0f : 1.0f;
    return e;
}

constexpr RegionRow row(int set, int kind) {
    RegionRow r{};
    for (int i = 0; i < 8; ++i)
        r.cargoSlot[i] = kNone;
    for (int i = 0; i < 4; ++i)
        r.entries[i] = entry(0, kNone, kNone, 1800);
    if (set == 0) {
        const uint8_t cargo = static_cast<uint8_t>(kind % 36);
        r.entries[0] =
            kind == 18 ? entry(18, 0, 1, 1800) : entry(static_cast<uint16_t>(kind), cargo, kNone, 1800);
    } else {
        r.entries[0] = entry(static_cast<uint16_t>(kind), static_cast<uint8_t>(36 + kind % 7), kNone, 1800);
    }
    return r;
}
} // namespace

constexpr std::array<std::array<RegionRow, kRegionRows>, kRegionSets> kRegionTable = [] {
    std::array<std::array<RegionRow, kRegionRows>, kRegionSets> t{};
    for (int set = 0; set < kRegionSets; ++set)
        for (int k = 0; k < kRegionRows; ++k)
            t[set][k] = row(set, k);
    return t;
}();
