// A train's units as its path ring holds them: how far its last unit stands behind its engine.
#pragma once
#include "railway/railway_records.h"
#include "railway/train.h"

// How many ring slots the train's last placed unit stands behind its engine; -1 while it is off the map.
inline int32_t slotsBehindEngine(const Train* train) {
    const TrainUnit* engine = leadUnit(train);
    if (!engine || !engine->onMap || engine->slot < 0) return -1;
    const TrainUnit* last = engine;
    for (uint32_t u = engine->behind; u && getTrainCar(u)->onMap; u = getTrainCar(u)->behind)
        last = getTrainCar(u);
    return (engine->slot - last->slot + kTrainPathSlots) % kTrainPathSlots;
}

inline int32_t unitCount(const Train* train) {
    int32_t n = 0;
    for (uint32_t u = train->firstUnit; u; u = getTrainCar(u)->behind)
        ++n;
    return n;
}
