// Industry production: the seventh-day pass that turns time into cargo units, the conversion of
// delivered cargo and the yearly rating and income of every industry.
// The Building members it defines (produce, acceptCargo, yearlyUpdate, recalculate, ...) are declared
// with the record.
#pragma once
#include <cstdint>

struct Building;

// A slot at this many waiting loads adds none (unless the quota rule is on).
constexpr int32_t kMaxWaitingLoads = 50;

// One unit of the cargo produced: a load waits at the building for its stations. Nothing in the map
// editor, for a deleted building, for a cargo none of its slots makes, or for a full slot.
void addBuildingCargoUnit(Building* building, int32_t cargo);
// The game minutes between two units of the slot at rate r: the year-long interval over the rate, the
// effects and the economy, shortened in the later decades; saturated, and never below 1.
int32_t productionInterval(const Building* building, int32_t slot, double rate);
// A type row of the kind (kinds 49 and above count as houses), reached by walking the rows cyclically
// one or, for the kinds with variants and randomize set, randomRange(1, 24) times; -1 when no row has
// the kind.
int32_t randomHouseVariant(int32_t kind, bool randomize);
