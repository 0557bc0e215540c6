/*
 * Keeps the train record consistent from purchase to deletion: its chain of units, halt state,
 * remaining path, priority and per-leg cell counts. createTrain adds the record and
 * Train::construct fills it, adds the units and charges the owner; deleteTrain undoes this in an
 * order that frees units and reservations before the record goes. While a train runs, countCell
 * books each new cell and refreshes the priority, and setState handles halts and the reason held
 * over from an earlier one. After the track has changed, validateAllTrainRoutes cuts the paths
 * back and markAllTrainsForReroute sets the mark for a new search.
 */
#include "railway/train.h"

#include <cstring>

#include "engine/language.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/train_arrival.h"
#include "railway/train_movement.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

// The bound on n ends a chain that loops, in which case the result is one more than the table's
// count.
int32_t countTrainUnits(const Train* train) {
    int32_t n = 0;
    for (uint32_t u = train->firstUnit;
         isLiveRecord(g_trainUnitTable, u) && n <= int32_t(g_trainUnitTable->count);
         u = getTrainCar(u)->behind)
        ++n;
    return n;
}

// Returns 0 off the map, on a cell without a station object, and when the object's station is no
// longer live.
uint16_t stationOnCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    if (!cell) return 0;
    const CellObject* object = findCellObject(cell, kCellObjectStation);
    return object && isLiveRecord(g_stationTable, object->id) ? uint16_t(object->id) : 0;
}

// False means the coordinates must not be used: the station is gone, in which case they are not
// even written, or the cell lies off the map.
bool stopCell(const TrainRouteStop& stop, int32_t* x, int32_t* y) {
    if (stop.flags & kStopWaypoint) {
        *x = stop.x, *y = stop.y;
        return cellAt(*x, *y) != nullptr;
    }
    if (!isLiveRecord(g_stationTable, stop.station)) return false;
    const Station* station = getStation(stop.station);
    *x = int32_t(station->x), *y = int32_t(station->y);
    return cellAt(*x, *y) != nullptr;
}

// Sums from zero, so it can be called after any change to the consist. A unit of kind kCarKindCar
// adds its full weight to both sums, other units to the total alone.
void sumTrainWeights(Train* train) {
    train->totalWeight = 0;
    train->cargoWeight = 0;
    for (uint32_t u = train->firstUnit; isLiveRecord(g_trainUnitTable, u); u = getTrainCar(u)->behind) {
        const TrainUnit* unit = getTrainCar(u);
        const uint32_t w = TrainCar::weightValue(unit);
        train->totalWeight += w;
        if (isCarTypeRow(unit->carType) && g_carTypes[unit->carType].kind == kCarKindCar)
            train->cargoWeight += int32_t(w);
    }
}

// Returns the new id, or -1 for a bad engine type, a missing or full table, or fewer than two
// stations; only the last of these shows a message.
int32_t createTrain(int32_t engineType, uint32_t owner) {
    if (!isEngineTypeRow(engineType) || !g_trainTable) return -1;
    if (!g_stationTable || g_stationTable->count < 2) {
        showMessageBox(getText(352), 0);
        return -1;
    }
    const uint32_t id = g_trainTable->add(nullptr);
    if (!id) return -1;
    Train::construct(getTrain(id), id, engineType, owner);
    return int32_t(id);
}

void Train::construct(Train* train, uint32_t id, int32_t engineType, uint32_t owner) {
    const GameStateBlock& gs = g_gameState;
    std::memset(static_cast<void*>(train), 0, sizeof *train);
    // While this is set isHalted answers true, so the half-built train counts as standing until
    // its units are in.
    train->beingBuilt = 1;
    train->id = int32_t(id);
    static_assert(sizeof gs.newTrainName == sizeof train->name);
    // At most one byte less than the field is copied, and the memset above supplies the closing
    // zero.
    std::memcpy(train->name, gs.newTrainName, strnlen(gs.newTrainName, sizeof train->name - 1));
    train->yearBought = train->serviceYear = gs.date.year;
    train->territory = 1;
    train->supply[0] = train->supply[1] = train->supply[2] = 100.0f;
    train->throttle = 85.0f;
    train->lastMoveTime = int32_t(gs.minuteCounter);
    train->roundTime = 2.0f;
    train->runSetting = train->priority = 2;
    train->state = 1;
    train->haltReason = kHaltLoading;
    train->pathHead = train->pathTail = -1;
    train->nextStop = -1;
    train->departed = 1;
    train->lastCellX = train->lastCellY = -1;
    train->owner = int32_t(owner);
    // Side data is kept by id outside the record, so it is reset here in case the id was used
    // before.
    g_trainSides[uint16_t(id)] = TrainSide{};
    if (CompanyRecord* company = isLiveRecord(g_companyTable, owner) ? getCompanyRecord(owner) : nullptr) {
        company->trainCount += 1;
        markRecord(RecordKind::CompanyFigures, owner);
    }

    const EngineType& engine = g_engineTypes[size_t(engineType)];
    TrainCar::init(id, engine.engineCarRow, -1, 0);
    if (engine.hasTender) TrainCar::init(id, engine.tenderCarRow, -1, 0);
    train = getTrain(id); // the unit table may have grown, never the train table; kept for clarity
    train->beingBuilt = 0;
    recomputeTrainLoad(train);
    markRecord(RecordKind::Train, id);

    if (CompanyRecord* company = isLiveRecord(g_companyTable, owner) ? getCompanyRecord(owner) : nullptr) {
        // Two factors apply to the engine's price, one for train purchases and one for its kind of
        // power. The result is kept as purchaseValue because deleteTrain books that same amount
        // back out.
        const double value =
            double(getEffectFactor(kEffectTrainPurchase, owner, 0, train->territory)) *
            double(getEffectFactor(kEffectPowerKindCost + engine.powerKind, owner, 0, train->territory)) *
            double(engine.price);
        train->purchaseValue = uint32_t(std::max(0, saturatingToInt32(value)));
        companyMoveCash(company, kTrainsItem, double(train->purchaseValue));
    }
    Train::recomputeElectricFlag(train);
}

// The owner's books are settled while train->owner is still known, then the units and the reserved
// span go, and the table entry is removed last because each earlier step works on the record.
void deleteTrain(uint32_t trainId) {
    if (!g_trainTable || !isLiveRecord(g_trainTable, trainId)) return;
    Train* train = getTrain(trainId);
    train->deleted = 1;
    // A world torn down goes with its companies: nothing of it is booked or shown any more.
    if (!g_worldTearingDown) {
        if (g_selectedTrainId == int32_t(trainId)) g_selectedTrainId = 0;
        train->flags &= uint8_t(~0x10);
        if (CompanyRecord* company = isLiveRecord(g_companyTable, uint32_t(train->owner))
                                         ? getCompanyRecord(uint32_t(train->owner))
                                         : nullptr) {
            companyBookToAccount(company, kTrainsItem, -double(train->purchaseValue), kTrainUpkeepLine);
            if (company->trainCount > 0) company->trainCount -= 1;
        }
        train->owner = 0;
        markRecord(RecordKind::Train, trainId);
    }
    // Units from the last one; a cycle in a damaged chain ends at the table's count.
    for (uint32_t n = 0; isLiveRecord(g_trainUnitTable, train->lastUnit) && n <= g_trainUnitTable->count;
         ++n) {
        removeTrainUnit(train, train->lastUnit);
    }
    train->firstUnit = train->lastUnit = 0;
    setReservedSpan(train, -1, -1);
    g_trainSides.erase(uint16_t(trainId));
    // The lookup by id must not keep pointing at the side data just erased.
    if (trainId < g_trainSideById.size()) g_trainSideById[trainId] = nullptr;
    g_trainTable->remove(trainId);
}

void Train::setState(Train* train, int32_t state, int32_t detail, int32_t reason) {
    // A call with reason 0 gives way to a pending reason other than 0 or 1: the train then stands
    // in state 1 with that reason, whatever state was asked for, and gets a restart time 1000
    // after its last move. The pending reason is used up by any call, even one that brings its own
    // reason.
    if (reason == 0 && train->pendingHaltReason != 0 && train->pendingHaltReason != 1) {
        reason = train->pendingHaltReason;
        state = 1;
        train->restartTime = uint32_t(train->lastMoveTime) + 1000;
    }
    train->haltReason = uint8_t(reason);
    train->haltDetail = uint8_t(detail);
    train->pendingHaltReason = 0;
    // The reservations depend on whether the state is 0, so they are rewritten only when the state
    // really changes.
    if (train->state != uint8_t(state)) {
        train->state = uint8_t(state);
        writeReservationPairs(train, state == 0);
    }
}

// State 1 alone is not enough: a train stopped for a reason outside this list, such as
// kHaltBlocked, does not count as halted.
bool Train::isHalted(const Train* train) {
    if (train->beingBuilt) return true;
    if (train->state != 1) return false;
    switch (train->haltReason) {
    case kHaltUnloading:
    case kHaltLoading:
    case kHaltWaiting:
    case kHaltRebuilding:
    case kHaltCustoms:
        return true;
    default:
        return false;
    }
}

// Does nothing for a train without a path. If the engine is off the map, the reservations and the
// whole path are dropped, since there is no position to continue from.
void Train::validateRoute(Train* train) {
    if (!train) return;
    RoutePath& p = trainPath(train);
    if (!p.allocated || p.count <= 0) return;
    train->noRoute = 0;
    TrainUnit* lead = leadUnit(train);
    if (!lead || !lead->onMap) {
        setReservedSpan(train, -1, -1);
        freeRouteResult(&p);
        return;
    }
    std::vector<TrainRouteStop>& stops = trainStops(train);
    // Runs from the back because removing a stop moves the later ones down. Only waypoints that
    // lost their track are dropped; station stops stay.
    for (int32_t i = int32_t(stops.size()) - 1; i >= 0; --i) {
        const TrainRouteStop& stop = stops[size_t(i)];
        if (!(stop.flags & kStopWaypoint)) continue;
        const MapCell* cell = cellAt(stop.x, stop.y);
        if (!cell || cell->trackPiece == 0) Train::removeStop(train, i);
    }
    // The ring keeps what lies up to the reserved head; the rest is searched again.
    if (train->pathHead >= 0 && train->pathHead < p.capacity) {
        // With capacity 100, head 5 and pathHead 95, ten steps lie beyond the reserved part: a
        // count of 30 falls to 20 and the head moves back to 95. The test against the count keeps
        // a pathHead outside the stored steps from making it negative.
        const int32_t beyond = (p.head - train->pathHead + p.capacity) % p.capacity;
        if (beyond < p.count) {
            p.count -= beyond;
            p.head = train->pathHead;
        }
    }
    Train::recomputeElectricFlag(train);
}

void validateAllTrainRoutes() {
    g_gameState.validateRoutes = 0;
    if (!g_trainTable) return;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
        Train::validateRoute(getTrain(id));
}

void markAllTrainsForReroute() {
    if (!g_trainTable) return;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
        getTrain(id)->reroute = 1;
}

// The flag is cleared first and set again only for an engine of power kind 2 that stands on the
// map on a cell without electrified track. A cell with no piece counts as not electrified.
void Train::recomputeElectricFlag(Train* train) {
    train->flags &= uint8_t(~kTrainOffTheWire);
    const int32_t engine = trainEngineType(train);
    const TrainUnit* lead = leadUnit(train);
    if (engine < 0 || g_engineTypes[size_t(engine)].powerKind != 2 || !train->onMap || !lead || !lead->onMap)
        return;
    const MapCell* cell = cellAt(lead->x, lead->y);
    const TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    if (!piece || !(piece->flags & kTrackElectrified)) train->flags |= kTrainOffTheWire;
}

// Position in table order among trains of the same owner, from 0: the owner's third train gives 2.
int32_t Train::indexAmongCompanyTrains(const Train* train) {
    int32_t n = 0;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        if (id == uint32_t(train->id)) return n;
        if (getTrain(id)->owner == train->owner) ++n;
    }
    return n;
}

// The checks run in order of rank: a disabled train gets 20, a throttle of 65 or less gives 0, and
// otherwise the run setting counts, plus 4 on the owner's own track. Setting 2 gives 6 there and 2
// elsewhere, while setting 0 stays 0.
void Train::recomputePriority(Train* train) {
    if (train->brokenDown || train->robbed || train->crashed) {
        train->priority = 20;
        return;
    }
    if (train->throttle <= 65.0f) {
        train->priority = 0;
        return;
    }
    uint8_t priority = train->runSetting;
    if (train->onMap && train->runSetting != 0) {
        const MapCell* cell = cellAt(train->lastCellX, train->lastCellY);
        const TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
        if (piece && int32_t(piece->owner) == train->owner) priority = uint8_t(priority + 4);
    }
    train->priority = priority;
}

const char* runSettingText(int32_t setting) {
    static constexpr int kTexts[4] = {1109, 1112, 1110, 1111};
    // The unsigned cast keeps the index in 0..3 for negative settings too: -1 picks the last text.
    return getText(kTexts[uint32_t(setting) % 4]);
}

void Train::applyRunSetting(Train* train, int32_t setting) {
    if (train->brokenDown || train->robbed || train->crashed) return;
    if (setting < 0 || setting > 3) return;
    train->runSetting = uint8_t(setting);
    recomputePriority(train);
    markRecord(RecordKind::TrainRunSetting, uint32_t(train->id));
}

// Changes the throttle and not runSetting. The priority is worked out again because it depends on
// the throttle limit.
void Train::setRunSettingGate(Train* train, float throttle) {
    if (!(throttle >= 0.0f)) throttle = 0.0f; // NaN too
    train->throttle = throttle > 100.0f ? 100.0f : throttle;
    recomputePriority(train);
}

void Train::countCell(Train* train, int32_t x, int32_t y) {
    // Several calls on the same cell count once, so this can be called repeatedly while the train
    // is on it.
    if (x == train->lastCellX && y == train->lastCellY) return;
    train->lastCellX = int16_t(x);
    train->lastCellY = int16_t(y);
    train->legPassed = int16_t(train->legPassed + 1);
    train->cellsThisMonth = int16_t(train->cellsThisMonth + 1);
    MapCell* cell = cellAt(x, y);
    TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    if (piece) {
        piece->traffic[0] += train->totalWeight;
        piece->traffic[1] += train->totalWeight;
        if (!(piece->flags & kTrackMarked)) {
            piece->flags |= kTrackMarked;
            // The track-use display shows the newly used piece, with its neighbours' joins.
            if (g_gameState.trackUseDisplay) markTrackCells(x - 1, y - 1, x + 1, y + 1);
        }
    }
    // Must follow the update of lastCellX and lastCellY, because the priority looks up the track
    // owner there.
    recomputePriority(train);
    const uint16_t owner = piece ? piece->owner : 0;
    // Each counted cell goes to exactly one counter. Cells without a piece count as own, and so do
    // those of a fifth foreign owner, as the list holds four.
    if (!piece || int32_t(owner) == train->owner) {
        train->legOwnCells = int16_t(train->legOwnCells + 1);
    } else {
        int32_t i = 0;
        while (i < train->foreignOwnerCount && i < 4 && train->foreignOwners[i] != owner)
            ++i;
        if (i < train->foreignOwnerCount && i < 4) {
            train->foreignCells[i] = uint16_t(train->foreignCells[i] + 1);
        } else if (train->foreignOwnerCount < 4) {
            train->foreignOwners[train->foreignOwnerCount] = owner;
            // Starting at 1 overwrites what an earlier leg left here, since resetPosition clears
            // the number of owners but not their counts.
            train->foreignCells[train->foreignOwnerCount] = 1;
            ++train->foreignOwnerCount;
        } else {
            train->legOwnCells = int16_t(train->legOwnCells + 1);
        }
    }
    train->cellsSinceUpkeep += 1;
    if (train->brokenDown || train->robbed || train->crashed) train->priority = 20;
}

void Train::resetPosition(Train* train) {
    train->legPassed = 0;
    train->legOwnCells = 0;
    train->foreignOwnerCount = 0;
    // With the last cell forgotten, countCell cannot skip the cell the engine stands on, so a leg
    // that starts on the map begins with one cell counted.
    train->lastCellX = train->lastCellY = -1;
    const TrainUnit* lead = leadUnit(train);
    if (lead && lead->onMap) countCell(train, lead->x, lead->y);
}

// Takes the units' marks off their cells and gives up the reserved track. The state and the stored
// path are left alone, so a caller that wants the train stopped sets that itself.
void Train::removeFromMap(Train* train) {
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        TrainCar::clearCellMark(getTrainCar(u));
    setReservedSpan(train, -1, -1);
    train->onMap = 0;
}
