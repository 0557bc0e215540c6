// The fixed data tables shipped in the program: one source file each. Each file says at its top
// whether its rows are the game's own or authored by us following the stated rules.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/records/blocks.h"

#pragma pack(push, 1)
struct CargoType {
    uint8_t remapFlag; // set on the alternative cargo kinds 36..42
    uint32_t basePrice;
    uint32_t lifetimeDays;
    uint32_t lifetimeMinutes; // filled at start-up
    float distanceWeight;
    uint32_t firstYear;
    int16_t lastYearSmallTown;
    int16_t lastYearLargeTown;
    float demandPerHouse;
    uint32_t improvementBit;
};
static_assert(sizeof(CargoType) == 33);

// One engine, tender or car. Bytes 8-23 and 34-37 are run-time columns (image handles and their
// use count) kept in side tables by the unit code; here they stay zero.
struct CarType {
    char code[6];    // image code: the unit's image sets are "cr<rotation><code>.imb"
    uint16_t length; // on the track
    uint8_t runTimeHandles[16];
    uint16_t emptyWeight;
    uint16_t loadedWeight;
    uint16_t firstYear; // engines and tenders: copied from their engine type at world start
    uint16_t lastYear;
    uint16_t yearBound; // 9999
    uint32_t runTimeUseCount;
    int8_t positionOffset; // added to the distance along the track step when the unit is drawn
    uint16_t imageIndex;   // picture in the shared engine and car pictures; 0xFFFF for tenders
    uint8_t frameLength;   // distance per animation frame
    uint8_t puffRate;      // movement-paced puffs of a steam engine; 0 none
    uint8_t emitter;       // 1 for steam engines (smoke)
    uint8_t emitterOffset; // along the unit, from its centre towards the front
    uint8_t emitterHeight;
    uint8_t kind;      // 0 engine, 1 tender, 2 car
    int8_t engineType; // of an engine or tender; -1 for cars
    uint8_t cargo;     // 127 nothing (engines, tenders), 44 dining car, 45 caboose, else a cargo row
    // The car classes the information pop-ups choose a car by (carClassForYear's 10 to 50; 0 for
    // engines and tenders): the era a car came in, and the era it is chiefly shown for.
    uint16_t carClass;
    uint16_t preferredCarClass;
    uint8_t tail[4];
};
static_assert(sizeof(CarType) == 57);
static_assert(offsetof(CarType, length) == 6 && offsetof(CarType, emptyWeight) == 24);
static_assert(offsetof(CarType, firstYear) == 28 && offsetof(CarType, yearBound) == 32);
static_assert(offsetof(CarType, runTimeUseCount) == 34 && offsetof(CarType, positionOffset) == 38);
static_assert(offsetof(CarType, imageIndex) == 39 && offsetof(CarType, frameLength) == 41);
static_assert(offsetof(CarType, emitter) == 43 && offsetof(CarType, kind) == 46);
static_assert(offsetof(CarType, engineType) == 47 && offsetof(CarType, cargo) == 48);
static_assert(offsetof(CarType, carClass) == 49 && offsetof(CarType, preferredCarClass) == 51);

// The car class of a year's era: before 1830 10, before 1850 20, before 1880 30, before 1910 40,
// else 50.
constexpr uint16_t carClassForYear(int32_t year) {
    return year < 1830 ? 10 : year < 1850 ? 20 : year < 1880 ? 30 : year < 1910 ? 40 : 50;
}

constexpr uint8_t kCarKindEngine = 0, kCarKindTender = 1, kCarKindCar = 2;
constexpr uint8_t kCargoNone = 127, kCargoDining = 44, kCargoCaboose = 45;

// One engine type. Bytes 43-49 are filled at world start by linkEngineAndCarTypes.
struct EngineType {
    uint8_t available;
    uint16_t firstYear;
    uint16_t lastYear;      // 9999 = no end
    uint8_t regionFlags[3]; // availability presets of the scenario settings
    uint32_t reliability;   // class 1 to 9
    uint32_t price;
    uint32_t upkeepBase;
    uint32_t topSpeed; // whole units
    uint32_t power;
    uint32_t accelerationDays; // time constant of speed changes, in days
    uint32_t loadCapacity;     // weight pulled without slowing
    uint32_t runningCostBase;
    uint8_t powerKind;    // 0 steam, 1 diesel, 2 electric
    uint8_t runningSound; // sound-name table row, 19 to 24
    uint8_t whistleSound; // sound-name table row, 25 to 33
    uint8_t hasTender;
    uint8_t engineCarRow;
    uint8_t tenderCarRow;
    uint32_t weight;           // engine plus tender, loaded
    uint32_t effectImageSet;   // map effect pictures of the smoke
    uint32_t emissionInterval; // game minutes between puffs of a steam engine
};
static_assert(sizeof(EngineType) == 58);
static_assert(offsetof(EngineType, regionFlags) == 5 && offsetof(EngineType, reliability) == 8);
static_assert(offsetof(EngineType, topSpeed) == 20 && offsetof(EngineType, loadCapacity) == 32);
static_assert(offsetof(EngineType, powerKind) == 40 && offsetof(EngineType, hasTender) == 43);
static_assert(offsetof(EngineType, weight) == 46 && offsetof(EngineType, effectImageSet) == 50);
static_assert(offsetof(EngineType, emissionInterval) == 54);

// One building type: the given columns. Width, depth and the label cell are derived from the
// footprint when the table is built; the image use counts and handles live in the placed-building
// code's side tables. Packed in this order from byte 0 (224 bytes).
struct BuildingType {
    char code[6];
    uint8_t picture; // picture index of the kind in the build and detail windows
    uint32_t basePrice;
    uint32_t drawHeight; // of the image above the ground
    uint8_t groupRow;    // the row itself; a town building names its partner row
    uint8_t kind;        // 0 station buildings, 1 to 48 the other kinds
    int8_t stationSize;  // 0 to 2; -1 for other rows
    int8_t orientation;  // 0 to 7 for station rows; -1 otherwise
    uint8_t width, depth;
    uint8_t labelX, labelY;
    uint16_t footprint[100]; // the mask of cell (i, j) is element 99 - (10 j + i)
    uint8_t portVariant;     // 1 to 4 on the port rows

    constexpr uint16_t mask(int32_t i, int32_t j) const { return footprint[99 - (10 * j + i)]; }
};
static_assert(sizeof(BuildingType) == 224 && offsetof(BuildingType, footprint) == 23);

// Footprint mask bits.
constexpr uint16_t kFootLand = 0x0001, kFootWater = 0x0002, kFootPlatform = 0x000c, kFootEntrance = 0x0010,
                   kFootStationBuilding = 0x0020, kFootField = 0x0040, kFootFieldEdge = 0x0080,
                   kFootWaterEdge = 0x0100, kFootPrepared = 0x0200;
constexpr uint16_t kFootOccupied = 0x03c3, kFootInsideMap = 0x0043, kFootCovered = 0x00c3;

struct StationImprovementType {
    char code[7];
    uint32_t price;
    int32_t firstYear;
    int32_t lastYear;
    uint32_t enabled;
    uint32_t exclusionMask;
};
static_assert(sizeof(StationImprovementType) == 27);

struct BuildingKind {
    uint8_t sound; // sound-name table row of the kind's loop; 0 none
    uint8_t flag;  // 1 for industries, which a company may own
    uint32_t growthWeight;
    uint32_t baseDemand; // a city's demand figure for the kind is a percentage of it
    uint16_t sizeWeight;
    uint16_t firstYear;
    uint8_t zero[2];
    int8_t coverMin, coverMax, roughMin, roughMax;
    uint8_t terrain[19];
};
static_assert(sizeof(BuildingKind) == 39 && offsetof(BuildingKind, firstYear) == 12);

struct ChairmanProfile {
    uint8_t inUse;
    uint8_t portrait;
    uint8_t group;
    uint32_t traits[7]; // percentages, 100 = neutral; trait 0 founding eagerness
    uint16_t nameText;
    uint16_t biographyText;
};
static_assert(sizeof(ChairmanProfile) == 35);
#pragma pack(pop)

constexpr int kChairmanProfileRows = 41;
constexpr int kCargoTypeRows = 44;
constexpr int kCarTypeRows = 175;
constexpr int kStationImprovementRows = 30;
constexpr int kBuildingTypeRows = 122;
constexpr int kStationRows = 24;

extern const CargoType kCargoTypes[kCargoTypeRows];
extern const std::array<CarType, kCarTypeRows> kCarTypes;
extern const std::array<EngineType, kEngineTypes> kEngineTypeRows;
extern const StationImprovementType kStationImprovements[kStationImprovementRows];
extern const std::array<BuildingKind, kRegionRows> kBuildingKinds;
extern const std::array<BuildingType, kBuildingTypeRows> kBuildingTypes;
extern const uint8_t kDoubleTrackDirections[8];
extern const ChairmanProfile kChairmanProfiles[kChairmanProfileRows];
