// Train movement along track: the track-step geometry, the step of the clock, the speed, the path to
// the next stop, departure and the reservations of track pieces.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "railway/train_performance.h"
#include "world/records/railway.h"

// Length of one track step in whole units: straight 64 (90 diagonal); a curve 80 in the middle of a
// single track, 69 or 91 on the two lanes of a double track.
int32_t trackStepLength(int32_t entry, int32_t exit, int32_t kind);

// Where a unit stands a distance into a step: cell-local x, y (0 to 63 inside the cell) and heading.
struct TrackPoint {
    int32_t x, y;
    int32_t heading;
};
TrackPoint trackPointAlongStep(int32_t entry, int32_t exit, int32_t distance, int32_t kind);

// The curve table: 1 for the long lane of kind 1, 0 for its short one, -1 for no curve.
int32_t curveTableEntry(int32_t entry, int32_t exit);

// 0 when no path could be found; asks the route search to fill or extend the ring.
int32_t pathToNextStop(Train* train);
// 1 when the train starts moving.
int32_t tryToDepart(Train* train);
// The speed the train makes for; the second form takes its owner's factors looked up for this step.
int32_t targetSpeed(Train* train, bool* curve);
int32_t targetSpeed(Train* train, bool* curve, const TrainSpeedEffects& effects);
void updateSpeed(Train* train, uint32_t now);

void reserveCell(Train* train, int32_t x, int32_t y, int32_t entry, int32_t exit);
void releaseCell(Train* train, int32_t x, int32_t y, int32_t entry, int32_t exit);
// (-1, -1) releases every reserved slot.
void setReservedSpan(Train* train, int32_t head, int32_t tail);
// The span from the units' positions after a move.
void recomputeReservedSpan(Train* train);

// Both of a piece's reservation pairs hold the train only while it runs.
void writeReservationPairs(Train* train, bool running);
