// The fixed data tables shipped in the program: one source file each. Each file says at its top
// whether its rows are the game's own or authored by us following the stated rules.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/records/blocks.h"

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

struct CarType {
    uint8_t body0[28];
    uint16_t firstYear;
    uint16_t lastYear;
    uint8_t kind; // 0 steam engine, 1 tender, 2 car, 3 diesel, 4 electric
    uint8_t body33[24];
};
static_assert(sizeof(CarType) == 57 && offsetof(CarType, firstYear) == 28);

struct EngineType {
    uint8_t exists;
    uint8_t kind; // power kind: 0 steam, 1 diesel, 2 electric
    uint8_t body2[18];
    uint32_t performance;
    uint8_t body24[20];
    uint8_t carTypeRow;
    uint8_t body45[13];
};
static_assert(sizeof(EngineType) == 58 && offsetof(EngineType, performance) == 20);
static_assert(offsetof(EngineType, carTypeRow) == 44);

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
    uint8_t sound;
    uint8_t flag;
    uint32_t growthWeight;
    uint32_t secondWeight;
    uint16_t sizeWeight;
    uint16_t firstYear;
    uint8_t zero[2];
    int8_t coverMin, coverMax, roughMin, roughMax;
    uint8_t terrain[19];
};
static_assert(sizeof(BuildingKind) == 39 && offsetof(BuildingKind, firstYear) == 12);

// One row per building kind in each region set: the eight cargo slot values, their byte totals, and
// four industry entries.
struct RegionRow {
    uint8_t cargoSlot[8]; // 127 = none
    uint8_t slotTotal[8];
    IndustryEntry entries[4];
};
static_assert(sizeof(RegionRow) == 144);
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
constexpr int kRegionSets = 2;

extern const CargoType kCargoTypes[kCargoTypeRows];
extern const std::array<CarType, kCarTypeRows> kCarTypes;
extern const std::array<EngineType, kEngineTypes> kEngineTypeRows;
extern const StationImprovementType kStationImprovements[kStationImprovementRows];
extern const std::array<BuildingKind, kRegionRows> kBuildingKinds;
extern const std::array<std::array<RegionRow, kRegionRows>, kRegionSets> kRegionTable;
extern const uint8_t kDoubleTrackDirections[8];
extern const ChairmanProfile kChairmanProfiles[kChairmanProfileRows];
