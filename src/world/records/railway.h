// Records of the railway world (trains, stations, buildings, cities, territories and their small links).
// Trains, units, reservations, stations, buildings, loads, catchment links and ground cells are laid
// out whole; in the others only the fields the world core touches are named, the rest stay raw bytes
// until their owners lay them out. Offsets follow the field order of each record. The world holds
// the data; the railway names the records with their operations (railway/railway_records.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/records/effects.h"

#pragma pack(push, 1)
// One stop of a train's route (14 bytes), kept in the train's stop array.
struct TrainRouteStop {
    uint16_t station; // not used by a waypoint
    uint8_t carCount; // cars the consist is to have after this stop
    uint8_t flags;    // bit 3 waypoint; bits 4-5 loading option; bits 6-7 waiting option
    uint8_t cargo[6]; // cargo code of each car position of the new consist; 255 none
    uint16_t x, y;    // waypoint cell
};
static_assert(sizeof(TrainRouteStop) == 14);
constexpr uint8_t kStopWaypoint = 0x08;

// A train (333 bytes). The fields are packed in order from byte 0; the stops pointer and the route
// result's five array pointers are 4-byte slots written 0 (the arrays live in side tables by train
// id and are saved as the per-train arrays), and the route result's four counters are i32. The
// listed fields end at 327; the computer planner's wait factor takes bytes 327-330 of the reserved
// tail (the record lays out no place for it); bytes 331-332 are reserved (zero).
struct TrainRecord {
    uint32_t firstUnit, lastUnit;
    uint32_t purchaseValue;
    char name[31];
    uint32_t revenueEstimate;
    uint32_t revenueEstimateTime; // 0 = none; cleared whenever the next stop changes and on load
    uint32_t routeLength;
    uint32_t stopsSlot; // run-time pointer slot, kept 0
    uint8_t stopCount;
    int8_t nextStop; // -1 = none
    int32_t id;
    int32_t owner;
    uint32_t pathArraySlots[5]; // run-time pointer slots, kept 0
    int32_t pathSize;           // ring size: 32 while the ring is allocated, else 0
    int32_t pathPosition;       // the ring's newest written slot, where the next search starts
    int32_t pathSteps;          // slots held in the ring
    int32_t pathValid;          // the ring is allocated
    int32_t speed;              // 16.16
    int32_t lastMoveTime;       // also the release command's time
    uint32_t restartTime;
    int16_t legExpected, legPassed, legOwnCells;
    uint8_t foreignOwnerCount;
    uint16_t foreignOwners[4];
    uint16_t foreignCells[4];
    uint8_t noRoute, reroute;
    uint8_t beingBuilt;
    int16_t pathHead, pathTail; // reserved span; -1 = none
    uint8_t state;              // 0 running, 1 halted
    uint8_t haltReason, haltDetail;
    uint8_t onMap;
    int8_t released;
    uint16_t stationAtArrival;
    int16_t cellsThisMonth;
    uint32_t distanceThisMonth;
    uint8_t departed; // 1 at creation and at each departure
    uint8_t runSetting;
    uint8_t priority; // run setting in force on shared track
    uint16_t yearBought;
    uint32_t soundVoice; // run-time handle, kept 0
    uint32_t totalWeight;
    int32_t cargoWeight;
    uint32_t runningResult;
    uint8_t flags; // bit 0 dining car, 1 caboose, 2 special name, 3 off the wire, 4 incident loop, 5 cargo 17
    uint8_t robbed;
    uint16_t serviceYear;
    uint32_t distancePerMinute;
    uint32_t previousStepTime;
    uint32_t lastDepartureTime;
    int16_t lastCellX, lastCellY;
    float supply[3];
    float throttle;
    uint16_t routeChangeYear;
    uint32_t cellsSinceUpkeep;
    uint32_t roundStartTime;
    float roundTime;
    uint8_t brokenDown;
    uint32_t incidentEnd;
    uint8_t crashed;
    uint8_t territory;
    uint8_t deleted;
    uint16_t lastTransferStation;
    uint32_t transferTime;
    uint8_t pendingHaltReason;
    uint8_t spare246; // cleared at creation
    uint32_t statistics[4];
    uint32_t pastStatistics[3][4];
    uint32_t lifetimeStatistics[4];
    float waitFactor; // computer planner: a car counts 1 / it of a load; 0 = not set yet (taken as 2.0)
    uint8_t reserved331[2];
};
static_assert(sizeof(TrainRecord) == 333);
static_assert(offsetof(TrainRecord, name) == 12 && offsetof(TrainRecord, stopsSlot) == 55 &&
              offsetof(TrainRecord, stopCount) == 59);
static_assert(offsetof(TrainRecord, owner) == 65 && offsetof(TrainRecord, pathArraySlots) == 69);
static_assert(offsetof(TrainRecord, pathSize) == 89 && offsetof(TrainRecord, pathValid) == 101);
static_assert(offsetof(TrainRecord, lastMoveTime) == 109 && offsetof(TrainRecord, released) == 151);
static_assert(offsetof(TrainRecord, departed) == 160 && offsetof(TrainRecord, priority) == 162);
static_assert(offsetof(TrainRecord, flags) == 181 && offsetof(TrainRecord, throttle) == 213);
static_assert(offsetof(TrainRecord, transferTime) == 241 && offsetof(TrainRecord, spare246) == 246);
static_assert(offsetof(TrainRecord, statistics) == 247 && offsetof(TrainRecord, waitFactor) == 327);

constexpr uint8_t kTrainSpecialName = 0x04;
constexpr uint8_t kTrainOffTheWire = 0x08;

// One engine, tender or car (79 bytes): the listed fields packed from byte 0 end at 72; bytes 72-77
// hold the puff clock, byte 78 is reserved (zero).
struct TrainUnitRecord {
    uint16_t ahead, behind, train, id;
    uint8_t carType;
    uint16_t x, y;
    int16_t lastX, lastY; // cell before the last step; -1 none
    int16_t slot;         // in the train's ring; -1 none
    int32_t stepLength;   // of the current step, 16.16
    int32_t offset;       // along the current step, 16.16
    int32_t posX, posY;   // drawing position from the track point
    uint8_t backDir, fwdDir;
    uint8_t lane;
    uint8_t heading;
    uint8_t onMap;
    uint16_t serial;
    uint32_t load; // carried CargoLoad
    uint8_t arrived;
    uint8_t frame;
    int32_t frameDistance;
    uint8_t puffFrame;
    int32_t puffDistance;
    uint32_t lastPuff;
    int32_t puffCounter;
    uint16_t ghost; // look-ahead nesting count
    uint8_t occupancyCheck;
    int16_t checkX, checkY;
    // Ours, in the reserved tail: the game minute (16.16: whole minutes, then the fraction) up to which
    // the unit's movement-paced puffs are timed; it runs with the distance driven.
    uint32_t puffClock;
    uint16_t puffClockFraction;
    uint8_t reserved78;
};
static_assert(sizeof(TrainUnitRecord) == 79);
static_assert(offsetof(TrainUnitRecord, x) == 9 && offsetof(TrainUnitRecord, onMap) == 39 &&
              offsetof(TrainUnitRecord, load) == 42);
static_assert(offsetof(TrainUnitRecord, checkY) == 70 && offsetof(TrainUnitRecord, puffClock) == 72);

// One train's hold on a track piece: the piece's list of these heads at TrackPiece::reservations.
struct TrackReservation {
    uint8_t direction; // exit direction of the reserved slot
    uint16_t train;
    uint16_t next;
};
static_assert(sizeof(TrackReservation) == 5);

// A station: where trains meet the buildings of its catchment. x, y and entranceX, entranceY are
// both the entrance cell (its track, station bit and station object are there).
struct StationRecord {
    uint32_t id;
    uint32_t building;
    uint16_t size; // 0 small, 1 medium, 2 large
    uint32_t x, y;
    uint32_t entranceX, entranceY;
    char name[31];
    uint32_t owner;
    uint32_t linkHead; // first StationLink of its list
    int32_t linkCount;
    uint32_t deleted;
    uint32_t improvements; // bits 0-2 the size (1, 2, 4), the others bought improvements
    uint32_t surroundings; // class 0 to 12
    uint8_t townDemandLarge, townDemandSmall;
    uint32_t city;
    uint16_t group;
    uint32_t revenueSent, revenueReceived;
    uint16_t waiting[44];
    float supplyRate[44];
    uint8_t supplied[44]; // 0 no, 1 produced in the catchment, 2 only waiting here
    uint8_t demanded[44];
    float demand[44];
    float received[44]; // loads delivered here, decaying monthly
    uint8_t priceLevel[44];
    float plannerExpected[44];
    float plannerAssigned[44];
    uint32_t territory;
    uint32_t shareCount; // companies in play that own it through their group, at least 1
    uint16_t countA, loadsSent, loadsReceived;
    uint8_t served;
    uint8_t passageMark;
    uint8_t specialTaken;
    uint16_t loadHead; // first CargoLoad waiting here
    uint8_t specialReceived;
    // The station screen's background scene 0-7 (ours: the record has no other place for it); a read
    // outside that range is held to it.
    uint8_t background;
    uint8_t spare[5];

    // The world's own reading of the record (world_tables.cpp); the railway adds the rest (Station).
    static bool isOwnedBy(const StationRecord* station, uint32_t companyId);
};
static_assert(sizeof(StationRecord) == 1223);
static_assert(offsetof(StationRecord, building) == 4 && offsetof(StationRecord, size) == 8 &&
              offsetof(StationRecord, x) == 10);
static_assert(offsetof(StationRecord, entranceX) == 18 && offsetof(StationRecord, name) == 26);
static_assert(offsetof(StationRecord, owner) == 57 && offsetof(StationRecord, linkHead) == 61 &&
              offsetof(StationRecord, linkCount) == 65 && offsetof(StationRecord, deleted) == 69);
static_assert(offsetof(StationRecord, improvements) == 73 && offsetof(StationRecord, surroundings) == 77);
static_assert(offsetof(StationRecord, townDemandLarge) == 81 && offsetof(StationRecord, city) == 83);
static_assert(offsetof(StationRecord, group) == 87 && offsetof(StationRecord, revenueSent) == 89);
static_assert(offsetof(StationRecord, waiting) == 97 && offsetof(StationRecord, supplyRate) == 185);
static_assert(offsetof(StationRecord, supplied) == 361 && offsetof(StationRecord, demanded) == 405);
static_assert(offsetof(StationRecord, demand) == 449 && offsetof(StationRecord, received) == 625);
static_assert(offsetof(StationRecord, priceLevel) == 801 && offsetof(StationRecord, plannerExpected) == 845);
static_assert(offsetof(StationRecord, plannerAssigned) == 1021 && offsetof(StationRecord, territory) == 1197);
static_assert(offsetof(StationRecord, shareCount) == 1201 && offsetof(StationRecord, countA) == 1205);
static_assert(offsetof(StationRecord, served) == 1211 && offsetof(StationRecord, loadHead) == 1214);
static_assert(offsetof(StationRecord, specialReceived) == 1216 &&
              offsetof(StationRecord, background) == 1217);

// One placed instance of a building type row. Packed in field order from byte 0.
struct BuildingRecord {
    uint16_t id;
    uint16_t city;
    uint16_t nextInCity;
    uint8_t typeRow;
    uint8_t kind; // 0 station building
    uint16_t station;
    int16_t viewCornerX[4], viewCornerY[4]; // per rotation, the forward-most occupied cell
    int16_t originX, originY;               // anchor - half size
    int16_t anchorX, anchorY;               // footprint cell (0, 0)
    int16_t labelX, labelY;
    int16_t box[4];  // smallest x, smallest y, largest x, largest y
    uint8_t preview; // 0 real; 1 to 3 a ghost of the local layer (never in the shared table)
    uint32_t linkHead;
    int8_t linkCount;
    uint16_t deliveries;
    int16_t profit; // last yearly result in thousands
    // The first of the four reserved bytes is the silence byte: set, the building's ambient loop stays
    // off. Nothing in the game sets it; a world file may.
    uint8_t silent;
    uint8_t spare[3];
    uint16_t yearBuilt;
    int16_t entranceX, entranceY; // -1 for other than station buildings
    uint32_t sound;               // run-time handle, kept 0 in the record
    int8_t catchmentHighlight;
    float ratingFactor;
    uint16_t rating;
    uint16_t loadList; // first CargoLoad produced here and not yet collected
    uint8_t deleted;
    uint16_t groundList; // first BuildingGroundCell saved under it
    uint8_t artStyle;    // 0 to 5: "V", "C", "M", "T", "B", "K"
    uint32_t productionTimers[4];
    uint8_t shipped[4];
    uint8_t produced[4];
    float inputStock[8]; // by accepted-cargo index
    uint16_t waitingLoads[4];
    float performance;
    uint16_t owner;
    uint32_t value;
    int8_t territory;
    uint8_t allowance; // low 7 bits the quota allowance

    // The world's own readings of the record (production_table.cpp); the railway adds the rest
    // (Building).
    static double slotRate(const BuildingRecord* building, int32_t slot);
    // Lookups in the production table of the building's kind (current era); slots and indexes 1-based
    // where named so, 127 past the end.
    static bool producesCargo(const BuildingRecord* building, int32_t cargo);
    static bool acceptsCargo(const BuildingRecord* building, int32_t cargo);
    static int32_t acceptedCargoCount(const BuildingRecord* building);
    static int32_t slotOutputCargo(const BuildingRecord* building, int32_t slot);
    static int32_t acceptedCargoAt(const BuildingRecord* building, int32_t index);
};
static_assert(sizeof(BuildingRecord) == 159);
static_assert(offsetof(BuildingRecord, station) == 8 && offsetof(BuildingRecord, viewCornerX) == 10);
static_assert(offsetof(BuildingRecord, originX) == 26 && offsetof(BuildingRecord, anchorX) == 30);
static_assert(offsetof(BuildingRecord, labelX) == 34 && offsetof(BuildingRecord, box) == 38);
static_assert(offsetof(BuildingRecord, preview) == 46 && offsetof(BuildingRecord, linkHead) == 47);
static_assert(offsetof(BuildingRecord, linkCount) == 51 && offsetof(BuildingRecord, deliveries) == 52);
static_assert(offsetof(BuildingRecord, profit) == 54 && offsetof(BuildingRecord, yearBuilt) == 60);
static_assert(offsetof(BuildingRecord, silent) == 56);
static_assert(offsetof(BuildingRecord, entranceX) == 62 && offsetof(BuildingRecord, sound) == 66);
static_assert(offsetof(BuildingRecord, catchmentHighlight) == 70 &&
              offsetof(BuildingRecord, ratingFactor) == 71);
static_assert(offsetof(BuildingRecord, rating) == 75 && offsetof(BuildingRecord, loadList) == 77);
static_assert(offsetof(BuildingRecord, deleted) == 79 && offsetof(BuildingRecord, groundList) == 80);
static_assert(offsetof(BuildingRecord, artStyle) == 82 && offsetof(BuildingRecord, productionTimers) == 83);
static_assert(offsetof(BuildingRecord, shipped) == 99 && offsetof(BuildingRecord, produced) == 103);
static_assert(offsetof(BuildingRecord, inputStock) == 107 && offsetof(BuildingRecord, waitingLoads) == 139);
static_assert(offsetof(BuildingRecord, performance) == 147 && offsetof(BuildingRecord, owner) == 151);
static_assert(offsetof(BuildingRecord, value) == 153 && offsetof(BuildingRecord, territory) == 157);

// A puff or spark over a moving engine (35 bytes, packed in order). Effects live in the map view's
// own layer (railway/map_effects.h), never in the shared world: the world file writes their table empty.
struct MapEffectRecord {
    uint8_t kind; // 0 none, 1 puff, 2 spark
    uint8_t frame;
    uint8_t imageSet;
    uint16_t x, y;
    uint8_t drawX, drawY; // within the cell, 0 to 63
    uint16_t drawZ;
    int8_t startX, startY;
    uint16_t baseZ;
    uint32_t born;                    // game minute
    float driftX, driftY, rise, rate; // per time unit of 2160 minutes
};
static_assert(sizeof(MapEffectRecord) == 35);

// A catchment link: in its building's list and its station's list at once.
struct StationLinkRecord {
    uint16_t building;
    uint16_t station;
    uint16_t distance; // cells
    uint32_t nextOfBuilding;
    uint32_t nextOfStation;
};
static_assert(offsetof(StationLinkRecord, nextOfBuilding) == 6 &&
              offsetof(StationLinkRecord, nextOfStation) == 10);
static_assert(sizeof(StationLinkRecord) == 14);

struct CargoLoadRecord {
    int8_t cargo;
    uint16_t building; // source building, 0 = none
    uint16_t originStation;
    uint16_t trainUnit; // unit carrying it, 0 = none
    uint32_t created;
    uint32_t pickedUp;
    uint16_t nextAtBuilding;
    uint16_t station; // station where it waits, 0 while at the building
    uint16_t nextAtStation;
};
static_assert(sizeof(CargoLoadRecord) == 21);
static_assert(offsetof(CargoLoadRecord, created) == 7 && offsetof(CargoLoadRecord, nextAtBuilding) == 15);
static_assert(offsetof(CargoLoadRecord, nextAtStation) == 19);

// A city: a named centre owning a list of buildings and the map cells nearest it. Packed in field
// order from byte 0.
struct CityRecord {
    uint16_t id;
    uint16_t buildingList; // first building, linked through the buildings' nextInCity
    int16_t x, y;          // centre cell
    int16_t box[4];        // smallest x, smallest y, largest x, largest y of the claimed cells
    uint8_t kind;          // 0 ordinary, 1 open district, 2 other (takes no part in growth)
    uint8_t artStyle;      // 0 to 5, given to stations built near it
    float rawProduction;
    char name[22];
    uint8_t size;             // 0 to 4
    uint8_t stationNamesUsed; // bit k: station-name pattern k given out
    int32_t attraction;       // 50 to 300
    uint32_t area;            // claimed cells that are neither water nor terrain kind 8
    int32_t offer;            // standing offer, 0 = none
    float servedProduction;
    uint16_t arrivals, departures; // decaying delivery counts
    uint32_t nextReview;           // game minute before which the city loses no buildings
    uint16_t growthFactor;         // percent
    uint8_t houseCount;            // 255 from 255 on
    int8_t growthClass;            // -2 to 6, kind 1 only
    uint16_t kindWeights[53];      // percent per building kind
};
static_assert(sizeof(CityRecord) == 180);
static_assert(offsetof(CityRecord, name) == 22 && offsetof(CityRecord, size) == 44 &&
              offsetof(CityRecord, attraction) == 46);
static_assert(offsetof(CityRecord, offer) == 54 && offsetof(CityRecord, arrivals) == 62 &&
              offsetof(CityRecord, nextReview) == 66);
static_assert(offsetof(CityRecord, growthClass) == 73 && offsetof(CityRecord, kindWeights) == 74);

// The ground of one field cell a building painted, given back when it goes.
struct BuildingGroundCell {
    int8_t dx, dy;   // from the building's anchor, 0 or negative
    uint8_t content; // low nibble the cell's content kind, high nibble the low nibble of its subtype
    uint16_t tile;   // bits 0-1 the tile word's bits 4-5, bits 2-11 the terrain tile
    uint16_t next;
};
static_assert(offsetof(BuildingGroundCell, tile) == 3 && offsetof(BuildingGroundCell, next) == 5);
static_assert(sizeof(BuildingGroundCell) == 7);

// Packed in field order from byte 0; ids from 1, at most 32 (a cell's territory byte names one).
struct TerritoryRecord {
    uint32_t id;
    char name[31];
    uint8_t inUse;
    uint8_t topLevel;  // 0 for a child territory
    uint8_t flag3;     // set at creation; no rule reads it
    uint8_t access[4]; // flags 1, 2, 4, 8, each 0 or 1
    uint8_t parent;
    // The four event variables (i32 each, condition words TerritoryVariable1 to 4), zero at creation.
    uint8_t variables[16];
    uint16_t settings[4];      // the base price of each right, in thousands
    uint8_t sellsRightsSingly; // 0: the rights go as one bundle, offered while right 0 is
    // Right r offered for sale (1 at creation); only the train (0) and track (1) rights are sold, so 2 and 3
    // are switches no sale reads.
    uint8_t settingFlags[4];
    uint32_t cellCount; // non-water cells
    // [0] and [2] the low and high halves of the loads delivered into it since the game began (a u32),
    // [1] the goodwill setting, [3] the loads delivered into it this year
    uint16_t counters[4];
    // The territory's value word; the world core keeps its track-piece tally there.
    uint32_t trackPieces;
    EffectPercentages effects;
};
static_assert(sizeof(TerritoryRecord) == 788);
static_assert(offsetof(TerritoryRecord, inUse) == 35 && offsetof(TerritoryRecord, access) == 38 &&
              offsetof(TerritoryRecord, parent) == 42 && offsetof(TerritoryRecord, variables) == 43 &&
              offsetof(TerritoryRecord, settings) == 59 &&
              offsetof(TerritoryRecord, sellsRightsSingly) == 67);
static_assert(offsetof(TerritoryRecord, settingFlags) == 68 && offsetof(TerritoryRecord, cellCount) == 72);
static_assert(offsetof(TerritoryRecord, counters) == 76 && offsetof(TerritoryRecord, effects) == 88);
constexpr int32_t kMaxTerritories = 32;
// The territory's goodwill setting, typed in the map editor as a percentage and kept × 100 (0 = neutral,
// or 100 to 10000).
constexpr int kTerritoryGoodwillCounter = 1;
constexpr int kTerritoryLoadsLow = 0, kTerritoryLoadsHigh = 2;
// Cleared by the yearly pass.
constexpr int kTerritoryLoadsThisYear = 3;
#pragma pack(pop)
