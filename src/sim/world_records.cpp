/*
 * Restarts the dates of whole record tables by walking each one with a step function, and renews
 * one station's catchment by clearing it before building.
 */
#include "sim/world_records.h"

#include "economy/economy_records.h"
#include "railway/railway_records.h"
#include "world/world_tables.h"

namespace {
template <typename T> void forEachRecord(RecordTable* table, void (*step)(T*)) {
    // A null table is skipped; id 0 ends the walk, so it can't be a record's id.
    if (!table) return;
    for (uint32_t id = table->firstId(); id != 0; id = table->nextId(id))
        step(reinterpret_cast<T*>(table->at(id)));
}
} // namespace

void startRecordsAtNewDate() {
    forEachRecord<Company>(g_companyTable, [](Company* c) { Company::initDates(c); });
    forEachRecord(g_playerTable, Player::resetForNewDate);
    forEachRecord(g_trainTable, Train::startNewYearStatistics);
    forEachRecord(g_buildingTable, Building::resetForNewDate);
    forEachRecord(g_cityTable, City::resetForNewDate);
}

void rebuildStationCatchment(uint32_t stationId) {
    Station::clearCatchment(stationId);
    Station::rebuildCatchment(stationId);
}
