// The game calendar, 12 months of 28 days: dates and the minute counts the clock keeps them in.
#pragma once
#include <cstdint>

#include "engine/game_date.h"

constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerMonth = 40320;
constexpr uint32_t kMinutesPerYear = 483840;

uint32_t yearsToMinutes(uint32_t years);
uint32_t gameDateToMinutes(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute);
uint32_t gameDateRecordToMinutes(const GameDate& date);
GameDate makeGameDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute);
GameDate minutesToGameDate(uint32_t minutes);
// a - b in minutes; negative when a is earlier.
int32_t minutesBetweenDates(const GameDate& a, const GameDate& b);
// The date n minutes after another. The 32-bit minute count of a date wraps after year 8876, while the
// date's year runs to 65535: the sum is taken in 64 bits so the date keeps moving on after the counter
// wraps (below the wrap this is exactly minutesToGameDate of the 32-bit sum).
GameDate dateAfterMinutes(const GameDate& d, uint32_t n);
