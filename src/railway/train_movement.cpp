/*
 * Moves trains along a ring of path slots, each holding a cell with the sides by which it is
 * entered and left. Train::step places a train that is not on the map yet, lets updateSpeed work
 * the station phases and the speed, moves the lead unit, moves the cars by the distance the lead
 * really covered, and then refits the reserved span to where the units stand. That span, pathTail
 * to pathHead, is the part of the ring held against other trains. A hold is a record in the track
 * piece's list and, while the train runs, also one of two pairs on the piece. Offsets along a slot
 * are fixed point, 65536 to the unit.
 */
#include "railway/train_movement.h"

#include <algorithm>
#include <vector>

#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/route_search.h"
#include "railway/train.h"
#include "railway/train_arrival.h"
#include "railway/train_incidents.h"
#include "railway/train_performance.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

// Indexed by entry side, then exit side; -1 unless the sides lie three or five apart, which is
// what makes a curve. A 1 makes kind 1 the long lane and kind 2 the short one, a 0 the reverse:
// entry 0 to exit 5 holds 1, so kind 1 is 91 long there and kind 2 is 69.
constexpr int8_t kCurveTable[8][8] = {
    {-1, -1, -1, 0, -1, 1, -1, -1}, {-1, -1, -1, -1, 1, -1, 0, -1}, {-1, -1, -1, -1, -1, 1, -1, 0},
    {0, -1, -1, -1, -1, -1, 1, -1}, {-1, 0, -1, -1, -1, -1, -1, 1}, {0, -1, 1, -1, -1, -1, -1, -1},
    {-1, 0, -1, 1, -1, -1, -1, -1}, {-1, -1, 0, -1, 1, -1, -1, -1},
};

// Unit steps by entry side, pointing into the cell: a train entering by side 0 moves towards
// larger y. For travel out through a side, index with the opposite side.
constexpr float kVector[8][2] = {{0, 1},  {-0.7071f, 0.7071f}, {-1, 0}, {-0.7071f, -0.7071f},
                                 {0, -1}, {0.7071f, -0.7071f}, {1, 0},  {0.7071f, 0.7071f}};

// Start points of a straight step by entry side, for kinds 0, 1, 2.
constexpr int8_t kStartX[8][3] = {{32, 44, 19}, {63, 54, 72}, {63, 63, 63}, {63, 72, 54},
                                  {32, 44, 19}, {0, -9, 9},   {0, 0, 0},    {0, 9, -9}};
// Opposite entry sides start on the same line (kind 1 has y 19 for sides 2 and 6), so a kind is a
// fixed lane of the cell whichever way the train drives.
constexpr int8_t kStartY[8][3] = {{0, 0, 0},    {0, -9, 9},   {32, 19, 44}, {63, 54, 72},
                                  {63, 63, 63}, {63, 54, 72}, {32, 19, 44}, {0, -9, 9}};

// The sizes of the three arc profiles, 64, 56 and 73, must match the values of n in
// trackPointAlongStep, which reads each of them from both ends.
constexpr uint8_t kArcMiddle[64] = {32, 32, 32, 32, 32, 33, 33, 33, 33, 33, 33, 33, 34, 34, 34, 34,
                                    35, 35, 35, 36, 36, 36, 37, 37, 38, 38, 38, 39, 39, 40, 40, 41,
                                    41, 42, 42, 42, 43, 43, 44, 44, 45, 46, 46, 47, 48, 48, 49, 50,
                                    50, 51, 52, 52, 53, 54, 55, 55, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr uint8_t kArcShort[56] = {44, 44, 44, 44, 45, 45, 45, 45, 45, 45, 45, 46, 46, 46, 46, 46, 46, 47, 47,
                                   47, 47, 48, 48, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 54, 54, 55, 55, 56,
                                   57, 57, 58, 59, 60, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
constexpr uint8_t kArcLong[73] = {19, 19, 20, 20, 20, 20, 20, 20, 20, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22,
                                  22, 22, 23, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 26, 26, 27, 27, 28,
                                  28, 29, 29, 30, 30, 31, 31, 32, 32, 33, 34, 34, 35, 36, 37, 37, 38, 39, 40,
                                  40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};

// Null for a missing cell, a cell without track and a piece id that is no longer live, so callers
// need one test only.
TrackPiece* pieceOfCell(const MapCell* cell) {
    return cell && cell->trackPiece && isLiveRecord(g_trackPieceTable, cell->trackPiece)
               ? getTrackPiece(cell->trackPiece)
               : nullptr;
}

TrackPiece* pieceAt(int32_t x, int32_t y) {
    return pieceOfCell(cellAt(x, y));
}

int32_t opposite(int32_t d) {
    return (d + 4) & 7;
}

// Slots of the reserved span, oldest first. Held in place: every train asks for its span on every step.
struct SpanSlots {
    // Sized for the whole ring, so no span can outgrow it.
    int32_t slot[kTrainPathSlots];
    int32_t count = 0;
    const int32_t* begin() const { return slot; }
    const int32_t* end() const { return slot + count; }
    bool empty() const { return count == 0; }
    bool has(int32_t s) const { return std::find(begin(), end(), s) != end(); }
};

// Walks from tail to head and wraps at the end of the ring: a tail in the last slot and a head in
// slot 1 give the last slot, 0 and 1. Equal ends give one slot, a negative end gives none.
SpanSlots spanSlots(int32_t head, int32_t tail) {
    SpanSlots slots;
    if (head < 0 || tail < 0) return slots;
    for (int32_t s = tail;; s = (s + 1) % kTrainPathSlots) {
        slots.slot[slots.count++] = s;
        // The count also ends the walk, so a head that is never met cannot write past the array.
        if (s == head || slots.count >= kTrainPathSlots) break;
    }
    return slots;
}

bool holdsPair(const TrackPiece* piece, int32_t pair, uint32_t train) {
    return piece->slotTrain[pair] == train;
}

// Records the train in one of the piece's two pairs. Single track uses pair 0 only. Double track
// prefers pair 1 when it is free or already this train's for the same exit, and also turns to it
// when pair 0 is taken; so the first train on an empty double piece gets pair 1 and a second one
// gets pair 0.
void writePair(TrackPiece* piece, uint32_t train, int32_t entry, int32_t exit) {
    const bool twoWay = piece->flags & kTrackDouble;
    const bool secondFitting =
        piece->slotTrain[1] == 0 || (holdsPair(piece, 1, train) && piece->slotDirection[1] == exit);
    const bool firstTaken = (piece->slotTrain[0] != 0 && piece->slotTrain[0] != train) ||
                            (holdsPair(piece, 0, train) && piece->slotDirection[0] != exit);
    const int32_t pair = twoWay && (secondFitting || firstTaken) ? 1 : 0;
    // Another train's hold stays: it is what keeps this train out until that one has gone.
    if (piece->slotTrain[pair] != 0 && piece->slotTrain[pair] != train &&
        isLiveRecord(g_trainTable, piece->slotTrain[pair]))
        return;
    // Also reached when the pair names a train that is no longer live, so a stale hold is simply
    // overwritten.
    piece->slotTrain[pair] = uint16_t(train);
    piece->slotEntry[pair] = uint8_t(entry);
    piece->slotDirection[pair] = uint8_t(exit);
}

// Zeroing the train id alone frees a pair; the entry and exit sides left behind have no meaning
// without it.
void clearPairsOf(TrackPiece* piece, uint32_t train) {
    for (int32_t pair = 0; pair < 2; ++pair)
        if (piece->slotTrain[pair] == train) piece->slotTrain[pair] = 0;
}

// Unlinks and frees the train's entries of the piece's list for that exit (every exit for -1); whether
// the train still holds another. A damaged list ends at the table's count.
bool unlinkReservations(TrackPiece* piece, uint32_t train, int32_t exit) {
    bool stillHeld = false;
    uint16_t previous = 0;
    uint16_t at = piece->reservations;
    for (uint32_t n = 0;
         at && isLiveRecord(g_trackReservationTable, at) && n <= g_trackReservationTable->count; ++n) {
        TrackReservation* r = getTrackReservation(at);
        // Read before the record can be deleted, since the walk goes on from here afterwards.
        const uint16_t next = r->next;
        if (r->train == train && (exit < 0 || r->direction == exit)) {
            if (previous)
                getTrackReservation(previous)->next = next;
            else
                piece->reservations = next;
            deleteTrackReservation(at);
        } else {
            stillHeld = stillHeld || r->train == train;
            // Moves on only past entries that stay, so that several removed in a row are all
            // unlinked from the same predecessor.
            previous = at;
        }
        at = next;
    }
    return stillHeld;
}

// The oldest slot still in the ring.
int32_t oldestSlot(const RoutePath& p) {
    // The remainder of a negative number is negative in C++, hence the added capacity and second
    // remainder. With a capacity of 10, head 2 and count 5 the first remainder is -2 and the
    // result 8: slots 8, 9, 0, 1, 2.
    return ((p.head - p.count + 1) % p.capacity + p.capacity) % p.capacity;
}

// Bits 1 and 2 of the slot's flags carry the kind. The result is scaled like a unit's offset, so
// the two can be added and compared directly.
int32_t slotLength(const RoutePath& p, int32_t slot) {
    return trackStepLength(p.backDir[size_t(slot)], p.forwardDir[size_t(slot)],
                           (p.flags[size_t(slot)] >> 1) & 3) *
           65536;
}

} // namespace

int32_t curveTableEntry(int32_t entry, int32_t exit) {
    return kCurveTable[entry & 7][exit & 7];
}

// Length of one step in whole units. Straight steps ignore the kind: 64 across the cell, 90 corner
// to corner, as for entry 1 and exit 5. Curves take 80 for kind 0 and 69 or 91 for the others,
// depending on which lane lies on the inside.
int32_t trackStepLength(int32_t entry, int32_t exit, int32_t kind) {
    entry &= 7, exit &= 7;
    if (((entry - exit) & 7) == 4) return (entry & 1) ? 90 : 64;
    const bool longLane = kCurveTable[entry][exit] == 1;
    switch (kind) {
    case 1:
        return longLane ? 91 : 69;
    case 2:
        return longLane ? 69 : 91;
    default:
        return 80;
    }
}

// Gives the position within the cell, and the heading, for a distance of d whole units from the
// entry. Straight steps are a start point plus a vector; curves look up an arc profile. d may lie
// before the step's start or past its end, and the point then continues in a straight line.
TrackPoint trackPointAlongStep(int32_t d0, int32_t d1, int32_t d, int32_t kind) {
    d0 &= 7, d1 &= 7;
    // The kind indexes the start tables, so a value outside them falls back to kind 0.
    if (kind < 0 || kind > 2) kind = 0;
    TrackPoint point{};
    if (((d0 - d1) & 7) == 4) {
        point.x = saturatingToInt32(float(kStartX[d0][kind]) + kVector[d0][0] * float(d));
        point.y = saturatingToInt32(float(kStartY[d0][kind]) + kVector[d0][1] * float(d));
        point.heading = d1;
        return point;
    }
    // a is the length of the step, n the number of profile entries and s the entry near which the
    // heading turns. The values of a must agree with trackStepLength, or units would jump where
    // two cells meet.
    int32_t a = 80, n = 64, s = 30;
    const uint8_t* profile = kArcMiddle;
    if (kind != 0) {
        const bool longLane = (kCurveTable[d0][d1] == 1) == (kind == 1);
        a = longLane ? 91 : 69;
        n = longLane ? 73 : 56;
        s = longLane ? 35 : 25;
        profile = longLane ? kArcLong : kArcShort;
    }
    float extraX = 0, extraY = 0;
    if (d > a - 1) {
        // Beyond the last profile point the rest runs straight on in the direction of the exit.
        // The vectors are indexed by entry side, so leaving by d1 uses the vector of the side
        // opposite to it.
        const int32_t rest = d - (a - 1);
        d = a - 1;
        extraX = kVector[opposite(d1)][0] * float(rest);
        extraY = kVector[opposite(d1)][1] * float(rest);
    } else if (d < 0) {
        extraX = kVector[d0][0] * float(d);
        extraY = kVector[d0][1] * float(d);
        d = 0;
    }
    // Scales the distance to a profile index. As d is at most a - 1 and n is smaller than a, p
    // stays within n - 1: 64 * 79 / 80 gives 63. Halfway, d = 40 gives p = 32 and q = 41, so entry
    // 0 to exit 3 stands at x 41, y 32.
    const int32_t p = n * d / a;
    const int32_t q = profile[p], r = profile[n - 1 - p], l = n - 1;
    int32_t x = 0, y = 0;
    // Even entry sides start at an edge and read the profile forwards (q); odd ones start at a
    // corner and read it backwards (r). The other coordinate follows p evenly.
    switch (d0) {
    case 0:
        y = p, x = d1 == 3 ? q : 63 - q;
        break;
    case 1:
        if (d1 == 6)
            x = l - p, y = 63 - r;
        else
            x = r, y = p - l + 63;
        break;
    case 2:
        x = 63 - p, y = d1 == 5 ? q : 63 - q;
        break;
    case 3:
        if (d1 == 6)
            x = l - p, y = r;
        else
            x = r, y = l - p;
        break;
    case 4:
        y = 63 - p, x = d1 == 1 ? q : 63 - q;
        break;
    case 5:
        if (d1 == 2)
            x = p - l + 63, y = r;
        else
            x = 63 - r, y = l - p;
        break;
    case 6:
        x = p, y = d1 == 3 ? q : 63 - q;
        break;
    default:
        if (d1 == 2)
            x = p - l + 63, y = 63 - r;
        else
            x = 63 - r, y = p - l + 63;
        break;
    }
    point.x = saturatingToInt32(float(x) + extraX);
    point.y = saturatingToInt32(float(y) + extraY);
    // The heading changes once, near the middle of the curve. Odd entry sides count from the far
    // end, so a curve turns at about the same place in both directions: for kind 0 from p = 31 on
    // even sides and from p = 34 on odd ones.
    const bool past = (d0 & 1) == 0 ? p > s : n - p <= s;
    point.heading = past ? d1 : opposite(d0);
    return point;
}

// ---- Reservations ----

void reserveCell(Train* train, int32_t x, int32_t y, int32_t entry, int32_t exit) {
    // Reserves one step of the path for the train. Without a track piece, or when no record can be
    // added, nothing at all is written, so a pair never appears here without its list entry.
    TrackPiece* piece = pieceAt(x, y);
    if (!piece || !g_trackReservationTable) return;
    // The new entry points at the present first one and then takes its place, so the list runs
    // from newest to oldest.
    TrackReservation r{uint8_t(exit), uint16_t(train->id), piece->reservations};
    const uint16_t id = g_trackReservationTable->add(&r);
    if (!id) return;
    piece = pieceAt(x, y);
    piece->reservations = id;
    // Pairs belong to running trains only. A halted train keeps just its list entries until
    // writeReservationPairs fills in the pairs again.
    if (train->state == 0) writePair(piece, uint32_t(train->id), entry, exit);
}

void releaseCell(Train* train, int32_t x, int32_t y, int32_t, int32_t exit) {
    TrackPiece* piece = pieceAt(x, y);
    if (!piece) return;
    // This drops all of the train's entries for that exit, not just one, which is why
    // setReservedSpan must release before it reserves.
    const bool stillHeld = unlinkReservations(piece, uint32_t(train->id), exit);
    if (train->state != 0) return;
    const bool twoWay = piece->flags & kTrackDouble;
    for (int32_t pair = 0; pair < 2; ++pair) {
        if (piece->slotTrain[pair] != uint32_t(train->id)) continue;
        // The pair for this exit goes. On single track a pair for another exit goes as well once
        // the train has no entry left on the piece; on double track the other pair may belong to
        // another pass of the same train and stays.
        if (piece->slotDirection[pair] == exit || (!twoWay && !stillHeld)) piece->slotTrain[pair] = 0;
    }
}

// Changes the held span by its difference: slots that drop out are released, slots that join are
// reserved, and the common ones are left untouched. A negative end, or a path ring that is gone,
// gives up the whole span.
void setReservedSpan(Train* train, int32_t head, int32_t tail) {
    RoutePath& p = trainPath(train);
    // Most steps end inside the slots the span already holds: nothing to release or reserve.
    if (p.allocated && head >= 0 && tail >= 0 && head == train->pathHead && tail == train->pathTail) return;
    const SpanSlots before = spanSlots(train->pathHead, train->pathTail);
    const SpanSlots after = p.allocated ? spanSlots(head, tail) : SpanSlots{};
    // Releasing comes first because a path may cross a cell twice by the same exit. Done the other
    // way round, releasing the old pass would also remove the entry just made for the new one.
    if (p.allocated)
        for (int32_t s : before)
            if (!after.has(s))
                releaseCell(train, p.x[size_t(s)], p.y[size_t(s)], p.backDir[size_t(s)],
                            p.forwardDir[size_t(s)]);
    for (int32_t s : after)
        if (!before.has(s))
            reserveCell(train, p.x[size_t(s)], p.y[size_t(s)], p.backDir[size_t(s)], p.forwardDir[size_t(s)]);
    if (after.empty()) {
        // A ring freed under the span leaves entries without their slots: drop them by train.
        if (!p.allocated) {
            for (uint16_t id = g_trackPieceTable ? g_trackPieceTable->firstId() : 0; id;
                 id = g_trackPieceTable->nextId(id)) {
                TrackPiece* piece = getTrackPiece(id);
                unlinkReservations(piece, uint32_t(train->id), -1);
                clearPairsOf(piece, uint32_t(train->id));
            }
        }
        // -1 stands for no span; spanSlots turns it into an empty list the next time.
        train->pathHead = train->pathTail = -1;
        return;
    }
    train->pathHead = int16_t(head);
    train->pathTail = int16_t(tail);
}

// Writes the pairs over the whole span when the train starts running and clears them when it
// halts. The list entries are not touched, so a halted train keeps its place in them.
void writeReservationPairs(Train* train, bool running) {
    RoutePath& p = trainPath(train);
    if (!p.allocated) return;
    for (int32_t s : spanSlots(train->pathHead, train->pathTail)) {
        TrackPiece* piece = pieceAt(p.x[size_t(s)], p.y[size_t(s)]);
        if (!piece) continue;
        if (running) {
            const uint32_t id = uint32_t(train->id);
            // A pair held by another train, or by this one for a different exit, is not replaced.
            // Where the span crosses itself on single track, the pair written first therefore
            // stays.
            if (piece->slotTrain[0] == 0 ||
                (piece->slotTrain[0] == id && piece->slotDirection[0] == p.forwardDir[size_t(s)]))
                writePair(piece, id, p.backDir[size_t(s)], p.forwardDir[size_t(s)]);
            else if ((piece->flags & kTrackDouble) && piece->slotTrain[1] == 0)
                writePair(piece, id, p.backDir[size_t(s)], p.forwardDir[size_t(s)]);
        } else {
            clearPairsOf(piece, uint32_t(train->id));
        }
    }
}

// Derives the span from where the units stand: from the slot under the front of the lead unit back
// to the slot under the rear of the last unit on the map. Without a path or a placed lead the old
// span stays as it is.
void recomputeReservedSpan(Train* train) {
    RoutePath& p = trainPath(train);
    TrainUnit* lead = leadUnit(train);
    if (!p.allocated || p.count <= 0 || !lead || !lead->onMap || lead->slot < 0) return;
    int32_t head = lead->slot;
    // An offset marks the middle of a unit, so half its length reaches ahead. On a step of 64, a
    // unit of length 30 at offset 50 reaches 65, and the next slot has to be held too, if the path
    // has one.
    if (lead->slot != p.head && isCarTypeRow(lead->carType) &&
        int64_t(lead->offset) + (g_carTypes[lead->carType].length / 2) * 65536 >= lead->stepLength)
        head = (head + 1) % kTrainPathSlots;
    const TrainUnit* last = lead;
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n)
        if (getTrainCar(u)->onMap) last = getTrainCar(u);
    int32_t tail = last->slot;
    const int32_t oldest = oldestSlot(p);
    int64_t rear = int64_t(last->offset) -
                   (isCarTypeRow(last->carType) ? g_carTypes[last->carType].length / 2 : 0) * 65536;
    // Goes back slot by slot until the rear end lies inside one. Offset 5 and length 30 give a
    // rear of -10; after a previous step of 64 it is 54, so the tail is one slot back. The oldest
    // slot ends the walk, since nothing valid lies behind it.
    while (rear < 0 && tail != oldest) {
        tail = (tail + kTrainPathSlots - 1) % kTrainPathSlots;
        rear += slotLength(p, tail);
    }
    setReservedSpan(train, head, tail);
}

// ---- The path, departure and speed ----

int32_t pathToNextStop(Train* train) {
    // Extends the path to the next stop, or starts one from the lead unit when the ring is empty.
    // Returns 1 when slots were added and 0 otherwise.
    std::vector<TrainRouteStop>& stops = trainStops(train);
    if (stops.empty()) return 0;
    // After a failed search noRoute keeps the train from searching again on each call, until
    // something sets reroute.
    if (train->noRoute && !train->reroute) return 0;
    RoutePath& p = trainPath(train);
    const bool appending = p.allocated && p.count > 0;
    const int32_t free = appending ? kTrainPathSlots - p.count : kTrainPathSlots;
    // A full ring is no failure: noRoute stays clear, and a later call can try again once slots
    // have come free.
    if (free <= 0) return 0;
    const TrainUnit* lead = leadUnit(train);
    int32_t sx = 0, sy = 0;
    if (appending) {
        sx = p.x[size_t(p.head)], sy = p.y[size_t(p.head)];
    } else if (lead) {
        sx = lead->x, sy = lead->y;
    } else {
        return 0;
    }
    int32_t tx = 0, ty = 0, moves = 0;
    // Skips stops whose cell is unknown or is the very cell the path starts from. With three stops
    // the next stop moves on at most three times; after that no stop is worth a route and the
    // search is given up.
    for (;;) {
        const bool known = train->nextStop >= 0 && train->nextStop < int32_t(stops.size()) &&
                           stopCell(stops[size_t(train->nextStop)], &tx, &ty);
        if (known && !(tx == sx && ty == sy)) break;
        if (++moves > int32_t(stops.size())) {
            train->noRoute = 1;
            train->reroute = 0;
            return 0;
        }
        Train::setNextStop(train, train->nextStop + 1, false);
    }
    const int32_t oldHead = appending ? p.head : -1;
    const int32_t startDir = appending ? p.backDir[size_t(p.head)] : kAnyDirection;
    const bool startFree = appending && (p.flags[size_t(p.head)] & (kPathSlotTurn | kPathSlotBound));
    const int32_t engine = trainEngineType(train);
    const bool electric = engine >= 0 && g_engineTypes[size_t(engine)].powerKind == 2;
    int32_t added = 0;
    const bool found = findRouteFull(sx, sy, tx, ty, &p, free, false, appending, &added, startDir,
                                     kAnyDirection, uint32_t(train->owner), nullptr, nullptr, startFree,
                                     nullptr, electric, (train->flags & 0x20) != 0, nullptr);
    train->reroute = 0;
    if (!found) {
        train->noRoute = 1;
        return 0;
    }
    train->noRoute = 0;
    // The expected length of the leg covers what has been driven as well: 12 passed and 30 added
    // make 42.
    train->legExpected = int16_t(train->legPassed + added);
    // The old end of the path now leads on into the new part, unless that part turns back on it. Its
    // path-end bit stays: a unit already on the slot drives the half step it was given there, so every
    // unit behind must drive the same half, or the cars fall behind their engine at each append.
    if (oldHead >= 0 && p.head != oldHead) {
        const int32_t next = (oldHead + 1) % kTrainPathSlots;
        const int32_t back = p.backDir[size_t(oldHead)];
        // Finds the side of the old end cell that faces the next slot's cell, side 0 being towards
        // smaller y and side 2 towards larger x. If that is the side it was entered by, the path
        // turns back there and the exit is left alone.
        for (int32_t d = 0; d < 8; ++d) {
            static constexpr int8_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
            if (p.x[size_t(oldHead)] + dx[d] == p.x[size_t(next)] &&
                p.y[size_t(oldHead)] + dy[d] == p.y[size_t(next)] && d != back)
                p.forwardDir[size_t(oldHead)] = uint8_t(d);
        }
    }
    return 1;
}

// Starts a halted train if the way is free, and returns 1 when it runs. A train on the map with no
// span, or with a slot it must wait for, is set back to halted as blocked, with its halt detail
// kept for the next attempt.
int32_t tryToDepart(Train* train) {
    if ((train->haltReason == kHaltNoStops && train->noRoute) || train->runSetting == 0 ||
        trainStops(train).empty())
        return 0;
    const RoutePath& p = trainPath(train);
    const uint32_t id = uint32_t(train->id);
    if (train->onMap) {
        if (train->pathHead < 0 || !p.allocated) {
            Train::setState(train, 1, train->haltDetail, kHaltBlocked);
            return 0;
        }
        for (int32_t s : spanSlots(train->pathHead, train->pathTail)) {
            MapCell* cell = cellAt(p.x[size_t(s)], p.y[size_t(s)]);
            if (cell && MapCell::mustTrainWait(cell, id, p.backDir[size_t(s)], p.forwardDir[size_t(s)])) {
                Train::setState(train, 1, train->haltDetail, kHaltBlocked);
                return 0;
            }
        }
        // With a halt detail set, the first slot beyond the span must be free as well, unless the
        // span already reaches the end of the path.
        if (train->haltDetail && train->pathHead != p.head) {
            const int32_t s = (train->pathHead + 1) % kTrainPathSlots;
            MapCell* cell = cellAt(p.x[size_t(s)], p.y[size_t(s)]);
            if (cell && MapCell::mustTrainWait(cell, id, p.backDir[size_t(s)], p.forwardDir[size_t(s)])) {
                Train::setState(train, 1, train->haltDetail, kHaltBlocked);
                return 0;
            }
        }
    }
    Train::setState(train, 0, 0, 0);
    // setState may leave the train halted, so the state is read back before any unit moves.
    if (train->state != 0) return 0;
    if (TrainUnit* lead = leadUnit(train)) {
        // Moves the train by one unit of length at once. The cars get the distance the lead
        // returns, not the one asked for, so the gaps between units are kept.
        const int32_t moved = TrainCar::move(lead, 65536);
        for (uint32_t u = lead->behind, n = 0;
             isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count;
             u = getTrainCar(u)->behind, ++n)
            TrainCar::move(getTrainCar(u), moved);
    }
    return 1;
}

namespace {
// The owner's factors in the train's territory for its engine's power kind.
TrainSpeedEffects ownerSpeedEffects(const Train* train, int32_t engine) {
    const int32_t kind = engine >= 0 ? g_engineTypes[size_t(engine)].powerKind : 0;
    return trainSpeedEffects(kind, uint32_t(train->owner), train->territory);
}
} // namespace

int32_t targetSpeed(Train* train, bool* curve) {
    return targetSpeed(train, curve, ownerSpeedEffects(train, trainEngineType(train)));
}

// The speed the train should be heading for in its present state. Besides curves, the curve flag
// ends up set for structure types 1 and 3, and updateSpeed brakes harder because of it.
int32_t targetSpeed(Train* train, bool* curve, const TrainSpeedEffects& effects) {
    *curve = false;
    if (train->crashed || train->brokenDown || train->robbed) return 0;
    // Orders the structure types by precedence: 1 before 3, then 4, 2 and 0. A train with one car
    // on type 3 and another on type 1 is treated as type 1 throughout.
    static constexpr int32_t kRank[5] = {0, 4, 1, 3, 2};
    int32_t speedClass = 0;
    for (uint32_t u = train->firstUnit, n = 0;
         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; u = getTrainCar(u)->behind, ++n) {
        const TrainUnit* unit = getTrainCar(u);
        if (!unit->onMap) continue;
        // Opposite sides share their two low bits, 1 and 5 for instance, so a difference means a
        // curve. The scan ends there: structures under units further back no longer count, while a
        // class found further forward does.
        if ((unit->backDir & 3) != (unit->fwdDir & 3)) {
            *curve = true;
            break;
        }
        const MapCell* cell = cellAt(unit->x, unit->y);
        const TrackPiece* piece = pieceOfCell(cell);
        if (!piece) continue;
        // The test below 5 keeps the type inside the rank table.
        if ((cell->content & kCellRaised) && piece->structureType < 5 &&
            kRank[piece->structureType] > kRank[speedClass])
            speedClass = piece->structureType;
        if ((cell->subtype & kCellRaisedCrossing) && (piece->waterFlags & kTrackWater) &&
            kRank[3] > kRank[speedClass])
            speedClass = 3;
    }
    double grade = trainGrade(train);
    if (!(train->supply[0] > 1.0f)) grade *= 2;
    const int32_t engine = trainEngineType(train);
    const int32_t age = int32_t(g_gameState.date.year) - int32_t(train->serviceYear);
    TrainSide* side = findTrainSide(train);
    const int32_t factor =
        side ? trainSpeedFactor(side->speedFactor, engine, train->totalWeight, grade, *curve, age, effects)
             : trainSpeedFactor(engine, train->totalWeight, grade, *curve, age, &effects);
    // The constant is 1/85, so a throttle of 85 passes the factor on unchanged: 60 stays 60.
    int32_t t = saturatingToInt32(double(train->throttle) * 0.011764706 * double(factor));
    // Comes after the speed factor, which must see real curves only. A speed of 60 falls to 42 on
    // type 3 and to 27 on type 1; types 2 and 4 cost nothing here.
    if (speedClass == 3) {
        t = saturatingToInt32(double(t) * 0.7);
        *curve = true;
    } else if (speedClass == 1) {
        t = saturatingToInt32(double(t) * 0.45);
        *curve = true;
    }
    if (engine >= 0 && g_engineTypes[size_t(engine)].powerKind == 0 && !(train->supply[2] > 1.0f)) t /= 2;
    if (g_gameState.doubleSpeed) t = saturatingToInt32(double(t) * 2);
    return t;
}

// Brings the speed up to date and takes a halted train through its station work and departure.
// Each way out sets lastMoveTime to now, so time spent waiting is never counted later as time to
// accelerate.
void updateSpeed(Train* train, uint32_t now) {
    if ((train->brokenDown || train->robbed) && train->incidentEnd <= now) {
        train->brokenDown = train->robbed = 0;
        Train::applyRunSetting(train, train->runSetting);
    }
    if (train->restartTime > now) {
        train->lastMoveTime = int32_t(now);
        return;
    }
    // A halted train not yet due to leave has no use for its target speed: nothing below it changes
    // the world before this return, so it is taken before the speed's work.
    if (train->state != 0 &&
        (train->restartTime == 0 || train->restartTime >= uint32_t(train->lastMoveTime))) {
        // The restart time must lie before the previous update, not just before now. With a
        // restart at 100, a last update at 90 and now 105, this call still waits; the next one
        // finds 100 below 105 and goes on.
        train->speed = 0;
        train->lastMoveTime = int32_t(now);
        return;
    }
    const int32_t engine = trainEngineType(train);
    const TrainSpeedEffects effects = ownerSpeedEffects(train, engine);
    bool curve = false;
    const int32_t target = targetSpeed(train, &curve, effects);
    const int64_t days = engine >= 0 ? int64_t(g_engineTypes[size_t(engine)].accelerationDays) : 1;
    // Minutes needed for the change of speed, from the engine's days. Ten days are 14400 minutes;
    // slowing down takes 7200, or 900 when the curve flag is set.
    int64_t k = days * 1440;
    if (train->speed > target) k /= curve ? 16 : 2;
    if (train->brokenDown || train->crashed) k /= 2;
    // The lower limit keeps the division below from meeting zero.
    const double f = std::max(0.1, double(effects.kindAcceleration) * double(effects.acceleration));
    // Three quarters of the time, divided by the owner's factors: 14400 becomes 10800, and 5400
    // with a factor of 2.
    int32_t kPrime = saturatingToInt32(double(k - k / 4) / f);
    int64_t dt = 0;
    if (train->state == 0) {
        // A train without an earlier update gets no elapsed time, instead of all the time since
        // minute zero.
        dt = train->lastMoveTime ? int64_t(now) - train->lastMoveTime : 0;
    } else {
        train->speed = 0; // its restart time has come (the return above)
        // The station phases, each run as its restart time comes: customs and unloading, the consist,
        // loading (again while loads were taken).
        for (;;) {
            // Read anew on each pass, so when one phase sets the reason for the next, the loop
            // carries on with that one.
            const uint8_t reason = train->haltReason;
            if (reason == kHaltLoading || reason == kHaltWaiting || reason == kHaltRebuilding) {
                loadAtStation(train);
                if (train->restartTime == 0 || train->restartTime >= uint32_t(train->lastMoveTime) ||
                    train->nextStop == -1) {
                    train->lastMoveTime = int32_t(now);
                    return;
                }
                break;
            }
            if (reason == kHaltCustoms || reason == kHaltUnloading) {
                if (reason == kHaltCustoms) {
                    // Cleared first, so that a zero after the unloading means no further phase was
                    // scheduled.
                    train->restartTime = 0;
                    unloadAndPay(train);
                } else {
                    rebuildConsist(train);
                }
                if (train->restartTime == 0) {
                    train->lastMoveTime = int32_t(now);
                    return;
                }
                continue;
            }
            break;
        }
        const std::vector<TrainRouteStop>& stops = trainStops(train);
        if (train->nextStop < 0 || train->nextStop >= int32_t(stops.size())) {
            train->lastMoveTime = int32_t(now);
            return;
        }
        const TrainRouteStop& stop = stops[size_t(train->nextStop)];
        if (!(stop.flags & kStopWaypoint)) {
            const TrainUnit* lead = leadUnit(train);
            const uint16_t here = lead && lead->onMap ? stationOnCell(lead->x, lead->y) : 0;
            if (here != 0 && here == stop.station) {
                // The two top bits of the stop's flags hold the loading rule: 1 waits for half the
                // cars, 2 for all of them. Other values leave without waiting.
                const int32_t option = (stop.flags >> 6) & 3;
                if (option == 1 || option == 2) {
                    int32_t cars = 0, loaded = 0;
                    for (uint32_t u = train->firstUnit, n = 0;
                         isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count;
                         u = getTrainCar(u)->behind, ++n) {
                        const TrainUnit* unit = getTrainCar(u);
                        const uint8_t cargo =
                            isCarTypeRow(unit->carType) ? g_carTypes[unit->carType].cargo : kCargoNone;
                        if (cargo == kCargoNone || cargo == kCargoDining || cargo == kCargoCaboose) continue;
                        ++cars;
                        // Any load at all makes a car count as loaded, however little it is.
                        loaded += unit->load != 0;
                    }
                    // Half is rounded up: five cars need three loaded under option 1 and five
                    // under option 2. A train without cargo cars needs none and does not wait.
                    const int32_t wanted = option == 1 ? (cars + 1) / 2 : cars;
                    if (loaded < wanted) {
                        // The restart time is left as it is, so the next update gets past the
                        // early return and tries loading again.
                        train->haltReason = kHaltWaiting;
                        train->lastMoveTime = int32_t(now);
                        return;
                    }
                }
            }
        }
        // Kept for a failed departure. If the restart time stayed zero, the next update would take
        // the early return above and not come back to this departure.
        const uint32_t restart = train->restartTime;
        // The stop and the position are noted before departing, because tryToDepart already moves
        // the units.
        const int8_t worked = train->nextStop;
        const TrainUnit* leadNow = leadUnit(train);
        const bool atWorkedStop = !(stop.flags & kStopWaypoint) && leadNow && leadNow->onMap &&
                                  stationOnCell(leadNow->x, leadNow->y) == stop.station;
        const uint32_t id = uint32_t(train->id);
        train->restartTime = 0;
        if (!tryToDepart(train)) {
            train->restartTime = restart;
            train->lastMoveTime = int32_t(now);
            return;
        }
        // Leaving the station of the stop just worked, the train heads for the stop after it. A train
        // placed at its first stop worked it there, though its path already leads on.
        train = getTrain(id);
        if (atWorkedStop && train->nextStop == worked) Train::setNextStop(train, worked + 1, false);
        // Time since the restart was due counts as driving time, so the train starts off with some
        // speed.
        dt = int64_t(now) - restart;
        // Heading for stop 1 means that stop 0 has just been left, and a new round begins.
        if (train->nextStop == 1) train->roundStartTime = now;
        if (const TrainUnit* engine = leadUnit(train); engine && engine->onMap) {
            if (const int32_t type = trainEngineType(train); type >= 0)
                playSoundAtCellIfHeard(g_engineTypes[size_t(type)].whistleSound, engine->x, engine->y);
        }
        train->lastDepartureTime = now;
        train->departed = 1;
    }
    // With elapsed time held to the full duration, a train heading for a positive speed reaches it
    // but does not shoot past it.
    dt = std::clamp<int64_t>(dt, 0, std::max(kPrime, 0));
    if (target < 0) kPrime /= 2;
    if (kPrime <= 0)
        train->speed = target;
    else
        train->speed += saturatingToInt32(double(target - train->speed) * double(dt) / double(kPrime));
    train->lastMoveTime = int32_t(now);
}

// Advances one train by the given minutes. With checkStop zero, speed and station work are skipped
// and the train moves at the speed it already has.
void Train::step(Train* train, int32_t minutes, int32_t checkStop) {
    const uint32_t now = g_gameState.minuteCounter;
    if (train->crashed && train->incidentEnd <= now) {
        // The wreck is removed when its incident ends. The record is gone after this, so the step
        // must not go on.
        deleteTrain(uint32_t(train->id));
        return;
    }
    const uint32_t id = uint32_t(train->id);
    bool placed = train->onMap;
    // A train not on the map yet is built and its lead unit placed at once; without stops it is
    // left where it is.
    if (!placed && !trainStops(train).empty()) {
        rebuildConsist(train);
        if (TrainUnit* lead = leadUnit(train)) TrainCar::advance(lead, -1, -1, -1);
        train = getTrain(id);
        Train::recomputeElectricFlag(train);
        placed = train->onMap;
    }
    if (placed) {
        if (checkStop) updateSpeed(train, now);
        bool moving = false;
        if (train->state == 0) {
            if (train->runSetting == 0)
                Train::setState(train, 1, 0, kHaltStopped);
            else
                moving = true;
        } else if (train->restartTime == 0) {
            // A halted train with no restart time, such as a blocked one, tries again on each
            // step. With a time set, departing is left to updateSpeed.
            moving = tryToDepart(train) != 0;
        }
        if (moving) {
            // A step of no time moves nothing: the distance per minute needs minutes to divide by.
            const float distance = minutes > 0 ? float(train->speed) * 0.000625f * float(minutes) : 0.0f;
            train->distancePerMinute =
                minutes > 0 ? uint32_t(std::max(0, saturatingToInt32(distance / float(minutes)))) : 0;
            // Holds the start of this step only while the units move; it is zero again at the end.
            train->previousStepTime = uint32_t(int64_t(now) - minutes);
            if (TrainUnit* lead = leadUnit(train)) {
                // The lead goes first because it may stop short, and the distance it returns is
                // what the cars must follow by.
                const int32_t moved = TrainCar::move(lead, saturatingToInt32(distance));
                train = getTrain(id);
                for (uint32_t u = getTrainCar(train->firstUnit)->behind, n = 0;
                     isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count;
                     u = getTrainCar(u)->behind, ++n)
                    TrainCar::move(getTrainCar(u), moved);
            }
            // Has to come after all units have moved, since the span is worked out from their
            // slots and offsets.
            recomputeReservedSpan(train);
            if (train->speed > 0 && train->state == 0) rollForIncident(train);
        }
    }
    train->previousStepTime = 0;
    if (g_gameState.validateRoutes) validateAllTrainRoutes();
}
