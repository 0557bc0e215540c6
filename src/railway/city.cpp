/*
 * Manages cities as table records, each placed by an object on its centre cell and heading a list
 * threaded through its buildings. nearestCityContaining decides which city claims a cell, from
 * distance and the cities' boxes. refreshCityBoxes rebuilds the boxes from those claims, and
 * rejoinAllBuildings then sorts buildings into the lists by them, so the boxes must be current
 * first. The remaining functions find stations near a centre, hand out station names from a set of
 * used bits kept in the city, and announce an offer for a random city that has no station.
 */
#include "railway/city.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr int32_t kWaterTerrain = 18;
constexpr int32_t kStationNameRadius[5] = {4, 6, 7, 9, 11};
// The squares of the name radii above, so that claims can be compared without taking a root.
constexpr int32_t kClaimRadiusSquared[5] = {16, 36, 49, 81, 121};

int32_t sizeIndex(int32_t size) {
    return size >= 0 && size <= 4 ? size : 0;
}

// Both ends are inclusive. A box whose low end lies above its high end contains nothing, which
// refreshCityBoxes relies on.
bool boxContains(const City* c, int32_t x, int32_t y) {
    return x >= c->box[0] && x <= c->box[2] && y >= c->box[1] && y <= c->box[3];
}

void setWholeMapBox(City* c) {
    c->box[0] = 0;
    c->box[1] = 0;
    c->box[2] = int16_t(std::max(g_mapWidth - 1, 0));
    c->box[3] = int16_t(std::max(g_mapHeight - 1, 0));
}

template <typename F> void forEachCity(F&& f) {
    if (!g_cityTable) return;
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
        f(id, getCity(id));
}

// The distance is not cut to a whole number and 9.0 itself is outside. Deleted stations are not
// filtered here; a caller that minds must test for them.
bool isNearbyStation(const City* c, const Station* s) {
    const int32_t x = int32_t(s->x), y = int32_t(s->y);
    if (!boxContains(c, x, y)) return false;
    const double dx = x - c->x, dy = y - c->y;
    return std::sqrt(dx * dx + dy * dy) < 9.0;
}

} // namespace

int32_t cityClaimRadiusSquared(int32_t size) {
    return kClaimRadiusSquared[sizeIndex(size)];
}

int32_t cityStationNameRadius(int32_t size) {
    return kStationNameRadius[sizeIndex(size)];
}

void City::init(City* c, uint32_t id, int32_t x, int32_t y) {
    // Clears the whole record, so the fields not set below are 0 and the name copied later keeps a
    // closing zero in its last byte.
    std::memset(static_cast<void*>(c), 0, sizeof *c);
    c->id = uint16_t(id);
    c->x = int16_t(x);
    c->y = int16_t(y);
    setWholeMapBox(c);
    c->kind = 0;
    c->artStyle = 1;
    c->size = 2;
    c->attraction = 100;
    c->growthFactor = uint16_t(randomRange(80, 120));
    for (int k = 0; k < 53; ++k)
        c->kindWeights[k] = 100; // packed: no references
    std::strncpy(c->name, getText(29), sizeof c->name - 1);
    if (MapCell* cell = cellAt(x, y)) insertCellObject(cell, kCellObjectCity, id);
    markGroundCells(x - 10, y - 10, x + 10, y + 10);
}

uint32_t createCityAt(int32_t x, int32_t y) {
    MapCell* cell = cellAt(x, y);
    if (!cell || !g_cityTable || findCellObject(cell, kCellObjectCity)) return 0;
    // An empty record is added first because init needs the id, both for the record and for the
    // object on the cell.
    City record{};
    const uint32_t id = g_cityTable->add(&record);
    if (id == 0) return 0;
    City::init(getCity(id), id, x, y);
    return id;
}

City* cityAtCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    const CellObject* object = cell ? findCellObject(cell, kCellObjectCity) : nullptr;
    return object && isLiveRecord(g_cityTable, object->id) ? getCity(object->id) : nullptr;
}

void deleteCityAtCell(int32_t x, int32_t y) {
    if (City* c = cityAtCell(x, y)) deleteCity(c->id);
}

// Leaves the map: its cell object goes, and its buildings belong to no city.
void City::detachFromMap(City* c) {
    if (MapCell* cell = cellAt(c->x, c->y)) removeCellObject(cell, kCellObjectCity, c->id);
    City::clearBuildingList(c);
    markGroundCells(c->x - 10, c->y - 10, c->x + 10, c->y + 10);
}

// The building must not be in a city's list already: its nextInCity is overwritten, which would
// cut the old list at this point.
void City::addBuilding(City* c, Building* b) {
    b->city = c->id;
    b->nextInCity = c->buildingList;
    c->buildingList = b->id;
}

void City::removeBuilding(City* c, Building* b) {
    Building* prev = nullptr;
    for (uint32_t id = c->buildingList, guard = 0; id && guard < 65536; ++guard) {
        if (!isLiveRecord(g_buildingTable, id)) break;
        Building* at = getBuilding(id);
        if (at == b) {
            (prev ? prev->nextInCity : c->buildingList) = b->nextInCity;
            break;
        }
        prev = at;
        id = at->nextInCity;
    }
    // Cleared even when the walk did not find the building, so it ends up without a city in either
    // case.
    b->city = 0;
    b->nextInCity = 0;
}

void City::clearBuildingList(City* c) {
    for (uint32_t id = c->buildingList, guard = 0; id && guard < 65536; ++guard) {
        if (!isLiveRecord(g_buildingTable, id)) break;
        Building* b = getBuilding(id);
        // The successor is read before nextInCity is cleared, or the walk would end after the
        // first building.
        id = b->nextInCity;
        b->city = 0;
        b->nextInCity = 0;
    }
    c->buildingList = 0;
}

void City::resetForNewDate(City* c) {
    c->offer = 0;
    c->arrivals = 0;
    c->departures = 0;
    c->attraction = 100;
    g_gameState.worldDeliveries = 0;
    // City::grow gives up no building before nextReview, so a new date opens with a spell in which
    // cities do not shrink.
    c->nextReview = g_gameState.minuteCounter + 1935360;
}

// Ties keep the first city found.
uint32_t nearestCity(int32_t x, int32_t y) {
    uint32_t best = 0;
    int32_t bestDistance = 0;
    // Cities of kind 2 count only in era 1, and then only when their centre cell exists and is not
    // water.
    const bool era1 = currentEra() == 1;
    forEachCity([&](uint32_t id, const City* c) {
        bool eligible = c->kind == 0;
        if (!eligible && era1 && c->kind == 2) {
            const MapCell* centre = cellAt(c->x, c->y);
            eligible = centre && cellTerrainType(centre) != kWaterTerrain;
        }
        if (!eligible) return;
        const double dx = x - c->x, dy = y - c->y;
        // Cut to whole cells, so 5.1 and 5.9 tie at 5 and the first city found wins.
        const auto d = int32_t(std::sqrt(dx * dx + dy * dy));
        if (best == 0 || d < bestDistance) best = id, bestDistance = d;
    });
    return best;
}

// Cities of kind 0 come first and reach only as far as their claim radius: at size 2 the limit is
// 49, so an offset of (7,0) is claimed and (5,5), which makes 50, is not. Cities of kind 1 get
// what is left, at whatever distance. With any nonzero the boxes are ignored.
uint32_t nearestCityContaining(int32_t x, int32_t y, int32_t any) {
    uint32_t best = 0;
    int32_t bestDistance = 0;
    forEachCity([&](uint32_t id, const City* c) {
        if (c->kind != 0 || (!any && !boxContains(c, x, y))) return;
        const int32_t dx = x - c->x, dy = y - c->y, d = dx * dx + dy * dy;
        if (d > cityClaimRadiusSquared(c->size)) return;
        if (best == 0 || d < bestDistance) best = id, bestDistance = d;
    });
    if (best) return best;
    forEachCity([&](uint32_t id, const City* c) {
        if (c->kind != 1 || (!any && !boxContains(c, x, y))) return;
        const int32_t dx = x - c->x, dy = y - c->y, d = dx * dx + dy * dy;
        if (best == 0 || d < bestDistance) best = id, bestDistance = d;
    });
    return best;
}

void refreshCityBoxes() {
    if (!g_cityTable) return;
    forEachCity([](uint32_t, City* c) {
        c->area = 0;
        // Starts inside out, so the first claimed cell sets all four sides through min and max.
        c->box[0] = c->box[1] = INT16_MAX;
        c->box[2] = c->box[3] = INT16_MIN;
    });
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            // The 1 skips the box test; the boxes are being rebuilt and would turn cells away.
            const uint32_t id = nearestCityContaining(x, y, 1);
            if (!id) continue;
            City* c = getCity(id);
            c->box[0] = int16_t(std::min<int32_t>(c->box[0], x));
            c->box[1] = int16_t(std::min<int32_t>(c->box[1], y));
            c->box[2] = int16_t(std::max<int32_t>(c->box[2], x));
            c->box[3] = int16_t(std::max<int32_t>(c->box[3], y));
            const int32_t terrain = cellTerrainType(cellAt(x, y));
            // Water and terrain 8 widen the box but do not add to the area, from which City::grow
            // works out the target of a kind 1 city.
            if (terrain != kWaterTerrain && terrain != 8) ++c->area;
        }
    forEachCity([](uint32_t, City* c) {
        // Still inside out means the city claimed no cell; it gets the whole map instead of a box
        // that contains nothing.
        if (c->box[0] > c->box[2]) setWholeMapBox(c);
    });
}

void rejoinAllBuildings() {
    if (!g_buildingTable) return;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        Building* b = getBuilding(id);
        if (isLiveRecord(g_cityTable, b->city)) City::removeBuilding(getCity(b->city), b);
        b->city = 0;
        b->nextInCity = 0;
        // Deleted buildings and those of kind 0 have already left their city above and join no new
        // one.
        if (b->deleted || b->kind == 0) continue;
        if (const uint32_t city = nearestCityContaining(b->originX, b->originY, 0))
            City::addBuilding(getCity(city), b);
    }
}

void refreshCityLinks() {
    // Must come first: the rejoining tests each building's place against the boxes.
    refreshCityBoxes();
    rejoinAllBuildings();
}

// Takes the first of six name patterns not yet used, one bit each in stationNamesUsed. Pattern 0
// is for stations near the centre: at size 2 the limit is 7 + 1, so a station 8.5 cells away
// starts at pattern 1. With all six used, the last pattern is given out again.
std::string City::stationName(City* c, int32_t x, int32_t y) {
    const double dx = x - c->x, dy = y - c->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double radius = cityStationNameRadius(c->size) + 1;
    int32_t k = 0;
    while (k < 6 && ((k == 0 && d > radius) || (c->stationNamesUsed >> k & 1)))
        ++k;
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    const std::string cityName(c->name, strnlen(c->name, sizeof c->name));
    if (k < 6) c->stationNamesUsed = uint8_t(c->stationNamesUsed | 1 << k);
    std::string name = formatMessage(getText(1034 + std::min(k, 5)), cityName.c_str());
    if (name.size() > 30) name.resize(30);
    return name;
}

int32_t City::countNearbyStations(const City* c) {
    int32_t n = 0;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        n += isNearbyStation(c, getStation(id));
    return n;
}

// n counts from 1; 0 or less, or more than there are, gives 0.
uint32_t City::nthNearbyStation(const City* c, int32_t n) {
    if (n <= 0) return 0;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id))
        if (isNearbyStation(c, getStation(id)) && --n == 0) return id;
    return 0;
}

namespace {

constexpr int32_t kCityOffer[5] = {100000, 200000, 300000, 400000, 500000};

// Unlike isNearbyStation this passes over deleted stations and ignores the city's box.
bool hasStationNearCentre(const City* c) {
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (s->deleted) continue;
        const double dx = double(s->x) - c->x, dy = double(s->y) - c->y;
        if (std::sqrt(dx * dx + dy * dy) < 9.0) return true;
    }
    return false;
}

} // namespace

int32_t decayCityCount(int32_t value) {
    // Adding 0.5 before the cut rounds: 10 becomes 8 and 3 becomes 2, but 2 stays 2 and 1 stays 1,
    // so a positive count does not fade to 0.
    return int32_t(std::trunc(value * 0.8 + 0.5));
}

// Up to 500 tries at a random ordinary city with no offer and no station near its centre.
void postRandomCityNews() {
    const int32_t count = recordCount(g_cityTable);
    if (count <= 0) return;
    for (int32_t tries = 0; tries < 500; ++tries) {
        City* c = reinterpret_cast<City*>(g_cityTable->atPosition(randomRange(0, count - 1)));
        if (!c || c->kind != 0 || c->offer != 0 || hasStationNearCentre(c)) continue;
        // The nonzero offer also keeps this city from being picked again while it stands.
        c->offer = kCityOffer[sizeIndex(c->size)];
        const std::string cityName(c->name, strnlen(c->name, sizeof c->name));
        std::string money;
        formatMoney(money, 2, c->offer, 40);
        const std::string text = formatMessage(getText(226), cityName.c_str(), money.c_str());
        queueDeferredMessage(text.c_str(), 2, uint32_t(c->x), uint32_t(c->y), ~0u, ~0u);
        return;
    }
}

// From (10,10) to (13,18) the y distance is larger and y grows, so the result is 4. Equal
// distances go by x, and two cities on the same cell give 6.
int32_t cityDirectionToward(const City* from, const City* to) {
    if (std::abs(from->x - to->x) < std::abs(from->y - to->y)) return from->y < to->y ? 4 : 0;
    return from->x < to->x ? 2 : 6;
}
