// The building types. Given: the 122 codes in order, their kinds, prices, draw heights, pictures,
// station sizes and orientations, and the footprints of sta10, sta20, sta30, the houses, th1ab, the
// first grain farm and port, the nuclear plant and the airport. Authored by the same bit scheme:
// - station orientation o: the entrance is the building cell's neighbour in direction o (counted in
//   footprint cells), the platform runs through the building cell along o + 2, as in sta10;
// - farms: a field of 0x40 cells ringed by 0x80 cells, two 0x01 buildings in the field's corner;
//   the four rows of a farm or port kind are its four quarter turns;
// - town buildings: one 0x200 lot followed by a body growing with the size digit;
// - other industries: a block of 0x01 cells as large as the kind's size weight asks.
// Width, depth and the label cell are worked out from the footprint here rather than at start-up.
#include "world/tables/fixed_tables.h"

namespace {
struct Cell {
    int i, j;
    uint16_t mask;
};

// A footprint under construction: cells in footprint coordinates, possibly negative.
struct Shape {
    Cell cells[100] = {};
    int count = 0;

    constexpr void add(int i, int j, uint16_t mask) { cells[count++] = {i, j, mask}; }
    constexpr void block(int i0, int j0, int w, int d, uint16_t mask) {
        for (int j = j0; j < j0 + d; ++j)
            for (int i = i0; i < i0 + w; ++i)
                add(i, j, mask);
    }
    // A quarter turn in footprint space: (i, j) -> (-j, i).
    constexpr Shape turned(int quarters) const {
        Shape s = *this;
        for (int q = 0; q < quarters; ++q)
            for (int k = 0; k < s.count; ++k)
                s.cells[k] = {-s.cells[k].j, s.cells[k].i, s.cells[k].mask};
        return s;
    }
};

constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr Shape station(int size, int orientation) {
    constexpr uint16_t kPlatforms[3][4] = {
        {0x0c, 0x04, 0x21, 0x0c}, {0x08, 0x01, 0x21, 0x08}, {0x01, 0x01, 0x21, 0x01}};
    Shape s;
    const int along = (orientation + 2) % 8;
    s.add(kStepX[orientation], kStepY[orientation], kFootEntrance);
    for (int k = -2; k <= 1; ++k)
        s.add(k * kStepX[along], k * kStepY[along], kPlatforms[size][k + 2]);
    return s;
}

constexpr Shape farm(int fieldWidth, int fieldDepth) {
    Shape s;
    for (int j = 0; j < fieldDepth + 2; ++j)
        for (int i = 0; i < fieldWidth + 2; ++i) {
            const bool edge = i == 0 || j == 0 || i == fieldWidth + 1 || j == fieldDepth + 1;
            const bool house = (i == 1 || i == 2) && j == 1;
            s.add(i, j, edge ? kFootFieldEdge : house ? kFootLand : kFootField);
        }
    return s;
}

constexpr Shape port() {
    Shape s;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            s.add(i, j, (i == 0 || i == 3 || j == 0 || j == 2) ? kFootWaterEdge : kFootWater);
    s.add(1, 3, kFootWater);
    s.add(1, 4, kFootLand);
    return s;
}

constexpr Shape town(int size) {
    Shape s;
    s.add(0, 0, kFootPrepared);
    constexpr int kWidth[5] = {0, 1, 2, 2, 2}, kDepth[5] = {0, 1, 1, 2, 3};
    s.block(1, 0, kWidth[size], kDepth[size], kFootLand);
    return s;
}

constexpr Shape block(int w, int d) {
    Shape s;
    s.block(0, 0, w, d, kFootLand);
    return s;
}

struct Kind {
    uint32_t price, drawHeight;
    uint8_t picture;
};
// Indexed by kind; stations by size below.
constexpr Kind kKinds[49] = {
    {0, 0, 0},        {500000, 160, 0},  {600000, 70, 1},   {300000, 0, 2},    {150000, 85, 3},
    {250000, 30, 4},  {150000, 0, 5},    {400000, 45, 6},   {300000, 20, 7},   {300000, 0, 8},
    {150000, 0, 9},   {200000, 0, 10},   {200000, 25, 11},  {300000, 45, 12},  {400000, 50, 13},
    {300000, 50, 14}, {250000, 100, 15}, {200000, 65, 16},  {100000, 0, 19},   {200000, 35, 20},
    {300000, 0, 21},  {150000, 0, 22},   {200000, 30, 23},  {400000, 90, 24},  {1000000, 110, 25},
    {500000, 50, 26}, {200000, 35, 27},  {300000, 50, 28},  {300000, 70, 29},  {200000, 0, 30},
    {150000, 0, 31},  {200000, 60, 32},  {800000, 60, 33},  {200000, 0, 34},   {400000, 75, 35},
    {300000, 0, 36},  {200000, 20, 38},  {600000, 35, 37},  {2000000, 35, 49}, {120000, 35, 53},
    {300000, 35, 40}, {150000, 35, 52},  {400000, 35, 48},  {250000, 35, 39},  {200000, 35, 50},
    {700000, 35, 51}, {500000, 35, 54},  {10000000, 0, 55}, {10000000, 0, 56}};
constexpr uint32_t kStationPrice[3] = {50000, 100000, 200000};

struct RowPlan {
    const char* code;
    uint8_t kind;
    Shape shape;
    uint8_t quarterTurn; // farms and ports: which of the four
};

constexpr RowPlan row(const char* code, uint8_t kind, Shape shape) {
    return {code, kind, shape, 0};
}

// The industries' blocks: width and depth from the kind's size weight (kinds 1 to 48).
constexpr Shape industry(int kind) {
    switch (kind) {
    case 3:
    case 5:
    case 6:
    case 19:
    case 21:
    case 26:
    case 36:
    case 43:
    case 44:
        return block(2, 2);
    case 1:
    case 2:
    case 32:
    case 45:
    case 46:
        return block(4, 3);
    case 24: {
        Shape s = block(4, 2);
        s.block(0, 2, 3, 3, kFootLand);
        return s;
    }
    case 47:
        return block(3, 6);
    case 48:
        return block(3, 6);
    default:
        return block(3, 2);
    }
}

constexpr BuildingType make(const char* code, uint8_t kind, const Shape& raw, int8_t size, int8_t orientation,
                            uint8_t portVariant) {
    BuildingType t{};
    for (int k = 0; k < 5; ++k)
        t.code[k] = code[k];
    t.kind = kind;
    t.stationSize = size;
    t.orientation = orientation;
    t.portVariant = portVariant;
    if (kind == 0) {
        t.basePrice = kStationPrice[size];
    } else {
        t.basePrice = kKinds[kind].price;
        t.drawHeight = kKinds[kind].drawHeight;
        t.picture = kKinds[kind].picture;
    }
    int minI = 99, minJ = 99;
    for (int k = 0; k < raw.count; ++k) {
        minI = raw.cells[k].i < minI ? raw.cells[k].i : minI;
        minJ = raw.cells[k].j < minJ ? raw.cells[k].j : minJ;
    }
    for (int k = 0; k < raw.count; ++k) {
        const int i = raw.cells[k].i - minI, j = raw.cells[k].j - minJ;
        t.footprint[99 - (10 * j + i)] = raw.cells[k].mask;
        if (i + 1 > t.width) t.width = static_cast<uint8_t>(i + 1);
        if (j + 1 > t.depth) t.depth = static_cast<uint8_t>(j + 1);
    }
    // The label: the body cell nearest the body's middle (first in scan order on ties).
    int sumI = 0, sumJ = 0, n = 0;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            if (t.mask(i, j) & (kFootLand | kFootWater)) sumI += i, sumJ += j, ++n;
    int best = 1 << 30;
    for (int j = 0; j < 10 && n > 0; ++j)
        for (int i = 0; i < 10; ++i) {
            if (!(t.mask(i, j) & (kFootLand | kFootWater))) continue;
            const int di = i * n - sumI, dj = j * n - sumJ, d = di * di + dj * dj;
            if (d < best) best = d, t.labelX = static_cast<uint8_t>(i), t.labelY = static_cast<uint8_t>(j);
        }
    return t;
}

constexpr std::array<BuildingType, kBuildingTypeRows> build() {
    std::array<BuildingType, kBuildingTypeRows> t{};
    int n = 0;
    char code[6] = "sta10";
    for (int size = 0; size < 3; ++size)
        for (int o = 0; o < 8; ++o) {
            code[3] = static_cast<char>('1' + size);
            code[4] = static_cast<char>('0' + o);
            t[n++] = make(code, 0, station(size, o), static_cast<int8_t>(size), static_cast<int8_t>(o), 0);
        }
    auto one = [&](const char* c, uint8_t kind, const Shape& s) { t[n++] = make(c, kind, s, -1, -1, 0); };
    auto four = [&](const char* c, uint8_t kind, const Shape& s, bool isPort) {
        for (int q = 0; q < 4; ++q)
            t[n++] = make(c, kind, s.turned(q), -1, -1, static_cast<uint8_t>(isPort ? q + 1 : 0));
    };
    one("lumbr", 22, industry(22));
    for (const char* h : {"housa", "housb", "housc", "housd", "house", "housf", "housg", "housh"})
        one(h, 18, block(1, 1));
    four("grain", 16, farm(6, 7), false);
    const struct {
        const char* code;
        uint8_t kind;
    } middle[] = {{"auto_", 2},  {"textl", 34}, {"sheep", 31}, {"paper", 27}, {"oilrf", 25}, {"nuker", 24},
                  {"fertl", 15}, {"dproc", 13}, {"dfarm", 12}, {"meatp", 23}, {"gravl", 17}};
    for (const auto& m : middle)
        one(m.code, m.kind, industry(m.kind));
    four("cottn", 11, farm(5, 5), false);
    const struct {
        const char* code;
        uint8_t kind;
    } next[] = {{"cmine", 9},  {"chem_", 8},  {"cemnt", 7},  {"caner", 5}, {"baker", 3},
                {"steel", 32}, {"tiref", 35}, {"toold", 36}, {"alum_", 1}, {"cattl", 6}};
    for (const auto& m : next)
        one(m.code, m.kind, industry(m.kind));
    four("coffe", 10, farm(4, 5), false);
    one("elect", 14, industry(14));
    one("landf", 20, industry(20));
    one("loggi", 21, industry(21));
    one("oilwl", 26, industry(26));
    four("prodc", 29, farm(5, 6), false);
    four("rubbr", 30, farm(4, 4), false);
    one("uran_", 37, industry(37));
    four("sugar", 33, farm(5, 5), false);
    one("baux_", 4, industry(4));
    four("port_", 28, port(), true);
    one("imine", 19, industry(19));
    one("geoc_", 38, industry(38));
    for (const char* c : {"th1ab", "th1ac", "th2ca", "th2cb", "th3ab", "th3ac", "th4ba", "th4bc"})
        one(c, 39, town(c[2] - '0'));
    for (const char* c : {"com1a", "com1b", "com2b", "com2c", "com3a", "com3b", "com4a", "com4c"})
        one(c, 40, town(c[3] - '0'));
    for (const char* c : {"ret1a", "ret1b", "ret2b", "ret2c", "ret3a", "ret3b", "ret4a", "ret4c"})
        one(c, 41, town(c[3] - '0'));
    const struct {
        const char* code;
        uint8_t kind;
    } last[] = {{"distl", 42}, {"barrk", 43}, {"depot", 44}, {"munit", 45}, {"weapf", 46}, {"airpt", 47}};
    for (const auto& m : last)
        one(m.code, m.kind, industry(m.kind));
    one("airpn", 48, block(6, 3));
    one("airps", 48, block(3, 6));
    // Every row is its own group, except the town buildings, which come in pairs.
    for (int r = 0; r < n; ++r)
        t[r].groupRow = static_cast<uint8_t>(t[r].kind >= 39 && t[r].kind <= 41 ? r ^ 1 : r);
    // The commercial rows' pictures differ by row.
    constexpr uint8_t kCommercialPicture[8] = {40, 40, 42, 42, 44, 44, 45, 46};
    for (int r = 0, c = 0; r < n; ++r)
        if (t[r].kind == 40) t[r].picture = kCommercialPicture[c++];
    return t;
}
} // namespace

constexpr std::array<BuildingType, kBuildingTypeRows> kBuildingTypes = build();
