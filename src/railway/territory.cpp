/*
 * Manages the territory records and the rights companies hold in them. Ids must stay below
 * kMaxTerritories, because they index per-territory arrays and are named by a byte in each cell;
 * territoryById enforces this, and the walks over the territory table go through it. Cell totals
 * are a snapshot taken by countCellsPerTerritory, so after terrain or territory edits
 * worldLandCellCount gives the old figure until that runs again. Flooding a territory combines the
 * lowest-cell search with the general terrain fill.
 */
#include "railway/territory.h"

#include <array>
#include <cstring>

#include "engine/language.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/terrain_fill.h"
#include "railway/train.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/view_marks.h"
#include "world/world_tables.h"

namespace {

constexpr int32_t kWaterTerrain = 18;
uint32_t g_worldLandCells = 0;

// A territory fresh from init names itself as parent and is top level, so it is a child of nothing
// until both are changed.
bool isChildOf(const Territory* child, uint32_t parent) {
    return child->id != parent && !child->topLevel && child->parent == parent;
}

int flagIndex(int32_t flag) {
    switch (flag) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

} // namespace

Territory* territoryById(uint32_t id) {
    return id < uint32_t(kMaxTerritories) && isLiveRecord(g_territoryTable, id) ? getTerritory(id) : nullptr;
}

void Territory::init(Territory* t, uint32_t id) {
    std::memset(static_cast<void*>(t), 0, sizeof *t);
    t->id = id;
    std::strncpy(t->name, getText(29), sizeof t->name - 1);
    t->inUse = 1;
    t->topLevel = 1;
    t->flag3 = 1;
    for (int i = 0; i < 4; ++i)
        t->access[i] = 1;
    t->parent = uint8_t(id);
    for (int i = 0; i < 4; ++i)
        t->settings[i] = 50, t->settingFlags[i] = 1; // packed: no references
}

// Ids above 31 cannot be named by a cell's territory byte; such a record is refused.
uint32_t createTerritory() {
    if (!g_territoryTable) return 0;
    Territory record{};
    // The id is known only after the record is added, so an empty one goes in first and init fills
    // it in place.
    const uint32_t id = g_territoryTable->add(&record);
    if (id == 0) return 0;
    if (id >= uint32_t(kMaxTerritories)) {
        g_territoryTable->remove(id);
        return 0;
    }
    Territory::init(getTerritory(id), id);
    return id;
}

void Territory::clearCount(Territory* t) {
    t->counters[kTerritoryLoadsThisYear] = 0;
}

uint32_t Territory::loadsTotal(const Territory* t) {
    return uint32_t(t->counters[kTerritoryLoadsLow]) | uint32_t(t->counters[kTerritoryLoadsHigh]) << 16;
}

// The running total is split over two 16-bit counters, so it is joined, raised and split again:
// 65535 plus 1 stores low 0 and high 1. The yearly counter is a single 16-bit value and wraps at
// 65536; clearCount resets that one and leaves the total.
void Territory::addLoads(Territory* t, uint32_t loads) {
    t->counters[kTerritoryLoadsThisYear] = uint16_t(t->counters[kTerritoryLoadsThisYear] + loads);
    const uint32_t total = loadsTotal(t) + loads;
    t->counters[kTerritoryLoadsLow] = uint16_t(total);
    t->counters[kTerritoryLoadsHigh] = uint16_t(total >> 16);
}

int32_t countEnabledTerritories() {
    int32_t n = 0;
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (const Territory* t = territoryById(id); t && t->inUse && t->topLevel) ++n;
    return n;
}

// The decrement comes last in the condition, so only matching territories use up a place; an n of
// 0 finds nothing and gives 0.
uint32_t nthEnabledTerritory(int32_t n) {
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (const Territory* t = territoryById(id); t && t->inUse && t->topLevel && --n == 0) return id;
    return 0;
}

uint32_t nthTerritory(int32_t n) {
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (const Territory* t = territoryById(id); t && t->inUse && --n == 0) return id;
    return 0;
}

int32_t Territory::countChildren(uint32_t parent) {
    int32_t n = 0;
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (const Territory* t = territoryById(id); t && isChildOf(t, parent)) ++n;
    return n;
}

uint32_t nthChildTerritory(int32_t n, uint32_t parent) {
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (const Territory* t = territoryById(id); t && isChildOf(t, parent) && --n == 0) return id;
    return 0;
}

// Company 0 means all companies and also updates the territory's own flags. Children are handled
// first, and their calls pass fromParent as true, which is what ends the recursion after one
// level.
void Territory::setAccessFlag(uint32_t tid, int32_t flag, int32_t value, uint32_t company, bool fromParent) {
    if (!territoryById(tid)) return;
    if (!fromParent)
        for (uint32_t id = g_territoryTable->lastId(); id; id = g_territoryTable->prevId(id))
            if (const Territory* child = territoryById(id); child && isChildOf(child, tid))
                Territory::setAccessFlag(id, flag, value, company, true);
    const int index = flagIndex(flag);
    if (company == 0 && index >= 0) getTerritory(tid)->access[index] = uint8_t(value);
    if (!g_companyTable) return;
    for (uint32_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id)) {
        if (company != 0 && id != company) continue;
        CompanyRecord* c = getCompanyRecord(id);
        uint8_t& rights = c->territories[tid].access;
        const uint8_t before = rights;
        // Only a value of 1 grants; any other number clears. Rights 5 with flag 1 and value 0
        // become 4, and since bit 0 changed, the routes of all trains are validated with the new
        // rights already stored.
        rights = uint8_t(value == 1 ? (rights | flag) : (rights & ~flag));
        if ((before ^ rights) & 1) {
            for (uint32_t t = g_trainTable ? g_trainTable->firstId() : 0; t; t = g_trainTable->nextId(t))
                Train::validateRoute(getTrain(t));
            markAllTrainsForReroute();
        }
        companyUpdateAccessEverywhere(c);
    }
}

// A territory byte above 31 (from a file or an edited cell) counts nowhere.
void countCellsPerTerritory() {
    std::array<uint32_t, kMaxTerritories> counts{};
    uint32_t total = 0;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const MapCell* cell = cellAt(x, y);
            if (!cell || cellTerrainType(cell) == kWaterTerrain) continue;
            if (cell->territory < kMaxTerritories) ++counts[cell->territory], ++total;
        }
    g_worldLandCells = total;
    for (uint32_t id = g_territoryTable ? g_territoryTable->firstId() : 0; id;
         id = g_territoryTable->nextId(id))
        if (Territory* t = territoryById(id)) t->cellCount = counts[id];
}

uint32_t worldLandCellCount() {
    return g_worldLandCells;
}

bool lowestTerritoryCell(uint32_t tid, int32_t* outX, int32_t* outY, int32_t* outSum) {
    bool found = false;
    int32_t best = 0;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const MapCell* cell = cellAt(x, y);
            // The terrain type is not tested, so a water cell can be the lowest one.
            if (!cell || cell->territory != tid) continue;
            int32_t sum = 0;
            for (int32_t c = 0; c < 4; ++c)
                if (const MapCorner* corner = cornerAt(x + (c & 1), y + (c >> 1))) sum += corner->height;
            if (found && sum >= best) continue;
            found = true;
            best = sum;
            *outX = x, *outY = y, *outSum = sum;
        }
    return found;
}

void Territory::floodFromLowestCell(uint32_t tid, int32_t level) {
    if (!territoryById(tid)) return;
    beginLongChange(getText(3392));
    int32_t x = 0, y = 0, sum = 0;
    if (lowestTerritoryCell(tid, &x, &y, &sum)) {
        holdView();
        // The level is a rise above the lowest cell's average corner height: a sum of 22 and a
        // level of 3 fill to 5 + 3 = 8. Mode 3 grows by height alone, so the water can cross into
        // neighbouring territories and clears trains, stations and track there too.
        floodFillTerrain(x, y, kWaterTerrain, 3, false, sum / 4 + level);
        releaseView();
    }
    endLongChange();
}
