#include "world/world_create.h"
#include "world/production_table.h"
#include "world/train_sides.h"

#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/memory.h"
#include "engine/options.h"
#include "engine/random.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/terrain_heights.h"
#include "world/terrain_tiles.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kNewWorldTerrain = 6; // the terrain a new world is laid with
constexpr uint8_t kNoSeat = 255;
constexpr uint8_t kSlotInUse = 1;
int32_t g_lastWidth = -1, g_lastHeight = -1;

template <typename T> void fillBytes(T& object, int value) {
    std::memset(static_cast<void*>(&object), value, sizeof(T));
}

int32_t clampStartYear(int32_t year) {
    return (year < 1800 || year > 2100) ? 1830 : year;
}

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
    g_scenario.setting565 = g_scenario.setting566 = 1;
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
    teardown(&g_trainTable, g_worldLayerHooks.deleteTrain);
    clearTrainSides();
    if (g_worldLayerHooks.clearMapEffects) g_worldLayerHooks.clearMapEffects();
    teardown(&g_trainUnitTable, nullptr);
    teardown(&g_eventTable, deleteEvent);
    teardown(&g_buildingTable, g_worldLayerHooks.deleteBuilding);
    teardown(&g_buildingGroundCellTable, nullptr);
    teardown(&g_cityTable, g_worldLayerHooks.deleteCity);
    teardown(&g_territoryTable, deleteTerritory);
    teardown(&g_companyTable, g_worldLayerHooks.deleteCompany);
    teardown(&g_stationTable, g_worldLayerHooks.deleteStation);
    teardown(&g_stationLinkTable, nullptr);
    teardown(&g_mapEffectTable, deleteSmokePuff);
    teardown(&g_newsItemTable, deleteNewsItem);
    teardown(&g_playerTable, g_worldLayerHooks.deletePlayer);
    teardown(&g_cargoLoadTable, g_worldLayerHooks.deleteCargoLoad);
    teardown(&g_trackReservationTable, deleteTrackReservation);
    teardown(&g_trackPieceTable, deleteTrackPiece);
    teardown(&g_cellObjectTable, nullptr);
    freeAndClear(&g_mapCells);
    freeAndClear(&g_mapCorners);
    g_mapWidth = g_mapHeight = 0;
    if (g_worldLayerHooks.clockStops) g_worldLayerHooks.clockStops();
    clearMessageHistory();
    g_worldTearingDown = false;
    clearDeferredMessages();
}

void resetGameOptions(uint32_t first, uint8_t campaignByte) {
    fillBytes(g_gameOptions, 0);
    g_gameOptions.first = first;
    g_gameOptions.v22 = -1;
    // Five of the campaign screen's panes start broken.
    for (int pane : {0, 5, 9, 12, 14})
        g_gameOptions.brokenPanes[pane] = 1;
    g_gameOptions.campaignSet = campaignByte;
}

namespace {
// Rows left unused take chairman profile i's portrait and texts. Row 0 is the neutral profile, not the
// local player's options: the rows reach shared player records, alike on every machine.
void fillPlayerNameTable() {
    for (int32_t row = 0; row < int32_t(std::size(g_playerNames)) && row < kChairmanProfileRows; ++row) {
        PlayerNameRow& names = g_playerNames[row];
        if (names.portrait >= 0) continue;
        const ChairmanProfile& profile = kChairmanProfiles[row];
        names.portrait = profile.portrait;
        copyStringN(names.name, getText(profile.nameText), sizeof names.name - 1);
        copyStringN(names.secondName, getText(profile.biographyText), sizeof names.secondName - 1);
    }
}

// A game start seats the roster by the set-up record's player slots, last to first: a slot not in use
// takes its player out of the game; a used one seats a human when it names a seat, shows the player's
// company on the machine whose seat it is, takes the seat's network player, gives the player the
// portrait and both names of his name-table row (in a game of several seats, the portrait and names the
// seat chose)
// and drops what he had pending from the map. Every player's four counters start at 0.
void seatRosterFromSetup() {
    const bool networked = getSeatCount() >= 2;
    const int32_t ownSeat = getLocalSeatIndex();
    for (int32_t n = getPlayerCount() - 1; n >= 0; --n) {
        PlayerRecord* player = getRosterPlayerRecord(n);
        if (!player) continue;
        std::memset(player->cleared1332, 0, sizeof player->cleared1332); // the four per-player counters
        const uint8_t* slot = n < int32_t(std::size(g_gameSetup.slots)) ? g_gameSetup.slots[n] : nullptr;
        if (!slot || !(slot[3] & kSlotInUse)) {
            if (g_worldLayerHooks.retirePlayer) g_worldLayerHooks.retirePlayer(player);
            continue;
        }
        const uint8_t seat = slot[1];
        if (seat != kNoSeat) player->human = 1;
        if (seat != kNoSeat && int32_t(seat) == ownSeat) selectCompanyView(player->id);
        const NetPlayerRow* row = seat != kNoSeat ? getNetPlayerByIndex(seat + 1) : nullptr;
        player->netPlayerId = row ? row->playerId : 0;
        const PlayerNameRow& names = g_playerNames[slot[0] < std::size(g_playerNames) ? slot[0] : 0];
        // A seat of a game of several seats brings the portrait it chose with its names.
        if (networked && row)
            player->portrait = row->portrait;
        else if (names.portrait >= 0)
            player->portrait = static_cast<uint8_t>(names.portrait);
        copyStringN(player->name, networked && row ? row->name : names.name, sizeof player->name - 1);
        copyStringN(player->biography, networked && row ? row->profileText : names.secondName,
                    sizeof player->biography - 1);
        player->marginDeadline = 0;
        player->lastFailedVoteTime = 0;
    }
}
} // namespace

void setUpScenarioRoster() {
    holdView();
    fillPlayerNameTable();
    if (g_mapEditorMode) {
        const int32_t year = clampStartYear(static_cast<int32_t>(g_scenario.startYear));
        g_scenario.startYear = static_cast<uint32_t>(year);
        setGameDate(GameDate{static_cast<uint16_t>(year), 1, 1, 1, 1}, 61);
        const auto createPlayer = g_worldLayerHooks.createPlayer;
        if (recordCount(g_playerTable) == 0 && createPlayer)
            createPlayer(g_playerNames[0].portrait, g_playerNames[0].name, g_playerNames[0].secondName, 0);
        for (int32_t n = 0; n < getPlayerCount(); ++n)
            if (PlayerRecord* player = getRosterPlayerRecord(n)) player->human = 1;
        if (PlayerRecord* first = getRosterPlayerRecord(0)) selectCompanyView(first->id);
    } else {
        seatRosterFromSetup();
    }
    const auto createCompany = g_worldLayerHooks.createCompany;
    if (g_gameState.v14482 != 0 && g_currentCompanyId <= 0 && g_localPlayerId > 0 && createCompany)
        createCompany(g_localPlayerId, 0, getText(29), 500000);
    if (const auto initAccess = g_worldLayerHooks.initTerritoryAccess)
        for (int32_t n = 0; n < getCompanyCount(); ++n)
            if (CompanyRecord* company = getRosterCompanyRecord(n)) initAccess(company);
    if (g_territoryTable)
        for (uint32_t id = g_territoryTable->firstId(); id != 0; id = g_territoryTable->nextId(id)) {
            TerritoryRecord* territory = getTerritoryRecord(id);
            std::memset(territory->counters, 0, sizeof territory->counters);
            std::memset(&territory->effects, 0, sizeof territory->effects);
        }
    if (g_stationTable)
        for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id))
            getStationRecord(id)->served = 0;
    releaseView();
    refreshAfterWorldChange();
}

void beginScenario() {
    if (g_gameState.speed < 3) g_gameState.speed = 3;
    g_gameState.worldBegun = 1;
    const WorldLayerHooks& h = g_worldLayerHooks;
    if (h.showSpeedAfterLoad) h.showSpeedAfterLoad();
    const int32_t a = g_gameSetup.difficulty & 7, b = (g_gameSetup.difficulty >> 3) & 7;
    uint8_t* d = g_gameState.difficulty;
    d[0] = d[1] = b >= 2;
    d[2] = d[3] = b >= 1;
    d[4] = a >= 2;
    d[5] = a == 0;
    d[6] = static_cast<uint8_t>(a);
    g_gameState.banditLevel = static_cast<int16_t>(g_gameState.banditTarget);
    g_scenario.startYear = static_cast<uint32_t>(clampStartYear(static_cast<int32_t>(g_scenario.startYear)));
    if (g_gameSetup.startYear != 0) {
        GameDate date = g_gameState.startDate;
        date.year = static_cast<uint16_t>(clampStartYear(g_gameSetup.startYear));
        setGameDate(date, date.hour * 60 + date.minute);
    }
    if (h.clockStarts) h.clockStarts(g_gameState.minuteCounter);
    g_worldStarted = true;
    if (h.refreshCityLinks) h.refreshCityLinks();
    if (h.countCellsPerTerritory) h.countCellsPerTerritory();
    if (h.updateAllCities) h.updateAllCities(1);
    if (h.runWeeklyUpdate) h.runWeeklyUpdate();
    if (g_companyTable)
        for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id))
            getCompanyRecord(id)->revenueFactor = 1.0f;
    if (g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
            PlayerRecord* player = getPlayerRecord(id);
            player->aiKey = randomRange(-32767, 32767);
            const int32_t row =
                player->profile >= 0 && player->profile < kChairmanProfileRows ? player->profile : 0;
            const double days =
                (randomRange(-80, 80) + 60) + (200.0 - kChairmanProfiles[row].traits[0]) * 1.5;
            const double patience = std::clamp(std::trunc(days * 1440.0), 72000.0, 576000.0);
            player->nextActionTime = static_cast<uint32_t>(patience + (4 - a - b) * 80);
        }
    std::memset(g_gameState.cleared505, 0, sizeof g_gameState.cleared505);
    for (RewardRow& seat : g_gameState.rewards) {
        seat.flags &= ~1;
        const bool named = strnlen(seat.name, sizeof seat.name) >= 2;
        seat.flags = named ? (seat.flags | 2) : (seat.flags & ~2);
    }
}

void applyScenarioTuning() {
    if (g_scenario.cargoSet == 0) {
        ScenarioTuning& t = g_scenarioTuning;
        if (g_scenario.factorSetting != 0) {
            t.factors[0] = 0.5f;
            t.factors[1] = 0.4f;
            t.factors[2] = g_scenario.factorSetting != 1 ? 0.2f : 0.3f;
        } else {
            t.factors[0] = 0.6f;
            t.factors[1] = 0.5f;
            t.factors[2] = 0.4f;
        }
        static constexpr int32_t kTimeouts[] = {8000, 6000, 5000};
        t.timeoutMs = kTimeouts[g_scenario.timeoutSetting < 3 ? g_scenario.timeoutSetting : 1];
        for (int r = 0; r < 4; ++r) {
            const CargoSettingSlot& slot = g_scenario.cargoSlots[r];
            TunedCargo& row = t.rows[r];
            row.mode = slot.mode;
            row.firstCargo = slot.firstCargo;
            row.secondCargo = slot.secondCargo;
            row.factor = slot.factor;
            // The second cargo counts only in mode 0, where it is the setting's one cargo.
            int32_t first = 1800;
            for (const uint8_t cargo : {slot.firstCargo, slot.mode == 0 ? slot.secondCargo : kNoCargoChoice})
                if (cargo < kCargoTypeRows)
                    first = std::max(first, static_cast<int32_t>(kCargoTypes[cargo].firstYear));
            row.firstYear = first;
            row.lastYear = 9999;
        }
    }
    updateRegionAvailability(28);
}

// The accepted-cargo lists follow the date.
void updateRegionAvailability(int32_t region) {
    rebuildAcceptedCargoList(region);
}

// Era 0 uses every cargo a slot of an enabled kind makes, besides passengers, mail and the dining car
// and caboose codes; era 1 exactly the alternative kinds 36 to 42.
void rebuildAvailableCargoKinds() {
    uint8_t* available = g_gameState.cargoAvailable;
    std::memset(available, 0, kCargoKinds);
    if (currentEra() != 0) {
        for (int k = 36; k <= 42; ++k)
            available[k] = 1;
        return;
    }
    // The special cargo set is a scenario of its three kinds alone.
    if (g_scenario.specialCargo != 0) {
        for (int k = 32; k <= 34; ++k)
            available[k] = 1;
        return;
    }
    for (int k : {0, 1, 44, 45})
        available[k] = 1;
    for (int r = 0; r < kRegionRows; ++r) {
        if (g_scenario.regions[r].disabled) continue;
        for (const ProductionSlot& slot : g_productionTable[0][r].slots)
            if (slot.outputCargo < kCargoKinds) available[slot.outputCargo] = 1;
    }
}

void refreshAfterWorldChange() {
    // The main screen sets its list tab, build panel, lists and info panel when it draws the marks.
    ViewHold hold;
    markWholeMap();
    markNewWorld();
}

void resetWorldState() {
    destroyWorldTables();
    fillBytes(g_scenario, 0);
    fillBytes(g_gameState, 0);
    fillBytes(g_gameOptions, 0);
    fillBytes(g_scenarioTuning, 0);
    fillBytes(g_playerNames, 0);
    fillBytes(g_gameSetup, 0);
    g_worldOptions = WorldOptionSwitches{};
    g_mapEditorMode = g_sandboxMode = g_worldStarted = g_worldLoading = false;
    g_lastWidth = g_lastHeight = -1;
    fillBytes(g_viewMapName, 0);
    resetCellContentsState();
    resetTerrainHeightsState();
    if (g_worldLayerHooks.resetRailwayState) g_worldLayerHooks.resetRailwayState();
    if (g_worldLayerHooks.resetView) g_worldLayerHooks.resetView();
    resetGameRulesState();
    resetViewMarks();
    g_worldFileHooks = {};
}
