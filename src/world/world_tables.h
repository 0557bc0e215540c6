// The world's record tables, their typed accessors, the rosters in play and the seat queries.
// Ids are table slots from 1; id 0 is none everywhere.
#pragma once
#include <cstdint>

#include "engine/record_table.h"
#include "world/records/economy.h"
#include "world/records/map.h"
#include "world/records/railway.h"

// One pointer per world table; null while no world exists or when the table could not be made.
extern RecordTable* g_stationTable;
extern RecordTable* g_trainTable;
extern RecordTable* g_playerTable;
extern RecordTable* g_companyTable;
extern RecordTable* g_trainUnitTable;
extern RecordTable* g_buildingTable;
extern RecordTable* g_mapEffectTable;
extern RecordTable* g_cellObjectTable;
extern RecordTable* g_cargoLoadTable;
extern RecordTable* g_trackReservationTable;
extern RecordTable* g_trackPieceTable;
extern RecordTable* g_stationLinkTable;
extern RecordTable* g_cityTable;
extern RecordTable* g_buildingGroundCellTable;
extern RecordTable* g_newsItemTable;
extern RecordTable* g_eventTable;
extern RecordTable* g_companyProposalTable;
extern RecordTable* g_shareholderVoteTable;
extern RecordTable* g_territoryTable;

// The command pipeline's queues; they live from start-up to shut-down. Not saved, so entries hold
// real pointers to their heap copies.
extern RecordTable* g_localCommandQueue;
extern RecordTable* g_outgoingCommandQueue;
extern RecordTable* g_heldCommandMessages;
extern RecordTable* g_delayedNetMessages;

struct CommandQueueEntry {
    void* command;
};
struct HeldCommandMessage {
    uint32_t size;
    void* message;
};
struct DelayedNetMessage {
    uint32_t size;
    uint32_t value1, value2;
    void* message;
};

// Makes the nineteen world tables in their creation order (an allocation failure leaves a table absent).
void createWorldTables();
// Makes the four queue tables; start-up calls it once.
void createCommandQueueTables();
// Empties and frees one table and clears its global; nothing for an absent table.
void freeRecordTable(RecordTable** table);
// Empties the four queue tables, freeing every entry's copy.
void clearCommandQueues();
// Frees the queue tables themselves (shut-down).
void destroyCommandQueueTables();

// True when the id names a record in use: ids read from files or peers are checked with this first.
inline bool isLiveRecord(const RecordTable* table, uint32_t id) {
    return table && id != 0 && !table->isFree(id);
}
// Number of records in use; 0 for an absent table.
inline int32_t recordCount(const RecordTable* table) {
    return table ? static_cast<int32_t>(table->count) : 0;
}

// The record of an id, unchecked beyond id 0 and an absent table (null). Inline, as the accessors
// below: the simulation's inner loops go through them.
template <typename T> T* recordById(RecordTable* table, uint32_t id) {
    if (!table || id == 0) return nullptr;
    return reinterpret_cast<T*>(table->at(id));
}

inline TrainRecord* getTrainRecord(uint32_t id) {
    return recordById<TrainRecord>(g_trainTable, id);
}
inline CellObject* getCellObject(uint32_t id) {
    return recordById<CellObject>(g_cellObjectTable, id);
}
inline PlayerRecord* getPlayerRecord(uint32_t id) {
    return recordById<PlayerRecord>(g_playerTable, id);
}
inline CompanyRecord* getCompanyRecord(uint32_t id) {
    return recordById<CompanyRecord>(g_companyTable, id);
}
inline StationRecord* getStationRecord(uint32_t id) {
    return recordById<StationRecord>(g_stationTable, id);
}
inline TrainUnitRecord* getTrainCarRecord(uint32_t id) {
    return recordById<TrainUnitRecord>(g_trainUnitTable, id);
}
inline BuildingRecord* getBuildingRecord(uint32_t id) {
    return recordById<BuildingRecord>(g_buildingTable, id);
}
MapEffectRecord* getMapEffectRecord(uint32_t id);
StationLinkRecord* getStationLinkRecord(uint32_t id);
inline CargoLoadRecord* getCargoLoadRecord(uint32_t id) {
    return recordById<CargoLoadRecord>(g_cargoLoadTable, id);
}
inline TrackReservation* getTrackReservation(uint32_t id) {
    return recordById<TrackReservation>(g_trackReservationTable, id);
}
inline TrackPiece* getTrackPiece(uint32_t id) {
    return recordById<TrackPiece>(g_trackPieceTable, id);
}
CityRecord* getCityRecord(uint32_t id);
BuildingGroundCell* getBuildingGroundCell(uint32_t id);
NewsItem* getNewsItem(uint32_t id);
ScenarioEventRecord* getScenarioEventRecord(uint32_t id);
CompanyProposal* getCompanyProposal(uint32_t id);
ShareholderVoteRecord* getShareholderVoteRecord(uint32_t id);
inline TerritoryRecord* getTerritoryRecord(uint32_t id) {
    return recordById<TerritoryRecord>(g_territoryTable, id);
}
CommandQueueEntry* getLocalCommandEntry(uint32_t id);
CommandQueueEntry* getOutgoingCommandEntry(uint32_t id);
HeldCommandMessage* getHeldCommandMessage(uint32_t id);
DelayedNetMessage* getDelayedNetMessage(uint32_t id);

TrainRecord* getNthTrainRecord(int32_t n);
PlayerRecord* getNthPlayerRecord(int32_t n);
CompanyRecord* getNthCompanyRecord(int32_t n);
StationRecord* getNthStationRecord(int32_t n);
BuildingRecord* getNthBuildingRecord(int32_t n);
CityRecord* getNthCityRecord(int32_t n);
NewsItem* getNthNewsItem(int32_t n);
ScenarioEventRecord* getNthScenarioEventRecord(int32_t n);
CompanyProposal* getNthCompanyProposal(int32_t n);
ShareholderVoteRecord* getNthShareholderVoteRecord(int32_t n);
TerritoryRecord* getNthTerritoryRecord(int32_t n);
CommandQueueEntry* getNthLocalCommandEntry(int32_t n);
CommandQueueEntry* getNthOutgoingCommandEntry(int32_t n);
HeldCommandMessage* getNthHeldCommandMessage(int32_t n);
DelayedNetMessage* getNthDelayedNetMessage(int32_t n);

// Deletes: the record's teardown, then its slot is freed. Those that "must be live" ignore a dead id
// too, since a stale id from a file must not free a slot twice. The railway's and the economy's records
// that hold more than their slot are deleted by their layers (railway/railway_calls.h,
// economy/economy_calls.h).
void deleteTrackPiece(uint32_t id);
void deleteEvent(uint32_t id);
void deleteTrackReservation(uint32_t id);
void deleteTerritory(uint32_t id);
void deleteCompanyProposal(uint32_t id);
void deleteShareholderVote(uint32_t id);
void deleteSmokePuff(uint32_t id);
void deleteNewsItem(uint32_t id);
void deleteBuildingGroundCell(uint32_t id);
void deleteLocalCommandEntry(uint32_t id);
void deleteOutgoingCommandEntry(uint32_t id);
void deleteHeldCommandMessage(uint32_t id);
void deleteDelayedNetMessage(uint32_t id);

// Current selections: program-wide ids, 0 or below = none.
extern int32_t g_localPlayerId;
extern int32_t g_currentCompanyId;
extern int32_t g_selectedStationId;
extern int32_t g_selectedTrainId;
extern int32_t g_shownCompanyId;
extern int32_t g_shownPlayerId;

PlayerRecord* getLocalPlayerRecord();
CompanyRecord* getCurrentCompanyRecord();
StationRecord* getSelectedStationRecord();
TrainRecord* getSelectedTrainRecord();
CompanyRecord* getShownCompanyRecord();
PlayerRecord* getShownPlayerRecord();

// Rosters of the companies and players in play, kept in the game-state block in order of joining.
int32_t getCompanyCount();
CompanyRecord* getRosterCompanyRecord(int32_t n);
void addRosterCompany(uint32_t companyId);
void removeRosterCompany(uint32_t companyId);
int32_t getPlayerCount();
PlayerRecord* getRosterPlayerRecord(int32_t n);
void addRosterPlayer(uint32_t playerId);
void removeRosterPlayer(uint32_t playerId);
int32_t countPlayersOutsideRoster();
PlayerRecord* getNthRetiredPlayerRecord(int32_t n);

int32_t getSeatCount();
const char* getLocalSeatName(int32_t seat);
int32_t getLocalSeatIndex();

// Puts the selections back to none (tests and world teardown).
void resetWorldSelections();
