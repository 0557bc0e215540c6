// Records of the railway world (trains, stations, buildings, cities, territories and their small links).
// Trains, units, reservations, stations, buildings, loads, catchment links and ground cells are laid
// out whole; in the others only the fields the world core touches are named, the rest stay raw bytes
// until their owners lay them out. Offsets follow the field order of each record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/records/effects.h"

struct Station;
struct TrackPiece;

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
struct Train {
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

    // The operations (src/railway/train*.cpp).
    static void construct(Train* train, uint32_t id, int32_t engineType, uint32_t owner);
    static void setState(Train* train, int32_t state, int32_t detail, int32_t reason);
    static bool isHalted(const Train* train);
    static void step(Train* train, int32_t minutes, int32_t checkStop);
    static void monthlyUpkeep(Train* train);
    static void clearStatistics(Train* train);
    // The money counters (train_statistics.cpp): the current year's block, 9001 the lifetime's, the three
    // years before in turn; 0 beyond.
    static int32_t statisticForYear(const Train* train, uint32_t year, int32_t counter);
    static int32_t statisticsSumForYear(const Train* train, uint32_t year);
    static int32_t lifetimeStatisticsSum(const Train* train);
    static int32_t currentStatisticsSum(const Train* train);
    // The yearly shift, then the train starts afresh at the new date (run when the date is set).
    static void startNewYearStatistics(Train* train);
    static void validateRoute(Train* train);
    // Stops: a position outside 0..count becomes 0; false when the route already holds the most stops.
    static bool insertStop(Train* train, int32_t position, const TrainRouteStop* source, uint16_t station,
                           bool waypoint, uint16_t x, uint16_t y);
    static void removeStop(Train* train, int32_t index);
    static void setStopOptionHigh(Train* train, int32_t index, int32_t value);
    static void setStopOptionMid(Train* train, int32_t index, int32_t value);
    static void setNextStop(Train* train, int32_t index, bool revalidate);
    static TrainRouteStop* routeStop(Train* train, int32_t n);
    static int32_t countFlaggedStops(const Train* train);
    static int32_t nthFlaggedStop(const Train* train, int32_t n);
    static int32_t indexAmongCompanyTrains(const Train* train);
    // Run settings, priority and the leg counters.
    static void applyRunSetting(Train* train, int32_t setting);
    static void setRunSettingGate(Train* train, float throttle);
    static void recomputePriority(Train* train);
    static void countCell(Train* train, int32_t x, int32_t y);
    static void resetPosition(Train* train);
    static void removeFromMap(Train* train);
    static void recomputeElectricFlag(Train* train);
    // Arrival, loading and unloading at the next stop.
    static void arriveAtStation(Train* train);
    // Engine replacement, route copies, the consist carried under the special-cargo rule and the
    // status text (train_commands.cpp).
    static void replaceEngine(Train* train, int32_t engineType, bool freeOfCharge);
    static void copyRouteFrom(Train* train, uint32_t source);
    static void copyRouteToBuffer(const Train* train);
    static void propagateConsist(Train* train);
    static void statusText(const Train* train, std::string& text);
    // The information text of the train windows and pop-ups, its lines separated by text 1.
    static void formatInfoLines(const Train* train, std::string& text);
    // Incidents (train_incidents.cpp): without force nothing starts while one is in progress.
    static void breakDown(Train* train, bool force);
    static void crash(Train* train, bool force);
    static void rob(Train* train, bool force);
};
static_assert(sizeof(Train) == 333);
static_assert(offsetof(Train, name) == 12 && offsetof(Train, stopsSlot) == 55 &&
              offsetof(Train, stopCount) == 59);
static_assert(offsetof(Train, owner) == 65 && offsetof(Train, pathArraySlots) == 69);
static_assert(offsetof(Train, pathSize) == 89 && offsetof(Train, pathValid) == 101);
static_assert(offsetof(Train, lastMoveTime) == 109 && offsetof(Train, released) == 151);
static_assert(offsetof(Train, departed) == 160 && offsetof(Train, priority) == 162);
static_assert(offsetof(Train, flags) == 181 && offsetof(Train, throttle) == 213);
static_assert(offsetof(Train, transferTime) == 241 && offsetof(Train, spare246) == 246);
static_assert(offsetof(Train, statistics) == 247 && offsetof(Train, waitFactor) == 327);

constexpr uint8_t kTrainSpecialName = 0x04;
constexpr uint8_t kTrainOffTheWire = 0x08;

// One engine, tender or car (79 bytes): the listed fields packed from byte 0 end at 72; bytes 72-77
// hold the puff clock, byte 78 is reserved (zero).
struct TrainUnit {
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

    static void releaseImages(TrainUnit* unit);
    static void loadImages(TrainUnit* unit);
    // Adds a unit behind the train's last one; placed on the path when the train already had units
    // or a slot is given. The new id, 0 when the table is full.
    static uint32_t init(uint32_t train, int32_t carType, int32_t slot, int32_t offset);
    static bool stepToNextSlot(TrainUnit* unit);
    static int32_t move(TrainUnit* unit, int32_t distance);
    static void advance(TrainUnit* unit, int32_t x, int32_t y, int32_t slot);
    static int32_t laneFor(int32_t x, int32_t y, int32_t direction);
    // Where the unit would stand after driving the distance further plus half its length, moved by the
    // same rules as a copy (its look-ahead count raised) on copies of its train's record and ring:
    // nothing shared changes, no path is searched and no holder is halted. The copy, and the distance
    // it drove.
    static TrainUnit lookAhead(const TrainUnit* unit, int32_t distance, int32_t* outMoved);
    // The occupancy test of a unit: whether the track of the slot it steps into is free for its train
    // (a holder it may push aside is halted), and the track piece under its middle (null for none).
    static bool isTrackFree(TrainUnit* unit);
    static TrackPiece* trackPieceAhead(const TrainUnit* unit);
    static uint32_t weightValue(const TrainUnit* unit);
    static float grade(const TrainUnit* unit);
    static void clearCellMark(TrainUnit* unit);
    // Map effects (railway/map_effects.cpp): the pacing catches up to now; an emission stamps the
    // unit and, while effects are shown, makes one.
    static void emitMapEffects(TrainUnit* unit);
    static void emitMapEffect(TrainUnit* unit, uint32_t time);
    // The hand-over of the unit's load (railway/train_arrival.cpp): back to a station as a waiting
    // load; delivered and paid (or only priced); a waiting load of the car's cargo taken on.
    static void returnLoad(TrainUnit* unit, Station* station);
    static bool unloadAt(TrainUnit* unit, Station* station, int32_t* outPayment, int32_t* outPaid,
                         uint32_t* outAcceptor, bool estimateOnly);
    static bool takeCargoAt(TrainUnit* unit, Station* station);
};
static_assert(sizeof(TrainUnit) == 79);
using TrainCar = TrainUnit;
static_assert(offsetof(TrainUnit, x) == 9 && offsetof(TrainUnit, onMap) == 39 &&
              offsetof(TrainUnit, load) == 42);
static_assert(offsetof(TrainUnit, checkY) == 70 && offsetof(TrainUnit, puffClock) == 72);

// One train's hold on a track piece: the piece's list of these heads at TrackPiece::reservations.
struct TrackReservation {
    uint8_t direction; // exit direction of the reserved slot
    uint16_t train;
    uint16_t next;
};
static_assert(sizeof(TrackReservation) == 5);

// A station: where trains meet the buildings of its catchment. x, y and entranceX, entranceY are
// both the entrance cell (its track, station bit and station object are there).
struct Station {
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

    static void construct(Station* station, uint32_t id, uint32_t building, int32_t size, int32_t x,
                          int32_t y, uint32_t owner);
    static void markRemoved(Station* station, int32_t flag);
    static void unlinkAttachedObject(Station* station, uint32_t id);
    static void attachLoad(Station* station, uint32_t loadId);
    static void detachLoad(Station* station, uint32_t loadId);
    static uint32_t takeLoadForCar(Station* station, int32_t cargo, uint32_t unitId);
    static bool isOwnedBy(const Station* station, uint32_t companyId);
    static int32_t groupSize(const Station* station);
    static void clearCatchment(uint32_t stationId);
    static void rebuildCatchment(uint32_t stationId);
    static void recomputeCargoSupplyDemand(Station* station);
    static void resetCounters(Station* station);
    static int32_t countSuppliedCargoTypes(const Station* station, bool pairsOnce);
    static int32_t nthSuppliedCargoType(const Station* station, int32_t n);
    static int32_t countDemandedCargoTypes(const Station* station, bool pairsOnce);
    static int32_t nthDemandedCargoType(const Station* station, int32_t n);
    static uint32_t nthLinkedBuilding(const Station* station, int32_t n, int32_t* outDistance);
    // What the load earns unloaded here (delivery_payment.cpp): the train owner's payment, whether the
    // age rule worked it out, the accepting building; the station owner's bonus is returned. Unless
    // estimating, the bonus is booked and the load is disposed of; the caller books the payment.
    static int32_t payDelivery(Station* destination, uint32_t loadId, int32_t* outPayment, int32_t* outPaid,
                               uint32_t* outAcceptor, bool estimateOnly);
};
static_assert(sizeof(Station) == 1223);
static_assert(offsetof(Station, building) == 4 && offsetof(Station, size) == 8 && offsetof(Station, x) == 10);
static_assert(offsetof(Station, entranceX) == 18 && offsetof(Station, name) == 26);
static_assert(offsetof(Station, owner) == 57 && offsetof(Station, linkHead) == 61 &&
              offsetof(Station, linkCount) == 65 && offsetof(Station, deleted) == 69);
static_assert(offsetof(Station, improvements) == 73 && offsetof(Station, surroundings) == 77);
static_assert(offsetof(Station, townDemandLarge) == 81 && offsetof(Station, city) == 83);
static_assert(offsetof(Station, group) == 87 && offsetof(Station, revenueSent) == 89);
static_assert(offsetof(Station, waiting) == 97 && offsetof(Station, supplyRate) == 185);
static_assert(offsetof(Station, supplied) == 361 && offsetof(Station, demanded) == 405);
static_assert(offsetof(Station, demand) == 449 && offsetof(Station, received) == 625);
static_assert(offsetof(Station, priceLevel) == 801 && offsetof(Station, plannerExpected) == 845);
static_assert(offsetof(Station, plannerAssigned) == 1021 && offsetof(Station, territory) == 1197);
static_assert(offsetof(Station, shareCount) == 1201 && offsetof(Station, countA) == 1205);
static_assert(offsetof(Station, served) == 1211 && offsetof(Station, loadHead) == 1214);
static_assert(offsetof(Station, specialReceived) == 1216 && offsetof(Station, background) == 1217);

// One placed instance of a building type row. Packed in field order from byte 0.
struct Building {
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

    static void demolish(Building* building, int32_t keepStationRecord);
    static void takeListNode(Building* building, uint32_t loadId);
    static uint32_t linkedStation(Building* building, int32_t n, int32_t* outDistance = nullptr);
    static void loadImages(Building* building);
    static void releaseImages(Building* building);
    static void resetCargoSlots(Building* building);
    static void linkToStations(Building* building);
    static void unlinkAllStations(Building* building);
    static int32_t countCargoLinks(Building* building, int32_t a, int32_t b);
    static void produce(Building* building, int32_t flag);
    // One unit delivered: its stock and the delivery count rise.
    static void acceptCargo(Building* building, int32_t cargo);
    static void yearlyUpdate(Building* building);
    // The frame step's animation of one building on the main view; it changes no record.
    static void animate(Building* building);
    static void resetForNewDate(Building* building);
    static void recalculate(Building* building);
    // The yearly reset and new timers and year built: the building starts its year afresh.
    static void recalculateAndStamp(Building* building);
    // Every linked station recomputes its supply and demand.
    static void refreshLinkedStations(Building* building);
    static double slotRate(const Building* building, int32_t slot);
    // Lookups in the production table of the building's kind (current era); slots and indexes 1-based
    // where named so, 127 past the end.
    static bool producesCargo(const Building* building, int32_t cargo);
    static bool acceptsCargo(const Building* building, int32_t cargo);
    static int32_t acceptedCargoCount(const Building* building);
    static int32_t slotOutputCargo(const Building* building, int32_t slot);
    static int32_t acceptedCargoAt(const Building* building, int32_t index);
    // An unowned building costs its base price x effect 13 for the company, an owned one its value.
    static int32_t price(const Building* building, uint32_t companyId);
    static void initProductionTimers(Building* building);
    // View corners and bounding box from the footprint, and the cell objects of a real building.
    static void updateFootprint(Building* building);
    static void restoreGround(Building* building);
};
static_assert(sizeof(Building) == 159);
static_assert(offsetof(Building, station) == 8 && offsetof(Building, viewCornerX) == 10);
static_assert(offsetof(Building, originX) == 26 && offsetof(Building, anchorX) == 30);
static_assert(offsetof(Building, labelX) == 34 && offsetof(Building, box) == 38);
static_assert(offsetof(Building, preview) == 46 && offsetof(Building, linkHead) == 47);
static_assert(offsetof(Building, linkCount) == 51 && offsetof(Building, deliveries) == 52);
static_assert(offsetof(Building, profit) == 54 && offsetof(Building, yearBuilt) == 60);
static_assert(offsetof(Building, silent) == 56);
static_assert(offsetof(Building, entranceX) == 62 && offsetof(Building, sound) == 66);
static_assert(offsetof(Building, catchmentHighlight) == 70 && offsetof(Building, ratingFactor) == 71);
static_assert(offsetof(Building, rating) == 75 && offsetof(Building, loadList) == 77);
static_assert(offsetof(Building, deleted) == 79 && offsetof(Building, groundList) == 80);
static_assert(offsetof(Building, artStyle) == 82 && offsetof(Building, productionTimers) == 83);
static_assert(offsetof(Building, shipped) == 99 && offsetof(Building, produced) == 103);
static_assert(offsetof(Building, inputStock) == 107 && offsetof(Building, waitingLoads) == 139);
static_assert(offsetof(Building, performance) == 147 && offsetof(Building, owner) == 151);
static_assert(offsetof(Building, value) == 153 && offsetof(Building, territory) == 157);

// A puff or spark over a moving engine (35 bytes, packed in order). Effects live in the map view's
// own layer (railway/map_effects.h), never in the shared world: the world file writes their table empty.
struct MapEffect {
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

    static void update(MapEffect* effect);
};
static_assert(sizeof(MapEffect) == 35);

// A catchment link: in its building's list and its station's list at once.
struct StationLink {
    uint16_t building;
    uint16_t station;
    uint16_t distance; // cells
    uint32_t nextOfBuilding;
    uint32_t nextOfStation;

    // Creates a link at the head of both lists and counts it in both records; its id, 0 when the
    // table is full.
    static uint32_t link(uint32_t building, uint32_t station, int32_t distance);
};
static_assert(offsetof(StationLink, nextOfBuilding) == 6 && offsetof(StationLink, nextOfStation) == 10);
static_assert(sizeof(StationLink) == 14);

struct CargoLoad {
    int8_t cargo;
    uint16_t building; // source building, 0 = none
    uint16_t originStation;
    uint16_t trainUnit; // unit carrying it, 0 = none
    uint32_t created;
    uint32_t pickedUp;
    uint16_t nextAtBuilding;
    uint16_t station; // station where it waits, 0 while at the building
    uint16_t nextAtStation;

    static void countAtStations(CargoLoad* load);
    static void uncountAtStation(uint32_t loadId);
    static void ageOrFree(uint32_t loadId);
};
static_assert(sizeof(CargoLoad) == 21);
static_assert(offsetof(CargoLoad, created) == 7 && offsetof(CargoLoad, nextAtBuilding) == 15);
static_assert(offsetof(CargoLoad, nextAtStation) == 19);

// A city: a named centre owning a list of buildings and the map cells nearest it. Packed in field
// order from byte 0.
struct City {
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

    static void detachFromMap(City* city);
    static void init(City* city, uint32_t id, int32_t x, int32_t y);
    // Pushes the building at the head of the city's list; unlinks it.
    static void addBuilding(City* city, Building* building);
    static void removeBuilding(City* city, Building* building);
    static void clearBuildingList(City* city);
    // The name for a station at (x, y) near the city, from the city's name patterns.
    static std::string stationName(City* city, int32_t x, int32_t y);
    // Stations whose anchor lies inside the city box and closer than 9 cells to its centre.
    static int32_t countNearbyStations(const City* city);
    static uint32_t nthNearbyStation(const City* city, int32_t n);
    // A computer opponent's station site (city_station_site.cpp): the cells around the centre searched
    // for a station of the sizes from largest down to smallest whose line leaves in direction d. Found:
    // the best site's entrance cell, its orientation and the size it was found for.
    static bool findStationSite(const City* city, uint32_t companyId, int32_t d, int32_t smallestSize,
                                int32_t largestSize, int32_t* outX, int32_t* outY, int32_t* outOrientation,
                                int32_t* outSize);
    static void resetForNewDate(City* city);
    // Growth (city_growth.cpp). One building of the kind near the centre (anywhere in the box for an
    // open district) on a cell the city claims and whose ground suits the kind; 1 when one was built.
    static int32_t placeBuilding(City* city, int32_t kind);
    // One building of a kind drawn by the city's weights and chances (houses only, with housesOnly set
    // in era 0); 1 when one was built, 0 when every candidate failed or the tries ran out.
    static int32_t growOnce(City* city, int32_t housesOnly);
    // Demolishes the city's unowned house (or other building) without a station rated worst, with a
    // random weight; era 0 only. 1 when one was demolished.
    static int32_t removeWorstBuilding(City* city, int32_t houses);
    static void countBuildingsByKind(const City* city, int32_t counts[53]);
    // Houses (era 0), other buildings and their size weight; also the city's raw and served
    // production and its house count.
    static void countBuildings(City* city, int32_t* houses, int32_t* others, int32_t* weight);
    // The yearly growth and shrinking towards the city's targets (initial: the pass that readies a
    // world grows each city to its target at once).
    static void grow(City* city, uint32_t elapsedMinutes, int32_t initial);
    // What connecting the city is worth to the company (0 without the train and track rights in its
    // territory, or with a station of its own near the centre); with no company the base figure.
    static int32_t demandForCompany(const City* city, uint32_t companyId);
};
static_assert(sizeof(City) == 180);
static_assert(offsetof(City, name) == 22 && offsetof(City, size) == 44 && offsetof(City, attraction) == 46);
static_assert(offsetof(City, offer) == 54 && offsetof(City, arrivals) == 62 &&
              offsetof(City, nextReview) == 66);
static_assert(offsetof(City, growthClass) == 73 && offsetof(City, kindWeights) == 74);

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
struct Territory {
    uint32_t id;
    char name[31];
    uint8_t inUse;
    uint8_t topLevel;  // 0 for a child territory
    uint8_t flag3;     // set at creation; no rule reads it
    uint8_t access[4]; // flags 1, 2, 4, 8, each 0 or 1
    uint8_t parent;
    // The rights trade (laid out in the reserved bytes, zero at creation): the goodwill setting (0 =
    // neutral), whether rights are sold one by one, whether the train and track rights are for sale, and the
    // loads delivered into the territory since the scenario began.
    uint16_t goodwillSetting;
    uint8_t sellsRightsSingly;
    uint8_t trainRightForSale;
    uint8_t trackRightForSale;
    uint32_t loadsIn;
    uint8_t reserved[7];
    uint16_t settings[4]; // the base price of each right, in thousands
    uint8_t byte67;
    uint8_t settingFlags[4];
    uint32_t cellCount; // non-water cells
    uint16_t counters[4];
    // The territory's value word; the world core keeps its track-piece tally there.
    uint32_t trackPieces;
    EffectPercentages effects;

    static void init(Territory* territory, uint32_t id);
    static void clearCount(Territory* territory);
    // Floods the territory with water from its lowest cell up to level above that cell's mean height
    // (railway/territory.cpp); a territory with no cells is left as it is.
    static void floodFromLowestCell(uint32_t territory, int32_t level);
    // Direct children of t: other territories, not top level, naming t as parent.
    static int32_t countChildren(uint32_t t);
    // Sets access flag 1, 2, 4 or 8 of the territory (company 0) or of one company's rights there,
    // passing the change to the direct children unless it comes from a parent.
    static void setAccessFlag(uint32_t t, int32_t flag, int32_t value, uint32_t company, bool fromParent);
};
static_assert(sizeof(Territory) == 788);
static_assert(offsetof(Territory, inUse) == 35 && offsetof(Territory, access) == 38 &&
              offsetof(Territory, parent) == 42 && offsetof(Territory, settings) == 59);
static_assert(offsetof(Territory, settingFlags) == 68 && offsetof(Territory, cellCount) == 72);
static_assert(offsetof(Territory, counters) == 76 && offsetof(Territory, effects) == 88);
constexpr int32_t kMaxTerritories = 32;
// The territory's counter set in the map editor: a percentage × 100 (0, or 100 to 10000).
constexpr int kTerritoryPercentCounter = 1;
#pragma pack(pop)
