// The bulldozer: clears a round area for a company (track with whole bridges and raised runs, the
// buildings it may remove, cell contents, and while the map may be edited cities, rivers and marks),
// priced and checked in a first pass that writes nothing. It runs as an estimate for the map tools and
// for real through the bulldoze command on every machine. Also the track removal it uses.
#pragma once
#include <cstdint>

#include "world/track_options.h"

// Raised while the fill tool runs a bulk terrain fill: buildings in the way are cleared unasked.
extern int32_t g_bulkFillDepth;

// Refusal codes; the message is text 1120 + code.
enum : int32_t {
    kBulldozeStationTrack = 1, // a station stands on the track
    kBulldozeForeignTrack = 2, // another company's track
    kBulldozeTrainOnTrack = 3, // a train holds the track
    kBulldozeNoTrackShape = 5, // what would remain has no track shape
    kBulldozeNoCash = 6,
    kBulldozeForeignBuilding = 7,
    kBulldozeForeignStation = 8, // another company's station serves a building in the area
};
constexpr int32_t kBulldozeMessageBase = 1120;

// 1 done (or estimated), 0 refused with nothing changed. The radius is held to the map's larger side.
int32_t bulldozeSquare(int32_t company, int32_t x, int32_t y, int32_t radius, int32_t estimate,
                       int32_t* outPrice, int32_t* outError, int32_t showMessage, int32_t noOverlay);
// Removes the track of one cell with what belongs to it: a raised run's cells along each of its
// directions, a bridge's span. With `check` it only tests (the error says what would refuse).
void bulldozeTrackCell(int32_t x, int32_t y, int32_t company, int32_t* outError, int32_t check);

// Takes the bits of the mask off the cell's piece (its owner stays); with outReason a train on it
// (3), a station on the cell (1) or, outside the editor, another company's piece (2) refuses. Answers
// true when bits were taken; the cell's track is drawn again and its cells reported.
bool removeTrackBits(int32_t x, int32_t y, uint8_t mask, int32_t company, int32_t* outReason);
// Removes all track of the rectangle and the bits of the ring round it that point into it. With
// outReason the first refusal, or a remaining piece left without a track shape (5, outside the
// editor), leaves every piece as it was; the removal is tested whole before anything changes.
void removeTrackRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company, int32_t* outReason);

// Command 10. From a peer only what the record alone shows is refused (a negative company or cell):
// a batch is taken in at a different game minute on each machine, so nothing that changes with the
// world may decide it there.
struct BulldozeCommand;
bool acceptBulldozeCommand(const BulldozeCommand& c);
// Runs on every machine at the same minute: the company live and in play (or 0 while the map may be
// edited) and the cell on the map, else nothing changes; the radius is read unsigned and held to the
// map's larger side; then the clearing without estimate or message.
void runBulldozeCommand(const BulldozeCommand& c);

void resetBulldozingState();
