#pragma once
#include <cstdint>

// 350 signed percentages indexed by effect number; the world, every company, player and territory hold one.
constexpr int kEffectCount = 350;
#pragma pack(push, 1)
struct EffectPercentages {
    int16_t p[kEffectCount];
};
#pragma pack(pop)
static_assert(sizeof(EffectPercentages) == 700);

// The effect numbers the rules read; "+ k" rows are followed by one number per power kind, "+ c" by one
// per cargo type.
enum EffectNumber : int32_t {
    kEffectStationPrice = 8, // station buildings and building prices
    kEffectTrackPrice = 9,
    kEffectEarthworks = 10,
    kEffectElectrification = 11,
    kEffectTrackUpkeep = 12,
    kEffectIndustryPrice = 13,
    kEffectBridgesAndWater = 14,
    kEffectOverhead = 15,
    kEffectManagerSalary = 16, // and the signing cost
    kEffectRunningCost = 17,
    kEffectPowerKindRunningCost = 18, // + k
    kEffectTrainUpkeep = 21,
    kEffectCarUpkeep = 25,
    kEffectTrainPurchase = 26,
    kEffectPowerKindCost = 27, // + k: purchase and upkeep
    kEffectShareValue = 30,
    kEffectSpeed = 35,
    kEffectPowerKindSpeed = 36, // + k
    kEffectGoodwill = 40,
    kEffectStationWork = 41, // loading and unloading time
    kEffectPower = 42,
    kEffectPowerKindPower = 43, // + k
    kEffectAcceleration = 46,
    kEffectPowerKindAcceleration = 47, // + k
    kEffectStationOwnerBonus = 60,     // added
    kEffectDeliveryPayment = 61,
    kEffectCargoPayment = 62, // + c, for c below 32
    kEffectAllProduction = 94,
    kEffectCargoProduction = 95,   // + c
    kEffectCargoPaymentHigh = 241, // + c, for c from 32
    kEffectBuildingRemoval = 304,  // the price of removing a building
};
