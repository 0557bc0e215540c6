// A date of the game calendar: 12 months of 28 days. Stored in world files, so the layout is fixed.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct GameDate {
    uint16_t year;
    uint8_t month;  // 1..12
    uint8_t day;    // 1..28
    uint8_t hour;   // 0..23
    uint8_t minute; // 0..59
};
#pragma pack(pop)
static_assert(sizeof(GameDate) == 6);

constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerMonth = 40320;
constexpr uint32_t kMinutesPerYear = 483840;
