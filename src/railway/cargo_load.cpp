/*
 * Moves cargo loads between buildings, stations and train units. A load starts in its building's
 * list, can be picked for a car by takeLoadForCar, put down at a station by attachLoad, and sent
 * back or freed by ageOrFree. The lists are chains of 16-bit record ids ended by 0: loadList
 * through nextAtBuilding and loadHead through nextAtStation. A load's station, trainUnit and
 * originStation fields say where it is, so they must change together with the lists.
 */
#include "railway/cargo_load.h"
#include "railway/railway_calls.h"

#include "railway/cargo_types.h"
#include "railway/id_list.h"
#include "railway/railway_records.h"
#include "world/production_table.h"
#include "world/records/railway.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

Building* sourceOf(const CargoLoad* load) {
    return load && isLiveRecord(g_buildingTable, load->building) ? getBuilding(load->building) : nullptr;
}

bool inBuildingList(const Building* b, uint32_t loadId) {
    uint32_t id = b->loadList;
    // The guard ends the walk even if the chain runs in a circle; a dead id ends it too.
    for (int32_t guard = 0; id && guard < 65536; ++guard) {
        if (id == loadId) return true;
        const CargoLoad* l = liveCargoLoad(id);
        if (!l) break;
        id = l->nextAtBuilding;
    }
    return false;
}

// The load goes back to its building: stock + 1, at the head of its list, counted at its stations.
void returnToBuilding(uint32_t loadId, Building* b) {
    CargoLoad* load = liveCargoLoad(loadId);
    // takeLoadForCar picks from a building only loads with station, trainUnit and originStation at
    // 0, so these must be cleared for the load to be picked up again.
    load->originStation = 0;
    load->trainUnit = 0;
    load->pickedUp = 0;
    load->station = 0;
    if (const int32_t slot = industryCargoSlot(b, load->cargo); slot >= 0) ++b->waitingLoads[slot];
    // Linking a load that is already in the list would overwrite its next id and could close the
    // chain into a loop.
    if (!inBuildingList(b, loadId)) {
        load->nextAtBuilding = b->loadList;
        b->loadList = uint16_t(loadId);
    }
    CargoLoad::countAtStations(load);
}

} // namespace

CargoLoad* liveCargoLoad(uint32_t id) {
    return isLiveRecord(g_cargoLoadTable, id) ? getCargoLoad(id) : nullptr;
}

uint32_t addCargoLoadAtBuilding(uint32_t buildingId, int32_t cargo) {
    if (!isLiveRecord(g_buildingTable, buildingId) || !isCargoTypeRow(cargo)) return 0;
    // Unlike returnToBuilding, this leaves the building's waitingLoads alone; the caller has to
    // keep that stock in step.
    CargoLoad l{};
    l.cargo = int8_t(cargo);
    l.building = uint16_t(buildingId);
    l.created = g_gameState.minuteCounter;
    l.nextAtBuilding = getBuilding(buildingId)->loadList;
    const uint32_t id = g_cargoLoadTable->add(&l);
    // The lists store ids in 16 bits, where 65536 would become 0, the end mark. Such a record is
    // removed again and 0 returned.
    if (id == 0 || id > 65535) {
        if (id) g_cargoLoadTable->remove(id);
        return 0;
    }
    getBuilding(buildingId)->loadList = uint16_t(id);
    CargoLoad::countAtStations(liveCargoLoad(id));
    return id;
}

namespace {
uint32_t nextAtBuilding(uint32_t id) {
    const CargoLoad* l = liveCargoLoad(id);
    return l ? l->nextAtBuilding : 0;
}
uint32_t nextAtStation(uint32_t id) {
    const CargoLoad* l = liveCargoLoad(id);
    return l ? l->nextAtStation : 0;
}
} // namespace

void Building::takeListNode(Building* b, uint32_t loadId) {
    const uint32_t taken = unlinkFirstId(
        b->loadList, nextAtBuilding,
        [](uint32_t id, uint32_t next) { getCargoLoad(id)->nextAtBuilding = uint16_t(next); },
        [b](uint32_t next) { b->loadList = uint16_t(next); },
        [loadId](uint32_t id) { return id == loadId && liveCargoLoad(id); });
    // Cleared after unlinking, so the load no longer points into a list it has left.
    if (taken) getCargoLoad(taken)->nextAtBuilding = 0;
}

void Station::detachLoad(Station* s, uint32_t loadId) {
    const uint32_t taken = unlinkFirstId(
        s->loadHead, nextAtStation,
        [](uint32_t id, uint32_t next) { getCargoLoad(id)->nextAtStation = uint16_t(next); },
        [s](uint32_t next) { s->loadHead = uint16_t(next); },
        [loadId](uint32_t id) { return id == loadId && liveCargoLoad(id); });
    if (taken) {
        getCargoLoad(taken)->nextAtStation = 0;
        getCargoLoad(taken)->station = 0;
    }
}

void Station::unlinkAttachedObject(Station* station, uint32_t id) {
    Station::detachLoad(station, id);
}

void Station::attachLoad(Station* s, uint32_t loadId) {
    // The load must already be out of any other station's list: its next id is overwritten here
    // without unlinking it there.
    if (!s || s->deleted || !isLiveRecord(g_cargoLoadTable, loadId)) return;
    CargoLoad* l = liveCargoLoad(loadId);
    l->station = uint16_t(s->id);
    l->nextAtStation = s->loadHead;
    l->trainUnit = 0;
    s->loadHead = uint16_t(loadId);
    Station::recomputeCargoSupplyDemand(s);
}

uint32_t Station::takeLoadForCar(Station* s, int32_t cargo, uint32_t unitId) {
    if (!s || s->deleted || !isCargoTypeRow(cargo)) return 0;
    uint32_t best = 0;
    uint32_t bestTime = 1999999999;
    // The smallest creation minute wins, and the strict comparison keeps the first one found on a
    // tie. Buildings are searched before the station's own list, so of two loads created at minute
    // 500 the building's is taken, but a station load of 500 beats a building load of 700.
    const auto consider = [&](uint32_t id, const CargoLoad* l) {
        if (l->cargo == cargo && l->created < bestTime) {
            bestTime = l->created;
            best = id;
        }
    };
    for (int32_t n = 0; n < s->linkCount; ++n) {
        const uint32_t bid = Station::nthLinkedBuilding(s, n, nullptr);
        const Building* b = isLiveRecord(g_buildingTable, bid) ? getBuilding(bid) : nullptr;
        if (!b || b->kind == 0) continue;
        const int32_t slot = industryCargoSlot(b, cargo);
        // Loads in the building's list are considered only while its stock of this cargo is above
        // 0.
        if (slot < 0 || b->waitingLoads[slot] == 0) continue;
        uint32_t id = b->loadList;
        for (int32_t guard = 0; id && guard < 65536; ++guard) {
            const CargoLoad* l = liveCargoLoad(id);
            if (!l) break;
            if (l->station == 0 && l->trainUnit == 0 && l->originStation == 0) consider(id, l);
            id = l->nextAtBuilding;
        }
    }
    uint32_t id = s->loadHead;
    for (int32_t guard = 0; id && guard < 65536; ++guard) {
        const CargoLoad* l = liveCargoLoad(id);
        if (!l) break;
        consider(id, l);
        id = l->nextAtStation;
    }
    if (!best) return 0;
    CargoLoad* l = liveCargoLoad(best);
    // Noted before uncountAtStation runs, and the load is fetched again after it, so the choice
    // below rests on where the load was found.
    const bool atBuilding = l->station == 0;
    CargoLoad::uncountAtStation(best);
    l = liveCargoLoad(best);
    if (atBuilding) {
        if (Building* b = sourceOf(l)) {
            if (const int32_t slot = industryCargoSlot(b, cargo); slot >= 0 && b->waitingLoads[slot] > 0)
                --b->waitingLoads[slot];
            Building::takeListNode(b, best);
        }
        if (cargo == 17) s->specialTaken = 1;
    }
    // Set on the first pickup only; a load taken again at a later station keeps its first origin.
    if (l->originStation == 0) l->originStation = uint16_t(s->id);
    l->trainUnit = uint16_t(unitId);
    l->pickedUp = g_gameState.minuteCounter;
    return best;
}

void CargoLoad::ageOrFree(uint32_t loadId) {
    if (!isLiveRecord(g_cargoLoadTable, loadId)) return;
    CargoLoad* l = liveCargoLoad(loadId);
    Building* b = sourceOf(l);
    const uint32_t age = g_gameState.minuteCounter - l->created;
    // A load stays young for less than half its type's lifetime: with 1000 minutes, age 499 goes
    // back to the building and 500 is deleted. An unknown cargo counts as not young.
    const bool young = isCargoTypeRow(l->cargo) && age < g_cargoTypes[l->cargo].lifetimeMinutes / 2;
    if (!b || b->deleted || !young) {
        deleteCargoLoad(loadId);
        return;
    }
    // The car's link is cleared only if it still names this load, so another load taken on since
    // is kept.
    if (isLiveRecord(g_trainUnitTable, l->trainUnit) && getTrainCar(l->trainUnit)->load == loadId)
        getTrainCar(l->trainUnit)->load = 0;
    returnToBuilding(loadId, b);
}
