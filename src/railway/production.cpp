/*
 * Turns elapsed time, a unit allowance or delivered inputs into cargo loads waiting at a building,
 * and rates each industry by how well its output and capacity were used. Both production rules and
 * the conversion of deliveries end in addBuildingCargoUnit, which makes the load first and then
 * raises the building's counts and those of its linked stations. The yearly update reads these
 * counts, and recalculate clears them, so the rating has to be worked out before the clearing.
 * Loops that add loads or refresh stations keep the building's id and look the record up again
 * instead of holding a pointer across those calls.
 */
#include "railway/production.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/random.h"
#include "railway/cargo_load.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr uint8_t N = kNoCargoSlot;
// Indexed by the economy level, clamped to 0 to 4. The factor divides the interval, so level 4
// speeds production up, level 0 slows it down and level 2 leaves it as it is.
constexpr double kEconomyFactor[5] = {0.84, 0.92, 1.0, 1.08, 1.16};

Building* live(uint32_t id) {
    return isLiveRecord(g_buildingTable, id) ? getBuilding(id) : nullptr;
}

// Both end years count as active.
bool inYears(const ProductionSlot& s, int32_t year) {
    return year >= s.firstYear && year <= s.lastYear;
}

// The accepted-list position of an input's stock; -1 for an input that is not listed this year.
int32_t stockIndex(const ProductionInput& in) {
    return in.cargo != N && in.stockIndex < 8 ? in.stockIndex : -1;
}

// Produced one slot's worth in the normal rule: while the slot's timer lies an interval or more behind
// now, it moves on by one interval, the boosting inputs give up their bonus and one unit is made.
bool produceSlotByTime(uint32_t id, int32_t s) {
    bool any = false;
    for (;;) {
        Building* b = live(id);
        if (!b || b->deleted) return any;
        const double r = Building::slotRate(b, s);
        if (r < 0.01) return any;
        const uint32_t interval = uint32_t(productionInterval(b, s, r));
        const uint32_t now = g_gameState.minuteCounter;
        uint32_t timer = b->productionTimers[s];
        // A timer ahead of the clock is pulled back to now; otherwise the unsigned subtraction
        // below would wrap to a huge age and the slot would produce at once.
        if (timer > now) timer = now;
        b->productionTimers[s] = timer;
        if (now - timer < interval) return any;
        // Moving on by one interval rather than to now keeps the remainder. With an interval of
        // 1000, a timer at 5000 and now at 7500, two units are made and the timer stops at 7000,
        // with 500 minutes already counted towards the next. The timer also moves on when the unit
        // is refused, so a full slot saves up no time.
        b->productionTimers[s] = timer + interval;
        const ProductionSlot& slot = productionEntry(b->kind).slots[s];
        // An input gives up its bonus only when its stock covers the whole of it; the unit is made
        // either way.
        for (const ProductionInput& in : slot.input)
            if (const int32_t i = stockIndex(in); i >= 0 && b->inputStock[i] >= in.bonus)
                b->inputStock[i] -= in.bonus;
        addBuildingCargoUnit(b, slot.outputCargo);
        any = true;
    }
}

// The quota rule: each producing slot makes up to its rate in units while the allowance lasts; the
// pass repeats while the allowance remains and the last pass used some of it.
bool produceByQuota(uint32_t id) {
    bool any = false;
    for (;;) {
        Building* b = live(id);
        if (!b || b->deleted) return any;
        // The low seven bits of the allowance are the units left; the top bit is separate and is
        // carried through unchanged.
        const int32_t before = b->allowance & 0x7f;
        for (int32_t s = 0; s < 4; ++s) {
            b = live(id);
            if (!b) return any;
            const double r = Building::slotRate(b, s);
            if (r < 0.01) continue;
            const int32_t cargo = productionEntry(b->kind).slots[s].outputCargo;
            // A fractional rate rounds up, so 1.5 makes two units a pass. Slots take their share
            // in order: with rates 2 and 1 and an allowance of 5, the first pass makes 2 and 1,
            // and the second gives the remaining 2 to the first slot.
            for (int32_t k = 0; k < r && (b->allowance & 0x7f) != 0; ++k) {
                b->allowance = uint8_t((b->allowance & 0x80) | ((b->allowance & 0x7f) - 1));
                addBuildingCargoUnit(b, cargo);
                any = true;
                b = live(id);
                if (!b) return any;
            }
        }
        const int32_t after = b->allowance & 0x7f;
        // A pass that used nothing means no slot can produce, and going on would never end.
        if (after == 0 || after == before) return any;
    }
}

} // namespace

void Building::refreshLinkedStations(Building* b) {
    const uint32_t id = b->id;
    for (int32_t n = 0; live(id) && n < getBuilding(id)->linkCount; ++n) {
        const uint32_t sid = Building::linkedStation(getBuilding(id), n);
        if (isLiveRecord(g_stationTable, sid)) Station::recomputeCargoSupplyDemand(getStation(sid));
    }
}

int32_t productionInterval(const Building* b, int32_t s, double rate) {
    const ProductionSlot& slot = productionEntry(b->kind).slots[s & 3];
    // Going through uint8_t keeps a negative territory from widening to a huge number: -1 is
    // passed as 255.
    const uint32_t territory = uint32_t(uint8_t(b->territory));
    const int32_t economy = g_gameState.interestLevel; // copied: the block is packed
    // A larger product means a shorter interval. Rate 2 with neutral effects, economy level 3
    // (1.08) and the year 1955 (0.82) gives 1 / 2 / 1.08 * 0.82, about 0.38 of a year between
    // units.
    double m = double(getEffectFactor(kEffectCargoProduction + slot.outputCargo, 0, 0, territory)) *
               double(getEffectFactor(kEffectAllProduction, 0, 0, territory)) *
               kEconomyFactor[std::clamp(economy, 0, 4)];
    // The floor also keeps a zero or negative effect from reaching the division.
    if (m < 0.01) m = 0.01;
    // With the rate at 0.01 and the factors at their floor the interval would pass 2^32.
    int32_t interval = saturatingToInt32(double(kMinutesPerYear) / rate / m);
    const int32_t year = g_gameState.date.year;
    const double later = year >= 1970 ? 0.73 : year >= 1950 ? 0.82 : year >= 1930 ? 0.91 : 1.0;
    if (later != 1.0) interval = saturatingToInt32(interval * later);
    if (fastProductionOn()) interval /= 2;
    // An interval of 0 would make the slot produce forever within one pass.
    return std::max(interval, 1);
}

void Building::produce(Building* b, int32_t refreshStations) {
    if (!b || b->deleted || b->kind == 0 || b->preview) return;
    const uint32_t id = b->id;
    bool any = false;
    if (quotaRuleOn()) {
        any = produceByQuota(id);
    } else {
        // The call stands left of the || so that each slot gets its turn even after an earlier one
        // has produced.
        for (int32_t s = 0; s < 4; ++s)
            any = produceSlotByTime(id, s) || any;
    }
    if (any && refreshStations && live(id)) Building::refreshLinkedStations(getBuilding(id));
}

void addBuildingCargoUnit(Building* b, int32_t cargo) {
    if (g_mapEditorMode || !b || b->deleted || b->preview) return;
    const int32_t slot = industryCargoSlot(b, cargo);
    if (slot < 0) return;
    if (b->waitingLoads[slot] >= kMaxWaitingLoads && !quotaRuleOn()) return;
    const uint32_t id = b->id;
    // A full load table makes no unit: the counts stay with the loads that exist.
    if (addCargoLoadAtBuilding(id, cargo) == 0) return;
    // The record is fetched again because a load has just been added through its id.
    b = getBuilding(id);
    b->produced[slot] = plusOne(b->produced[slot]);
    b->waitingLoads[slot] = plusOne(b->waitingLoads[slot]);
    for (int32_t n = 0; live(id) && n < getBuilding(id)->linkCount; ++n) {
        const uint32_t sid = Building::linkedStation(getBuilding(id), n);
        if (!isLiveRecord(g_stationTable, sid)) continue;
        Station* s = getStation(sid);
        Station::recomputeCargoSupplyDemand(s);
        s->countA = plusOne(s->countA);
    }
}

void Building::acceptCargo(Building* b, int32_t cargo) {
    if (!b) return;
    if (const int32_t index = acceptedCargoIndex(b->kind, cargo); index >= 0 && index < 8)
        b->inputStock[index] += 1.0f;
    // Every delivery counts towards the yearly use of capacity, even of a cargo the building keeps
    // no stock for.
    b->deliveries = plusOne(b->deliveries);
    const uint32_t id = b->id;
    const int32_t year = g_gameState.date.year;
    bool any = false;
    for (int32_t s = 0; s < 4; ++s) {
        const ProductionSlot& slot = productionEntry(b->kind).slots[s];
        if (slot.raw || slot.outputCargo == N || !inYears(slot, year)) continue;
        // A slot that needs no input would convert forever; it converts nothing.
        const bool needsInput =
            std::any_of(std::begin(slot.input), std::end(slot.input),
                        [](const ProductionInput& in) { return in.cargo != N && in.amount > 0; });
        if (!needsInput) continue;
        // Units made from one full set of inputs. With a rate of 1.5, inputs of 2 and 1, and
        // stocks of 5 and 3, two sets are converted into two units each, leaving stocks of 1 and
        // 1.
        const int32_t units = std::max(saturatingToInt32(std::ceil(double(slot.rate))), 0);
        for (;;) {
            b = live(id);
            if (!b) return;
            bool enough = true;
            for (const ProductionInput& in : slot.input) {
                if (in.cargo == N || in.amount == 0) continue;
                const int32_t i = stockIndex(in);
                // An input not listed this year blocks the slot, which also guarantees that the
                // subtraction below never sees an index of -1.
                if (i < 0 || b->inputStock[i] < float(in.amount)) enough = false;
            }
            if (!enough) break;
            for (const ProductionInput& in : slot.input)
                if (in.cargo != N && in.amount != 0) b->inputStock[stockIndex(in)] -= float(in.amount);
            for (int32_t u = 0; u < units && live(id); ++u)
                addBuildingCargoUnit(getBuilding(id), slot.outputCargo);
            any = true;
        }
    }
    if (any && live(id) && !getBuilding(id)->deleted) Building::refreshLinkedStations(getBuilding(id));
}

void Building::yearlyUpdate(Building* b) {
    if (!b || b->kind == 0 || g_mapEditorMode || b->deleted) return;
    int32_t shipped = 0, produced = 0;
    for (int32_t s = 0; s < 4; ++s)
        shipped += b->shipped[s], produced += b->produced[s];
    // With nothing produced there is no share to take: shipments alone count as 1.5, and an idle
    // building as a neutral 1.0.
    double ratio = produced > 0 ? double(shipped) / double(produced) : shipped > 0 ? 1.5 : 1.0;
    ratio = std::clamp(ratio, 0.0, 2.0);
    double capacity = 0.0;
    const int32_t year = g_gameState.date.year;
    for (const ProductionSlot& slot : productionEntry(b->kind).slots) {
        if (!isProductionSlotActive(slot, year)) continue;
        if (slot.raw)
            capacity += 1.1 * double(slot.rate) + (slot.input[0].cargo != N ? 0.6 : 0.0);
        else
            capacity += slot.outputCargo == N ? 2.5 : slot.outputCargo == 17 ? 3.0 : 4.0;
    }
    // The floor keeps the division below away from zero when no slot is active.
    capacity = std::max(capacity, 0.5);
    // Capacity above 3 counts half, so two converting slots of 4.0 come to 5.5 instead of 8.
    if (capacity > 3.0) capacity = 3.0 + (capacity - 3.0) * 0.5;
    const double use = std::clamp(double(b->deliveries + shipped) / capacity, 0.0, 2.0);
    const double v = (use + ratio) * 0.5;
    const double old = b->performance;
    // Performance follows the year's value only in part, and faster upwards (0.45) than downwards
    // (0.3).
    b->performance = float(v > old ? 0.45 * v + 0.55 * old : 0.3 * v + 0.7 * old);
    // A performance of 0.5 gives 100, the point where the income below is zero; 1.0 gives 150.
    int32_t rating = std::clamp(saturatingToInt32(50.0 + 100.0 * double(b->performance)), 0, 65535);
    CompanyRecord* owner =
        b->owner != 0 && isLiveRecord(g_companyTable, b->owner) ? getCompanyRecord(b->owner) : nullptr;
    // Industries of computer companies are favoured: a rating below 100 is moved halfway up to it
    // (80 becomes 90), any other gains 5.
    if (owner && !companyIsHumanControlled(owner)) rating = rating < 100 ? (rating + 100) / 2 : rating + 5;
    b->rating = uint16_t(std::clamp(rating, 0, 65535));
    const uint32_t basePrice = kBuildingTypes[b->typeRow < kBuildingTypeRows ? b->typeRow : 0].basePrice;
    // A quarter of the base price, scaled by the distance from 100: a rating of 150 earns 12.5
    // percent of the price, and one below 100 makes a loss.
    const int32_t income = saturatingToInt32(double(basePrice) * (rating - 100) * 0.01 * 0.25);
    // The record keeps whole thousands within 16 bits, while the owner's books get the full
    // amount.
    b->profit = int16_t(std::clamp(income / 1000, -32768, 32767));
    if (owner) companyBookIncome(owner, kIndustryLine, double(income));
}

void Building::recalculate(Building* b) {
    if (!b || g_mapEditorMode || b->deleted) return;
    b->deliveries = 0;
    std::memset(b->shipped, 0, sizeof b->shipped);
    std::memset(b->produced, 0, sizeof b->produced);
    Building::countCargoLinks(b, 0, 0);
    if (isLiveRecord(g_stationTable, b->station)) Station::resetCounters(getStation(b->station));
}

void Building::recalculateAndStamp(Building* b) {
    if (!b || g_mapEditorMode || b->deleted) return;
    Building::recalculate(b);
    // Fresh timers go with the cleared counts, so time from before the stamp yields no units.
    Building::initProductionTimers(b);
    b->yearBuilt = uint16_t(g_gameState.date.year);
}

// A new date starts every building's year afresh: without new timers a date moved forward would pour
// out the units of all the years in between at the first pass.
void Building::resetForNewDate(Building* b) {
    Building::recalculateAndStamp(b);
}

int32_t randomHouseVariant(int32_t kind, bool randomize) {
    if (kind >= 49) kind = 18;
    int32_t n = 1;
    switch (kind) {
    case 10:
    case 11:
    case 16:
    case 18:
    case 28:
    case 29:
    case 30:
    case 33:
    case 39:
    case 40:
    case 41:
        if (randomize) n = randomRange(1, 24);
        break;
    default:
        break;
    }
    // Starting before the first row lets the first search begin at row 0; each later one begins
    // just after the row last found. For a kind with rows 4, 7 and 9, five rounds visit 4, 7, 9, 4
    // and 7, and return 7.
    int32_t row = -1;
    for (int32_t i = 0; i < n; ++i) {
        int32_t step = 1;
        // The last step comes back to the starting row, so a kind with a single row finds it again
        // in each round.
        for (; step <= kBuildingTypeRows; ++step)
            if (kBuildingTypes[(row + step + kBuildingTypeRows) % kBuildingTypeRows].kind == kind) break;
        if (step > kBuildingTypeRows) return -1;
        row = (row + step + kBuildingTypeRows) % kBuildingTypeRows;
    }
    return row;
}
