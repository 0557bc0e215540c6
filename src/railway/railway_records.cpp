// The railway records' removal: what a station, building, city, train unit or load holds elsewhere
// (its cells, links, loads, pictures and counts) goes with it. The simulation's removal cascade and
// teardown (src/sim) call these directly.
#include "railway/railway_calls.h"

#include "railway/railway_records.h"
#include "world/map_grid.h"
#include "world/world_tables.h"

void deleteStationRecord(uint32_t id) {
    if (!isLiveRecord(g_stationTable, id)) return;
    Station::markRemoved(getStation(id), 0);
    g_stationTable->remove(id);
}

void deleteBuilding(uint32_t id) {
    if (!isLiveRecord(g_buildingTable, id)) return;
    Building::demolish(getBuilding(id), 0);
    g_buildingTable->remove(id);
}

void deleteCity(uint32_t id) {
    if (!isLiveRecord(g_cityTable, id)) return;
    City::detachFromMap(getCity(id));
    g_cityTable->remove(id);
}

void deleteTrainCar(uint32_t id) {
    if (!isLiveRecord(g_trainUnitTable, id)) return;
    TrainUnit* unit = getTrainCar(id);
    if (unit->onMap) {
        if (MapCell* cell = cellAtChecked(unit->x, unit->y)) removeCellObject(cell, kCellObjectTrainUnit, id);
    }
    g_trainUnitTable->remove(id);
}

void deleteCargoLoad(uint32_t id) {
    if (!isLiveRecord(g_cargoLoadTable, id)) return;
    // A load in a train is counted nowhere; one at a building or a station is, and is uncounted while
    // it still names its station (taking it off the station's list clears that).
    if (getCargoLoad(id)->trainUnit == 0) CargoLoad::uncountAtStation(id);
    CargoLoad* load = getCargoLoad(id);
    if (Building* building =
            isLiveRecord(g_buildingTable, load->building) ? getBuilding(load->building) : nullptr)
        Building::takeListNode(building, id);
    if (Station* station = isLiveRecord(g_stationTable, load->station) ? getStation(load->station) : nullptr)
        Station::unlinkAttachedObject(station, id);
    if (isLiveRecord(g_trainUnitTable, load->trainUnit)) {
        TrainUnit* unit = getTrainCar(load->trainUnit);
        if (unit->load == id) unit->load = 0;
    }
    g_cargoLoadTable->remove(id);
}

namespace {
bool validCargo(int8_t cargo) {
    return cargo >= 0 && cargo < 44;
}

// Adds delta to the waiting count of the load's cargo at every station linked to its building.
void countAtLinkedStations(const CargoLoad* load, int delta) {
    if (!validCargo(load->cargo) || !isLiveRecord(g_buildingTable, load->building)) return;
    Building* building = getBuilding(load->building);
    for (int n = 0; n < building->linkCount; ++n) {
        uint32_t stationId = Building::linkedStation(building, n);
        if (isLiveRecord(g_stationTable, stationId)) getStation(stationId)->waiting[load->cargo] += delta;
    }
}
} // namespace

void CargoLoad::countAtStations(CargoLoad* load) {
    countAtLinkedStations(load, 1);
}

void CargoLoad::uncountAtStation(uint32_t loadId) {
    if (!isLiveRecord(g_cargoLoadTable, loadId)) return;
    CargoLoad* load = getCargoLoad(loadId);
    if (load->station != 0) {
        if (!isLiveRecord(g_stationTable, load->station)) return;
        Station* station = getStation(load->station);
        if (validCargo(load->cargo)) {
            uint16_t& waiting = station->waiting[load->cargo];
            if (waiting > 0) --waiting;
            if (waiting == 0 && station->supplied[load->cargo] == 2) station->supplied[load->cargo] = 0;
        }
        Station::unlinkAttachedObject(station, loadId);
    } else {
        countAtLinkedStations(load, -1);
    }
}
