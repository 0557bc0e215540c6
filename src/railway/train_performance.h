// How fast a train can go: its engine, weight, grade, curves, age and the owner's effects.
#pragma once
#include <cstdint>

#include "world/records/railway.h"

// The owner's effect factors in a territory that a train's speed reads, for engines of a power kind:
// looked up together, once for a step.
struct TrainSpeedEffects {
    float power = 1, kindPower = 1, speed = 1, kindSpeed = 1, acceleration = 1, kindAcceleration = 1;
};
TrainSpeedEffects trainSpeedEffects(int32_t powerKind, uint32_t owner, uint32_t territory);

// 16.16 speed, at least 65536. The effect factors are the owner's in the territory when asked for.
int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         uint32_t owner, uint32_t territory, bool applyEffects);
// The same with the factors looked up already (null: none apply); they are the engine's power kind's.
int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         const TrainSpeedEffects* effects);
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
int32_t trainSpeedFactor(SpeedFactorMemo& memo, int32_t engineType, uint32_t totalWeight, double grade, bool curve,
                         int32_t ageYears, const TrainSpeedEffects& effects);
// Mean grade under the first two placed units, weighted by their weights.
double trainGrade(const Train* train);
// The shown top speed of an engine at a throttle.
int32_t engineValueScaled(int32_t engineType, uint32_t owner, float throttle);
