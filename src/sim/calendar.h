// The clock that moves the world through the game calendar (world/game_dates.h): due commands run at
// their exact minute, midnights are crossed one at a time with the weekly, monthly
// and yearly passes, and the trains move with the clock.
#pragma once
#include <cstdint>

#include "world/game_dates.h"

// Sets the date and the time of day (0..1439; outside: the date's own): the economy's year and month,
// the price and interest levels start afresh, the clock's pacing counts anew, and every record starts
// at the new date.
void setGameDate(GameDate date, int32_t timeOfDay);
void advanceGameClock(uint32_t minutes);
void runWeeklyUpdate();
void runMonthlyUpdate();
void runYearlyUpdate();
void stepAllTrains(uint32_t minutes);

// Nesting depth of advanceGameClock.
extern int32_t g_clockDepth;
// Set when the station groups must be rebuilt at the next month's end.
extern bool g_stationGroupsDirty;
// Set by the monthly pass when the options ask for a report this month; the main screen reads it.
extern bool g_reportDue;
// Timing totals of the outermost calls, for display only (not synchronised).
struct ClockTimings {
    uint32_t insideMs;
    uint32_t betweenMs;
    uint32_t lastEndTick;
};
extern ClockTimings g_clockTimings;
// The real-time pacing of the simulation step, run by the game frame (app/main_loop.cpp); a new date
// and an arriving command restart or force it.
struct FramePacing {
    uint32_t lastDue;
    uint32_t lastStep;
    uint32_t firstStep;
    uint32_t previousLastDue;
    bool forceStep;
    bool stepBusy;
    uint32_t bellCounter;
    uint32_t stepTimeTotal;
    uint32_t halfDayTicks;
    uint32_t remainder100; // real time not yet turned into animation ticks
    uint32_t lastInfoRefresh;
    uint32_t lastTrainRefresh;
    // Look-ahead values published for the first of the two paints; 0 otherwise.
    uint32_t lookAheadAnimationTick;
    uint32_t lookAheadHalfDay;
    int32_t stillTime; // raised for paints with nothing moving
    bool painting;     // the step's two paints are under way
    bool farDetail, nearDetail;
    bool spriteRedraw;
};
extern FramePacing g_pacing;

enum class ClockPass { DayChange, Weekly, Monthly, Yearly };
struct GameCommand;
// Watchers of the simulation: the developer displays and the tests. Nothing in the game depends on them.
struct SimWatchHooks {
    // Called as each pass starts, so the order of the passes can be watched.
    void (*clockPass)(ClockPass pass) = nullptr;
    // Called after each command the executor has run (the developer's command log).
    void (*commandExecuted)(const GameCommand* command) = nullptr;
};
extern SimWatchHooks g_simWatch;

void resetCalendarState();
