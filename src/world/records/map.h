// Map cells, corners, cell object links and track pieces: saved with the world, so the layouts are fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One cell of the map grid. Bytes 0-9 are saved; 10-14 only live while the program runs.
struct MapCell {
    uint16_t tile;       // bits 6-15 terrain tile, 4-5 a 2-bit field, 0-3 tile detail
    uint8_t content;     // kCellKindMask and the content bits below
    uint8_t subtype;     // kCellSubtypeMask and the subtype bits below
    uint16_t objectHead; // first CellObject of the cell's list
    uint8_t flags;       // kCell* bits below
    uint16_t trackPiece; // TrackPiece id, 0 = none
    uint8_t territory;
    uint32_t drawList; // run-time draw list slot, kept 0 in the record (the list lives with the map view)
    uint8_t light;     // run-time light level of the cell

    static bool isBlocked(const MapCell* cell);
    static bool isTrackReserved(const MapCell* cell);
    static int32_t contentSubtype(const MapCell* cell);
    // 1 when the train entering by side a and leaving by b must wait for another train's reservation
    // pair on the cell's piece; a holder the train may push aside is halted instead. With testOnly a
    // holder the train may push aside is not halted (a look-ahead asks).
    static int32_t mustTrainWait(MapCell* cell, uint32_t trainId, int32_t a, int32_t b,
                                 bool testOnly = false);
    // The right-of-way test itself. value is the double-track lane of side a (0 on single track), handed
    // on by mustTrainWait; the test does not read it.
    static int32_t testRightOfWay(MapCell* cell, int32_t value, uint32_t trainId, int32_t a, int32_t b,
                                  bool testOnly = false);
    static void setTrackFlag(MapCell* cell, int32_t on);
    static void setTrackMask(MapCell* cell, uint8_t bits, uint32_t owner, bool count);
    static void addTrackBits(MapCell* cell, uint8_t bits);
    static void addTrackPiece(MapCell* cell, uint8_t bits, int32_t kind, bool extra, uint32_t owner,
                              bool count);
    static void setTrackRecord(MapCell* cell, uint8_t bits, int32_t kind, bool extra);
};
static_assert(sizeof(MapCell) == 15);
static_assert(offsetof(MapCell, objectHead) == 4 && offsetof(MapCell, trackPiece) == 7);
static_assert(offsetof(MapCell, territory) == 9 && offsetof(MapCell, drawList) == 10);

// MapCell::tile.
enum : uint16_t {
    kTileRiver = 0x01,
    kTilePlatformMark = 0x08, // most buildings are refused on it
};

// MapCell::content.
enum : uint8_t {
    kCellKindMask = 0x0F,    // content kind, 0 none
    kCellBuilding = 0x10,    // the cell holds a building
    kCellTrack = 0x20,       // the cell carries track
    kCellSpecialTile = 0x40, // the tile is drawn with draw nodes or lies outside its type's plain range
    kCellRaised = 0x80,      // raised track: a structure (bridge) piece
};

// MapCell::subtype.
enum : uint8_t {
    kCellSubtypeMask = 0x1F,    // content subtype, for most kinds a density
    kCellRoad = 0x20,           // a road runs through the cell
    kCellRaisedCrossing = 0x40, // raised track crosses the cell: track continues only along its piece
};

// MapCell::flags. The station and preview-track bits are the world's; the others only drawing derives.
enum : uint8_t {
    kCellFlat = 0x01,
    kCellStation = 0x02,
    kCellDecorated = 0x04,      // the cell carries decoration
    kCellDecorationEdge = 0x08, // a decorated cell next to one without
    kCellNoDecoration = 0x10,
    kCellUniformLight = 0x20, // the cell's own light serves its four corners
    kCellPreviewTrack = 0x40, // the cell's track piece has a second (preview) mask
    kCellHasDrawNodes = 0x80,
};

struct MapCorner {
    int16_t height; // -255..510
    uint8_t light;  // run-time light level of the corner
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
    uint8_t waterFlags;    // kTrackWater, kTrackPreviewWater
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
    uint8_t flags; // kTrack* bits below
};
static_assert(sizeof(TrackPiece) == 36);
static_assert(offsetof(TrackPiece, reservations) == 3 && offsetof(TrackPiece, waterFlags) == 5);
static_assert(offsetof(TrackPiece, slotTrain) == 7 && offsetof(TrackPiece, slotEntry) == 11);
static_assert(offsetof(TrackPiece, slotDirection) == 13 && offsetof(TrackPiece, structureType) == 17);
static_assert(offsetof(TrackPiece, costUnits) == 21 && offsetof(TrackPiece, traffic) == 23);
static_assert(offsetof(TrackPiece, flags) == 35);

// TrackPiece::flags.
enum : uint8_t {
    kTrackDouble = 0x01,         // the second reservation pair is usable
    kTrackPreviewDouble = 0x02,  // the preview shows double track
    kTrackDiagonalParity = 0x04, // drawing parity of a diagonal piece
    kTrackFittings = 0x08,
    kTrackElectrified = 0x10,
    kTrackFromSecondMask = 0x20, // the structure was laid by the second (preview) mask
    kTrackRaisedLayout = 0x40,   // structure of kind 2, 4 or 7
    kTrackMarked = 0x80,         // a train has used the piece
};

// TrackPiece::waterFlags: the piece crosses water (for its direction mask, for its second mask).
enum : uint8_t {
    kTrackPreviewWater = 0x04,
    kTrackWater = 0x08,
};

// The lane a unit takes on a double-track piece by the side it came in from: 2 for sides 0 and 5 to 7,
// 1 for sides 1 to 4.
constexpr uint8_t kDoubleTrackLane[8] = {2, 1, 1, 1, 1, 2, 2, 2};

#pragma pack(pop)
