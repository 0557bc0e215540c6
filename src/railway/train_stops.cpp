// A train's route stops: inserting, removing, the next stop, the stop options and the accessors.
#include <cstring>

#include "engine/geometry.h"
#include "engine/hooks.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "railway/train_movement.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

namespace {

// Older peers leave the next stop index where it was when a stop goes in before it.
constexpr int32_t kNextStopMovesAlongFrom = 9005;
// insertStop copies the default stop byte for byte, so both must have the same size.
static_assert(sizeof g_gameState.defaultStop == sizeof(TrainRouteStop));

// Sums the route as a closed loop, with the last stop leading back to the first. Each leg adds 8,
// even when a stop's cell is not found: two stops 10 apart give 36.
void recomputeRouteLength(Train* train) {
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    train->routeLength = 0;
    if (stops.size() < 2) return;
    uint32_t sum = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const bool a = stopCell(stops[i], &x0, &y0);
        const bool b = stopCell(stops[(i + 1) % stops.size()], &x1, &y1);
        if (a && b) sum += uint32_t(distanceInt(x0, y0, x1, y1));
        sum += 8;
    }
    train->routeLength = sum;
}

// The list work of removing stop n, without the windows.
void removeStopFromList(Train* train, int32_t n) {
    std::vector<TrainRouteStop>& stops = trainStops(train);
    const int32_t count = int32_t(stops.size());
    if (n < 0 || n >= count) return;
    // Moves the train on while stop n still exists, so that the leg's state is reset for the stop
    // after it. Removing stop 1 of four while it is next sets 2; the step below brings that back
    // to 1, where the same stop lies after the erase.
    if (n == train->nextStop && count >= 2) Train::setNextStop(train, (n + 1) % count, true);
    // The revalidation may have removed stops itself.
    if (n >= int32_t(stops.size())) return;
    if (n < train->nextStop) train->nextStop = int8_t(train->nextStop - 1);
    stops.erase(stops.begin() + n);
    train->stopCount = uint8_t(stops.size());
    // Reached when the only stop goes, or when the index would point past the shortened list; an
    // empty list has next stop -1.
    if (train->nextStop >= int32_t(stops.size())) train->nextStop = stops.empty() ? -1 : 0;
    recomputeRouteLength(train);
}

} // namespace

// The pointer leads into the train's stop list, so inserting or removing a stop can invalidate it.
TrainRouteStop* Train::routeStop(Train* train, int32_t n) {
    std::vector<TrainRouteStop>& stops = trainStops(train);
    return n >= 0 && n < int32_t(stops.size()) ? &stops[size_t(n)] : nullptr;
}

// Inserts a stop and returns false, with nothing changed, when the list is full. A position out of
// range means the front. A given source is copied whole, and the station, waypoint and cell
// arguments are then ignored.
bool Train::insertStop(Train* train, int32_t position, const TrainRouteStop* source, uint16_t station,
                       bool waypoint, uint16_t x, uint16_t y) {
    std::vector<TrainRouteStop>& stops = trainStops(train);
    if (int32_t(stops.size()) >= kMaxTrainStops) return false;
    if (position < 0 || position > int32_t(stops.size())) position = 0;
    train->roundTime = 2.0f;
    train->roundStartTime = g_gameState.minuteCounter;
    train->routeChangeYear = g_gameState.date.year;
    TrainRouteStop stop{};
    if (source) {
        stop = *source;
    } else {
        if (!stops.empty()) {
            // A new stop takes over the options of the one before it; at position 0 that is the
            // last stop, because the route is a loop. Waypoint mark, station and cell are replaced
            // afterwards.
            stop = stops[size_t(position == 0 ? stops.size() - 1 : size_t(position) - 1)];
        } else if (fixedLoadRuleOn()) {
            std::memcpy(&stop, g_gameState.defaultStop, sizeof stop);
        } else if (g_scenario.specialCargo) {
            stop.flags = 0x30; // loading option 3
        }
        stop.flags = uint8_t((stop.flags & ~kStopWaypoint) | (waypoint ? kStopWaypoint : 0));
        stop.station = station;
        stop.x = x;
        stop.y = y;
    }
    const bool hadStops = !stops.empty();
    stops.insert(stops.begin() + position, stop);
    train->stopCount = uint8_t(stops.size());
    if (hadStops) {
        // Keeps the train bound for the same stop: with next stop 2, an insertion at 1 makes it 3.
        // The version test makes every peer in a session follow one rule.
        if (train->nextStop >= position && getSessionMinimumVersion() >= kNextStopMovesAlongFrom)
            train->nextStop = int8_t(train->nextStop + 1);
    } else {
        // Set to -1 first so that setNextStop sees a change; with a 0 left there it would skip its
        // resets and the validation.
        train->nextStop = -1;
        Train::setNextStop(train, 0, true);
    }
    recomputeRouteLength(train);
    const auto shows = g_worldScreenHooks.showsTrainInDetail;
    if (g_worldScreenHooks.stopInserted && shows && shows(uint32_t(train->id)) && isLocalPlayersTrain(train))
        g_worldScreenHooks.stopInserted();
    return true;
}

void Train::removeStop(Train* train, int32_t index) {
    std::vector<TrainRouteStop>& stops = trainStops(train);
    if (index < 0 || index >= int32_t(stops.size())) return;
    removeStopFromList(train, index);
    // Losing the last stop halts the train with kHaltNoStops as the reason.
    if (stops.empty()) {
        train->nextStop = -1;
        Train::validateRoute(train);
        Train::setState(train, 1, 1, kHaltNoStops);
    }
}

// Writes bits 6 and 7 and keeps the rest: value 2 turns flags 0x30 into 0xB0. Higher bits of the
// value are cut off, and an unknown index is ignored.
void Train::setStopOptionHigh(Train* train, int32_t index, int32_t value) {
    if (TrainRouteStop* stop = routeStop(train, index))
        stop->flags = uint8_t((stop->flags & 0x3F) | ((value & 3) << 6));
}

// The same for bits 4 and 5, where value 3 gives the 0x30 that insertStop sets under the
// special-cargo rule.
void Train::setStopOptionMid(Train* train, int32_t index, int32_t value) {
    if (TrainRouteStop* stop = routeStop(train, index))
        stop->flags = uint8_t((stop->flags & 0xCF) | ((value & 3) << 4));
}

// Makes the train head for a stop and starts a new leg. An index out of range becomes 0, or -1
// without stops. Naming the current next stop resets only the revenue estimate time. With
// revalidate set the list itself may shrink, so callers must read its size and the next stop
// again.
void Train::setNextStop(Train* train, int32_t index, bool revalidate) {
    const int32_t count = int32_t(trainStops(train).size());
    if (index < 0 || index >= count) index = 0;
    if (count == 0) index = -1;
    if (index != train->nextStop) {
        TrainUnit* lead = leadUnit(train);
        const bool placed = lead && lead->onMap;
        if (placed && train->haltReason != kHaltLoading) train->restartTime = 0;
        train->legExpected = train->legPassed = train->legOwnCells = 0;
        train->foreignOwnerCount = 0;
        std::memset(train->foreignOwners, 0, sizeof train->foreignOwners);
        std::memset(train->foreignCells, 0, sizeof train->foreignCells);
        // The last cell is forgotten and the new index stored before countCell runs for the lead's
        // cell, so it works on the new leg's state.
        train->lastCellX = train->lastCellY = -1;
        train->nextStop = int8_t(index);
        if (placed) Train::countCell(train, lead->x, lead->y);
        train->reroute = 0;
        train->noRoute = 0;
        // TrainUnit::move reports an arrival only while the mark is clear; a mark left from the
        // old stop could hide the next arrival.
        for (uint32_t u = train->firstUnit, n = 0;
             isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count;
             u = getTrainCar(u)->behind, ++n)
            getTrainCar(u)->arrived = 0;
        if (revalidate) Train::validateRoute(train);
    }
    train->revenueEstimateTime = 0;
}

int32_t Train::countFlaggedStops(const Train* train) {
    int32_t n = 0;
    for (const TrainRouteStop& stop : trainStops(train))
        n += (stop.flags & kStopWaypoint) ? 1 : 0;
    return n;
}

// Here n counts waypoints from 0 and drops only when one is met. For station, waypoint, station,
// waypoint, n = 1 gives index 3. Too large or negative an n gives -1.
int32_t Train::nthFlaggedStop(const Train* train, int32_t n) {
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    for (size_t i = 0; i < stops.size(); ++i)
        if ((stops[i].flags & kStopWaypoint) && n-- == 0) return int32_t(i);
    return -1;
}

// Searches from the next stop once round the loop, passing over waypoints. With three stops and a
// waypoint at next stop 2, it tries 0 and then 1. The answer is 0 when there is no valid next stop
// or the route has only waypoints.
uint16_t Train::nextStopStation(const Train* train) {
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    const int32_t count = int32_t(stops.size());
    if (train->nextStop < 0 || train->nextStop >= count) return 0;
    for (int32_t k = 0; k < count; ++k) {
        const TrainRouteStop& stop = stops[size_t((train->nextStop + k) % count)];
        if (!(stop.flags & kStopWaypoint)) return stop.station;
    }
    return 0;
}

// Takes a station out of all routes and returns the trains affected, each once however many stops
// it lost. Waypoints stay, whatever their station field holds.
std::vector<uint16_t> dropStopsNamingStation(uint32_t stationId) {
    std::vector<uint16_t> lost;
    if (!g_trainTable) return lost;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        Train* train = getTrain(id);
        std::vector<TrainRouteStop>& stops = trainStops(train);
        bool dropped = false;
        // Runs from the back, since erasing a stop shifts those behind it but not the ones still
        // to be checked.
        for (int32_t i = int32_t(stops.size()) - 1; i >= 0; --i)
            if (!(stops[size_t(i)].flags & kStopWaypoint) && stops[size_t(i)].station == stationId) {
                Train::removeStop(train, i);
                dropped = true;
            }
        if (dropped) lost.push_back(id);
    }
    return lost;
}
