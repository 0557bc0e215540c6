/*
 * Reduces the simulation state to one 64-bit number, so two worlds can be compared without
 * comparing their contents. Globals, random seed, map arrays and record tables are fed as raw
 * bytes into one running value, so the order of the calls, struct padding and byte order all
 * affect the result.
 */
#include "core/world_hash.h"

#include <cstddef>

#include "core/map_grid.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "engine/random.h"

namespace {
// FNV-1a, 64 bits.
struct Hasher {
    uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ b[i]) * 1099511628211ull;
    }
    template <typename T> void addValue(const T& v) { add(&v, sizeof v); }
};

// A null table still adds four zero bytes, which changes the running value. The free bits go in
// before the records, so the hash also depends on which ids are in use.
void addTable(Hasher& h, const RecordTable* t) {
    if (!t) {
        h.addValue(uint32_t{0});
        return;
    }
    h.addValue(t->capacity);
    h.addValue(t->count);
    h.add(t->freeBits.data(), t->freeBits.size());
    // Free slots may hold stale bytes; only records in use count.
    for (uint32_t id = 1; id < t->capacity; ++id)
        if (!t->isFree(id)) h.add(t->at(id), t->recordSize);
}
} // namespace

uint64_t computeWorldHash() {
    Hasher h;
    h.add(&g_scenario, sizeof g_scenario);
    h.add(&g_gameState, sizeof g_gameState);
    h.addValue(getRandomSeed());
    h.addValue(g_mapWidth);
    h.addValue(g_mapHeight);
    if (g_mapCells) h.add(g_mapCells, size_t(g_mapWidth) * g_mapHeight * sizeof(MapCell));
    // Corners enclose the cells: a 4 by 3 map has 5 by 4 of them.
    if (g_mapCorners) h.add(g_mapCorners, size_t(g_mapWidth + 1) * (g_mapHeight + 1) * sizeof(MapCorner));
    for (const RecordTable* t :
         {g_stationTable, g_trainTable, g_playerTable, g_companyTable, g_trainUnitTable, g_buildingTable,
          g_mapEffectTable, g_cellObjectTable, g_cargoLoadTable, g_trackReservationTable, g_trackPieceTable,
          g_stationLinkTable, g_cityTable, g_buildingGroundCellTable, g_newsItemTable, g_eventTable,
          g_companyProposalTable, g_shareholderVoteTable, g_territoryTable})
        addTable(h, t);
    return h.value;
}
