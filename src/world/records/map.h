// Map cells, corners, cell object links and track pieces: saved with the world, so the layouts are fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One cell of the map grid. Bytes 0-9 are saved; 10-14 only live while the program runs.
struct MapCell {
    uint16_t tile;       // bits 6-15 terrain tile, 4-5 a 2-bit field, 0-3 tile detail
    uint8_t content;     // bits 0-3 content kind, 4 holds a building, 5 track or owner, 7 structure piece
    uint8_t subtype;     // bits 0-4 content subtype, 6 blocked
    uint16_t objectHead; // first CellObject of the cell's list
    uint8_t flags6;      // bit 1 station, bit 6 second direction mask
    uint16_t trackPiece; // TrackPiece id, 0 = none
    uint8_t territory;
    uint32_t drawList; // run-time draw list slot, kept 0 in the record (the list lives with the map view)
    uint8_t runtime14;

    static bool isBlocked(const MapCell* cell);
    static bool isTrackReserved(const MapCell* cell);
    static int32_t contentSubtype(const MapCell* cell);
    // 1 when another train's reservation pair on the cell's piece blocks the train entering by side a
    // and leaving by b; a holder the train may push aside is halted instead.
    // With testOnly a holder the train may push aside is not halted (a look-ahead asks).
    static int32_t trackPieceForTrain(MapCell* cell, uint32_t trainId, int32_t a, int32_t b, bool testOnly = false);
    static void setTrackFlag(MapCell* cell, int32_t on);
    static void setTrackOwner(MapCell* cell, uint8_t bits, uint32_t owner, bool count);
    static void addTrackBits(MapCell* cell, uint8_t bits);
    static void addTrackPiece(MapCell* cell, uint8_t bits, int32_t kind, bool extra, uint32_t owner,
                              bool count);
    static void setTrackRecord(MapCell* cell, uint8_t bits, int32_t kind, bool extra);
};
static_assert(sizeof(MapCell) == 15);
static_assert(offsetof(MapCell, objectHead) == 4 && offsetof(MapCell, trackPiece) == 7);
static_assert(offsetof(MapCell, territory) == 9 && offsetof(MapCell, drawList) == 10);

struct MapCorner {
    int16_t height; // -255..510
    uint8_t runtime2;
};
static_assert(sizeof(MapCorner) == 3);

// A link of a cell's object list; the list is kept in descending kind order.
struct CellObject {
    uint8_t kind; // 1 map effect, 2 train unit, 3 building, 4 station object, 5 city
    uint32_t id;
    uint16_t next;
};
static_assert(sizeof(CellObject) == 7);

enum : uint8_t {
    kCellObjectMapEffect = 1,
    kCellObjectTrainUnit = 2,
    kCellObjectBuilding = 3,
    kCellObjectStation = 4,
    kCellObjectCity = 5,
};

struct TrackPiece {
    uint8_t directions;    // bit d = direction d
    uint8_t secondMask;    // second (preview) direction mask
    uint8_t owner;         // owner company
    uint16_t reservations; // head of the TrackReservation list
    uint8_t flags5;        // bit 2 second-mask extra, bit 3 track extra
    uint8_t pad6;
    uint16_t slotTrain[2]; // trains on the piece
    uint8_t slotEntry[2];  // each slot's entry direction
    uint8_t slotDirection[2];
    uint8_t shape;
    uint8_t pad16;
    uint8_t structureType;
    uint8_t grade;
    uint16_t previewPrice;
    uint16_t costUnits;  // x 8 = money
    uint32_t traffic[2]; // this year's and last year's traffic
    uint8_t pad31[4];
    uint8_t flags35; // bit 0 double, 4 electrified, 5 made by second mask, 6 structure of kind 2/4/7
};
static_assert(sizeof(TrackPiece) == 36);
static_assert(offsetof(TrackPiece, reservations) == 3 && offsetof(TrackPiece, flags5) == 5);
static_assert(offsetof(TrackPiece, slotTrain) == 7 && offsetof(TrackPiece, slotEntry) == 11);
static_assert(offsetof(TrackPiece, slotDirection) == 13 && offsetof(TrackPiece, structureType) == 17);
static_assert(offsetof(TrackPiece, costUnits) == 21 && offsetof(TrackPiece, traffic) == 23);
static_assert(offsetof(TrackPiece, flags35) == 35);

#pragma pack(pop)
