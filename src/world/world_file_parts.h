// The world file's own pieces, shared by its reading and writing (world_file.cpp), the conversions of
// older versions (world_file_convert.cpp) and the steps after a load (world_file_after_load.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "world/event_records.h"
#include "world/net_session.h"
#include "world/records/blocks.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_tables.h"

namespace worldfile {

constexpr size_t kGameStateSize = sizeof(GameStateBlock);
constexpr size_t kGameStateOld = 10696;    // below 9023
constexpr size_t kGameStateMiddle = 14795; // 9023 and 9024
// The first version whose header holds the quota, demand and track rules (older files hold other bytes).
constexpr uint32_t kScenarioRulesVersion = 9024;

// The fifteen saved tables in file order, with the record sizes of older versions.
struct SavedTable {
    RecordTable** table;
    uint32_t oldSize; // record size below `oldBefore`
    uint32_t oldBefore;
    uint32_t olderSize; // record size below `olderBefore` (0 = none)
    uint32_t olderBefore;
};
constexpr int kSavedTableCount = 15;
extern const SavedTable kSavedTables[kSavedTableCount];
enum {
    kCellObjects,
    kStations,
    kPlayers,
    kCompanies,
    kTrainUnits,
    kBuildings,
    kMapEffects,
    kStationLinks,
    kCargoLoads,
    kTrackReservations,
    kTrackPieces,
    kTrains,
    kCities,
    kTerritories,
    kGroundCells
};

inline uint32_t getU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void putU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint16_t getU16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The terrain type of the cell's tile (the map view's tile numbering).
inline uint8_t cellTerrainClass(const MapCell& cell) {
    return uint8_t(cellTerrainType(cell.tile));
}

// Everything a file holds, read and checked before the world is replaced.
struct StagedWorld {
    uint32_t version = 0;
    ScenarioBlock header{};
    bool hasOptions = false;
    GameOptionsBlock options{};
    WorldViewBlock view{};
    std::vector<uint8_t> gameState;
    GameSetupRecord setup{};
    // The map's bytes, read in place from the stream's buffer (open until the world is committed) or,
    // for a stream read piecewise, from `mapBytes`.
    const uint8_t* cells = nullptr;
    const uint8_t* corners = nullptr;
    size_t cellCount = 0;
    std::vector<uint8_t> mapBytes;
    RecordTable tables[kSavedTableCount];
    std::map<uint16_t, TrainRouteArrays> routes;
    std::vector<uint16_t> routesToValidate; // trains whose fifth path array was dropped
    std::vector<std::pair<ScenarioEventRecord, EventTexts>> events;
};

// Older versions (world_file_convert.cpp).
uint32_t storedRecordSize(const SavedTable& t, uint32_t version);
// A header below 9025 (read to its old size) to the current layout.
void convertOldHeader(ScenarioBlock& header);
// Game state of any accepted version to the current 14964 bytes.
void convertGameState(std::vector<uint8_t>& gs, uint32_t version);
// Our own economy fields are held in a file in senses whose zero is what a new world starts with, so a
// file that leaves them zero (another writer's 9032 file, or one older than the fields) loads them as a
// new world starts them. In memory they are plain values. Our own 9033 files held them plain.
void storeOwnFieldSenses(GameStateBlock& gs);
void loadOwnFieldSenses(GameStateBlock& gs, uint32_t version);
void convertRecord(int table, uint8_t* r, uint32_t recordSize, uint32_t version);
// The terrain type an old tile number stood for.
int32_t remapTerrain(uint32_t tileNumber, uint32_t version);
// Worlds saved by older versions lack what later versions keep up to date.
void applyOlderFixUps(uint32_t version);

// A load's first steps, which touch nothing of the world in memory: the file opened (its stream slot;
// -1 when it cannot be, the reason in g_worldFileError), then read and checked whole into `staged`
// (false when refused). The simulation's load (sim/world_file_load.cpp) commits what was read.
int openWorldFileToLoad(const char* name, bool inMemory);
bool readWorldFile(int slot, StagedWorld& staged);

} // namespace worldfile
