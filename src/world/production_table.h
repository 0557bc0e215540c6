// The production table: per era and building kind, four production slots and the accepted-cargo list
// the building's input stock follows; and the lookups supply, demand and delivery read from it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/records/blocks.h"

#pragma pack(push, 1)
struct ProductionInput {
    uint8_t cargo;      // 127 none
    uint8_t amount;     // consumed per conversion, 0 not required
    float bonus;        // raw producers: the stock a boosted unit needs and takes; the rate x (1 + bonus)
    uint8_t stockIndex; // run time: position of the cargo in the accepted-cargo list
    float reserve;      // carried with the table
};
static_assert(sizeof(ProductionInput) == 11);

struct ProductionSlot {
    int16_t firstYear;
    int16_t lastYear; // inclusive, 9999 open
    uint8_t raw;      // 1 produces over time, 0 converts deliveries
    uint8_t outputCargo;
    float rate; // raw: units per year; converter: units per conversion
    ProductionInput input[2];
};
static_assert(sizeof(ProductionSlot) == 32 && offsetof(ProductionSlot, input) == 10);

struct ProductionEntry {
    ProductionSlot slots[4];
    uint8_t accepted[8]; // cargo numbers, 127 free; rebuilt when the date changes
    uint8_t zero[8];
};
static_assert(sizeof(ProductionEntry) == 144 && offsetof(ProductionEntry, accepted) == 128);
#pragma pack(pop)

constexpr int kEras = 2;
constexpr uint8_t kNoCargoSlot = 127;

// As shipped: era 0 as the game has it, era 1 authored by its rules (production_table.cpp).
extern const std::array<std::array<ProductionEntry, kRegionRows>, kEras> kProductionTable;
// The running copy: accepted lists and stock indexes follow the date.
extern ProductionEntry g_productionTable[kEras][kRegionRows];

// The world's era is the scenario's cargo set: 0, or 1 when the byte is not 0.
int32_t currentEra();
// The entry of a kind in the current era; an empty entry for a kind out of range.
const ProductionEntry& productionEntry(int32_t kind);
// Back to the shipped table, accepted lists rebuilt for the current year.
void resetProductionTable();
// The accepted-cargo list of a kind in both eras for the current year: each slot active in the year
// appends input 1 and then input 2 when not already present and learns its position.
void rebuildAcceptedCargoList(int32_t kind);
// Whether the world uses the cargo (the game state's cargo-in-use flags).
bool isCargoInUse(int32_t cargo);
// Whether a slot takes part now: its years, its output in use, its inputs usable.
bool isProductionSlotActive(const ProductionSlot& slot, int32_t year);
// The same test with the rule that decides an input missing from the world that is no mere bonus
// (or, from version 9011 on, any input without a bonus above 0.01).
bool productionSlotHolds(const ProductionSlot& slot, int32_t year, bool missingInputsAllowed);

struct BuildingRecord;
// The slot (0 to 3) of the building's kind that outputs the cargo; -1 when none. The other lookups
// are BuildingRecord's (producesCargo, acceptsCargo, acceptedCargoCount, slotOutputCargo, acceptedCargoAt).
int32_t industryCargoSlot(const BuildingRecord* building, int32_t cargo);
// The position of the cargo in the accepted list of a kind (current era), -1 when absent.
int32_t acceptedCargoIndex(int32_t kind, int32_t cargo);
