// City growth: where a city puts a new building, which kind it picks, which building it gives up, and
// the yearly pass that grows or shrinks every city towards its target.
#include "railway/city.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/random.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/production.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "world/map_grid.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

namespace {

constexpr int32_t kWaterTerrain = 18;
constexpr int32_t kHouseKind = 18;
constexpr int32_t kPortKind = 28;
constexpr int32_t kGrowthTarget[5][2] = {{4, 2}, {7, 4}, {12, 6}, {17, 8}, {28, 12}}; // houses, others
constexpr double kClassFactor[9] = {0.5, 0.75, 1.0, 1.5, 2.0, 4.0, 7.0, 10.0, 13.0};  // class -2 to 6
// The second row is for cities of kind 1, which swing less with the economy; the middle column
// changes nothing.
constexpr double kEconomyFactor[2][5] = {{0.90, 0.95, 1.0, 1.05, 1.10}, {0.96, 0.98, 1.0, 1.02, 1.04}};
// Minutes over which the gap to the target closes: four and a half years for a city's first step,
// five months for each step after a building was added.
constexpr double kGapMinutes = 8467200.0, kGrowMinutes = 2419200.0, kChurnMinutes = 80640000.0;

int32_t sizeIndex(int32_t size) {
    return size >= 0 && size <= 4 ? size : 0;
}

double economyFactor(const City* c) {
    const int32_t state = g_gameState.interestLevel; // copied: the block is packed
    return kEconomyFactor[c->kind == 1 ? 1 : 0][std::clamp(state, 0, 4)];
}

template <typename F> void forEachBuildingOf(const City* c, F&& f) {
    for (uint32_t id = c->buildingList, guard = 0; id && guard < 65536; ++guard) {
        if (!isLiveRecord(g_buildingTable, id)) break;
        Building* b = getBuilding(id);
        // Read before f runs, so f may take the building out of the list without breaking the
        // walk.
        const uint32_t next = b->nextInCity;
        f(b);
        id = next;
    }
}

// Cover class of a cell: how much of its neighbourhood (the cell and its axis neighbours at distances
// 1 and 2, nearer ones weighing more) is grown over with trees or bushes. 0, 1 or 2.
int32_t coverClass(int32_t x, int32_t y) {
    // On open map the weights add up to 32 + 4 * 24 + 4 * 16 = 192. If only the cell itself is
    // grown over, with subtype 1, the share is 100 * 32 / 192 = 16 and the class 1. Neighbours off
    // the map leave the total as well, so an edge cell is judged by the cells it has.
    constexpr int32_t kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int32_t total = 0, cover = 0;
    const auto add = [&](int32_t cx, int32_t cy, int32_t weight) {
        const MapCell* cell = cellAt(cx, cy);
        if (!cell) return;
        total += weight;
        const int32_t kind = cell->content & kCellKindMask;
        if ((cell->flags & kCellDecorated) && (kind == 1 || kind == 2))
            cover += (cell->subtype & kCellSubtypeMask) * weight;
    };
    add(x, y, 32);
    for (int32_t k = 1; k <= 2; ++k)
        for (const auto& d : kStep)
            add(x + d[0] * k, y + d[1] * k, 32 - 8 * k);
    if (total == 0) return 0;
    const int32_t share = 100 * cover / total;
    return share <= 3 ? 0 : share < 21 ? 1 : 2;
}

// Roughness class from the height across the cell's diagonal: 0, 1 or 2.
int32_t roughnessClass(int32_t x, int32_t y) {
    const MapCorner* a = cornerAt(x, y);
    const MapCorner* b = cornerAt(x + 1, y + 1);
    if (!a || !b) return 0;
    // A height difference of 1 gives 100 and class 0, differences of 2 to 5 give class 1, and 6 or
    // more gives class 2.
    const int32_t h = 100 * std::abs(int32_t(a->height) - int32_t(b->height));
    return h < 181 ? 0 : h < 501 ? 1 : 2;
}

// Whether the kind's ground rules let it stand on the cell (only kinds that limit their classes test).
bool groundSuits(int32_t kind, int32_t x, int32_t y) {
    const BuildingKind& k = kBuildingKinds[kind];
    // A kind that accepts all classes returns here, so its terrain row is not looked at either.
    if (k.coverMin <= 0 && k.coverMax >= 2 && k.roughMin <= 0 && k.roughMax >= 2) return true;
    const int32_t cover = coverClass(x, y), rough = roughnessClass(x, y);
    if (cover < k.coverMin || cover > k.coverMax || rough < k.roughMin || rough > k.roughMax) return false;
    const MapCell* cell = cellAt(x, y);
    const int32_t terrain = cell ? cellTerrainType(cell) : kWaterTerrain;
    if (terrain < 0 || terrain > 18 || !k.terrain[terrain]) return false;
    // On terrain 8 the cell passes in roughly two draws of five, so the same cell can be refused
    // now and accepted on a later try.
    return terrain != 8 || randomRange(0, 100) <= 40;
}

bool isLiveStation(uint32_t id) {
    return isLiveRecord(g_stationTable, id) && !getStation(id)->deleted;
}

bool anyLiveStation() {
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        if (!getStation(id)->deleted) return true;
    return false;
}

int32_t drawGrowthFactor(const City* c) {
    return c->kind == 1 ? randomRange(95, 105) : randomRange(80, 120);
}

} // namespace

// Draws random cells until one is claimed by the city, suits the ground and takes the building;
// returns 1 then and 0 when the tries run out. Kinds 39 to 41 get more tries, and while over 300
// are left the last argument of canPlaceBuilding is true for kinds other than the port.
int32_t City::placeBuilding(City* c, int32_t kind) {
    int32_t tries = kind == kPortKind ? 10500 : (kind >= 39 && kind <= 41) ? 900 : 300;
    if (c->kind == 1) tries *= 3;
    const int32_t row = randomHouseVariant(kind, true);
    if (!isBuildingTypeRow(row)) return 0;
    const int32_t limit = cityStationNameRadius(c->size) + 1;
    int32_t r = kind == kHouseKind ? 1 : 0;
    const uint32_t id = c->id;
    for (; tries > 0; --tries) {
        // The search widens by one cell every eight tries. With 300 tries and limit 8, a kind that
        // starts at radius 0 first widens on the 6th try and reaches the limit on the 62nd.
        if ((tries & 7) == 7) r = std::min(r + 1, limit);
        // Looked up again by id on each try, so no pointer is carried over from an earlier one.
        c = getCity(id);
        int32_t x, y;
        if (c->kind == 1) {
            x = randomRange(c->box[0], c->box[2]);
            y = randomRange(c->box[1], c->box[3]);
        } else {
            // The root of two draws multiplied leans towards the centre: 2 and 8 give 4, and a
            // single 0 gives 0.
            int32_t dx = int32_t(std::sqrt(double(randomRange(0, r)) * double(randomRange(0, r))));
            int32_t dy = int32_t(std::sqrt(double(randomRange(0, r)) * double(randomRange(0, r))));
            if (randomRange(0, 1) == 0) dx = -dx;
            if (randomRange(0, 1) == 0) dy = -dy;
            x = c->x + dx;
            y = c->y + dy;
        }
        // Keeps a city from building on a cell that a nearer city claims, or one outside its own
        // box.
        if (nearestCityContaining(x, y, 0) != id) continue;
        if (!groundSuits(kind, x, y)) continue;
        int32_t placed = -1;
        // A port takes the first row of its kind that fits the cell; the row drawn at random above
        // is used for the other kinds.
        if (kind == kPortKind) {
            for (int32_t p = 0; p < kBuildingTypeRows && placed < 0; ++p)
                if (kBuildingTypes[p].kind == kPortKind &&
                    canPlaceBuilding(x, y, p, 0, false, nullptr, true, nullptr, nullptr, false))
                    placed = p;
        } else if (canPlaceBuilding(x, y, row, 0, false, nullptr, true, nullptr, nullptr, tries > 300)) {
            placed = row;
        }
        // When createBuilding returns 0 the loop simply goes on to the next cell.
        if (placed >= 0 && createBuilding(x, y, placed, 0, -1, int32_t(id), -1) != 0) return 1;
    }
    return 0;
}

void City::countBuildingsByKind(const City* c, int32_t counts[53]) {
    std::fill(counts, counts + 53, 0);
    forEachBuildingOf(c, [&](const Building* b) {
        if (!b->deleted && b->kind < 53) ++counts[b->kind];
    });
}

// Besides the counts it refreshes the city's production and house fields, which demandForCompany
// reads later. Houses are counted apart only in era 0; in other eras they fall under the others
// and add their sizeWeight.
void City::countBuildings(City* c, int32_t* houses, int32_t* others, int32_t* weight) {
    int32_t h = 0, o = 0, w = 0;
    double raw = 0.0, served = 0.0;
    const bool era0 = currentEra() == 0;
    const int32_t year = g_gameState.date.year;
    forEachBuildingOf(c, [&](const Building* b) {
        if (b->deleted) return;
        if (era0 && b->kind == kHouseKind) {
            ++h;
        } else {
            ++o;
            w += b->kind < kRegionRows ? kBuildingKinds[b->kind].sizeWeight : 0;
        }
        double rates = 0.0;
        // Adds the rates of raw slots that have an output and whose span of years, both ends
        // included, holds the current year.
        for (const ProductionSlot& s : productionEntry(b->kind).slots)
            if (s.raw && s.outputCargo != kNoCargoSlot && year >= s.firstYear && year <= s.lastYear)
                rates += double(s.rate);
        raw += rates;
        // One link is enough for the whole rate to count as served: with rates 2 and 3 and only
        // the second building linked, raw is 5 and served 3.
        if (b->linkCount > 0) served += rates;
    });
    c->rawProduction = float(raw);
    c->servedProduction = float(served);
    // Held at 255 to fit the byte; the count handed back through houses is not capped.
    c->houseCount = uint8_t(std::min(h, 255));
    if (houses) *houses = h;
    if (others) *others = o;
    if (weight) *weight = w;
}

// Picks a kind by weighted chance and places one building of it; returns 1 when it stands. In era
// 0 a call for houses goes straight to placing one.
int32_t City::growOnce(City* c, int32_t housesOnly) {
    const bool era0 = currentEra() == 0;
    if (housesOnly && era0) return City::placeBuilding(c, kHouseKind);
    int32_t existing[53];
    City::countBuildingsByKind(c, existing);
    const int32_t year = g_gameState.date.year;
    std::array<int32_t, 53> chance{};
    std::vector<int32_t> candidates;
    // A city builds neither stations nor, in era 0, houses here (they have their own pass).
    for (int32_t k = 1; k < kRegionRows; ++k) {
        if (era0 && k == kHouseKind) continue;
        // Kinds whose first slot is raw count as not yet present, so the limit on repeats below
        // does not hold them back.
        if (productionEntry(k).slots[0].raw) existing[k] = 0;
        const uint16_t weight = c->kindWeights[k];
        if (weight == 0 || year < kBuildingKinds[k].firstYear || g_scenario.regions[k].disabled) continue;
        const int32_t scenarioChance = g_scenario.regions[k].chance;
        // With all three factors at 100 the chance is 100, against a draw from 0 to 1024 in the
        // loop below.
        chance[k] =
            saturatingToInt32(double(kBuildingKinds[k].growthWeight) * 0.01 * scenarioChance * 0.01 * weight);
        candidates.push_back(k);
    }
    if (candidates.empty()) return 0;
    const uint32_t id = c->id;
    // At first only kinds the city lacks may pass; after 1024 rounds one of a kind is allowed,
    // after 2048 two. When the 3000 rounds are spent the threshold falls to 256, 64, 16 and 4 with
    // 500 rounds each, so low chances pass more easily and the loop ends after 5000 rounds at the
    // latest.
    int32_t counter = 3000, threshold = 1024, allowed = 0;
    for (;;) {
        const size_t index = size_t(randomRange(0, int32_t(candidates.size()) - 1));
        const int32_t k = candidates[index];
        if ((getCity(id)->kind == 1 || existing[k] <= allowed) && randomRange(0, threshold) < chance[k]) {
            if (City::placeBuilding(getCity(id), k)) return 1;
            // A kind that found no place is dropped, so its many tries are not spent again in this
            // call.
            candidates.erase(candidates.begin() + std::ptrdiff_t(index));
            if (candidates.empty()) return 0;
        }
        if (--counter == 0 && threshold > 8) {
            threshold /= 4;
            counter = 500;
        }
        allowed = (3000 - counter) / 1024;
        if (counter == 0) return 0;
    }
}

// Outside era 0 nothing is given up. Buildings with a station or an owner are passed over, and
// houses selects between houses and the rest.
int32_t City::removeWorstBuilding(City* c, int32_t houses) {
    if (currentEra() != 0) return 0;
    Building* worst = nullptr;
    double worstScore = 0.0;
    forEachBuildingOf(c, [&](Building* b) {
        if (b->deleted || b->station != 0 || b->owner != 0) return;
        if ((b->kind == kHouseKind) != (houses != 0)) return;
        // The draw moves the score by up to 12 percent, so of two buildings with close ratings
        // either may go.
        const double score = double(randomRange(88, 112)) * b->rating;
        if (!worst || score < worstScore) worst = b, worstScore = score;
    });
    if (!worst) return 0;
    Building::demolish(worst, 1);
    return 1;
}

void City::grow(City* c, uint32_t elapsedMinutes, int32_t initialPass) {
    if (c->kind == 2) return;
    const uint32_t id = c->id;
    bool initial = initialPass != 0;
    double elapsed = elapsedMinutes;
    if (initial) {
        // An initial pass has no real time behind it, so a fixed span stands in for the elapsed
        // minutes.
        elapsed = 10000;
        c->growthFactor = uint16_t(drawGrowthFactor(c));
    } else if (c->growthFactor < 80 || c->growthFactor > 120) {
        c->growthFactor = uint16_t(drawGrowthFactor(c));
    }
    // Other buildings first, then houses; only era-0 ordinary cities grow houses on their own.
    const int32_t lastPass = currentEra() == 0 && c->kind == 0 ? 0 : 1;
    const uint32_t now = g_gameState.minuteCounter;
    const float worldGrowth = g_gameState.worldGrowthFactor;
    for (int32_t pass = 1; pass >= lastPass; --pass) {
        c = getCity(id);
        double f;
        if (c->kind == 0) {
            // A size 2 city with world growth and economy at 1 and a growth factor of 110 gets 12
            // * 1.1 = 13.2, cut to 13 houses. In pass 1 the figure is compared with the sum of
            // sizeWeight, not with a number of buildings.
            f = std::trunc(kGrowthTarget[sizeIndex(c->size)][pass == 0 ? 0 : 1] * double(worldGrowth) *
                           economyFactor(c) * c->growthFactor / 100.0);
            if (pass == 0 && fastCityGrowthOn()) f *= 2;
        } else {
            const int32_t cls = c->growthClass >= -2 && c->growthClass <= 6 ? c->growthClass : 0;
            // Class 0 with an area of 400, growth factor 100, and economy and world growth at 1
            // gives 400 * 2 / 2 / 100 = 4.
            f = std::trunc(kClassFactor[cls + 2] * economyFactor(c) * c->growthFactor / 100.0 *
                           double(c->area) * (double(worldGrowth) + 1.0) / 2.0 / 100.0);
        }
        int32_t houses = 0, others = 0, weight = 0;
        City::countBuildings(c, &houses, &others, &weight);
        int32_t current = pass == 0 ? houses : weight;

        const uint32_t buildings = g_gameState.nonStationBuildings;
        // The city's share of the world's buildings; t below is its share of the deliveries. Their
        // ratio tells whether it trades more than its size suggests.
        const double a =
            buildings > 0 ? double(pass == 1 ? houses + others : 2 * houses) / double(buildings) : 0.0;
        const uint32_t deliveries = g_gameState.worldDeliveries;
        // Without deliveries t equals a, which makes the ratio 1 for an ordinary city.
        double t = deliveries > 0 ? double(c->arrivals + c->departures) / (2.0 * double(deliveries)) : a;
        if (c->kind == 1) t *= 1.5;
        const double ratio = a == 0.0 ? 1.0 : std::min(t / a, 16.0);
        // Equal shares give 100, twice the share gives 120 and no trade at all gives 80; 300 is
        // the ceiling.
        int32_t attraction = std::clamp(saturatingToInt32(80.0 + 20.0 * ratio), 50, 300);
        const int32_t years = int32_t(g_gameState.date.year) - int32_t(g_scenario.startYear);
        // In the first twelve years trade counts less: year 0 gives 80 whatever the shares, and
        // 130 in year 6 becomes (30 * 6 + 1200) / 15 = 92.
        if (years >= 0 && years < 12) attraction = ((attraction - 100) * years + 1200) / 15;
        c->attraction = attraction;

        int32_t target = saturatingToInt32(attraction / 100.0 * f);
        if (c->kind == 0) target = std::max(target, 1);
        if (initial && target > 5) --target;
        // The gap relative to what stands, scaled by time: target 12, current 10 and a tenth of
        // the minutes elapsed give 0.02. The sign tells growth from shrinking, and max() avoids
        // dividing by 0 in an empty city.
        const auto gap = [&](double minutes) {
            return double(target - current) / double(std::max(current, 1)) * elapsed / minutes;
        };
        const auto recount = [&] {
            City::countBuildings(getCity(id), &houses, &others, &weight);
            current = pass == 0 ? houses : weight;
        };
        double g = gap(kGapMinutes);
        // A first pass that finds too many buildings goes on under the ordinary rules, for the
        // pass after it as well.
        if (initial && g < 0) initial = false;

        // A city with nothing left to give up stops shrinking: a gap of a whole year or more would
        // otherwise pass every draw for ever.
        bool removed = false;
        while (g < 0 && now >= getCity(id)->nextReview && randomRange(0, 1000000) < -g * 1000000.0) {
            if (!City::removeWorstBuilding(getCity(id), pass == 0)) break;
            removed = true;
            recount();
            g = gap(kGapMinutes);
        }
        const int32_t count = pass == 0 ? houses : others;
        // Replacement in a city of more than four buildings: ten buildings and 80640 elapsed
        // minutes give a chance of 0.01 that one goes although the target does not ask for it.
        if (!removed && !initial && now >= getCity(id)->nextReview && count > 4 &&
            randomRange(0, 1000000) / 1000000.0 < double(count) * elapsed / kChurnMinutes)
            removed = City::removeWorstBuilding(getCity(id), pass == 0) != 0;
        // A pass that gave up a building does not build in the same call.
        if (removed) continue;
        // Initial passes skip the draw and build until the target is met or growOnce fails.
        while (g > 0 && (initial || randomRange(0, 1000000) < g * 1000000.0) &&
               City::growOnce(getCity(id), pass == 0)) {
            recount();
            // The shorter span makes the same gap weigh 3.5 times as much, so a city that has
            // begun to build tends to go on.
            g = gap(kGrowMinutes);
        }
    }
}

// Works from the production figures left by the last City::countBuildings. Cities of another kind
// than 0 give 0, and companyId 0 asks for the plain figure without a company's view.
int32_t City::demandForCompany(const City* c, uint32_t companyId) {
    if (c->kind != 0) return 0;
    int32_t base = saturatingToInt32((double(c->rawProduction) - double(c->servedProduction)) * 60000.0);
    if (c->houseCount >= 8)
        base = saturatingToInt32(base * 2.0);
    else if (c->houseCount >= 4)
        base = saturatingToInt32(base * 1.7);
    if (companyId == 0) return base;
    if (!isLiveRecord(g_companyTable, companyId)) return 0;
    const MapCell* centre = cellAt(c->x, c->y);
    const uint32_t territory = centre ? centre->territory : 0;
    // Both low access bits must be set for the territory of the city's centre, or the company gets
    // 0.
    if (territory >= 32 || (getCompanyRecord(companyId)->territories[territory].access & 3) != 3) return 0;
    int32_t n = 0;
    for (int32_t k = 1;; ++k) {
        const uint32_t sid = City::nthNearbyStation(c, k);
        if (!sid) break;
        if (!isLiveStation(sid)) continue;
        // A company that already has a live station near the centre gets 0.
        if (getStation(sid)->owner == companyId) return 0;
        ++n;
    }
    const double offer = double(c->offer) + 500000.0;
    // Without an offer the factor is 500000 * 0.000002 = 1, so the base is unchanged; an offer of
    // 300000 makes it 1.6.
    if (n == 0) return saturatingToInt32(offer * base * 0.000002);
    // Rival stations divide the base by 2n + 1: one leaves a third, two leave a fifth.
    return saturatingToInt32(offer * (double(base) / (2 * n + 1)) * 0.000002);
}

void updateAllCities(int32_t initial) {
    if (g_mapEditorMode || (g_sandboxMode && !initial) || !g_cityTable) return;
    holdView();
    const uint32_t now = g_gameState.minuteCounter;
    // Unsigned subtraction, so the span stays right if the minute counter wraps between two
    // passes.
    const uint32_t elapsed = now - g_gameState.lastCityPass;
    g_gameState.lastCityPass = now;
    // Put back to 100 first, so a boost from an earlier pass does not outlast the shortage behind
    // it.
    for (ScenarioRegionRow& row : g_scenario.regions)
        row.chance = 100;
    if (!initial) {
        std::array<int32_t, kRegionRows> counts{};
        for (uint32_t id = g_buildingTable ? g_buildingTable->firstId() : 0; id;
             id = g_buildingTable->nextId(id))
            if (const Building* b = getBuilding(id); !b->deleted && b->kind < kRegionRows) ++counts[b->kind];
        // Kinds with fewer than three buildings in the world become likelier in growOnce: none
        // gives 500, one 250 and two 166.
        for (int32_t k = 0; k < kRegionRows; ++k)
            if (counts[k] < 3) g_scenario.regions[k].chance = 500 / (counts[k] + 1);
    }
    const bool stations = anyLiveStation();
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id)) {
        // With no live station left in the world, the name patterns are free to be used again.
        if (!stations) getCity(id)->stationNamesUsed = 0;
        City::grow(getCity(id), elapsed, initial);
        City* c = getCity(id);
        // Decayed after the growth, which reads this city's undiminished counts.
        c->arrivals = uint16_t(decayCityCount(c->arrivals));
        c->departures = uint16_t(decayCityCount(c->departures));
    }
    // Waits until the loop is done, so that all cities are measured against the same world total.
    g_gameState.worldDeliveries = uint32_t(decayCityCount(int32_t(g_gameState.worldDeliveries)));
    releaseView();
    markWholeMap();
}
