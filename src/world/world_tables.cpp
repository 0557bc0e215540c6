/*
 * Holds the global record tables of the world and of the command queues, and gives typed access to
 * them by id, by position and through the current selections. Tables start null and are built from
 * two definition lists. Queue entries own heap messages, so the queues have to be emptied through
 * their deleters before their tables are freed. The company and player rosters live in the shared
 * game state, apart from the tables, so a roster entry can outlast its record and is checked on
 * reading. Seat queries answer from the network session or, without one, for a lone player.
 */
#include "world/world_tables.h"

#include "engine/memory.h"
#include "engine/options.h"
#include "world/event_records.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/world.h"

#include <cstring>

// Null until createWorldTables runs; makeTable takes null as the sign that a table has yet to be
// built.
RecordTable* g_stationTable;
RecordTable* g_trainTable;
RecordTable* g_playerTable;
RecordTable* g_companyTable;
RecordTable* g_trainUnitTable;
RecordTable* g_buildingTable;
RecordTable* g_mapEffectTable;
RecordTable* g_cellObjectTable;
RecordTable* g_cargoLoadTable;
RecordTable* g_trackReservationTable;
RecordTable* g_trackPieceTable;
RecordTable* g_stationLinkTable;
RecordTable* g_cityTable;
RecordTable* g_buildingGroundCellTable;
// computeWorldHash leaves out this table, so news that differs between machines does not change
// the hash.
RecordTable* g_newsItemTable;
RecordTable* g_eventTable;
RecordTable* g_companyProposalTable;
RecordTable* g_shareholderVoteTable;
RecordTable* g_territoryTable;

RecordTable* g_localCommandQueue;
RecordTable* g_outgoingCommandQueue;
RecordTable* g_heldCommandMessages;
RecordTable* g_delayedNetMessages;

// These are record ids kept as signed numbers, where 0 or less means nothing is selected. The
// deleters here do not clear them when the record goes.
int32_t g_localPlayerId;
int32_t g_currentCompanyId;
int32_t g_selectedStationId;
int32_t g_selectedTrainId;
int32_t g_shownCompanyId;
int32_t g_shownPlayerId;

namespace {

// One row holds the global to fill and the arguments for RecordTable::init. computeWorldHash mixes
// in a table's capacity, so sizes that alter the capacity of a hashed table alter the hash as
// well.
struct TableDef {
    RecordTable** table;
    uint32_t kind, recordSize, initial, growth;
    bool ordered, reuse;
};

// The world tables in creation order.
constexpr TableDef kWorldTables[] = {
    {&g_stationTable, 5, sizeof(StationRecord), 30, 10, true, true},
    {&g_trainTable, 1, sizeof(TrainRecord), 50, 10, true, true},
    {&g_playerTable, 3, sizeof(PlayerRecord), 3, 2, true, true},
    {&g_companyTable, 4, sizeof(CompanyRecord), 2, 2, true, true},
    {&g_trainUnitTable, 7, sizeof(TrainUnitRecord), 50, 50, false, true},
    {&g_buildingTable, 8, sizeof(BuildingRecord), 50, 20, true, true},
    {&g_mapEffectTable, 9, sizeof(MapEffectRecord), 50, 20, true, true},
    {&g_cellObjectTable, 2, sizeof(CellObject), 100, 200, false, true},
    {&g_cargoLoadTable, 11, sizeof(CargoLoadRecord), 100, 200, false, true},
    {&g_trackReservationTable, 12, sizeof(TrackReservation), 100, 200, false, true},
    {&g_trackPieceTable, 13, sizeof(TrackPiece), 100, 200, false, true},
    {&g_stationLinkTable, 10, sizeof(StationLinkRecord), 100, 200, false, true},
    {&g_cityTable, 14, sizeof(CityRecord), 10, 10, true, true},
    {&g_buildingGroundCellTable, 15, sizeof(BuildingGroundCell), 100, 100, false, true},
    {&g_newsItemTable, 20, sizeof(NewsItem), 20, 10, true, true},
    {&g_eventTable, 21, sizeof(ScenarioEventRecord), 5, 5, true, true},
    {&g_companyProposalTable, 22, sizeof(CompanyProposal), 5, 5, true, true},
    {&g_shareholderVoteTable, 23, sizeof(ShareholderVoteRecord), 5, 5, true, true},
    {&g_territoryTable, 24, sizeof(TerritoryRecord), 3, 2, true, true},
};

constexpr TableDef kQueueTables[] = {
    {&g_localCommandQueue, 16, sizeof(CommandQueueEntry), 10, 10, true, false},
    {&g_heldCommandMessages, 25, sizeof(HeldCommandMessage), 10, 10, true, false},
    {&g_outgoingCommandQueue, 16, sizeof(CommandQueueEntry), 10, 10, true, false},
    {&g_delayedNetMessages, 26, sizeof(DelayedNetMessage), 1, 5, true, false},
};

void makeTable(const TableDef& def) {
    // An existing table is kept with its records, so a second create call adds only what is
    // missing. A caller that wants empty tables has to free or clear them first.
    if (*def.table) return;
    auto* table = new RecordTable();
    table->init(def.recordSize, def.initial, def.growth, def.kind, def.ordered, def.reuse);
    *def.table = table;
}

template <typename T> T* recordAtPosition(RecordTable* table, int32_t n) {
    if (!table || n < 0 || static_cast<uint32_t>(n) >= table->count) return nullptr;
    return reinterpret_cast<T*>(table->atPosition(n));
}

// Frees the slot of a live id; a dead or out-of-range id is left alone.
void removeLive(RecordTable* table, uint32_t id) {
    if (isLiveRecord(table, id)) table->remove(id);
}

// Queue entries own a heap copy of their message.
template <typename T> void deleteQueueEntry(RecordTable* table, uint32_t id, void* T::*slot) {
    if (!isLiveRecord(table, id)) return;
    T* entry = reinterpret_cast<T*>(table->at(id));
    // The pointer sits inside the slot, so the message is freed before the slot goes; after the
    // removal the entry may no longer be read. The member pointer lets one body serve records that
    // call the field command or message.
    freeAndClear(&(entry->*slot));
    table->remove(id);
}

} // namespace

void createWorldTables() {
    for (const TableDef& def : kWorldTables)
        makeTable(def);
}

void createCommandQueueTables() {
    for (const TableDef& def : kQueueTables)
        makeTable(def);
}

void freeRecordTable(RecordTable** table) {
    // With the pointer set back to null, makeTable can build the table afresh and a second call
    // does nothing. Messages owned by queue entries are not freed here.
    if (!*table) return;
    (*table)->clear();
    delete *table;
    *table = nullptr;
}

void clearCommandQueues() {
    const struct {
        RecordTable* table;
        void (*del)(uint32_t);
    } queues[] = {{g_localCommandQueue, deleteLocalCommandEntry},
                  {g_heldCommandMessages, deleteHeldCommandMessage},
                  {g_outgoingCommandQueue, deleteOutgoingCommandEntry},
                  {g_delayedNetMessages, deleteDelayedNetMessage}};
    for (const auto& q : queues) {
        if (!q.table) continue;
        // The head is read again after each deletion, since the entry just deleted was the head.
        // Going through the deleters, and not the table's own clear, is what frees the messages.
        while (q.table->count > 0 && q.table->head != 0)
            q.del(q.table->head);
    }
}

void destroyCommandQueueTables() {
    // Must come first: freeRecordTable drops the slots, and with them the queues' pointers to
    // their messages.
    clearCommandQueues();
    for (const TableDef& def : kQueueTables)
        freeRecordTable(def.table);
}

MapEffectRecord* getMapEffectRecord(uint32_t id) {
    return recordById<MapEffectRecord>(g_mapEffectTable, id);
}
StationLinkRecord* getStationLinkRecord(uint32_t id) {
    return recordById<StationLinkRecord>(g_stationLinkTable, id);
}
CityRecord* getCityRecord(uint32_t id) {
    return recordById<CityRecord>(g_cityTable, id);
}
BuildingGroundCell* getBuildingGroundCell(uint32_t id) {
    return recordById<BuildingGroundCell>(g_buildingGroundCellTable, id);
}
NewsItem* getNewsItem(uint32_t id) {
    return recordById<NewsItem>(g_newsItemTable, id);
}
ScenarioEventRecord* getScenarioEventRecord(uint32_t id) {
    return recordById<ScenarioEventRecord>(g_eventTable, id);
}
CompanyProposal* getCompanyProposal(uint32_t id) {
    return recordById<CompanyProposal>(g_companyProposalTable, id);
}
ShareholderVoteRecord* getShareholderVoteRecord(uint32_t id) {
    return recordById<ShareholderVoteRecord>(g_shareholderVoteTable, id);
}
CommandQueueEntry* getLocalCommandEntry(uint32_t id) {
    return recordById<CommandQueueEntry>(g_localCommandQueue, id);
}
CommandQueueEntry* getOutgoingCommandEntry(uint32_t id) {
    return recordById<CommandQueueEntry>(g_outgoingCommandQueue, id);
}
HeldCommandMessage* getHeldCommandMessage(uint32_t id) {
    return recordById<HeldCommandMessage>(g_heldCommandMessages, id);
}
DelayedNetMessage* getDelayedNetMessage(uint32_t id) {
    return recordById<DelayedNetMessage>(g_delayedNetMessages, id);
}

// n is a position counted from 0, not an id: with 3 records, 0 to 2 give a record and 3 gives
// null. A removal can shift positions, so keep ids, not positions, across deletions.
TrainRecord* getNthTrainRecord(int32_t n) {
    return recordAtPosition<TrainRecord>(g_trainTable, n);
}
PlayerRecord* getNthPlayerRecord(int32_t n) {
    return recordAtPosition<PlayerRecord>(g_playerTable, n);
}
CompanyRecord* getNthCompanyRecord(int32_t n) {
    return recordAtPosition<CompanyRecord>(g_companyTable, n);
}
StationRecord* getNthStationRecord(int32_t n) {
    return recordAtPosition<StationRecord>(g_stationTable, n);
}
BuildingRecord* getNthBuildingRecord(int32_t n) {
    return recordAtPosition<BuildingRecord>(g_buildingTable, n);
}
CityRecord* getNthCityRecord(int32_t n) {
    return recordAtPosition<CityRecord>(g_cityTable, n);
}
NewsItem* getNthNewsItem(int32_t n) {
    return recordAtPosition<NewsItem>(g_newsItemTable, n);
}
ScenarioEventRecord* getNthScenarioEventRecord(int32_t n) {
    return recordAtPosition<ScenarioEventRecord>(g_eventTable, n);
}
CompanyProposal* getNthCompanyProposal(int32_t n) {
    return recordAtPosition<CompanyProposal>(g_companyProposalTable, n);
}
ShareholderVoteRecord* getNthShareholderVoteRecord(int32_t n) {
    return recordAtPosition<ShareholderVoteRecord>(g_shareholderVoteTable, n);
}
TerritoryRecord* getNthTerritoryRecord(int32_t n) {
    return recordAtPosition<TerritoryRecord>(g_territoryTable, n);
}
CommandQueueEntry* getNthLocalCommandEntry(int32_t n) {
    return recordAtPosition<CommandQueueEntry>(g_localCommandQueue, n);
}
CommandQueueEntry* getNthOutgoingCommandEntry(int32_t n) {
    return recordAtPosition<CommandQueueEntry>(g_outgoingCommandQueue, n);
}
HeldCommandMessage* getNthHeldCommandMessage(int32_t n) {
    return recordAtPosition<HeldCommandMessage>(g_heldCommandMessages, n);
}
DelayedNetMessage* getNthDelayedNetMessage(int32_t n) {
    return recordAtPosition<DelayedNetMessage>(g_delayedNetMessages, n);
}

// Only the slot is freed in this and the other one-line removeLive deleters; whatever else still
// names the id is not touched.
void deleteTrackPiece(uint32_t id) {
    removeLive(g_trackPieceTable, id);
}
void deleteTrackReservation(uint32_t id) {
    removeLive(g_trackReservationTable, id);
}
void deleteNewsItem(uint32_t id) {
    removeLive(g_newsItemTable, id);
}
void deleteBuildingGroundCell(uint32_t id) {
    removeLive(g_buildingGroundCellTable, id);
}
void deleteTerritory(uint32_t id) {
    removeLive(g_territoryTable, id);
}
void deleteCompanyProposal(uint32_t id) {
    removeLive(g_companyProposalTable, id);
}
void deleteShareholderVote(uint32_t id) {
    removeLive(g_shareholderVoteTable, id);
}

// The event's texts and token arrays live beside the record and go with it: a reused id starts empty.
void deleteEvent(uint32_t id) {
    if (!isLiveRecord(g_eventTable, id)) return;
    g_eventTable->remove(id);
    dropEventTexts(id);
}

void deleteSmokePuff(uint32_t id) {
    if (!isLiveRecord(g_mapEffectTable, id)) return;
    const MapEffectRecord* effect = getMapEffectRecord(id);
    // The effect is unlinked from its cell first, while its x and y can still be read; otherwise
    // the cell would go on naming a removed record. Where cellAtChecked gives no cell, only the
    // record goes.
    if (MapCell* cell = cellAtChecked(effect->x, effect->y)) removeCellObject(cell, kCellObjectMapEffect, id);
    g_mapEffectTable->remove(id);
}

// clearCommandQueues relies on each of the four queue deleters removing the live entry it is
// given, or its loop would not end.
void deleteLocalCommandEntry(uint32_t id) {
    deleteQueueEntry<CommandQueueEntry>(g_localCommandQueue, id, &CommandQueueEntry::command);
}
void deleteOutgoingCommandEntry(uint32_t id) {
    deleteQueueEntry<CommandQueueEntry>(g_outgoingCommandQueue, id, &CommandQueueEntry::command);
}
void deleteHeldCommandMessage(uint32_t id) {
    deleteQueueEntry<HeldCommandMessage>(g_heldCommandMessages, id, &HeldCommandMessage::message);
}
void deleteDelayedNetMessage(uint32_t id) {
    deleteQueueEntry<DelayedNetMessage>(g_delayedNetMessages, id, &DelayedNetMessage::message);
}

// A station belongs to its owner and to every company whose main network its group is.
bool StationRecord::isOwnedBy(const StationRecord* station, uint32_t companyId) {
    // The owner test needs no company record. Failing that, a station of company 2 in group 7 also
    // counts as company 5's when 5 has 7 as its main group.
    if (station->owner == companyId) return true;
    const CompanyRecord* company = getCompanyRecord(companyId);
    return company && company->mainGroup == station->group;
}

namespace {
template <typename T> T* selection(int32_t id, T* (*get)(uint32_t)) {
    // The sign test keeps a negative id from turning into a huge unsigned one.
    return id > 0 ? get(static_cast<uint32_t>(id)) : nullptr;
}
} // namespace

PlayerRecord* getLocalPlayerRecord() {
    return selection(g_localPlayerId, getPlayerRecord);
}
CompanyRecord* getCurrentCompanyRecord() {
    return selection(g_currentCompanyId, getCompanyRecord);
}
StationRecord* getSelectedStationRecord() {
    return selection(g_selectedStationId, getStationRecord);
}
TrainRecord* getSelectedTrainRecord() {
    return selection(g_selectedTrainId, getTrainRecord);
}
CompanyRecord* getShownCompanyRecord() {
    return selection(g_shownCompanyId, getCompanyRecord);
}
PlayerRecord* getShownPlayerRecord() {
    return selection(g_shownPlayerId, getPlayerRecord);
}

void resetWorldSelections() {
    g_localPlayerId = g_currentCompanyId = g_selectedStationId = 0;
    g_selectedTrainId = g_shownCompanyId = g_shownPlayerId = 0;
}

namespace {
// The count is saved, so a loaded value is clamped before it indexes the roster.
int32_t rosterCount(int32_t count) {
    // A stored -3 counts as 0 and anything above kRosterSize as kRosterSize, so a loop up to the
    // result stays inside the array.
    return count < 0 ? 0 : (count > kRosterSize ? kRosterSize : count);
}

// The roster lives in a packed block, so its fields are passed by value and the ids one by one.
template <size_t N> int32_t rosterAdd(int32_t count, uint16_t (&ids)[N], uint32_t id) {
    int32_t n = rosterCount(count);
    // A full roster drops the new id without telling the caller. Nothing looks for duplicates, so
    // adding an id twice lists it twice.
    if (n >= kRosterSize) return n;
    ids[n] = static_cast<uint16_t>(id);
    return n + 1;
}

template <size_t N> int32_t rosterRemove(int32_t count, uint16_t (&ids)[N], uint32_t id) {
    int32_t n = rosterCount(count);
    for (int32_t i = 0; i < n; ++i) {
        if (ids[i] != id) continue;
        // Closes the gap in order, then the freed end is zeroed: removing 7 from 4, 7, 9 leaves 4,
        // 9, 0 and a count of 2. Just the first match goes.
        for (int32_t j = i; j + 1 < n; ++j)
            ids[j] = ids[j + 1];
        ids[n - 1] = 0;
        return n - 1;
    }
    return count;
}
} // namespace

int32_t getCompanyCount() {
    return rosterCount(g_gameState.companyCount);
}
CompanyRecord* getRosterCompanyRecord(int32_t n) {
    if (n < 0 || n >= getCompanyCount()) return nullptr;
    uint32_t id = g_gameState.companies[n];
    // A roster entry may name a record already deleted, so a caller looping up to getCompanyCount
    // has to expect null in the middle.
    return isLiveRecord(g_companyTable, id) ? getCompanyRecord(id) : nullptr;
}
void addRosterCompany(uint32_t companyId) {
    g_gameState.companyCount = rosterAdd(g_gameState.companyCount, g_gameState.companies, companyId);
}
void removeRosterCompany(uint32_t companyId) {
    g_gameState.companyCount = rosterRemove(g_gameState.companyCount, g_gameState.companies, companyId);
}

int32_t getPlayerCount() {
    return rosterCount(g_gameState.playerCount);
}
PlayerRecord* getRosterPlayerRecord(int32_t n) {
    if (n < 0 || n >= getPlayerCount()) return nullptr;
    uint32_t id = g_gameState.players[n];
    return isLiveRecord(g_playerTable, id) ? getPlayerRecord(id) : nullptr;
}
void addRosterPlayer(uint32_t playerId) {
    g_gameState.playerCount = rosterAdd(g_gameState.playerCount, g_gameState.players, playerId);
}
void removeRosterPlayer(uint32_t playerId) {
    g_gameState.playerCount = rosterRemove(g_gameState.playerCount, g_gameState.players, playerId);
}

int32_t countPlayersOutsideRoster() {
    // Five records and a roster of three give 2. The difference is right only while roster entries
    // are live and distinct, so a deleted player has to leave the roster as well.
    return recordCount(g_playerTable) - getPlayerCount();
}

PlayerRecord* getNthRetiredPlayerRecord(int32_t n) {
    if (!g_playerTable || n < 0) return nullptr;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
        PlayerRecord* player = getPlayerRecord(id);
        // n falls only on a player whose active is 0, as && skips the rest for the others: with
        // flags 1, 0, 1, 0 and n = 1, the fourth player is returned.
        if (player->active == 0 && n-- == 0) return player;
    }
    return nullptr;
}

int32_t getSeatCount() {
    int32_t n = getNetPlayerCount();
    // A game without network players still has one seat, so callers never get 0.
    return n < 1 ? 1 : n;
}

const char* getLocalSeatName(int32_t seat) {
    // Without network players the seat number is ignored and the name comes from the options. A
    // missing row or missing options give an empty string, not null.
    if (getNetPlayerCount() > 0) {
        const NetPlayerRow* row = getNetPlayerByIndex(seat);
        return row ? row->name : "";
    }
    return g_options ? g_options->playerName : "";
}

int32_t getLocalSeatIndex() {
    int32_t count = getNetPlayerCount();
    if (count <= 0) return 0;
    uint32_t own = getOwnNetPlayerId();
    for (int32_t i = 0; i < count; ++i) {
        // Rows are asked for from 1 but the result counts from 0: the own player in row 3 gives 2.
        const NetPlayerRow* row = getNetPlayerByIndex(i + 1);
        if (row && row->playerId == own) return i;
    }
    // No row carries the own id; test for -1 before using the result as an index.
    return -1;
}
