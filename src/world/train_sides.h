// A train's side tables, kept by train id beside the train table. The railway fills them; the world file
// and the world hash walk them in train-id order.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "world/records/railway.h"
#include "world/route_path.h"

// The next-stop index is an i8.
constexpr int32_t kMaxTrainStops = 128;

// The owner's effect factors in a territory that a train's speed reads, for engines of a power kind:
// looked up together, once for a step.
struct TrainSpeedEffects {
    float power = 1, kindPower = 1, speed = 1, kindSpeed = 1, acceleration = 1, kindAcceleration = 1;
};
// A train's last speed factor with everything it was computed from (the engine's row included): a step
// on the grade, load and effects of the one before takes it as it stands rather than work out the
// powers again. Memory only; any input that differs recomputes it.
struct SpeedFactorMemo {
    bool valid = false;
    int32_t engineType = 0, ageYears = 0, result = 0;
    uint32_t totalWeight = 0, topSpeed = 0, power = 0, loadCapacity = 0, engineWeight = 0;
    double grade = 0;
    bool curve = false;
    TrainSpeedEffects effects;
};
// What a train keeps outside its record: the stop array, the path ring and its last speed factor.
struct TrainSide {
    std::vector<TrainRouteStop> stops;
    RoutePath path;
    SpeedFactorMemo speedFactor;
};
extern std::map<uint16_t, TrainSide> g_trainSides;

// The sides by train id, filled as sides are first asked for; inline below, as every train asks for its
// side several times a step.
extern std::vector<TrainSide*> g_trainSideById;
TrainSide& indexTrainSide(const TrainRecord* train);
TrainSide* findUnindexedTrainSide(const TrainRecord* train);
inline TrainSide& trainSide(const TrainRecord* train) {
    const uint16_t id = uint16_t(train->id);
    return id < g_trainSideById.size() && g_trainSideById[id] ? *g_trainSideById[id] : indexTrainSide(train);
}
// The side if the train has one; never adds one (a side's presence is part of the world's hash).
inline TrainSide* findTrainSide(const TrainRecord* train) {
    const uint16_t id = uint16_t(train->id);
    return id < g_trainSideById.size() && g_trainSideById[id] ? g_trainSideById[id]
                                                              : findUnindexedTrainSide(train);
}
inline std::vector<TrainRouteStop>& trainStops(const TrainRecord* train) {
    return trainSide(train).stops;
}
inline RoutePath& trainPath(const TrainRecord* train) {
    return trainSide(train).path;
}
// Writes each train's stop count and ring counters into its record (before saving or hashing).
void syncTrainRecords();
void clearTrainSides();
