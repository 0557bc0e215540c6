// Least behaviour of the railway calls: what a world without such objects answers. Replaced, function
// by function, by src/railway.
#include "core/services/railway.h"

#include "core/world_tables.h"


// Frees the slot; the selections and windows that refer to trains arrive with the trains themselves.
void deleteTrain(uint32_t trainId) {
    if (isLiveRecord(g_trainTable, trainId)) g_trainTable->remove(trainId);
}

void Train::setState(Train*, int32_t, int32_t, int32_t) {}
void TrainUnit::releaseImages(TrainUnit*) {}
void TrainUnit::loadImages(TrainUnit*) {}
void Train::validateRoute(Train*) {}


void Train::step(Train*, int32_t, int32_t) {}
void Train::monthlyUpkeep(Train*) {}
void Train::clearStatistics(Train*) {}
void Train::resetForNewDate(Train*) {}
void Building::produce(Building*, int32_t) {}
void Building::yearlyUpdate(Building*) {}
void Building::resetForNewDate(Building*) {}
void Building::recalculate(Building*) {}
void MapEffect::update(MapEffect*) {}
