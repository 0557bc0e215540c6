/*
 * Looks stations up by cell, sets up and retires their records, and derives their cargo figures.
 * Data flows one way: linked buildings and waiting loads feed the supply and demand arrays, and
 * demand feeds the price levels. The counting and n-th cargo queries only read the flag arrays, so
 * their answers are as fresh as the last recomputation. Founding and removal both adjust the
 * owner's station count and home station and rebuild the station groups. A removed station is only
 * flagged as deleted, so walks over the table have to test that flag.
 */
#include "railway/station.h"
#include "railway/train.h"

#include "railway/city.h"

#include "engine/language.h"
#include "railway/cargo_load.h"
#include "railway/cargo_types.h"
#include "railway/catchment.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_file_parts.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kNewStationSparesCity = 2419200; // game minutes (five years) the city loses no buildings
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

Building* buildingOf(const Station* s) {
    return s && isLiveRecord(g_buildingTable, s->building) ? getBuilding(s->building) : nullptr;
}

uint32_t currentYear() {
    return g_gameState.date.year;
}

} // namespace

Station* stationAtCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    const CellObject* o = cell ? findCellObject(cell, kCellObjectStation) : nullptr;
    return o && isLiveRecord(g_stationTable, o->id) ? getStation(o->id) : nullptr;
}

// Goes through the building object rather than the station object that stationAtCell looks for, so
// it can answer for a cell that has no station object. Only kind 0 buildings lead to a station.
Station* stationOfCellObject(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    const CellObject* o = cell ? findCellObject(cell, kCellObjectBuilding) : nullptr;
    const Building* b = o && isLiveRecord(g_buildingTable, o->id) ? getBuilding(o->id) : nullptr;
    if (!b || b->kind != 0 || !isLiveRecord(g_stationTable, b->station)) return nullptr;
    return getStation(b->station);
}

int32_t countLiveStations() {
    int32_t n = 0;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        n += getStation(id)->deleted ? 0 : 1;
    return n;
}

int32_t countLiveStationsWithFlag() {
    int32_t n = 0;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        n += !getStation(id)->deleted && getStation(id)->served ? 1 : 0;
    return n;
}

// Walks eight rays of six rings each, noting for each feature the closest ring it was seen on,
// with 999 for not seen. Ring 0 is the cell itself and is visited once per ray, so away from the
// map edge it makes up 8 of the 48 samples behind the two averages. Cells off the map are skipped
// and do not dilute them.
uint32_t surroundingsClass(int32_t x, int32_t y) {
    enum { Water, Open, Type1, Type2, Type9, Type7, River, Kind7, Spread13, Spread26, Kinds };
    int32_t nearest[Kinds];
    std::fill(std::begin(nearest), std::end(nearest), 999);
    int32_t samples = 0, decorated = 0, spreadSum = 0;
    const auto note = [&nearest](int k, int32_t ring) { nearest[k] = std::min(nearest[k], ring); };
    for (int32_t d = 0; d < 8; ++d)
        for (int32_t ring = 0; ring <= 5; ++ring) {
            const int32_t cx = x + kStepX[d] * ring, cy = y + kStepY[d] * ring;
            const MapCell* cell = cellAt(cx, cy);
            if (!cell) continue;
            ++samples;
            const int32_t type = worldfile::cellTerrainClass(*cell);
            if (type == 18) note(Water, ring);
            if (type == 1 || type == 2 || type == 3 || type == 4 || type == 12) note(Open, ring);
            if (type == 1) note(Type1, ring);
            if (type == 2) note(Type2, ring);
            if (type == 9 || type == 10) note(Type9, ring);
            if (type == 7) note(Type7, ring);
            if (cell->tile & kTileRiver) note(River, ring);
            if (cell->flags & kCellDecorated) {
                ++decorated;
                if ((cell->content & kCellKindMask) == 7) note(Kind7, ring);
            }
            int32_t lo = 9999, hi = -9999;
            for (int32_t c = 0; c < 4; ++c)
                if (const MapCorner* k = cornerAt(cx + (c & 1), cy + (c >> 1))) {
                    lo = std::min<int32_t>(lo, k->height);
                    hi = std::max<int32_t>(hi, k->height);
                }
            const int32_t spread = hi >= lo ? hi - lo : 0;
            if (spread >= 13 && spread <= 25) note(Spread13, ring);
            if (spread >= 26) note(Spread26, ring);
            spreadSum += spread;
        }
    const double mean = samples ? double(spreadSum) / samples : 0.0;
    const double share = samples ? double(decorated) / samples : 0.0;
    // The first rule that holds wins, so moving one changes the result for cells that fit several.
    // Rings end at 5, so a test for below 7 means found at all. With Type1 at ring 3 and Water at
    // ring 2, the water rules decide before the second Type1 test is reached.
    if (nearest[Type1] < 2) return 0;
    if (nearest[Water] < 4) {
        if (nearest[Type7] == 0) return 12;
        return nearest[Spread13] >= 4 || mean < 5 ? 5 : 6;
    }
    if (nearest[Spread26] < 3 && mean >= 15) return 2;
    if (nearest[Type1] < 5) return 0;
    if (nearest[Type2] <= 3 && nearest[Kind7] < 999) return 7;
    if (nearest[River] < 4) return (x + y) % 2 != 0 ? 4 : 9;
    if (nearest[Spread26] < 7 && mean >= 11) return 3;
    if (nearest[Spread13] < 5 && share > 0.4) return 1;
    if (nearest[Type9] < 5 && mean <= 10) return 11;
    if (mean >= 7) return 8;
    if (nearest[Open] < 2) return 10;
    return 8;
}

// The record is cleared first, so a field not assigned here starts at zero, including the received
// amounts used for the price levels. The name comes from the nearest city; without one, four
// fallback texts are used in turn. The groups are rebuilt only after position, owner and share
// count are filled in.
void Station::construct(Station* s, uint32_t id, uint32_t building, int32_t size, int32_t x, int32_t y,
                        uint32_t owner) {
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    if (uint32_t city = nearestCity(x, y); city && isLiveRecord(g_cityTable, city)) {
        const std::string name = City::stationName(getCity(city), x, y);
        std::snprintf(s->name, sizeof s->name, "%s", name.c_str());
    } else {
        const int32_t text = 1301 + int32_t(g_gameState.stationNameCounter % 4);
        ++g_gameState.stationNameCounter;
        std::snprintf(s->name, sizeof s->name, "%s", getText(text));
    }
    s->id = id;
    s->building = building;
    s->size = uint16_t(std::clamp(size, 0, 2));
    s->x = s->entranceX = uint32_t(x);
    s->y = s->entranceY = uint32_t(y);
    s->owner = owner;
    s->surroundings = surroundingsClass(x, y);
    s->improvements = s->size == 0 ? 1u : s->size == 1 ? 2u : 4u;
    s->city = nearestCityContaining(x, y);
    const MapCell* cell = cellAt(x, y);
    s->territory = cell ? cell->territory : 0;
    if (Building* b = isLiveRecord(g_buildingTable, building) ? getBuilding(building) : nullptr)
        b->territory = int8_t(s->territory);
    if (CompanyRecord* c = isLiveRecord(g_companyTable, owner) ? getCompanyRecord(owner) : nullptr) {
        if (c->homeStation == 0) c->homeStation = id;
        ++c->stationCount;
        markRecord(RecordKind::CompanyFigures, c->id);
    }
    if (isLiveRecord(g_cityTable, s->city))
        getCity(s->city)->nextReview = g_gameState.minuteCounter + kNewStationSparesCity;
    s->shareCount = 1;
    rebuildStationGroups();
    markRecord(RecordKind::Station, id);
}

// Rebuilds the figures from nothing, so a repeat run does not add to the last one. Received
// amounts are left alone, since the price levels at the end compare demand with them.
void Station::recomputeCargoSupplyDemand(Station* s) {
    if (!s || s->deleted) return;
    std::memset(s->waiting, 0, sizeof s->waiting);
    std::memset(s->supplyRate, 0, sizeof s->supplyRate);
    std::memset(s->supplied, 0, sizeof s->supplied);
    std::memset(s->demanded, 0, sizeof s->demanded);
    std::memset(s->demand, 0, sizeof s->demand);
    s->townDemandLarge = s->townDemandSmall = 0;
    const int32_t year = int32_t(currentYear());
    int32_t houseUnits = 0;
    float houseWeight = 0.0f;
    for (int32_t n = 0; n < s->linkCount; ++n) {
        const uint32_t bid = Station::nthLinkedBuilding(s, n, nullptr);
        if (!isLiveRecord(g_buildingTable, bid)) continue;
        const Building* b = getBuilding(bid);
        const int32_t k = b->kind;
        const int32_t shares = std::max<int32_t>(b->linkCount, 1);
        if (k == 0) {
            uint32_t load = s->loadHead;
            for (int32_t guard = 0; load && guard < 65536; ++guard) {
                const CargoLoad* l = liveCargoLoad(load);
                if (!l) break;
                if (isCargoTypeRow(l->cargo)) {
                    ++s->waiting[l->cargo];
                    // 2 marks a cargo known only from waiting loads. A producer writes 1 over it
                    // whatever the order of the buildings, because this line only fills an empty
                    // flag.
                    if (!s->supplied[l->cargo]) s->supplied[l->cargo] = 2;
                }
                load = l->nextAtStation;
            }
            continue;
        }
        if (g_scenario.specialCargo && k != 20 && k != 24) continue;
        const ProductionEntry& e = productionEntry(k);
        for (int32_t slot = 0; slot < 4; ++slot) {
            const int32_t c = e.slots[slot].outputCargo;
            if (!isCargoTypeRow(c)) continue;
            if (isCargoInUse(c) && int32_t(g_cargoTypes[c].firstYear) <= year) {
                s->supplied[c] = 1;
                const double rate = Building::slotRate(b, slot);
                if (rate > 0.0) s->supplyRate[c] = float(s->supplyRate[c] + rate);
            }
            s->waiting[c] = uint16_t(s->waiting[c] + b->waitingLoads[slot]);
        }
        // From here on only demand is added, so a building held back by this rule still supplies
        // its cargo.
        if (demandRuleOn() && !(b->allowance & 0x80)) continue;
        if (k == 18 || k == 39) {
            // Units count toward the town thresholds in full, while the weight is divided by the
            // building's link count: a kind 39 building with a link count of 2 adds 2 units but
            // only 1.0 of weight.
            const int32_t units = k == 18 ? 1 : 2;
            houseUnits += units;
            houseWeight += float(units) / float(shares);
        }
        // Integer division drops the remainder: a base demand of 5 with 2 shares gives 2. With
        // more shares than base demand nothing is added, although the accepted cargos are still
        // flagged as demanded.
        const int32_t amount = int32_t(kBuildingKinds[k].baseDemand) / shares;
        for (uint8_t c : e.accepted) {
            if (!isCargoTypeRow(c) || !isCargoInUse(c)) continue;
            s->demanded[c] = 1;
            s->demand[c] = float(s->demand[c] + amount);
        }
    }
    // Fewer than 4 units give no town demand. From 8 units the large-town year limit replaces the
    // small-town one, and a cargo still counts in its last year itself.
    if (houseUnits >= 4) {
        const bool large = houseUnits >= 8;
        for (int32_t c = 0; c < kCargoTypeRows; ++c) {
            const CargoType& t = g_cargoTypes[c];
            const int32_t last = large ? t.lastYearLargeTown : t.lastYearSmallTown;
            if (!isCargoInUse(c) || last < year) continue;
            s->demanded[c] = 1;
            s->demand[c] = float(s->demand[c] + houseWeight * t.demandPerHouse);
        }
        s->townDemandSmall = 1;
        if (large) s->townDemandLarge = 1;
    }
    const Building* own = buildingOf(s);
    const int32_t age = own ? std::max<int32_t>(year - own->yearBuilt, 0) : 0;
    for (int32_t c = 0; c < kCargoTypeRows; ++c) {
        const double demand = s->demand[c];
        // The level is four times demand over received, cut to a whole number. Demand 4 with 2
        // received gives 8; with nothing received it is 9, which also avoids dividing by zero.
        double level = s->received[c] == 0.0f ? 9.0 : std::trunc(demand * 4.0 / s->received[c]);
        // For the first five years the level leans toward plain demand, with weights that sum to 7
        // and 3.5 added to round to nearest. At age 0, level 8 and demand 4 give (16 + 20 + 3.5) /
        // 7, cut to 5. The cap of demand plus 4 comes afterwards, so an older station with no
        // demand and nothing received ends at 4, not 9. A station without a live building counts
        // as age 0.
        if (age < 5) level = std::trunc(((age + 2) * level + (5 - age) * demand + 3.5) / 7.0);
        level = std::trunc(std::min(level, demand + 4.0));
        s->priceLevel[c] = uint8_t(std::clamp(level, 0.0, 9.0));
    }
}

namespace {
// True when cargo 41 or 40 would repeat its partner, 36 or 39. Flags on 7, 36 and 41 thus count as
// 2 with pairsOnce and as 3 without.
bool pairedPresent(const uint8_t* flags, int32_t c) {
    return (c == 41 && flags[36]) || (c == 40 && flags[39]);
}
int32_t countFlags(const uint8_t* flags, bool pairsOnce) {
    int32_t n = 0;
    for (int32_t c = 0; c < kCargoTypeRows; ++c)
        if (flags[c] && !(pairsOnce && pairedPresent(flags, c))) ++n;
    return n;
}
} // namespace

int32_t Station::countSuppliedCargoTypes(const Station* s, bool pairsOnce) {
    return countFlags(s->supplied, pairsOnce);
}
int32_t Station::countDemandedCargoTypes(const Station* s, bool pairsOnce) {
    return countFlags(s->demanded, pairsOnce);
}

// Two passes put cargos with a producer before those that merely have loads waiting. n is 0-based
// and falls only on a match; an index past the end gives -1. Paired cargos each take a place, so
// the places match the count taken without pairsOnce.
int32_t Station::nthSuppliedCargoType(const Station* s, int32_t n) {
    for (uint8_t flag : {1, 2})
        for (int32_t c = 0; c < kCargoTypeRows; ++c)
            if (s->supplied[c] == flag && n-- == 0) return c;
    return -1;
}

int32_t Station::nthDemandedCargoType(const Station* s, int32_t n) {
    for (int32_t c = 0; c < kCargoTypeRows; ++c)
        if (s->demanded[c] && n-- == 0) return c;
    return -1;
}

int32_t Station::groupSize(const Station* station) {
    int32_t n = 0;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        n += !getStation(id)->deleted && getStation(id)->group == station->group ? 1 : 0;
    return n;
}

void Station::resetCounters(Station* s) {
    s->revenueSent = s->revenueReceived = 0;
    s->countA = s->loadsSent = s->loadsReceived = 0;
}

// The building's value is booked only while the building is still in the table, so this has to run
// before the building is deleted. A second call returns at once, which keeps the station count
// from dropping twice.
void Station::markRemoved(Station* s, int32_t) {
    if (!s || s->deleted) return;
    const uint32_t id = s->id;
    if (CompanyRecord* c = isLiveRecord(g_companyTable, s->owner) ? getCompanyRecord(s->owner) : nullptr) {
        if (c->stationCount > 0) --c->stationCount;
        markRecord(RecordKind::CompanyFigures, c->id);
        if (const Building* b = buildingOf(s))
            companyBookToAccount(c, kStationsItem, -double(b->value), kTrackUpkeepLine);
    }
    Station::clearCatchment(id);
    rebuildStationGroups();
    removeCellObjectEverywhere(kCellObjectStation, id);
    if (MapCell* cell = cellAt(int32_t(s->x), int32_t(s->y))) cell->flags &= ~kCellStation;
    // Set before the search below, so the station cannot be chosen as its company's new home. A
    // company with no station left keeps 0, and construct then makes its next station the home.
    s->deleted = 1;
    for (uint32_t cid = g_companyTable ? g_companyTable->firstId() : 0; cid;
         cid = g_companyTable->nextId(cid)) {
        CompanyRecord* c = getCompanyRecord(cid);
        if (c->homeStation != id) continue;
        c->homeStation = 0;
        for (uint32_t sid = g_stationTable ? g_stationTable->firstId() : 0; sid;
             sid = g_stationTable->nextId(sid))
            if (!getStation(sid)->deleted && getStation(sid)->owner == cid) {
                c->homeStation = sid;
                break;
            }
    }
    const std::vector<uint16_t> lost = dropStopsNamingStation(id);
    rebuildStationGroups();
    // A world read or torn down is shown whole once it stands.
    if (!g_worldLoading && !g_worldTearingDown) markRecord(RecordKind::Station, id);
    // A computer company plans a new route for each of its trains that lost a stop here.
    for (const uint16_t t : lost)
        if (const Train* train = liveTrain(t))
            if (const CompanyRecord* owner =
                    isLiveRecord(g_companyTable, train->owner) ? getCompanyRecord(train->owner) : nullptr;
                owner && !companyIsHumanControlled(owner))
                if (g_railwayEconomyHooks.aiReplanTrainRoute) g_railwayEconomyHooks.aiReplanTrainRoute(t);
}
