// Train units on the map: linking, placing on the train's ring, stepping from slot to slot and moving.
#include <algorithm>
#include <cmath>

#include "engine/hooks.h"
#include "railway/map_effects.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_movement.h"
#include "railway/train_performance.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr uint8_t kTrainCarriesCargo17 = 0x20; // train flags bit 5
// Older peers keep a unit's arrival mark as it steps on.
constexpr int32_t kArrivalMarkClearedFrom = 9005;

// Under the special-cargo rule a passing train marks a station that has not yet given up cargo 17, when
// it carries that cargo or the station has received it. Track beside a marked station is tinted, so
// the track graphics around it are rebuilt with the station's cells.
void markStationPassage(const Train* train, Station* st) {
    if (!g_scenario.specialCargo || st->passageMark || st->specialTaken) return;
    if (!(train->flags & kTrainCarriesCargo17) && !st->specialReceived) return;
    st->passageMark = 1;
    ++g_gameState.markedStations;
    if (!isLiveRecord(g_buildingTable, st->building)) return;
    const Building* b = getBuilding(st->building);
    markGroundCells(b->box[0] - 1, b->box[1] - 1, b->box[2] + 1, b->box[3] + 1);
    markTrackCells(b->box[0] - 1, b->box[1] - 1, b->box[2] + 1, b->box[3] + 1);
    updateCellDecorationFlags(b->box[0] - 2, b->box[1] - 2, b->box[2] + 2, b->box[3] + 2);
}

constexpr int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int32_t halfLength(const TrainUnit* unit) {
    return isCarTypeRow(unit->carType) ? (g_carTypes[unit->carType].length & ~1) / 2 * 65536 : 0;
}

int32_t laneOf(const RoutePath& p, int32_t slot) {
    return (p.flags[size_t(slot)] >> 1) & 3;
}

int32_t slotStepLength(const RoutePath& p, int32_t slot) {
    const int32_t length =
        trackStepLength(p.backDir[size_t(slot)], p.forwardDir[size_t(slot)], laneOf(p, slot)) * 65536;
    return (p.flags[size_t(slot)] & kPathSlotTurn) ? length / 2 : length;
}

int32_t oldestSlot(const RoutePath& p) {
    return ((p.head - p.count + 1) % p.capacity + p.capacity) % p.capacity;
}

// On the cell's second slot of a turn back (the way out, its back direction reversed), a unit that
// turned there has not yet left the cell: it drives only the half from the middle back to the edge.
bool onWayOutOfTurn(const TrainUnit* unit, const RoutePath& p, int32_t slot) {
    if (!p.allocated || p.count < 2 || slot < 0 || (p.flags[size_t(slot)] & kPathSlotTurn)) return false;
    // Asked for every unit on every move: the rare turn flag is tested before the ring's arithmetic.
    const int32_t before = (slot + kTrainPathSlots - 1) % kTrainPathSlots;
    return (p.flags[size_t(before)] & kPathSlotTurn) && slot != oldestSlot(p) &&
           p.x[size_t(before)] == p.x[size_t(slot)] && p.y[size_t(before)] == p.y[size_t(slot)] &&
           unit->lastX == p.x[size_t(slot)] && unit->lastY == p.y[size_t(slot)];
}

// The unit's step on its slot: the way into a turn back is half a step, and so is the way out.
int32_t unitStepLength(const TrainUnit* unit, const RoutePath& p, int32_t slot) {
    const int32_t length = slotStepLength(p, slot);
    return onWayOutOfTurn(unit, p, slot) ? length / 2 : length;
}

void setLaneBits(RoutePath& p, int32_t slot, int32_t lane) {
    p.flags[size_t(slot)] = uint16_t((p.flags[size_t(slot)] & ~0x6) | ((lane & 3) << 1));
}

void takeSlot(TrainUnit* unit, const RoutePath& p, int32_t slot) {
    unit->slot = int16_t(slot);
    unit->x = p.x[size_t(slot)];
    unit->y = p.y[size_t(slot)];
    unit->backDir = p.backDir[size_t(slot)];
    unit->fwdDir = p.forwardDir[size_t(slot)];
    unit->lane = uint8_t(laneOf(p, slot));
    unit->stepLength = slotStepLength(p, slot);
}

void enterCell(TrainUnit* unit) {
    if (unit->ghost) return;
    if (MapCell* cell = cellAt(unit->x, unit->y)) insertCellObject(cell, kCellObjectTrainUnit, unit->id);
}

void placeDrawing(TrainUnit* unit, const RoutePath& p) {
    int32_t offset = isCarTypeRow(unit->carType) ? g_carTypes[unit->carType].positionOffset : 0;
    if (onWayOutOfTurn(unit, p, unit->slot))
        offset += trackStepLength(unit->backDir, unit->fwdDir, unit->lane) / 2;
    const TrackPoint point =
        trackPointAlongStep(unit->backDir, unit->fwdDir, unit->offset / 65536 + offset, unit->lane);
    unit->posX = point.x;
    unit->posY = point.y;
    unit->heading = uint8_t(point.heading);
}

// A look-ahead copy moves on copies of its train's record and ring.
struct LookAheadState {
    Train train;
    RoutePath path;
};
LookAheadState* g_lookAhead = nullptr;

Train* trainOf(const TrainUnit* unit) {
    return unit->ghost && g_lookAhead ? &g_lookAhead->train : liveTrain(unit->train);
}

RoutePath& ringOf(const TrainUnit* unit, const Train* train) {
    return unit->ghost && g_lookAhead ? g_lookAhead->path : trainPath(train);
}

bool isLead(const TrainUnit* unit, const Train* train) {
    return train->firstUnit == unit->id;
}

// The lead at the end of a turn-back slot at its next station stop.
bool atNextStationStop(const TrainUnit* unit, Train* train, const RoutePath& p) {
    if (!(p.flags[size_t(unit->slot)] & kPathSlotTurn)) return false;
    const TrainRouteStop* stop = Train::routeStop(train, train->nextStop);
    if (!stop || (stop->flags & kStopWaypoint) || !isLiveRecord(g_stationTable, stop->station)) return false;
    const Station* station = getStation(stop->station);
    return station->x == unit->x && station->y == unit->y;
}

// Movement-paced puffs: the unit's emitter puffs each time it has driven its puff counter, each puff
// timed by the puff clock, which runs at the train's distance per minute from the step's start.
void puffAlongTheWay(TrainUnit* unit, const Train* train, int64_t d) {
    if (!isCarTypeRow(unit->carType) || !g_carTypes[unit->carType].emitter || train->distancePerMinute == 0)
        return;
    const uint32_t now = g_gameState.minuteCounter;
    const uint64_t start = uint64_t(train->previousStepTime ? train->previousStepTime : now) << 16;
    const uint64_t end = std::max(uint64_t(now) << 16, start);
    uint64_t clock = std::max((uint64_t(unit->puffClock) << 16) | unit->puffClockFraction, start);
    while (d >= unit->puffCounter) {
        const int64_t piece = std::max<int64_t>(int64_t(unit->puffCounter), 0);
        d -= piece;
        clock = std::min(end, clock + (uint64_t(piece) << 16) / train->distancePerMinute);
        TrainCar::emitMapEffect(unit, uint32_t(clock >> 16));
    }
    unit->puffCounter -= int32_t(d);
    unit->puffClock = uint32_t(clock >> 16);
    unit->puffClockFraction = uint16_t(clock & 0xFFFF);
}

} // namespace

uint32_t TrainUnit::weightValue(const TrainUnit* unit) {
    if (!isCarTypeRow(unit->carType)) return 0;
    const CarType& car = g_carTypes[unit->carType];
    // Under the fixed-load rule every car counts as full.
    return unit->load || fixedLoadRuleOn() ? car.loadedWeight : car.emptyWeight;
}

int32_t TrainUnit::laneFor(int32_t x, int32_t y, int32_t direction) {
    const MapCell* cell = cellAt(x, y);
    const TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    if (!piece || !(piece->flags & kTrackDouble)) return 0;
    return kDoubleTrackLane[direction & 7];
}

// The piece's grade (per mille), climbing when the exit edge stands higher than the entry edge.
float TrainUnit::grade(const TrainUnit* unit) {
    const MapCell* cell = cellAt(unit->x, unit->y);
    const TrackPiece* piece = cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
    if (!piece || piece->grade == 0) return 0.0f;
    // A cell on the map has all four corners: read them in place rather than look each one up.
    if (!g_mapCorners) return float(std::min<uint8_t>(piece->grade, 120)) / 1000.0f;
    const int32_t stride = g_mapWidth + 1;
    const MapCorner* corner = g_mapCorners + (int64_t(unit->y) * stride + unit->x);
    auto edge = [&](int32_t d) {
        // The mean height of the corners on that side of the cell.
        const int32_t x0 = kDx[d] > 0 ? 1 : 0, y0 = kDy[d] > 0 ? 1 : 0;
        const int32_t x1 = kDx[d] == 0 ? x0 + 1 : x0, y1 = kDy[d] == 0 ? y0 + 1 : y0;
        return int32_t(corner[y0 * stride + x0].height) + int32_t(corner[y1 * stride + x1].height);
    };
    const int32_t rise = edge(unit->fwdDir & 7) - edge(unit->backDir & 7);
    const float g = float(std::min<uint8_t>(piece->grade, 120)) / 1000.0f;
    return rise < 0 ? -g : g;
}

bool TrainUnit::isTrackFree(TrainUnit* unit) {
    const Train* train = liveTrain(unit->train);
    if (!train || unit->slot < 0) return false;
    const RoutePath& p = trainPath(train);
    if (!p.allocated || unit->slot == p.head) return false;
    const size_t next = size_t((unit->slot + 1) % kTrainPathSlots);
    MapCell* cell = cellAt(p.x[next], p.y[next]);
    return cell && !MapCell::mustTrainWait(cell, unit->train, p.backDir[next], p.forwardDir[next]);
}

TrackPiece* TrainUnit::trackPieceAhead(const TrainUnit* unit) {
    if (!unit->onMap) return nullptr;
    const Train* train = liveTrain(unit->train);
    int32_t along = unit->offset / 65536;
    if (train && onWayOutOfTurn(unit, trainPath(train), unit->slot))
        along += trackStepLength(unit->backDir, unit->fwdDir, unit->lane) / 2;
    const TrackPoint middle = trackPointAlongStep(unit->backDir, unit->fwdDir, along, unit->lane);
    const EffectPoint at = effectPointInCell(unit->x, unit->y, middle.x, middle.y);
    const MapCell* cell = cellAt(at.cellX, at.cellY);
    return cell && cell->trackPiece && isLiveRecord(g_trackPieceTable, cell->trackPiece)
               ? getTrackPiece(cell->trackPiece)
               : nullptr;
}

void TrainUnit::clearCellMark(TrainUnit* unit) {
    if (unit->onMap && !unit->ghost)
        if (MapCell* cell = cellAt(unit->x, unit->y)) removeCellObject(cell, kCellObjectTrainUnit, unit->id);
    unit->onMap = 0;
    unit->slot = -1;
}

uint32_t TrainUnit::init(uint32_t trainId, int32_t carType, int32_t slot, int32_t) {
    if (!g_trainUnitTable || !isCarTypeRow(carType)) return 0;
    const uint32_t id = g_trainUnitTable->add(nullptr);
    if (!id) return 0;
    TrainUnit* unit = getTrainCar(id);
    unit->carType = uint8_t(carType);
    unit->id = uint16_t(id);
    unit->train = uint16_t(trainId);
    const uint8_t kind = g_carTypes[size_t(carType)].kind;
    unit->occupancyCheck = kind != kCarKindEngine && kind != kCarKindTender;
    unit->lastX = unit->lastY = unit->checkX = unit->checkY = -1;
    unit->slot = -1;
    Train* train = getTrain(trainId);
    const bool hadUnits = train->firstUnit != 0;
    if (TrainUnit* last =
            isLiveRecord(g_trainUnitTable, train->lastUnit) ? getTrainCar(train->lastUnit) : nullptr) {
        last->behind = uint16_t(id);
        unit->ahead = uint16_t(train->lastUnit);
    } else {
        train->firstUnit = id;
    }
    train->lastUnit = id;
    unit->serial = g_gameState.unitSerial;
    g_gameState.unitSerial = uint16_t(g_gameState.unitSerial + 1);
    if (hadUnits || slot >= 0) TrainCar::advance(unit, -1, -1, slot);
    markRecord(RecordKind::TrainCars, trainId);
    return id;
}

void TrainUnit::advance(TrainUnit* unit, int32_t x, int32_t y, int32_t) {
    Train* train = liveTrain(unit->train);
    if (!train) return;
    RoutePath& p = trainPath(train);
    if (!isLead(unit, train)) {
        const TrainUnit* ahead =
            isLiveRecord(g_trainUnitTable, unit->ahead) ? getTrainCar(unit->ahead) : nullptr;
        if (!train->onMap || !ahead || !ahead->onMap || !p.allocated || p.count <= 0 || ahead->slot < 0)
            return;
        const int32_t half = halfLength(unit);
        int64_t distance = int64_t(ahead->offset) - halfLength(ahead) - half;
        int32_t slot = ahead->slot;
        const int32_t oldest = oldestSlot(p);
        auto stepBack = [&](int64_t& d, int32_t& s) {
            while (d < 0) {
                if (s == oldest) return false;
                s = (s + kTrainPathSlots - 1) % kTrainPathSlots;
                if (!cellAt(p.x[size_t(s)], p.y[size_t(s)]) ||
                    !cellAt(p.x[size_t(s)], p.y[size_t(s)])->trackPiece)
                    return false;
                d += slotStepLength(p, s);
            }
            return true;
        };
        if (!stepBack(distance, slot)) return;
        int64_t rear = distance - half;
        int32_t rearSlot = slot;
        if (!stepBack(rear, rearSlot)) return;
        takeSlot(unit, p, slot);
        unit->offset = int32_t(distance);
        unit->lastX = ahead->lastX, unit->lastY = ahead->lastY;
        unit->checkX = int16_t(unit->x), unit->checkY = int16_t(unit->y);
        unit->onMap = 1;
        enterCell(unit);
        placeDrawing(unit, p);
        return;
    }
    if (!train->released) return;
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    if (x < 0 || y < 0) {
        const TrainRouteStop* stop = Train::routeStop(train, train->nextStop);
        if (!stop || !stopCell(*stop, &x, &y)) return;
        if (!(stop->flags & kStopWaypoint)) train->stationAtArrival = stop->station;
    }
    if (!cellAt(x, y) || stops.empty()) return;
    train->onMap = 1;
    unit->x = uint16_t(x), unit->y = uint16_t(y);
    bool hasPath = p.allocated && p.count > 0 && unit->slot >= 0 && unit->slot != p.head;
    if (!hasPath) {
        const int8_t next = train->nextStop;
        const TrainRouteStop* first = Train::routeStop(train, next);
        const bool station = first && !(first->flags & kStopWaypoint);
        const bool found = pathToNextStop(train) != 0;
        train = getTrain(unit->train);
        // A station stop the train stands at is still to be worked; a waypoint is passed.
        if (station && train->nextStop != next) train->nextStop = next;
        hasPath = found && p.allocated && p.count > 0;
    }
    // A failed search leaves the ring as it was. A unit on a slot of its own (put back where it stood)
    // stays on it and takes that slot's directions, so what it reserves now is what it releases when
    // it moves on; a unit without one starts the ring again at its cell.
    const bool ringInUse = p.allocated && p.count > 0;
    const bool ownSlot = ringInUse && unit->slot >= 0 && unit->slot < p.capacity;
    if (!hasPath && ringInUse && !ownSlot) RoutePath::allocate(&p, kTrainPathSlots);
    int32_t back = 0, forward = 0, slot = -1;
    if (hasPath || ownSlot) {
        slot = unit->slot >= 0 ? unit->slot : oldestSlot(p);
        back = p.backDir[size_t(slot)], forward = p.forwardDir[size_t(slot)];
    } else {
        const MapCell* cell = cellAt(x, y);
        const TrackPiece* piece = cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
        forward = 0;
        if (piece)
            for (int32_t d = 0; d < 8; ++d)
                if (piece->directions & (1 << d)) {
                    forward = d;
                    break;
                }
        back = (forward + 4) & 7;
    }
    const int32_t lane = TrainCar::laneFor(x, y, back);
    if (!p.allocated || p.count <= 0) {
        if (!p.allocated) RoutePath::allocate(&p, kTrainPathSlots);
        slot = RoutePath::append(&p, uint16_t(x), uint16_t(y), uint8_t(back), uint8_t(forward), 0);
    } else {
        p.flags[size_t(slot)] &= uint16_t(~kPathSlotTurn);
    }
    setLaneBits(p, slot, lane);
    takeSlot(unit, p, slot);
    unit->offset = unit->stepLength / 2;
    unit->onMap = 1;
    enterCell(unit);
    placeDrawing(unit, p);
    reserveCell(train, x, y, back, forward);
    train->pathHead = train->pathTail = int16_t(slot);
    unit->lastX = unit->checkX = int16_t(x);
    unit->lastY = unit->checkY = int16_t(y);
    Train::resetPosition(train);
}

bool TrainUnit::stepToNextSlot(TrainUnit* unit) {
    Train* train = trainOf(unit);
    if (!train) return false;
    RoutePath& p = ringOf(unit, train);
    const bool lead = isLead(unit, train);
    if (!p.allocated || p.count <= 0 || unit->slot == p.head) {
        if (unit->ghost || !lead || !pathToNextStop(train)) return false;
        train = getTrain(unit->train);
        if (unit->slot == p.head) return false;
    }
    const int32_t next = (unit->slot + 1) % kTrainPathSlots;
    const int32_t nx = p.x[size_t(next)], ny = p.y[size_t(next)];
    if (lead) {
        MapCell* cell = cellAt(nx, ny);
        unit->checkX = int16_t(nx), unit->checkY = int16_t(ny);
        if (!cell || MapCell::mustTrainWait(cell, uint32_t(train->id), p.backDir[size_t(next)],
                                            p.forwardDir[size_t(next)], unit->ghost != 0)) {
            if (!unit->ghost) Train::setState(train, 1, 1, kHaltBlocked);
            return false;
        }
        if (train->state != 0 && !unit->ghost) Train::setState(train, 0, 0, 0);
        train->territory = cell->territory;
        if (!train->beingBuilt) {
            train->supply[1] -= 0.5f;
            train->supply[2] -= 1.2f;
            train->supply[0] -= std::fabs(float(trainGrade(train))) * 140.0f;
            train->distanceThisMonth += train->totalWeight;
        }
        if (const uint16_t station = stationOnCell(nx, ny)) {
            if (!unit->ghost) markStationPassage(train, getStation(station));
            const uint32_t improvements = getStation(station)->improvements;
            if (improvements & (1u << 10)) train->supply[0] = 100.0f;
            if (improvements & (1u << 21)) train->supply[1] = 100.0f;
            if (improvements & (1u << 11)) train->supply[2] = 100.0f;
        }
        setLaneBits(p, next, TrainCar::laneFor(nx, ny, p.backDir[size_t(next)]));
    } else if (const TrainUnit* ahead = !unit->ghost && isLiveRecord(g_trainUnitTable, unit->ahead)
                                            ? getTrainCar(unit->ahead)
                                            : nullptr) {
        // The test made for a unit that does not check (the engine's, carried by a tender) covers the
        // units behind it only as it was made: a checking unit entering that cell makes it again.
        if (!ahead->occupancyCheck && ahead->checkX == nx && ahead->checkY == ny) {
            if (unit->occupancyCheck) {
                unit->checkX = int16_t(nx), unit->checkY = int16_t(ny);
                if (!TrainCar::isTrackFree(unit) && !TrainCar::trackPieceAhead(unit))
                    unit->occupancyCheck = 0;
            }
        }
        if (!unit->occupancyCheck) unit->checkX = ahead->checkX, unit->checkY = ahead->checkY;
    }
    if (!unit->ghost)
        if (MapCell* cell = cellAt(unit->x, unit->y)) removeCellObject(cell, kCellObjectTrainUnit, unit->id);
    unit->lastX = int16_t(unit->x), unit->lastY = int16_t(unit->y);
    takeSlot(unit, p, next);
    if (train->lastUnit == unit->id) {
        const int32_t ahead = (p.head - next + kTrainPathSlots) % kTrainPathSlots;
        p.count = std::min(p.count, ahead + 1 + 8);
    }
    if (lead && !unit->ghost) Train::countCell(train, unit->x, unit->y);
    enterCell(unit);
    return true;
}

int32_t TrainUnit::move(TrainUnit* unit, int32_t distance) {
    if (!unit->onMap) {
        if (!unit->ghost) TrainCar::advance(unit, -1, -1, -1);
        return 0;
    }
    Train* train = trainOf(unit);
    if (!train || distance <= 0) return 0;
    RoutePath& p = ringOf(unit, train);
    if (!p.allocated || unit->slot < 0) return 0;
    const bool lead = isLead(unit, train);
    int64_t d = distance, moved = 0;
    if (!unit->ghost) puffAlongTheWay(unit, train, distance);
    unit->stepLength = unitStepLength(unit, p, unit->slot);
    while (int64_t(unit->offset) + d >= unit->stepLength) {
        if (lead && !unit->arrived && atNextStationStop(unit, train, p)) {
            moved += std::max<int64_t>(0, unit->stepLength - 1 - unit->offset);
            unit->offset = std::max(+unit->offset, unit->stepLength - 1);
            unit->arrived = 1;
            if (!unit->ghost) Train::arriveAtStation(train);
            d = 0;
            break;
        }
        const bool turn = p.flags[size_t(unit->slot)] & kPathSlotTurn;
        const int32_t turnedBack = unit->backDir;
        const int64_t rest = int64_t(unit->stepLength) - unit->offset;
        if (!TrainCar::stepToNextSlot(unit)) {
            moved += std::max<int64_t>(0, rest - 1);
            unit->offset = std::max(+unit->offset, unit->stepLength - 1);
            d = 0;
            break;
        }
        train = trainOf(unit);
        unit->stepLength = unitStepLength(unit, p, unit->slot);
        if (getSessionMinimumVersion() >= kArrivalMarkClearedFrom) unit->arrived = 0;
        d -= rest;
        moved += rest;
        unit->offset = 0;
        if (lead && turn && !unit->ghost && unit->backDir == ((turnedBack + 4) & 7))
            Train::resetPosition(train);
    }
    unit->offset = int32_t(unit->offset + d);
    moved += d;
    unit->frameDistance += int32_t(moved);
    if (isCarTypeRow(unit->carType) && g_carTypes[unit->carType].frameLength) {
        const int32_t length = g_carTypes[unit->carType].frameLength * 65536;
        // A frame for each whole length driven; the frame number wraps as its byte does.
        if (unit->frameDistance >= length) {
            const int32_t frames = unit->frameDistance / length;
            unit->frameDistance -= frames * length;
            unit->frame = uint8_t(unit->frame + frames);
        }
    }
    placeDrawing(unit, p);
    if (!unit->ghost) TrainCar::emitMapEffects(unit);
    return int32_t(std::min<int64_t>(moved, INT32_MAX));
}

TrainUnit TrainUnit::lookAhead(const TrainUnit* unit, int32_t distance, int32_t* outMoved) {
    TrainUnit copy = *unit;
    int32_t moved = 0;
    if (const Train* train = trainOf(unit); train && unit->onMap) {
        LookAheadState state{*train, ringOf(unit, train)};
        LookAheadState* outer = g_lookAhead;
        g_lookAhead = &state;
        ++copy.ghost;
        moved = TrainCar::move(&copy,
                               int32_t(std::min<int64_t>(int64_t(distance) + halfLength(unit), INT32_MAX)));
        --copy.ghost;
        g_lookAhead = outer;
    }
    if (outMoved) *outMoved = moved;
    return copy;
}
