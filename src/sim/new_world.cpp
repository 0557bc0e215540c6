#include "sim/new_world.h"

#include "economy/economy_calls.h"
#include "economy/event_effects.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/options.h"
#include "engine/random.h"
#include "railway/map_effects.h"
#include "railway/railway_calls.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_records.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/terrain_heights.h"
#include "world/terrain_tiles.h"
#include "world/train_sides.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstring>

namespace {

constexpr int32_t kNewWorldTerrain = 6; // the terrain a new world is laid with
int32_t g_lastWidth = -1, g_lastHeight = -1;

// Deletes every live record through the table's own delete, then empties and frees the table.
void teardown(RecordTable** table, void (*del)(uint32_t)) {
    if (!*table) return;
    if (del)
        for (uint32_t id = 1; id < (*table)->capacity; ++id)
            if (isLiveRecord(*table, id)) del(id);
    freeRecordTable(table);
}

void setScenarioDefaults() {
    fillBytes(g_scenario, 0);
    std::memset(g_scenario.profileAllowed, 1, sizeof g_scenario.profileAllowed);
    g_scenario.profileAllowed[0] = 0;
    g_scenario.computerExpansionSetting = g_scenario.computerFinanceSetting = 1;
    g_scenario.timeoutSetting = 1;
    g_scenario.factorSetting = 1;
    g_scenario.startYear = 1830;
    g_scenario.pricePercent = 100;
    g_scenario.inflation = 0.005f;
    // Each tuning row starts with its number and the bytes 15 and 39; row 0's head comes before the
    // first cargo setting, the others close the setting before them.
    for (uint16_t r = 0; r < 4; ++r) {
        uint8_t* head = r == 0 ? g_scenario.tuningHead : g_scenario.cargoSlots[r - 1].nextRowHead;
        head[0] = uint8_t(r);
        head[1] = 0;
        head[2] = 15;
        head[3] = 39;
        CargoSettingSlot& slot = g_scenario.cargoSlots[r];
        slot.mode = 1;
        slot.firstCargo = slot.secondCargo = kNoCargoChoice;
        slot.factor = 1.0f;
        slot.byte15 = kNoCargoChoice;
    }
    for (int r = 0; r < kRegionRows; ++r) {
        g_scenario.regions[r].disabled = r >= 49 ? 1 : 0;
        g_scenario.regions[r].chance = 100;
        g_scenario.regions[r].value2 = 2;
    }
    // The scenario's names start as copies of the default names once the texts that hold them are fixed.
}

void setGameStateDefaults() {
    fillBytes(g_gameState, 0);
    GameStateBlock& s = g_gameState;
    s.running = 1;
    s.speed = 3;
    s.v46 = s.v50 = -1;
    std::memset(s.flags336, 1, sizeof s.flags336);
    s.v380 = 257;
    s.v382 = 1;
    std::memset(s.engineEnabled, 1, sizeof s.engineEnabled);
    std::memset(s.flags449, 1, sizeof s.flags449);
    std::memset(s.rules, 1, sizeof s.rules);
    s.tradeFeeRate = 0.03f;
    s.marketStability = 100.0f;
    s.minimumCreditRating = 5.0f;
    s.worldGrowthFactor = kStartingGrowthFactor;
    s.v497 = 2;
    s.trainNameSuffix = static_cast<uint16_t>(randomRange(0, 4));
    s.random721 = static_cast<uint32_t>(randomRange(0, 1000));
    s.speedSetting = 3;
    s.boxMin[0] = s.boxMin[1] = 9999;
    s.boxMax[0] = s.boxMax[1] = -1;
    s.banditTarget = 20;
    for (RewardRow& seat : s.rewards) {
        if (g_options) copyStringN(seat.name, g_options->playerName, sizeof seat.name - 1);
        seat.flags &= ~3;
        seat.firstYear = 0;
    }
    s.referenceValue = 10;
    setGameDate(GameDate{1830, 1, 1, 0, 0}, 0);
}

// The cells come zeroed; laying the ground draws from the game stream.
void resetCells(bool layGround) {
    if (!layGround) return;
    const int64_t cells = int64_t(g_mapWidth) * g_mapHeight;
    paintTerrainRect(0, 0, g_mapWidth, g_mapHeight, kNewWorldTerrain, 0, 1, 0, 1);
    for (int64_t i = 0; i < cells; ++i) {
        MapCell& c = g_mapCells[i];
        c.tile &= 0xFFC0;
        c.subtype &= ~(0x20 | 0x80);
        c.flags = static_cast<uint8_t>((c.flags & ~(kCellFlat | kCellPreviewTrack | kCellHasDrawNodes)) |
                                       kCellFlat);
        c.objectHead = 0;
        c.trackPiece = 0;
        c.territory = 1;
        c.content = 0;
    }
    const int64_t corners = int64_t(g_mapWidth + 1) * (g_mapHeight + 1);
    for (int64_t i = 0; i < corners; ++i)
        g_mapCorners[i].height = 0;
}

struct GridFill {
    void (*fill)(const void*) = nullptr;
    const void* context = nullptr;
};

void createWorld(uint32_t width, uint32_t height, bool layGround, GridFill fill = {}) {
    holdView();
    destroyWorldTables();
    if (width == 0 || height == 0 || width > kMaxMapSide || height > kMaxMapSide) width = height = 0;
    g_mapWidth = static_cast<int32_t>(width);
    g_mapHeight = static_cast<int32_t>(height);
    createWorldTables();
    linkEngineAndCarTypes();
    const size_t cellBytes = size_t(width) * height * sizeof(MapCell);
    const size_t cornerBytes = size_t(width + 1) * (height + 1) * sizeof(MapCorner);
    g_mapCells = static_cast<MapCell*>(memAlloc(cellBytes));
    g_mapCorners = static_cast<MapCorner*>(memAlloc(cornerBytes));
    if (!g_mapCells || !g_mapCorners) {
        freeAndClear(&g_mapCells);
        freeAndClear(&g_mapCorners);
        g_mapWidth = g_mapHeight = 0;
    } else if (fill.fill) {
        fill.fill(fill.context);
    } else {
        // The screen shown while the world is made reads the cells' draw lists.
        std::memset(static_cast<void*>(g_mapCells), 0, cellBytes);
        std::memset(static_cast<void*>(g_mapCorners), 0, cornerBytes);
    }
    // The map view's rotation caches are freed only for a new size.
    const bool sizeChanged = g_mapWidth != g_lastWidth || g_mapHeight != g_lastHeight;
    g_lastWidth = g_mapWidth;
    g_lastHeight = g_mapHeight;

    for (PlayerNameRow& row : g_playerNames)
        row.portrait = -1;
    g_worldStarted = false;
    resetWorldSelections();

    resetProductionTable();
    setScenarioDefaults();
    setGameStateDefaults();
    applyScenarioTuning();
    for (int32_t kind = 0; kind < kRegionRows; ++kind)
        updateRegionAvailability(kind);
    rebuildAvailableCargoKinds();
    resetCells(layGround);
    if (g_viewMarkHooks.worldReplaced) g_viewMarkHooks.worldReplaced(sizeChanged);
    rebuildStationGroups();
    if (g_worldLayerHooks.showMainMap) g_worldLayerHooks.showMainMap();
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
    releaseView();
}

} // namespace

void createNewWorld(uint32_t width, uint32_t height) {
    createWorld(width, height, true);
}

void createWorldToLoad(uint32_t width, uint32_t height, void (*fillGrid)(const void*), const void* context) {
    createWorld(width, height, false, {fillGrid, context});
}

void destroyWorldTables() {
    // Each station removed would regroup every station left and look for its marks in every cell, all
    // of them going too: on the benchmark world a teardown cost more than a quarter of a game year.
    g_worldTearingDown = true;
    g_hiddenSwitches = HiddenGameSwitches{};
    resetWorldSelections();
    teardown(&g_companyProposalTable, deleteCompanyProposal);
    teardown(&g_shareholderVoteTable, deleteShareholderVote);
    teardown(&g_trainTable, deleteTrain);
    clearTrainSides();
    clearMapEffects();
    teardown(&g_trainUnitTable, nullptr);
    teardown(&g_eventTable, deleteEvent);
    teardown(&g_buildingTable, deleteBuilding);
    teardown(&g_buildingGroundCellTable, nullptr);
    teardown(&g_cityTable, deleteCity);
    teardown(&g_territoryTable, deleteTerritory);
    teardown(&g_companyTable, deleteCompany);
    teardown(&g_stationTable, deleteStationRecord);
    teardown(&g_stationLinkTable, nullptr);
    teardown(&g_mapEffectTable, deleteSmokePuff);
    teardown(&g_newsItemTable, deleteNewsItem);
    teardown(&g_playerTable, deletePlayer);
    teardown(&g_cargoLoadTable, deleteCargoLoad);
    teardown(&g_trackReservationTable, deleteTrackReservation);
    teardown(&g_trackPieceTable, deleteTrackPiece);
    teardown(&g_cellObjectTable, nullptr);
    freeAndClear(&g_mapCells);
    freeAndClear(&g_mapCorners);
    g_mapWidth = g_mapHeight = 0;
    g_commands.clockStarted = false; // the command clock stops with its world
    clearMessageHistory();
    g_worldTearingDown = false;
    dropWorldDeferredMessages();
    // This machine's outcome, fire-once marks and a scenario end still due belong to the world going.
    resetLocalEventState();
}

void resetWorldCreateState() {
    g_lastWidth = g_lastHeight = -1;
}
