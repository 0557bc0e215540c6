// The production table. Era 0 is the game's own; era 1 is authored by its stated rules: converters
// (not ports, airports, commercial and retail) gain a raw slot making their main output, almost every
// kind converts cargo 37 into 38, houses and town houses make 37, 36 and 39 and take 38, the cannery
// keeps only its 1910 slots and the power station makes power from 1960 only.
#include "world/production_table.h"

#include "engine/hooks.h"
#include "world/records/railway.h"
#include "world/world.h"

#include <cstring>

namespace {

// Builds both eras' tables at compile time, keeps a running copy of them, and answers which
// cargoes a building kind makes and takes and at what rate. resetProductionTable has to fill the
// running copy first; rebuildAcceptedCargoList then sets a kind's accepted list and stock indexes
// for the game's current year. The lookups read the result through productionEntry, which picks
// the era. A cargo's position in the accepted list is also its place in the building's input
// stock, so a changed list gives the same stock numbers another meaning.
constexpr uint8_t N = kNoCargoSlot;

struct In {
    uint8_t cargo = N;
    uint8_t amount = 0;
    float bonus = 0.0f;
};

constexpr ProductionSlot slot(bool raw, uint8_t out, float rate, In a = {}, In b = {}, int16_t first = 0,
                              int16_t last = 9999) {
    ProductionSlot s{};
    s.firstYear = first;
    s.lastYear = last;
    s.raw = raw ? 1 : 0;
    s.outputCargo = out;
    s.rate = rate;
    s.input[0] = ProductionInput{a.cargo, a.amount, a.bonus, N, 0.0f};
    s.input[1] = ProductionInput{b.cargo, b.amount, b.bonus, N, 0.0f};
    return s;
}
constexpr ProductionSlot raw(uint8_t out, float rate, In a = {}, int16_t first = 0, int16_t last = 9999) {
    return slot(true, out, rate, a, {}, first, last);
}
// The first input has no default, so a converter names at least one. With output 127 it makes
// nothing, but its inputs still enter the accepted list; that is how a kind takes a cargo it turns
// into nothing.
constexpr ProductionSlot conv(uint8_t out, float rate, In a, In b = {}, int16_t first = 0,
                              int16_t last = 9999) {
    return slot(false, out, rate, a, b, first, last);
}
constexpr ProductionSlot none() {
    return slot(false, N, 0.0f);
}
constexpr In need(uint8_t cargo, uint8_t amount, float bonus = 0.0f) {
    return In{cargo, amount, bonus};
}

// Unused slots and accepted places must hold 127 and not 0, because 0 is a real cargo number: a
// zeroed slot would read as one that outputs cargo 0.
constexpr ProductionEntry entry(ProductionSlot a = none(), ProductionSlot b = none(),
                                ProductionSlot c = none(), ProductionSlot d = none()) {
    ProductionEntry e{};
    e.slots[0] = a, e.slots[1] = b, e.slots[2] = c, e.slots[3] = d;
    for (uint8_t& v : e.accepted)
        v = N;
    return e;
}

constexpr std::array<ProductionEntry, kRegionRows> eraZero() {
    std::array<ProductionEntry, kRegionRows> t{};
    for (ProductionEntry& e : t)
        e = entry();
    t[1] = entry(conv(20, 1, need(29, 1)));
    t[2] = entry(conv(8, 3, need(6, 2), need(22, 1, 2.5f)));
    t[3] = entry(conv(10, 1, need(19, 1)), conv(10, 1, need(23, 1)));
    t[4] = entry(raw(29, 2));
    t[5] =
        entry(conv(10, 2, need(21, 1), need(6, 1, 1), 1800, 1930),
              conv(10, 2, need(28, 1), need(6, 1, 1), 1800, 1930),
              conv(10, 2, need(21, 1), need(20, 1, 1), 1910), conv(10, 2, need(28, 1), need(20, 1, 1), 1910));
    t[6] = entry(raw(5, 3, need(19, 1, 0.5f)));
    t[7] = entry(conv(9, 1, need(26, 1)));
    t[8] = entry(raw(15, 2));
    t[9] = entry(raw(18, 2));
    // The two year ranges meet without overlapping, so one slot runs at a time. From 1905 a stock
    // of at least 0.5 of cargo 16 lifts the rate from 2 to 2 x 1.5 = 3 units a year.
    t[10] = entry(raw(21, 2, {}, 1800, 1904), raw(21, 2, need(16, 1, 0.5f), 1905));
    t[11] = entry(raw(11, 2, {}, 1800, 1904), raw(11, 2, need(16, 1, 0.5f), 1905));
    t[12] = entry(raw(4, 2, need(19, 1, 0.5f)));
    t[13] = entry(conv(10, 1, need(4, 1)));
    // Until 1959 the two slots without output keep cargoes 18 and 30 on the accepted list; from
    // 1960 the converters to cargo 17 take over.
    t[14] = entry(conv(17, 1, need(18, 3), {}, 1960), conv(17, 1, need(30, 3), {}, 1960),
                  conv(N, 0, need(18, 1), {}, 1800, 1959), conv(N, 0, need(30, 1), {}, 1800, 1959));
    t[15] = entry(conv(16, 1, need(15, 1)));
    t[16] = entry(raw(19, 2, {}, 1800, 1904), raw(19, 2, need(16, 1, 0.5f), 1905));
    t[17] = entry(raw(26, 2));
    t[18] = entry(raw(0, 0.5f, {}, 1800, 1919), raw(1, 0.2f), raw(0, 0.4f, {}, 1920, 1957),
                  raw(0, 0.2f, {}, 1958));
    t[19] = entry(raw(27, 2));
    t[20] = entry(conv(N, 0, need(17, 1)));
    t[21] = entry(raw(3, 2), raw(25, 1));
    t[22] = entry(conv(2, 1, need(3, 1)));
    t[23] = entry(conv(10, 1, need(5, 1)));
    t[24] = entry(conv(17, 2, need(24, 1)));
    t[25] = entry(conv(30, 1, need(14, 1)));
    t[26] = entry(raw(14, 3));
    t[27] = entry(conv(13, 1, need(25, 1)));
    t[28] = entry(conv(7, 1, need(11, 1)), conv(7, 1, need(12, 1)));
    t[29] = entry(raw(28, 2, {}, 1800, 1904), raw(28, 2, need(16, 1, 0.25f), 1905));
    t[30] = entry(raw(31, 2, {}, 1800, 1904), raw(31, 2, need(16, 1, 0.25f), 1905));
    t[31] = entry(raw(12, 2, need(19, 1, 0.5f)));
    t[32] = entry(conv(6, 2, need(18, 1), need(27, 1)));
    t[33] = entry(raw(23, 3, {}, 1800, 1904), raw(23, 3, need(16, 1, 0.25f), 1905));
    t[34] = entry(conv(7, 1, need(11, 1)), conv(7, 1, need(12, 1)));
    t[35] = entry(conv(22, 1, need(31, 1)));
    t[36] = entry(conv(7, 1, need(27, 1), {}, 1800, 1876), conv(7, 1, need(6, 1)), conv(7, 1, need(20, 1)));
    t[37] = entry(raw(24, 2));
    t[38] = entry(conv(17, 1, need(15, 1)));
    t[39] =
        entry(raw(0, 1, {}, 1800, 1919), raw(1, 0.4f), raw(0, 0.8f, {}, 1920, 1957), raw(0, 0.4f, {}, 1958));
    t[40] = entry(conv(38, 1, need(36, 1, 1)), raw(40, 1), conv(N, 0, need(41, 1, 2), {}, 0, 0));
    t[41] = entry(conv(38, 1, need(36, 1, 1)));
    t[42] = entry(conv(35, 1, need(19, 1)), conv(35, 1, need(23, 1)), conv(35, 1, need(28, 1)));
    t[43] = entry(raw(32, 1), conv(N, 0, need(35, 1)), conv(N, 0, need(10, 1)), conv(N, 0, need(32, 1)));
    t[44] = entry(conv(N, 0, need(30, 1)), conv(N, 0, need(34, 1)), conv(N, 0, need(33, 1)));
    t[45] =
        entry(conv(33, 2, need(6, 1), need(15, 1, 3), 1905), conv(33, 2, need(20, 1), need(15, 1, 3), 1910));
    t[46] = entry(conv(34, 4, need(6, 3), need(31, 1, 1.5f), 1905),
                  conv(34, 3, need(20, 2), need(31, 1, 0.5f), 1910));
    t[47] = entry(conv(38, 1, need(39, 1)), conv(41, 1, need(40, 1)));
    t[48] = entry(slot(false, N, 0.0f, {}, {}, 0, 9999));
    for (int k = 49; k <= 52; ++k)
        t[k] = entry(raw(24, 2));
    return t;
}

// Adds a slot in the first free place (no output and no input); a full entry stays as it is.
constexpr void addSlot(ProductionEntry& e, const ProductionSlot& s) {
    // A slot with an input but no output is a consumer and counts as taken, so both fields are
    // tested.
    for (ProductionSlot& place : e.slots)
        if (place.outputCargo == N && place.input[0].cargo == N) {
            place = s;
            return;
        }
}

constexpr std::array<ProductionEntry, kRegionRows>
eraOne(const std::array<ProductionEntry, kRegionRows>& zero) {
    std::array<ProductionEntry, kRegionRows> t = zero;
    // The cannery keeps its 1910 slots; the power station makes power from 1960 only.
    t[5] = entry(zero[5].slots[2], zero[5].slots[3]);
    // Kinds 5 and 14 fill all four places in era 0. Cutting each to two slots frees the places
    // that the raw slot and the 37 to 38 converter take below; addSlot would otherwise drop both.
    t[14] = entry(zero[14].slots[0], zero[14].slots[1]);
    for (int k = 1; k < kRegionRows; ++k) {
        if (k == 18 || k == 39 || k == 28 || k == 47 || k == 48 || k == 40 || k == 41) continue;
        uint8_t mainOutput = N;
        // The scan reads era 0 and takes the first converter with an output. Kinds that have only
        // raw slots or consumers find none and get no extra slot.
        for (const ProductionSlot& s : zero[k].slots)
            if (!s.raw && s.outputCargo != N) {
                mainOutput = s.outputCargo;
                break;
            }
        if (mainOutput == N) continue;
        // This is a yearly rate, set apart from the converter's rate per conversion: kind 32
        // converts at 2 but makes 4 a year by itself.
        float rate = 2.0f;
        if (k == 32) rate = 4.0f;
        if (k == 14 || k == 34) rate = 1.0f;
        if (k == 2) rate = 3.0f;
        const int16_t first = (k == 5 || k == 45 || k == 46) ? 1910 : k == 14 ? 1960 : 0;
        addSlot(t[k], raw(mainOutput, rate, {}, first));
    }
    const float townRate[2] = {0.2f, 0.4f};
    for (int i = 0; i < 2; ++i) {
        const float r = townRate[i];
        // The whole row is replaced, so cargoes 0 and 1 of era 0 are gone here. Kind 18 makes 0.2,
        // 0.2 and 0.05 units a year, kind 39 twice that.
        t[i == 0 ? 18 : 39] = entry(raw(37, r), raw(36, r), raw(39, r / 4), conv(N, 0, need(38, 1)));
    }
    // This runs after the raw slots are placed, so those get the free places first. Kinds 36, 42
    // and 43 have all four places taken by now and stay without this converter.
    for (int k = 1; k < kRegionRows; ++k)
        if (k != 18 && k != 39) addSlot(t[k], conv(38, 1, need(37, 1)));
    return t;
}

} // namespace

// Era 1 is derived from era 0, so an edit to an era 0 row carries over unless eraOne rewrites that
// row.
constexpr std::array<std::array<ProductionEntry, kRegionRows>, kEras> kProductionTable = [] {
    std::array<std::array<ProductionEntry, kRegionRows>, kEras> t{};
    t[0] = eraZero();
    t[1] = eraOne(t[0]);
    return t;
}();

// Zeroed until resetProductionTable runs, and zeros here mean cargo 0, not an empty slot, so the
// reset must come before any lookup.
ProductionEntry g_productionTable[kEras][kRegionRows];

int32_t currentEra() {
    return g_scenario.cargoSet != 0 ? 1 : 0;
}

const ProductionEntry& productionEntry(int32_t kind) {
    // Callers get a reference and need no null test; entryOf passes kind -1 for a null building to
    // land here.
    static const ProductionEntry kEmpty = entry();
    if (kind < 0 || kind >= kRegionRows) return kEmpty;
    return g_productionTable[currentEra()][kind];
}

void resetProductionTable() {
    // The copy also puts 127 in the accepted lists and stock indexes, so rebuildAcceptedCargoList
    // has to follow for each kind in use.
    std::memcpy(g_productionTable, kProductionTable.data(), sizeof g_productionTable);
}

bool isCargoInUse(int32_t cargo) {
    return cargo >= 0 && cargo < kCargoKinds && g_gameState.cargoAvailable[cargo] != 0;
}

bool isProductionSlotActive(const ProductionSlot& slot, int32_t year) {
    return productionSlotHolds(slot, year, quotaRuleOn());
}

bool productionSlotHolds(const ProductionSlot& slot, int32_t year, bool missingInputsAllowed) {
    if (year < slot.firstYear || year > slot.lastYear) return false;
    // An empty slot would pass the tests below, having no cargo that could be missing, so it is
    // refused here.
    if (slot.outputCargo == N && slot.input[0].cargo == N) return false;
    if (slot.outputCargo != N && !isCargoInUse(slot.outputCargo)) return false;
    for (const ProductionInput& in : slot.input) {
        if (in.cargo == N || isCargoInUse(in.cargo)) continue;
        // For kind 2, a world without cargo 22 (bonus 2.5) does not stop the slot, but one without
        // cargo 6 (no bonus) does, unless missing inputs are allowed. When
        // getSessionMinimumVersion gives 9010 or less, the bonus excuses nothing.
        const bool bonusOnly = in.bonus > 0.01f && getSessionMinimumVersion() > 9010;
        if (!bonusOnly && !missingInputsAllowed) return false;
    }
    return true;
}

namespace {
const ProductionEntry& entryOf(const BuildingRecord* b) {
    return productionEntry(b ? b->kind : -1);
}
} // namespace

// The years are not tested: this answers for the kind as a whole, with the first matching slot.
// Asking for cargo 127 gives -1 and does not match an empty slot.
int32_t industryCargoSlot(const BuildingRecord* building, int32_t cargo) {
    const ProductionEntry& e = entryOf(building);
    for (int32_t s = 0; s < 4; ++s)
        if (e.slots[s].outputCargo != N && e.slots[s].outputCargo == cargo) return s;
    return -1;
}

bool BuildingRecord::producesCargo(const BuildingRecord* building, int32_t cargo) {
    return industryCargoSlot(building, cargo) >= 0;
}

bool BuildingRecord::acceptsCargo(const BuildingRecord* building, int32_t cargo) {
    return acceptedCargoIndex(building ? building->kind : -1, cargo) >= 0;
}

int32_t BuildingRecord::acceptedCargoCount(const BuildingRecord* building) {
    const ProductionEntry& e = entryOf(building);
    int32_t n = 0;
    // Counting up to the first 127 works because the rebuild fills the list from the front and
    // leaves no gaps.
    while (n < 8 && e.accepted[n] != N)
        ++n;
    return n;
}

int32_t BuildingRecord::slotOutputCargo(const BuildingRecord* building, int32_t slot) {
    // Slots count from 1 here, but from 0 in slotRate and industryCargoSlot.
    if (slot < 1 || slot > 4) return N;
    return entryOf(building).slots[slot - 1].outputCargo;
}

int32_t BuildingRecord::acceptedCargoAt(const BuildingRecord* building, int32_t index) {
    // The index counts from 1, so a position from acceptedCargoIndex needs 1 added.
    if (index < 1 || index > 8) return N;
    return entryOf(building).accepted[index - 1];
}

int32_t acceptedCargoIndex(int32_t kind, int32_t cargo) {
    if (cargo == N) return -1;
    const ProductionEntry& e = productionEntry(kind);
    for (int32_t i = 0; i < 8; ++i)
        if (e.accepted[i] == cargo) return i;
    return -1;
}

// Gives units a year at the current date. Whether the cargoes are in use in this world is not
// tested here; isProductionSlotActive does that.
double BuildingRecord::slotRate(const BuildingRecord* building, int32_t slotIndex) {
    if (!building || slotIndex < 0 || slotIndex > 3) return 0.0;
    const ProductionEntry& e = entryOf(building);
    const ProductionSlot& s = e.slots[slotIndex];
    const int32_t year = g_gameState.date.year;
    const auto inYears = [year](const ProductionSlot& x) {
        return year >= x.firstYear && year <= x.lastYear;
    };
    if (s.outputCargo == N || !inYears(s) || s.rate == 0.0f) return 0.0;
    if (!s.raw) {
        // Converters make units on their own only at the lowest difficulty or under the quota rule, and
        // then only the lead slot does.
        if ((g_gameState.difficulty[6] & 7) != 0 && !quotaRuleOn()) return 0.0;
        // Slot 1 leads only when slot 0 is outside its years. Kind 36 in era 0 is led by slot 0
        // until 1876 and by slot 1 from 1877, so the kind still makes its 2 units a year.
        const int32_t lead = !inYears(e.slots[0]) && inYears(e.slots[1]) ? 1 : 0;
        if (slotIndex != lead) return 0.0;
        return building->kind == 32 ? 3.0 : building->kind == 14 ? 1.0 : 2.0;
    }
    double factor = 1.0;
    const auto stockOf = [building](const ProductionInput& in) {
        // An index of 127 means the input has no place in the stock this year; it counts as 0, and
        // reading the array with it would run past the end.
        return in.stockIndex < 8 ? double(building->inputStock[in.stockIndex]) : 0.0;
    };
    // The bonus is both the stock needed and the gain. For kind 6 in era 0, a stock of 0.5 of
    // cargo 19 gives 3 x 1.5 = 4.5 units a year, and 0.4 leaves it at 3.
    if (s.input[0].cargo != N && stockOf(s.input[0]) >= s.input[0].bonus) factor = 1.0 + s.input[0].bonus;
    if (s.input[1].cargo != N && stockOf(s.input[1]) >= s.input[1].bonus) factor += s.input[1].bonus;
    return double(s.rate) * factor;
}

void rebuildAcceptedCargoList(int32_t kind) {
    if (kind < 0 || kind >= kRegionRows) return;
    const int32_t year = g_gameState.date.year;
    for (auto& era : g_productionTable) {
        ProductionEntry& e = era[kind];
        std::memset(e.accepted, N, sizeof e.accepted);
        for (ProductionSlot& s : e.slots) {
            // Cleared before the year test, so a slot out of its years keeps 127 and not a
            // position from an earlier list.
            for (ProductionInput& in : s.input)
                in.stockIndex = N;
            if (year < s.firstYear || year > s.lastYear) continue;
            for (ProductionInput& in : s.input) {
                if (in.cargo == N) continue;
                // A cargo already listed shares its position. Kind 5 of era 0 in 1920 has all four
                // slots in their years and gets the list 21, 6, 28, 20; in 1931 it becomes 21, 20,
                // 28. Building stocks are not moved here. Four slots with two inputs each can need
                // at most the eight places, so the list cannot overflow.
                for (uint8_t i = 0; i < 8; ++i)
                    if (e.accepted[i] == in.cargo || e.accepted[i] == N) {
                        e.accepted[i] = in.cargo;
                        in.stockIndex = i;
                        break;
                    }
            }
        }
    }
}
