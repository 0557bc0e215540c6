// A world file's load: after the world has read and checked it, the staged world replaces the one in
// memory, and what is not saved (territories of buildings, station groups, the cells' decoration bits)
// is rebuilt from it. The cells' draw lists and the track graphics are the view's, built by its own step
// after the load.
#include "sim/world_file_load.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/hooks.h"
#include "engine/random.h"
#include "engine/stream.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/new_world.h"
#include "sim/world_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tiles.h"
#include "world/train_sides.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_file_parts.h"
#include "world/world_screens.h"

namespace worldfile {

namespace {

// Whether the grid's fill sets the decoration bits: a file from before 9027 changes its tiles after the
// copy, and the effects a file carries leave their cells' object lists after it.
bool decoratedInFill(const StagedWorld& s) {
    return s.version >= 9027 && s.tables[kMapEffects].count == 0;
}

// The station bits are set again from the stations after the load; a route validated before that reads
// them as the file has them.
bool stationBitsClearedInFill(const StagedWorld& s) {
    return s.routesToValidate.empty();
}

// The file's cells and corner heights, the run-time bytes cleared, written into the new grid row by row
// with the decoration bits that need nothing else: one pass over the map.
void fillGrid(const void* context) {
    const StagedWorld& s = *static_cast<const StagedWorld*>(context);
    const int32_t w = g_mapWidth, h = g_mapHeight;
    static_assert(kWorldFileCellBytes == kSavedCellBytes);
    const uint8_t keptFlags = stationBitsClearedInFill(s) ? uint8_t(~kCellStation) : uint8_t(0xFF);
    const bool decorate = decoratedInFill(s);
    const RecordTable* objects = &s.tables[kCellObjects];
    // The last three rows' flags, for the edges of the row in the middle.
    DecorationFlagRows flagsOf(w);
    const uint8_t* from = s.cells;
    for (int32_t y = 0; y < h; ++y, from += size_t(w) * kWorldFileCellBytes) {
        fillRowFromSavedCells(y, from, keptFlags, decorate ? objects : nullptr, flagsOf(y));
        if (decorate && y > 0)
            setRowDecorationEdges(y - 1, 0, w - 1, flagsOf(y - 2), flagsOf(y - 1), flagsOf(y));
    }
    if (decorate && h > 0) setRowDecorationEdges(h - 1, 0, w - 1, flagsOf(h - 2), flagsOf(h - 1), nullptr);
    // The corners four at a time: four saved heights as one word, written as four 3-byte corners (their
    // run-time light 0) in a word and a half.
    static_assert(sizeof(MapCorner) == 3 && offsetof(MapCorner, light) == 2);
    static_assert(std::endian::native == std::endian::little);
    uint8_t* const corners = reinterpret_cast<uint8_t*>(g_mapCorners);
    const size_t cornerCount = size_t(w + 1) * size_t(h + 1);
    size_t i = 0;
    for (; i + 4 <= cornerCount; i += 4) {
        uint64_t heights;
        std::memcpy(&heights, s.corners + i * 2, 8);
        const uint64_t first =
            (heights & 0xFFFF) | (heights >> 16 & 0xFFFF) << 24 | (heights >> 32 & 0xFFFF) << 48;
        const uint32_t rest = uint32_t(heights >> 48) << 8;
        std::memcpy(corners + i * 3, &first, 8);
        std::memcpy(corners + i * 3 + 8, &rest, 4);
    }
    for (; i < cornerCount; ++i) {
        std::memcpy(corners + i * 3, s.corners + i * 2, 2);
        corners[i * 3 + 2] = 0;
    }
}

// The conversions of older files' tiles, on the filled grid.
void convertOldTiles(const StagedWorld& s) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    const size_t count = size_t(w) * size_t(h);
    if (s.version < 9026)
        for (size_t i = 0; i < count; ++i) {
            MapCell& c = g_mapCells[i];
            const int32_t type = remapTerrain(c.tile >> 6, s.version);
            c.tile = uint16_t(firstPlainTile(type) * 64 + (c.tile & 63));
        }
    if (s.version < 9027)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                paintTerrainRect(x, y, 1, 1, cellTerrainClass(*cellAt(x, y)), 1, 0, 0, 0);
}

// Territories of buildings and stations come from their cells; a cell byte naming no territory gives 0.
void setTerritoriesFromCells() {
    for (uint32_t id = 1; id < g_stationTable->capacity; ++id) {
        StationRecord* st = getStationRecord(id);
        if (g_stationTable->isFree(id)) continue;
        MapCell* c = cellAtChecked(int32_t(st->x), int32_t(st->y));
        st->territory = c && c->territory < kMaxTerritories ? c->territory : 0;
    }
    for (uint32_t id = 1; id < g_buildingTable->capacity; ++id) {
        if (g_buildingTable->isFree(id)) continue;
        BuildingRecord* b = getBuildingRecord(id);
        b->sound = 0;
        if (b->station && isLiveRecord(g_stationTable, b->station)) {
            b->territory = int8_t(getStationRecord(b->station)->territory);
        } else {
            MapCell* c = cellAtChecked(b->originX, b->originY);
            b->territory = int8_t(c && c->territory < kMaxTerritories ? c->territory : 0);
        }
    }
}

void fixTerritoryParents() {
    const uint32_t count = uint32_t(recordCount(g_territoryTable));
    for (uint32_t id = 1; id <= count; ++id) {
        if (!isLiveRecord(g_territoryTable, id)) continue;
        TerritoryRecord* t = getTerritoryRecord(id);
        if (t->topLevel == 0) {
            if (t->parent == 0 || t->parent >= count) t->parent = 1;
        } else {
            t->parent = uint8_t(id);
        }
    }
}

void fixHeaderYears() {
    const uint32_t start = g_scenario.startYear;
    const uint32_t a = g_scenario.earliestYear, b = g_scenario.latestYear;
    if (a < 1800 || a > 2100 || a > start) g_scenario.earliestYear = 0;
    if (b < 1800 || b > 2100 || b < start) g_scenario.latestYear = 0;
}

void markStationCells(const StagedWorld& s) {
    if (!stationBitsClearedInFill(s))
        for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
            g_mapCells[i].flags &= ~kCellStation;
    for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        MapCell* c = cellAtChecked(int32_t(getStationRecord(id)->x), int32_t(getStationRecord(id)->y));
        if (c) c->flags |= kCellStation;
    }
}

// The first engine arrives in 1955, or 1973 when a peer of an older program shares the game.
// The staged stops and path arrays become the trains' side tables.
void adoptTrainArrays(StagedWorld& s) {
    clearTrainSides();
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        TrainRecord* train = getTrainRecord(id);
        train->id = id;
        TrainSide& side = trainSide(train);
        auto it = s.routes.find(id);
        if (it == s.routes.end()) continue;
        TrainRouteArrays& a = it->second;
        side.stops.resize(a.stops.size() / kRouteStopBytes);
        if (!side.stops.empty())
            std::memcpy(side.stops.data(), a.stops.data(), side.stops.size() * kRouteStopBytes);
        if (!a.path0.empty()) {
            RoutePath& p = side.path;
            RoutePath::allocate(&p, int32_t(a.path0.size()));
            p.x = std::move(a.path0);
            p.y = std::move(a.path1);
            p.backDir = std::move(a.path2);
            p.forwardDir = std::move(a.path3);
            p.flags = std::move(a.path4);
            p.head = train->pathPosition;
            p.count = train->pathSteps;
        }
    }
    s.routes.clear();
}

void setFirstEngineYear() {
    const uint16_t year = getSessionMinimumVersion() < 9011 ? 1973 : 1955;
    g_engineTypes[0].firstYear = year;
    g_carTypes[g_engineTypes[0].engineCarRow].firstYear = year;
}

// The staged world replaces the one in memory.
void commitWorld(StagedWorld& s) {
    const int32_t seed = getRandomSeed();
    createWorldToLoad(s.view.mapWidth, s.view.mapHeight, fillGrid, &s);
    setRandomSeed(seed);
    g_scenario = s.header;
    if (s.hasOptions) g_gameOptions = s.options;
    g_worldView = s.view;

    for (int row = kFirstClosedRegionRow; row < kRegionRows; ++row)
        g_scenario.regions[row].disabled = 1;
    if (s.version < 9020)
        g_scenario.computerExpansionSetting = g_scenario.computerFinanceSetting = g_scenario.timeoutSetting =
            g_scenario.factorSetting = 1;
    if (s.version < kScenarioRulesVersion)
        g_scenario.noExpiry = g_scenario.demandRule = g_scenario.trackRule = 0;
    applyScenarioTuning();
    std::memcpy(&g_gameState, s.gameState.data(), sizeof g_gameState);
    loadOwnFieldSenses(g_gameState, s.version);
    // A file that carries the stream's seed continues it; one written without keeps the running seed.
    if (g_gameState.seedSaved == 1) setRandomSeed(g_gameState.randomSeed);
    g_gameState.seedSaved = 0;
    g_gameState.randomSeed = 0;
    rebuildAvailableCargoKinds();
    g_gameSetup = s.setup;
    convertOldTiles(s);
    for (int i = 0; i < kSavedTableCount; ++i)
        std::swap(**kSavedTables[i].table, s.tables[i]);
    // Effects belong to the map view's own layer: any a file carries, with their cell objects, go.
    for (uint32_t id = g_mapEffectTable->capacity; id-- > 1;)
        deleteSmokePuff(id);
    adoptTrainArrays(s);
    dropAllEventTexts();
    resetLocalEventState();
    for (auto& [event, texts] : s.events)
        if (const uint16_t id = g_eventTable->add(&event)) eventTexts(id) = std::move(texts);
    for (uint16_t id : s.routesToValidate)
        Train::validateRoute(getTrain(id));
    setTerritoriesFromCells();

    // The view builds its pictures of the cells after the load (WorldFileHooks::loaded); the decoration
    // bits they draw from are shared.
    if (!decoratedInFill(s)) updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    restoreViewSelection(g_worldView);
    rebuildStationGroups();
    GameStateBlock& gs = g_gameState;
    if (gs.boxMin[0] == 0 && gs.boxMin[1] == 0 && gs.boxMax[0] == 0 && gs.boxMax[1] == 0) {
        gs.boxMin[0] = gs.boxMin[1] = 9999;
        gs.boxMax[0] = gs.boxMax[1] = -1;
    }
    fixTerritoryParents();
    for (int32_t row = 0; row < kRegionRows; ++row)
        updateRegionAvailability(row);
    fixHeaderYears();
    applyOlderFixUps(s.version);
    markStationCells(s);
    if (uint16_t first = g_trainTable->firstId()) {
        const std::vector<TrainRouteStop>& stops = trainStops(getTrainRecord(first));
        if (!stops.empty()) std::memcpy(gs.defaultStop, stops.data(), sizeof gs.defaultStop);
    }
    applyScenarioCorrections();
    if (s.version < 9028)
        for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            rebuildStationCatchment(id);
    setFirstEngineYear();
    for (CargoSettingSlot& slot : g_scenario.cargoSlots) {
        slot.byte17 = kNoCargoChoice;
        std::memset(slot.cleared, 0, sizeof slot.cleared);
    }
    markStatusDisplays();
    // Every company's books came with the file.
    for (uint32_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id))
        markRecord(RecordKind::CompanyFigures, id);
}

} // namespace

} // namespace worldfile

bool loadWorldFile(const char* name, bool inMemory) {
    using namespace worldfile;
    const int slot = openWorldFileToLoad(name, inMemory);
    if (slot < 0) return false;
    if (!g_stationTable) createWorldTables();
    holdView();
    g_worldLoading = true;
    if (g_worldFileHooks.loading) g_worldFileHooks.loading();
    auto staged = std::make_unique<StagedWorld>();
    const bool ok = readWorldFile(slot, *staged);
    if (ok) commitWorld(*staged);
    Stream::close(slot); // after the commit: the staged map lives in the stream's buffer
    if (g_worldFileHooks.loaded) g_worldFileHooks.loaded(ok);
    g_worldLoading = false;
    releaseView();
    return ok;
}
