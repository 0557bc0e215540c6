// The trains' side tables (world/train_sides.h): the railway fills them, the world file and the world
// hash walk them.
#include "world/train_sides.h"

#include "world/world_tables.h"

std::map<uint16_t, TrainSide> g_trainSides;

// The map's entries by id: every train asks for its side several times a step, and a map's entries
// stay where they are until erased. Entries leave only through deleteTrain and clearTrainSides.
std::vector<TrainSide*> g_trainSideById;

TrainSide* findUnindexedTrainSide(const TrainRecord* train) {
    const auto it = g_trainSides.find(uint16_t(train->id));
    return it == g_trainSides.end() ? nullptr : &it->second;
}

TrainSide& indexTrainSide(const TrainRecord* train) {
    const uint16_t id = uint16_t(train->id);
    TrainSide& side = g_trainSides[id];
    if (id >= g_trainSideById.size()) g_trainSideById.resize(size_t(id) + 1);
    g_trainSideById[id] = &side;
    return side;
}

void syncTrainRecords() {
    if (!g_trainTable) return;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        TrainRecord* t = getTrainRecord(id);
        auto it = g_trainSides.find(id);
        if (it == g_trainSides.end()) {
            t->stopCount = 0;
            t->pathSize = t->pathPosition = t->pathSteps = t->pathValid = 0;
            continue;
        }
        const RoutePath& p = it->second.path;
        t->stopCount = uint8_t(it->second.stops.size());
        t->pathValid = p.allocated;
        t->pathSize = p.allocated ? p.capacity : 0;
        t->pathPosition = p.allocated ? p.head : 0;
        t->pathSteps = p.allocated ? p.count : 0;
    }
}

void clearTrainSides() {
    g_trainSides.clear();
    g_trainSideById.clear();
}
