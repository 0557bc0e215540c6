// Trains: the record's life (creation, deletion, state), its side tables (the route stops and the path
// ring, kept by train id beside the train table), run settings, priority and the leg counters.
// Stops are in train_stops.*, movement in train_movement.*, units in train_unit.*, speed in
// train_performance.*.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "railway/railway_records.h"
#include "railway/train_performance.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/train_sides.h"
#include "world/world_tables.h"

enum : uint8_t {
    kHaltBlocked = 1,
    kHaltUnloading = 2,
    kHaltLoading = 3,
    kHaltWaiting = 4,
    kHaltStopped = 5,
    kHaltRebuilding = 6,
    kHaltNoStops = 7,
    kHaltCustoms = 9,
};

// A run setting's name, 0 to 3: stopped, low, normal and high priority. The texts are not in the
// settings' order.
const char* runSettingText(int32_t setting);

// A live train's own record, null otherwise.
inline Train* liveTrain(uint32_t id) {
    if (!g_trainTable || !isLiveRecord(g_trainTable, id)) return nullptr;
    Train* t = getTrain(id);
    return t->deleted ? nullptr : t;
}

// -1 with fewer than two stations (message 352); else the new train's id.
int32_t createTrain(int32_t engineType, uint32_t owner);
void deleteTrain(uint32_t trainId);
// Every train's route validated, the world's request cleared.
void validateAllTrainRoutes();
void markAllTrainsForReroute();
// Drops every stop of every train naming the station (a waypoint names none); the trains that lost one.
std::vector<uint16_t> dropStopsNamingStation(uint32_t stationId);

inline TrainUnit* leadUnit(const Train* train) {
    return isLiveRecord(g_trainUnitTable, train->firstUnit) ? getTrainCar(train->firstUnit) : nullptr;
}
// The engine type of the train (its first unit's car row), -1 without one.
inline int32_t trainEngineType(const Train* train) {
    const TrainUnit* lead = leadUnit(train);
    if (!lead || !isCarTypeRow(lead->carType)) return -1;
    const int32_t e = g_carTypes[lead->carType].engineType;
    return isEngineTypeRow(e) ? e : -1;
}
// The total and cargo weights from the units.
void sumTrainWeights(Train* train);
int32_t countTrainUnits(const Train* train);
// The cell a stop heads for: a waypoint's own cell, a station's anchor. False when there is none.
bool stopCell(const TrainRouteStop& stop, int32_t* x, int32_t* y);
// The first station object on the cell, 0 for none.
uint16_t stationOnCell(int32_t x, int32_t y);
