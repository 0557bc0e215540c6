#include "sim/calendar.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "economy/economy_calls.h"
#include "economy/economy_climate.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/year_end_report.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/timing.h"
#include "railway/cargo_types.h"
#include "railway/map_effects.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/commands.h"
#include "sim/world_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/production_table.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

int32_t g_clockDepth;
bool g_stationGroupsDirty;
bool g_reportDue;
ClockTimings g_clockTimings;
FramePacing g_pacing{};
SimWatchHooks g_simWatch;

namespace {

void notePass(ClockPass pass) {
    if (g_simWatch.clockPass) g_simWatch.clockPass(pass);
}

// The date and the counter always move together; the counter wraps at 32 bits as its field does.
void moveClock(uint32_t minutes) {
    g_gameState.date = dateAfterMinutes(g_gameState.date, minutes);
    g_gameState.minuteCounter += minutes;
}

template <typename T, typename F> void forEachInOrder(RecordTable* table, F f) {
    if (!table) return;
    for (uint32_t id = table->firstId(); id != 0; id = table->nextId(id))
        f(reinterpret_cast<T*>(table->at(id)));
}

bool sameDay(const GameDate& a, const GameDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

void dayChange() {
    notePass(ClockPass::DayChange);
    sendSyncCheck();
    const bool manySeats = getSeatCount() > 1;
    if (manySeats)
        setRandomSeed(saturatingToInt32(double(g_gameSetup.seed) + double(g_gameState.minuteCounter) +
                                        getNetRosterSeed(0)));
    const uint8_t day = g_gameState.date.day;
    if (day % 7 != 0) {
        moveClock(1);
    } else if (day != 28) {
        runWeeklyUpdate();
        moveClock(1);
    } else {
        runWeeklyUpdate();
        runMonthlyUpdate();
    }
    if (manySeats) {
        cancelPendingPlacement();
        stepAllTrains(kMinutesPerDay);
        restorePlacementCursor();
    }
}

void expireCargoLoads() {
    RecordTable* t = g_cargoLoadTable;
    if (!t) return;
    const uint32_t now = g_gameState.minuteCounter;
    for (uint32_t id = t->capacity; id-- > 1;) {
        if (!isLiveRecord(t, id)) continue;
        const CargoLoad* load = getCargoLoad(id);
        // A load once picked up (its origin station set) is past the building's expiry.
        if (load->originStation != 0 || now < load->created || now - load->created < 216000) continue;
        if (load->building == 0 || !isLiveRecord(g_buildingTable, load->building)) {
            deleteCargoLoad(id);
            continue;
        }
        if (load->cargo < 0 || load->cargo >= kCargoTypeRows) continue;
        const Building* building = getBuilding(load->building);
        const uint32_t lifetime =
            g_cargoTypes[load->cargo].lifetimeMinutes / (building->linkCount != 0 ? 2 : 4);
        if (now - load->created < lifetime) continue;
        Building* source = getBuilding(load->building);
        if (const int32_t slot = industryCargoSlot(source, load->cargo);
            slot >= 0 && source->waitingLoads[slot] > 0)
            --source->waitingLoads[slot];
        deleteCargoLoad(id);
    }
}

bool reportDueThisMonth(int32_t frequency, uint32_t year, uint32_t month) {
    switch (frequency) {
    case 1:
        return month % 3 == 0;
    case 2:
        return month == 12 && year % 2 == 1;
    case 3:
        return month == 12 && year % 2 == 0;
    case 4:
        return month == 12 && year % 5 == 0;
    default:
        return false;
    }
}

void queueHistoryNotice(int32_t text) {
    queueDeferredMessage(getText(text), 0, ~0u, ~0u, ~0u, ~0u);
}

} // namespace

void stepAllTrains(uint32_t minutes) {
    forEachInOrder<Train>(g_trainTable, [&](Train* t) { Train::step(t, static_cast<int32_t>(minutes), 1); });
}

void runWeeklyUpdate() {
    notePass(ClockPass::Weekly);
    forEachInOrder<Building>(g_buildingTable, [](Building* b) {
        if (b->deleted || b->kind == 0) return;
        Building::countCargoLinks(b, 0, 0);
        Building::produce(b, 0);
    });
    forEachInOrder<Station>(g_stationTable, [](Station* s) { Station::recomputeCargoSupplyDemand(s); });
}

void runMonthlyUpdate() {
    notePass(ClockPass::Monthly);
    GameStateBlock& gs = g_gameState;
    if (g_stationGroupsDirty) {
        g_stationGroupsDirty = false;
        rebuildStationGroups();
    }
    if (getSessionMinimumVersion() >= 9005) runEventsForTrigger(4);
    runEventsForTrigger(3);
    const uint32_t month = gs.date.month, year = gs.date.year;
    if (month == 2 || month == 8) updateEconomyClimate();
    if (month >= 1 && month <= 10) {
        // An empty grid has no width; no news then, but the draw is still made so peers stay in step.
        const int32_t width = g_mapWidth > 0 ? g_mapWidth : 54301;
        const int32_t p = (50 - std::abs(int32_t(year) - 1860)) * (54300 / width) / 70;
        if (randomRange(0, 10000) < p) postRandomCityNews();
    }
    if (!g_scenario.noExpiry) expireCargoLoads();
    runCompanyAi();
    forEachInOrder<Company>(g_companyTable, [](Company* c) { Company::monthlyUpdate(c); });
    forEachInOrder<Player>(g_playerTable, [](Player* p) { Player::payMonthlyInterest(p); });
    forEachInOrder<Train>(g_trainTable, [](Train* t) { Train::monthlyUpkeep(t); });
    forEachInOrder<Station>(g_stationTable, [](Station* s) {
        constexpr size_t kFigures = sizeof(Station::received) / sizeof(float);
        for (size_t i = 0; i < kFigures; ++i)
            s->received[i] *= 0.94f;
        Station::recomputeCargoSupplyDemand(s);
    });
    runPlayerInvestmentPasses();
    g_reportDue = reportDueThisMonth(g_options ? g_options->reportFrequency : 0, year, month);
    if (month == 12) {
        runYearlyUpdate();
    } else {
        moveClock(1);
    }
    // The new month shows before any box its pass brings opens over the screen.
    markStatusDisplays();
    runEventsForTrigger(2);
}

void runYearlyUpdate() {
    notePass(ClockPass::Yearly);
    GameStateBlock& gs = g_gameState;
    const int32_t count = getCompanyCount();
    int32_t sum = 0;
    for (int32_t n = 0; n < count; ++n)
        if (Company* c = getRosterCompany(n)) sum = saturatingToInt32(sum + Company::statistic(c, 11));
    const int32_t average = count > 0 ? sum / count : 0;
    // Without an engine type to measure against, last year's value stands.
    const int32_t engine = chooseEngineType(1);
    if (engine > 0 && engine < kEngineTypes) {
        int32_t v = saturatingToInt32((g_engineTypes[engine].topSpeed * 0.5 + average) * 0.5);
        gs.referenceValue = static_cast<uint8_t>(v < 4 ? 4 : v > 200 ? 200 : v);
    }
    forEachInOrder<Building>(g_buildingTable, [](Building* b) { Building::yearlyUpdate(b); });
    forEachInOrder<Company>(g_companyTable, [](Company* c) { Company::closeYear(c); });
    forEachInOrder<Player>(g_playerTable, [](Player* p) { Player::yearEndHook(p); });
    runEventsForTrigger(1);
    buildYearEndReport(gs.yearEndReport);
    const int32_t years = int32_t(gs.date.year) - int32_t(g_scenario.startYear) + 1;
    gs.priceLevel =
        static_cast<float>(powInt(1.0 + g_scenario.inflation, years) * g_scenario.pricePercent * 0.01);
    // The chairmen's worth is kept as the report's table shows it, before a split at the closing of the
    // books prices their shares again.
    forEachInOrder<Player>(g_playerTable, [](Player* p) { Player::closeYear(p); });
    forEachInOrder<Company>(g_companyTable, [](Company* c) { Company::openYear(c); });
    forEachInOrder<Train>(g_trainTable, [](Train* t) { Train::clearStatistics(t); });
    forEachInOrder<Territory>(g_territoryTable, [](Territory* t) { Territory::clearCount(t); });
    gs.worldLoadsThisYear = 0;
    if (!g_scenario.noCityGrowth) updateAllCities(0);
    runWeeklyUpdate();
    forEachInOrder<Building>(g_buildingTable, [](Building* b) { Building::recalculate(b); });
    if (RecordTable* t = g_trackPieceTable)
        for (uint32_t id = t->capacity; id-- > 1;)
            if (isLiveRecord(t, id)) {
                TrackPiece* piece = getTrackPiece(id);
                piece->traffic[1] = piece->traffic[0];
                piece->traffic[0] = 0;
            }
    moveClock(1);
    std::memset(&gs.yearlyCounters, 0, sizeof gs.yearlyCounters);
    if (gs.banditLevel < gs.banditTarget) {
        int32_t step = saturatingToInt32((gs.banditTarget - gs.banditLevel) * 0.05);
        gs.banditLevel = static_cast<int16_t>(gs.banditLevel + (step < 1 ? 1 : step));
    }
    for (int32_t region = 0; region < kRegionRows; ++region)
        updateRegionAvailability(region);
    if (!g_scenario.noHistory) {
        const uint32_t year = gs.date.year;
        const uint8_t* era = gs.eraFlags;
        if (year == 1910) queueHistoryNotice(417);
        if (year == 1900 && era[0]) queueHistoryNotice(419);
        if (year == 1960 && era[1]) queueHistoryNotice(420);
        if (year == 1877 && era[2]) queueHistoryNotice(2630);
        if (year == 1879 && (era[3] || era[4])) queueHistoryNotice(2851);
    }
    runEventsForTrigger(0);
}

namespace {

// With several seats the clock stops at the release minute rather than wrapping the subtraction.
uint32_t withinRelease(uint32_t n) {
    if (getSeatCount() <= 1) return n;
    const uint32_t release = getCommandTime(), m = g_gameState.minuteCounter;
    return uint64_t(m) + n >= release ? (release > m ? release - m : 0) : n;
}

// The minutes' own work once the days and commands inside them are dealt with.
void advanceMinutes(uint32_t n) {
    moveClock(n);
    updateMapEffects();
    if (getSeatCount() == 1) stepAllTrains(n);
}

// Runs the commands due, and walks the minutes up to each later one within the n given (cut short there
// by `walk`); gives back the minutes still to go past the last command.
template <typename Walk> uint32_t runDueCommands(uint32_t n, Walk walk) {
    GameStateBlock& gs = g_gameState;
    for (uint32_t t = nextLocalCommandTime(); t != 0; t = nextLocalCommandTime()) {
        const uint32_t m = gs.minuteCounter;
        if (t > m) {
            const uint32_t gap = t - m;
            if (n <= gap) break;
            n -= gap;
            walk(withinRelease(gap));
            if (gs.minuteCounter == m) break; // held back (release limit): try again next time
        } else {
            const GameCommand* before = peekLocalCommand();
            const int32_t beforeCount = recordCount(g_localCommandQueue);
            runQueuedCommands();
            // Outside a running game the queue is not run here; do not spin on it.
            if (peekLocalCommand() == before && recordCount(g_localCommandQueue) == beforeCount) break;
        }
    }
    return n;
}

// Minutes that end on the day they start: the commands due inside them, then the minutes themselves.
void advanceWithinDay(uint32_t n) {
    n = runDueCommands(withinRelease(n), [](uint32_t gap) {
        if (gap != 0) advanceMinutes(gap);
    });
    if (n != 0) advanceMinutes(n);
}

// n minutes, each midnight on the way crossed by the day change: the part of the first day to its last
// minute, then whole days, then the rest of the last day.
void advanceAcrossDays(uint32_t n) {
    GameStateBlock& gs = g_gameState;
    const GameDate target = dateAfterMinutes(gs.date, n);
    if (!sameDay(target, gs.date)) {
        const uint32_t timeOfDay = gs.date.hour * 60u + gs.date.minute;
        const uint32_t first = timeOfDay < kMinutesPerDay ? 1439 - timeOfDay : 0;
        advanceWithinDay(first);
        dayChange();
        n -= first + 1;
        while (!sameDay(target, gs.date)) {
            advanceWithinDay(1439);
            dayChange();
            n -= kMinutesPerDay;
        }
    }
    advanceMinutes(n);
}

} // namespace

// A loop, not a call of itself: past the 32-bit minute counter's wrap a walk by days must not nest.
void advanceGameClock(uint32_t n) {
    if (g_commands.executing) return;
    ++g_clockDepth;
    holdView();
    const uint32_t startTick = getTickMs();
    n = runDueCommands(withinRelease(n), [](uint32_t gap) {
        if (gap != 0) advanceAcrossDays(gap);
    });
    if (n != 0) advanceAcrossDays(n);
    releaseView();
    --g_clockDepth;
    if (g_clockDepth == 0) {
        const uint32_t now = getTickMs();
        g_clockTimings.insideMs += now - startTick;
        g_clockTimings.betweenMs += startTick - g_clockTimings.lastEndTick;
        g_clockTimings.lastEndTick = now;
    }
}

void resetCalendarState() {
    g_clockDepth = 0;
    g_stationGroupsDirty = false;
    g_reportDue = false;
    g_clockTimings = {};
    g_simWatch.clockPass = nullptr;
}

void setGameDate(GameDate date, int32_t timeOfDay) {
    if (timeOfDay >= 0 && timeOfDay < 1440) {
        date.hour = static_cast<uint8_t>(timeOfDay / 60);
        date.minute = static_cast<uint8_t>(timeOfDay % 60);
    }
    g_gameState.date = date;
    g_gameState.startDate = date;
    g_gameState.economyYear = date.year;
    g_gameState.economyMonth = date.month;
    g_gameState.minuteCounter = minutesOfDate(date);
    g_gameState.priceLevel = static_cast<float>(g_scenario.pricePercent * 0.01);
    g_gameState.baseRate = kStartingBaseRate;
    g_gameState.interestLevel = kStartingInterestLevel;
    g_gameState.drift = 0;
    g_gameState.driftAccumulator = 0;
    // The frame step counts afresh from the next frame, and a host change is settled by the new date.
    g_pacing.lastDue = g_pacing.lastStep = g_pacing.previousLastDue = g_pacing.firstStep = 0;
    g_commands.afterHostChange = false;
    g_clockTimings.betweenMs = g_clockTimings.lastEndTick = 0;
    startRecordsAtNewDate();
    if (g_trackPieceTable) {
        for (uint32_t id = g_trackPieceTable->capacity; id-- > 1;)
            if (isLiveRecord(g_trackPieceTable, id)) {
                TrackPiece* piece = getTrackPiece(id);
                piece->traffic[0] = piece->traffic[1] = 0;
            }
    }
    for (int32_t t = 0; t < kEngineTypes; ++t)
        g_gameState.engineAvailable[t] = isEngineTypeAvailable(t, 0) ? 1 : 0;
    for (int32_t k = 0; k < kRegionRows; ++k)
        g_gameState.kindArrived[k] = date.year >= kBuildingKinds[k].firstYear ? 1 : 0;
    markStatusDisplays();
}
