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
