// Records of the railway world (trains, stations, buildings, cities, territories and their small links).
// Only the fields the world core touches are named; the rest stay raw bytes until their owners lay them out.
// Offsets follow the field order of each record; the Train offsets count its stops pointer and route
// result as 4-byte slots (five array slots and four counters), which is our world-file layout. The
// train's name (4), named flag (35), edit time (69) and edited flag (73) are placed by us in the
// record's unnamed bytes, clear of the route fields from 163 and the bytes 243 and 252 that older
// files set.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/effects.h"

#pragma pack(push, 1)
struct Train {
    uint8_t head[4];
    char name[31]; // up to 30 characters, as the naming prompt takes them
    uint8_t named; // the naming prompt has been offered
    uint8_t body36[29];
    int32_t owner;
    uint32_t editTime; // game minute of the last route edit
    uint8_t edited;
    uint8_t body74[88];
    uint8_t priority; // right-of-way value on shared track
    uint8_t tail[170];

    static void setState(Train* train, int32_t state, int32_t reason, int32_t detail);
    static void step(Train* train, int32_t minutes, int32_t flag);
    static void monthlyUpkeep(Train* train);
    static void clearStatistics(Train* train);
    static void validateRoute(Train* train);
};
static_assert(sizeof(Train) == 333);
static_assert(offsetof(Train, name) == 4 && offsetof(Train, named) == 35);
static_assert(offsetof(Train, owner) == 65 && offsetof(Train, editTime) == 69 &&
              offsetof(Train, edited) == 73);
static_assert(offsetof(Train, priority) == 162);

struct TrainUnit {
    uint16_t ahead, behind, train, id;
    uint8_t carType;
    uint16_t x, y;
    uint8_t body13[26];
    uint8_t onMap;
    uint16_t serial;
    uint32_t load; // carried CargoLoad
    uint8_t tail[33];

    static void releaseImages(TrainUnit* unit);
    static void loadImages(TrainUnit* unit);
};
static_assert(sizeof(TrainUnit) == 79);
using TrainCar = TrainUnit;
static_assert(offsetof(TrainUnit, x) == 9 && offsetof(TrainUnit, onMap) == 39 &&
              offsetof(TrainUnit, load) == 42);

struct Station {
    uint32_t id;
    uint32_t building;
    uint16_t size;
    uint32_t x, y;
    uint32_t entranceX, entranceY;
    char name[31];
    uint32_t owner;
    uint32_t linkHead;
    int32_t linkCount;
    uint32_t deleted;
    uint32_t improvements;
    uint32_t surroundings;
    uint8_t townDemandLarge, townDemandSmall;
    uint32_t city; // the second reference the group search can match
    uint16_t group;
    uint32_t revenueSent, revenueReceived;
    uint16_t waiting[44];
    float supplyRate[44];
    uint8_t supplied[44];
    uint8_t demanded[44];
    float demand[44];
    float received[44];
    uint8_t priceLevel[44];
    float plannerExpected[44];
    float plannerAssigned[44];
    uint32_t territory;
    uint32_t shareCount; // connected-companies count
    uint16_t countA, loadsSent, loadsReceived;
    uint8_t served;
    uint8_t passageMark;
    uint8_t specialTaken;
    uint16_t loadHead;
    uint8_t specialReceived;
    uint8_t spare[6];

    static void markRemoved(Station* station, int32_t flag);
    static void unlinkAttachedObject(Station* station, uint32_t id);
    static bool isOwnedBy(const Station* station, uint32_t companyId);
    static void clearCatchment(uint32_t stationId);
    static void rebuildCatchment(uint32_t stationId);
    static void recomputeCargoSupplyDemand(Station* station);
};
static_assert(sizeof(Station) == 1223);
static_assert(offsetof(Station, owner) == 57 && offsetof(Station, improvements) == 73);
static_assert(offsetof(Station, group) == 87 && offsetof(Station, territory) == 1197);

struct Building {
    uint16_t id;
    uint16_t city;
    uint16_t nextInCity;
    uint8_t typeRow;
    uint8_t kind;
    uint16_t station;
    int16_t viewCorners[8];
    int16_t originX, originY;
    int16_t anchorX, anchorY;
    int16_t labelX, labelY;
    int16_t box[4]; // smallest x, smallest y, largest x, largest y
    uint8_t preview;
    uint32_t linkHead;
    int8_t linkCount;
    uint8_t body52[14];
    uint32_t sound; // run-time handle, kept 0 in the record
    uint8_t body70[7];
    uint16_t loadList;
    uint8_t deleted;
    uint8_t body80[73];
    uint32_t value;
    int8_t territory;
    uint8_t allowance;

    static void demolish(Building* building, int32_t flag);
    static void takeListNode(Building* building, uint32_t loadId);
    static uint32_t linkedStation(Building* building, int32_t n);
    static void loadImages(Building* building);
    static void releaseImages(Building* building);
    static void resetCargoSlots(Building* building);
    static int32_t countCargoLinks(Building* building, int32_t a, int32_t b);
    static void produce(Building* building, int32_t flag);
    static void yearlyUpdate(Building* building);
    static void recalculate(Building* building);
};
static_assert(sizeof(Building) == 159);
static_assert(offsetof(Building, box) == 38 && offsetof(Building, linkCount) == 51);
static_assert(offsetof(Building, sound) == 66 && offsetof(Building, value) == 153);

struct MapEffect {
    uint8_t kind, frame, imageSet;
    uint16_t x, y;
    uint8_t body[28];

    static void update(MapEffect* effect);
};
static_assert(sizeof(MapEffect) == 35);

struct StationLink {
    uint8_t bytes[14];
};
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
};
static_assert(sizeof(CargoLoad) == 21);

struct City {
    uint16_t id;
    uint16_t buildingList;
    int16_t x, y;
    int16_t box[4];
    uint8_t kind;
    uint8_t artStyle;
    float rawProduction;
    char name[22];
    uint8_t body44[10];
    int32_t offer;
    uint8_t body58[122];

    static void detachFromMap(City* city);
    static void resetForNewDate(City* city);
};
static_assert(sizeof(City) == 180);
static_assert(offsetof(City, name) == 22 && offsetof(City, offer) == 54);

struct BuildingGroundCell {
    uint8_t bytes[7];
};
static_assert(sizeof(BuildingGroundCell) == 7);

struct Territory {
    uint32_t id;
    char name[31];
    uint8_t inUse;
    uint8_t topLevel;
    uint8_t flag3;
    uint8_t access[4];
    uint8_t parent;
    uint8_t reserved[16];
    uint16_t settings[4];
    uint8_t byte67;
    uint8_t settingFlags[4];
    uint32_t cellCount;
    uint16_t counters[4];
    uint32_t trackPieces; // the record's last free word holds the territory's track-piece tally
    EffectPercentages effects;

    static void clearCount(Territory* territory);
};
static_assert(sizeof(Territory) == 788);
static_assert(offsetof(Territory, counters) == 76 && offsetof(Territory, effects) == 88);
#pragma pack(pop)
