// The car types. Authored: only the shape and the image families are given, so the rows follow them:
// rows 0-32 steam engines, 33-46 diesel, 47-68 electric, 69-100 tenders, 101-174 cars; engines of a
// family arrive a few years apart and steam leaves forty years after it came.
#include "core/tables/fixed_tables.h"

namespace {
constexpr CarType row(int i) {
    CarType c{};
    if (i < 33) {
        c.kind = 0;
        c.firstYear = static_cast<uint16_t>(1800 + i * 4);
        c.lastYear = static_cast<uint16_t>(c.firstYear + 40);
    } else if (i < 47) {
        c.kind = 3;
        c.firstYear = static_cast<uint16_t>(1925 + (i - 33) * 5);
        c.lastYear = 9999;
    } else if (i < 69) {
        c.kind = 4;
        c.firstYear = static_cast<uint16_t>(1895 + (i - 47) * 5);
        c.lastYear = 9999;
    } else if (i < 101) {
        c.kind = 1;
        c.firstYear = static_cast<uint16_t>(1800 + (i - 69) * 4);
        c.lastYear = static_cast<uint16_t>(c.firstYear + 40);
    } else {
        c.kind = 2;
        c.firstYear = static_cast<uint16_t>(1800 + ((i - 101) % 8) * 15);
        c.lastYear = 9999;
    }
    return c;
}
} // namespace

constexpr std::array<CarType, kCarTypeRows> kCarTypes = [] {
    std::array<CarType, kCarTypeRows> t{};
    for (int i = 0; i < kCarTypeRows; ++i)
        t[i] = row(i);
    return t;
}();
