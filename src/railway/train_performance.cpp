/*
 * Computes a train's speed as a 16.16 number from engine type, weight, grade, curve, age and the
 * owner's effect factors. The form taking an owner and territory looks the factors up and passes
 * them to the form that does the arithmetic; the memo form skips that arithmetic while its inputs
 * stay the same. All forms answer 65536, the floor of the formula, for an engine type outside the
 * table. The grade comes from the front of the train, and the shown engine value reuses the
 * formula with a fixed light load.
 */
#include "railway/train_performance.h"

#include <algorithm>
#include <cstring>

#include "railway/railway_records.h"
#include "railway/train.h"
#include "world/game_rules.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/world_tables.h"

// The ids stand in the field order of TrainSpeedEffects, because the factors are handed over by
// position.
TrainSpeedEffects trainSpeedEffects(int32_t powerKind, uint32_t owner, uint32_t territory) {
    const int32_t effects[6] = {kEffectPower,        kEffectPowerKindPower + powerKind,
                                kEffectSpeed,        kEffectPowerKindSpeed + powerKind,
                                kEffectAcceleration, kEffectPowerKindAcceleration + powerKind};
    float f[6];
    getEffectFactors(effects, 6, owner, 0, territory, f);
    return TrainSpeedEffects{f[0], f[1], f[2], f[3], f[4], f[5]};
}

int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         uint32_t owner, uint32_t territory, bool applyEffects) {
    if (!isEngineTypeRow(engineType)) return 65536;
    if (!applyEffects) return trainSpeedFactor(engineType, totalWeight, grade, curve, ageYears, nullptr);
    const TrainSpeedEffects effects =
        trainSpeedEffects(g_engineTypes[size_t(engineType)].powerKind, owner, territory);
    return trainSpeedFactor(engineType, totalWeight, grade, curve, ageYears, &effects);
}

int32_t trainSpeedFactor(int32_t engineType, uint32_t totalWeight, double grade, bool curve, int32_t ageYears,
                         const TrainSpeedEffects* effects) {
    if (!isEngineTypeRow(engineType)) return 65536;
    const EngineType& e = g_engineTypes[size_t(engineType)];
    const TrainSpeedEffects none;
    const TrainSpeedEffects& f = effects ? *effects : none;
    // Half a percent a year up to 50 years, so 0.10 at age 20 and at most 0.25. It counts twice:
    // it enlarges the excess load and lowers the resulting speed.
    const double wear = double(std::clamp(ageYears, 0, 50)) * 0.005;
    double g = grade;
    // A climb grows faster than its grade: 0.05 becomes 0.06, which makes the weight below count
    // about 6.1 times. A descent eases the load down to 0.7 at -0.03 and no further.
    if (g > 0) g = g * (4 * g + 1);
    const double weight = curve ? double(saturatingToInt32(double(totalWeight) * 1.4)) : double(totalWeight);
    const double load = g > 0 ? simPow(20 * g + 1, 2.3) : 10 * std::max(g, -0.03) + 1;
    // Only load beyond the engine's capacity and own weight slows the train; at zero excess the
    // power term is 1 and the top speed stands.
    const double excess =
        std::max(0.0, double(saturatingToInt32(load * weight)) - (double(e.loadCapacity) + double(e.weight)));
    const double x = double(saturatingToInt32((1 + wear) * excess));
    double q = double(f.power) * double(f.kindPower) * double(e.power) * 0.92;
    // Written as a negation so that a NaN is caught along with zero and negative values before the
    // division by q.
    if (!(q > 0)) q = 1.0;
    // Each q of excess costs two percent: an excess of ten times q leaves about 82 percent of the
    // top speed.
    double s = double(saturatingToInt32(double(e.topSpeed) * 65536.0 * simPow(0.98, x / q)));
    s = double(saturatingToInt32(s * (1 - wear)));
    if (curve) s = double(saturatingToInt32(s * 0.6));
    const int32_t result = saturatingToInt32(double(f.speed) * double(f.kindSpeed) * s);
    return std::max(result, 65536);
}

// Each memo holds one result. The engine's figures are compared besides its type number, so a
// changed table row is noticed. An input added to the formula must be added to this comparison
// too, or old speeds are returned.
int32_t trainSpeedFactor(SpeedFactorMemo& memo, int32_t engineType, uint32_t totalWeight, double grade,
                         bool curve, int32_t ageYears, const TrainSpeedEffects& effects) {
    if (!isEngineTypeRow(engineType)) return 65536;
    const EngineType& e = g_engineTypes[size_t(engineType)];
    // Bit for bit: the same bits give the same result, and -0.0 or a NaN grade is no exception.
    const bool same = memo.valid && memo.engineType == engineType && memo.totalWeight == totalWeight &&
                      std::memcmp(&memo.grade, &grade, sizeof grade) == 0 && memo.curve == curve &&
                      memo.ageYears == ageYears && memo.topSpeed == e.topSpeed && memo.power == e.power &&
                      memo.loadCapacity == e.loadCapacity && memo.engineWeight == e.weight &&
                      std::memcmp(&memo.effects, &effects, sizeof effects) == 0;
    if (same) return memo.result;
    memo.valid = true;
    memo.engineType = engineType, memo.totalWeight = totalWeight, memo.grade = grade, memo.curve = curve;
    memo.ageYears = ageYears, memo.topSpeed = e.topSpeed, memo.power = e.power;
    memo.loadCapacity = e.loadCapacity, memo.engineWeight = e.weight, memo.effects = effects;
    memo.result = trainSpeedFactor(engineType, totalWeight, grade, curve, ageYears, &effects);
    return memo.result;
}

double trainGrade(const Train* train) {
    if (!train->onMap) return 0;
    double sum = 0, weights = 0;
    int32_t n = 0;
    for (uint32_t u = train->firstUnit; isLiveRecord(g_trainUnitTable, u) && n < 2;
         u = getTrainCar(u)->behind, ++n) {
        const TrainUnit* unit = getTrainCar(u);
        // A unit off the map still uses up one of the two places, as n counts it. With weights 100
        // on 0.02 and 50 on -0.01 the mean is 0.01.
        if (!unit->onMap) continue;
        const double w = double(TrainCar::weightValue(unit));
        sum += w * double(TrainCar::grade(unit));
        weights += w;
    }
    return weights > 0 ? sum / weights : 0;
}

// Leaves the effects out, so the owner has no influence on the result. The factor 0.011764706 is
// 1/85: at throttle 85 a whole speed of 50 gives 90.
int32_t engineValueScaled(int32_t engineType, uint32_t owner, float throttle) {
    if (!isEngineTypeRow(engineType)) return 0;
    const EngineType& e = g_engineTypes[size_t(engineType)];
    const int32_t top =
        trainSpeedFactor(engineType, e.weight + 120, 0.0002, false, 0, owner, 0, false) / 65536;
    return saturatingToInt32(double(throttle) * 0.011764706 * double(top) * 1.8);
}
