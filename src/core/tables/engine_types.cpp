// The engine types. Authored: only the shape is given. Engines 0-32 are steam, 33-46 diesel and 47-65
// electric (power kind 2); each runs on the car-type row of the same number, and performance rises
// with the type number within a family.
#include "core/tables/fixed_tables.h"

constexpr std::array<EngineType, kEngineTypes> kEngineTypeRows = [] {
    std::array<EngineType, kEngineTypes> t{};
    for (int i = 0; i < kEngineTypes; ++i) {
        t[i].exists = 1;
        t[i].kind = i < 33 ? 0 : (i < 47 ? 1 : 2);
        t[i].performance = static_cast<uint32_t>(20 + (i < 33 ? i : (i < 47 ? i - 33 : i - 47)) * 4);
        t[i].carTypeRow = static_cast<uint8_t>(i);
    }
    return t;
}();
