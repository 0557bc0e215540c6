/*
 * Keeps the links that tell which buildings a station reaches. One link record sits in two singly
 * linked lists at once, the building's through nextOfBuilding and the station's through
 * nextOfStation, and the heads and counts live in the two owners. Linking pushes the record on the
 * front of both lists. Clearing one side walks its own list, takes the record out of the other
 * side's list and then frees it. The distance test measures from a centre to the nearest footprint
 * cell, and its result is stored in the link.
 */
#include "railway/catchment.h"

#include "railway/building_types.h"
#include "railway/id_list.h"
#include "railway/railway_records.h"
#include "world/records/railway.h"
#include "world/world_tables.h"

#include <cmath>

namespace {

// The root is cut, not rounded: from (0,0) to (3,3) is 4.24, which gives 4, so a cell 4.9 away
// still counts as within radius 4.
int32_t distanceCut(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    return int32_t(std::sqrt(dx * dx + dy * dy));
}

// A dead id reads as the end of the list, so a walk stops there instead of following a freed
// record.
uint32_t nextOfBuilding(uint32_t id) {
    const StationLink* l = liveStationLink(id);
    return l ? l->nextOfBuilding : 0;
}
uint32_t nextOfStation(uint32_t id) {
    const StationLink* l = liveStationLink(id);
    return l ? l->nextOfStation : 0;
}

// Unlinks the first link of the building's list that names the station; its id, 0 when none.
uint32_t unlinkFromBuilding(Building* b, uint32_t station) {
    const uint32_t id = unlinkFirstId(
        b->linkHead, nextOfBuilding,
        [](uint32_t at, uint32_t next) { getStationLink(at)->nextOfBuilding = next; },
        [b](uint32_t next) { b->linkHead = next; },
        [station](uint32_t at) { return liveStationLink(at) && getStationLink(at)->station == station; });
    // The count drops only when a link was really taken out. The record itself is not freed here;
    // the caller does that with the returned id.
    if (id) --b->linkCount;
    return id;
}

uint32_t unlinkFromStation(Station* s, uint32_t building) {
    const uint32_t id = unlinkFirstId(
        s->linkHead, nextOfStation,
        [](uint32_t at, uint32_t next) { getStationLink(at)->nextOfStation = next; },
        [s](uint32_t next) { s->linkHead = next; },
        [building](uint32_t at) { return liveStationLink(at) && getStationLink(at)->building == building; });
    if (id) --s->linkCount;
    return id;
}

Building* stationBuilding(const Station* s) {
    return s && isLiveRecord(g_buildingTable, s->building) ? getBuilding(s->building) : nullptr;
}

} // namespace

StationLink* liveStationLink(uint32_t id) {
    return isLiveRecord(g_stationLinkTable, id) ? getStationLink(id) : nullptr;
}

int32_t catchmentRadius(int32_t size) {
    return size <= 0 ? 2 : size == 1 ? 4 : 8;
}

// The early returns leave outDistance unwritten. Past them it is written even when the answer is
// false.
bool catchmentDistanceFrom(const Building* b, int32_t cx, int32_t cy, int32_t radius, int32_t* outDistance) {
    if (!b || cx < 0 || !isBuildingTypeRow(b->typeRow)) return false;
    if (distanceCut(cx, cy, b->anchorX, b->anchorY) > radius + 11) return false;
    const BuildingType& type = kBuildingTypes[b->typeRow];
    // Stays 9999 when no cell of the footprint carries the mask bit, so such a building is out of
    // reach of the ordinary radii.
    int32_t best = 9999;
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if (type.mask(i, j) & kFootInsideMap) {
                // The footprint runs from the anchor towards lower x and y: with the anchor at
                // (20,20), i = 3 and j = 1 is cell (17,19).
                const int32_t d = distanceCut(cx, cy, b->anchorX - i, b->anchorY - j);
                if (d < best) best = d;
            }
    if (outDistance) *outDistance = best;
    return best <= radius;
}

bool catchmentDistance(const Building* b, const Building* s, int32_t* outDistance) {
    if (!b || !s) return false;
    // A building of kind 0 is reached by itself alone, not by another station building nearby.
    if (b->kind == 0 && b != s && b->id != s->id) return false;
    if (const Station* st =
            s->preview == 0 && isLiveRecord(g_stationTable, s->station) ? getStation(s->station) : nullptr)
        return catchmentDistanceFrom(b, int32_t(st->x), int32_t(st->y), catchmentRadius(st->size),
                                     outDistance);
    if (!isBuildingTypeRow(s->typeRow)) return false;
    return catchmentDistanceFrom(b, s->entranceX, s->entranceY,
                                 catchmentRadius(kBuildingTypes[s->typeRow].stationSize), outDistance);
}

// Does not look for an earlier link of the same pair, so a second call adds a second record.
// Returns 0 when either end is not live, the building has 127 links or the table gives no id.
uint32_t StationLink::link(uint32_t buildingId, uint32_t stationId, int32_t distance) {
    Building* b = isLiveRecord(g_buildingTable, buildingId) ? getBuilding(buildingId) : nullptr;
    Station* s = isLiveRecord(g_stationTable, stationId) ? getStation(stationId) : nullptr;
    if (!b || !s || b->linkCount >= 127) return 0;
    StationLink l{};
    l.building = uint16_t(buildingId);
    l.station = uint16_t(stationId);
    l.distance = uint16_t(distance < 0 ? 0 : distance > 65535 ? 65535 : distance);
    l.nextOfBuilding = b->linkHead;
    l.nextOfStation = s->linkHead;
    const uint32_t id = g_stationLinkTable->add(&l);
    if (id == 0) return 0;
    // Both owners are fetched again after the add, so the heads are not written through pointers
    // taken before the table changed.
    b = getBuilding(buildingId);
    s = getStation(stationId);
    b->linkHead = id;
    ++b->linkCount;
    s->linkHead = id;
    ++s->linkCount;
    return id;
}

// The building's own head and count are cleared first; the saved id then carries the walk, which
// only has to mend the stations' lists.
void Building::unlinkAllStations(Building* b) {
    uint32_t id = b->linkHead;
    b->linkHead = 0;
    b->linkCount = 0;
    for (int32_t guard = 0; id && guard < 65536; ++guard) {
        const StationLink* l = liveStationLink(id);
        if (!l) break;
        // Read before the remove below, which frees the record that holds it.
        const uint32_t next = l->nextOfBuilding;
        if (Station* s = isLiveRecord(g_stationTable, l->station) ? getStation(l->station) : nullptr)
            if (uint32_t freed = unlinkFromStation(s, b->id)) g_stationLinkTable->remove(freed);
        id = next;
    }
}

// Mirror of Building::unlinkAllStations: walks the station's list and mends the buildings' lists
// and counts.
void Station::clearCatchment(uint32_t stationId) {
    Station* s = isLiveRecord(g_stationTable, stationId) ? getStation(stationId) : nullptr;
    if (!s) return;
    uint32_t id = s->linkHead;
    s->linkHead = 0;
    s->linkCount = 0;
    for (int32_t guard = 0; id && guard < 65536; ++guard) {
        const StationLink* l = liveStationLink(id);
        if (!l) break;
        const uint32_t next = l->nextOfStation;
        if (Building* b = isLiveRecord(g_buildingTable, l->building) ? getBuilding(l->building) : nullptr)
            if (uint32_t freed = unlinkFromBuilding(b, stationId)) g_stationLinkTable->remove(freed);
        id = next;
    }
}

// Only adds links, so the station's old ones must be cleared first or pairs would be doubled. The
// station's own building passes the test too and gets a link.
void Station::rebuildCatchment(uint32_t stationId) {
    Station* s = isLiveRecord(g_stationTable, stationId) ? getStation(stationId) : nullptr;
    const Building* own = stationBuilding(s);
    if (!s || s->deleted || !own) return;
    for (uint32_t id = g_buildingTable ? g_buildingTable->firstId() : 0; id;
         id = g_buildingTable->nextId(id)) {
        const Building* b = getBuilding(id);
        int32_t d = 0;
        if (!b->deleted && catchmentDistance(b, getBuilding(getStation(stationId)->building), &d))
            StationLink::link(id, stationId, d);
    }
}

void Building::linkToStations(Building* building) {
    const uint32_t buildingId = building->id;
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        // The station standing in this very building is left out below; that link comes from
        // rebuildCatchment.
        const Building* own = stationBuilding(s);
        int32_t d = 0;
        if (!s->deleted && own && own->id != buildingId &&
            catchmentDistance(getBuilding(buildingId), own, &d))
            StationLink::link(buildingId, id, d);
    }
}

// n counts from 0 and the newest link comes first, since link() pushes at the head. Past the end
// the result is 0 and outDistance stays as it was.
uint32_t Building::linkedStation(Building* building, int32_t n, int32_t* outDistance) {
    uint32_t id = building->linkHead;
    for (int32_t k = 0; id && k < 65536; ++k) {
        const StationLink* l = liveStationLink(id);
        if (!l) return 0;
        if (k == n) {
            if (outDistance) *outDistance = l->distance;
            return l->station;
        }
        id = l->nextOfBuilding;
    }
    return 0;
}

uint32_t Station::nthLinkedBuilding(const Station* station, int32_t n, int32_t* outDistance) {
    uint32_t id = station->linkHead;
    for (int32_t k = 0; id && k < 65536; ++k) {
        const StationLink* l = liveStationLink(id);
        if (!l) return 0;
        if (k == n) {
            if (outDistance) *outDistance = l->distance;
            return l->building;
        }
        id = l->nextOfStation;
    }
    return 0;
}
