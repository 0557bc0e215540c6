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

void Station::markRemoved(Station* station, int32_t) {
    station->deleted = 1;
}
void Station::unlinkAttachedObject(Station*, uint32_t) {}
void Station::clearCatchment(uint32_t) {}
void Station::rebuildCatchment(uint32_t) {}
void Station::recomputeCargoSupplyDemand(Station*) {}

bool Station::isOwnedBy(const Station* station, uint32_t companyId) {
    if (station->owner == companyId) return true;
    const Company* company = getCompany(companyId);
    return company && company->mainGroup == station->group;
}

void Building::demolish(Building* building, int32_t) {
    building->deleted = 1;
}
void Building::takeListNode(Building*, uint32_t) {}
uint32_t Building::linkedStation(Building*, int32_t) {
    return 0;
}
void Building::loadImages(Building*) {}
void Building::releaseImages(Building*) {}
void Building::resetCargoSlots(Building*) {}

void City::detachFromMap(City*) {}
void City::resetForNewDate(City*) {}

void postRandomCityNews() {}
void Train::step(Train*, int32_t, int32_t) {}
void Train::monthlyUpkeep(Train*) {}
void Train::clearStatistics(Train*) {}
int32_t Building::countCargoLinks(Building*, int32_t, int32_t) {
    return 0;
}
void Building::produce(Building*, int32_t) {}
void Building::yearlyUpdate(Building*) {}
void Building::recalculate(Building*) {}
void MapEffect::update(MapEffect*) {}
void Territory::clearCount(Territory*) {}
uint32_t nearestCity(int32_t, int32_t) {
    return 0;
}
