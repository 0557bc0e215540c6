// Trains: the record's life (creation, deletion, state), its side tables (the route stops and the path
// ring, kept by train id beside the train table), run settings, priority and the leg counters.
// Stops are in train_stops.*, movement in train_movement.*, units in train_unit.*, speed in
// train_performance.*.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "world/records/railway.h"
#include "world/train_sides.h"
#include "railway/train_performance.h"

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

// A live train's own record, null otherwise.
Train* liveTrain(uint32_t id);

// -1 with fewer than two stations (message 352); else the new train's id.
int32_t createTrain(int32_t engineType, uint32_t owner);
void deleteTrain(uint32_t trainId);
// Every train's route validated, the world's request cleared.
void validateAllTrainRoutes();
void markAllTrainsForReroute();
// Drops every stop of every train naming the station (a waypoint names none); the trains that lost one.
std::vector<uint16_t> dropStopsNamingStation(uint32_t stationId);

// The engine type of the train (its first unit's car row), -1 without one.
int32_t trainEngineType(const Train* train);
TrainUnit* leadUnit(const Train* train);
// The total and cargo weights from the units.
void sumTrainWeights(Train* train);
int32_t countTrainUnits(const Train* train);
// Station id of the next stop that is not a waypoint, searching forward and wrapping; 0 for none.
uint16_t nextStationId(const Train* train);
// The cell a stop heads for: a waypoint's own cell, a station's anchor. False when there is none.
bool stopCell(const TrainRouteStop& stop, int32_t* x, int32_t* y);
// The first station object on the cell, 0 for none.
uint16_t stationOnCell(int32_t x, int32_t y);
