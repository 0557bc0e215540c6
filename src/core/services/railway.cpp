// Least behaviour of the railway calls: what a world without such objects answers. Replaced, function
// by function, by src/railway.
#include "core/services/railway.h"

#include "core/world_tables.h"
#include "railway/train.h"
#include "railway/production_table.h"

void Train::monthlyUpkeep(Train*) {}
void Train::clearStatistics(Train*) {}
void Train::resetForNewDate(Train*) {}
void Building::produce(Building*, int32_t) {}
// Without production a delivery only fills the stock and the count; conversion comes with production.
void Building::acceptCargo(Building* building, int32_t cargo) {
    if (const int32_t index = acceptedCargoIndex(building->kind, cargo); index >= 0 && index < 8)
        building->inputStock[index] += 1.0f;
    ++building->deliveries;
}
void Building::yearlyUpdate(Building*) {}
void Building::resetForNewDate(Building*) {}
void Building::recalculate(Building*) {}
void MapEffect::update(MapEffect*) {}
