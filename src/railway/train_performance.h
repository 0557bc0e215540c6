// How fast a train can go: its engine, weight, grade, curves, age and the owner's effects.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "world/records/railway.h"
#include "world/train_sides.h"

TrainSpeedEffects trainSpeedEffects(int32_t powerKind, uint32_t owner, uint32_t territory);

// 16.16 speed, at least 65536. The effect factors are the owner's in the territory when asked for.
int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         uint32_t owner, uint32_t territory, bool applyEffects);
// The same with the factors looked up already (null: none apply); they are the engine's power kind's.
int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         const TrainSpeedEffects* effects);
int32_t trainSpeedFactor(SpeedFactorMemo& memo, int32_t engineType, uint32_t totalWeight, double grade,
                         bool curve, int32_t ageYears, const TrainSpeedEffects& effects);
// Mean grade under the first two placed units, weighted by their weights.
double trainGrade(const Train* train);
// The shown top speed of an engine at a throttle.
int32_t engineValueScaled(int32_t engineType, uint32_t owner, float throttle);
