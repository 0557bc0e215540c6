// Least behaviour of the railway calls: what a world without such objects answers. Replaced, function
// by function, by src/railway.
#include "core/services/railway.h"

#include "core/world_tables.h"

void refreshCityLinks() {}
void countCellsPerTerritory() {}
void updateAllCities(int32_t) {}

// Frees the slot; the selections and windows that refer to trains arrive with the trains themselves.
void deleteTrain(uint32_t trainId) {
    if (isLiveRecord(g_trainTable, trainId)) g_trainTable->remove(trainId);
}

void Train::setState(Train*, int32_t, int32_t, int32_t) {}
void TrainUnit::releaseImages(TrainUnit*) {}
void TrainUnit::loadImages(TrainUnit*) {}
void Train::validateRoute(Train*) {}

// The territory's own settings come with the railway simulation; until then it is an empty record.
uint32_t createTerritory() {
    if (!g_territoryTable) return 0;
    Territory territory{};
    const uint32_t id = g_territoryTable->add(&territory);
    if (id) getTerritory(id)->id = id;
    return id;
}


void City::detachFromMap(City*) {}
void City::resetForNewDate(City*) {}

void postRandomCityNews() {}
void Train::step(Train*, int32_t, int32_t) {}
void Train::monthlyUpkeep(Train*) {}
void Train::clearStatistics(Train*) {}
void Train::resetForNewDate(Train*) {}
void Building::produce(Building*, int32_t) {}
void Building::yearlyUpdate(Building*) {}
void Building::resetForNewDate(Building*) {}
void Building::recalculate(Building*) {}
void MapEffect::update(MapEffect*) {}
void Territory::clearCount(Territory*) {}
uint32_t nearestCity(int32_t, int32_t) {
    return 0;
}
uint32_t nearestCityContaining(int32_t, int32_t) {
    return 0;
}
