/*
 * Reads and writes world files; saved games and maps share one layout. A save refreshes the
 * header, builds the whole image in a memory stream, stamps its checksum and hands it to the
 * caller's name or to disk. A load reads into a StagedWorld, brings older layouts up to date and
 * checks references; only then does commitWorld replace the live world and rebuild what is derived
 * from it. The functions for games, maps and scenarios wrap these two paths and decide which
 * set-up and options survive. The order of the reads must match the order of the writes, since
 * sections carry no tags.
 */
#include "core/world_file.h"

#include "core/commands.h"
#include "core/game_rules.h"
#include "core/main_loop.h"
#include "core/map_grid.h"
#include "core/services/economy.h"
#include "core/services/mapview.h"
#include "core/services/net.h"
#include "core/services/railway.h"
#include "core/services/screens.h"
#include "core/services/world_screens.h"
#include "core/tables/fixed_tables.h"
#include "core/world.h"
#include "core/world_create.h"
#include "core/world_tables.h"
#include "engine/cd_music.h"
#include "engine/checksum.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/stream.h"
#include "platform/files.h"
#include "ui/cursor.h"
#include "ui/map_section_hooks.h"
#include "ui/screen_update.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

// Filled by captureView just before a save, and replaced by the file's block when a load is
// committed.
WorldViewBlock g_worldView{};
// Keyed by train record id. The arrays hold no counts of their own: the stop count and path length
// in the train record say how long they must be.
std::map<uint16_t, TrainRouteArrays> g_trainRouteArrays;
// Reason the last load was refused, empty after a successful one. A failed save goes to the log
// only.
std::string g_worldFileError;

namespace {

// The three sizes are the lengths of this block in a file, chosen by version in readGameState;
// convertGameState turns the shorter ones into this one.
constexpr size_t kGameStateSize = sizeof(GameStateBlock);
constexpr size_t kGameStateOld = 10696;    // below 9023
constexpr size_t kGameStateMiddle = 14795; // 9023 and 9024
constexpr int kPreviewSide = 170;
constexpr uint8_t kWaterTerrain = 18;

// The fifteen saved tables in file order, with the record sizes of older versions.
struct SavedTable {
    // Address of the global table pointer, not the pointer itself, because the tables are created
    // at run time, after this array is initialised.
    RecordTable** table;
    // 0 means no older size is known, so the live table's record size applies to every version.
    uint32_t oldSize; // record size below `oldBefore`
    uint32_t oldBefore;
    uint32_t olderSize; // record size below `olderBefore` (0 = none)
    uint32_t olderBefore;
};
// The order is the file order and must agree with the enum below, whose values index this array,
// StagedWorld::tables and the cases of convertRecord.
const SavedTable kSavedTables[] = {
    {&g_cellObjectTable, 0, 0, 0, 0},         {&g_stationTable, 923, 9022, 0, 0},
    {&g_playerTable, 1244, 9025, 0, 0},       {&g_companyTable, 19948, 9025, 6508, 9022},
    {&g_trainUnitTable, 0, 0, 0, 0},          {&g_buildingTable, 0, 0, 0, 0},
    {&g_mapEffectTable, 0, 0, 0, 0},          {&g_stationLinkTable, 0, 0, 0, 0},
    {&g_cargoLoadTable, 17, 9028, 0, 0},      {&g_trackReservationTable, 0, 0, 0, 0},
    {&g_trackPieceTable, 0, 0, 0, 0},         {&g_trainTable, 323, 9030, 0, 0},
    {&g_cityTable, 150, 9025, 0, 0},          {&g_territoryTable, 634, 9025, 0, 0},
    {&g_buildingGroundCellTable, 0, 0, 0, 0},
};
constexpr int kSavedTableCount = 15;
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

// The older limit is tested first because a version below it is below the newer limit too. For
// companies, version 9021 gives 6508 bytes, 9023 gives 19948, and 9025 gives the live record size.
uint32_t storedRecordSize(const SavedTable& t, uint32_t version) {
    if (t.olderSize && version < t.olderBefore) return t.olderSize;
    if (t.oldSize && version < t.oldBefore) return t.oldSize;
    return (*t.table)->recordSize;
}

// Copies bytes instead of casting the pointer, since many offsets in these blocks, such as 1217,
// are not multiples of four. The bytes are taken in the machine's own order.
uint32_t getU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void putU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
uint16_t getU16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
// Byte view of the live scenario block, which is also the file header: a header offset is the same
// in memory and in the file.
uint8_t* headerBytes() {
    return reinterpret_cast<uint8_t*>(&g_scenario);
}

// Moves [from, from + n) of the original record to `to` in the converted one. Every move of a
// conversion reads the record as it was in the file, never the result of an earlier move.
void move(const std::vector<uint8_t>& original, uint8_t* out, size_t from, size_t to, size_t n) {
    std::memcpy(out + to, original.data() + from, n);
}
// Clears up to but not including `to`; the last argument is an end offset, whereas move takes a
// length.
void zero(uint8_t* out, size_t from, size_t to) {
    std::memset(out + from, 0, to - from);
}

// Game state of any accepted version to the current 14964 bytes.
void convertGameState(std::vector<uint8_t>& gs, uint32_t version) {
    // The steps run in sequence and each expects the layout the one before it produced, so a 9020
    // file passes through all three and a 9026 file only through the last.
    if (version < 9023) {
        const std::vector<uint8_t> old = gs;
        gs.assign(kGameStateMiddle, 0);
        // The old block is laid down whole first, then the parts that changed place are written
        // over it from the untouched copy. Offset 223 moves up by 12 bytes, 462 by 24, and 10025
        // goes to 14148.
        move(old, gs.data(), 0, 0, kGameStateOld);
        move(old, gs.data(), 223, 235, 430 - 223);
        move(old, gs.data(), 462, 486, 10560 - 462);
        move(old, gs.data(), 10025, 14148, 10560 - 10025);
        putU32(gs.data() + 1217, 0);
        zero(gs.data(), 221, 233);
        zero(gs.data(), 474, 486);
    }
    if (version < 9025) {
        // Opens two gaps that stay zero from the assign: 15 bytes at 273 and 154 bytes at 1232.
        // The last part starts at 1386 and is 14795 - 1217 = 13578 bytes long, so it ends exactly
        // at 14964.
        const std::vector<uint8_t> old = gs;
        gs.assign(kGameStateSize, 0);
        move(old, gs.data(), 0, 0, 273);
        move(old, gs.data(), 273, 288, 1217 - 273);
        move(old, gs.data(), 1217, 1386, kGameStateMiddle - 1217);
    }
    if (version < 9031) {
        // The 48 bytes inserted at 174 are new and start 0, as does what lies past the moved range.
        const std::vector<uint8_t> old = gs;
        zero(gs.data(), 174, 222);
        // The block keeps its size here, so shifting by 48 gives up what lay from 14852 on. The
        // range ends at 14900.
        move(old, gs.data(), 174, 222, 14852 - 174);
        // The four bytes at 14848 were already shifted to 14896; this places a second copy of them
        // right behind, at 14900.
        move(old, gs.data(), 14848, 14900, 4);
        zero(gs.data(), 14904, kGameStateSize);
        // Byte 14889 is byte 3 of the route stop that commitWorld keeps at 14886. The same bit is
        // cleared in the stops that readTrainArrays takes from files of these versions.
        gs[14889] &= ~0x08;
        putU32(gs.data() + 222, 0);
    }
}

// Upgrades one live record in place. readTables calls it only for tables whose stored record size
// differs from the current one; by then the record has its full current size, with the stored
// bytes in front and zeros behind.
void convertRecord(int table, uint8_t* r, uint32_t recordSize, uint32_t version) {
    const std::vector<uint8_t> old(r, r + recordSize);
    switch (table) {
    case kStations:
        if (version < 9022) {
            // The four moves shift one run of fields, 897 to 911, up by 300 bytes.
            move(old, r, 897, 1197, 4);
            move(old, r, 901, 1201, 8);
            move(old, r, 909, 1209, 2);
            move(old, r, 911, 1211, 1);
            zero(r, 97, 1197);
        }
        if (version < 9029) std::memset(r + 1214, 0, 2);
        break;
    case kPlayers:
        if (version < 9025) {
            // All four moves shift by 154 bytes, so the old end at 1244 lands at 1398. The gap is
            // cleared afterwards because it still holds the bytes that were moved out of it.
            move(old, r, 1165, 1319, 4);
            move(old, r, 1169, 1323, 1241 - 1169);
            move(old, r, 1241, 1395, 2);
            move(old, r, 1243, 1397, 1);
            zero(r, 1165, 1319);
        }
        break;
    case kCompanies: {
        // Holds the 19948-byte layout. Older records are first brought to it, so the 9025 step
        // below has a single input form.
        std::vector<uint8_t> mid = old;
        if (version < 9022) {
            std::fill(mid.begin(), mid.end(), 0);
            move(old, mid.data(), 0, 0, 991);
            // The 32 rows grow from 73 to 493 bytes and keep only their first 5 bytes; row 1 goes
            // from 1064 to 1484.
            for (int i = 0; i < 32; ++i)
                move(old, mid.data(), 991 + size_t(i) * 73, 991 + size_t(i) * 493, 5);
            // The rows ended at 991 + 32 * 73 = 3327 and now end at 991 + 32 * 493 = 16767. The
            // remaining 3181 bytes follow and end at 19948.
            move(old, mid.data(), 3327, 16767, 6508 - 3327);
        }
        if (version < 9025) {
            std::memcpy(r, mid.data(), 976);
            // Inserts 154 zero bytes at 976, the same number as the player record gained at this
            // version.
            std::memcpy(r + 1130, mid.data() + 976, 19948 - 976);
            zero(r, 976, 1130);
        }
        break;
    }
    case kTrains:
        if (version < 9030) {
            r[252] = 0;
            r[243] = 1;
        }
        break;
    default:
        break; // cargo loads, cities, territories: the new bytes are the zeros the table padded
    }
}

// Terrain tables A and B: the last old tile number of each terrain type.
constexpr uint16_t kTerrainA[] = {26, 48, 70, 107, 141, 178, 215, 250, 271, 302, 333, 364, 388, 406};
// The index of the first entry not below the tile number is the terrain type: tile 31 is above 30
// but not above 56, so it is type 1.
constexpr uint16_t kTerrainB[] = {30,  56,  82,  123, 161, 202, 243, 282, 307,
                                  342, 377, 412, 440, 464, 488, 512, 536, 558};

// Turns an old tile number into a current terrain type. Both tables end with water, which is now
// type 18: at version 9020 tile 390 falls in the last range, index 13, and at 9022 tile 540 in
// index 17, and both become 18.
int32_t remapTerrain(uint32_t tileNumber, uint32_t version) {
    const uint16_t* ends = version < 9021 ? kTerrainA : kTerrainB;
    const int n = version < 9021 ? int(std::size(kTerrainA)) : int(std::size(kTerrainB));
    int32_t type = 0; // beyond the last range (and A's 407-471 range)
    for (int i = 0; i < n; ++i)
        if (tileNumber <= ends[i]) {
            type = i;
            break;
        }
    if (version < 9021 && type == 13) type = 18;
    if (version >= 9021 && type == 17) type = 18;
    return type;
}

// Without the hook the type itself serves as the tile number, which is just how cellTerrainClass
// reads it back.
int32_t firstTileOfTerrain(int32_t type) {
    return g_mapViewHooks.firstTileOfTerrain ? g_mapViewHooks.firstTileOfTerrain(type) : type;
}

// The tile number stands for the terrain class until the map view's terrain table lands.
uint8_t cellTerrainClass(const MapCell& cell) {
    // The tile number sits above the low six bits, which applyCells carries over unchanged when it
    // renumbers terrain.
    return uint8_t(cell.tile >> 6);
}

// Fills the header's preview area from the live map. Kind 0 gets a blank area of 117 by 117
// two-byte pixels, any other kind a picture of 170 by 170 one-byte pixels.
void writePreview() {
    uint8_t* h = headerBytes();
    const uint8_t kind = h[kHeaderPreviewKind];
    h[kHeaderPreviewKindCopy] = kind != 0;
    if (kind == 0) {
        // The colour overview picture is drawn by the map view; without it the picture is blank.
        std::memset(h + kHeaderPreview, 0, 117 * 117 * 2);
        return;
    }
    uint8_t* out = h + kHeaderPreview;
    std::memset(out, 0, kPreviewSide * kPreviewSide);
    const int32_t w = g_mapWidth, ht = g_mapHeight;
    if (w <= 0 || ht <= 0 || !g_mapCells) return;
    // Pixels per cell in 16.16 fixed point, taken from the longer side so that both axes share one
    // scale. A map of 200 by 100 cells gives 55705, about 0.85; the picture is then 84 rows high
    // and offY is 43.
    const int64_t step = int64_t(kPreviewSide) * 65536 / std::max(w, ht);
    const int32_t offX = (kPreviewSide - int32_t(step * w >> 16)) / 2;
    const int32_t offY = (kPreviewSide - int32_t(step * ht >> 16)) / 2;
    for (int32_t py = 0; py < kPreviewSide; ++py)
        for (int32_t px = 0; px < kPreviewSide; ++px) {
            const int32_t x = int32_t((int64_t(px - offX) << 16) / step);
            const int32_t y = int32_t((int64_t(py - offY) << 16) / step);
            // The offset tests are needed besides the cell tests because the division rounds
            // toward zero: on a map narrower than 170 cells, a pixel just left of the picture can
            // still come out as cell 0.
            if (px < offX || py < offY || x >= w || y >= ht) continue;
            const MapCell& c = g_mapCells[size_t(y) * w + x];
            const bool water = cellTerrainClass(c) == kWaterTerrain;
            // Only cells with an even x + y are coloured, which dithers the picture: 2 for water,
            // 3 for land, 0 between them. The map's edge cells get 1 below.
            uint8_t v = ((x + y) % 2 == 0) ? (water ? 2 : 3) : 0;
            // Objects mark their cells by draw kind, which the map view will supply.
            if (x == 0 || y == 0 || x == w - 1 || y == ht - 1) v = 1;
            out[size_t(py) * kPreviewSide + px] = v;
        }
}

// The machine a human player is saved with, so a reloaded network game seats him there again.
uint32_t identityOfHuman(const Player& p) {
    // A player without a row in the session falls through to this machine's id, as in a game
    // played alone; without settings the identity is 0.
    if (getSeatCount() >= 2)
        if (const NetPlayerRow* row = findNetPlayerById(p.netPlayerId)) return row->identity;
    return g_engineSettings ? g_engineSettings->machineId : 0;
}

// Brings the header in line with the live world before it is written. It also stamps each roster
// player's identity, so it must run before the player table is saved.
void fillHeaderForSave() {
    uint8_t* h = headerBytes();
    // The version is the first field of the header and so the first four bytes of the file, which
    // readWorld takes before anything else.
    putU32(h, kWorldFileVersion);
    int32_t humans = 0, computers = 0;
    const int32_t players = getPlayerCount();
    for (int32_t n = 0; n < players; ++n) {
        Player* p = getRosterPlayer(n);
        if (!p) continue;
        if (p->human) {
            ++humans;
            p->identity = identityOfHuman(*p);
        } else {
            ++computers;
            p->identity = 0;
        }
    }
    // In the map editor the tallies already in the header are kept. Otherwise a roster of four
    // with one human gives 4, 4, 1, 1, 3, 3.
    if (!g_mapEditorMode) {
        const uint32_t tallies[6] = {uint32_t(players), uint32_t(players),   1,
                                     uint32_t(humans),  uint32_t(computers), uint32_t(players - 1)};
        std::memcpy(h + kHeaderPlayerTallies, tallies, sizeof tallies);
    }
    h[kHeaderGameTypeA] = g_gameSetup.gameType == 3;
    h[kHeaderGameTypeB] = g_gameSetup.gameType == 4;
    const uint16_t w = uint16_t(g_mapWidth), ht = uint16_t(g_mapHeight);
    std::memcpy(h + kHeaderMapWidth, &w, 2);
    std::memcpy(h + kHeaderMapHeight, &ht, 2);
    h[kHeaderSaveCleared] = 0;
}

// Writes each train's arrays one after another without lengths or ids. The reader finds its way by
// walking the loaded train table in the same order and taking the counts from the records.
void writeTrainArrays(int slot) {
    if (!g_trainTable) return;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const uint8_t* t = g_trainTable->at(id);
        const uint32_t n = t[kTrainStopCount];
        const uint32_t m = getU16(t + kTrainPathLength);
        auto it = g_trainRouteArrays.find(id);
        TrainRouteArrays empty;
        // A train without stored arrays writes zeros of the expected length, because leaving its
        // bytes out would shift everything behind them.
        TrainRouteArrays& a = it != g_trainRouteArrays.end() ? it->second : empty;
        if (n > 0) {
            // Resizing to the record's count keeps the byte count right even when the stored array
            // has another length; for a train that has an entry it changes the live array too.
            a.stops.resize(size_t(n) * kRouteStopBytes);
            Stream::write(slot, a.stops.data(), int32_t(a.stops.size()));
        }
        // Must stay the same condition as in readTrainArrays, or the two would disagree on whether
        // path bytes follow.
        if (t[kTrainPathFlag] && m > 0) {
            a.path0.resize(m), a.path1.resize(m), a.path2.resize(m), a.path3.resize(m), a.path4.resize(m);
            Stream::write(slot, a.path0.data(), int32_t(m * 2));
            Stream::write(slot, a.path1.data(), int32_t(m * 2));
            Stream::write(slot, a.path2.data(), int32_t(m));
            Stream::write(slot, a.path3.data(), int32_t(m));
            Stream::write(slot, a.path4.data(), int32_t(m * 2));
        }
    }
}

// Everything a file holds, read and checked before the world is replaced.
struct StagedWorld {
    uint32_t version = 0;
    // Starts as zeros, so parts of the header that an older file lacks are zero unless readHeader
    // fills them.
    std::vector<uint8_t> header = std::vector<uint8_t>(sizeof(ScenarioBlock), 0);
    // False for versions below 9013, which store no options; commitWorld then leaves the current
    // options alone.
    bool hasOptions = false;
    GameOptionsBlock options{};
    WorldViewBlock view{};
    std::vector<uint8_t> gameState;
    GameSetupRecord setup{};
    std::vector<uint8_t> cells;
    std::vector<uint8_t> corners;
    // Shaped like the live tables so that commitWorld can swap the contents.
    RecordTable tables[kSavedTableCount];
    std::map<uint16_t, TrainRouteArrays> routes;
    std::vector<uint16_t> routesToValidate; // trains whose fifth path array was dropped
};

// Always returns false, so a check can record its reason and leave in one statement. A later call
// overwrites the reason, which is why readWorld passes a failure of readTables on as it is.
bool fail(const char* reason) {
    g_worldFileError = reason;
    logMessage(std::string("World file refused: ") + reason);
    return false;
}

// A short read counts as failure. A length of 0 succeeds without touching the stream, and one
// beyond INT32_MAX is refused because the stream takes a signed 32-bit count.
bool readExact(int slot, void* dst, size_t n) {
    return n == 0 || (n <= INT32_MAX && Stream::read(slot, dst, int32_t(n)) == int32_t(n));
}

// Continues at offset 4, since readWorld has consumed the version; it is put back so the staged
// header is complete.
bool readHeader(int slot, StagedWorld& s) {
    uint8_t* h = s.header.data();
    putU32(h, s.version);
    if (s.version < 9025) {
        if (!readExact(slot, h + 4, kHeaderSizeOld - 4)) return false;
        // The old 38 nine-byte region rows move behind the grown header; the rows added later
        // start available.
        std::memcpy(h + 34707, h + 34197, 38 * 9);
        // Rows 38 to 52 start where the 342 copied bytes end, at 35049. Without these values they
        // would stay zero.
        for (int row = 38; row < 53; ++row) {
            uint8_t* r = h + 34707 + row * 9;
            r[0] = 1;
            putU32(r + 1, 100);
            putU32(r + 5, 2);
        }
        std::memset(h + 35193, 0, 35214 - 35193);
        return true;
    }
    return readExact(slot, h + 4, sizeof(ScenarioBlock) - 4);
}

bool readGameState(int slot, StagedWorld& s) {
    // The length must come from the version before reading, as the file does not state it; the
    // conversion then brings the block to the current size.
    const size_t stored = s.version < 9023   ? kGameStateOld
                          : s.version < 9025 ? kGameStateMiddle
                                             : kGameStateSize;
    s.gameState.assign(stored, 0);
    if (!readExact(slot, s.gameState.data(), stored)) return false;
    convertGameState(s.gameState, s.version);
    return true;
}

bool readCells(int slot, StagedWorld& s, uint32_t w, uint32_t h) {
    s.cells.resize(size_t(w) * h * kWorldFileCellBytes);
    // Corners surround the cells, so there is one more per row and column: a map of 3 by 2 cells
    // has 12 corners, each stored as a two-byte height.
    s.corners.resize(size_t(w + 1) * (h + 1) * 2);
    return readExact(slot, s.cells.data(), s.cells.size()) &&
           readExact(slot, s.corners.data(), s.corners.size());
}

// Id 0 means no link and passes. The range test comes first so that isFree is not asked about an
// id beyond the table.
bool liveIn(const RecordTable& t, uint32_t id) {
    return id == 0 || (id < t.capacity && !t.isFree(id));
}

bool readTables(int slot, StagedWorld& s) {
    for (int i = 0; i < kSavedTableCount; ++i) {
        const RecordTable& ours = **kSavedTables[i].table;
        RecordTable& t = s.tables[i];
        // The staged table takes its shape from the live one, so the live tables must exist by
        // now; loadWorldFile creates them when needed.
        t.init(ours.recordSize, 1, ours.growthStep, ours.kindId, ours.hasOrderList, ours.reuseLowest);
        const uint32_t stored = storedRecordSize(kSavedTables[i], s.version);
        if (!t.load(slot, stored)) return fail("a record table image is damaged");
        // Checked after the load, because the image can bring its own kind; a table of another
        // kind would otherwise be swapped in and read with the wrong record layout.
        if (t.kindId != ours.kindId || bool(t.hasOrderList) != bool(ours.hasOrderList))
            return fail("a record table image is of the wrong kind");
        if (stored != ours.recordSize)
            for (uint32_t id = 1; id < t.capacity; ++id)
                if (!t.isFree(id)) convertRecord(i, t.at(id), t.recordSize, s.version);
    }
    return true;
}

// Counterpart of writeTrainArrays for every accepted version. It needs the staged train table,
// because the stop counts and path lengths are read from its records.
bool readTrainArrays(int slot, StagedWorld& s) {
    RecordTable& trains = s.tables[kTrains];
    for (uint16_t id = trains.firstId(); id; id = trains.nextId(id)) {
        uint8_t* t = trains.at(id);
        const uint32_t n = t[kTrainStopCount];
        const uint32_t m = getU16(t + kTrainPathLength);
        TrainRouteArrays a;
        if (n > 0) {
            a.stops.assign(size_t(n) * kRouteStopBytes, 0);
            // Up to version 9030 a stop has 10 bytes in the file; the rest of the wider stop stays
            // zero from the assign.
            if (s.version > 9030) {
                if (!readExact(slot, a.stops.data(), a.stops.size())) return false;
            } else {
                for (uint32_t k = 0; k < n; ++k) {
                    uint8_t* stop = a.stops.data() + size_t(k) * kRouteStopBytes;
                    if (!readExact(slot, stop, 10)) return false;
                    stop[3] &= ~0x08;
                    // Below version 9021 the values 32 and 33 in bytes 4 to 9 of a stop are
                    // renumbered to 44 and 45.
                    for (int c = 4; c < 10 && s.version < 9021; ++c) {
                        if (stop[c] == 32)
                            stop[c] = 44;
                        else if (stop[c] == 33)
                            stop[c] = 45;
                    }
                }
            }
        }
        // The saved value is not carried over; it starts again from 0.
        putU32(t + kTrainCachedValue, 0);
        if (t[kTrainPathFlag] && m > 0) {
            a.path0.resize(m), a.path1.resize(m), a.path2.resize(m), a.path3.resize(m), a.path4.assign(m, 0);
            bool ok = readExact(slot, a.path0.data(), m * 2) && readExact(slot, a.path1.data(), m * 2) &&
                      readExact(slot, a.path2.data(), m) && readExact(slot, a.path3.data(), m);
            // From version 9032 on the fifth array holds two bytes per entry, like the first two.
            if (s.version > 9031) {
                ok = ok && readExact(slot, a.path4.data(), m * 2);
            } else {
                // The older fifth array held bytes: read past them and let the route be revalidated.
                std::vector<uint8_t> skipped(m);
                ok = ok && readExact(slot, skipped.data(), m);
                // Its fifth array is all zeros for now. commitWorld has the route validated once
                // the world around it is live.
                s.routesToValidate.push_back(id);
            }
            if (!ok) return false;
        }
        // Trains with neither stops nor a path get no entry, so code that looks one up must expect
        // none.
        if (!a.stops.empty() || !a.path0.empty()) s.routes[id] = std::move(a);
    }
    return true;
}

// Links and ids that later code follows without checking.
bool checkReferences(StagedWorld& s) {
    const RecordTable& objects = s.tables[kCellObjects];
    const RecordTable& pieces = s.tables[kTrackPieces];
    // Each cell names the first object of its list at byte 4 and a track piece at byte 7. An id
    // past the table or of a free record refuses the whole file, since later code would follow it
    // into unused memory.
    for (size_t i = 0; i < s.cells.size(); i += kWorldFileCellBytes) {
        const uint8_t* c = s.cells.data() + i;
        if (!liveIn(objects, getU16(c + 4)) || !liveIn(pieces, getU16(c + 7)))
            return fail("a map cell names a missing record");
    }
    for (uint32_t id = 1; id < objects.capacity; ++id)
        if (!objects.isFree(id) &&
            !liveIn(objects, reinterpret_cast<const CellObject*>(objects.at(id))->next))
            return fail("a cell object list is broken");
    // Texts are forced to end inside their fields.
    s.header[kHeaderWorldName + 30] = 0;
    s.header[kHeaderMapName + 30] = 0;
    RecordTable& stations = s.tables[kStations];
    for (uint32_t id = 1; id < stations.capacity; ++id)
        if (!stations.isFree(id)) reinterpret_cast<Station*>(stations.at(id))->name[30] = 0;
    RecordTable& territories = s.tables[kTerritories];
    for (uint32_t id = 1; id < territories.capacity; ++id)
        if (!territories.isFree(id)) reinterpret_cast<Territory*>(territories.at(id))->name[30] = 0;
    return true;
}

// Reads the sections in file order. Every failure leaves a reason in g_worldFileError, and the
// live world is not written to.
bool readWorld(int slot, StagedWorld& s) {
    if (!readExact(slot, &s.version, 4)) return fail("the file is too short");
    if (s.version < kOldestWorldFileVersion || s.version > kWorldFileVersion)
        return fail("unknown world file version");
    if (!readHeader(slot, s)) return fail("the file is too short");
    s.hasOptions = s.version >= 9013;
    if (s.hasOptions && !readExact(slot, &s.options, sizeof s.options)) return fail("the file is too short");
    if (!readExact(slot, &s.view, sizeof s.view)) return fail("the file is too short");
    // Bounding both sides here also keeps the size products below small.
    if (s.view.mapWidth == 0 || s.view.mapHeight == 0 || s.view.mapWidth > kMaxMapSide ||
        s.view.mapHeight > kMaxMapSide)
        return fail("the map size is out of range");
    if (!readGameState(slot, s)) return fail("the file is too short");
    if (!readExact(slot, &s.setup, sizeof s.setup)) return fail("the file is too short");
    // The cells need the whole size read; check it fits what is left before allocating.
    const uint64_t mapBytes = uint64_t(s.view.mapWidth) * s.view.mapHeight * kWorldFileCellBytes +
                              uint64_t(s.view.mapWidth + 1) * (s.view.mapHeight + 1) * 2;
    const StreamSlot& st = g_streamSlots[slot];
    if (mapBytes > uint64_t(std::max(0, st.length - st.position))) return fail("the file is too short");
    if (!readCells(slot, s, s.view.mapWidth, s.view.mapHeight)) return fail("the file is too short");
    // readTables has already recorded its own, more exact reason.
    if (!readTables(slot, s)) return false;
    if (!readTrainArrays(slot, s)) return fail("the file is too short");
    uint32_t events = 0;
    if (!readExact(slot, &events, 4)) return fail("the file is too short");
    // Scenario events are not built yet, so a world holding any cannot be represented.
    if (events != 0) return fail("the file holds scenario events");
    return checkReferences(s);
}

// Copies the staged cells and corners into the map arrays that createNewWorld has just sized from
// the same width and height.
void applyCells(const StagedWorld& s) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    for (int32_t i = 0; i < w * h; ++i) {
        MapCell& c = g_mapCells[i];
        std::memcpy(&c, s.cells.data() + size_t(i) * kWorldFileCellBytes, kWorldFileCellBytes);
        // Both are run-time fields and start at 0 whatever the file held.
        c.drawList = 0;
        c.runtime14 = 0;
        if (s.version < 9026) {
            // For a 9022 file, tile number 60 lies in the range ending at 82 and becomes type 2;
            // its new number is the first tile of that type, and the low six bits stay.
            const int32_t type = remapTerrain(c.tile >> 6, s.version);
            c.tile = uint16_t(firstTileOfTerrain(type) * 64 + (c.tile & 63));
        }
    }
    // Runs after the whole map is renumbered, so each terrain class read here is already in the
    // current numbering.
    if (s.version < 9027)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                paintTerrainRect(x, y, 1, 1, cellTerrainClass(*cellAt(x, y)), 1, 0, 0, 0, 0);
    keepUiAlive();
    for (int32_t i = 0; i < (w + 1) * (h + 1); ++i) {
        std::memcpy(&g_mapCorners[i].height, s.corners.data() + size_t(i) * 2, 2);
        g_mapCorners[i].runtime2 = 0;
    }
}

// Territories of buildings and stations come from their cells.
void setTerritoriesFromCells() {
    // Stations come first because a building that belongs to a live station takes the station's
    // territory, not that of its own origin cell.
    for (uint32_t id = 1; id < g_stationTable->capacity; ++id) {
        Station* st = getStation(id);
        if (g_stationTable->isFree(id)) continue;
        // A position off the map gives no cell and leaves the station with territory 0.
        MapCell* c = cellAtChecked(int32_t(st->x), int32_t(st->y));
        st->territory = c ? c->territory : 0;
    }
    for (uint32_t id = 1; id < g_buildingTable->capacity; ++id) {
        if (g_buildingTable->isFree(id)) continue;
        Building* b = getBuilding(id);
        b->sound = 0;
        Building::loadImages(b);
        if (b->station && isLiveRecord(g_stationTable, b->station)) {
            b->territory = int8_t(getStation(b->station)->territory);
        } else {
            MapCell* c = cellAtChecked(b->originX, b->originY);
            b->territory = int8_t(c ? c->territory : 0);
        }
    }
}

// A top-level territory is its own parent; any other that names no parent is put under territory
// 1.
void fixTerritoryParents() {
    const uint32_t count = uint32_t(recordCount(g_territoryTable));
    for (uint32_t id = 1; id <= count; ++id) {
        if (!isLiveRecord(g_territoryTable, id)) continue;
        Territory* t = getTerritory(id);
        if (t->topLevel == 0) {
            if (t->parent == 0 || t->parent >= count) t->parent = 1;
        } else {
            t->parent = uint8_t(id);
        }
    }
}

// Resets two limits around the year at 34185 to 0 when they lie outside 1800 to 2100 or on the
// wrong side of it. With 1850 there, a first limit of 1840 stays and a second one of 1845 becomes
// 0.
void fixHeaderYears() {
    uint8_t* h = headerBytes();
    const uint32_t r = getU32(h + 34185);
    const uint32_t a = getU32(h + 34189), b = getU32(h + 34193);
    if (a < 1800 || a > 2100 || a > r) putU32(h + 34189, 0);
    if (b < 1800 || b > 2100 || b < r) putU32(h + 34193, 0);
}

// The bit is cleared on the whole map first, so marks saved with cells that no longer hold a
// station do not survive.
void markStationCells() {
    for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
        g_mapCells[i].flags6 &= ~0x02;
    for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        MapCell* c = cellAtChecked(int32_t(getStation(id)->x), int32_t(getStation(id)->y));
        if (c) c->flags6 |= 0x02;
    }
}

// Byte offsets of the art-style bytes whose value 4 was folded into 3 at version 9016.
constexpr size_t kBuildingStyleByte = 82;
constexpr size_t kCityStyleByte = 17;
// Indexed by station size; a size above 2 is valued as 2.
constexpr uint32_t kStationSizeValue[3] = {50000, 100000, 200000};

// Worlds saved by older versions lack what later versions keep up to date.
void applyOlderFixUps(uint32_t version) {
    if (version < 9014)
        for (int32_t n = 0; n < getCompanyCount(); ++n)
            if (Company* c = getRosterCompany(n)) {
                Company::pickManagerCandidate(c, -1);
                Company::pickManagerCandidate(c, -1);
            }
    if (version < 9015)
        for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
            const Station* st = getStation(id);
            if (st->deleted || !isLiveRecord(g_buildingTable, st->building)) continue;
            uint32_t value = kStationSizeValue[std::min<uint32_t>(st->size, 2)];
            // Bit numbers are row numbers of kStationImprovements, whose last row is 29. A station
            // of size 1 with only bit 3 set is worth 100000 plus the price in row 3.
            for (int bit = 3; bit <= 29; ++bit)
                if (st->improvements & (1u << bit)) value += kStationImprovements[bit].price;
            getBuilding(st->building)->value = value;
        }
    if (version < 9016) {
        for (uint16_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
            uint8_t& style = reinterpret_cast<uint8_t*>(getBuilding(id))[kBuildingStyleByte];
            if (style == 4) style = 3;
        }
        for (uint16_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id)) {
            uint8_t& style = reinterpret_cast<uint8_t*>(getCity(id))[kCityStyleByte];
            if (style == 4) style = 3;
        }
    }
    if (version < 9017)
        std::memcpy(headerBytes() + kHeaderWorldNameCopy, headerBytes() + kHeaderWorldName, 31);
    if (version < 9018) {
        // Runs after the file's header has replaced the live one, so the name is not overwritten
        // again.
        std::memcpy(g_scenario.mapName, g_viewMapName, sizeof g_scenario.mapName);
        g_scenario.mapName[sizeof g_scenario.mapName - 1] = 0;
    }
}

// The first engine arrives in 1955, or 1973 when a peer of an older program shares the game.
void setFirstEngineYear() {
    const uint16_t year = getSessionMinimumVersion() < 9011 ? 1973 : 1955;
    g_engineTypes[0].firstYear = year;
    // The car row gets the same year, so the engine type and its car arrive together.
    g_carTypes[g_engineTypes[0].engineCarRow].firstYear = year;
}

// Makes a staged world the live one. Nothing here can fail, so all checks must have passed before.
// The order matters: header before the tuning derived from it, cells and tables before the
// rebuilding passes, and version fix-ups once all records are live.
void commitWorld(StagedWorld& s) {
    // Held across createNewWorld so that building the blank world does not change the sequence of
    // random numbers.
    const int32_t seed = getRandomSeed();
    createNewWorld(s.view.mapWidth, s.view.mapHeight);
    setRandomSeed(seed);
    std::memcpy(&g_scenario, s.header.data(), sizeof g_scenario);
    if (s.hasOptions) g_gameOptions = s.options;
    g_worldView = s.view;

    uint8_t* h = headerBytes();
    // These are the first bytes of region rows 49 to 52 (34707 + 49 * 9 = 35148), so those rows
    // are available whatever the file says.
    for (size_t at : {35148, 35157, 35166, 35175})
        h[at] = 1;
    if (s.version < 9020) std::memset(h + 565, 1, 4);
    if (s.version < 9024) std::memset(h + 34543, 0, 3);
    applyScenarioTuning();
    std::memcpy(&g_gameState, s.gameState.data(), sizeof g_gameState);
    rebuildAvailableCargoKinds();
    g_gameSetup = s.setup;
    applyCells(s);
    // Swaps the table objects, not the global pointers, so the pointers keep pointing at the same
    // tables. The blank world's contents go away with the staged world.
    for (int i = 0; i < kSavedTableCount; ++i)
        std::swap(**kSavedTables[i].table, s.tables[i]);
    for (uint32_t id = 1; id < g_trainUnitTable->capacity; ++id) // the unit table keeps no order
        if (!g_trainUnitTable->isFree(id)) TrainCar::loadImages(getTrainCar(id));
    // Must precede the validation below, which concerns routes held in these arrays.
    g_trainRouteArrays = std::move(s.routes);
    for (uint16_t id : s.routesToValidate)
        Train::validateRoute(getTrain(id));
    // Needs both the cells and the swapped tables.
    setTerritoriesFromCells();

    const int32_t w = g_mapWidth, ht = g_mapHeight;
    // The passes from here to refreshTerrainRect cover the whole map, since every cell was just
    // replaced.
    refreshTrackGraphicsRect(0, 0, w, ht);
    keepUiAlive();
    rebuildTrackDisplayRect(0, 0, w, ht);
    keepUiAlive();
    rebuildCellsInRect(0, 0, w, ht);
    keepUiAlive();
    refreshTerrainRect(0, 0, w, ht);
    keepUiAlive();
    restoreView(g_worldView, false);
    computeToolOverlay(0);
    rebuildStationGroups();
    uint8_t* gs = reinterpret_cast<uint8_t*>(&g_gameState);
    // Four zeros mean the limits were never set, and they are given their widest values. If even
    // one is nonzero, all four are kept.
    if (getU32(gs + 14486) == 0 && getU32(gs + 14490) == 0 && getU32(gs + 14494) == 0 &&
        getU32(gs + 14498) == 0) {
        putU32(gs + 14486, 9999);
        putU32(gs + 14490, 9999);
        putU32(gs + 14494, 0xFFFFFFFFu);
        putU32(gs + 14498, 0xFFFFFFFFu);
    }
    fixTerritoryParents();
    for (int32_t row = 0; row < kRegionRows; ++row)
        updateRegionAvailability(row);
    updateScreen();
    fixHeaderYears();
    applyOlderFixUps(s.version);
    markStationCells();
    // Keeps a copy of the first stop of the first train in the game state; without trains or stops
    // the bytes stay as loaded.
    if (uint16_t first = g_trainTable->firstId()) {
        auto it = g_trainRouteArrays.find(first);
        if (it != g_trainRouteArrays.end() && !it->second.stops.empty())
            std::memcpy(gs + 14886, it->second.stops.data(), kRouteStopBytes);
    }
    // The scenario corrections each key on events of particular original maps; a world holds no
    // events until the event records land, so none of them can apply yet.
    if (s.version < 9028)
        for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
            Station::clearCatchment(id);
            Station::rebuildCatchment(id);
        }
    setFirstEngineYear();
    // Resets the first 11 bytes of four 32-byte entries, the last at 34680, so nothing the file
    // held there carries over.
    for (int k = 0; k < 4; ++k) {
        uint8_t* r = h + 34584 + k * 32;
        r[0] = 127;
        r[1] = 0;
        r[6] = 0;
        putU32(r + 2, 0);
        putU32(r + 7, 0);
    }
    if (g_screenMode == 1) drawDateDisplay();
}

std::string folderName(const char* folder, const char* name, const char* ext) {
    return std::string(folder) + "\\" + name + ext;
}

// The file name to read: the current extension, else the older one when that exists.
std::string withFallback(const char* folder, const char* name, const char* ext, const char* oldExt) {
    std::string path = folderName(folder, name, ext);
    // The older extension is used only when the current one is missing. If neither file exists,
    // the current name is returned and loadWorldFile reports it missing.
    if (!plat::fileExists(path)) {
        std::string old = folderName(folder, name, oldExt);
        if (plat::fileExists(old)) return old;
    }
    return path;
}

} // namespace

// Takes only map size, local player and current company; other fields of the block keep their
// values.
void captureView(WorldViewBlock& view) {
    view.mapWidth = uint32_t(g_mapWidth);
    view.mapHeight = uint32_t(g_mapHeight);
    view.localPlayer = uint32_t(g_localPlayerId);
    view.currentCompany = uint32_t(g_currentCompanyId);
}

void restoreView(const WorldViewBlock& view, bool keepSelection) {
    if (!keepSelection) {
        g_localPlayerId = isLiveRecord(g_playerTable, view.localPlayer) ? int32_t(view.localPlayer) : 0;
        // Cleared first because the two calls below ignore ids that are not live; otherwise the
        // company id of the previous world would remain.
        g_currentCompanyId = 0;
        selectCompanyView(view.localPlayer);
        // Comes after selectCompanyView, which can choose the player's own company, so that the
        // saved choice wins.
        setCurrentCompany(view.currentCompany);
    }
    syncDebugMenuChecks();
}

// Besides writing the file, this updates the live header, the saved view and the players'
// identities. It returns false when the stream cannot be opened or the disk write fails.
bool saveWorldFile(const char* name, bool inMemory) {
    if (!inMemory && g_cursorManager) g_cursorManager->beginBusy();
    ++g_refreshSuspended;
    fillHeaderForSave();
    selectMapTool(0, 0, -1, -1, -1, -1);
    captureView(g_worldView);
    // The sum is taken while this field is zero, so anyone checking it must zero the field first.
    putU32(headerBytes() + kHeaderChecksum, 0);
    keepUiAlive();
    writePreview();
    keepUiAlive();

    // Files are built as a named in-memory file and written whole through a temporary name, so a
    // failed write keeps the old file and is reported instead of stopping the game.
    const std::string memName = inMemory ? std::string(name) : std::string("\x01save:") + name;
    const int slot = Stream::open(memName.c_str(), kStreamMemoryWrite, 2000000);
    bool ok = slot >= 0;
    if (ok) {
        Stream::write(slot, &g_scenario, sizeof g_scenario);
        Stream::write(slot, &g_gameOptions, sizeof g_gameOptions);
        Stream::write(slot, &g_worldView, sizeof g_worldView);
        Stream::write(slot, &g_gameState, sizeof g_gameState);
        Stream::write(slot, &g_gameSetup, sizeof g_gameSetup);
        keepUiAlive();
        // Written cell by cell because only the first kWorldFileCellBytes of each cell belong in
        // the file.
        for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
            Stream::write(slot, &g_mapCells[i], int32_t(kWorldFileCellBytes));
        keepUiAlive();
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            Stream::write(slot, &g_mapCorners[i].height, 2);
        keepUiAlive();
        for (const SavedTable& t : kSavedTables)
            (*t.table)->save(slot);
        // Has to follow the tables: the reader needs the train records to know how much to read.
        writeTrainArrays(slot);
        const uint32_t events = 0; // scenario events are not built yet
        Stream::write(slot, &events, 4);

        StreamSlot& st = g_streamSlots[slot];
        const uint32_t sum = checksum(st.buffer.data(), size_t(st.length));
        // The header is the first section, so its offset is also the offset in the buffer.
        putU32(st.buffer.data() + kHeaderChecksum, sum);
        putU32(headerBytes() + kHeaderChecksum, sum);
        if (inMemory) {
            Stream::close(slot);
        } else {
            // The bytes are on their way to the file by themselves, so the memory stream is
            // discarded afterwards whether or not the write succeeded.
            ok = plat::writeFileAtomic(name, st.buffer.data(), size_t(st.length));
            Stream::discard(slot);
        }
    }
    --g_refreshSuspended;
    if (!inMemory && g_cursorManager) g_cursorManager->endBusy();
    if (!ok) logMessage(std::string("World file not written: ") + name);
    return ok;
}

// Returns false with the reason in g_worldFileError. The early returns come before the busy
// cursor, the refresh count and the loading flag are set; past them, success and failure share one
// way out that undoes all three.
bool loadWorldFile(const char* name, bool inMemory) {
    g_worldFileError.clear();
    int slot = -1;
    if (inMemory) {
        slot = Stream::open(name, kStreamMemoryRead);
    } else {
        if (!plat::fileExists(name)) return fail("the file does not exist");
        slot = Stream::open(name, kStreamWholeFile, 200000, false);
    }
    if (slot < 0) return fail("the file cannot be opened");
    // readTables copies the shapes of the live tables, so they must exist even when no world has
    // been opened yet.
    if (!g_stationTable) createWorldTables();
    if (g_cursorManager) g_cursorManager->beginBusy();
    ++g_refreshSuspended;
    g_worldLoading = true;
    selectMapTool(0, 0, -1, -1, -1, -1);
    keepUiAlive();
    auto staged = std::make_unique<StagedWorld>();
    const bool ok = readWorld(slot, *staged);
    Stream::close(slot);
    // The only point where the file reaches the live world; the stream is already closed.
    if (ok) commitWorld(*staged);
    g_worldLoading = false;
    --g_refreshSuspended;
    if (g_cursorManager) g_cursorManager->endBusy();
    return ok;
}

bool saveGame(const char* name, bool inMemory) {
    char* worldName = g_scenario.name;
    // The save's name becomes the world name in the header, cut to fit the field.
    std::snprintf(worldName, sizeof g_scenario.name, "%s", name);
    recountPlayerTallies();
    if (inMemory) return saveWorldFile(name, true);
    plat::makeDir("games");
    return saveWorldFile(folderName("games", name, ".GM2").c_str(), false);
}

void showSpeedAfterLoad() {
    if (g_gameState.speed == 0) showTimedStatusText(getText(99), false, 3000);
    layoutSpeedControls();
}

bool loadGame(const char* name, int32_t flag) {
    // With flag 0 an older .GAM file is accepted when there is no .GM2; with another value only
    // .GM2 is tried.
    const std::string path =
        flag == 0 ? withFallback("games", name, ".GM2", ".GAM") : folderName("games", name, ".GM2");
    if (!loadWorldFile(path.c_str(), false)) return false;
    resetMainWindowPanels();
    showSpeedAfterLoad();
    refreshCompanyListPanel();
    // Before the wait and the clock start, because the network ids in the file belong to another
    // session.
    if (getSeatCount() >= 2) seatLoadedPlayers();
    waitForAllPlayersAck();
    g_commands.clockStarted = true;
    return true;
}

namespace {

// Reads a map keeping the set-up record the player chose; the sandbox flag comes from it.
bool readMapKeepingSetup(const char* name) {
    // Loading replaces g_gameSetup with the file's record, so it is put back whether or not the
    // load succeeds.
    const GameSetupRecord kept = g_gameSetup;
    const bool ok = loadWorldFile(withFallback("maps", name, ".MP2", ".MAP").c_str(), false);
    g_gameSetup = kept;
    if (!ok) return false;
    // Bit 6 of the difficulty byte: 73 gives 1, 9 gives 0.
    g_sandboxMode = (g_gameSetup.difficulty >> 6) & 1;
    resetMainWindowPanels();
    // Runs after the set-up record is restored, so the roster follows the player's choices and not
    // the map's.
    setUpScenarioRoster();
    return true;
}

} // namespace

bool loadMapForEdit(const char* name) {
    return readMapKeepingSetup(name);
}

// Also changes the world being edited: its date goes back to the start date and its name copy is
// refreshed. The busy calls nest with those in saveWorldFile.
bool saveMap(const char* name) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    seedVegetationRect(0, 0, g_mapWidth, g_mapHeight);
    recountPlayerTallies();
    // A map starts at its scenario's date, with its cities and territory tallies current.
    const GameDate start = g_gameState.startDate;
    // The second argument is the minute of the day: a start at 6:30 gives 390.
    setGameDate(start, start.hour * 60 + start.minute);
    refreshCityLinks();
    countCellsPerTerritory();
    std::memcpy(headerBytes() + kHeaderWorldNameCopy, headerBytes() + kHeaderWorldName, 31);
    plat::makeDir("maps");
    const bool ok = saveWorldFile(folderName("maps", name, ".MP2").c_str(), false);
    if (g_cursorManager) g_cursorManager->endBusy();
    return ok;
}

// Loads a map and starts play on it. On failure the options are restored and the new-map flag is
// cleared, but the triggers and music change are skipped.
bool startScenarioFromMap(const char* name) {
    g_commands.newMapStart = true;
    if (g_cursorManager) g_cursorManager->beginBusy();
    ++g_refreshSuspended;
    setEditorFrame(false);
    keepUiAlive();
    // The map file brings its own options block; this copy lets the player's settings outlast the
    // load.
    const GameOptionsBlock options = g_gameOptions;
    const bool ok = readMapKeepingSetup(name);
    g_gameOptions = options;
    if (ok) beginScenario();
    --g_refreshSuspended;
    // Comes after the refresh count is lowered again, so the update is not held back by this
    // function's own suspension.
    updateScreen();
    if (g_cursorManager) g_cursorManager->endBusy();
    if (!ok) {
        g_commands.newMapStart = false;
        return false;
    }
    setMusicMood(-2);
    keepUiAlive();
    std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "%s", name);
    putU32(reinterpret_cast<uint8_t*>(&g_gameState) + kGameStateNetworkFlag, getSeatCount() >= 2 ? 1 : 0);
    // The order of the triggers is fixed: 6, then 0, then 2, all while newMapStart is still set.
    for (int32_t trigger : {6, 0, 2})
        runEventsForTrigger(trigger);
    g_commands.newMapStart = false;
    for (int32_t t = 0; t < kEngineTypes; ++t)
        g_gameState.engineAvailable[t] = isEngineTypeAvailable(t, 0) ? 1 : 0;
    return true;
}

// The blank world has to exist before the roster and the territory are made, and the picture is
// turned into terrain last because it works on the current map.
void startRandomMap(uint32_t width, uint32_t height, bool fromPicture) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    setEditorFrame(true);
    createNewWorld(width, height);
    setUpScenarioRoster();
    createTerritory();
    if (fromPicture) convertPcxToTerrain();
    setMusicMood(-2);
    if (g_cursorManager) g_cursorManager->endBusy();
}

void seatLoadedPlayers() {
    // Network ids saved with the game belong to the session that saved it.
    for (int32_t n = 0; n < getPlayerCount(); ++n)
        if (Player* p = getRosterPlayer(n); p && p->human) p->netPlayerId = 0;
    const int32_t netCount = getNetPlayerCount();
    std::vector<bool> taken(size_t(std::max(0, netCount)), false);
    const uint32_t own = getOwnNetPlayerId();
    // Binds a saved player to a session row. If the row is this machine's own, he also becomes the
    // local player and his company is shown.
    auto seat = [&](Player* p, int32_t k, const NetPlayerRow& row) {
        taken[size_t(k)] = true;
        p->netPlayerId = row.playerId;
        if (row.playerId == own) {
            g_localPlayerId = int32_t(p->id);
            selectCompanyView(p->id);
        }
    };
    // Pass 0 seats humans by saved identity, pass 1 gives the rest any free row, pass 2 turns
    // those left over into computer players. With saved identities 7 and 9 and rows 9 and 4,
    // player 9 takes the first row and player 7 then takes the second.
    for (int pass = 0; pass < 3; ++pass)
        for (int32_t n = 0; n < getPlayerCount(); ++n) {
            Player* p = getRosterPlayer(n);
            // A nonzero network id means already seated, which works only because all of them were
            // cleared above.
            if (!p || !p->human || p->netPlayerId) continue;
            if (pass == 2) {
                p->human = 0;
                continue;
            }
            for (int32_t k = 0; k < netCount; ++k) {
                const NetPlayerRow* row = getNetPlayerByIndex(k + 1);
                // Each row seats one player at most, and a missing row is passed over.
                if (taken[size_t(k)] || !row || (pass == 0 && row->identity != p->identity)) continue;
                seat(p, k, *row);
                break;
            }
        }
}

// Resets what this module keeps between calls, including the terrain hook, so tile numbers equal
// terrain types again. The world tables and the scenario block are left alone.
void resetWorldFileState() {
    g_worldView = WorldViewBlock{};
    g_trainRouteArrays.clear();
    g_worldFileError.clear();
    g_mapViewHooks.firstTileOfTerrain = nullptr;
    std::memset(g_viewMapName, 0, sizeof g_viewMapName);
}
