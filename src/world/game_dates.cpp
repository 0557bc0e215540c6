/*
 * Converts between calendar dates and minutes counted from the start of year 0. Months and days
 * count from 1, hours and minutes from 0. Dates become minutes in 32 bits, which can wrap, while
 * the way back runs through one 64-bit helper shared by minutesToGameDate and dateAfterMinutes.
 */
#include "world/game_dates.h"

uint32_t yearsToMinutes(uint32_t years) {
    return years * kMinutesPerYear;
}

uint32_t gameDateToMinutes(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute) {
    // The 29 takes off one month of 28 days and one day, since both count from 1. Year 1, month 1,
    // day 1 gives (13 * 28 + 1 - 29) = 336 days, which is 483840 minutes, exactly one year.
    return (((year * 12 + month) * 28 + day - 29) * 24 + hour) * 60 + minute;
}

uint32_t gameDateRecordToMinutes(const GameDate& d) {
    return gameDateToMinutes(d.year, d.month, d.day, d.hour, d.minute);
}

GameDate makeGameDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute) {
    return GameDate{static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                    static_cast<uint8_t>(hour), static_cast<uint8_t>(minute)};
}

namespace {
// 64 bits: the clock's dates run past the 32-bit minute count (see dateAfterMinutes).
GameDate dateFromMinutes(uint64_t minutes) {
    // Each remainder is what the next smaller unit divides; month and day then get their 1 back.
    const uint64_t r = minutes % kMinutesPerYear, r2 = r % kMinutesPerMonth, r3 = r2 % kMinutesPerDay;
    return makeGameDate(uint32_t(minutes / kMinutesPerYear), uint32_t(r / kMinutesPerMonth) + 1,
                        uint32_t(r2 / kMinutesPerDay) + 1, uint32_t(r3 / 60), uint32_t(r3 % 60));
}
} // namespace

GameDate minutesToGameDate(uint32_t minutes) {
    return dateFromMinutes(minutes);
}

int32_t minutesBetweenDates(const GameDate& a, const GameDate& b) {
    // The fields are subtracted before scaling, so the offsets for months and days cancel out.
    return ((((int32_t(a.year) - b.year) * 12 + a.month - b.month) * 28 + a.day - b.day) * 24 + a.hour -
            b.hour) *
               60 +
           a.minute - b.minute;
}

GameDate dateAfterMinutes(const GameDate& d, uint32_t n) {
    return dateFromMinutes((((uint64_t(d.year) * 12 + d.month) * 28 + d.day - 29) * 24 + d.hour) * 60 +
                           d.minute + n);
}
